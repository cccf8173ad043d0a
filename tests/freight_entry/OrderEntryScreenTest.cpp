// The broker's order entry screen: its order list with statuses and counts, the entry fields' rules, and
// a new entry.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "controls/OptionArray.h"
#include "controls/rTextBox.h"
#include "freight_entry/EntryScreenParts.h"
#include "freight_entry/FreightOrder.h"
#include "freight_entry/frm화물정보입력.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"
#include "OrderEntryFixture.h"

using testing_support::EngineName;
using testing_support::TestEngine;

namespace {

using entry_testing::kNow;
// A distinct fixture type per suite so INSTANTIATE_TEST_SUITE_P can run each test once on SQLite
// and once on PostgreSQL.
class OrderEntry : public entry_testing::OrderEntryFixture {};

// Seven orders cover each status: a cancel mark wins over a vehicle number (0001), a vehicle
// number gives 완료, a number of blanks gives 보류, and no number gives 오더 whatever the loading time,
// even a date without a time (0005).
TEST_P(OrderEntry, ListShowsStatusColourAndCounts) {
  struct Row {
    const char* key;
    const char* loading;
    freight::OrderValues more;
    const char* status;
    quint32 colour;
  };
  const Row rows[] = {
      {"20260315-0001", "2026-03-15 09:00", {{"화물취소", 1}, {"배차차량번호", "12가3456"}}, "취소", 255},
      {"20260315-0002", "2026-03-14 09:00", {{"배차차량번호", "34나5678"}}, "완료", 0},
      {"20260315-0003", "2026-03-14 09:30", {{"배차차량번호", "   "}}, "보류", 32768},
      {"20260315-0004", "2026-03-14 00:00", {}, "오더", 16711680},
      {"20260315-0005", "2026-03-14", {}, "오더", 16711680},
      {"20260315-0006", "2026-03-15 14:07", {}, "오더", 16711680},
      {"20260315-0007", "2026-03-16 08:00", {}, "오더", 16711680},
  };
  int n = 0;
  // Record times run 00:00:00 to 06:00:00 in array order, so 0001 is read first and 0007 last.
  for (const Row& r : rows) Order(r.key, "acme", "broker1", QString("2026-03-15 0%1:00:00").arg(n++), r.loading, r.more);
  int phone = 0;
  // Three vehicles, two of them of acme: 상태판[0] is expected to count all of them (3) and 상태판[1]
  // only the company's (2).
  for (const char* company : {"acme", "acme", "other"})
    gCentralDb->Execute("insert into 차량관리 (전화번호, 소속회사) values (?, ?)",
                        {QString("0101111000%1").arg(phone++), QString::fromUtf8(company)});
  Open();
  // Streams every message the load showed, so a failed load explains itself instead of only
  // reporting 0 rows.
  ASSERT_EQ(screen->sp->MaxRows(), 7) << dialogs.Texts().join('|').toStdString();
  // Read in the order A..G, shown with the last one on top and numbered from the bottom.
  EXPECT_EQ(screen->sp->CellTag(1, 1), "20260315-0007");
  EXPECT_EQ(screen->sp->GetText(0, 1), "7");
  EXPECT_EQ(screen->sp->GetText(0, 7), "1");
  for (const Row& r : rows) {
    const int row = RowOf(r.key);
    ASSERT_GT(row, 0) << r.key;
    EXPECT_EQ(Cell(row, 2), QString::fromUtf8(r.status)) << r.key;
    EXPECT_EQ(grid::ToVbColor(screen->sp->Format(3, row).foreColor), r.colour) << r.key;
  }
  // [2] to [5] are expected as total 7 and one each of the remaining statuses; the labels below
  // count 일반오더 as the four 오더 rows 0004 to 0007.
  EXPECT_EQ(screen->상태판[0]->Text(), "3");
  EXPECT_EQ(screen->상태판[1]->Text(), "2");
  EXPECT_EQ(screen->상태판[2]->TextVal(), "7");
  EXPECT_EQ(screen->상태판[3]->TextVal(), "1");
  EXPECT_EQ(screen->상태판[4]->TextVal(), "1");
  EXPECT_EQ(screen->상태판[5]->TextVal(), "1");
  EXPECT_EQ(screen->일반오더상태->text(), "일반오더 (4)건");
  EXPECT_EQ(screen->배차완료상태->text(), "배차완료 (1)건");
  EXPECT_EQ(screen->화물취소상태->text(), "화물취소 (1)건");
  EXPECT_EQ(screen->오더보류상태->text(), "오더보류 (1)건");
  EXPECT_EQ(screen->전체오더상태->text(), "전체오더 (7)건");
}

TEST_P(OrderEntry, EmptyPeriodShowsZeroCountsAndVehicleCounts) {
  // Recorded and loading on 03-01, so it falls outside the listed period around kNow and the list
  // is empty.
  Order("20260301-0001", "acme", "broker1", "2026-03-01 10:00:00", "2026-03-01 10:00");
  Open();
  EXPECT_EQ(screen->sp->MaxRows(), 0);
  // The member counts show also when 0; the order counts are empty then.
  EXPECT_EQ(screen->상태판[0]->Text(), "0");
  EXPECT_EQ(screen->상태판[1]->Text(), "0");
  // Text of [0] and [1] shows "0", while [2] to [5] are expected to have an empty TextVal rather
  // than 0.
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(screen->상태판[i]->TextVal(), "") << i;
  EXPECT_EQ(screen->전체오더상태->text(), "전체오더 (0)건");
  EXPECT_EQ(screen->오더보류상태->text(), "오더보류 (0)건");
}

TEST_P(OrderEntry, ListsOwnAndShipperOrdersOnEitherDate) {
  // The shipper id holds a single quote, so listing order C also shows that such an id reaches the
  // query intact.
  gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명) values (?, ?, ?)",
                      {"ship'1", "acme", QStringLiteral("대한상사")});
  // Recorded in the period, loading later; recorded earlier, loading in it; written by a shipper account
  // of the company under another company id; another company's order; outside on both dates.
  Order("A", "acme", "broker1", "2026-03-15 08:00:00", "2026-03-20 09:00");
  Order("B", "acme", "broker1", "2026-03-01 08:00:00", "2026-03-15 09:00");
  Order("C", "other", "ship'1", "2026-03-15 09:00:00", "2026-03-15 10:00");
  Order("D", "other", "someone", "2026-03-15 09:00:00", "2026-03-15 10:00");
  Order("E", "acme", "broker1", "2026-03-01 08:00:00", "2026-03-02 09:00");
  Open();
  QStringList keys = Listed();
  keys.sort();
  EXPECT_EQ(keys, QStringList({"A", "B", "C"}));
  // Without shipper accounts only the company's own orders.
  gCentralDb->Execute("delete from 화주아이디");
  // Reads the list again with the shipper account gone, without reopening the screen.
  screen->불러오기(true);
  keys = Listed();
  keys.sort();
  EXPECT_EQ(keys, QStringList({"A", "B"}));
}

