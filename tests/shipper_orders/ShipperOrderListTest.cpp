// The shipper order screen's order list: what it lists, the status of each order, its colours and counts.
#include "ShipperOrderFixture.h"

#include <QLabel>

#include "controls/OptionArray.h"
#include "controls/rTextBox.h"
#include "platform/ui/DTPicker.h"
#include "shell/Helpers.h"

using testing_support::EngineName;
using testing_support::TestEngine;

namespace shipper_test {
namespace {

using List = ShipperScreen;

TEST_P(List, EachOrderShowsItsStatusColourAndTheCountsAddUp) {
  struct Row {
    const char* key;
    const char* loading;
    freight::OrderValues more;
    const char* status;
    quint32 colour;
  };
  const Row rows[] = {
      {"20260315-0001", "2026-03-15 09:00", {{"화물취소", 1}, {"배차차량번호", "12가3456"}}, "취소", 255},
      {"20260315-0002", "2026-03-14 09:00", {{"배차차량번호", "34나5678"}, {"후불", 150000}}, "완료", 0},
      {"20260315-0003", "2026-03-13 08:00", {{"배차차량번호", "56다7890"}, {"후불", 50000}}, "완료", 0},
      {"20260315-0004", "2026-03-15 11:00", {{"후불", 99999}}, "보류", 32768},
      {"20260315-0005", "2026-03-14 00:00", {}, "오더", 16711680},
      {"20260315-0006", "2026-03-15 18:30", {}, "오더", 16711680},
      {"20260315-0007", "2026-03-16 08:00", {{"후불", 70000}}, "예약", 49407},
      {"20260315-0008", "2026-03-20", {}, "오더", 16711680},
      {"20260315-0009", "2026-03-15 20:00", {{"읽음", 0}}, "오더", freight::kUnreadColor},
      {"20260315-0010", "2026-03-14 10:00", {{"읽음", 0}, {"화물취소", 1}}, "취소", freight::kUnreadColor},
  };
  int n = 0;
  for (const Row& r : rows)
    ClientOrder(r.key, QString("2026-03-15 0%1:00:00").arg(n++), r.loading, r.more);
  // Not listed: the same client name written for another company, and another client.
  Order("20260315-0011", {{"작성회사아이디", "other"}, {"거래처명", gUserName}, {"기록시간", "2026-03-15 10:00:00"},
                          {"상차요청일시", "2026-03-15 10:00"}});
  Order("20260315-0012", {{"작성회사아이디", "acme"}, {"거래처명", "다른상사"}, {"기록시간", "2026-03-15 10:00:00"},
                          {"상차요청일시", "2026-03-15 10:00"}});
  int phone = 0;
  for (const char* company : {"acme", "acme", "other"})
    gCentralDb->Execute("insert into 차량관리 (전화번호, 소속회사) values (?, ?)",
                        {QString("0101111000%1").arg(phone++), QString::fromUtf8(company)});

  Open();
  ASSERT_EQ(screen->sp->MaxRows(), 10) << dialogs.Texts().join('|').toStdString();
  // The latest record on top, numbered in reading order from the bottom.
  EXPECT_EQ(screen->sp->CellTag(1, 1), "20260315-0010");
  EXPECT_EQ(screen->sp->GetText(0, 1), "10");
  EXPECT_EQ(screen->sp->GetText(0, 10), "1");
  for (const Row& r : rows) {
    const int row = RowOf(r.key);
    ASSERT_GT(row, 0) << r.key;
    EXPECT_EQ(Cell(row, 2), QString::fromUtf8(r.status)) << r.key;
    EXPECT_EQ(screen->sp->CellTag(3, row), QString::fromUtf8(r.status)) << r.key;
    EXPECT_EQ(grid::ToVbColor(screen->sp->Format(5, row).foreColor), r.colour) << r.key;
  }
  EXPECT_EQ(screen->일반오더상태->text(), "일반오더 (4)건");
  EXPECT_EQ(screen->배차완료상태->text(), "배차완료 (2)건");
  EXPECT_EQ(screen->화물취소상태->text(), "화물취소 (2)건");
  EXPECT_EQ(screen->오더보류상태->text(), "오더보류 (1)건");
  EXPECT_EQ(screen->전체오더상태->text(), "전체오더 (10)건");
  EXPECT_EQ(screen->상태판[0]->Text(), "3");
  EXPECT_EQ(screen->상태판[1]->Text(), "2");
  EXPECT_EQ(screen->상태판[2]->TextVal(), "10");
  EXPECT_EQ(screen->상태판[3]->TextVal(), "2");
  EXPECT_EQ(screen->상태판[4]->TextVal(), "1");
  EXPECT_EQ(screen->상태판[5]->TextVal(), "2");
  // Only dispatched charges count in the total.
  EXPECT_EQ(screen->운송료합계->TextVal(), "200000");
}

TEST_P(List, CellsFollowTheirColumnKeys) {
  ClientOrder("20260315-0001", "2026-03-15 09:00:00", "2026-03-15 10:00",
              {{"하차요청일시", "2026-03-16 12:00"}, {"후불", 120000}, {"착불", 0}, {"수수료", 3000}, {"인수", 1},
               {"선착", 1}, {"적재구분", 1}, {"화물정보1", "15일10:00상"}, {"메모", " 파손주의 "},
               {"배차차량번호", "12가3456"}, {"배차차주연락번호", "01098765432"}, {"차량톤수", "5t"},
               {"입력자명", "홍길동"}, {"은행계좌", "국민 123"}});
  ClientOrder("20260315-0002", "2026-03-15 09:30:00", "2026-03-15", {{"하차요청일시", "2026-03-18"}});
  Open();
  const int r = RowOf("20260315-0001");
  EXPECT_EQ(Cell(r, 1), "2026-03-15 09:00:00");
  EXPECT_EQ(Cell(r, 4), gUserName);
  EXPECT_EQ(Cell(r, 5), "shipper1");
  EXPECT_EQ(Cell(r, 10), "120,000");
  EXPECT_EQ(Cell(r, 11), "");
  EXPECT_EQ(Cell(r, 13), "인수");
  EXPECT_EQ(Cell(r, 14), "5t");
  EXPECT_EQ(Cell(r, 17), "혼적");
  EXPECT_EQ(Cell(r, 18), "낼착");
  EXPECT_EQ(Cell(r, 19), "15일10:00상  파손주의");
  EXPECT_EQ(Cell(r, 22), "010-9876-5432");
  EXPECT_EQ(Cell(r, 25), "홍길동");
  EXPECT_EQ(Cell(r, 29), "국민 123");
  const int r2 = RowOf("20260315-0002");
  EXPECT_EQ(Cell(r2, 17), "독차");
  EXPECT_EQ(Cell(r2, 18), "후착");
  EXPECT_EQ(Cell(r2, 13), "");
}

TEST_P(List, ThePeriodSelectsByRecordOrLoadingDateAndTheOptionByStatus) {
  // Recorded in the period, loading later: listed under 전체.
  ClientOrder("A", "2026-03-15 08:00:00", "2026-04-01 09:00");
  // Recorded before, loading in the period.
  ClientOrder("B", "2026-03-01 08:00:00", "2026-03-15 09:00", {{"배차차량번호", "12가3456"}});
  // Recorded and loading before the period.
  ClientOrder("C", "2026-03-01 07:00:00", "2026-03-02 09:00");
  // Recorded after the period (a later day), loading after it.
  ClientOrder("D", "2026-03-17 08:00:00", "2026-03-18 09:00");
  ClientOrder("E", "2026-03-15 07:00:00", "2026-03-15 09:00", {{"화물취소", 1}});
  ClientOrder("F", "2026-03-15 06:00:00", "2026-03-15 16:00");
  ClientOrder("G", "2026-03-15 05:00:00", "2026-03-15 00:00");
  Open();
  EXPECT_EQ(ListedKeys(), (QStringList{"A", "E", "F", "G", "B"}));
  screen->opt구분->SetValue(2, true);
  screen->opt구분->Click(2);
  EXPECT_EQ(ListedKeys(), (QStringList{"E"}));
  screen->opt구분->SetValue(1, true);
  screen->opt구분->Click(1);
  EXPECT_EQ(ListedKeys(), (QStringList{"B"}));
  screen->opt구분->SetValue(3, true);
  screen->opt구분->Click(3);
  // Open orders: later today, or no time given; not the one loading in April.
  EXPECT_EQ(ListedKeys(), (QStringList{"F", "G"}));
  // A wider period through the pickers reloads at once.
  screen->opt구분->SetValue(0, true);
  screen->조회기간[0]->SetValue(QDate(2026, 3, 1));
  EXPECT_EQ(ListedKeys(), (QStringList{"A", "E", "F", "G", "B", "C"})) << "C is older";
  screen->조회기간[1]->SetValue(QDate(2026, 3, 31));
  EXPECT_EQ(ListedKeys(), (QStringList{"D", "A", "E", "F", "G", "B", "C"}));
}

TEST_P(List, AnEmptyListShowsZeroCountsAndADatabaseErrorIsReportedWithTheScreenUsable) {
  Open();
  EXPECT_EQ(screen->sp->MaxRows(), 0);
  EXPECT_EQ(screen->전체오더상태->text(), "전체오더 (0)건");
  EXPECT_EQ(screen->상태판[0]->Text(), "0");  // the member counts, 0 included
  EXPECT_EQ(screen->상태판[1]->Text(), "0");
  EXPECT_EQ(screen->상태판[2]->Text(), "");
  EXPECT_EQ(screen->운송료합계->Text(), "");
  gCentralDb->Execute("DROP VIEW vw_화주오더");
  screen->cmdArr_Click(0);
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_TRUE(dialogs.LastText().startsWith("에러번호 : "));
  EXPECT_TRUE(screen->sp->ReDraw());
}

TEST_P(List, AStoredLayoutMovesTheStatusColumnAndTheTagsStayByPosition) {
  QStringList order;
  for (int i = 1; i <= 29; ++i) order << QString::number(i);
  order.move(1, 5);  // the status column (key 2) to position 6
  WriteIni("컬럼순서", "화주오더등록양식", order.join(','), gSettingsPath);
  ClientOrder("20260315-0001", "2026-03-15 09:00:00", "2026-03-15 09:00", {{"화물취소", 1}});
  Open();
  EXPECT_EQ(screen->sp->CellTag(6, 0), "2");
  EXPECT_EQ(screen->sp->GetText(6, 1), "취소");
  EXPECT_EQ(screen->sp->CellTag(3, 1), "취소");
  EXPECT_EQ(screen->sp->CellTag(1, 1), "20260315-0001");
  // A release of the mouse over the list stores the arrangement; a reset brings the design back.
  screen->SaveGridLayout();
  EXPECT_EQ(ReadIni("컬럼순서", "화주오더등록양식", gSettingsPath), order.join(','));
  dialogs.msgAnswers = {ui::vbYes};
  screen->cmdArr_Click(3);
  EXPECT_EQ(screen->sp->CellTag(2, 0), "2");
  EXPECT_EQ(screen->sp->GetText(2, 1), "취소");
  EXPECT_EQ(ReadIni("컬럼순서", "화주오더등록양식", gSettingsPath), "");
}

TEST_P(List, DownAndUpWalkTheListLoadingEachOrderAndAnEditMarksItsRow) {
  for (const char* k : {"A", "B", "C"}) ClientOrder(k, QString("2026-03-15 0%1:00:00").arg(k[0] - 'A' + 1), "2026-03-15 16:00");
  Open();
  ASSERT_EQ(ListedKeys(), (QStringList{"C", "B", "A"}));
  // From the active row, the key, and the order loaded afterwards (the last row and the first have none
  // beyond them: the panel keeps what it held).
  const struct {
    int row, key;
    const char* loaded;
  } walk[] = {{1, 40, "B"}, {2, 40, "A"}, {3, 40, "A"}, {3, 38, "B"}, {2, 38, "C"}, {1, 38, "C"}};
  for (const auto& w : walk) {
    screen->sp->SetActiveCell(1, w.row);
    int key = w.key;
    emit screen->sp->KeyDown(key, 0);
    EXPECT_EQ(screen->일련번호->text(), w.loaded) << w.row << " " << w.key;
  }
  emit screen->sp->EditChange(9, 2);
  emit screen->sp->EditChange(9, 0);
  EXPECT_EQ(screen->sp->CellTag(3, 2), "1");
  EXPECT_EQ(screen->sp->CellTag(9, 0), "9");
}

INSTANTIATE_TEST_SUITE_P(Engines, List, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
}  // namespace shipper_test
