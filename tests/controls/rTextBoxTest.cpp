/*
 * Each test builds a Screen that shows an rTextBox in a window, with a plain field after it.
 * Moving focus to that field is what commits the box's text, raises Changed and restores the saved
 * colours. The tests check several behaviours: emptying an exact zero, cancelling in Changed,
 * swallowing keys, the focus colours, the inner edit's inset, mouse-move reporting, and the round
 * trip of the stored layout. Each test starts from a fresh Screen, so no handler or colour carries
 * over.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "controls/rTextBox.h"
#include "platform/ui/Form.h"
#include "support/LoadedMachine.h"

namespace {
// kBack is the placement's saved colour, kEdit the colour while the box has focus, and kPink
// stands in for both the locked and the disabled colour.
const QColor kBack(0xFF, 0xFF, 0xD5), kEdit(0xC0, 0xFF, 0xFF), kPink(0xFF, 0xEB, 0xFF);

// A screen with a text box placed the usual way and a plain field after it.
struct Screen {
  QWidget w;
  rTextBox* box;
  QLineEdit* next;
  // textType 0 is the plain type; the zero-display test passes ui::kTextAmount.
  explicit Screen(int textType = 0) {
    w.resize(400, 200);
    box = new rTextBox(&w);
    box->setGeometry(10, 10, ui::Px(2205), ui::Px(345));
    box->SetBackColor(kBack);
    box->SetEditColor(kEdit);
    box->SetTextType(textType);
    next = new QLineEdit(&w);
    next->setGeometry(10, 60, 100, 20);
    w.show();
    w.activateWindow();
    // The window must be active before the tests run, because Qt only delivers focus-in and
    // focus-out events to an active window, and the box's leave handling depends on them.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, testing_support::kPatienceMs));
  }
};
}  // namespace

TEST(rTextBox, ZeroIsShownEmptyAfterTheScreenSawIt) {
  Screen s(ui::kTextAmount);
  QStringList seen;
  int changedCalls = 0;
  s.box->Changed = [&](QString& oldText, QString& newText, bool&) {
    ++changedCalls;
    seen << newText;
  };
  s.box->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(s.box->MyText1, "0");
  // Focus leaving the box is the point where the typed "0" reaches Changed and is then shown
  // empty.
  s.next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(seen, QStringList{"0"});
  EXPECT_EQ(s.box->Text(), "");
  // Changed sees the typed "0" once, and the box's own emptying of it afterwards does not raise
  // Changed again.
  EXPECT_EQ(changedCalls, 1);  // emptying it reports no second changed value
  // Written from code: an amount shows its format, zero shows empty.
  s.box->SetText("1500000");
  // An amount written from code is shown with thousands separators, while TextVal keeps the bare
  // digits.
  EXPECT_EQ(s.box->Text(), "1,500,000");
  EXPECT_EQ(s.box->TextVal(), "1500000");
  s.box->SetText("0");
  EXPECT_EQ(s.box->Text(), "");
  EXPECT_EQ(changedCalls, 1);
}

TEST(rTextBox, OnlyTheExactZeroIsEmptied) {
  Screen s;
  // This runs on a plain-type box: "00", "0.00" and " 0" survive the leave as typed, and only the
  // exact text "0" becomes empty.
  for (const char* v : {"00", "0.00", " 0", "0"}) {
    s.box->setFocus(Qt::TabFocusReason);
    s.box->MyText1->selectAll();
    QTest::keyClicks(s.box->MyText1, v);
    s.next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(s.box->Text(), QString(v) == "0" ? QString() : QString(v)) << v;
  }
}

TEST(rTextBox, CancelInChangedRestoresTheOldText) {
  Screen s;
  s.box->SetText("서울");
  // cancel is set only when the new text contains 'x', so the typed "x" is rolled back to 서울, and
  // the later 부산 is kept.
  s.box->Changed = [](QString&, QString& newText, bool& cancel) { cancel = newText.contains('x'); };
  s.box->setFocus(Qt::TabFocusReason);
  s.box->MyText1->selectAll();
  QTest::keyClicks(s.box->MyText1, "x");
  s.next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(s.box->Text(), "서울");
  s.box->setFocus(Qt::TabFocusReason);
  s.box->MyText1->selectAll();
  // insert puts the text in without key events, yet the leave still passes it through Changed.
  s.box->MyText1->insert("부산");  // as the input method commits it
  s.next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(s.box->Text(), "부산");
}

TEST(rTextBox, KeysReachTheScreenAndCanBeSwallowed) {
  Screen s;
  QList<int> downs;
  s.box->KeyDown = [&](int& code, int&) { downs << code; };
  // Setting ascii to 0 drops that character, so typing "a#b" leaves "ab".
  s.box->KeyPress = [](int& ascii) {
    if (ascii == '#') ascii = 0;
  };
  s.box->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(s.box->MyText1, "a#b");
  QTest::keyClick(s.box->MyText1, Qt::Key_Return);
  EXPECT_EQ(s.box->Text(), "ab");
  // Return reaches KeyDown as code 13.
  EXPECT_EQ(downs.last(), 13);
}

TEST(rTextBox, FrameAndEditTakeTheEditColourWithTheFocusAndTheSavedColourAfter) {
  Screen s;
  s.next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(s.box->FrameColor(), kBack);
  s.box->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(s.box->FrameColor(), kEdit);
  EXPECT_EQ(s.box->MyText1->palette().color(QPalette::Base), kEdit);
  // A colour written while shown lasts only until the focus leaves.
  s.box->SetBackColor(Qt::red);
  s.next->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(s.box->FrameColor(), kBack);
  EXPECT_EQ(s.box->BackColor(), kBack);
  EXPECT_EQ(s.box->MyText1->palette().color(QPalette::Base), kBack);
  // Locked and disabled colours are the inner edit's own.
  s.box->SetLockColor(kPink);
  s.box->SetLocked(true);
  EXPECT_EQ(s.box->MyText1->palette().color(QPalette::Base), kPink);
  s.box->SetLocked(false);
  s.box->SetDisableColor(kPink);
  s.box->SetEnabled(false);
  EXPECT_FALSE(s.box->MyText1->isEnabled());
  EXPECT_EQ(s.box->MyText1->palette().color(QPalette::Base), kPink);
}

TEST(rTextBox, EditGeometryAndSmallSizes) {
  Screen s;
  s.box->resize(ui::Px(2205), ui::Px(420));
  // The inner edit sits 1 px in from each side and 4 px from the top and bottom: a width of w-2
  // and a height of h-8.
  EXPECT_EQ(s.box->MyText1->geometry(), QRect(1, 4, ui::Px(2205) - 2, ui::Px(420) - 8));
  // At 1×3 the inset would give -1×-5, and the edit ends at 0×0 instead.
  s.box->resize(1, 3);
  EXPECT_EQ(s.box->MyText1->width(), 0);
  EXPECT_EQ(s.box->MyText1->height(), 0);
}

TEST(rTextBox, MouseMoveOnlyOverTheFrameStrip) {
  Screen s;
  QList<QPointF> moves;
  s.box->MouseMove = [&](int&, int&, float& x, float& y) { moves << QPointF(x, y); };
  // A move over the inner edit is not reported. Only a move over the frame strip is, scaled by 15
  // per pixel: (20, 1) becomes (300, 15).
  QTest::mouseMove(s.box->MyText1, QPoint(10, 5));
  EXPECT_TRUE(moves.isEmpty());
  QTest::mouseMove(s.box, QPoint(20, 1));
  ASSERT_EQ(moves.size(), 1);
  EXPECT_EQ(moves.first(), QPointF(300, 15));
}

TEST(rTextBox, StoredLayoutRoundTripsAndLeavesDefaultsOut) {
  Screen s;
  rTextBox fresh;
  // A fresh box writes only Font; every other property is left out at its default.
  EXPECT_EQ(fresh.WriteProperties().keys(), QStringList{"Font"});  // the edit's own 굴림 9 is no host font

  QStringList told;
  s.box->PropertyChanged = [&](const QString& name) { told << name; };
  s.box->SetTextType(ui::kTextPhone);
  s.box->SetText("01012345678");
  s.box->SetMaxlength(13);
  s.box->SetIMEMode(10);
  s.box->SethWnd(77);
  s.box->SetDisableColor(kPink);
  // PropertyChanged names each property in the order it was written.
  EXPECT_EQ(told, (QStringList{"TextType", "Text", "Maxlength", "IMEMode", "hWnd", "DisableColor"}));
  QVariantMap bag = s.box->WriteProperties();
  // For the phone type, Text is stored formatted and TextVal as bare digits.
  EXPECT_EQ(bag.value("Text").toString(), "010-1234-5678");
  EXPECT_EQ(bag.value("TextVal").toString(), "01012345678");
  EXPECT_EQ(bag.value("BackColor").value<QColor>(), kBack);
  // Properties still at their defaults, such as Locked and DateDevider, are not stored.
  EXPECT_FALSE(bag.contains("Locked"));
  EXPECT_FALSE(bag.contains("DateDevider"));

  QWidget host;
  rTextBox copy(&host);
  copy.ReadProperties(bag);
  EXPECT_EQ(copy.Text(), "010-1234-5678");
  EXPECT_EQ(copy.TextType(), ui::kTextPhone);
  EXPECT_EQ(copy.Maxlength(), 13);
  EXPECT_EQ(copy.hWnd(), 77);
  EXPECT_EQ(copy.SavedBackColor(), kBack);
  EXPECT_EQ(copy.EditColor(), kEdit);
  EXPECT_EQ(copy.DisableColor(), kPink);
  // The copy writes back exactly the bag it read, with no key added or lost.
  EXPECT_EQ(copy.WriteProperties(), bag);
}
