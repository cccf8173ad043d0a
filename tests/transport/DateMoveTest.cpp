// The date move: the selected records take the next numbers of the picked date, the intake rows
// linked to them follow, and the list and the party's totals are read again.
#include <QCalendarWidget>
#include <QPushButton>

#include "transport/DateMove.h"
#include "transport/Settlement.h"
#include "transport/TransportScreenFixture.h"

using namespace transport_test;

namespace {

class DateMove : public TransportScreen {
 protected:
  void Intake(const QString& key, const QString& linked) {
    gCompanyDb->Execute("insert into 화주배차일보 (일련번호, 날짜, 배차전표) values (?, '2024-03-01', ?)", {key, linked});
  }
  QString Linked(const QString& intake) {
    return At("select 배차전표 from 화주배차일보 where 일련번호 = ?", {intake}).text();
  }
  // Picks the day in the date popup that the move opens.
  void PickDay(const QDate& day) {
    WhileModal([day] {
      auto* p = ui::Forms::FindLoaded<pop날짜선택>();
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->Eday->selectedDate(), sys::Today());
      p->Eday_Click(day);
    });
  }
};

TEST_P(DateMove, ThreeRecordsMoveToAnEmptyDayWithTheirIntakeLinksAndTheTotalsFollow) {
  Intake("20240301-0001", "20240301-0001");
  Intake("20240301-0002", "20240320-0001");
  Open("거래처운송내역", "대한물산");
  f->show();
  ASSERT_EQ(f->sp->MaxRows(), 3);
  const QString broughtForward = f->sp1->GetText(4, 1);
  SelectRows({1, 3});
  ASSERT_EQ(f->sp->SelectionBlocks().size(), 2u);
  dialogs.msgAnswers = {ui::vbYes};
  PickDay(QDate(2024, 2, 10));
  f->버튼배열_Click(9);
  EXPECT_EQ(dialogs.LastText(), "선택하신 2건의 자료를 2024-02-10로 날짜변경 하시겠습니까?");
  EXPECT_EQ(Count("select count(*) from 배차일보 where 날짜 = '2024-02-10'"), 2);
  EXPECT_EQ(At("select 일련번호 from 배차일보 where 상차지 = '부산항'").text(), "20240210-0001");
  EXPECT_EQ(At("select 일련번호 from 배차일보 where 상차지 = '대전'").text(), "20240210-0002");
  EXPECT_EQ(Linked("20240301-0001"), "20240210-0001");
  EXPECT_EQ(Linked("20240301-0002"), "20240210-0002");
  // Only the key and the date change: the settlement stays.
  EXPECT_EQ(At("select 입금일 from 배차일보 where 일련번호 = '20240210-0001'").text(), "2024-03-10");
  // The list no longer holds them, and the moved sales are brought forward now.
  EXPECT_EQ(Keys(), QStringList{"20240305-0001"});
  EXPECT_NE(f->sp1->GetText(4, 1), broughtForward);
  EXPECT_EQ(f->sp1->GetText(4, 1), "168,000");

  // A third one joins the day after them; one moved to its own date takes the next number there.
  Search();
  SelectRows({1});
  dialogs.msgAnswers = {ui::vbYes};
  PickDay(QDate(2024, 2, 10));
  f->버튼배열_Click(9);
  EXPECT_EQ(Count("select count(*) from 배차일보 where 일련번호 = '20240210-0003' and 매출처 = '대성상사'"), 1);
  const QStringList again = transport::MoveRecordsToDate(*gCompanyDb, {"20240210-0001", "없는번호"}, "2024-02-10",
                                                         dispatch_test::kProvisional);
  EXPECT_EQ(again, (QStringList{"20240210-0004", ""}));
  EXPECT_EQ(Linked("20240301-0001"), "20240210-0004");
}

TEST_P(DateMove, ABlockOfAdjacentRowsMovesEveryRecordInItAsTheSettlementWouldTakeThem) {
  Open("거래처운송내역", "대한물산");
  f->show();
  ASSERT_EQ(f->sp->MaxRows(), 3);
  ClickRow(f->sp, 1);
  ClickRow(f->sp, 3, Qt::ShiftModifier);
  ASSERT_EQ(f->sp->SelectionBlocks().size(), 1u);
  EXPECT_EQ(transport::SelectedKeys(*f->sp), (QStringList{"20240301-0001", "20240305-0001", "20240320-0001"}));
  dialogs.msgAnswers = {ui::vbYes};
  PickDay(QDate(2024, 2, 10));
  f->버튼배열_Click(9);
  EXPECT_EQ(dialogs.LastText(), "선택하신 3건의 자료를 2024-02-10로 날짜변경 하시겠습니까?");
  EXPECT_EQ(Count("select count(*) from 배차일보 where 날짜 = '2024-02-10'"), 3);
  EXPECT_EQ(Count("select count(*) from 배차일보 where 일련번호 in ('20240210-0001', '20240210-0002', '20240210-0003')"), 3);
  EXPECT_EQ(Keys(), QStringList{});
}

TEST_P(DateMove, NothingMovesWithoutASelectionAPickedDayOrAYes) {
  Open("거래처운송내역", "대한물산");
  f->show();
  f->버튼배열_Click(9);
  EXPECT_EQ(dialogs.LastText(), "선택하신 내용이 없습니다.");
  EXPECT_EQ(ui::Forms::FindLoaded<pop날짜선택>(), nullptr);
  SelectRows({1});
  WhileModal([] { ui::Forms::FindLoaded<pop날짜선택>()->Command2->click(); });
  f->버튼배열_Click(9);
  WhileModal([] { ui::Forms::FindLoaded<pop날짜선택>()->close(); });
  f->버튼배열_Click(9);
  dialogs.msgAnswers = {ui::vbNo};
  PickDay(QDate(2024, 2, 10));
  f->버튼배열_Click(9);
  EXPECT_EQ(dialogs.Texts().size(), 2);
  // Without the save right of the view nothing is asked.
  gCompanyDb->Execute("update 메뉴권한설정 set 저장 = 0 where 메뉴아이디 = 'frm화주별운송현황'");
  f->버튼배열_Click(9);
  EXPECT_EQ(ui::Forms::FindLoaded<pop날짜선택>(), nullptr);
  EXPECT_EQ(Count("select count(*) from 배차일보 where 날짜 = '2024-02-10'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, DateMove, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
