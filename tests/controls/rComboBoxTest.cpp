#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "controls/rComboBox.h"
#include "platform/ui/Form.h"
#include "support/Accessible.h"
#include "support/LoadedMachine.h"

namespace {
const QColor kBack(0xFF, 0xFF, 0xD5), kEdit(0xC0, 0xFF, 0xFF);

// A screen with a field before the combo box, the combo box filled the usual way, and a field after it.
struct Screen {
  QWidget w;
  QLineEdit* before;
  rComboBox* combo;
  QLineEdit* after;
  int clicks = 0;
  Screen() {
    w.resize(500, 300);
    before = new QLineEdit(&w);
    before->setGeometry(10, 10, 100, 20);
    combo = new rComboBox(&w);
    combo->setGeometry(10, 40, ui::Px(2205), ui::Px(2415));
    combo->SetBackColor(kBack);
    combo->SetEditColor(kEdit);
    for (const char* item : {"", "서울", "부산", "대구"}) combo->AddItem(QString::fromUtf8(item));
    combo->Click = [this] { ++clicks; };
    after = new QLineEdit(&w);
    after->setGeometry(10, 200, 100, 20);
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, testing_support::kPatienceMs));
    before->setFocus(Qt::OtherFocusReason);
  }
  void TabIn() { QTest::keyClick(before, Qt::Key_Tab); }
};
}  // namespace

TEST(rComboBox, TabOpensTheListAndEnterChoosesAndMovesOn) {
  Screen s;
  s.TabIn();
  ASSERT_TRUE(s.combo->IsListShown());
  EXPECT_TRUE(s.combo->List1->hasFocus());
  EXPECT_EQ(s.combo->FrameColor(), kEdit);
  EXPECT_EQ(s.combo->BackColor(), kEdit);
  // The list drops just below the box, as wide as it.
  EXPECT_EQ(s.combo->List1->window()->geometry().topLeft(), s.combo->mapToGlobal(QPoint(0, ui::Px(355))));
  EXPECT_EQ(s.combo->List1->window()->width(), s.combo->width());

  QStringList changed;
  int changes = 0;
  s.combo->Changed = [&](QString&, QString& newText, bool&) { changed << newText; };
  s.combo->Change = [&] { ++changes; };
  QTest::keyClick(s.combo->List1, Qt::Key_Down);
  QTest::keyClick(s.combo->List1, Qt::Key_Down);
  EXPECT_EQ(s.combo->ListIndex(), 1);
  EXPECT_EQ(s.clicks, 2);
  EXPECT_EQ(s.combo->Text(), "");  // moving through the list leaves the box alone
  QTest::keyClick(s.combo->List1, Qt::Key_Return);
  EXPECT_FALSE(s.combo->IsListShown());
  EXPECT_EQ(s.combo->Text(), "서울");
  EXPECT_EQ(changed, QStringList{"서울"});
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(s.after->hasFocus());
  // Leaving restored the placement's colours without closePanel.
  EXPECT_EQ(s.combo->FrameColor(), kBack);
  EXPECT_EQ(s.combo->BackColor(), kBack);
}

TEST(rComboBox, ClickInTheListChoosesAndMovesOn) {
  Screen s;
  s.combo->MyText1->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(s.combo->IsListShown());
  QListWidget* list = s.combo->List1;
  const QRect row = list->visualItemRect(list->item(2));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(s.combo->Text(), "부산");
  EXPECT_EQ(s.combo->ListIndex(), 2);
  EXPECT_EQ(s.clicks, 1);
  EXPECT_FALSE(s.combo->IsListShown());
  EXPECT_TRUE(s.after->hasFocus());
}

TEST(rComboBox, ClickBelowTheLastItemCopiesTheCurrentChoiceOrNothing) {
  Screen s;
  s.combo->SetText("대구");
  s.TabIn();
  ASSERT_TRUE(s.combo->IsListShown());
  QListWidget* list = s.combo->List1;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, list->viewport()->height() - 3));
  EXPECT_EQ(s.combo->Text(), "");
  EXPECT_FALSE(s.combo->IsListShown());
}

