// The receipts and payments entry screen over a company database of the engine under test: save, change
// and delete in their transactions, the checks before a save, the outstanding amount, the deposit
// receipts of the selected rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QMap>
#include <QTableView>
#include <QTest>

#include "platform/sys/Sys.h"
#include "receipts_payments/ReceiptsPayments.h"
#include "receipts_payments/frm거래대금처리.h"
#include "shell/Database.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "support/ListMouse.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

using namespace testing_support;

namespace {

// Runs every test below once per engine; the screen, its grids and the receipts functions all work
// on one fresh company database made for each test.
class ReceiptsScreen : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    // PostgreSQL runs only where a server is configured; otherwise the test is skipped before any
    // database or window exists, and TearDown is not needed.
    if (GetParam() == TestEngine::PostgreSQL && !PostgresAvailable()) GTEST_SKIP() << "VEROTAN_TEST_PG not set";
    dbs = std::make_unique<TestDatabases>(GetParam());
    gCompanyDb = db::Connection::Open(dbs->Create("company"));
    CreateCatalog(*gCompanyDb, "company");
    gLoginId = "kim";
    gUserName = "김담당";
    gNoErrorTrap = false;
    // Gives the login id set just above all four flags on this screen, so its save, delete and
    // print paths get past the rights lookup.
    gCompanyDb->Execute("insert into 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력) values ('kim', 'frm거래대금처리', 1, 1, 1, 1)");
    // One client and one vehicle, so the party lookups and the party columns have a registered
    // name of each kind.
    gCompanyDb->Execute("insert into 거래처정보 (거래처명) values ('한빛상사')");
    gCompanyDb->Execute("insert into 차량정보 (차량번호) values ('서울12가3456')");
    // Fixed clock: today is 2024-05-20, so the screen opens on month 2024-05 and the period
    // 2024-05-01 to 2024-05-31.
    sys::SetClock([] { return QDateTime(QDate(2024, 5, 20), QTime(9, 0)); });
    w = ui::Forms::Get<frm거래대금처리>();
    w->resize(1200, 700);
    // Each print job gets a fresh recording printer held by the fixture, so a test can read the
    // calls after the screen lets go of it.
    w->makePrinter = [this] {
      printer = std::shared_ptr<print::Printer>(print::Printer::Recording(300));
      return printer;
    };
    w->Show();
  }
  // Forms are unloaded and their deferred deletes run before the connection is reset, so no screen
  // outlives the database it reads.
  void TearDown() override {
    ui::Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gCompanyDb.reset();
    gLoginId.clear();
    gUserName.clear();
    sys::SetClock({});
  }
  // Option 0 marks a receipt and option 1 a payment; checking one unchecks the other.
  void Enter(const QString& party, const QString& amount, bool receipt = true, const QString& memo = "운송료") {
    w->compname->SetText(party);
    w->금액->SetText(amount);
    w->메모->SetText(memo);
    w->입출금구분[receipt ? 0 : 1]->setChecked(true);
  }
  void Save() {
    // Answers the one confirmation that a save asks before it writes.
    dialogs.msgAnswers = {ui::vbYes};
    w->btn저장->click();
  }
  // Counts straight from the table, so it sees deletes and failed saves even where the grid was
  // not reloaded.
  int Rows() { return int(gCompanyDb->Scalar("select count(*) from 수불자료").num()); }
  // Clicks the centre of the row's first cell on the child widget under it, with the point mapped
  // into that child; the modifiers give Ctrl and Shift selection.
  void ClickRow(int row, Qt::KeyboardModifiers m = {}) {
    const QPoint p = w->sp->CellRect(1, row).center();
    QWidget* target = w->sp->childAt(p);
    ASSERT_TRUE(target);
    QTest::mouseClick(target, Qt::LeftButton, m, target->mapFrom(w->sp, p));
  }
  void Dispatch(const QString& date, const QString& sales, const QString& purchase, const QString& vehicle,
                qint64 amounts[6]) {
    // Counter shared by all tests in the process, so every inserted dispatch row gets a distinct
    // key such as k1, k2.
    static int n = 0;
    gCompanyDb->Execute("insert into 배차일보 (일련번호, 날짜, 매출처, 매입처, 차량번호, 매출금액, 매출부가세, 보관료, 매입금액, "
                        "매입부가세, 수수료) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {QString("k%1").arg(++n), date, sales, purchase, vehicle, amounts[0], amounts[1], amounts[2],
                         amounts[3], amounts[4], amounts[5]});
  }

  std::unique_ptr<TestDatabases> dbs;
  ScriptedDialogs dialogs;
  frm거래대금처리* w = nullptr;
  std::shared_ptr<print::Printer> printer;
};

}  // namespace

