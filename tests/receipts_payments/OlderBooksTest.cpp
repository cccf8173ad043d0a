// The older day sheet of receipts and payments on subul, and the balance rule of the older client tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QTableView>
#include <QTest>

#include "platform/sys/Sys.h"
#include "receipts_payments/OlderBooks.h"
#include "receipts_payments/frm개별거래처수불현황.h"
#include "receipts_payments/frm수불관리.h"
#include "receipts_payments/frm전체거래처수불현황.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shell/SearchList.h"
#include "support/ListMouse.h"
#include "support/LoadedMachine.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

using namespace testing_support;

namespace {

// Runs the older books against a fresh company catalog, once per database engine, with the clock
// pinned so that the screens' default dates and the brought-forward cut-offs are fixed.
class OlderBooks : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    // The PostgreSQL run is skipped unless a server is configured, so the suite still passes on a
    // machine with SQLite only.
    if (GetParam() == TestEngine::PostgreSQL && !PostgresAvailable()) GTEST_SKIP() << "VEROTAN_TEST_PG not set";
    dbs = std::make_unique<TestDatabases>(GetParam());
    gCompanyDb = db::Connection::Open(dbs->Create("company"));
    CreateCatalog(*gCompanyDb, "company");
    // A fixed 2024-05-20 09:00 is why the day sheet opens on that date and the status screen's
    // period defaults to 2024-05-01 through 2024-05-20.
    sys::SetClock([] { return QDateTime(QDate(2024, 5, 20), QTime(9, 0)); });
  }
  // Forms are unloaded and their deferred deletions delivered before the company connection is
  // dropped, and the pinned clock is then cleared for the next test.
  void TearDown() override {
    ui::Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gCompanyDb.reset();
    sys::SetClock({});
  }
  // One maincar trip from 서울 to 부산; per the expectations below, the shipper (out) gains money12
  // less money13 and the carrier (in) gains money23 less money22.
  void Trip(const QString& day, const QString& out, const QString& in, qint64 m12, qint64 m13, qint64 m22, qint64 m23) {
    gCompanyDb->Execute("insert into maincar (eday, outcomp, incomp, startpos, endpos, money12, money13, money22, money23) "
                        "values (?, ?, ?, '서울', '부산', ?, ?, ?, ?)",
                        {day, out, in, m12, m13, m22, m23});
  }
  // One subul row with sgubun 1 and an empty remark; spart 0 is a receipt, which lowers the
  // client's balance, and 1 a payment, which raises it.
  void Money(const QString& day, int spart, const QString& client, qint64 amount) {
    gCompanyDb->Execute("insert into subul (eday, spart, compname, sgubun, vmoney, vetc) values (?, ?, ?, 1, ?, '')",
                        {day, spart, client, amount});
  }
  std::unique_ptr<TestDatabases> dbs;
  ScriptedDialogs dialogs;
};

}  // namespace

