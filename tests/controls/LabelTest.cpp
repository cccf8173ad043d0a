/*
 * Tests rLabel, a plate (Shape1) with a caption label (Label1) on it. Each relayout, whether a
 * resize or a new caption, stretches the caption to the plate's width and centres it. It also sets
 * Alignment to 2, whatever was set before, and places the caption vertically through Label1Top in
 * twips. LabelOnScreen shows a real window and records the label's signals in order, so the tests
 * can check which mouse and key events the caption and the plate raise. The last test checks that
 * StoredSettings keep only the values that differ from the defaults.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/rLabel.h"
#include "support/LoadedMachine.h"

namespace {

// A shown screen with one label on it, so that mouse and key events reach it as a user's would.
struct LabelOnScreen {
  QWidget screen;
  rLabel* label;
  QStringList events;
  LabelOnScreen() {
    screen.resize(300, 200);
    label = new rLabel(&screen);
    label->setGeometry(10, 10, 120, 40);
    QObject::connect(label, &rLabel::Click, [this] { events << "Click"; });
    QObject::connect(label, &rLabel::DblClick, [this] { events << "DblClick"; });
    QObject::connect(label, &rLabel::MouseDown, [this](short& b, short& s, float& x, float& y) {
      events << QString("MouseDown %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
    });
    QObject::connect(label, &rLabel::MouseUp, [this](short& b, short&, float&, float&) {
      events << QString("MouseUp %1").arg(b);
    });
    QObject::connect(label, &rLabel::KeyDown, [this](short& k, short& s) { events << QString("KeyDown %1 %2").arg(k).arg(s); });
    QObject::connect(label, &rLabel::KeyPress, [this](short& k) { events << QString("KeyPress %1").arg(k); });
    QObject::connect(label, &rLabel::KeyUp, [this](short& k, short&) { events << QString("KeyUp %1").arg(k); });
    screen.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen, testing_support::kPatienceMs));
  }
};

}  // namespace

TEST(Label, EveryRelayoutCentresTheCaption) {
  LabelOnScreen s;
  rLabel& l = *s.label;
  l.SetCaption(QStringLiteral("상차지"));
  // Alignment 0 holds only until the next relayout, which is the resize below.
  l.SetAlignment(0);
  EXPECT_EQ(l.Alignment(), 0);
  EXPECT_TRUE(l.Label1()->alignment() & Qt::AlignLeft);
  l.resize(150, 40);
  EXPECT_EQ(l.Alignment(), 2);
  EXPECT_TRUE(l.Label1()->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(l.Label1()->geometry().left(), 0);
  EXPECT_EQ(l.Label1()->width(), 150);
  EXPECT_EQ(l.Shape1()->geometry(), QRect(0, 0, 150, 40));
  const int captionHeight = l.Label1()->height();
  // Label1Top is half the plate height minus half the caption height, in twips. For a 40 pixel
  // plate that is 300 minus caption pixels*7.5.
  EXPECT_DOUBLE_EQ(l.Label1Top(), 40 * 15 / 2.0 - captionHeight * 15 / 2.0);
  EXPECT_NEAR(l.Label1()->geometry().center().y(), 20, 1);

  // A plate lower than the caption: the caption is cut evenly at top and bottom.
  l.resize(150, 6);
  // A negative top places the caption partly above the plate.
  EXPECT_LT(l.Label1Top(), 0);
  EXPECT_NEAR(l.Label1()->y() + l.Label1()->height() / 2.0, 3, 1);

  // A new caption at run time stays centred on the plate.
  l.resize(150, 40);
  l.SetAlignment(1);
  l.SetCaption(QStringLiteral("매우 긴 거래처명 캡션"));
  EXPECT_EQ(l.Alignment(), 2);
  // A long caption does not widen the caption label past the plate.
  EXPECT_EQ(l.Label1()->width(), 150);
}

TEST(Label, CaptionClicksAndPlateMouseEvents) {
  LabelOnScreen s;
  rLabel& l = *s.label;
  const QPoint onCaption = l.Label1()->rect().center();
  QTest::mouseClick(l.Label1(), Qt::LeftButton, {}, onCaption);
  // A click on the caption raises Click alone, with no MouseDown or MouseUp.
  EXPECT_EQ(s.events, QStringList{"Click"});  // the caption forwards its click and nothing else

  s.events.clear();
  QTest::mouseClick(&l, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 2));  // the plate above the caption
  // Shift is reported as 1, and (4, 2) pixels become 60 and 30 twips. A click on the plate raises
  // no Click.
  EXPECT_EQ(s.events, (QStringList{"MouseDown 1 1 60 30", "MouseUp 1"}));

  s.events.clear();
  QTest::mouseDClick(&l, Qt::LeftButton, {}, QPoint(4, 2));
  EXPECT_TRUE(s.events.contains("DblClick"));
  // A double click on the plate raises DblClick, without a Click.
  EXPECT_FALSE(s.events.contains("Click"));

  s.events.clear();
  QTest::mousePress(l.Label1(), Qt::LeftButton, {}, onCaption);
  QTest::mouseRelease(l.Label1(), Qt::LeftButton, {}, onCaption);
  QTest::mouseDClick(l.Label1(), Qt::LeftButton, {}, onCaption);
  EXPECT_EQ(s.events, QStringList{"Click"});  // a double click on the caption is one click
}

TEST(Label, KeysReachTheFocusedLabel) {
  LabelOnScreen s;
  s.label->setFocus();
  QTest::keyClick(s.label, Qt::Key_A);
  // KeyDown and KeyUp carry the key code 65, while KeyPress carries the character, 97 for a
  // lowercase a.
  EXPECT_EQ(s.events, (QStringList{"KeyDown 65 0", "KeyPress 97", "KeyUp 65"}));
}

TEST(Label, StoredSettingsKeepOnlyWhatDiffers) {
  QWidget screen;
  rLabel fresh(&screen);
  controls::StoredSettings none;
  fresh.ReadProperties(none);
  controls::StoredSettings written;
  fresh.WriteProperties(written);
  // A fresh label read from empty settings writes nothing.
  EXPECT_TRUE(written.values().isEmpty()) << written.values().keys().join(",").toStdString();
  EXPECT_EQ(fresh.Caption(), "Label1");
  EXPECT_EQ(fresh.BackColor(), QColor(0x00, 0xB0, 0xF0));
  EXPECT_EQ(fresh.Alignment(), 0);

  rLabel changed(&screen);
  QSignalSpy spy(&changed, &rLabel::PropertyChanged);
  changed.SetCaption(QStringLiteral("차량번호"));
  changed.SetBackColor(QColor(0xFF, 0xFF, 0xD5));
  changed.SetBorderStyle(0);
  changed.SetAutoSize(false);
  changed.SetMousePointer(99);
  // Each setter raises PropertyChanged once, and the first one carries the property's name.
  EXPECT_EQ(spy.count(), 5);
  EXPECT_EQ(spy.at(0).at(0).toString(), "Caption");
  controls::StoredSettings kept;
  changed.WriteProperties(kept);
  // Every caption change re-centres it, so a label that was laid out keeps alignment 2 (centre).
  EXPECT_EQ(kept.values().keys(),
            (QStringList{"Alignment", "AutoSize", "BackColor", "BorderStyle", "Caption", "MousePointer"}));

  rLabel loaded(&screen);
  loaded.ReadProperties(kept);
  EXPECT_EQ(loaded.Caption(), "차량번호");
  EXPECT_EQ(loaded.BackColor(), QColor(0xFF, 0xFF, 0xD5));
  EXPECT_EQ(loaded.BorderStyle(), 0);
  EXPECT_FALSE(loaded.AutoSize());
  EXPECT_EQ(loaded.MousePointer(), 99);
  // Properties that were not stored, such as BackStyle and Enabled, come back at their defaults.
  EXPECT_EQ(loaded.BackStyle(), 1);
  EXPECT_TRUE(loaded.Enabled());
}
