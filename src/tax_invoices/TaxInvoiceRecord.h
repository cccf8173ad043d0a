#pragma once
// The paper tax invoice: one row of 세금계산서, the screen's copy of it (TaxInvoiceRecord), the way its
// totals stand digit by digit in the form's boxes, and the statements on the table.
//
// Column names with a left prefix describe the supplier, right the buyer, whatever the direction: in a
// 매출 invoice the company is the supplier, in a 매입 invoice the buyer. eday is 'yymmdd' text, the
// line dates day1..day4 'mmdd'. 거래처명 names the counterparty as the dispatch records do (a client
// name or a vehicle number), empty when neither was found.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "platform/db/Db.h"

namespace tax {

// The screen's copy of one invoice, read from the form just before it is checked and stored. The
// direction (gubun) and the 영수/청구 word (spart) come from the screen's two labels.
struct TaxInvoiceRecord {
  QString 계산서담당, 담당이메일;
  QString leftNumber, leftCompname, leftUsername, leftAddr, leftUptae, leftJongmok;
  QString rightNumber, rightCompname, rightUsername, rightAddr, rightUptae, rightJongmok;
  QString eday;
  int16_t gongran = 0;
  double stotal = 0, svat = 0;
  // Item lines 1..4 (index 0..3): day, item, cnt, price, money, vat of the columns day1 ... vat4.
  std::array<QString, 4> day, item;
  std::array<int16_t, 4> cnt{};
  std::array<double, 4> price{}, money{}, vat{};
  std::array<double, 5> hmoney{};  // 합계금액, 현금, 수표, 어음, 외상미수금
  QString 비고;
};

// Number of boxes of the 작성 row: the supply total in 11 (백억 .. 일), the tax in 10 (십억 .. 일).
constexpr int kSupplyBoxes = 11;
constexpr int kTaxBoxes = 10;

// A total written digit by digit, right-aligned into its boxes (the leftmost boxes empty); a minus sign
// takes a box of its own. Empty when the total's text does not fit the boxes.
struct DigitBoxes {
  QStringList boxes;  // one text per box, left to right
  bool fits = true;
};
DigitBoxes SpreadIntoBoxes(double total, int boxCount);
// The blank count (공란수) of the supply total: the supply boxes left empty in front of its digits.
int BlankCount(double supplyTotal);
// The total the boxes hold: their texts joined left to right, each trimmed; once the first digit has
// come, an empty box stands for a 0.
double ReadBoxes(const QStringList& boxes);

// Plain decimal text of a whole amount (no separators).
QString AmountText(double v);
// A number as the 16-bit field takes it: rounded half to even; false when it does not fit.
bool ToInt16(double v, int16_t* out);

// The date an invoice's eday names, for the lists: the two-digit year in the century that puts it
// nearest to today (within 50 years either side), so 991231 lists as 1999-12-31 while it is 2024.
QString EdayAsDate(const QString& eday, const QDate& today);
// 'yymmdd' of a date.
QString Yymmdd(const QDate& d);

// ---- the statements on 세금계산서 (company database) ----

// Inserts the invoice and gives the key the insert itself made.
qint64 InsertInvoice(db::Connection& c, const TaxInvoiceRecord& r, const QString& gubun, const QString& spart,
                     const QString& counterpartyKey);
// Rewrites every column the save writes on the row of `id`; the rows changed (0 when it is gone).
int UpdateInvoice(db::Connection& c, qint64 id, const TaxInvoiceRecord& r, const QString& gubun,
                  const QString& spart, const QString& counterpartyKey);
db::Recordset ReadInvoice(db::Connection& c, qint64 id);
// The counterparty as the dispatch records name it, found by its business name: a client's 거래처명,
// else a vehicle's 차량번호, else empty.
QString CounterpartyKey(db::Connection& c, const QString& businessName);
// Kind "매출", "매입" or anything else for both; eday between the two 'yymmdd' texts; newest first.
db::Recordset ListInvoices(db::Connection& c, const QString& kind, const QString& fromYymmdd,
                           const QString& toYymmdd);
// The counterparty (거래처명) of an invoice, empty when it has none or is gone.
QString CounterpartyOf(db::Connection& c, qint64 id);
int DeleteInvoice(db::Connection& c, qint64 id);

}  // namespace tax
