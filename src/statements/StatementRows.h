#pragma once
// What the statement list is made of: the client's open sales records of a period, the amounts a
// statement shows of each, the sums of a day, and the colour that marks a day's subtotal row.
#include <QColor>
#include <QDate>
#include <QString>
#include <QVariantList>

#include "dispatch/DispatchRecord.h"

namespace statements {

// The background of a daily subtotal row (red 255, green 240, blue 192), which the totals leave out.
QColor SubtotalColour();
bool IsSubtotalRow(const QColor& background);

// The first and last day of the statement: the two dates as they stand by days, or from the first of
// the start's month to the last of the end's month by months ('yyyy-mm-dd').
struct Period {
  QString from, to;
};
Period StatementPeriod(const QDate& start, const QDate& end, bool byMonths);

// The client's sales records of the period whose receipt is not settled (입금일 not a 10-character
// date), by date and then by key.
struct Statement {
  QString sql;
  QVariantList params;
};
Statement OpenSalesStatement(const QString& client, const Period& period);

// The statement shows the client its own side only: on the client's sales the purchase amount and the
// commission are zeroed, on any other record the sales amount and the storage charge.
void KeepClientSide(DispatchRecord& record, const QString& client);

// The numeric value a summable item (중량, 길이 and the amounts) adds to a sum, to four decimals; 0 for
// any other item and for a text that begins with no number.
double ItemSum(const DispatchRecord& record, int item);

// A sum as a plain number text: no separators, a fraction only where there is one.
QString PlainNumber(double value);

}  // namespace statements
