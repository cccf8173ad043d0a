/*
 * Tests rButton, a frame (Shape1) with an inner SkinButton sized from twip margins. The inner
 * button's mouse, pointer and key events come out as rButton signals, with positions turned from
 * pixels into twips at 15 per pixel. ButtonOnScreen shows a real window so that QTest events
 * arrive as a user's would, and it records each signal as text in the order received. The rest
 * covers enabling, colours, pictures, and StoredSettings writing only values that differ from
 * defaults.
 */
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/rButton.h"
#include "support/LoadedMachine.h"

namespace {

// A shown screen with one button on it; every event the screen sees is recorded in order.
struct ButtonOnScreen {
  QWidget screen;
  rButton* button;
  QStringList events;
  // The window must be exposed before QTest events will be delivered to the button.
  ButtonOnScreen() {
    screen.resize(300, 200);
    button = new rButton(&screen);
    button->setGeometry(10, 10, 90, 30);
    QObject::connect(button, &rButton::Click, [this] { events << "Click"; });
    QObject::connect(button, &rButton::DblClick, [this] { events << "DblClick"; });
    // The arguments come by reference so that a handler can change them, as the key test below
    // does.
    QObject::connect(button, &rButton::MouseDown, [this](short& b, short&, float& x, float& y) {
      events << QString("MouseDown %1 %2 %3").arg(b).arg(x).arg(y);
    });
    QObject::connect(button, &rButton::MouseUp, [this](short& b, short&, float& x, float& y) {
      events << QString("MouseUp %1 %2 %3").arg(b).arg(x).arg(y);
    });
    QObject::connect(button, &rButton::MouseOver, [this] { events << "MouseOver"; });
    QObject::connect(button, &rButton::MouseOut, [this] { events << "MouseOut"; });
    QObject::connect(button, &rButton::KeyDown, [this](short& k, short&) { events << QString("KeyDown %1").arg(k); });
    QObject::connect(button, &rButton::KeyPress, [this](short& k) { events << QString("KeyPress %1").arg(k); });
    QObject::connect(button, &rButton::KeyUp, [this](short& k, short&) { events << QString("KeyUp %1").arg(k); });
    screen.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen, testing_support::kPatienceMs));
  }
  controls::SkinButton* inner() const { return button->isButton1(); }
};

}  // namespace

// For the numbers in the comment below: 20/15 rounds to 1 and 10/15 rounds to 1. Likewise 1310/15
// rounds to 87 and 430/15 rounds to 29.
TEST(Button, InnerButtonSitsInsideATwipFrame) {
  ButtonOnScreen s;
  // 1350 x 450 twips: the inner button is 1310 x 430 twips at (20, 10), rounded to pixels.
  EXPECT_EQ(s.button->Shape1()->geometry(), QRect(0, 0, 90, 30));
  EXPECT_EQ(s.inner()->geometry(), QRect(1, 1, 87, 29));
  // A frame smaller than the margins leaves the inner button at zero size, not a negative one.
  s.button->resize(2, 1);
  EXPECT_EQ(s.inner()->size(), QSize(0, 0));
}