TEST_P(ReceiptsScreen, OpensOnTodayWithTheMonthAndPeriodAround) {
  EXPECT_EQ(w->fndEday->date(), QDate(2024, 5, 20));
  EXPECT_EQ(w->배차월->count(), 25);
  EXPECT_EQ(w->배차월->currentText(), "2024-05");
  EXPECT_EQ(w->조회기간[0]->date(), QDate(2024, 5, 1));
  EXPECT_EQ(w->조회기간[1]->date(), QDate(2024, 5, 31));
  EXPECT_TRUE(w->입출금구분[0]->isChecked());
}

TEST_P(ReceiptsScreen, SaveChangeAndDeleteAReceipt) {
  Enter("한빛상사", "110000");
  Save();
  EXPECT_EQ(dialogs.Texts(), QStringList{"저장하시겠습니까?"});
  ASSERT_EQ(Rows(), 1);
  // The row as written: the month comes from the date, the clerk from the login globals.
  db::Recordset rs = gCompanyDb->Query("select * from 수불자료");
  EXPECT_EQ(rs["날짜"].text(), "2024-05-20");
  EXPECT_EQ(rs["배차월"].text(), "2024-05");
  EXPECT_EQ(rs["구분"].num(), 0);
  EXPECT_EQ(rs["금액"].toInt64(), 110000);
  EXPECT_EQ(rs["수금구분"].num(), 2);
  EXPECT_EQ(rs["처리자아이디"].text(), "kim");
  EXPECT_EQ(rs["처리자명"].text(), "김담당");
  ASSERT_EQ(w->sp->MaxRows(), 1);
  EXPECT_EQ(w->sp->GetText(2, 1), "한빛상사");
  EXPECT_EQ(w->sp->GetText(4, 1), "110,000");
  EXPECT_EQ(w->sp1->GetText(4, 1), "110,000");
  EXPECT_EQ(w->compname->Text(), "");

  // A loaded row is changed in place; a payment of a vehicle shows under 출금(매입처).
  ClickRow(1);
  EXPECT_EQ(w->compname->TextVal(), "한빛상사");
  EXPECT_EQ(w->txtSel->text(), w->sp->GetText(7, 1));
  // The loaded row is updated in place, so the table still holds one row; a vehicle fills column 3
  // and leaves column 2 empty.
  Enter("서울12가3456", "50000", false);
  Save();
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(w->sp->GetText(3, 1), "서울12가3456");
  EXPECT_EQ(w->sp->GetText(2, 1), "");
  EXPECT_EQ(w->sp1->GetText(5, 1), "50,000");
  EXPECT_EQ(w->sp1->GetText(4, 1), "");

  // A party that is neither client nor vehicle shows as stored.
  Enter("현금손님", "3000");
  Save();
  EXPECT_EQ(w->sp->GetText(2, 2), "현금손님");

  // Changing the date after loading a row starts a new entry.
  ClickRow(1);
  // Moving the date off the loaded row's day drops the selection and reloads the list for 05-21,
  // which has no rows.
  w->fndEday->setDate(QDate(2024, 5, 21));
  EXPECT_EQ(w->txtSel->text(), "");
  EXPECT_EQ(w->sp->MaxRows(), 0);
  w->fndEday->setDate(QDate(2024, 5, 20));
  ClickRow(2);
  dialogs.shown.clear();
  // The first delete is refused with No and leaves both rows; the second is confirmed with Yes.
  dialogs.msgAnswers = {ui::vbNo, ui::vbYes};
  w->btn취소->click();
  EXPECT_EQ(Rows(), 2);
  w->btn취소->click();
  EXPECT_EQ(dialogs.Texts(), (QStringList{"삭제 하시겠습니까?", "삭제 하시겠습니까?"}));
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(w->sp->MaxRows(), 1);
}

