// The statement screen: the client's unsettled sales of the period in the chosen layout, with and
// without daily subtotals, the layouts and their fallback, and the CSV of the list.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include "platform/ui/DTPicker.h"
#include "platform/ui/Placing.h"
#include "dispatch/pop배차일보.h"
#include "printing/pop양식변경.h"
#include "printing/pop출력폼추가.h"
#include "statements/StatementFixture.h"
#include "support/GridMouse.h"
#include "support/ModalWindows.h"
#include "support/Typing.h"

using namespace statements_test;
using testing_support::EngineName;
using testing_support::WhenShown;

namespace {

// Six trips are saved: three of 한빛상사 on March 4, the second of them then settled in full, one of
// 한빛상사 on March 6, one of another client on March 6, and one of 한빛상사 in April. Only a1, a2 and b1
// should reach 한빛상사's March statement.
class StatementScreen : public StatementFixture {
 protected:
  void SetUp() override {
    StatementFixture::SetUp();
    if (IsSkipped()) return;
    // Two March days of 한빛상사, one of its trips settled; another client's trip and an April trip.
    a1 = Save({"2024-03-04", "한빛상사", 100000, 80000, 5000, "12.5"});
    settled = Save({"2024-03-04", "한빛상사", 50000, 40000, 0, "7"});
    a2 = Save({"2024-03-04", "한빛상사", 30000, 20000, 0, ""});
    b1 = Save({"2024-03-06", "한빛상사", 20000, 15000, 1000, "3"});
    Save({"2024-03-06", "대한물산", 999, 0, 0, ""});
    Save({"2024-04-02", "한빛상사", 777, 0, 0, ""});
    Settle("한빛상사", settled, 50000);
    Layout("boss", "명세", "1,15,16,18,10,", "1200,1400,1400,1000,900,");
  }
  // The saved trips' keys; the tests match them against the tags in the list's column 1 to tell
  // which trip a row holds.
  QString a1, settled, a2, b1;
};

TEST_P(StatementScreen, ListsTheClientsUnsettledSalesWithSubtotalsOutOfTheTotals) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(f->기간옵션[0]->isChecked());
  EXPECT_TRUE(f->optpart[0]->isChecked());
  EXPECT_EQ(f->배차월->currentText(), "2024-03");
  EXPECT_EQ(f->fndEday[0]->Value(), QDate(2024, 3, 1));
  EXPECT_EQ(f->fndEday[1]->Value(), QDate(2024, 3, 31));
  EXPECT_EQ(f->username->Text(), "한빛물류") << "the default business entity";
  Choose("명세");
  PickClient("한빛상사");
  // The settled trip, the other client's and April's stay out; purchase and fee are not the client's.
  ASSERT_EQ(f->sp->MaxRows(), 3);
  EXPECT_EQ(f->sp->CellTag(1, 1), a1);
  EXPECT_EQ(f->sp->CellTag(1, 2), a2);
  EXPECT_EQ(f->sp->CellTag(1, 3), b1);
  EXPECT_EQ(Row(1), QStringList({"2024-03-04", "100,000", "", "", "12.5"}));
  // 100,000 + 30,000 + 20,000 = 150,000; the settled 50,000 is left out.
  EXPECT_EQ(Totals(), QStringList({"", "150,000", "", "", ""}));
  EXPECT_EQ(f->StatementTotalAmount, 150000);
  EXPECT_EQ(f->StatementTotalWeight, 16) << "12.5 rounds to 13 after the first row, then 3 more";

