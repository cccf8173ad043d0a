// The order intake log: the item catalogue, the store on both engines, and the screen driven as a
// user drives it (the day list in the user's layout, the row pick, the save, the memo, the layout).
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "dispatch/DispatchStore.h"
#include "order_intake/IntakeStore.h"
#include "order_intake/frm화물오더.h"
#include "controls/rButton.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "dispatch/DatePicker.h"
#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"
#include "IntakeFixture.h"

using testing_support::EngineName;
using testing_support::ScriptedDialogs;
using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

using intake_testing::kProvisional;

// Item numbers outside the catalogue, 0 and 26 here, give empty text. A 상차일 of "date,hour,minute"
// such as "2024-05-01,09,30" is shown as "2024-05-01 09:30".
TEST(IntakeCatalogue, NumbersAndTextsOfTheItems) {
  IntakeRecord r;
  r.비고 = "서울12가3456";
  r.차량번호 = "경기99";
  r.상차일 = "2024-05-01,09,30";
  EXPECT_EQ(intake::ItemText(r, 0), "");
  EXPECT_EQ(intake::ItemText(r, 26), "");
  EXPECT_EQ(intake::ItemText(r, 13), "서울12가3456");
  EXPECT_EQ(intake::ItemText(r, 4), "경기99");
  EXPECT_EQ(intake::ItemText(r, 6), "2024-05-01 09:30");
  // Only the exact catalogue caption maps to its item number. A shortened or altered caption, such
  // as 중량 for 중량/길이 or 선,착불액, gives 0.
  const struct {
    const char* caption;
    int item;
  } cases[] = {{"중량/길이", 11}, {"중량", 0}, {"비고(화물정보)", 20}, {"비고", 0}, {"선,착불금", 18},
               {"선,착불액", 0},  {"날짜", 1}, {"처리자전화", 25}};
  for (const auto& c : cases) EXPECT_EQ(intake::ItemNumber(QString::fromUtf8(c.caption)), c.item) << c.caption;
  // Every caption must map back to its own number, so no two items share a caption.
  for (int n = 1; n <= intake::kItemCount; ++n) EXPECT_EQ(intake::ItemNumber(intake::ItemCaption(n)), n);
}

class IntakeDb : public intake_testing::IntakeFixture {
 protected:
  // Layout lists are comma-separated with a trailing comma. Each order entry is an item number,
  // and widths pair with it by position.
  void Layout(const QString& user, const QString& order, const QString& widths) {
    gCompanyDb->Execute("insert into 화주출력폼 (사용자, 구분, 제목, 순서배열, 길이배열) values (?, '배차일보', '배차일보', ?, ?)",
                        {user, order, widths});
  }
  // Each record gets the same route (부산 to 대구), 상차일 "2024-03-15,09,30" and tonnage 4.5t. Only the
  // key, date, client, amount and the cancel and link columns vary.
  void Intake(const QString& key, const QString& date, const QString& client, qint64 sales, int cancelled = 0,
              const QString& dispatchKey = "", const QString& freightKey = "") {
    gCompanyDb->Execute(
        "insert into 화주배차일보 (일련번호, 날짜, 매출처, 상차지, 하차지, 상차일, 매출금액, 삭제, 배차전표, 화물전표, 차량톤수) "
        "values (?, ?, ?, '부산', '대구', '2024-03-15,09,30', ?, ?, ?, ?, '4.5t')",
        {key, date, client, sales, cancelled, dispatchKey, freightKey});
  }
  // Row 0 is the header. Columns run from 1 to MaxCols.
  QStringList Row(int row) {
    QStringList cells;
    for (int c = 1; c <= f->sp->MaxCols(); ++c) cells << f->sp->GetText(c, row);
    return cells;
  }
};

