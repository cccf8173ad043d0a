// The invoice's totals in the form's digit boxes and back, the 16-bit fields, and the date an eday
// names; then the table's statements on the shipped catalogs of both engines: the key an insert makes,
// the counterparty key, the list, and the client and vehicle renames carried into it.
#include <gtest/gtest.h>

#include "clients_vehicles/Clients.h"
#include "clients_vehicles/Vehicles.h"
#include "tax_invoices/InvoiceFixture.h"
#include "tax_invoices/TaxInvoiceRecord.h"

using namespace tax;
using namespace tax_test;

namespace {

QString Joined(const QStringList& boxes) {
  QString s;
  for (const QString& b : boxes) s += b.isEmpty() ? QString(".") : b;
  return s;
}

TEST(TaxInvoiceDigits, TotalsStandRightAlignedInTheirBoxesAndReadBack) {
  const struct {
    double supply, tax;
    QString supplyBoxes, taxBoxes;
    int blanks;
  } cases[] = {
      {1234500, 123450, "....1234500", "....123450", 4},
      {12345678, 1234567, "...12345678", "...1234567", 3},
      {0, 0, "..........0", ".........0", 10},  // no amounts: the units boxes hold 0
      {12345678901, 1234567890, "12345678901", "1234567890", 0},
      {123450, 45, ".....123450", "........45", 5},  // the tax by its own length
      {-1000, -100, "......-1000", "......-100", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::number(c.supply, 'f', 0).toStdString());
    const DigitBoxes s = SpreadIntoBoxes(c.supply, kSupplyBoxes);
    const DigitBoxes t = SpreadIntoBoxes(c.tax, kTaxBoxes);
    EXPECT_EQ(Joined(s.boxes), c.supplyBoxes);
    EXPECT_EQ(Joined(t.boxes), c.taxBoxes);
    EXPECT_EQ(BlankCount(c.supply), c.blanks);
    EXPECT_EQ(ReadBoxes(s.boxes), c.supply);
    EXPECT_EQ(ReadBoxes(t.boxes), c.tax);
  }
  // A 0 box emptied after the first digit still counts as 0; a total wider than its boxes does not fit.
  EXPECT_EQ(ReadBoxes({"", "", "", "", "1", "2", "3", "4", "5", "", ""}), 1234500);
  EXPECT_FALSE(SpreadIntoBoxes(123456789012.0, kSupplyBoxes).fits);
}

TEST(TaxInvoiceDigits, SixteenBitFieldsAndTheDateOfAnEday) {
  int16_t v = 0;
  EXPECT_TRUE(ToInt16(2.5, &v));
  EXPECT_EQ(v, 2);  // halves to the even number
  EXPECT_TRUE(ToInt16(3.5, &v));
  EXPECT_EQ(v, 4);
  EXPECT_TRUE(ToInt16(-32768, &v));
  EXPECT_FALSE(ToInt16(32768, &v));

  const QDate today(2024, 3, 15);
  EXPECT_EQ(EdayAsDate("240331", today), "2024-03-31");
  EXPECT_EQ(EdayAsDate("991231", today), "1999-12-31");  // the century of the stored date, not of today
  EXPECT_EQ(EdayAsDate("700101", today), "2070-01-01");
  EXPECT_EQ(EdayAsDate("991231", QDate(2080, 1, 1)), "2099-12-31");
  EXPECT_EQ(Yymmdd(QDate(2024, 2, 29)), "240229");
}

using TaxInvoiceTable = CompanyCatalogs;

TaxInvoiceRecord Invoice(const QString& eday, const QString& buyer, double supply) {
  TaxInvoiceRecord r;
  r.eday = eday;
  r.leftCompname = "한빛물류(주)";
  r.rightCompname = buyer;
  r.rightNumber = "220-81-00001";
  r.stotal = supply;
  r.svat = supply / 10;
  r.gongran = int16_t(BlankCount(supply));
  r.day[0] = eday.mid(2);
  r.item[0] = "운송료";
  r.cnt[0] = 1;
  r.price[0] = r.money[0] = supply;
  r.vat[0] = supply / 10;
  r.hmoney[0] = supply * 1.1;
  return r;
}

TEST_P(TaxInvoiceTable, InsertGivesItsOwnKeyAndTheRowReadsBack) {
  // Another workstation's invoice goes in between: each insert still knows its own row.
  auto other = db::Connection::Open(gCompanyDb->description());
  const qint64 first = InsertInvoice(*gCompanyDb, Invoice("240310", "대성상사(주)", 1000000), "매출", "청구", "대성상사");
  const qint64 theirs = InsertInvoice(*other, Invoice("240311", "남의상사", 5000), "매출", "영수", "");
  const qint64 second = InsertInvoice(*gCompanyDb, Invoice("240312", "대성상사(주)", 2000000), "매입", "청구", "");
  EXPECT_NE(first, theirs);
  EXPECT_GT(second, theirs);
  EXPECT_EQ(gCompanyDb->LastInsertId(), second);

  db::Recordset rs = ReadInvoice(*gCompanyDb, first);
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(rs["eday"].text(), "240310");
  EXPECT_EQ(rs["gubun"].text(), "매출");
  EXPECT_EQ(rs["spart"].text(), "청구");
  EXPECT_EQ(rs["gongran"].num(), 4);
  EXPECT_EQ(rs["stotal"].toInt64(), 1000000);
  EXPECT_EQ(rs["svat"].toInt64(), 100000);
  EXPECT_EQ(rs["hmoney1"].toInt64(), 1100000);
  EXPECT_EQ(rs["거래처명"].text(), "대성상사");
  EXPECT_EQ(rs["day2"].text(), "");  // empty texts, not NULL
  EXPECT_FALSE(rs["day2"].isNull());
  EXPECT_TRUE(rs["바로빌코드"].isNull());

  TaxInvoiceRecord changed = Invoice("240320", "대성상사(주)", 3000000);
  EXPECT_EQ(UpdateInvoice(*gCompanyDb, first, changed, "매출", "영수", "대성상사"), 1);
  EXPECT_EQ(ReadInvoice(*gCompanyDb, first)["stotal"].toInt64(), 3000000);
  EXPECT_EQ(UpdateInvoice(*gCompanyDb, 99999, changed, "매출", "영수", ""), 0);

  // The list: the chosen kind or both, in the period, newest first and by key within a day.
  InsertInvoice(*gCompanyDb, Invoice("240320", "셋째", 1000), "매출", "청구", "");
  InsertInvoice(*gCompanyDb, Invoice("240401", "넷째", 1000), "매출", "청구", "");
  QStringList listed;
  for (db::Recordset l = ListInvoices(*gCompanyDb, "전체", "240301", "240331"); !l.IsEOF(); l.MoveNext())
    listed << l["eday"].text() + l["gubun"].text();
  EXPECT_EQ(listed, (QStringList{"240320매출", "240320매출", "240312매입", "240311매출"}));
  EXPECT_EQ(ListInvoices(*gCompanyDb, "매입", "240301", "240331").RecordCount(), 1);

  EXPECT_EQ(CounterpartyOf(*gCompanyDb, first), "대성상사");
  EXPECT_EQ(DeleteInvoice(*gCompanyDb, first), 1);
  EXPECT_EQ(CounterpartyOf(*gCompanyDb, first), "");
}

TEST_P(TaxInvoiceTable, CounterpartyKeyPrefersTheClientOverTheVehicle) {
  gCompanyDb->Execute("update 차량정보 set 사업자명 = '대성상사(주)' where 차량번호 = '경기12가3456'");
  EXPECT_EQ(CounterpartyKey(*gCompanyDb, "대성상사(주)"), "대성상사");
  EXPECT_EQ(CounterpartyKey(*gCompanyDb, "최운송"), "");
  gCompanyDb->Execute("update 차량정보 set 사업자명 = '최운송' where 차량번호 = '경기12가3456'");
  EXPECT_EQ(CounterpartyKey(*gCompanyDb, "최운송"), "경기12가3456");
  EXPECT_EQ(CounterpartyKey(*gCompanyDb, "아무도아님"), "");
}

TEST_P(TaxInvoiceTable, ClientRenameAndVehicleNumberChangeReachTheInvoices) {
  const qint64 a = InsertInvoice(*gCompanyDb, Invoice("240310", "대성상사(주)", 1000), "매출", "청구", "대성상사");
  const qint64 b = InsertInvoice(*gCompanyDb, Invoice("240310", "최운송", 1000), "매입", "청구", "경기12가3456");
  {
    db::Transaction t(*gCompanyDb);
    clients::CarryClientName(*gCompanyDb, "대성상사", "대성철강");
    vehicles::CarryVehicleNumber(*gCompanyDb, "경기12가3456", "경기34나5678");
    t.Commit();
  }
  EXPECT_EQ(CounterpartyOf(*gCompanyDb, a), "대성철강");
  EXPECT_EQ(CounterpartyOf(*gCompanyDb, b), "경기34나5678");
}

INSTANTIATE_TEST_SUITE_P(Engines, TaxInvoiceTable, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
