// Sorting by a header click, and grouping the listed rows with subtotal rows.
#include "dispatch/DispatchStore.h"
#include "transport/Grouping.h"
#include "transport/Settlement.h"
#include "transport/TransportScreenFixture.h"

using namespace transport_test;

namespace {

class Grouping : public TransportScreen {
 protected:
  // The all view in the layout 매출업체, 매입업체, 매출금액, 보관료 over March.
  void OpenGroupingList() {
    Layout("kim", "운송현황", "묶음", "2,3,15,20,", "1500,1500,1200,1200,");
    Open("전체운송내역조회");
    f->show();
    f->cboReport->setCurrentText("묶음");
    Search();
  }
  // Each row as "매출업체|매입업체|매출금액|보관료", subtotal rows marked with a leading "=".
  QStringList Rows() const {
    QStringList rows;
    for (int r = 1; r <= f->sp->MaxRows(); ++r)
      rows << (transport::IsSubtotalRow(*f->sp, r) ? "=" : "") + Row(r).join("|");
    return rows;
  }
  void PressHeader(int col, int row = 0) {
    const QRect cell = f->sp->CellRect(col, row);
    emit f->sp->MouseDown(1, 0, ui::Twips(cell.center().x()), ui::Twips(cell.center().y()));
  }
};

TEST_P(Grouping, HeaderClickSortsWithinEachDateAlternatingTheDirection) {
  Record("20240305-0002", "2024-03-05", "갑상사", "", "", 90000, 0, 0, 0, "", "", "", "", "kim");
  Record("20240305-0003", "2024-03-05", "을상사", "", "", 10000, 0, 0, 0, "", "", "", "", "kim");
  OpenGroupingList();
  EXPECT_EQ(Keys(), (QStringList{"20240301-0001", "20240305-0001", "20240305-0002", "20240305-0003", "20240320-0001"}));
  PressHeader(3);  // 매출금액, ascending within the 5th
  EXPECT_EQ(Keys(), (QStringList{"20240301-0001", "20240305-0003", "20240305-0001", "20240305-0002", "20240320-0001"}));
  EXPECT_EQ(f->sortDirection, "DESC");
  PressHeader(1);  // another column continues the alternation: descending (을, 대, 갑)
  EXPECT_EQ(Keys(), (QStringList{"20240301-0001", "20240305-0003", "20240305-0001", "20240305-0002", "20240320-0001"}));
  PressHeader(3, 2);  // a data row: nothing
  EXPECT_EQ(f->sortDirection, "ASC");
  PressHeader(0);  // the corner: the list's own order, and the direction still turns
  EXPECT_EQ(Keys(), (QStringList{"20240301-0001", "20240305-0001", "20240305-0002", "20240305-0003", "20240320-0001"}));
  EXPECT_EQ(f->sortDirection, "DESC");
}

TEST_P(Grouping, AnEmptyValueSortsLowestOnBothEngines) {
  // Three trips of one day as the program leaves them: saved by the dispatch report, one settled, one
  // settled and cancelled again (no 입금일 then), one never settled (an empty 입금일).
  for (int i = 0; i < 3; ++i) {
    DispatchRecord r;
    r.날짜 = "2024-03-06";
    r.매출처 = QStringLiteral("갑상사");
    dispatch::SaveDispatchRecord(*gCompanyDb, {r, {}, 0, 0}, {"0f0e0d0c0b0a09080706050403020100", "kim", "김", "2024-03-06 09:00:00"});
  }
  for (const char* key : {"20240306-0001", "20240306-0002"})
    transport::Settle(*gCompanyDb, QStringLiteral("갑상사"), {QString::fromLatin1(key)}, {"2024-03-08", 1000, "", ""}, "kim", "김");
  transport::CancelSettlements(*gCompanyDb, QStringLiteral("갑상사"), {"20240306-0002"});
  ASSERT_TRUE(gCompanyDb->Scalar("select 입금일 from 배차일보 where 일련번호 = '20240306-0002'").isNull());
  Layout("kim", "운송현황", "입금", "1,21,", "1500,1500,");
  Open("전체운송내역조회");
  f->show();
  f->cboReport->setCurrentText("입금");
  Search();
  const QStringList before{"20240301-0001", "20240305-0001"};
  PressHeader(2);  // 입금일 ascending: none, empty, a date
  EXPECT_EQ(Keys(), before + QStringList({"20240306-0002", "20240306-0003", "20240306-0001", "20240320-0001"}));
  PressHeader(2);  // descending: a date, empty, none
  EXPECT_EQ(Keys(), before + QStringList({"20240306-0001", "20240306-0003", "20240306-0002", "20240320-0001"}));
}

TEST_P(Grouping, OneAndTwoKeysWithSubtotalRows) {
  OpenGroupingList();
  ASSERT_EQ(f->sp->MaxRows(), 3);
  // Storage fees empty or 0 in the last column: these are detail rows all the same.
  f->스프레드그룹화(1);
  EXPECT_EQ(Rows(), (QStringList{"대성상사|대한물산|50,000|", "=||50,000|0",
                                 "대한물산|한빛주선|100,000|2,000", "대한물산||70,000|", "=||170,000|2,000"}));
  EXPECT_EQ(f->sp->Format(1, 2).foreColor, grid::VbColor(12582912));
  EXPECT_TRUE(f->sp->Format(1, 2).fontBold);
  // The second key splits the groups inside; the bottom group gets no further subtotal row.
  f->스프레드그룹화_추가(2);
  EXPECT_EQ(Rows(), (QStringList{"대성상사|대한물산|50,000|", "=||50,000|0", "대한물산||70,000|", "=||70,000|0",
                                 "대한물산|한빛주선|100,000|2,000", "=||100,000|2,000"}));
  // Keys that differ only in letter case or blanks fall into one group.
  Search();
  f->sp->SetText(1, 1, " abc");
  f->sp->SetText(1, 2, "ABC ");
  f->sp->SetText(1, 3, "Abc");
  f->스프레드그룹화(1);
  EXPECT_EQ(f->sp->MaxRows(), 4);
  EXPECT_EQ(f->sp->GetText(3, 4), "220,000");
}

TEST_P(Grouping, KeysThatDifferInCaseOrBlanksSortTogetherIntoOneGroup) {
  Record("20240302-0001", "2024-03-02", "x", "", "", 4000, 0, 0, 0, "", "", "", "", "kim");
  Record("20240303-0001", "2024-03-03", "x", "", "", 5000, 0, 0, 0, "", "", "", "", "kim");
  OpenGroupingList();
  ASSERT_EQ(f->sp->MaxRows(), 5);
  const char* keys[] = {"A", "b", "a ", "B", ""};
  for (int r = 1; r <= 5; ++r) f->sp->SetText(1, r, QString::fromUtf8(keys[r - 1]));
  f->스프레드그룹화(1);  // a new window: the rows are sorted first
  QStringList shown;  // 매출업체|매출금액, subtotal rows marked with a leading "="
  for (int r = 1; r <= f->sp->MaxRows(); ++r)
    shown << (transport::IsSubtotalRow(*f->sp, r) ? "=" : "") + f->sp->GetText(1, r) + "|" + f->sp->GetText(3, r);
  // The blank key first, then A with "a ", then b with B, each in its listed order.
  EXPECT_EQ(shown, (QStringList{"|70,000", "=|70,000", "A|100,000", "a |5,000", "=|105,000", "b|4,000", "B|50,000",
                                "=|54,000"}));
}

TEST_P(Grouping, EmptyAndSingleRowGrids) {
  OpenGroupingList();
  f->sp->SetMaxRows(1);
  f->스프레드그룹화(3);
  EXPECT_EQ(Rows(), (QStringList{"대한물산|한빛주선|100,000|2,000", "=||100,000|2,000"}));
  f->sp->SetMaxRows(0);
  f->스프레드그룹화(1);
  f->스프레드그룹화_추가(2);
  EXPECT_EQ(f->sp->MaxRows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, Grouping, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