TEST_P(OlderBooks, BroughtForwardTakesOpeningMonthsAndTheDaysBeforeTheStart) {
  // The opening balance is defmoney1 less defmoney2: 1000 - 300 = 700, the `opening` constant
  // below.
  gCompanyDb->Execute("insert into codecomp (compname, defmoney1, defmoney2) values ('갑', 1000, 300)");
  // The 2023 months sum to 100 + 200 + 400 = 700, the `earlier` constant; a year wholly before the
  // start counts all twelve months.
  gCompanyDb->Execute("insert into compMoney (compname, yy, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12) "
                      "values ('갑', '2023', 100, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 400)");
  gCompanyDb->Execute("insert into compMoney (compname, yy, a1, a2, a12) values ('갑', '2022', 5, 6, 7)");  // months empty
  // a3 is NULL, so any start needing months up to or past March gets nothing from this row, while
  // a start in March still takes a1 + a2 = 30.
  gCompanyDb->Execute("insert into compMoney (compname, yy, a1, a2, a3, a5) values ('갑', '2024', 10, 20, NULL, 9999)");
  Trip("2024-05-03", "갑", "을", 5000, 1000, 0, 0);  // 갑 as shipper: +5000 -1000
  Trip("2024-05-04", "을", "갑", 0, 0, 700, 200);    // 갑 as carrier: +200 -700
  Trip("2024-05-10", "갑", "갑", 50, 0, 5, 0);       // both sides; on the start day: not brought forward
  Money("2024-05-05", 0, "갑", 600);                 // 수금 lowers
  Money("2024-05-06", 1, "갑", 80);                  // 지불 raises
  struct Case {
    QDate start;
    qint64 expected;
  };
  // The 2024-05-10 case adds the trips and money dated before that day: 5000 - 1000 + 200 - 700 -
  // 600 + 80 = 2980 on top of 1400.
  const qint64 opening = 700, earlier = 700;
  const QList<Case> cases = {
      {QDate(2024, 1, 1), opening + earlier},       // a row with an empty month counts nothing (2022)
      {QDate(2024, 3, 1), opening + earlier + 30},  // a1..a2 of 2024
      {QDate(2024, 5, 1), opening + earlier},       // a1..a4 of 2024: a3 is empty, so the row counts nothing
      {QDate(2024, 5, 10), opening + earlier + 4000 - 500 - 600 + 80},
  };
  for (const Case& c : cases)
    EXPECT_EQ(older::BroughtForward(*gCompanyDb, "갑", c.start), c.expected) << c.start.toString().toStdString();
  // A client with no opening row, no month rows and no records comes out as zero instead of
  // failing.
  EXPECT_EQ(older::BroughtForward(*gCompanyDb, "없는", QDate(2024, 5, 1)), 0);

  // The period's lines with their running changes, and the summary by client name.
  const QList<older::LedgerLine> lines = older::PeriodLines(*gCompanyDb, "갑", QDate(2024, 5, 1), QDate(2024, 5, 31));
  // Two trips, the two sides of the 2024-05-10 trip, and two money rows make six; the lines come
  // in date order, which puts the 05-05 receipt third.
  ASSERT_EQ(lines.size(), 6);  // the trip with 갑 on both sides gives two lines
  EXPECT_EQ(lines[0].text, "서울->부산");
  EXPECT_EQ(lines[0].kind, "배차");
  EXPECT_EQ(lines[2].kind, "수금");
  // The both-sides trip gives 50 as shipper and -5 as carrier, so its two lines net to 45.
  EXPECT_EQ(lines[4].Change() + lines[5].Change(), 45);
  qint64 sum = 0;
  for (const auto& l : lines) sum += l.Change();
  EXPECT_EQ(sum, 4000 - 500 + 45 - 600 + 80);
  // The summary: by name; a client whose amounts cancel out gets no line, one only in subul gets one.
  gCompanyDb->Execute("insert into codecomp (compname) values ('가나')");
  Trip("2024-05-07", "다라", "", 1000, 0, 0, 0);
  Money("2024-05-08", 0, "다라", 1000);
  Money("2024-05-08", 1, "마바", 500);
  // 을 is carrier and shipper only on zero amounts, 다라's 1000 trip is cancelled by its 1000
  // receipt, and 가나 has no records at all, so none of them gets a line.
  const QList<older::ClientSummary> all = older::AllClientSummary(*gCompanyDb, QDate(2024, 5, 1), QDate(2024, 5, 31));
  QStringList names;
  for (const auto& s : all) names << s.client;
  EXPECT_EQ(names, (QStringList{"갑", "마바"}));  // 을 and 다라 come to nothing
  // 갑's balance is everything brought forward to the period start (1400) plus the period's changes
  // (3025).
  EXPECT_EQ(all[0].Balance(), opening + earlier + sum);
  EXPECT_EQ(all[1].Balance(), 500);
}