  QTest::mouseClick(f->chk일자별합계, Qt::LeftButton);
  ASSERT_EQ(f->sp->MaxRows(), 5);
  // Subtotal rows follow each day's trips and carry an empty tag, because they hold no record.
  const QStringList tags = {a1, a2, "", b1, ""};
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(f->sp->CellTag(1, r), tags[r - 1]) << r;
  // March 4's subtotal is 100,000 + 30,000 = 130,000, and its weight is a1's 12.5 alone, since a2
  // has none.
  EXPECT_EQ(Row(3), QStringList({"", "130,000", "", "", "12.5"}));
  EXPECT_EQ(Row(5), QStringList({"", "20,000", "", "", "3"}));
  for (int r : {3, 5}) {
    // Subtotal rows are marked in the amount column by a pale yellow back colour and bold text.
    EXPECT_EQ(f->sp->Format(2, r).backColor, QColor(255, 240, 192)) << r;
    EXPECT_TRUE(f->sp->Format(2, r).fontBold) << r;
  }
  EXPECT_EQ(Totals(), QStringList({"", "150,000", "", "", ""})) << "subtotal rows are not counted twice";
}

TEST_P(StatementScreen, AClientWithoutOpenSalesGivesAnEmptyListAndNoSubtotal) {
  ASSERT_NE(Open(), nullptr);
  Choose("명세");
  f->chk일자별합계->setChecked(true);
  // February holds no trips of the client, so the list is empty even with subtotals on.
  f->배차월->setCurrentText("2024-02");
  PickClient("한빛상사");
  EXPECT_EQ(f->sp->MaxRows(), 0);
  EXPECT_EQ(Totals(), QStringList({"", "", "", "", ""}));
  QTest::mouseClick(f->버튼배열[1]->isButton1(), Qt::LeftButton);
  EXPECT_EQ(dialogs->LastText(), "인쇄할 자료가 없습니다.");
  f->compname->SetText("");
  // Index 0 of the button bar queries; with an empty client name it only asks for the name.
  f->버튼배열_Click(0);
  EXPECT_EQ(dialogs->LastText(), "거래처명을 입력하세요.");
}

TEST_P(StatementScreen, ByMonthsThePeriodRunsFromTheFirstToTheLastDayOfTheMonths) {
  ASSERT_NE(Open(), nullptr);
  Choose("명세");
  f->배차월->setCurrentText("2024-02");
  EXPECT_EQ(f->fndEday[0]->Value(), QDate(2024, 2, 1));
  // February 2024 is a leap month, so the period ends on the 29th.
  EXPECT_EQ(f->fndEday[1]->Value(), QDate(2024, 2, 29));
  f->fndEday[0]->SetValue(QDate(2024, 2, 14));
  f->fndEday[1]->SetValue(QDate(2024, 4, 2));
  // Choosing option 1 re-reads the period after the pickers were moved to February 14 and April 2.
  QTest::mouseClick(f->기간옵션[1], Qt::LeftButton);
  PickClient("한빛상사");
  EXPECT_EQ(f->sp->MaxRows(), 4) << "the April trip comes in with the whole of April";
}

TEST_P(StatementScreen, ALayoutGivesCaptionsWidthsAndAlignments) {
  Layout("boss", "세칸", "1,15,21,", "1200,1500,900,");
  ASSERT_NE(Open(), nullptr);
  Choose("세칸");
  ASSERT_EQ(f->sp->MaxCols(), 3);
  const QStringList captions = {"날짜", "매출금액", "입금일"};
  const int widths[] = {1200, 1500, 900};
  // Dates are centred and the amount is aligned right.
  const grid::HAlign aligns[] = {grid::HAlign::Center, grid::HAlign::Right, grid::HAlign::Center};
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(f->sp->GetText(c, 0), captions[c - 1]);
    EXPECT_EQ(f->sp->ColWidth(c), widths[c - 1]);
  }
  // The chosen layout's title is stored in the settings file under 옵션/명세서출력폼.
  EXPECT_EQ(ReadIni("옵션", "명세서출력폼", gSettingsPath), "세칸");
  PickClient("한빛상사");
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(f->sp->Format(c, 1).hAlign, aligns[c - 1]) << c;
  EXPECT_EQ(f->sp->GetText(2, 1), "100,000") << "a number with separators and no decimals";
  EXPECT_EQ(f->spb->MaxCols(), 3);
}

