/*
 * Builds the pieces the statement list is made of. StatementPeriod turns two dates into text
 * bounds, OpenSalesStatement pairs the open-sales query with its parameters, and KeepClientSide
 * zeroes the other party's amounts on a record before it is shown. ItemSum and PlainNumber give a
 * day's subtotal values and their text.
 */
#include "statements/StatementRows.h"

#include <QRegularExpression>
#include <cmath>

#include "platform/grid/Spread.h"
#include "platform/text/Text.h"

namespace statements {

QColor SubtotalColour() { return grid::VbColor(12644607); }

bool IsSubtotalRow(const QColor& background) { return background == SubtotalColour(); }

Period StatementPeriod(const QDate& start, const QDate& end, bool byMonths) {
  if (!byMonths) return {text::DateText(start), text::DateText(end)};
  const QDate first(start.year(), start.month(), 1);
  // The last day is the next month's first minus one day. For an end of 2024-02-10 that is
  // 2024-03-01 minus a day, so 2024-02-29.
  const QDate last = QDate(end.year(), end.month(), 1).addMonths(1).addDays(-1);
  return {text::DateText(first), text::DateText(last)};
}

Statement OpenSalesStatement(const QString& client, const Period& period) {
  return {"select * from 배차일보 where 날짜 >= ? and 날짜 <= ? and 매출처 = ?"
          " and (입금일 is null or length(입금일) <> 10) order by 날짜, 일련번호",
          {period.from, period.to, client}};
}

void KeepClientSide(DispatchRecord& record, const QString& client) {
  if (record.매출처 == client) {
    record.매입금액 = "0";
    record.수수료 = "0";
  } else {
    record.매출금액 = "0";
    record.보관료 = "0";
  }
}

double ItemSum(const DispatchRecord& record, int item) {
  switch (item) {
    case 10: case 11: case 15: case 16: case 17: case 18: case 20: case 23: case 24:
      return text::RoundHalfUp(text::Val(*record.Item(item)), 4);
    default:
      return 0;
  }
}

QString PlainNumber(double value) {
  // Whole values print with no fraction. Others print at four decimals, then lose their trailing
  // zeros and any bare point: 12.5 gives "12.5000", then "12.5".
  if (value == std::floor(value) && std::fabs(value) < 9e15) return QString::number(static_cast<qint64>(value));
  return QString::number(value, 'f', 4).remove(QRegularExpression("0+$")).remove(QRegularExpression("\\.$"));
}

}  // namespace statements