TEST_P(ReceiptsScreen, ChecksBeforeWritingAndAFailedSaveKeepsTheFields) {
  struct Case {
    QString party, amount, message;
  };
  // A missing party, a missing amount and an amount of 0 each stop the save with their own message
  // and write nothing.
  const QList<Case> cases = {{"", "1000", "거래처를 입력하세요."}, {"한빛상사", "", "입/출금액을 입력하세요."},
                             {"한빛상사", "0", "입/출금액을 입력하세요."}};
  for (const Case& c : cases) {
    dialogs.shown.clear();
    Enter(c.party, c.amount);
    Save();
    EXPECT_EQ(dialogs.Texts(), QStringList{c.message});
  }
  EXPECT_EQ(Rows(), 0);
  dialogs.shown.clear();
  w->btn취소->click();
  EXPECT_EQ(dialogs.Texts(), QStringList{"삭제할 자료를 선택하세요."});

  // A new row's key is its own id, also after rows were deleted.
  receipts::Entry e{0, "2024-05-20", "2024-05", 0, "한빛상사", 500, "", ""};
  // The returned key is the row's id; after a delete the next id is still larger, so keys are not
  // reused.
  const qint64 first = receipts::SaveReceiptPayment(*gCompanyDb, e, "kim", "김");
  receipts::DeleteReceiptPayment(*gCompanyDb, first);
  const qint64 second = receipts::SaveReceiptPayment(*gCompanyDb, e, "kim", "김");
  EXPECT_GT(second, first);
  EXPECT_EQ(gCompanyDb->Scalar("select 일련번호 from 수불자료").toInt64(), second);
  receipts::DeleteReceiptPayment(*gCompanyDb, second);

  // The table cannot take the row: the message, nothing written, the entry as typed.
  gCompanyDb->Execute("create table 수불자료_보관 (x integer)");
  // The views that read the table go first, since PostgreSQL refuses to drop a table that views
  // depend on.
  gCompanyDb->Execute("drop view vw_회계목록");
  gCompanyDb->Execute("drop view 거래처수불기초");
  gCompanyDb->Execute("drop table 수불자료");
  dialogs.shown.clear();
  Enter("한빛상사", "1000");
  Save();
  // The confirmation, then the error whose text starts with the fixed line; the fields keep what
  // was typed so it can be saved again.
  ASSERT_EQ(dialogs.shown.size(), 2);
  EXPECT_TRUE(dialogs.shown[1].text.startsWith("자료 저장중 오류가 발생했습니다.\r\n"));
  EXPECT_EQ(dialogs.shown[1].style, ui::vbQuestion);
  EXPECT_EQ(w->compname->TextVal(), "한빛상사");
  EXPECT_EQ(w->금액->TextVal(), "1000");
}

TEST_P(ReceiptsScreen, OutstandingAmountCountsDispatchDaysAndMoneyMonths) {
  // Sales to 한빛상사 in the period, one outside it; 한빛상사 also as a purchase party and a vehicle.
  qint64 sale[6] = {100000, 10000, 5000, 0, 0, 0};
  qint64 buy[6] = {0, 0, 0, 30000, 3000, 1000};
  Dispatch("2024-05-10", "한빛상사", "", "", sale);
  Dispatch("2024-06-03", "한빛상사", "", "", sale);
  Dispatch("2024-06-04", "한빛상사", "", "", sale);  // after the period
  Dispatch("2024-05-15", "", "한빛상사", "", buy);
  Dispatch("2024-05-16", "", "", "한빛상사", buy);
  const QList<std::tuple<QString, int, qint64>> money = {
      {"2024-05", 0, 50000}, {"2024-06", 1, 7000}, {"", 0, 999}, {"2024-07", 0, 888}};
  for (const auto& [month, kind, amount] : money)
    gCompanyDb->Execute("insert into 수불자료 (날짜, 배차월, 구분, 거래처명, 금액) values ('2024-08-01', ?, ?, '한빛상사', ?)",
                        {month, kind, amount});
  // Each sale row counts as 100,000 + 10,000 + 5,000 = 115,000 and each purchase row as 30,000 +
  // 3,000 − 1,000 = 32,000, so sales add VAT and storage while purchases add VAT and take off the
  // fee. The purchase side counts once as purchase party and once as vehicle. Money counts by its
  // month, not its 2024-08-01 date: the May receipt lowers it, the June payment raises it, and the
  // empty and July months fall outside. Result: 230,000 − 64,000 − 50,000 + 7,000 = 123,000.
  const qint64 expected = 2 * 115000 - 2 * 32000 - 50000 + 7000;
  EXPECT_EQ(receipts::ComputeOutstandingAmount(*gCompanyDb, "한빛상사", QDate(2024, 5, 10), QDate(2024, 6, 3)), expected);

  w->compname->SetText("한빛상사");
  w->조회기간[0]->setDate(QDate(2024, 5, 10));
  w->조회기간[1]->setDate(QDate(2024, 6, 3));
  w->조회->click();
  EXPECT_EQ(w->운송료->TextVal(), QString::number(expected));

  dialogs.shown.clear();
  w->조회기간[1]->setDate(QDate(2024, 4, 30));
  w->조회->click();
  // 2024-04-30 falls in a month before 2024-05, so the search stops with this message; the box
  // keeps the last result, as checked after the empty-party case.
  EXPECT_EQ(dialogs.Texts(), QStringList{"조회기간의 마지막 달이 첫 달보다 앞섭니다.\r\n조회기간을 확인하세요."});
  w->compname->SetText("");
  dialogs.shown.clear();
  w->조회->click();
  EXPECT_EQ(dialogs.Texts(), QStringList{"거래처를 입력하세요."});
  EXPECT_EQ(w->운송료->TextVal(), QString::number(expected));
}