TEST(rComboBox, ClosesWhenTheFocusLeaves) {
  Screen s;
  s.TabIn();
  ASSERT_TRUE(s.combo->IsListShown());
  QTest::keyClick(s.combo->List1, Qt::Key_Tab);
  EXPECT_FALSE(s.combo->IsListShown());
  EXPECT_TRUE(s.after->hasFocus());
  EXPECT_EQ(s.combo->FrameColor(), kBack);
  EXPECT_EQ(s.combo->Text(), "");

  // Escape closes it and does not reopen it on the way back to the box.
  s.before->setFocus(Qt::OtherFocusReason);
  s.TabIn();
  ASSERT_TRUE(s.combo->IsListShown());
  QTest::keyClick(s.combo->List1, Qt::Key_Escape);
  EXPECT_FALSE(s.combo->IsListShown());
  EXPECT_EQ(s.combo->FrameColor(), kBack);
  // A click on the box opens it again.
  QTest::mouseClick(s.combo->MyText1, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(s.combo->IsListShown());
  s.combo->closePanel();

  // A click elsewhere closes the popup as every popup does.
  s.combo->closePanel();
  s.before->setFocus(Qt::OtherFocusReason);
  s.TabIn();
  ASSERT_TRUE(s.combo->IsListShown());
  // Through the window system, as a real click is routed while a popup is open.
  QTest::mouseClick(s.w.windowHandle(), Qt::LeftButton, {}, s.after->mapTo(&s.w, QPoint(5, 5)));
  EXPECT_FALSE(s.combo->IsListShown());
  EXPECT_EQ(s.combo->BackColor(), kBack);
  EXPECT_EQ(s.combo->FrameColor(), kBack);
  EXPECT_EQ(s.combo->Text(), "");
}

TEST(rComboBox, ArrowTogglesTheListAndRaisesGetFocus) {
  Screen s;
  int getFocus = 0;
  s.combo->GetFocus = [&] { ++getFocus; };
  QTest::mouseClick(s.combo->cmdArrow, Qt::LeftButton);
  EXPECT_TRUE(s.combo->IsListShown());
  EXPECT_EQ(s.combo->FrameColor(), kEdit);
  EXPECT_EQ(getFocus, 1);
  // The press over the arrow reaches the open popup first, which closes it without reopening.
  QTest::mouseClick(s.w.windowHandle(), Qt::LeftButton, {}, s.combo->cmdArrow->mapTo(&s.w, QPoint(5, 5)));
  EXPECT_FALSE(s.combo->IsListShown());
  EXPECT_EQ(s.combo->FrameColor(), kBack);
  EXPECT_EQ(getFocus, 2);
}

TEST(rComboBox, ClosePanelHidesAndRestoresColours) {
  Screen s;
  s.TabIn();
  ASSERT_TRUE(s.combo->IsListShown());
  s.combo->closePanel();
  EXPECT_FALSE(s.combo->IsListShown());
  EXPECT_EQ(s.combo->FrameColor(), kBack);
  EXPECT_EQ(s.combo->BackColor(), kBack);
}

TEST(rComboBox, ListMembers) {
  Screen s;
  EXPECT_EQ(s.combo->ListCount(), 4);
  EXPECT_EQ(s.combo->ListIndex(), -1);
  s.combo->AddItem("광주", 1);
  s.combo->AddItem("끝");
  EXPECT_EQ(s.combo->List1->item(1)->text(), "광주");
  EXPECT_EQ(s.combo->List1->item(5)->text(), "끝");
  EXPECT_EQ(s.combo->ListCount(), 6);
  s.combo->SetListIndex(3);
  EXPECT_EQ(s.combo->ListIndex(), 3);
  EXPECT_EQ(s.clicks, 1);  // a write of ListIndex is a change of the selected item
  s.combo->SetListIndex(9);  // no such item: nothing changes
  EXPECT_EQ(s.combo->ListIndex(), 3);
  s.combo->SetListIndex(-1);
  EXPECT_EQ(s.combo->ListIndex(), -1);
  EXPECT_EQ(s.clicks, 2);
  s.combo->Clear();
  EXPECT_EQ(s.combo->ListCount(), 0);
  EXPECT_EQ(s.combo->ListIndex(), -1);
  // Opening an empty list and pressing Enter empties the box.
  s.combo->SetText("x");
  s.TabIn();
  QTest::keyClick(s.combo->List1, Qt::Key_Return);
  EXPECT_EQ(s.combo->Text(), "");
}

TEST(rComboBox, ZeroRuleAppliesToTheChosenItem) {
  Screen s;
  s.combo->Clear();
  s.combo->AddItem("0");
  s.combo->AddItem("5");
  QStringList seen;
  s.combo->Changed = [&](QString&, QString& newText, bool&) { seen << newText; };
  s.TabIn();
  QTest::keyClick(s.combo->List1, Qt::Key_Down);
  QTest::keyClick(s.combo->List1, Qt::Key_Return);
  EXPECT_EQ(seen, QStringList{"0"});
  EXPECT_EQ(s.combo->Text(), "");
}

TEST(rComboBox, DisabledMeansDisabled) {
  Screen s;
  s.combo->SetEnabled(false);
  EXPECT_FALSE(s.combo->isEnabled());
  EXPECT_FALSE(s.combo->MyText1->isEnabled());
  EXPECT_FALSE(s.combo->cmdArrow->isEnabled());
  QTest::keyClick(s.before, Qt::Key_Tab);
  EXPECT_FALSE(s.combo->IsListShown());
  EXPECT_TRUE(s.after->hasFocus());  // the disabled combo is passed over
  QTest::mouseClick(s.combo->cmdArrow, Qt::LeftButton);
  EXPECT_FALSE(s.combo->IsListShown());
  s.combo->SetEnabled(true);
  s.before->setFocus(Qt::OtherFocusReason);
  s.TabIn();
  EXPECT_TRUE(s.combo->IsListShown());
}

TEST(rComboBox, HeightIsTheBoxAndTheLayoutFollowsTheWidth) {
  Screen s;
  EXPECT_EQ(s.combo->height(), ui::Px(345));
  EXPECT_EQ(s.combo->MyText1->geometry(), QRect(1, 4, s.combo->width() - 2, ui::Px(225)));
  EXPECT_EQ(s.combo->cmdArrow->geometry(),
            QRect(s.combo->width() - ui::Px(255) - ui::Px(60), 4, ui::Px(255), ui::Px(225)));
  EXPECT_FALSE(s.combo->cmdArrow->focusPolicy() & Qt::TabFocus);
}

TEST(rComboBox, ListItemHeightOnlyForLists) {
  Screen s;
  EXPECT_EQ(s.combo->List1->visualItemRect(s.combo->List1->item(1)).height(), 20);
  QComboBox box;
  box.addItem("a");
  rComboBox::SetListItemHeight(&box, 0x10000 + 31);  // only the low 16 bits count
  EXPECT_EQ(box.view()->sizeHintForRow(0), 31);
  QLineEdit other;
  rComboBox::SetListItemHeight(&other, 40);  // anything else is left alone
  SUCCEED();
}

TEST(rComboBox, StoredLayout) {
  Screen s;
  s.combo->SetAlignment(2);
  s.combo->SethWnd(5);
  QVariantMap bag = s.combo->WriteProperties();
  EXPECT_EQ(bag.value("Alignment").toInt(), 2);
  EXPECT_EQ(bag.value("ListIndex").toInt(), -1);
  EXPECT_EQ(bag.value("BackColor").value<QColor>(), kBack);
  EXPECT_FALSE(bag.contains("Enabled"));
  s.combo->SetEnabled(false);
  EXPECT_EQ(s.combo->WriteProperties().value("Enabled"), QVariant(false));

  QWidget host;
  rComboBox copy(&host);
  copy.ReadProperties(bag);
  EXPECT_EQ(copy.Alignment(), 2);
  EXPECT_EQ(copy.hWnd(), 5);
  EXPECT_EQ(copy.SavedBackColor(), kBack);
  EXPECT_EQ(copy.ListCount(), 0);  // the list is not stored
  EXPECT_TRUE(copy.Enabled());
}

TEST(rComboBox, DestroyedWithTheListOpen) {
  auto* s = new Screen;
  s->TabIn();
  ASSERT_TRUE(s->combo->IsListShown());
  delete s->combo;
  delete s;
  SUCCEED();
}

TEST(rComboBox, ListOpenedByTheArrowLeavesByEnterOrTabWithoutReopening) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
    Screen s;
    QTest::mouseClick(s.combo->cmdArrow, Qt::LeftButton);
    ASSERT_TRUE(s.combo->IsListShown());
    QTest::keyClick(s.combo->List1, Qt::Key_Down);
    QTest::keyClick(s.combo->List1, key);
    EXPECT_FALSE(s.combo->IsListShown()) << key;
    EXPECT_TRUE(s.after->hasFocus()) << key;
    EXPECT_EQ(s.combo->FrameColor(), kBack) << key;
  }
}

