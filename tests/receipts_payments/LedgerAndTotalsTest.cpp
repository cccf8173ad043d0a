// The transaction ledger (command 1202) and the daily finance totals (command 1404) through the main
// window: the ledger's freight, VAT, last invoice, money and bank cells for each kind, the forwarder's
// netting, the period values of each period kind and the double-clicks; the totals by day, month and
// year with the profit, the running profit and the totals row, and the double-click into the daily report.
#include <QComboBox>
#include <QTest>

#include "ReportFixture.h"
#include "dispatch/frm배차일보.h"
#include "receipts_payments/frm거래관리대장.h"
#include "receipts_payments/frm일일재무현황.h"
#include "support/GridMouse.h"
#include "transport/frm운송현황.h"

using namespace report_test;

namespace {

class Ledger : public ReportScreens {
 protected:
  void SetUp() override {
    ReportScreens::SetUp();
    if (IsSkipped()) return;
    Client("가나상사", 0, "국민", "김가나", "111-22-333");
    Client("다라상사", 0, "", "이다라");
    Client("마바상사", 0, "신한", " ");
    Client("한빛주선", 1);
    Vehicle("서울12가3456", 0);
    Vehicle("경기99나1234", 1);
    s = Open<frm거래관리대장>(1202);
    ASSERT_NE(s, nullptr);
  }
  void Invoice(const QString& eday, const QString& gubun, const QString& supplier, const QString& buyer) {
    gCompanyDb->Execute("insert into 세금계산서 (eday, gubun, leftCompname, rightCompname) values (?, ?, ?, ?)",
                        {eday, gubun, supplier, buyer});
  }
  void ChooseLedgerKind(int index) { s->조회종별->setCurrentIndex(index); }
  void Search() { QTest::mouseClick(s->버튼배열[0]->isButton1(), Qt::LeftButton); }
  // Columns 4 to 11 of the party's row of sp; "absent" when it is not listed.
  QString Line(const QString& party) const {
    for (int r = 1; r <= s->sp->MaxRows(); ++r)
      if (s->sp->GetText(1, r) == party) return Row(*s->sp, r, 4, 11).join("|");
    return "absent";
  }

