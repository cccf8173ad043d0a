/*
 * These tests put a MyText edit in a small window and drive it with simulated keys, mouse clicks
 * and the clipboard. For each text type they compare the shown text (Text) with the stored value
 * (TextVal). They also check cursor placement, the length limit, committing on focus loss through
 * Changed and its cancel flag, the key hooks, background colours per state, password, selection
 * and input method settings, auto move, and the mouse and focus callbacks. Each test builds its
 * own Window, so no state carries from one test to the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/MyText.h"
#include "support/LoadedMachine.h"

using ui::MyText;

namespace {
// A window with the typed edit and a plain field after it, so that the focus can come and go.
struct Window {
  QWidget w;
  MyText* edit;
  QLineEdit* other;
  Window() {
    auto* lay = new QVBoxLayout(&w);
    edit = new MyText(&w);
    other = new QLineEdit(&w);
    lay->addWidget(edit);
    lay->addWidget(other);
    w.show();
    w.activateWindow();
    // Focus events only arrive in an active window. If activation times out, this records a
    // failure and the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, testing_support::kPatienceMs));
    // Starting with the focus in the edit lets later focus moves to the plain field count as
    // leaving the edit.
    edit->setFocus(Qt::TabFocusReason);
  }
};
}  // namespace

TEST(MyText, TypingIntoEachTextType) {
  // Each row gives the type, the date separator, the keys, the expected shown text and the
  // expected value. For example, type 1 with "1234567890" is shown as "123-45-67890", while the
  // value keeps the digits only.
  struct Case { int type; int devider; const char* typed; const char* shown; const char* value; } cases[] = {
      {0, 0, "abc 0-1", "abc 0-1", "abc 0-1"},
      {1, 0, "12", "12", "12"},
      {1, 0, "1234", "123-4", "1234"},
      {1, 0, "1234567890", "123-45-67890", "1234567890"},
      {1, 0, "12345678901", "123-45-67890", "1234567890"},    // the eleventh digit is refused
      {1, 0, "12a3-45x", "123-45", "12345"},                   // letters and typed dashes dropped
      {2, 0, "1234567", "123456-7", "1234567"},
      {2, 0, "1234561234567", "123456-1234567", "1234561234567"},
      {3, 0, "123", "123", "123"},
      {3, 0, "1234", "123-4", "1234"},
      {3, 0, "12345", "12345", "12345"},                        // the five-digit form
      {3, 0, "123456", "123-456", "123456"},
      {4, 1, "202612", "2026-12", "202612"},
      {4, 1, "20261214", "2026-12-14", "20261214"},
      {4, 0, "20261214", "2026-12-14", "20261214"},
      {4, 2, "20261214", "2026/12/14", "20261214"},
      {4, 3, "202612149", "2026.12.14", "20261214"},
      {5, 0, "1234567", "1,234,567", "1234567"},
      {5, 0, "-1000", "-1,000", "-1000"},
      {5, 0, "0012", "12", "12"},
      {5, 0, "12a3", "123", "123"},
      {5, 0, "0", "0", "0"},
      {5, 0, "-0", "-0", "0"},                                // the sign waits for what follows
      {5, 0, "1234.5", "1,234.5", "1234.5"},
      {5, 0, "1.2.3", "1.23", "1.23"},
      {9, 0, "114", "114", "114"},
      {9, 0, "021234567", "02-123-4567", "021234567"},
      {9, 0, "0212345678", "02-1234-5678", "0212345678"},
      {9, 0, "01012345678", "010-1234-5678", "01012345678"},
      {9, 0, "010123456789", "010-1234-5678", "01012345678"},
  };
  Window win;
  for (const auto& c : cases) {
    // Clearing the text before changing the type keeps the previous row's text from being
    // reformatted under the new type.
    win.edit->SetText({});
    win.edit->SetTextType(c.type);
    win.edit->SetDateDevider(c.devider);
    QTest::keyClicks(win.edit, QString::fromUtf8(c.typed));
    // The type and keys are streamed into the message so a failure names its row.
    EXPECT_EQ(win.edit->Text(), QString::fromUtf8(c.shown)) << c.type << " " << c.typed;
    EXPECT_EQ(win.edit->TextVal(), QString::fromUtf8(c.value)) << c.type << " " << c.typed;
  }
}

TEST(MyText, PastedAndSetTextsAreFormatted) {
  Window win;
  win.edit->SetTextType(ui::kTextPhone);
  // Dashed text passed to insert() is kept as shown and stripped in the value.
  win.edit->insert(QStringLiteral("02-123-4567"));  // as a paste does
  EXPECT_EQ(win.edit->Text(), "02-123-4567");
  EXPECT_EQ(win.edit->TextVal(), "021234567");
  // Bare digits given to SetText get their dashes from their length: ten digits starting with 031
  // split 3-3-4.
  win.edit->SetText(QStringLiteral("0311234567"));
  EXPECT_EQ(win.edit->Text(), "031-123-4567");
  win.edit->SetTextType(ui::kTextBusinessNumber);
  // SetTextVal takes the bare value, and Text shows it formatted.
  win.edit->SetTextVal(QStringLiteral("1234567890"));
  EXPECT_EQ(win.edit->Text(), "123-45-67890");
  win.edit->SetTextType(ui::kTextAmount);
  // The other way round, a shown amount with commas gives a value without them.
  win.edit->SetText(QStringLiteral("1,234,000"));
  EXPECT_EQ(win.edit->TextVal(), "1234000");
  // Changing the date separator re-shows the date.
  win.edit->SetTextType(ui::kTextDate);
  win.edit->SetText(QStringLiteral("2026-01-31"));
  // Separator 2 gives slashes, so the date already shown is redrawn with them.
  win.edit->SetDateDevider(2);
  EXPECT_EQ(win.edit->Text(), "2026/01/31");
  // Pasted texts with their dashes and separators, one per text type.
  struct Paste { int type; const char* text; const char* shown; const char* value; } pastes[] = {
      {ui::kTextBusinessNumber, "123-45-67890", "123-45-67890", "1234567890"},
      {ui::kTextCorporateNumber, "110111-1234567", "110111-1234567", "1101111234567"},
      {ui::kTextPostcode, "135-080", "135-080", "135080"},
      {ui::kTextDate, "2026-12-14", "2026-12-14", "20261214"},
      {ui::kTextAmount, "1,234,567", "1,234,567", "1234567"},
      {ui::kTextPhone, " 010-1234-5678 ", "010-1234-5678", "01012345678"},
  };
  for (const auto& p : pastes) {
    win.edit->SetText({});
    win.edit->SetTextType(p.type);
    // Separator 1 gives dashes, as the first table's "2026-12" row shows.
    win.edit->SetDateDevider(1);
    // Each paste goes through the clipboard. The phone case shows that the surrounding blanks are
    // dropped.
    QApplication::clipboard()->setText(p.text);
    win.edit->paste();
    EXPECT_EQ(win.edit->Text(), p.shown) << p.text;
    EXPECT_EQ(win.edit->TextVal(), p.value) << p.text;
  }
  // The formatters need no window at all.
  EXPECT_EQ(ui::FormatTyped(ui::kTextPostcode, "135-080"), "135-080");
  // Text that is already formatted passes through FormatTyped unchanged.
  EXPECT_EQ(ui::FormatTyped(ui::kTextCorporateNumber, "110111-1234567"), "110111-1234567");
}

TEST(MyText, TypedAmountsKeepTheirSignAndPointInEveryOrderOfKeys) {
  // For example, "5<." types 5, goes Home and types the point, giving ".5", which is shown with a
  // leading zero as "0.5".
  struct Case { const char* keys; const char* shown; const char* value; } cases[] = {
      // typed left to right
      {"-0.5", "-0.5", "-0.5"}, {".5", "0.5", "0.5"}, {"-.5", "-0.5", "-0.5"}, {".05", "0.05", "0.05"},
      {"-1.5", "-1.5", "-1.5"}, {"1234.25", "1,234.25", "1234.25"},
      // the sign or the point put in afterwards ("<" is Home, ">" is End, "!" is Left)
      {"0.5<-", "-0.5", "-0.5"}, {"5<.", "0.5", "0.5"}, {"5<.<-", "-0.5", "-0.5"}, {".5<-", "-0.5", "-0.5"},
      {"5<.0", "0.05", "0.05"}, {"15!.<-", "-1.5", "-1.5"}, {"-5<.", "-0.5", "-0.5"},
  };
  Window win;
  win.edit->SetTextType(ui::kTextAmount);
  for (const auto& c : cases) {
    win.edit->SetText({});
    // The script is walked one character at a time, so the marker characters become cursor keys
    // and everything else is typed.
    for (const char* k = c.keys; *k; ++k) {
      if (*k == '<') QTest::keyClick(win.edit, Qt::Key_Home);
      else if (*k == '>') QTest::keyClick(win.edit, Qt::Key_End);
      else if (*k == '!') QTest::keyClick(win.edit, Qt::Key_Left);
      else QTest::keyClicks(win.edit, QString(QLatin1Char(*k)));
    }
    EXPECT_EQ(win.edit->Text(), QString::fromUtf8(c.shown)) << c.keys;
    EXPECT_EQ(win.edit->TextVal(), QString::fromUtf8(c.value)) << c.keys;
    // The same text set from code gives the same.
    win.edit->SetText(QString::fromUtf8(c.shown));
    EXPECT_EQ(win.edit->TextVal(), QString::fromUtf8(c.value)) << c.keys;
  }
}

TEST(MyText, CursorStaysBehindTheTypedDigitWhenDashesAreAdded) {
  Window win;
  win.edit->SetTextType(ui::kTextBusinessNumber);
  // Eight digits are grouped 3-2-3.
  QTest::keyClicks(win.edit, "12356789");
  ASSERT_EQ(win.edit->Text(), "123-56-789");
  win.edit->setCursorPosition(4);  // before the 5
  // The 4 pushes the 6 past the second dash. The cursor lands at 5, just behind the typed digit,
  // even though the dashes were rebuilt.
  QTest::keyClick(win.edit, Qt::Key_4);
  EXPECT_EQ(win.edit->Text(), "123-45-6789");
  EXPECT_EQ(win.edit->cursorPosition(), 5);
  // Deleting the digit restores the earlier grouping.
  QTest::keyClick(win.edit, Qt::Key_Backspace);
  EXPECT_EQ(win.edit->Text(), "123-56-789");
}

TEST(MyText, MaxlengthLimitsTheShownText) {
  Window win;
  // The limit counts shown characters.
  win.edit->SetMaxlength(5);
  QTest::keyClicks(win.edit, "abcdefg");
  EXPECT_EQ(win.edit->Text(), "abcde");
  win.edit->SetText({});
  win.edit->SetTextType(ui::kTextAmount);
  QTest::keyClicks(win.edit, "1234567");
  // In an amount the comma takes one of the five places, so only four digits fit.
  EXPECT_EQ(win.edit->Text(), "1,234");
}

TEST(MyText, ChangedReportsTheCommittedValueAndCancelRestoresTheOldText) {
  Window win;
  win.edit->SetTextType(ui::kTextAmount);
  win.edit->SetText(QStringLiteral("500"));
  QStringList seen;
  bool refuse = true;
  int changes = 0;
  // Change fires on every keystroke. Changed fires only when the edit is left, with the old and
  // new shown text, and setting cancel restores the old text.
  win.edit->Change = [&] { ++changes; };
  win.edit->Changed = [&](QString& oldText, QString& newText, bool& cancel) {
    seen << oldText + "|" + newText;
    cancel = refuse;
  };
  // Selecting all first makes the typing replace "500".
  win.edit->selectAll();
  QTest::keyClicks(win.edit, "1200");
  EXPECT_EQ(changes, 4);
  EXPECT_TRUE(seen.isEmpty());  // nothing committed while typing
  win.other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(seen, QStringList{"500|1,200"});
  EXPECT_EQ(win.edit->Text(), "500");  // refused
  // Accepted the next time; leaving again without an edit reports nothing.
  refuse = false;
  win.edit->setFocus(Qt::TabFocusReason);
  win.edit->selectAll();
  QTest::keyClicks(win.edit, "7");
  win.other->setFocus(Qt::TabFocusReason);
  // Coming back and leaving again without an edit adds no entry.
  win.edit->setFocus(Qt::TabFocusReason);
  win.other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(seen, (QStringList{"500|1,200", "500|7"}));
  EXPECT_EQ(win.edit->Text(), "7");
}

TEST(MyText, KeyHandlersCanSwallowOrReplaceKeys) {
  Window win;
  QList<int> downs, ups;
  // KeyDown sees upper-case key codes; setting the code to zero swallows the key, so the b is
  // never typed.
  win.edit->KeyDown = [&](int& code, int&) {
    downs << code;
    if (code == 'B') code = 0;
  };
  // KeyPress sees the character: zero drops it, and another value is inserted in its place.
  win.edit->KeyPress = [&](int& ascii) {
    if (ascii == 'c') ascii = 0;
    if (ascii == 'd') ascii = 'D';
  };
  win.edit->KeyUp = [&](int& code, int&) { ups << code; };
  QTest::keyClicks(win.edit, "abcde");
  EXPECT_EQ(win.edit->Text(), "aDe");
  EXPECT_EQ(downs, (QList<int>{'A', 'B', 'C', 'D', 'E'}));
  // KeyUp fires for all five keys, swallowed ones included.
  EXPECT_EQ(ups.size(), 5);
}

TEST(MyText, ColoursFollowFocusLockAndDisable) {
  Window win;
  // Four distinct colours let each state be told apart through the Base palette role.
  const QColor back(0xFF, 0xFF, 0xD5), edit(0xC0, 0xFF, 0xFF), lock(0xFF, 0xEB, 0xFF), disable(0x80, 0x80, 0x80);
  // With the focus elsewhere, the starting colour is the plain back colour.
  win.other->setFocus();
  win.edit->SetBackColor(back);
  win.edit->SetEditColor(edit);
  win.edit->SetLockColor(lock);
  win.edit->SetDisableColor(disable);
  auto base = [&] { return win.edit->palette().color(QPalette::Base); };
  EXPECT_EQ(base(), back);
  win.edit->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(base(), edit);
  win.other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(base(), back);
  win.edit->SetLocked(true);
  EXPECT_EQ(base(), lock);
  win.edit->SetLocked(false);
  win.edit->SetEnabled(false);
  // Disabling shows the disable colour, and ShownBackColor agrees with the palette.
  EXPECT_EQ(base(), disable);
  EXPECT_EQ(win.edit->ShownBackColor(), disable);
}

TEST(MyText, PasswordSelectionAndInputHints) {
  Window win;
  // The mask changes only displayText; Text keeps the typed characters.
  win.edit->SetPasswordChar("*");
  QTest::keyClicks(win.edit, "secret");
  EXPECT_EQ(win.edit->displayText(), "******");
  EXPECT_EQ(win.edit->Text(), "secret");
  win.edit->SetPasswordChar({});
  EXPECT_EQ(win.edit->displayText(), "secret");
  // Start 2 with length 3 selects characters 2 to 4 of "secret", which is "cre".
  win.edit->SetSelStart(2);
  win.edit->SetSelLength(3);
  EXPECT_EQ(win.edit->selectedText(), "cre");
  EXPECT_EQ(win.edit->SelStart(), 2);
  EXPECT_EQ(win.edit->SelLength(), 3);
  // Per the expectations, mode 3 turns input methods off, 8 asks for Latin-only input and 10 turns
  // them back on.
  win.edit->SetIMEMode(3);
  EXPECT_FALSE(win.edit->testAttribute(Qt::WA_InputMethodEnabled));
  win.edit->SetIMEMode(8);
  EXPECT_TRUE(win.edit->inputMethodHints() & Qt::ImhLatinOnly);
  win.edit->SetIMEMode(10);
  EXPECT_TRUE(win.edit->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(MyText, AutoMoveAdvancesWhenTheFieldIsFull) {
  Window win;
  // With auto move on, five digits of a postcode keep the focus; the sixth fills the field and
  // moves the focus on.
  win.edit->SetAutoMove(1);
  win.edit->SetTextType(ui::kTextPostcode);
  QTest::keyClicks(win.edit, "12345");
  EXPECT_TRUE(win.edit->hasFocus());
  QTest::keyClick(win.edit, Qt::Key_6);
  EXPECT_TRUE(win.other->hasFocus());
  EXPECT_EQ(win.edit->Text(), "123-456");
}

TEST(MyText, MouseAndFocusNotifications) {
  Window win;
  win.other->setFocus();
  int clicks = 0, dbl = 0, got = 0, lost = 0;
  QList<int> downButtons;
  // Starting at -1 shows whether MouseDown ever set it.
  float downX = -1;
  win.edit->Click = [&] { ++clicks; };
  win.edit->DblClick = [&] { ++dbl; };
  win.edit->GotFocus = [&] { ++got; };
  win.edit->LostFocus = [&] { ++lost; };
  // The left button is reported as 1 and the right as 2. The position is in twips, here 15 per
  // pixel, so 4 pixels give 60.
  win.edit->MouseDown = [&](int& b, int&, float& x, float&) { downButtons << b; downX = x; };
  QTest::mouseClick(win.edit, Qt::LeftButton, {}, QPoint(4, 4));
  QTest::mouseDClick(win.edit, Qt::LeftButton, {}, QPoint(4, 4));
  QTest::mouseClick(win.edit, Qt::RightButton, {}, QPoint(4, 4));
  // The double click may also report single clicks, so only a lower bound is checked.
  EXPECT_GE(clicks, 1);
  EXPECT_EQ(dbl, 1);
  EXPECT_EQ(downButtons.first(), 1);
  EXPECT_EQ(downButtons.last(), 2);
  EXPECT_FLOAT_EQ(downX, 60.0f);  // 4 pixels in twips
  // The first click moved the focus in once; the later clicks add no GotFocus.
  EXPECT_EQ(got, 1);
  win.other->setFocus();
  EXPECT_EQ(lost, 1);
}

TEST(MyText, AnotherWindowDoesNotEndTheTurn) {
  Window win;
  int changed = 0, lost = 0;
  QWidget box;  // stands for a message box a Changed handler shows
  win.edit->LostFocus = [&] { ++lost; };
  // While the value is committed, this handler activates another window. That must not count as
  // losing focus or end the edit colour.
  win.edit->Changed = [&](QString&, QString&, bool&) {
    ++changed;
    box.show();
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box, testing_support::kPatienceMs));
  };
  QTest::keyClicks(win.edit, "abc");
  // CommitValue commits without any focus move.
  win.edit->CommitValue();
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(win.edit->ShownBackColor(), win.edit->EditColor());
  box.hide();
  // The main window must be active again before a real focus move. That move reports one LostFocus
  // and no second Changed, because the value was already committed.
  win.w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&win.w, testing_support::kPatienceMs));
  win.other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(changed, 1);
}