// Formats checked by column key after the status column has moved: seconds dropped from the record
// time, 12500 shown as "12,500", a fee of 0 as empty, and a bare 11-digit phone as
// "010-1234-5678".
TEST_P(OrderEntry, CellsFollowTheirColumnKeys) {
  Order("K1", "acme", "broker1", "2026-03-15 08:05:09", "2026-03-15 09:00",
        {{"하차요청일시", "2026-03-16 10:00"}, {"후불", 12500}, {"수수료", 0}, {"선착", 1}, {"인수", 1},
         {"적재구분", 3}, {"화물정보1", " 15일09:00상"}, {"메모", "파손주의 "}, {"배차차주연락번호", "01012345678"},
         {"입력자명", "김주선"}});
  Order("K2", "acme", "broker1", "2026-03-15 08:06:00", "2026-03-15 09:00",
        {{"하차요청일시", "언젠가"}, {"선착", 1}, {"적재구분", 1}});
  Order("K3", "acme", "broker1", "2026-03-15 08:07:00", "2026-03-15 09:00",
        {{"하차요청일시", "2026-03-13 10:00"}, {"적재구분", 2}});
  Open();
  ASSERT_EQ(screen->sp->MaxRows(), 3) << dialogs.Texts().join('|').toStdString();
  // The user moved the status column to the end: every column still shows its own content.
  screen->sp->MoveCol(2, 19);
  screen->불러오기(true);
  const int k1 = RowOf("K1"), k2 = RowOf("K2"), k3 = RowOf("K3");
  EXPECT_EQ(Cell(k1, 1), "2026-03-15 08:05");
  EXPECT_EQ(Cell(k1, 2), "보류");
  EXPECT_EQ(Cell(k1, 5), "12,500");
  EXPECT_EQ(Cell(k1, 6), "");
  // With both 인수 and 선착 set, K1 shows 인수; K2 with only 선착 shows "선/착".
  EXPECT_EQ(Cell(k1, 7), "인수");
  // 적재구분 maps 3 to 독차, 1 to 혼적 and 2 to 왕복, as K1, K2 and K3 show.
  EXPECT_EQ(Cell(k1, 11), "독차");
  // Unloading the day after loading gives 낼착; K3's unloading two days before loading gives 후착 like
  // an unreadable date.
  EXPECT_EQ(Cell(k1, 12), "낼착");
  // The cargo info loses its leading blank and the memo its trailing one, joined by a single
  // space.
  EXPECT_EQ(Cell(k1, 13), "15일09:00상 파손주의");
  EXPECT_EQ(Cell(k1, 16), "010-1234-5678");
  EXPECT_EQ(Cell(k1, 19), "김주선");
  EXPECT_EQ(Cell(k2, 7), "선/착");
  EXPECT_EQ(Cell(k2, 11), "혼적");
  EXPECT_EQ(Cell(k2, 12), "후착");  // an unreadable date no longer ends the list
  EXPECT_EQ(Cell(k3, 11), "왕복");
  EXPECT_EQ(Cell(k3, 12), "후착");
  // Neither the unreadable date nor the moved column may raise any message.
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();
}