TEST_P(ReceiptsScreen, DepositReceiptsOfThreeSelectedRowsFillTwoSheets) {
  for (const char* party : {"갑상사", "을상사", "병상사"}) {
    Enter(QString::fromUtf8(party), "110000");
    Save();
  }
  ASSERT_EQ(w->sp->MaxRows(), 3);
  dialogs.shown.clear();
  // With no row selected the print is refused before any question.
  w->btn입금표->click();
  EXPECT_EQ(dialogs.Texts(), QStringList{"선택하신 내용이 없습니다."});
  // The first row alone, then the next two as one run: every selected row gets its receipt.
  ClickRow(1);
  ClickRow(2, Qt::ControlModifier);
  // Shift with Ctrl extends from row 2 to row 3 and keeps row 1, giving three selected rows.
  ClickRow(3, Qt::ShiftModifier | Qt::ControlModifier);
  dialogs.shown.clear();
  dialogs.msgAnswers = {ui::vbYes};
  w->btn입금표->click();
  EXPECT_EQ(dialogs.Texts(), QStringList{"선택하신 3건의 자료의 입금표를 인쇄하시겠습니까?"});
  ASSERT_TRUE(printer);
  int newPages = 0, ends = 0;
  QMap<QString, int> pageOf;
  QStringList texts;
  for (const print::Call& c : printer->Calls()) {
    if (c.kind == print::Call::NewPage) ++newPages;
    if (c.kind == print::Call::EndDoc) ++ends;
    if (c.kind == print::Call::Text || c.kind == print::Call::BoxText) {
      texts << c.text;
      // The page of the last text printed with that name.
      if (c.text.endsWith("상사")) pageOf[c.text] = c.page;
    }
  }
  // Two forms fit on a sheet: three receipts make two pages, so one page break and one end of
  // document.
  EXPECT_EQ(newPages, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(texts.count("갑상사"), 2);  // the supplier's and the recipient's copy
  EXPECT_EQ(pageOf.value("갑상사"), 1);
  EXPECT_EQ(pageOf.value("을상사"), 1);
  EXPECT_EQ(pageOf.value("병상사"), 2);
  EXPECT_EQ(texts.count("공급받는자용"), 3);  // two forms on the first sheet, the upper one only on the second
}

TEST_P(ReceiptsScreen, FunctionKeysAndTheRowRemovedFromTheListOnly) {
  Enter("한빛상사", "1000");
  // F3 in the party box saves without the confirmation this test never scripted.
  QTest::keyRelease(w->compname->MyText1, Qt::Key_F3);
  EXPECT_EQ(Rows(), 1);
  ClickRow(1);
  w->sp->SetActiveCell(1, 1);
  // F7 empties the row in the list only; the table still holds it, and F2 reloads the list and
  // drops the selection.
  QTest::keyRelease(w->sp->view(), Qt::Key_F7);
  EXPECT_EQ(w->sp->GetText(2, 1), "");
  EXPECT_EQ(Rows(), 1);
  QTest::keyRelease(w->sp->view(), Qt::Key_F2);
  EXPECT_EQ(w->sp->GetText(2, 1), "한빛상사");
  EXPECT_EQ(w->txtSel->text(), "");
}

TEST_P(ReceiptsScreen, TypingAPartyListsClientsByTheirStartAndVehiclesByAnyPart) {
  gCompanyDb->Execute("insert into 거래처정보 (거래처명) values ('서울상사')");
  gCompanyDb->Execute("insert into 거래처정보 (거래처명) values ('새서울_물류')");
  auto listed = [this] {
    QStringList out;
    for (int i = 0; i < w->lstCode->count(); ++i) out << w->lstCode->item(i)->text();
    return out;
  };
  w->compname->SetText("서울");
  // 서울 matches the vehicle anywhere and 서울상사 from its start; 새서울_물류 does not start with it and is
  // left out.
  EXPECT_EQ(listed(), (QStringList{"서울12가3456", "서울상사"}));
  w->compname->SetText("12가");
  EXPECT_EQ(listed(), QStringList{"서울12가3456"});
  // 새서울_물류 has the underscore but not at its start, so a literal match finds nothing.
  w->compname->SetText("_");  // a LIKE wildcard typed is a plain character
  EXPECT_TRUE(listed().isEmpty() || !w->lstCode->isVisible());
  w->compname->SetText("");
  QTest::mouseClick(w->compname->MyText1, Qt::LeftButton);
  // An empty box lists all four: the three clients and the vehicle.
  EXPECT_EQ(listed().size(), 4);
}

TEST_P(ReceiptsScreen, TheListMarksTheRowUnderTheMouseAPressTakesItAndEnterInTheDateReloads) {
  gCompanyDb->Execute("insert into 거래처정보 (거래처명) values ('서울상사')");
  QApplication::setActiveWindow(w);
  QTest::mouseClick(w->compname->MyText1, Qt::LeftButton);
  w->compname->SetText("서울");
  ASSERT_EQ(w->lstCode->count(), 2);
  HoverListRow(w->lstCode, 1);
  EXPECT_EQ(w->lstCode->currentRow(), 1);
  // Hovering moves the list's current row and the shared search index with it.
  EXPECT_EQ(gSearchListIndex, 1);
  ClickListRow(w->lstCode, 1);
  EXPECT_EQ(w->compname->Text(), "서울상사");
  EXPECT_FALSE(w->lstCode->isVisible());
  EXPECT_FALSE(w->compname->MyText1->hasFocus()) << "the focus moves on as with Enter";

  // Another workstation records a receipt of the day; Enter in the date box reads the day again.
  receipts::Entry e;
  e.date = "2024-05-20";
  e.party = "한빛상사";
  e.amount = 7000;
  // Saved under another login, outside the screen, so only the reload shows it.
  receipts::SaveReceiptPayment(*gCompanyDb, e, "lee", "이담당");
  w->fndEday->setFocus();
  ASSERT_TRUE(w->fndEday->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(w->sp->GetText(2, 1), "한빛상사");
}

TEST(DepositReceiptAmounts, SupplyIsTheAmountOverOnePointOneRoundedAndTaxTheRest) {
  const QList<std::tuple<qint64, qint64, qint64>> cases = {{110000, 100000, 10000}, {100000, 90909, 9091}, {0, 0, 0}, {1, 1, 0}};
  // Supply is the amount over 1.1 rounded and tax the rest: 100,000 / 1.1 = 90,909.09, so 90,909
  // and 9,091; 1 / 1.1 = 0.91 rounds to 1, leaving tax 0.
  for (const auto& [amount, supply, tax] : cases) {
    const receipts::SupplyAndTax s = receipts::SplitSupplyAndTax(amount);
    EXPECT_EQ(s.supply, supply) << amount;
    EXPECT_EQ(s.tax, tax) << amount;
  }
}

// Each test of the fixture runs on SQLite and on PostgreSQL, its instance named after the engine.
INSTANTIATE_TEST_SUITE_P(Engines, ReceiptsScreen, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         EngineName);
