#pragma once
// The per-counterparty VAT summary tables (매출처별 / 매입처별 세금계산서합계표) drawn on the printer in
// centimetres (567 twips each): the first sheet (갑) with the submitter and the table's totals, the
// continuation sheets (을), one counterparty row in its 1.6 cm band, and the run that pages a table:
// five counterparties on the first sheet, ten on each further one, within the chosen page range.
#include <QDate>
#include <QList>
#include <QString>

#include "platform/db/Db.h"

namespace print {
class Printer;
}

namespace ledger {

// The texts by which the sales and the purchase sheets differ.
struct FirstPageTexts {
  QString title, writingDateBlank, countHeading, formNumber;
};
struct ContinuationTexts {
  QString title, footerFirstLine, formNumber;
};
const FirstPageTexts& SalesFirstPage();
const FirstPageTexts& PurchaseFirstPage();
const ContinuationTexts& SalesContinuation();
const ContinuationTexts& PurchaseContinuation();

// The submitter: the codeuser row marked defuser, else the first row (all empty without one).
struct Issuer {
  QString number, name, representative, address, type, item;
};
Issuer ReadIssuer(db::Connection& c);

// What every sheet reads of the ledger screen: its period and its 예정/확정 label.
struct SummaryPeriod {
  QDate start, end;
  QString kind;
};
// "1기 예정" … "4기 확정" from the start month's quarter; empty for a month outside 1 to 12.
QString PeriodLabel(const QDate& start, const QString& kind);
int LastDayOfMonth(const QDate& d);

struct TableTotals {
  double counterparties = 0, invoices = 0, supply = 0, tax = 0;
};

// The first sheet (갑) but for its counterparty rows; leaves the surface at 바탕체 12, not bold.
void PrintFirstPage(print::Printer& p, const FirstPageTexts& texts, const SummaryPeriod& period,
                    const Issuer& issuer, const QDate& today, const TableTotals& totals);
// A continuation sheet (을) with ten empty row bands; leaves the surface at 바탕체 12, not bold.
void PrintContinuationPage(print::Printer& p, const ContinuationTexts& texts, const SummaryPeriod& period,
                           const QString& issuerNumber);

struct CounterpartyRow {
  QString number, name, type, item;
  double invoices = 0, supply = 0, tax = 0;
};
// One counterparty into the band whose top is `top` cm.
void PrintCounterpartyRow(print::Printer& p, double top, int rowNumber, const CounterpartyRow& row);

// A number as "#…##0": rounded half away from zero, no separators, right-aligned in `width` characters
// (a longer text comes back whole: the caller refuses it).
QString FixedNumber(double v, int width);

// One table: its counterparties in name order and its totals.
struct SummaryTable {
  QList<CounterpartyRow> rows;
  TableTotals totals;
};
// The sales (by buyer) or purchase (by supplier) table of formain rows; `where` starts with " and" and
// `params` binds its values.
SummaryTable ReadSummaryTable(db::Connection& c, bool sales, const QString& where, const QVariantList& params);
// Why the table cannot be printed (a count or an amount wider than its places), or empty.
QString SummaryRefusal(const SummaryTable& table);
// Number of sheets of a table of n counterparties (0 for none).
int SummaryPageCount(int n);

// Prints one table within the page range of the page-range dialog (each table counts its pages from
// 1); a sheet after the first printed one of the run starts a new page (sheetUsed carries that across
// the run's tables).
void PrintSummaryTable(print::Printer& p, bool sales, const SummaryTable& table, const SummaryPeriod& period,
                       const Issuer& issuer, const QDate& today, bool& sheetUsed);

}  // namespace ledger