TEST(Button, ClickAndMouseFromTheInnerButton) {
  ButtonOnScreen s;
  // (10, 5) pixels become 150 and 75 twips. The left button is reported as 1.
  QTest::mouseClick(s.inner(), Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_EQ(s.events, (QStringList{"MouseDown 1 150 75", "MouseUp 1 150 75", "Click"}));

  s.events.clear();
  // The right button reports 2 and raises no Click.
  QTest::mouseClick(s.inner(), Qt::RightButton, {}, QPoint(10, 5));
  EXPECT_EQ(s.events, (QStringList{"MouseDown 2 150 75", "MouseUp 2 150 75"}));  // only once each, no click

  s.events.clear();
  QTest::mouseDClick(s.inner(), Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_FALSE(s.events.contains("DblClick"));
}

// A press at (0, 2) lies on the frame, left of the inner button, which starts at pixel 1. Only the
// release is raised, at x 0 and y 2*15 = 30 twips.
TEST(Button, ReleaseOnTheFrameRaisesOnlyMouseUp) {
  ButtonOnScreen s;
  QTest::mouseClick(s.button, Qt::LeftButton, {}, QPoint(0, 2));
  EXPECT_EQ(s.events, QStringList{"MouseUp 1 0 30"});
}

TEST(Button, PointerEnteringAndLeaving) {
  ButtonOnScreen s;
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(s.inner(), &enter);
  // Between the enter and the leave, the inner button reports the pointer as over it.
  EXPECT_TRUE(s.inner()->IsPointerOver());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(s.inner(), &leave);
  EXPECT_EQ(s.events, (QStringList{"MouseOver", "MouseOut"}));
}

TEST(Button, KeysAndAHandlerThatSwallowsThem) {
  ButtonOnScreen s;
  s.inner()->setFocus();
  QTest::keyClick(s.inner(), Qt::Key_Return);
  // For Return, Click comes before KeyUp. For Space, in the next case, it comes only after KeyUp.
  EXPECT_EQ(s.events, (QStringList{"KeyDown 13", "KeyPress 13", "Click", "KeyUp 13"}));

  s.events.clear();
  QTest::keyClick(s.inner(), Qt::Key_Space);
  EXPECT_EQ(s.events, (QStringList{"KeyDown 32", "KeyPress 32", "KeyUp 32", "Click"}));

  // The screen sets the key to 0: the inner button sees the change and does not click.
  QObject::connect(s.button, &rButton::KeyDown, [](short& k, short&) { if (k == 13) k = 0; });
  s.events.clear();
  QTest::keyClick(s.inner(), Qt::Key_Return);
  // Zeroing the code stops both the KeyPress and the Click. The KeyDown is still recorded, because
  // the recorder was connected first.
  EXPECT_FALSE(s.events.contains("Click"));
  EXPECT_FALSE(s.events.contains("KeyPress 13"));
}

TEST(Button, DisabledButtonIgnoresClicks) {
  ButtonOnScreen s;
  s.button->SetEnabled(false);
  QTest::mouseClick(s.inner(), Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_FALSE(s.events.contains("Click"));
  // Disabling the rButton disables the inner button too.
  EXPECT_FALSE(s.inner()->isEnabled());
}

TEST(Button, BackColourRecoloursOnlyTheFrame) {
  ButtonOnScreen s;
  s.button->SetBackColor(Qt::red);
  EXPECT_EQ(s.button->Shape1()->FillColor(), QColor(Qt::red));
  // Only the frame's fill changes; both inner face colours keep 00B0F0.
  EXPECT_EQ(s.inner()->FaceColor(), QColor(0x00, 0xB0, 0xF0));
  EXPECT_EQ(s.inner()->FaceColorOver(), QColor(0x00, 0xB0, 0xF0));
}

TEST(Button, OwnPictureAndPaintPicture) {
  ButtonOnScreen s;
  QPixmap pic(8, 8);
  pic.fill(Qt::green);

  // InitProperties leaves an empty Picture present, and the normal and over pictures do not fill
  // it. ReadProperties with no settings leaves Picture absent.
  rButton placed(&s.screen);
  placed.InitProperties();
  ASSERT_TRUE(placed.Picture().has_value());
  EXPECT_TRUE(placed.Picture()->isNull());
  placed.SetPictureNormal(pic);
  placed.SetPictureOver(pic);
  EXPECT_TRUE(placed.Picture()->isNull());

  rButton loaded(&s.screen);
  loaded.ReadProperties({});
  EXPECT_FALSE(loaded.Picture().has_value());

  const QImage before = s.button->grab().toImage();
  // PaintPicture leaves the button's grabbed image unchanged.
  s.button->PaintPicture(pic, 0, 0, 10.f, 10.f);
  EXPECT_EQ(s.button->grab().toImage(), before);
}

TEST(Button, StoredSettingsKeepOnlyWhatDiffers) {
  QWidget screen;
  rButton fresh(&screen);
  EXPECT_EQ(fresh.Caption(), "로그인");
  EXPECT_TRUE(fresh.Font().bold());
  // Reading empty settings replaces the bold default font with the screen's font. Writing then
  // stores nothing, since every value equals its default.
  fresh.ReadProperties({});
  EXPECT_EQ(fresh.Font(), screen.font());  // nothing stored: the screen's font
  controls::StoredSettings none;
  fresh.WriteProperties(none);
  EXPECT_TRUE(none.values().isEmpty()) << none.values().keys().join(",").toStdString();

  rButton changed(&screen);
  changed.ReadProperties({});
  QSignalSpy spy(&changed, &rButton::PropertyChanged);
  QPixmap pic(4, 4);
  pic.fill(Qt::blue);
  changed.SetCaption(QStringLiteral("저장"));
  changed.SetPictureNormal(pic);
  changed.SetPicturePosition(0);
  changed.SetShowFocusRect(true);
  // Each of the four setters raises PropertyChanged once, and exactly those four keys are written.
  EXPECT_EQ(spy.count(), 4);
  controls::StoredSettings kept;
  changed.WriteProperties(kept);
  EXPECT_EQ(kept.values().keys(), (QStringList{"Caption", "PictureNormal", "PicturePosition", "ShowFocusRect"}));

  rButton loaded(&screen);
  loaded.ReadProperties(kept);
  EXPECT_EQ(loaded.Caption(), "저장");
  EXPECT_EQ(loaded.PicturePosition(), 0);
  EXPECT_TRUE(loaded.ShowFocusRect());
  EXPECT_EQ(loaded.PictureNormal().size(), QSize(4, 4));
  // A setting never written comes back at its default.
  EXPECT_FALSE(loaded.SoftBevel());
}