TEST_P(IntakeDb, SaveWritesOneNumberedRowPerVehicleAndRewritesALoadedOne) {
  // Registering the purchase party as a vehicle is what makes the saved rows carry 차량여부 = 1.
  gCompanyDb->Execute("insert into 차량정보 (차량번호, 차량구분) values ('서울12가3456', 0)");
  IntakeRecord r;
  r.날짜 = "2024-03-15";
  r.매출처 = "대한물류";
  r.매입처 = "서울12가3456";
  r.매출금액 = "85000";
  r.운송료 = "1";
  r.차량대수 = "3";
  // A vehicle count of 3 writes three rows, numbered from the date as 0001 to 0003. With 운송료 "1",
  // the query expects 운송료 to be stored as the sales amount, 85000.
  const QStringList keys = intake::SaveIntake(*gCompanyDb, r, "", kProvisional);
  EXPECT_EQ(keys, (QStringList{"20240315-0001", "20240315-0002", "20240315-0003"}));
  EXPECT_EQ(Count("select count(*) from 화주배차일보 where 운송료 = 85000 and 매출금액 = 85000 and 차량여부 = 1 "
                  "and 차량대수 = '3' and 삭제 = 0"),
            3);
  EXPECT_EQ(Count("select count(*) from 화주배차일보 where 일련번호 = ?", {kProvisional}), 0);

  r.매출처 = "바뀐물류";
  r.매입처 = "기타";
  // Saving under a loaded key rewrites only that row. "기타" has no 차량정보 row, so 차량여부 becomes 0.
  EXPECT_EQ(intake::SaveIntake(*gCompanyDb, r, "20240315-0002", kProvisional), QStringList{"20240315-0002"});
  EXPECT_EQ(Count("select count(*) from 화주배차일보 where 매출처 = '바뀐물류' and 차량여부 = 0"), 1);

  // Zero, non-numeric and negative counts throw db::Error, and the row count stays at the three
  // already saved.
  for (const char* bad : {"0", "없음", "-2"}) {
    r.차량대수 = bad;
    EXPECT_THROW(intake::SaveIntake(*gCompanyDb, r, "", kProvisional), db::Error) << bad;
  }
  EXPECT_EQ(Count("select count(*) from 화주배차일보"), 3);
  // A blank count reads as one vehicle, and "2.5" truncates to 2.
  EXPECT_EQ(intake::VehicleCount(" "), 1);
  EXPECT_EQ(intake::VehicleCount("2.5"), 2);

  // Memos are kept per date and user. A later save replaces the earlier one, and lee's memo does
  // not reach kim's.
  intake::SaveMemo(*gCompanyDb, "2024-03-15", "kim", " 첫 메모 ");
  intake::SaveMemo(*gCompanyDb, "2024-03-15", "kim", "둘째");
  intake::SaveMemo(*gCompanyDb, "2024-03-15", "lee", "남의 것");
  EXPECT_EQ(intake::ReadMemo(*gCompanyDb, "2024-03-15", "kim"), "둘째");
}

TEST_P(IntakeDb, ListsThePeriodInTheUsersLayoutWithMarksAndCancelledRowsInRed) {
  // kim's layout gives 3 fixed columns plus 4 items, so 7 columns. lee's layout is ignored.
  Layout("kim", "1,2,16,13,", "1200,2000,1500,900,");
  Layout("lee", "2,", "900,");
  Intake("20240315-0002", "2024-03-15", "한진", 0, 1, " ", "F1");
  Intake("20240315-0001", "2024-03-15", "대한물류", 85000, 0, "20240315-0009", "");
  Intake("20240316-0001", "2024-03-16", "다른날", 5);
  gCompanyDb->Execute("insert into 화주하루메모 (날짜, 작성자, 메모) values ('2024-03-15', 'kim', ' 오늘 ')");
  Open();
  // Only the opened day, 2024-03-15, is listed. The rows come in key order, although 0002 was
  // inserted first.
  ASSERT_EQ(f->sp->MaxRows(), 2);
  EXPECT_EQ(Row(0), (QStringList{"S", "오더상태", "배차상태", "날짜", "거래처명", "매출금액", "차량번호"}));
  EXPECT_EQ(f->sp->GetText(5, 1), "대한물류");
  // A dispatch link shows 배차. The blank " " link of row 2 counts as none, so that row shows "-".
  EXPECT_EQ(f->sp->GetText(3, 1), "배차");
  EXPECT_EQ(f->sp->GetText(2, 1), "-");
  EXPECT_EQ(f->sp->GetText(6, 2), "");  // a zero amount leaves its cell empty
  // A freight link shows 등록 in the order-state column.
  EXPECT_EQ(f->sp->GetText(2, 2), "등록");
  EXPECT_EQ(f->sp->GetText(3, 2), "-");
  // Column 1 of each row holds the record key as its tag, and later actions use it.
  EXPECT_EQ(f->sp->CellTag(1, 2), "20240315-0002");
  EXPECT_EQ(f->sp->Format(4, 2).foreColor, QColor(255, 0, 0));
  EXPECT_NE(f->sp->Format(4, 1).foreColor, QColor(255, 0, 0));
  // The stored memo " 오늘 " comes back trimmed.
  EXPECT_EQ(f->하루메모->toPlainText(), "오늘");

  // A wider period brings the next day in.
  f->조회기간[1]->SetValue("2024-03-16");
  // 버튼[7] queries the list again over the edited period.
  emit f->버튼[7]->Click();
  EXPECT_EQ(f->sp->MaxRows(), 3);
}