TEST_P(StatementScreen, TheListFallsBackFromOwnLayoutsToEveryUsersToTheDefault) {
  Layout("lee", "이씨양식", "1,", "1000,");
  // With boss's own layouts gone, the list falls back to the default layout plus other users'
  // layouts.
  gCompanyDb->Execute("delete from 출력폼 where 사용자 = 'boss'");
  ASSERT_NE(Open(), nullptr);
  auto titles = [this] {
    QStringList t;
    for (int i = 0; i < f->cboReport->count(); ++i) t << f->cboReport->itemText(i);
    return t;
  };
  EXPECT_EQ(titles(), QStringList({"기본출력폼", "이씨양식"})) << "another user's layouts stand in";
  Choose("이씨양식");
  EXPECT_EQ(f->sp->MaxCols(), 1);

  // Own layouts, by title; the title chosen last comes back on reopening.
  Layout("boss", "나중", "1,15,", "1000,1000,");
  Layout("boss", "가나", "15,1,", "1000,1000,");
  f->Unload();
  // Posted deferred deletes are processed before reopening, so the unloaded screen is gone before
  // Open runs.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  WriteIni("옵션", "명세서출력폼", "나중", gSettingsPath);
  ASSERT_NE(Open(), nullptr);
  // Own layouts are listed by title, so 가나 comes before 나중, the order in which they were added
  // notwithstanding.
  EXPECT_EQ(titles(), QStringList({"가나", "나중"}));
  EXPECT_EQ(f->cboReport->currentText(), "나중");
  Choose("가나");
  EXPECT_EQ(f->sp->GetText(1, 0), "매출금액");

  // Deleting takes only the user's row; a saved title that is gone gives the first listed.
  Layout("lee", "가나", "1,", "1000,");
  // The delete button's confirmation is answered Yes.
  dialogs->msgAnswers = {ui::vbYes};
  QTest::mouseClick(f->버튼배열[8]->isButton1(), Qt::LeftButton);
  // lee's 가나 survives; only the current user's row of that title is deleted.
  EXPECT_EQ(Count("select count(*) from 출력폼 where 구분 = '거래명세서' and 제목 = '가나'"), 1);
  EXPECT_EQ(titles(), QStringList{"나중"});
  gCompanyDb->Execute("delete from 출력폼 where 구분 = '거래명세서'");
  // With no layout rows left, the list shows only the default, which has no columns.
  f->LoadLayoutList("");
  EXPECT_EQ(titles(), QStringList{"기본출력폼"});
  EXPECT_EQ(f->sp->MaxCols(), 0);
  QTest::mouseClick(f->버튼배열[8]->isButton1(), Qt::LeftButton);
  EXPECT_EQ(dialogs->LastText(), "기본출력폼은 삭제할 수 없습니다.");
}