TEST_P(OlderBooks, DaySheetSavesChangesDeletesAndRefusesAnUnknownCode) {
  auto* w = ui::Forms::Get<frm수불관리>();
  w->resize(1100, 650);
  std::shared_ptr<print::Printer> printer;
  w->makePrinter = [&] { return printer = std::shared_ptr<print::Printer>(print::Printer::Recording(300)); };
  w->Show();
  EXPECT_EQ(w->fndEday->date(), QDate(2024, 5, 20));
  auto enter = [&](const QString& name, const QString& code, const QString& amount, const QString& remark) {
    w->sp2->SetText(1, 1, name);
    w->sp2->SetText(3, 1, code);
    w->sp2->SetText(5, 1, amount);
    w->sp2->SetText(6, 1, remark);
  };
  // A code outside 1 to 4 writes nothing and says so; the entry stays.
  enter("갑", "5", "15,000", "선금");
  dialogs.msgAnswers = {ui::vbYes};
  w->btn저장->click();
  EXPECT_EQ(dialogs.LastText(), "G 구분은 1에서 4 사이로 입력하세요.\r\n(1.현금  2.무통장  3.카드  4.어음)");
  EXPECT_EQ(gCompanyDb->Scalar("select count(*) from subul").num(), 0);
  EXPECT_EQ(w->sp2->GetText(1, 1), "갑");

  w->sp2->SetText(3, 1, "2");
  // CodeEntered fills the kind's name from the code; code 2 becomes 무통장 in column 4.
  w->CodeEntered();
  EXPECT_EQ(w->sp2->GetText(4, 1), "무통장");
  dialogs.msgAnswers = {ui::vbYes};
  w->btn저장->click();
  ASSERT_EQ(w->sp->MaxRows(), 1);
  EXPECT_EQ(gCompanyDb->Scalar("select vmoney from subul").toInt64(), 15000);
  EXPECT_EQ(w->sp->GetText(4, 1), "무통장");
  // Column 2 of the list shows the effect on the client's balance, so a 15,000 receipt appears as
  // -15,000 while sp1 shows the plain amount.
  EXPECT_EQ(w->sp->GetText(2, 1), "-15,000");  // a receipt lowers the client's balance
  EXPECT_EQ(w->sp1->GetText(5, 1), "15,000");
  // A successful save clears the entry row, ready for the next entry.
  EXPECT_EQ(w->sp2->GetText(1, 1), "");

  // Payments are listed apart; an update keeps the kind.
  w->작업구분[1]->click();
  // Switching to payments relabels column 2 and lists only spart 1 rows, of which there are none
  // yet.
  EXPECT_EQ(w->sp->GetText(2, 0), "미지급금");
  EXPECT_EQ(w->sp->MaxRows(), 0);
  w->작업구분[0]->click();
  // Loading list row 1 into the entry row turns the next save into an update of that subul row
  // rather than an insert.
  w->LoadSubulListRow(1, 1);
  w->sp2->SetText(5, 1, "5500");
  dialogs.msgAnswers = {ui::vbYes};
  w->btn저장->click();
  // The count checks both that the amount changed and that the row stayed a receipt (spart 0).
  EXPECT_EQ(gCompanyDb->Scalar("select count(*) from subul where spart = 0 and vmoney = 5500").num(), 1);

  // Two more rows and the receipts of all three: two sheets, the last receipt alone on the upper half.
  for (const char* name : {"을", "병"}) {
    enter(QString::fromUtf8(name), "1", "10", "");
    dialogs.msgAnswers = {ui::vbYes};
    w->btn저장->click();
  }
  ASSERT_EQ(w->sp->MaxRows(), 3);
  w->sp->view()->selectAll();
  dialogs.shown.clear();
  dialogs.msgAnswers = {ui::vbYes};
  // Three selected receipts print on two sheets, two per sheet with the last alone on the upper
  // half, so the recorder holds exactly one page break.
  w->btn입금표->click();
  EXPECT_EQ(dialogs.LastText(), "선택하신 3건의 자료의 입금표를 인쇄하시겠습니까?");
  ASSERT_TRUE(printer);
  int newPages = 0;
  for (const print::Call& c : printer->Calls())
    if (c.kind == print::Call::NewPage) ++newPages;
  EXPECT_EQ(newPages, 1);

  // Delete: nothing taken, then the taken row after the question.
  dialogs.shown.clear();
  // With no row loaded into the entry row, delete only asks for a selection and removes nothing.
  w->btn취소->click();
  EXPECT_EQ(dialogs.LastText(), "삭제할 자료를 선택하세요.");
  w->LoadSubulListRow(1, 1);
  dialogs.msgAnswers = {ui::vbYes};
  w->btn취소->click();
  EXPECT_EQ(gCompanyDb->Scalar("select count(*) from subul").num(), 2);
  EXPECT_EQ(w->sp->MaxRows(), 2);
}