  frm거래관리대장* s = nullptr;
};

TEST_P(Ledger, ClientsWithVatLastInvoiceMoneyOfTheMonthsAndBankCells) {
  Trip("2024-05-10", "가나상사", "", "", 12345, 0);
  Trip("2024-05-20", "가나상사", "", "", 10000, 0, 0, 10000);  // the storage fee takes the whole sale
  Trip("2024-05-12", "다라상사", "", "", 60000, 0, 0, 10000);
  Trip("2024-05-13", "마바상사", "", "", 50000, 0);
  Trip("2024-05-14", "한빛주선", "", "", 99999, 0);  // a forwarder is not a client row
  Money("2024-05-31", 0, "가나상사", 5000);
  Money("2024-04-30", 0, "가나상사", 999);            // another month
  Money("2024-05-15", 1, "가나상사", 777);            // a payment, not a receipt
  Invoice("240505", "매출", "우리", "가나상사");
  Invoice("240601", "매출", "우리", "가나상사");      // after the window
  Invoice("240520", "매입", "가나상사", "우리");      // received, not issued

  EXPECT_EQ(s->Caption(), "거래관리대장");
  EXPECT_EQ(s->조회종별->currentText(), "거래처");
  EXPECT_TRUE(s->sp->isVisible());
  EXPECT_FALSE(s->sp1->isVisible());
  EXPECT_EQ(s->sp->MaxRows(), 0);  // no search at load
  Search();
  EXPECT_EQ(s->sp->MaxRows(), 3);
  EXPECT_EQ(Line("가나상사"), "24-05-05|12,345|1,235|13,580|국민/김가나|111-22-333|5,000|2024-05-31");
  EXPECT_EQ(Line("다라상사"), "|50,000|5,000|55,000|이다라||0|");
  EXPECT_EQ(Line("마바상사"), "|50,000|5,000|55,000|신한||0|");
  EXPECT_EQ(Row(*s->spb, 1, 5, 7), (QStringList{"112,345", "11,235", "123,580"}));
  EXPECT_EQ(s->spb->GetText(10, 1), "5,000");

  // By day: the records of the days, the money of the whole month, the invoices of the days.
  SetPeriod(s, QDate(2024, 5, 10), QDate(2024, 5, 12));
  Search();
  EXPECT_EQ(Line("가나상사"), "|12,345|1,235|13,580|국민/김가나|111-22-333|5,000|2024-05-31");
  EXPECT_EQ(Line("마바상사"), "absent");

  // The name is found anywhere in the party's name, as typed (a quote is a character of it).
  s->업체명->SetText("나상");
  HideSearchList(s->lstCode);
  Search();
  EXPECT_EQ(s->sp->MaxRows(), 1);
  EXPECT_EQ(s->sp->GetText(1, 1), "가나상사");
  s->업체명->SetText("가'");
  HideSearchList(s->lstCode);
  EXPECT_EQ(s->sp->MaxRows(), 1);  // a changed name does not search
  Search();
  EXPECT_EQ(s->sp->MaxRows(), 0);
  EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->Texts().join(" | ").toStdString();
  // An emptied name box empties the list at once.
  s->업체명->SetText("나상");
  HideSearchList(s->lstCode);
  Search();
  ASSERT_EQ(s->sp->MaxRows(), 1);
  s->업체명->SetText("");
  HideSearchList(s->lstCode);
  EXPECT_EQ(s->sp->MaxRows(), 0);
}

TEST_P(Ledger, TheForwarderIsNettedAndVehiclesOweTheirFreight) {
  // The forwarder sells 100,000 and buys 70,000 less a commission of 5,000; it paid 30,000 and was paid
  // 20,000 in the month.
  Trip("2024-05-03", "한빛주선", "", "서울12가3456", 100000, 50000, 5000);
  Trip("2024-05-04", "가나상사", "한빛주선", "경기99나1234", 0, 70000, 5000);
  Money("2024-05-20", 0, "한빛주선", 30000);
  Money("2024-05-25", 1, "한빛주선", 20000);
  Money("2024-05-26", 1, "서울12가3456", 45000);
  Invoice("240503", "매출", "우리", "한빛주선");
  Invoice("240509", "매입", "한빛주선", "우리");
  Trip("2024-05-06", "가나상사", "", "경기99나1234", 0, 50000, 5000, 0, [](DispatchRecord& r) {
    r.차량연락처 = "01012345678";  // the save keeps it as the vehicle's phone
    r.출금액 = "45000";
    r.출금일 = "2024-05-07";
    r.인수증 = "2024-05-06";
    r.예금주 = "박기사";
    r.계좌번호 = "999-1";
    r.은행명 = "농협";
    r.메모 = "야간";
  });

  ChooseLedgerKind(1);  // the choice searches at once
  EXPECT_EQ(s->sp->GetText(1, 0), "거래처명");
  EXPECT_EQ(s->sp->GetText(10, 0), "입/출금액");
  EXPECT_EQ(s->sp->GetText(11, 0), "입/출금일자");
  ASSERT_EQ(s->sp->MaxRows(), 1);
  EXPECT_EQ(Line("한빛주선"), "24-05-09|35,000|3,500|38,500|||10,000|2024-05-20");

  ChooseLedgerKind(2);
  EXPECT_EQ(s->sp->GetText(1, 0), "차량번호");
  EXPECT_EQ(Line("서울12가3456"), "|-45,000|-4,500|-49,500|||-45,000|2024-05-26");
  EXPECT_EQ(Line("경기99나1234"), "absent");

  // Other vehicles: one row per record on the second grid, freight, VAT and amount to settle by one rule.
  ChooseLedgerKind(3);
  EXPECT_FALSE(s->sp->isVisible());
  EXPECT_TRUE(s->sp1->isVisible());
  ASSERT_EQ(s->sp1->MaxRows(), 2);
  EXPECT_EQ(Row(*s->sp1, 1, 1, 2), (QStringList{"2024-05-04", "경기99나1234"}));
  EXPECT_EQ(Row(*s->sp1, 1, 5, 7), (QStringList{"-65,000", "-6,500", "-71,500"}));
  EXPECT_EQ(Row(*s->sp1, 2),
            (QStringList{"2024-05-06", "경기99나1234", "010-1234-5678", "2024-05-06", "-45,000", "-4,500", "-49,500",
                         "박기사", "999-1", "45,000", "2024-05-07", "야간 농협"}));
  EXPECT_EQ(Row(*s->spb, 1, 5, 7), (QStringList{"-110,000", "-11,000", "-121,000"}));
  EXPECT_EQ(s->spb->GetText(10, 1), "45,000");
}

TEST_P(Ledger, PeriodValuesOfEachPeriodKind) {
  struct Case {
    int kind;
    QDate first, last;
    frm거래관리대장::Period expected;
  } cases[] = {
      {0, {2024, 3, 10}, {2024, 3, 20}, {"2024-03-10", "2024-03-20", "2024-03", "2024-03", "240310", "240320"}},
      // The month and year kinds take the invoice window from the whole months or years.
      {1, {2024, 3, 15}, {2024, 5, 2}, {"2024-03-01", "2024-05-31", "2024-03", "2024-05", "240301", "240531"}},
      {1, {2024, 2, 10}, {2024, 2, 10}, {"2024-02-01", "2024-02-29", "2024-02", "2024-02", "240201", "240229"}},
      {2, {2023, 7, 1}, {2024, 2, 1}, {"2023-01-01", "2024-12-31", "2023-01", "2024-12", "230101", "241231"}},
  };
  for (const Case& c : cases) {
    QTest::mouseClick((*s->조회구분)[c.kind], Qt::LeftButton);
    SetPeriod(s, c.first, c.last);
    const frm거래관리대장::Period p = s->PeriodValues();
    EXPECT_EQ(QStringList({p.from, p.to, p.monthFrom, p.monthTo, p.invoiceFrom, p.invoiceTo}),
              QStringList({c.expected.from, c.expected.to, c.expected.monthFrom, c.expected.monthTo,
                           c.expected.invoiceFrom, c.expected.invoiceTo}))
        << c.kind;
  }
}

TEST_P(Ledger, DoubleClicksOpenTheTransportViews) {
  Trip("2024-05-03", "한빛주선", "", "서울12가3456", 100000, 50000, 5000);
  Trip("2024-05-04", "가나상사", "", "경기99나1234", 10000, 7000);
  ChooseLedgerKind(1);
  ASSERT_TRUE(testing_support::DoubleClickCell(*s->sp, 3, 1));
  auto* view = dynamic_cast<frm운송현황*>(FrontScreen());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Caption(), "주선사운송내역");
  EXPECT_EQ(view->compname->Text(), "한빛주선");
  EXPECT_EQ(view->fndEday[0]->Value(), QDate(2024, 5, 1));
  EXPECT_EQ(view->fndEday[1]->Value(), QDate(2024, 5, 31));