TEST_P(IntakeDb, ANewCompanysDefaultLayoutElseTheWholeCatalogueGivesTheColumns) {
  Intake("20240315-0001", "2024-03-15", "대한물류", 85000);
  Open();
  // kim has no layout of his own, so the company default decides the columns, and it has fewer
  // than the whole catalogue.
  EXPECT_EQ(f->sp->GetText(4, 0), "날짜");
  EXPECT_EQ(f->sp->GetText(5, 1), "대한물류");
  EXPECT_EQ(f->sp->GetText(7, 1), "2024-03-15 09:30");
  EXPECT_LT(f->sp->MaxCols(), 3 + intake::kItemCount);
  // Posted deletes are flushed so that the next Open builds a new form.
  f->Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Without any layout the list shows the whole catalogue.
  gCompanyDb->Execute("delete from 화주출력폼");
  Open();
  // With no layout, item n sits in column 3 + n, so 상차일 (item 6) lands in column 9.
  EXPECT_EQ(f->sp->MaxCols(), 3 + intake::kItemCount);
  EXPECT_EQ(f->sp->GetText(5, 1), "대한물류");
  EXPECT_EQ(f->sp->GetText(9, 1), "2024-03-15 09:30");
}

TEST_P(IntakeDb, ARowPickLoadsTheRecordAndASaveRewritesIt) {
  Layout("kim", "2,16,", "900,900,");
  Intake("20240315-0001", "2024-03-15", "대한물류", 85000);
  gCompanyDb->Execute("update 화주배차일보 set 상차일 = '2024-03-14,09' where 일련번호 = '20240315-0001'");
  Open();
  f->PickIntakeRow(1);
  EXPECT_EQ(f->txtSel->text(), "20240315-0001");
  EXPECT_EQ(f->매출처->Text(), "대한물류");
  EXPECT_EQ(f->매출금액->TextVal(), "85000");
  EXPECT_EQ(f->차량톤수->Text(), "4.5t");
  // "4.5t" is not one of the list's entries, so the text is kept with no list index.
  EXPECT_EQ(f->차량톤수->ListIndex(), -1);
  // Two parts only: the picker keeps its date, the boxes their "00".
  EXPECT_EQ(f->상차희망일->Value(), "2024-03-15");
  EXPECT_EQ(f->상차시각->currentText(), "00");
  // An empty handler takes the signed-in user.
  EXPECT_EQ(f->처리자->Text(), "김접수");

  f->매출처->SetText("바뀐물류");
  // 버튼[1] saves the panel. The list is refreshed, and column 4 shows item 2, the client.
  emit f->버튼[1]->Click();
  EXPECT_EQ(Count("select count(*) from 화주배차일보 where 매출처 = '바뀐물류' and 처리자 = '김접수'"), 1);
  EXPECT_EQ(f->sp->GetText(4, 1), "바뀐물류");

  // A new entry with two vehicles lands as two rows and empties the panel.
  emit f->버튼[0]->Click();
  EXPECT_EQ(f->txtSel->text(), "");
  f->매출처->SetText("새화주");
  f->상차지->SetText("부산");
  emit f->버튼[1]->Click();
  // A save without 하차지 is refused with a message.
  EXPECT_EQ(dialogs.LastText(), "하차지를 입력하세요.");
  f->하차지->SetText("대구");
  f->차량대수->SetText("2");
  emit f->버튼[1]->Click();
  // Two vehicles add rows 2 and 3 to the single existing row.
  EXPECT_EQ(f->sp->MaxRows(), 3);
  EXPECT_EQ(f->sp->GetText(4, 3), "새화주");
  EXPECT_EQ(f->매출처->Text(), "");

  // A count that reads as 0 is refused with a message and the panel kept.
  f->매출처->SetText("영대");
  f->상차지->SetText("부산");
  f->하차지->SetText("대구");
  f->차량대수->SetText("없음");
  emit f->버튼[1]->Click();
  EXPECT_EQ(dialogs.LastText(), "차량대수를 확인하세요.");
  EXPECT_EQ(f->매출처->Text(), "영대");
  // The refused save writes nothing, so the count stays at 1 + 2.
  EXPECT_EQ(Count("select count(*) from 화주배차일보"), 3);

  // Cancelling: a dispatched record is refused, another is marked and drawn in red.
  gCompanyDb->Execute("update 화주배차일보 set 배차전표 = 'D1' where 일련번호 = '20240315-0001'");
  f->PickIntakeRow(1);
  // 버튼[2] cancels the record, and a record with a dispatch link is refused.
  emit f->버튼[2]->Click();
  EXPECT_EQ(dialogs.LastText(), "이미 배차된 내용입니다.\n삭제 하실 수 없습니다.");
  f->PickIntakeRow(3);
  emit f->버튼[2]->Click();
  EXPECT_EQ(Count("select count(*) from 화주배차일보 where 삭제 = 1"), 1);
  // The cancelled row is found through its tag, and its cells turn red.
  EXPECT_EQ(Count("select 삭제 from 화주배차일보 where 일련번호 = ?", {f->sp->CellTag(1, 3)}), 1);
  EXPECT_EQ(f->sp->Format(4, 3).foreColor, QColor(255, 0, 0));
  EXPECT_EQ(f->txtSel->text(), "");

  f->하루메모->setPlainText("메모");
  // 버튼[6] saves the memo under the panel's date and the signed-in user.
  emit f->버튼[6]->Click();
  EXPECT_EQ(intake::ReadMemo(*gCompanyDb, "2024-03-15", "kim"), "메모");
}