TEST_P(StatementScreen, TheCsvReadsBackAsTheList) {
  ASSERT_NE(Open(), nullptr);
  Choose("명세");
  PickClient("한빛상사");
  // The name asked for becomes the file name excel/명세표.csv under the home directory.
  dialogs->inputAnswers = {"명세표"};
  QTest::mouseClick(f->버튼배열[2]->isButton1(), Qt::LeftButton);
  ASSERT_FALSE(dialogs->shown.isEmpty());
  // The message before last names a file built from the queried period, 20240301~20240331.
  EXPECT_TRUE(dialogs->shown[dialogs->shown.size() - 2].text.contains("거래명세서_20240301~20240331.csv화일이 생성됩니다!!"));
  EXPECT_EQ(dialogs->LastText(), "엑셀화일을 만들었습니다.");
  QFile csv(QDir(home.path()).filePath("excel/명세표.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // The byte order mark is stripped and the lines are split on CRLF. Amounts with separators are
  // quoted, as in "100,000", so their commas do not split the fields.
  const QStringList lines = QString::fromUtf8(csv.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
  // One header line and the three trips; no totals row is written.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "날짜,매출금액,매입금액,수수료,중량");
  EXPECT_EQ(lines[1], "2024-03-04,\"100,000\",,,12.5");
  EXPECT_EQ(lines[3], "2024-03-06,\"20,000\",,,3");
}

TEST_P(StatementScreen, AnEditedRowIsReadAgainWithEveryAmountColumn) {
  ASSERT_NE(Open(), nullptr);
  Choose("명세");
  f->chk일자별합계->setChecked(true);
  PickClient("한빛상사");
  ASSERT_EQ(f->sp->MaxRows(), 5);
  // A subtotal row carries no record: no editor.
  ASSERT_TRUE(testing_support::DoubleClickCell(*f->sp, 2, 3));
  EXPECT_EQ(ui::Forms::FindLoaded<pop배차일보>(), nullptr);
  // Saved in the editor with a sales amount of 0 and a fee: the row's amounts are read again, the 0
  // clears its cell, the fee stays off the client's statement; the subtotal row keeps its old sums.
  bool edited = false;
  WhenShown<pop배차일보>([&](pop배차일보* p) {
    edited = true;
    p->매출금액->SetText("0");
    p->수수료->SetText("7000");
    // Index 1 of the editor's button bar saves, after sales 0 and fee 7,000 are typed in.
    p->버튼배열_Click(1);
  });
  ASSERT_TRUE(testing_support::DoubleClickCell(*f->sp, 2, 1));
  EXPECT_TRUE(edited);
  EXPECT_EQ(Row(1), QStringList({"2024-03-04", "", "", "", "12.5"}));
  EXPECT_EQ(Row(3), QStringList({"", "130,000", "", "", "12.5"}));
  // The totals row becomes 30,000 + 20,000 = 50,000 once a1's sales are cleared, while the
  // subtotal row still shows 130,000.
  EXPECT_EQ(Totals(), QStringList({"", "50,000", "", "", ""}));
  EXPECT_EQ(f->StatementTotalAmount, 150000) << "the running totals wait for the next query";
}

TEST_P(StatementScreen, AResizedColumnKeepsTheWidthsInTheUsersLayout) {
  Layout("lee", "명세", "1,", "500,");
  ASSERT_NE(Open(), nullptr);
  Choose("명세");
  f->sp->SetColWidth(2, 2000);
  // The width change is signalled by hand, as a drag of the column border would do, so the layout
  // is saved with column 2 at 2000.
  emit f->sp->ColWidthChange(2, 2);
  EXPECT_EQ(gCompanyDb->Scalar("select 길이배열 from 출력폼 where 사용자 = 'boss' and 구분 = '거래명세서' and 제목 = '명세'").text(),
            "1200,2000,1400,1000,900,");
  // Only the current user's row of the title 명세 changes; lee's layout of the same title keeps 500.
  EXPECT_EQ(gCompanyDb->Scalar("select 길이배열 from 출력폼 where 사용자 = 'lee'").text(), "500,");
  EXPECT_EQ(f->spb->ColWidth(2), 2000);
}

TEST_P(StatementScreen, TheLayoutControlsFollowTheRightEdgeOfTheInputBand) {
  ASSERT_NE(Open(), nullptr);
  // Two window sizes show that each control keeps its distance in twips from the input band's
  // right edge.
  for (const QSize size : {QSize(1400, 900), QSize(1100, 700)}) {
    main->resize(size);
    QCoreApplication::processEvents();
    const int w = ui::Twips(f->SSPanel2->width());
    // The input band is 225 twips narrower than the back panel.
    EXPECT_EQ(ui::Twips(f->backPanel->width()) - 225, w);
    EXPECT_EQ(f->버튼배열[8]->x(), ui::Px(w - 705));
    EXPECT_EQ(f->버튼배열[4]->x(), ui::Px(w - 1365));
    EXPECT_EQ(f->cboReport->x(), ui::Px(w - 3405));
    EXPECT_EQ(f->rLabel8->x(), ui::Px(w - 4665));
    // The lower grid's top stays 540 twips above the back panel's bottom.
    EXPECT_EQ(f->spb->y(), ui::Px(ui::Twips(f->backPanel->height()) - 540));
  }
}

TEST_P(StatementScreen, TheSearchListsFollowTheTypedText) {
  ASSERT_NE(Open(), nullptr);
  Choose("명세");
  auto listed = [](QListWidget* l) {
    QStringList names;
    for (int i = 0; i < l->count(); ++i) names << l->item(i)->text();
    return names;
  };
  f->compname->MyText1->setFocus();
  // Typing one character shows the client list filtered by prefix.
  testing_support::TypeText(f->compname->MyText1, "한");
  EXPECT_TRUE(f->lstCode->isVisible());
  EXPECT_EQ(listed(f->lstCode), QStringList{"한빛상사"}) << "by prefix";
  // Enter takes the listed client and queries its three open trips.
  QTest::keyClick(f->compname->MyText1, Qt::Key_Return);
  EXPECT_EQ(f->compname->Text(), "한빛상사");
  EXPECT_EQ(f->sp->MaxRows(), 3);
  f->compname->MyText1->setFocus();
  f->compname->MyText1->selectAll();
  // Deleting the whole name clears the list and shows every client in the search list.
  QTest::keyClick(f->compname->MyText1, Qt::Key_Delete);
  EXPECT_EQ(f->sp->MaxRows(), 0) << "an empty client empties the list";
  EXPECT_EQ(listed(f->lstCode), QStringList({"대한물산", "한빛상사"}));

  // The supplier's list offers the own business entities; Enter without a chosen row keeps the text.
  f->username->MyText1->setFocus();
  f->username->MyText1->selectAll();
  // The supplier's list shows 한빛물류 for the typed text 물류.
  testing_support::TypeText(f->username->MyText1, "물류");
  EXPECT_EQ(listed(f->lstCode2), QStringList{"한빛물류"});
  QTest::keyClick(f->username->MyText1, Qt::Key_Return);
  EXPECT_EQ(f->username->Text(), "물류");
  EXPECT_FALSE(f->lstCode2->isVisible());
  f->username->MyText1->setFocus();
  f->username->SetText("한");
  // Down twice on a one-item list stays on row 0, and Enter then takes that item.
  QTest::keyClick(f->username->MyText1, Qt::Key_Down);
  QTest::keyClick(f->username->MyText1, Qt::Key_Down);
  EXPECT_EQ(f->lstCode2->currentRow(), 0) << "stays on the last row";
  QTest::keyClick(f->username->MyText1, Qt::Key_Return);
  EXPECT_EQ(f->username->Text(), "한빛물류");
}

TEST_P(StatementScreen, ANewLayoutIsNamedThenBuiltInTheEditor) {
  ASSERT_NE(Open(), nullptr);
  Choose("명세");
  WhenShown<pop출력폼추가>([](pop출력폼추가* d) {
    // Index 5 of the add dialog's button bar confirms the new title, which then opens the editor.
    d->출력폼명칭->SetText("새양식");
    d->버튼배열_Click(5);
  });
  int columnsWhenEditing = -1;
  WhenShown<pop양식변경>([&](pop양식변경* e) {
    columnsWhenEditing = f->sp->MaxCols();
    // The editor's title indexes 0 and 14 add the two columns, and index 1 of its button bar
    // saves.
    e->제목_Click(0);   // 날짜
    e->제목_Click(14);  // 매출금액
    e->버튼배열_Click(1);
  });
  QTest::mouseClick(f->버튼배열[4]->isButton1(), Qt::LeftButton);
  // The editor opens while the screen shows a new title with no stored layout, so the grid then
  // has zero columns.
  EXPECT_EQ(columnsWhenEditing, 0) << "a title without a stored layout has no columns";
  EXPECT_EQ(f->cboReport->currentText(), "새양식");
  ASSERT_EQ(f->sp->MaxCols(), 2);
  EXPECT_EQ(f->sp->GetText(1, 0), "날짜");
  EXPECT_EQ(f->sp->GetText(2, 0), "매출금액");
  EXPECT_EQ(ReadIni("옵션", "명세서출력폼", gSettingsPath), "새양식");
}

// Each screen test runs once per database engine.
INSTANTIATE_TEST_SUITE_P(Engines, StatementScreen,
                         testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