TEST_P(OrderEntry, NewEntryClearsTheOrderAndKeepsTheChoices) {
  Open();
  // After the load: the time lists, tomorrow's unloading, "낼착".
  EXPECT_EQ(screen->상차시각->count(), 25);
  EXPECT_EQ(screen->상차시각->itemText(0), " ");
  EXPECT_EQ(screen->상차시각->currentText(), "00");
  EXPECT_EQ(screen->상차분->count(), 2);
  // Tomorrow, 2026-03-16, which matches arrival option 1 checked next.
  EXPECT_EQ(screen->하차희망일->Value(), kNow.date().addDays(1));
  EXPECT_TRUE(screen->당착구분->Value(1));
  EXPECT_EQ(screen->거래처명->Text(), gCompanyName);
  EXPECT_EQ(screen->메모->Text(), freight::kMemoHint);

  screen->상차지->SetText("서울 강남구");
  screen->상차권역->SetText("서울");
  screen->하차권역->SetText("부산");
  screen->하차지->SetText("부산 해운대구");
  screen->후불->SetText("120000");
  screen->수수료->SetText("1000");
  EXPECT_TRUE(screen->결제구분->Value(1));  // a fee chooses "선/착"
  screen->톤수배열->SetValue(4, true);
  screen->차종배열->SetValue(1, true);
  screen->상하차배열->SetValue(0, true);
  screen->적재구분->SetValue(2, true);
  screen->하차희망일->SetValue(kNow.date().addDays(3));
  screen->일련번호->setText("20260315-0001");
  // After 신규 the cleared fields fall back: load kind and payment to option 0, the serial empty.
  screen->신규(false, false);
  EXPECT_EQ(screen->상차지->Text(), "");
  EXPECT_EQ(screen->하차지->Text(), "");
  EXPECT_EQ(screen->후불->Text(), "");
  EXPECT_EQ(screen->수수료->Text(), "");
  EXPECT_EQ(screen->일련번호->text(), "");
  EXPECT_TRUE(screen->적재구분->Value(0));
  EXPECT_TRUE(screen->결제구분->Value(0));
  EXPECT_FALSE(screen->결제구분->Value(1));
  // Kept: the regions, the tonnage, vehicle type, loading method and the unloading date.
  EXPECT_EQ(screen->상차권역->Text(), "서울");
  EXPECT_EQ(screen->하차권역->Text(), "부산");
  EXPECT_TRUE(screen->톤수배열->Value(4));
  EXPECT_TRUE(screen->차종배열->Value(1));
  EXPECT_TRUE(screen->상하차배열->Value(0));
  EXPECT_EQ(screen->하차희망일->Value(), kNow.date().addDays(3));
  // The kept date is three days after loading, so the arrival option follows it to 2.
  EXPECT_TRUE(screen->당착구분->Value(2));
  // Only the kept loading method remains in the cargo info, since the loading time is 00:00 and no
  // unloading time is set, as in CargoSummary's "수작업" case.
  EXPECT_EQ(screen->화물정보1->Text(), "지게차");
  EXPECT_EQ(screen->입력자->Text(), gUserName);
  EXPECT_EQ(screen->연락처->Text(), gUserPhone);
}

