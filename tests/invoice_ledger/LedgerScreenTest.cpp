// The invoice ledger over a registered company of the engine under test, its invoices saved as the paper
// invoice screen saves them: the period and the two name conditions by the ticked sides, the list with its
// sums, the 예정/확정 label, and the summary tables printed from the same conditions after the page range
// and the kind choice (whose close box is a cancel).
#include <QDir>
#include <QTest>

#include "invoice_ledger/SummaryTables.h"
#include "invoice_ledger/frm계산서발행원장.h"
#include "platform/print/Printer.h"
#include "platform/sys/Sys.h"
#include "printing/GridPrintPreview.h"
#include "printing/pop인쇄미리보기.h"
#include "printing/pop출력범위설정.h"
#include "support/ModalWindows.h"
#include "tax_invoices/TaxInvoiceRecord.h"
#include "users_company/CompanyFixture.h"

using testing_support::WhenShown;

namespace {

class InvoiceLedger : public users_test::CompanyFixture {
 protected:
  void SetUp() override {
    CompanyFixture::SetUp();
    if (IsSkipped()) return;
    sys::SetClock([] { return QDateTime(QDate(2024, 5, 20), QTime(10, 0)); });
    recorder = print::Printer::Recording();
    w = ui::Forms::Get<frm계산서발행원장>();
    w->printer = [this]() -> print::Printer& { return *recorder; };
    w->Show();
    w->fndEday[0]->SetValue(QDate(2024, 5, 1));
    w->fndEday[1]->SetValue(QDate(2024, 5, 31));
  }
  void TearDown() override {
    sys::SetClock({});
    CompanyFixture::TearDown();
  }
  // An invoice as the paper invoice screen's save leaves it; we are 한빛물류 on our side.
  void Invoice(const QString& eday, const QString& gubun, const QString& other, const QString& otherNumber, double supply,
               const QString& own = "한빛물류") {
    tax::TaxInvoiceRecord r;
    r.eday = eday;
    const bool sale = gubun == "매출";
    (sale ? r.leftCompname : r.rightCompname) = own;
    (sale ? r.rightCompname : r.leftCompname) = other;
    (sale ? r.rightNumber : r.leftNumber) = otherNumber;
    (sale ? r.rightUptae : r.leftUptae) = "운수";
    r.stotal = supply;
    r.svat = supply / 10;
    tax::InsertInvoice(*gCompanyDb, r, gubun, "청구", other);
  }
  QStringList Listed() const {
    QStringList out;
    for (int r = 1; r <= w->sp->MaxRows(); ++r)
      out << w->sp->GetText(1, r) + " " + w->sp->GetText(2, r) + ">" + w->sp->GetText(3, r) + " " + w->sp->GetText(4, r);
    return out;
  }
  std::unique_ptr<print::Printer> recorder;
  frm계산서발행원장* w = nullptr;
};

TEST_P(InvoiceLedger, PeriodAndNamesBySideWithTheSums) {
  Invoice("240502", "매출", "대성상사", "220-81-00001", 100000);
  Invoice("240501", "매입", "동방주선", "130-81-00002", 50000);
  Invoice("240531", "매출", "동방주선", "130-81-00002", 20000, "한빛지점");
  Invoice("240601", "매출", "대성상사", "220-81-00001", 999);  // after the period
  w->버튼배열_Click(0);
  EXPECT_EQ(Listed(), (QStringList{"2024-05-01 동방주선>한빛물류 매입", "2024-05-02 한빛물류>대성상사 매출",
                                   "2024-05-31 한빛지점>동방주선 매출"}));
  EXPECT_EQ(w->sp->GetText(7, 2), "110,000");
  EXPECT_EQ(w->spb->GetText(5, 1), "170,000");
  EXPECT_EQ(w->spb->GetText(7, 1), "187,000");

  struct Case {
    QString own, other;
    bool sales, purchases;
    QStringList rows;
  };
  const QList<Case> cases = {
      {"", "동방주선", true, true, {"2024-05-01 동방주선>한빛물류 매입", "2024-05-31 한빛지점>동방주선 매출"}},
      {"", "동방주선", false, true, {"2024-05-01 동방주선>한빛물류 매입"}},
      {"한빛물류", "", true, false, {"2024-05-02 한빛물류>대성상사 매출"}},
      {"한빛물류", "동방주선", true, true, {"2024-05-01 동방주선>한빛물류 매입"}},
      // With neither side ticked a name narrows nothing.
      {"한빛물류", "", false, false, {"2024-05-01 동방주선>한빛물류 매입", "2024-05-02 한빛물류>대성상사 매출",
                                    "2024-05-31 한빛지점>동방주선 매출"}},
      // A quote in a name is a name like any other.
      {"", "O'Neil", true, true, {}},
  };
  for (const Case& c : cases) {
    w->username->SetText(c.own);
    w->compname->SetText(c.other);
    w->chk구분[0]->setChecked(c.sales);
    w->chk구분[1]->setChecked(c.purchases);
    w->버튼배열_Click(0);
    EXPECT_EQ(Listed(), c.rows) << c.own.toStdString() << "/" << c.other.toStdString();
  }
  EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
  w->username->SetText("");
  w->compname->SetText("");
  w->chk구분[0]->setChecked(true);
  w->chk구분[1]->setChecked(true);

  // The 예정/확정 label turns on a click and back.
  QTest::mouseClick(w->S_Button, Qt::LeftButton);
  EXPECT_EQ(w->S_Button->text(), "확정");
  EXPECT_EQ(w->S_Button->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  QTest::mouseClick(w->S_Button, Qt::LeftButton);
  EXPECT_EQ(w->S_Button->text(), "예정");

  // The list print: the list and its 합  계 row on the print sheet under the ledger's heading, previewed.
  w->버튼배열_Click(0);
  bool previewed = false;
  WhenShown<pop인쇄미리보기>([&](pop인쇄미리보기* preview) {
    previewed = true;
    QTest::mouseClick(preview->SSCmd[5], Qt::LeftButton);
  });
  w->버튼배열_Click(1);
  EXPECT_TRUE(previewed);
  grid::Spread& sheet = SharedPrintSheet();
  EXPECT_EQ(sheet.MaxRows(), 4);
  EXPECT_EQ(sheet.GetText(1, 4), "합  계");
  EXPECT_EQ(sheet.Print().header,
            "/c/fn\"굴림체\"/fz\"20\"/n/n/n/n/n/c/fb0계산서 발행내역/fz\"12\"/n/c============================/n/c"
            "(2024-05-01 - 2024-05-31)/n/n/l/r2024.05.20    ");

  // The export proposes the period's name (the input box answers Cancel: nothing is written).
  dialogs->shown.clear();
  w->버튼배열_Click(2);
  ASSERT_EQ(dialogs->shown.size(), 1);
  EXPECT_TRUE(dialogs->shown[0].text.contains("계산서발행내역_20240501~20240531.csv"));
}

TEST_P(InvoiceLedger, SummaryTablesAfterTheRangeAndTheKindChoice) {
  // An empty list refuses before any dialog.
  w->버튼배열_Click(4);
  EXPECT_EQ(dialogs->LastText(), "인쇄할자료가 없습니다!!");
  w->버튼배열_Click(1);
  EXPECT_EQ(dialogs->LastText(), "인쇄할 자료가 없습니다.");

  gCompanyDb->Execute(
      "insert into codeuser (compname, jnumber, defuser) values ('다른회사', '999-99-99999', 0), "
      "('한빛물류', '104-86-12345', 1)");
  for (int i = 1; i <= 7; ++i)
    Invoice(QString("2405%1").arg(i, 2, 10, QChar('0')), "매출", QString("매출처%1").arg(i), QString("220-81-0000%1").arg(i),
            1000 * i);
  Invoice("240510", "매출", "매출처1", "220-81-00001", 5000);  // a second invoice of the same buyer
  Invoice("240511", "매입", "매입처", "130-81-00002", 3000);
  w->버튼배열_Click(0);

  auto run = [&](std::function<void(popFsourceSelect*)> answer) {
    recorder->ClearCalls();
    WhenShown<pop출력범위설정>([](pop출력범위설정* range) { QTest::mouseClick(range->cmdOK, Qt::LeftButton); });
    WhenShown<popFsourceSelect>([answer](popFsourceSelect* choice) {
      EXPECT_TRUE(choice->Check1[0]->isChecked());
      EXPECT_TRUE(choice->Check1[1]->isChecked());
      answer(choice);
    });
    w->버튼배열_Click(4);
  };
  auto titles = [&] {
    QStringList out;
    for (const print::Call& c : recorder->Calls())
      if (c.kind == print::Call::Text && c.fontSize == 20) out << c.text;
    return out;
  };
  run([](popFsourceSelect* c) { QTest::mouseClick(c->Command1[0], Qt::LeftButton); });
  EXPECT_TRUE(w->s_IN);
  EXPECT_TRUE(w->s_OUT);
  EXPECT_EQ(titles(), (QStringList{"매출처별세금계산서합계표 (갑)", "매출처별세금계산서합계표 (을)",
                                   "매입처별세금계산서합계표 (갑)"}));
  // The buyer of two invoices is one counterparty: 7 buyers, 8 invoices; the submitter is the defuser row.
  QStringList counts, numbers;
  for (const print::Call& c : recorder->Calls())
    if (c.kind == print::Call::Text && c.page == 1 && c.fontSize == 12 && c.y > 12.0 * 567 && c.y < 13.2 * 567 &&
        c.x < 6.2 * 567)
      counts << c.text;
    else if (c.kind == print::Call::Text && c.page == 1 && std::abs(c.x - 4.5 * 567) < 1 && c.y < 7.4 * 567)
      numbers << c.text;
  EXPECT_EQ(counts, (QStringList{"  7", "  8"}));
  EXPECT_EQ(numbers, (QStringList{"104-86-12345"}));
  ASSERT_FALSE(recorder->Calls().isEmpty());
  EXPECT_EQ(recorder->Calls().last().kind, print::Call::EndDoc);

  // Only the purchase table; then the close box: a cancel that prints nothing.
  run([](popFsourceSelect* c) {
    c->Check1[0]->setChecked(false);
    QTest::mouseClick(c->Command1[0], Qt::LeftButton);
  });
  EXPECT_EQ(titles(), (QStringList{"매입처별세금계산서합계표 (갑)"}));
  run([](popFsourceSelect* c) { c->close(); });
  EXPECT_FALSE(w->s_IN);
  EXPECT_FALSE(w->s_OUT);
  EXPECT_TRUE(titles().isEmpty());
}

TEST_P(InvoiceLedger, TheSummaryTableGroupsByNumberAndName) {
  Invoice("240502", "매출", "대성상사", "220-81-00001", 1000);
  Invoice("240503", "매출", "대성상사", "220-81-00001", 2000);
  Invoice("240504", "매출", "대성상사", "220-81-99999", 4000);  // another number: another counterparty
  Invoice("240505", "매입", "대성상사", "220-81-00001", 8000);
  const frm계산서발행원장::Where where = w->BuildLedgerWhere();
  const ledger::SummaryTable sales = ledger::ReadSummaryTable(*gCompanyDb, true, where.sql, where.params);
  ASSERT_EQ(sales.rows.size(), 2);
  EXPECT_EQ(sales.rows[0].number, "220-81-00001");
  EXPECT_EQ(sales.rows[0].invoices, 2);
  EXPECT_EQ(sales.rows[0].supply, 3000);
  EXPECT_EQ(sales.rows[0].tax, 300);
  EXPECT_EQ(sales.rows[0].type, "운수");
  EXPECT_EQ(sales.totals.counterparties, 2);
  EXPECT_EQ(sales.totals.invoices, 3);
  EXPECT_EQ(sales.totals.supply, 7000);
  const ledger::SummaryTable purchases = ledger::ReadSummaryTable(*gCompanyDb, false, where.sql, where.params);
  ASSERT_EQ(purchases.rows.size(), 1);
  EXPECT_EQ(purchases.rows[0].name, "대성상사");
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceLedger, testing::Values(testing_support::TestEngine::SQLite,
                                                          testing_support::TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
