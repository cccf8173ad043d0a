// The VAT summary tables on the recording surface: the paging of a table (5, 6, 15, 16 counterparties),
// the page range per table across a run, the row bands' positions, the counterparty row's digit places
// and blank count, the period on the sheets (the last day of February 2008), the refusal of what the
// form's places cannot hold, and a PDF of a run for a look.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "invoice_ledger/SummaryTables.h"
#include "platform/print/Printer.h"
#include "printing/PrintRange.h"
#include "support/PdfSheet.h"
#include "support/PrintedTexts.h"

using namespace ledger;
using print::Call;
using print::Printer;

namespace {

constexpr double kCm = 567;

QList<Call> Of(const Printer& p, Call::Kind kind) {
  QList<Call> out;
  for (const Call& c : p.Calls())
    if (c.kind == kind) out << c;
  return out;
}
// The tops (cm) at which the row numbers were printed, page by page ("p:top").
QStringList RowNumbers(const Printer& p) {
  QStringList out;
  for (const Call& c : Of(p, Call::Text))
    if (c.fontSize == 10 && c.fontName == "바탕체" && c.text.size() == 3 && c.text.trimmed().toInt() > 0 &&
        c.x < 2.0 * kCm)
      out << QString("%1:%2").arg(c.page).arg(c.text.trimmed());
  return out;
}
QStringList Titles(const Printer& p) {
  QStringList out;
  for (const Call& c : Of(p, Call::Text))
    if (c.fontSize == 20) out << QString("%1:%2").arg(c.page).arg(c.text);
  return out;
}
// The text printed with its left edge at x cm on page `page` within the band y1..y2 cm.
QString TextAt(const Printer& p, double x, double y1, double y2, int page = 1) {
  for (const Call& c : Of(p, Call::Text))
    if (c.page == page && std::fabs(c.x / kCm - x) < 1e-6 && c.y / kCm >= y1 && c.y / kCm < y2) return c.text;
  return "<none>";
}

SummaryTable Table(int n) {
  SummaryTable t;
  for (int i = 1; i <= n; ++i) {
    CounterpartyRow r{QString("220-81-%1").arg(i, 5, 10, QChar('0')), QString("거래처%1").arg(i), "운수", "화물", 1, 1000.0 * i,
                      100.0 * i};
    t.rows << r;
    t.totals.counterparties += 1;
    t.totals.invoices += 1;
    t.totals.supply += r.supply;
    t.totals.tax += r.tax;
  }
  return t;
}

const SummaryPeriod kPeriod{QDate(2008, 1, 1), QDate(2008, 2, 10), QStringLiteral("예정")};
const Issuer kIssuer{"104-86-12345", "한빛물류", "김한빛", "서울 중구 1", "운수", "화물주선"};

void AllPages() {
  gPrintAllPages = 1;
  gPrintFromPage = gPrintToPage = 0;
}
void Range(int from, int to) {
  gPrintAllPages = 0;
  gPrintFromPage = int16_t(from);
  gPrintToPage = int16_t(to);
}

std::unique_ptr<Printer> PrintRun(const SummaryTable* sales, const SummaryTable* purchases) {
  auto p = Printer::Recording();
  bool used = false;
  if (sales) PrintSummaryTable(*p, true, *sales, kPeriod, kIssuer, QDate(2008, 3, 2), used);
  if (purchases) PrintSummaryTable(*p, false, *purchases, kPeriod, kIssuer, QDate(2008, 3, 2), used);
  p->EndDoc();
  return p;
}

TEST(SummaryTables, FiveOnTheFirstSheetTenOnEachFurtherOne) {
  AllPages();
  struct Case {
    int n, sheets;
    QString lastRow;  // page:row of the last counterparty
  };
  for (const Case& c : {Case{5, 1, "1:5"}, Case{6, 2, "2:6"}, Case{15, 2, "2:15"}, Case{16, 3, "3:16"}}) {
    const SummaryTable t = Table(c.n);
    auto p = PrintRun(&t, nullptr);
    EXPECT_EQ(SummaryPageCount(c.n), c.sheets) << c.n;
    EXPECT_EQ(Of(*p, Call::NewPage).size(), c.sheets - 1) << c.n;
    const QStringList rows = RowNumbers(*p);
    ASSERT_EQ(rows.size(), c.n);
    EXPECT_EQ(rows.last(), c.lastRow);
  }
  EXPECT_EQ(SummaryPageCount(0), 0);

  // The bands: 18.4 cm down on the first sheet, 9.1 on a further one, 1.6 cm apart.
  const SummaryTable t = Table(7);
  auto p = PrintRun(&t, nullptr);
  for (int n = 1; n <= 7; ++n) {
    const int page = n <= 5 ? 1 : 2;
    const double top = n <= 5 ? 18.4 + 1.6 * (n - 1) : 9.1 + 1.6 * (n - 6);
    EXPECT_EQ(TextAt(*p, 6.7, top, top + 0.8, page), QString("거래처%1").arg(n)) << n;
  }
}

TEST(SummaryTables, EachTableCountsItsOwnPagesInTheRange) {
  const SummaryTable seven = Table(7), three = Table(3), thirty = Table(30);
  AllPages();
  auto all = PrintRun(&seven, &three);
  EXPECT_EQ(Titles(*all), (QStringList{"1:매출처별세금계산서합계표 (갑)", "2:매출처별세금계산서합계표 (을)",
                                      "3:매입처별세금계산서합계표 (갑)"}));
  EXPECT_EQ(RowNumbers(*all).mid(7), (QStringList{"3:1", "3:2", "3:3"}));  // numbered from 1 again

  Range(1, 1);
  auto first = PrintRun(&seven, &three);
  EXPECT_EQ(Titles(*first), (QStringList{"1:매출처별세금계산서합계표 (갑)", "2:매입처별세금계산서합계표 (갑)"}));
  EXPECT_EQ(RowNumbers(*first).size(), 8);

  Range(2, 3);
  auto middle = PrintRun(&thirty, nullptr);
  EXPECT_EQ(Titles(*middle), (QStringList{"1:매출처별세금계산서합계표 (을)", "2:매출처별세금계산서합계표 (을)"}));
  const QStringList rows = RowNumbers(*middle);
  ASSERT_EQ(rows.size(), 20);
  EXPECT_EQ(rows.first(), "1:6");
  EXPECT_EQ(rows.last(), "2:25");
  // The totals of a first sheet are the whole table's, whatever the range leaves out.
  Range(1, 1);
  auto head = PrintRun(&thirty, nullptr);
  EXPECT_EQ(TextAt(*head, 11.5, 12.0, 13.2), "0");
  EXPECT_EQ(TextAt(*head, 9.5, 12.0, 13.2), "4");  // 465,000: its 4 in the hundred-thousands place

  // A purchase table alone, or after a sales table with no rows, starts on the first sheet.
  AllPages();
  const SummaryTable none;
  auto alone = PrintRun(&none, &three);
  EXPECT_EQ(Of(*alone, Call::NewPage).size(), 0);
  EXPECT_EQ(Titles(*alone), (QStringList{"1:매입처별세금계산서합계표 (갑)"}));
}

TEST(SummaryTables, CounterpartyRowPlacesAndBlankCount) {
  struct Case {
    double supply;
    QString digits;  // the characters at 11.5, 11.1, ... until the first blank
    QString blanks;
  };
  const Case cases[] = {{0, "0", "13"}, {1234567, "7654321", "7"}, {-5000, "0005-", "9"}, {1234.5, "5321", "10"},
                        {1234.4, "4321", "10"}};
  for (const Case& c : cases) {
    auto p = Printer::Recording();
    PrintCounterpartyRow(*p, 18.4, 7, CounterpartyRow{" 220-81-00001 ", " 대성상사 ", "운수", "화물", 3, c.supply, 123456});
    QString digits;
    for (int k = 0; k < 14; ++k) {
      const QString ch = TextAt(*p, 11.5 - 0.4 * k, 19.2, 20.0);
      if (ch == " ") break;
      digits += ch;
    }
    EXPECT_EQ(digits, c.digits) << c.supply;
    EXPECT_EQ(TextAt(*p, 11.5 - 0.4 * 13, 19.2, 20.0), " ");  // blanks are printed in their places
    QString blankCount;
    for (const Call& t : Of(*p, Call::Text))
      if (t.x > 4.1 * kCm && t.x < 6.2 * kCm && t.y > 19.2 * kCm) blankCount = t.text;
    EXPECT_EQ(blankCount, QString("%1").arg(c.blanks, 3)) << c.supply;
  }
  auto p = Printer::Recording();
  PrintCounterpartyRow(*p, 18.4, 7, CounterpartyRow{" 220-81-00001 ", " 대성상사 ", " 운수 ", "화물", 3, 1, 123456});
  // The tax's six digits from 14.7 cm to 16.7 cm.
  QString tax;
  for (double x = 14.7; x < 16.8; x += 0.4) tax += TextAt(*p, x, 19.2, 20.0);
  EXPECT_EQ(tax, "123456");
  EXPECT_EQ(TextAt(*p, 6.7, 18.4, 19.2), "대성상사");
  EXPECT_EQ(TextAt(*p, 12.0, 18.4, 19.2), "운수");
  // The row number is three characters centred in 0.7..2.0 cm, in the middle of the whole band.
  const Call number = Of(*p, Call::Text).first();
  EXPECT_EQ(number.text, "  7");
  EXPECT_NEAR(number.x + p->TextWidth("  7") / 2, 1.35 * kCm, 1);
  EXPECT_NEAR(number.y + p->TextHeight("  7") / 2, 19.2 * kCm, 1);
}

TEST(SummaryTables, PeriodAndSubmitterOnTheSheets) {
  // February 2008 ends on the 29th; the label comes from the start month and the caption.
  auto p = Printer::Recording();
  PrintFirstPage(*p, SalesFirstPage(), kPeriod, kIssuer, QDate(2008, 3, 2), TableTotals{1, 1, 0, 0});
  QStringList period;
  for (const Call& c : Of(*p, Call::Text))
    if (c.fontName == "바탕체" && c.y > 9.0 * kCm && c.y < 9.8 * kCm) period << c.text;
  EXPECT_EQ(period, (QStringList{"2008년", "01월", "01일", "2008년", "02월", "29일", "2008", "03", "02"}));
  EXPECT_EQ(TextAt(*p, 10.4, 4.8, 4.81), "1기 예정");
  EXPECT_EQ(TextAt(*p, 4.5, 6.6, 7.4), "104-86-12345");
  EXPECT_EQ(TextAt(*p, 11.5, 12.0, 13.2), "0");  // a zero total is one 0 in the units place
  EXPECT_EQ(TextAt(*p, 11.5, 13.2, 14.4), "0");  // and again in the 사업자등록번호발행분 row
  EXPECT_EQ(p->FontName(), "바탕체");
  EXPECT_EQ(p->FontSize(), 12);
  EXPECT_FALSE(p->FontBold());
  struct Label {
    QDate start;
    QString caption, label;
  };
  for (const Label& l : {Label{{2008, 3, 15}, "예정", "1기 예정"}, Label{{2008, 10, 1}, "확정", "4기 확정"},
                         Label{{2008, 5, 1}, "", "2기 확정"}, Label{{2008, 8, 1}, "예정 ", "3기 확정"}})
    EXPECT_EQ(PeriodLabel(l.start, l.caption), l.label);
  EXPECT_EQ(LastDayOfMonth({2008, 12, 3}), 31);
  EXPECT_EQ(LastDayOfMonth({2007, 2, 3}), 28);

  // The further sheet: its frame of 305 lines and the submitter's number in item (1).
  auto c = Printer::Recording();
  PrintContinuationPage(*c, PurchaseContinuation(), kPeriod, " 104-86-12345 ");
  EXPECT_EQ(Of(*c, Call::Line).size(), 305);
  EXPECT_EQ(TextAt(*c, 12.1, 5.9, 6.7), "104-86-12345");
  EXPECT_EQ(TextAt(*c, 0.8, 26.1, 26.2), "22226-66622일");
}

TEST(SummaryTables, WhatThePlacesCannotHoldIsRefused) {
  SummaryTable t = Table(2);
  EXPECT_EQ(SummaryRefusal(t), "");
  t.rows[0].invoices = 1000;
  EXPECT_NE(SummaryRefusal(t), "");
  t = Table(2);
  t.totals.supply = 123456789012345;  // fifteen digits
  EXPECT_NE(SummaryRefusal(t), "");
  t = Table(2);
  t.rows[1].tax = 1234567890123;  // thirteen digits fit
  t.totals.tax = t.rows[1].tax;
  EXPECT_EQ(SummaryRefusal(t), "");
  EXPECT_EQ(FixedNumber(1234, 3), "1234");
}

TEST(SummaryTables, ARunGoesToAPdfFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("summary.pdf");
  auto pdf = Printer::ForPdf(file);
  AllPages();
  bool used = false;
  const SummaryTable t = Table(8);
  PrintSummaryTable(*pdf, true, t, kPeriod, kIssuer, QDate(2008, 3, 2), used);
  PrintSummaryTable(*pdf, false, t, kPeriod, kIssuer, QDate(2008, 3, 2), used);
  pdf->EndDoc();
  testing_support::ExpectPdfSheet(*pdf, file, "vat-summary.pdf");
  // Every text of both tables reads back from the file.
  auto recording = Printer::Recording();
  PrintSummaryTable(*recording, true, t, kPeriod, kIssuer, QDate(2008, 3, 2), used);
  PrintSummaryTable(*recording, false, t, kPeriod, kIssuer, QDate(2008, 3, 2), used);
  testing_support::ExpectPdfReadsBack(file, testing_support::PrintedTexts(*recording));
}

}  // namespace