TEST_P(OrderEntry, ArrivalOptionsSetTheUnloadingDate) {
  Open();
  // The clicked option sets the unloading date to loading day plus that many days: 2 gives
  // 2026-03-17, 0 gives the loading day itself.
  screen->ArrivalOptionClicked(2);
  EXPECT_EQ(screen->하차희망일->Value(), kNow.date().addDays(2));
  EXPECT_TRUE(screen->당착구분->Value(2));
  screen->ArrivalOptionClicked(0);
  EXPECT_EQ(screen->하차희망일->Value(), kNow.date());
  EXPECT_TRUE(screen->당착구분->Value(0));
  // Earlier than the loading day is a later arrival too.
  screen->하차희망일->SetValue(kNow.date().addDays(-1));
  EXPECT_TRUE(screen->당착구분->Value(2));
  // F5 lists again and clears the entry.
  screen->상차지->SetText("서울");
  // Sent to the inner text box MyText1, as the key is handled there.
  QTest::keyClick(screen->상차지->MyText1, Qt::Key_F5);
  EXPECT_EQ(screen->상차지->Text(), "");
}

// The panel's prior tonnage (1) and type (2) are chosen first so the click must replace them with
// L1's: "5t" is tonnage 4, "윙" type 1, "크레인" loading method 3.
TEST_P(OrderEntry, ClickingARowLoadsItsOrderIntoTheFields) {
  Order("L1", "acme", "broker1", "2026-03-15 08:00:00", "2026-03-05 09:30",
        {{"하차요청일시", "2026-03-08 14:00"}, {"상차권역", "서울"}, {"하차권역", "부산"}, {"차량톤수", "5t"},
         {"차종", "윙"}, {"적재구분", 2}, {"상하차방법", "크레인"}, {"인수", 0}, {"선착", 1},
         {"화물정보1", "05일09:30상,크레인"}, {"후불", 0}, {"수수료", 3000}, {"메모", "주의"},
         {"거래처명", "대한상사"}, {"연락처", "02-123-4567"}});
  Order("L2", "acme", "broker1", "2026-03-15 09:00:00", "2026-03-15",
        {{"차량톤수", "7t"}, {"차종", ""}, {"적재구분", 3}, {"인수", 1}, {"선착", 0}, {"후불", 50000}});
  Open();
  screen->톤수배열->SetValue(1, true);
  screen->차종배열->SetValue(2, true);
  const int l1 = RowOf("L1");
  screen->sp->Click(1, l1);
  EXPECT_EQ(screen->일련번호->text(), "L1");
  EXPECT_EQ(screen->상차권역->Text(), "서울");
  EXPECT_EQ(screen->하차권역->Text(), "부산");
  // Hour and minute come from the loading request "2026-03-05 09:30".
  EXPECT_EQ(screen->상차시각->currentText(), "09");
  EXPECT_EQ(screen->상차분->currentText(), "30");
  EXPECT_EQ(screen->상차희망일->Value(), QDate(2026, 3, 5));
  EXPECT_EQ(screen->하차희망일->Value(), QDate(2026, 3, 8));  // kept as stored, not moved by the option
  EXPECT_TRUE(screen->당착구분->Value(2));
  EXPECT_TRUE(screen->톤수배열->Value(4));
  EXPECT_TRUE(screen->차종배열->Value(1));
  EXPECT_TRUE(screen->적재구분->Value(2));
  EXPECT_TRUE(screen->상하차배열->Value(3));
  // 인수 0 with 선착 1 selects payment option 1.
  EXPECT_TRUE(screen->결제구분->Value(1));
  EXPECT_EQ(screen->화물정보1->Text(), "05일09:30상,크레인");
  // A stored charge of 0 is shown as an empty field, while the fee 3000 keeps its value.
  EXPECT_EQ(screen->후불->Text(), "");
  EXPECT_EQ(screen->수수료->TextVal(), "3000");
  EXPECT_EQ(screen->메모->Text(), "주의");
  EXPECT_EQ(screen->거래처명->Text(), "대한상사");
  EXPECT_EQ(screen->연락처->Text(), "02-123-4567");
  // The loading flag is down again once the click finished filling the fields.
  EXPECT_FALSE(screen->OrderLoading());

  // Values outside the groups clear them (the previous order's choice is not kept for this one); the
  // date alone gives "00" "00".
  screen->sp->Click(1, RowOf("L2"));
  EXPECT_EQ(screen->일련번호->text(), "L2");
  EXPECT_EQ(screen->톤수배열->Selected(), -1);
  EXPECT_EQ(screen->차종배열->Selected(), -1);
  EXPECT_EQ(screen->상하차배열->Selected(), -1);
  EXPECT_TRUE(screen->적재구분->Value(0));
  EXPECT_TRUE(screen->결제구분->Value(0));
  EXPECT_EQ(screen->상차시각->currentText(), "00");
  EXPECT_EQ(screen->상차분->currentText(), "00");
  EXPECT_EQ(screen->상차희망일->Value(), QDate(2026, 3, 15));
  EXPECT_EQ(screen->후불->TextVal(), "50000");

  // The header row loads nothing.
  screen->sp->Click(1, 0);
  EXPECT_EQ(screen->일련번호->text(), "L2");
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();
}