TEST_P(IntakeDb, TheColumnOrderIsSavedFromTheItemNumbersWhateverTheTitles) {
  Layout("kim", "1,2,16,", "1200,2000,1500,");
  Open();
  // A company may retitle a column; the order still goes back as item numbers.
  f->sp->SetText(5, 0, "화주");
  // Moving column 6 (item 16) to position 4 gives the order 16,1,2, and its 1500 width moves with
  // it. The test emits ColumnMoved itself to reach the screen's handler.
  f->sp->MoveCol(6, 4);
  emit f->sp->ColumnMoved(6, 4);
  const auto layout = intake::ReadListLayout(*gCompanyDb, "kim");
  EXPECT_EQ(layout.items, (QStringList{"16", "1", "2"}));
  EXPECT_EQ(layout.widths, (QStringList{"1500", "1200", "2000"}));
}

TEST_P(IntakeDb, ItemColumnsCarryTheCompanysOwnTitles) {
  Layout("kim", "1,2,16,", "1200,2000,1500,");
  // T2 and T16 retitle the headers of items 2 and 16 for the company.
  gCompanyDb->Execute("update 주선사타이틀 set T2 = '화주', T16 = '청구액'");
  Open();
  EXPECT_EQ(Row(0), (QStringList{"S", "오더상태", "배차상태", "날짜", "화주", "청구액"}));
}

TEST_P(IntakeDb, AUserFollowingAnotherUsersLayoutStoresNothingByMovingOrWidening) {
  // kim has no layout of his own: his list follows the company's default layout.
  const auto followed = intake::ReadListLayout(*gCompanyDb, "kim");
  ASSERT_TRUE(followed.found);
  Open();
  // The column count is 3 fixed columns plus one per followed item.
  ASSERT_EQ(f->sp->MaxCols(), 3 + followed.items.size());
  f->sp->MoveCol(6, 4);
  emit f->sp->ColumnMoved(6, 4);
  f->sp->SetColWidth(5, 3000);
  emit f->sp->ColWidthChange(5, 5);
  // Moving and widening while following the default write no row for kim, and the default layout
  // stays unchanged.
  EXPECT_EQ(Count("select count(*) from 화주출력폼 where 사용자 = 'kim'"), 0);
  const auto after = intake::ReadListLayout(*gCompanyDb, "kim");
  EXPECT_EQ(after.items, followed.items);
  EXPECT_EQ(after.widths, followed.widths);
}

// Every IntakeDb test runs once per engine, named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, IntakeDb, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