// A screen reader walking down from the window finds the open list under its field, speaking the field's
// caption as a list, with every entry's text, the entry the user is on selected and focused, and the way
// back up to the window; the closed list is still there, and hidden.
TEST(rComboBox, TheOpenListIsHeardFromItsFieldWithItsEntries) {
  ui::Form w("frm목록시험", "목록시험");
  w.resize(500, 300);
  auto* caption = new QLabel("조회조건", &w);
  caption->setGeometry(10, 40, 70, ui::Px(345));
  auto* combo = new rComboBox(&w);
  combo->setObjectName("검색구분");
  combo->setGeometry(90, 40, ui::Px(2205), ui::Px(2415));
  const QStringList items{"", "차량번호", "기사명", "전화번호"};
  for (const QString& item : items) combo->AddItem(item);
  auto* after = new QLineEdit(&w);
  after->setGeometry(10, 200, 100, 20);
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, testing_support::kPatienceMs));

  QTest::mouseClick(combo->MyText1, Qt::LeftButton, {}, QPoint(5, 5));
  QApplication::processEvents();
  ASSERT_TRUE(combo->IsListShown());
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
  QAccessibleInterface* list = testing_support::Reach(window, combo->List1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(list->text(QAccessible::Name), "조회조건 목록");
  EXPECT_TRUE(list->state().focused);
  EXPECT_FALSE(list->state().invisible);
  // Up from the list: its window, the field, and on to the screen.
  QAccessibleInterface* up = list;
  for (int steps = 0; up && up->object() != &w && steps < 10; ++steps) {
    QAccessibleInterface* parent = up->parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_GE(parent->indexOfChild(up), 0) << up->object()->metaObject()->className();
    up = parent;
  }
  EXPECT_EQ(up, window);

  auto entries = [&] {
    QStringList texts;
    for (int i = 0; i < list->childCount(); ++i) texts << list->child(i)->text(QAccessible::Name);
    return texts;
  };
  auto marked = [&] {
    QList<int> rows;
    for (int i = 0; i < list->childCount(); ++i)
      if (list->child(i)->state().selected && list->child(i)->state().focused) rows << i;
    return rows;
  };
  EXPECT_EQ(entries(), items);
  EXPECT_EQ(marked(), QList<int>{});  // nothing chosen yet
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(marked(), QList<int>{1});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(combo->Text(), "차량번호");
  ASSERT_FALSE(combo->IsListShown());
  EXPECT_TRUE(list->state().invisible);

  // Opened again, the list is heard on the entry chosen before.
  QTest::mouseClick(combo->MyText1, Qt::LeftButton, {}, QPoint(5, 5));
  QApplication::processEvents();
  ASSERT_TRUE(combo->IsListShown());
  EXPECT_EQ(marked(), QList<int>{1});
  EXPECT_EQ(entries(), items);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(combo->IsListShown());
}