// Each TEST_P runs once per engine, named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, OrderEntry, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

// Expected joins: "DD일HH:MM상" when the loading hour or minute is not "00", then each handling
// item, then "DD일HH:MM착" by the same rule, comma separated; "09","30",{"지게차"},"14","00" gives
// "05일09:30상,지게차,06일14:00착", and all "00" without handling gives "".
TEST(EntryRules, CargoSummary) {
  const QDate d5(2026, 3, 5), d6(2026, 3, 6);
  struct Case {
    QString lh, lm;
    QStringList handling;
    QString uh, um;
    QString expected;
  };
  const Case cases[] = {
      {"00", "00", {}, "00", "00", ""},
      {"00", "00", {}, "14", "00", "06일14:00착"},
      {"09", "30", {"지게차"}, "14", "00", "05일09:30상,지게차,06일14:00착"},
      {"09", "00", {}, "00", "00", "05일09:00상"},
      {"00", "30", {"지게차", "크레인"}, "00", "00", "05일00:30상,지게차,크레인"},
      {"00", "00", {"수작업"}, "00", "00", "수작업"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(freight::CargoSummary({d5, c.lh, c.lm, c.handling, d6, c.uh, c.um}), c.expected) << c.expected.toStdString();
}

TEST(EntryRules, ArrivalOptionAndHalfHours) {
  const QDate d(2026, 3, 15);
  // Option 0 for the same day, 1 for the next, 2 for two days later and also for any earlier day,
  // -1 for a null date.
  EXPECT_EQ(freight::ArrivalOption(d, d), 0);
  EXPECT_EQ(freight::ArrivalOption(d, d.addDays(1)), 1);
  EXPECT_EQ(freight::ArrivalOption(d, d.addDays(2)), 2);
  EXPECT_EQ(freight::ArrivalOption(d, d.addDays(-1)), 2);
  EXPECT_EQ(freight::ArrivalOption(d, QDate()), -1);
  // A 1-based half-hour slot: "12:30" is 12·2+1+1 = 26 and "23:30" the last, 48; minutes other
  // than 00 or 30, or hour 24, give -1.
  EXPECT_EQ(freight::HalfHourPosition("00:00"), 1);
  EXPECT_EQ(freight::HalfHourPosition("12:30"), 26);
  EXPECT_EQ(freight::HalfHourPosition("23:30"), 48);
  EXPECT_EQ(freight::HalfHourPosition("12:15"), -1);
  EXPECT_EQ(freight::HalfHourPosition("24:00"), -1);
}

}  // namespace