  main->CommandBars_Execute(1202);
  ChooseLedgerKind(3);
  ASSERT_EQ(s->sp1->MaxRows(), 1);
  s->OpenOtherVehicleTransport(0);  // the header row: nothing
  EXPECT_EQ(FrontScreen(), s);
  ASSERT_TRUE(testing_support::DoubleClickCell(*s->sp1, 4, 1));
  view = dynamic_cast<frm운송현황*>(FrontScreen());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Caption(), "기타차량운송내역");
  EXPECT_EQ(view->compname->Text(), "");
  EXPECT_EQ(view->txtFind->Text(), "경기99나1234");
  EXPECT_EQ(shell::TransportHolder(view->Caption()).data(), view);

  // The header row of sp is looked up as a name, which is registered nowhere.
  main->CommandBars_Execute(1202);
  ChooseLedgerKind(0);
  dialogs->shown.clear();
  s->OpenPartyTransportStatus(0);
  EXPECT_EQ(dialogs->Texts(), QStringList{"등록되지 않은 거래처입니다."});
}

class Totals : public ReportScreens {
 protected:
  void SetUp() override {
    ReportScreens::SetUp();
    if (IsSkipped()) return;
    Client("가나상사", 0);
    Vehicle("서울12가3456", 0);
    s = Open<frm일일재무현황>(1404);
    ASSERT_NE(s, nullptr);
  }
  void Search() { QTest::mouseClick(s->버튼배열[0]->isButton1(), Qt::LeftButton); }
  QStringList Keys() const {
    QStringList k;
    for (int r = 1; r <= s->sp->MaxRows(); ++r) k << s->sp->GetText(1, r);
    return k;
  }
  frm일일재무현황* s = nullptr;
};