TEST_P(OlderBooks, DaySheetEnterWalksTheEntryRowAndSavesFromTheRemark) {
  gCompanyDb->Execute("insert into codecomp (compname) values ('한빛상사')");
  // A ledger row dated long before the period gives 한빛상사 a balance of 7,000, which the pick brings
  // into column 2.
  gCompanyDb->Execute("insert into 거래처원장 (날짜, 거래처명, 차변, 대변) values ('1900-01-01', '한빛상사', 7000, 0)");
  auto* w = ui::Forms::Get<frm수불관리>();
  w->resize(1100, 650);
  w->Show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w, testing_support::kPatienceMs));
  w->sp2->SetActiveCell(1, 1);
  // The row under the mouse is marked; a press on it picks it and brings the client's balance into
  // column 2.
  w->lstCode->clear();
  w->lstCode->addItems({"다른상사", "한빛상사"});
  w->lstCode->setGeometry(10, 10, 200, 100);
  w->lstCode->show();
  // The list is shown directly here rather than by typing, so the shared shown flag is set by hand
  // for the press to be taken as a pick.
  gSearchListShown = true;
  HoverListRow(w->lstCode, 1);
  EXPECT_EQ(w->lstCode->currentRow(), 1);
  ClickListRow(w->lstCode, 1);
  EXPECT_FALSE(w->lstCode->isVisible());
  EXPECT_EQ(w->sp2->GetText(1, 1), "한빛상사");
  EXPECT_EQ(w->sp2->GetText(2, 1), "7,000");
  // After a pick the cursor skips the balance column and lands on the code; a valid code then
  // moves it on to the amount in column 5.
  EXPECT_EQ(w->sp2->ActiveCol(), 3);
  w->sp2->SetText(3, 1, "1");
  w->CodeEntered();
  EXPECT_EQ(w->sp2->ActiveCol(), 5);
  w->sp2->SetText(5, 1, "3000");
  auto enter = [&] { QTest::keyClick(w->sp2->view(), Qt::Key_Return); };
  w->sp2->view()->setFocus();
  enter();
  EXPECT_EQ(w->sp2->ActiveCol(), 6);
  dialogs.msgAnswers = {ui::vbYes};
  // Return on the remark column, the last of the entry row, asks whether to save, and the Yes
  // answer writes the row.
  enter();
  EXPECT_EQ(dialogs.LastText(), "저장하시겠습니까?");
  EXPECT_EQ(gCompanyDb->Scalar("select vmoney from subul where compname = '한빛상사'").toInt64(), 3000);
  EXPECT_EQ(w->sp->MaxRows(), 1);
}

