/*
 * Tests mCombo, a multi-select drop-down made of the text box txtMulti, the button cmdMulti and
 * the list lstMulti; Show tells whether the list is open. Ticking items in the list writes their
 * names, joined by ", ", into Value. Going the other way, leaving the text box ticks the items
 * that match its pieces. The first "*All" item is a switch that ticks or clears every item. Most
 * tests call the handler slots directly. One test drives real clicks and focus changes, so that
 * the slots are reached through events.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "controls/mCombo.h"
#include "support/LoadedMachine.h"
#include "support/ScriptedDialogs.h"

namespace {

// A first item "*All" and three further items, as a host would fill it.
class MComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.resize(400, 300);
    combo = new mCombo(&host);
    combo->AddItem("*All");
    combo->AddItem("Apple");
    combo->AddItem("Banana");
    combo->AddItem("Cherry");
    QObject::connect(combo, &mCombo::GetFocus, [this] { ++getFocusCount; });
    QObject::connect(combo, &mCombo::PropertyChanged, [this](const QString& n) { changed << n; });
  }
  // Collects the names of the ticked items, in list order.
  QStringList Ticks() const {
    QStringList t;
    for (int i = 0; i < combo->ListCount(); ++i)
      if (combo->Selected(i)) t << combo->List(i);
    return t;
  }
  // The counters outlive the host: its destruction still moves the focus about.
  int getFocusCount = 0;
  QStringList changed;
  QWidget host;
  mCombo* combo = nullptr;
};

TEST_F(MComboTest, AllSwitchTicksEverythingThenClearsEverything) {
  // Opens the list, then clicks *All. Ticking everything closes the list again and leaves *All out
  // of Value.
  combo->cmdMulti_Click();
  ASSERT_TRUE(combo->Show());
  combo->lstMulti_ItemClick(0);
  EXPECT_EQ(Ticks(), QStringList({"*All", "Apple", "Banana", "Cherry"}));
  EXPECT_EQ(combo->Value(), "Apple, Banana, Cherry");
  EXPECT_FALSE(combo->Show()) << "the button logic closes the list";
  EXPECT_EQ(getFocusCount, 2);

  combo->cmdMulti_Click();
  // With every item already ticked, clicking *All clears them all.
  combo->lstMulti_ItemClick(0);
  EXPECT_TRUE(Ticks().isEmpty());
  EXPECT_EQ(combo->Value(), "");
  EXPECT_TRUE(combo->Show()) << "clearing leaves the list open";
}

TEST_F(MComboTest, RealClicksOpenTheListRunTheSwitchAndLeaveItClosed) {
  auto* other = new QLineEdit(&host);
  other->move(0, 200);
  host.show();
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host, testing_support::kPatienceMs));
  QTest::mouseClick(combo->cmdMulti, Qt::LeftButton);
  ASSERT_TRUE(combo->Show());
  // Opening the list moves the focus into it, and ticking everything sends the focus back to the
  // text box.
  EXPECT_TRUE(combo->lstMulti->hasFocus());
  QRect r = combo->lstMulti->visualItemRect(combo->lstMulti->item(0));
  QTest::mouseClick(combo->lstMulti->viewport(), Qt::LeftButton, {}, r.center());
  QCoreApplication::processEvents();
  EXPECT_EQ(combo->Value(), "Apple, Banana, Cherry");
  EXPECT_FALSE(combo->Show());
  EXPECT_TRUE(combo->txtMulti->hasFocus());

  // Open again, tick one item, and leave the list for another field: the list closes with that item.
  QTest::mouseClick(combo->cmdMulti, Qt::LeftButton);
  ASSERT_TRUE(combo->Show());
  QTest::mouseClick(combo->lstMulti->viewport(), Qt::LeftButton, {}, r.center());  // clears every tick
  r = combo->lstMulti->visualItemRect(combo->lstMulti->item(2));
  QTest::mouseClick(combo->lstMulti->viewport(), Qt::LeftButton, {}, r.center());
  // Moving the focus to another field makes the list lose it. The list then closes and writes the
  // one ticked item.
  other->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(combo->Show());
  EXPECT_EQ(combo->Value(), "Banana");
  EXPECT_EQ(Ticks(), QStringList({"Banana"}));
}

TEST_F(MComboTest, LeavingTheListWritesTheTickedItems) {
  struct Case {
    QList<int> ticks;
    QString text;
  };
  // A ticked *All in the first place adds nothing, so {0, 2} gives just Banana. Each case
  // overwrites the old Value.
  for (const Case& c : {Case{{2}, "Banana"}, Case{{1, 3}, "Apple, Cherry"}, Case{{0, 2}, "Banana"}}) {
    for (int i = 0; i < 4; ++i) combo->SetSelected(i, c.ticks.contains(i));
    combo->SetValue("old");
    combo->SetShow(true);
    combo->lstMulti_LostFocus();
    EXPECT_EQ(combo->Value(), c.text);
    EXPECT_FALSE(combo->Show());
  }
  // A loss of focus reported for the list once it is hidden does not open it again.
  combo->lstMulti_LostFocus();
  EXPECT_FALSE(combo->Show());
}

TEST_F(MComboTest, AnAllItemFurtherDownReplacesTheTextBuiltSoFar) {
  // The second *All, at index 2, turns the text built so far ("Apple") into "*All", and Cherry is
  // added after it.
  combo->AddItem("*All", 2);  // *All, Apple, *All, Banana, Cherry
  for (int i : {1, 2, 4}) combo->SetSelected(i, true);
  combo->SetShow(true);
  combo->lstMulti_LostFocus();
  EXPECT_EQ(combo->Value(), "*All, Cherry");
}

TEST_F(MComboTest, TextIsReadBackByPrefixIgnoringCase) {
  combo->SetSelected(3, true);
  // Each piece ticks the items it starts, ignoring case. Cherry was ticked before the text was
  // read and is now cleared. Value is rewritten with the full names, in list order.
  combo->SetValue("ba, aP");
  combo->txtMulti_LostFocus();
  EXPECT_EQ(Ticks(), QStringList({"Apple", "Banana"}));
  EXPECT_EQ(combo->Value(), "Apple, Banana");
  EXPECT_FALSE(combo->TextMismatch);
}

TEST_F(MComboTest, MismatchSelectsThePieceAndKeepsTheSelection) {
  combo->SetValue("Apple, Zebra");
  combo->txtMulti_LostFocus();
  // Zebra matches nothing: Apple is ticked, Value keeps the typed text, and the unmatched piece is
  // left selected.
  EXPECT_TRUE(combo->TextMismatch);
  EXPECT_EQ(Ticks(), QStringList({"Apple"}));
  EXPECT_EQ(combo->Value(), "Apple, Zebra");
  EXPECT_EQ(combo->txtMulti->selectedText(), "Zebra");
  combo->txtMulti_GotFocus();
  EXPECT_EQ(combo->txtMulti->selectedText(), "Zebra") << "entering again keeps the piece selected";

  combo->SetValue("");
  combo->txtMulti_LostFocus();
  // Empty text also counts as a mismatch, and it clears every tick.
  EXPECT_TRUE(combo->TextMismatch);
  EXPECT_TRUE(Ticks().isEmpty());
  EXPECT_EQ(combo->Value(), "");

  combo->SetValue("cherry");
  combo->txtMulti_LostFocus();
  EXPECT_FALSE(combo->TextMismatch);
  combo->txtMulti_GotFocus();
  // After a match the text holds the item's own spelling, and focusing the box selects it.
  EXPECT_EQ(combo->txtMulti->selectedText(), "Cherry");
}

TEST_F(MComboTest, CommasWithoutBlanksLoseNoCharacter) {
  // Missing blanks, empty pieces and a trailing comma are all read as the same two items.
  for (const QString& text : {QString("Apple,Banana"), QString("Apple,,Banana"), QString("Apple , ,Banana,")}) {
    combo->SetValue(text);
    combo->txtMulti_LostFocus();
    EXPECT_FALSE(combo->TextMismatch) << text.toStdString();
    EXPECT_EQ(combo->Value(), "Apple, Banana") << text.toStdString();
  }
}

TEST_F(MComboTest, SingleItemList) {
  combo->Clear();
  combo->AddItem("Only");
  combo->cmdMulti_Click();
  // With a single item, clicking it leaves Value empty and closes the list. Losing the focus then
  // keeps whatever Value held.
  combo->lstMulti_ItemClick(0);
  EXPECT_EQ(combo->Value(), "");
  EXPECT_FALSE(combo->Show());
  combo->SetValue("kept");
  combo->SetShow(true);
  combo->lstMulti_LostFocus();
  EXPECT_EQ(combo->Value(), "kept");
}

TEST_F(MComboTest, CaptionTextLongerThanFifteenIsRefused) {
  testing_support::ScriptedDialogs dialogs;
  combo->SetCaptionText(QString(15, 'x'));
  EXPECT_EQ(combo->CaptionText(), QString(15, 'x'));
  changed.clear();
  combo->SetCaptionText(QString(16, 'y'));
  // A 16 character caption is refused: the old text stays, no PropertyChanged is raised, and one
  // exclamation box is shown.
  EXPECT_EQ(combo->CaptionText(), QString(15, 'x'));
  EXPECT_TRUE(changed.isEmpty());
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].text, "Caption Text length cannot be greater than 15 characters.");
  EXPECT_EQ(dialogs.shown[0].title, "MultiDropDown Error");
  EXPECT_EQ(dialogs.shown[0].style, ui::vbOKOnly | ui::vbExclamation);
}

TEST_F(MComboTest, HeightFollowsTheListAndSettingsRoundTrip) {
  host.show();
  combo->resize(300, 20);
  // The combo's height is the list plus the text box, and both take the combo's width.
  EXPECT_EQ(combo->height(), combo->lstMulti->height() + combo->txtMulti->height());
  EXPECT_EQ(combo->txtMulti->width(), 300);
  EXPECT_EQ(combo->lstMulti->width(), 300);

  combo->SetCaption(0);
  combo->SetCaptionText("제목");
  combo->SetValue("Apple");
  controls::StoredSettings bag;
  combo->WriteProperties(bag);
  EXPECT_FALSE(bag.Contains("Font")) << "a value equal to its default is not stored";
  EXPECT_EQ(bag.Read("Caption", 1).toInt(), 0);
  EXPECT_EQ(bag.Read("Value", "").toString(), "Apple");

  mCombo fresh(&host);  // loaded with no items: only the font and the caption come back
  fresh.ReadProperties(bag);
  EXPECT_EQ(fresh.Caption(), 0);
  EXPECT_EQ(fresh.CaptionText(), "제목");
  // The stored Value "Apple" is not restored.
  EXPECT_EQ(fresh.Value(), "");
}

}  // namespace