TEST_P(Totals, ProfitRunningProfitAndTheTotalsRow) {
  Trip("2024-05-02", "가나상사", "", "서울12가3456", 100000, 80000, 5000, 2000);
  Trip("2024-05-02", "다라상사", "", "", 10000, 0);
  Trip("2024-05-03", "다라상사", "", "", 0, 30000);
  Trip("2024-04-30", "가나상사", "", "", 1000, 0);  // before the period

  EXPECT_EQ(s->Caption(), "운송료손익계산");
  EXPECT_TRUE(s->sp->ColHidden(6));
  Search();
  ASSERT_EQ(Keys(), (QStringList{"2024-05-02", "2024-05-03"}));
  EXPECT_EQ(Row(*s->sp, 1, 2, 10), (QStringList{"2", "110,000", "80,000", "0", "", "5,000", "2,000", "33,000", "33,000"}));
  EXPECT_EQ(Row(*s->sp, 2, 9, 10), (QStringList{"-30,000", "3,000"}));
  // The totals: the sums, and where the running profit ends.
  EXPECT_EQ(Row(*s->spb, 1, 1, 10),
            (QStringList{"", "", "110,000", "110,000", "", "", "5,000", "2,000", "3,000", "3,000"}));

  // One party: the sales party, the purchase party or the vehicle, exactly.
  s->업체명->SetText("서울12가3456");
  HideSearchList(s->lstCode);
  Search();
  ASSERT_EQ(s->sp->MaxRows(), 1);
  EXPECT_EQ(Row(*s->sp, 1, 9, 10), (QStringList{"23,000", "23,000"}));
  EXPECT_EQ(s->spb->GetText(10, 1), "23,000");
  s->업체명->SetText("서울");
  HideSearchList(s->lstCode);
  Search();
  EXPECT_EQ(s->sp->MaxRows(), 0);
  EXPECT_EQ(Row(*s->spb, 1, 1, 10).join("|"), "|||||||||0");
}

TEST_P(Totals, MonthAndYearRowsAndTheDoubleClickIntoTheDailyReport) {
  for (const char* date : {"2023-12-31", "2024-01-15", "2024-01-31", "2024-02-29", "2024-03-02", "2024-03-03"})
    Trip(QString::fromUtf8(date), "가나상사", "", "", 1000, 0);
  QTest::mouseClick((*s->조회구분)[1], Qt::LeftButton);  // the current month at once
  EXPECT_EQ(Keys(), QStringList{});
  SetPeriod(s, QDate(2024, 1, 15), QDate(2024, 3, 2));
  Search();
  ASSERT_EQ(Keys(), (QStringList{"2024-01", "2024-02", "2024-03"}));
  EXPECT_EQ(Row(*s->sp, 1, 2, 3), (QStringList{"2", "2,000"}));
  EXPECT_EQ(s->sp->GetText(10, 3), "5,000");

  ASSERT_TRUE(testing_support::DoubleClickCell(*s->sp, 4, 2));
  auto* report = dynamic_cast<frm배차일보*>(FrontScreen());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->날짜->Date(), QDate(2024, 2, 1));

  main->CommandBars_Execute(1404);
  ASSERT_EQ(FrontScreen(), s);
  QTest::mouseClick((*s->조회구분)[2], Qt::LeftButton);
  SetPeriod(s, QDate(2024, 1, 1), QDate(2024, 1, 1));
  Search();
  ASSERT_EQ(Keys(), QStringList{"2024"});
  EXPECT_EQ(s->sp->GetText(2, 1), "5");

  QTest::mouseClick((*s->조회구분)[0], Qt::LeftButton);
  SetPeriod(s, QDate(2024, 3, 1), QDate(2024, 3, 31));
  Search();
  ASSERT_EQ(Keys(), (QStringList{"2024-03-02", "2024-03-03"}));
  s->OpenDayDispatchReport(0);  // the header row: nothing
  EXPECT_EQ(FrontScreen(), s);
  ASSERT_TRUE(testing_support::DoubleClickCell(*s->sp, 9, 2));
  report = dynamic_cast<frm배차일보*>(FrontScreen());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->날짜->Date(), QDate(2024, 3, 3));
  EXPECT_GE(report->sp->MaxRows(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, Ledger,
                         ::testing::Values(testing_support::TestEngine::SQLite, testing_support::TestEngine::PostgreSQL),
                         testing_support::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, Totals,
                         ::testing::Values(testing_support::TestEngine::SQLite, testing_support::TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