TEST_P(OlderBooks, StatusScreensShowTheRunningBalanceAndTheSummaryByName) {
  gCompanyDb->Execute("insert into codecomp (compname, tel, defmoney1) values ('갑', '02-123-4567', 1000)");
  // The 700 in money22 belongs to 을 as carrier, so it moves neither 갑's running balance nor its
  // sales column.
  Trip("2024-05-03", "갑", "을", 5000, 0, 700, 0);  // what is owed to 을 as carrier is not 갑's
  // A trip whose amounts are all zero still gives 갑 a line, with empty money cells and an
  // unchanged balance.
  Trip("2024-05-03", "병", "갑", 0, 0, 0, 0);  // both amounts 0: a line with empty cells
  Money("2024-05-03", 1, "갑", 300);
  Money("2024-05-03", 0, "갑", 2000);
  auto* w = ui::Forms::Get<frm개별거래처수불현황>();
  w->resize(1100, 600);
  w->Show();
  EXPECT_EQ(w->fndEday[0]->date(), QDate(2024, 5, 1));
  EXPECT_EQ(w->fndEday[1]->date(), QDate(2024, 5, 20));
  w->버튼배열[0]->click();
  EXPECT_EQ(dialogs.LastText(), "거래처명을 입력하세요.");
  w->compname->SetText("갑");
  w->버튼배열[0]->click();
  auto row = [&](int r) {
    QStringList cells;
    for (int c = 1; c <= 8; ++c) cells << w->sp->GetText(c, r);
    return cells.join("|");
  };
  ASSERT_EQ(w->sp->MaxRows(), 5);
  // The first row brings forward defmoney1, 1000, with no defmoney2 set; then 1000 + 5000 = 6000,
  // less the 2000 receipt is 4000, plus the 300 payment is 4300.
  EXPECT_EQ(row(1), "|이월||||||1,000");
  EXPECT_EQ(row(2), "2024-05-03|배차|서울->부산|5,000||||6,000");
  EXPECT_EQ(row(3), "2024-05-03|배차|서울->부산|||||6,000");
  EXPECT_EQ(row(4), "2024-05-03|수금|||2,000|||4,000");
  EXPECT_EQ(row(5), "2024-05-03|지불|||||300|4,300");
  EXPECT_EQ(w->spb->GetText(4, 1), "5,000");
  EXPECT_EQ(w->spb->GetText(8, 1), "");
  // The header carries the client name and the pinned date, with the literal "/r" as written.
  EXPECT_TRUE(w->PrintHeader().contains("거 래 처 명 : 갑/r2024.05.20    "));

  auto* all = ui::Forms::Get<frm전체거래처수불현황>();
  all->resize(1100, 600);
  all->Show();
  all->버튼배열[0]->click();
  // 병 only appears on the zero trip, so its summary line is dropped; 을 shows -700 as what it is
  // owed as carrier.
  ASSERT_EQ(all->sp->MaxRows(), 2);  // 병 comes to nothing
  EXPECT_EQ(all->sp->GetText(1, 1), "갑");
  EXPECT_EQ(all->sp->GetText(4, 1), "-2,000");
  EXPECT_EQ(all->sp->GetText(7, 1), "4,300");
  EXPECT_EQ(all->sp->GetText(1, 2), "을");
  EXPECT_EQ(all->sp->GetText(5, 2), "-700");
  EXPECT_EQ(all->sp->GetText(7, 2), "-700");
  EXPECT_EQ(all->spb->GetText(7, 1), "");
}

TEST_P(OlderBooks, TheStatusNameListMarksTheRowUnderTheMouseAndAPressTakesItsNameAndPhone) {
  gCompanyDb->Execute("insert into codecomp (compname, tel) values ('갑상사', '02-111-2222')");
  gCompanyDb->Execute("insert into codecomp (compname, tel) values ('갑을운수', '02-333-4444')");
  auto* w = ui::Forms::Get<frm개별거래처수불현황>();
  w->resize(1100, 600);
  w->Show();
  QApplication::setActiveWindow(w);
  QTest::mouseClick(w->compname, Qt::LeftButton);
  w->compname->SetText("갑");
  // Typing 갑 lists both names that start with it, in the order checked below.
  ASSERT_EQ(w->lstCode->count(), 2);
  HoverListRow(w->lstCode, 1);
  EXPECT_EQ(w->lstCode->currentRow(), 1);
  // Hovering keeps the list's current row and the shared search index in step, so the press that
  // follows picks the marked row.
  EXPECT_EQ(gSearchListIndex, 1);
  ClickListRow(w->lstCode, 1);
  EXPECT_EQ(w->compname->Text(), "갑을운수");
  EXPECT_EQ(w->txtTel->Text(), "02-333-4444");
  EXPECT_FALSE(w->lstCode->isVisible());
}

// Every test runs twice, once on SQLite and once on PostgreSQL, named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, OlderBooks, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);
