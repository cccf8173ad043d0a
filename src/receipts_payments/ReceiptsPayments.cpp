/*
 * Reads and writes the receipt and payment rows of 수불자료 and derives figures from them.
 * SaveReceiptPayment and DeleteReceiptPayment each open a db::Transaction and commit only after
 * their statement ran, and ReadEntry loads one row back into an Entry. DayList and PeriodList
 * build a query on vw_회계목록 and hand the recordset to ReadListRows, which decides which party
 * column each row's name goes into. ComputeOutstandingAmount combines three sums over 배차일보 with
 * one over 수불자료 for the months PeriodMonths lists.
 */
#include "receipts_payments/ReceiptsPayments.h"

#include <cmath>

namespace receipts {

QString EntryProblem(const Entry& e) {
  if (e.party.trimmed().isEmpty()) return QStringLiteral("거래처를 입력하세요.");
  // Only zero is refused; a negative amount passes.
  if (e.amount == 0) return QStringLiteral("입/출금액을 입력하세요.");
  return {};
}

qint64 SaveReceiptPayment(db::Connection& c, const Entry& e, const QString& loginId, const QString& userName) {
  // The order matches the placeholders of both statements, and any nonzero kind is stored as 1.
  // The update adds the key as its last parameter.
  const QVariantList values = {db::NotNull(e.date), db::NotNull(e.month), e.kind == 0 ? 0 : 1, db::NotNull(e.party),
                               e.amount, db::NotNull(e.memo), db::NotNull(e.memo2), db::NotNull(loginId),
                               db::NotNull(userName)};
  // Commit below is reached only when the statement did not throw.
  db::Transaction t(c);
  qint64 key = e.key;
  if (e.key > 0) {
    QVariantList params = values;
    params << e.key;
    c.Execute("update 수불자료 set 날짜 = ?, 배차월 = ?, 구분 = ?, 거래처명 = ?, 수금구분 = 2, 금액 = ?, 메모 = ?, "
              "메모2 = ?, 처리자아이디 = ?, 처리자명 = ? where 일련번호 = ?",
              params);
  } else {
    c.Execute("insert into 수불자료 (날짜, 배차월, 구분, 거래처명, 수금구분, 금액, 메모, 메모2, 처리자아이디, 처리자명) "
              "values (?, ?, ?, ?, 2, ?, ?, ?, ?, ?)",
              values);
    // The new id is read on the same connection right after the insert, still inside the
    // transaction.
    key = c.LastInsertId();
  }
  t.Commit();
  return key;
}

void DeleteReceiptPayment(db::Connection& c, qint64 key) {
  db::Transaction t(c);
  c.Execute("delete from 수불자료 where 일련번호 = ?", {key});
  t.Commit();
}

QStringList PeriodMonths(const QDate& first, const QDate& last) {
  QStringList out;
  const QDate end(last.year(), last.month(), 1);
  // Both ends are moved to the 1st of their month, so a period from mid-January to the 2nd of
  // March gives three months. A last month before the first gives an empty list.
  for (QDate m(first.year(), first.month(), 1); m <= end; m = m.addMonths(1)) out << m.toString("yyyy-MM");
  return out;
}

qint64 ComputeOutstandingAmount(db::Connection& c, const QString& party, const QDate& first, const QDate& last) {
  const QString f = first.toString("yyyy-MM-dd");
  const QString l = last.toString("yyyy-MM-dd");
  const QString sales =
      "select coalesce(sum(coalesce(매출금액,0)) + sum(coalesce(매출부가세,0)) + sum(coalesce(보관료,0)), 0) "
      "from 배차일보 where 날짜 >= ? and 날짜 <= ? and 매출처 = ?";
  const QString purchases =
      "select coalesce(sum(coalesce(매입금액,0)) + sum(coalesce(매입부가세,0)) - sum(coalesce(수수료,0)), 0) "
      "from 배차일보 where 날짜 >= ? and 날짜 <= ? and ";
  // The result starts as sales to the party, less its purchases as 매입처, less its purchases as
  // 차량번호. Each purchase sum is amount plus tax less 수수료.
  qint64 total = c.Scalar(sales, {f, l, party}).toInt64();
  total -= c.Scalar(purchases + "매입처 = ?", {f, l, party}).toInt64();
  total -= c.Scalar(purchases + "차량번호 = ?", {f, l, party}).toInt64();
  const QStringList months = PeriodMonths(first, last);
  // Only the dispatch figures count when there is no month.
  if (months.isEmpty()) return total;
  QStringList marks;
  QVariantList params = {party};
  for (const QString& m : months) {
    marks << "?";
    params << m;
  }
  // A payment (구분 not 0) adds and a receipt subtracts: a payment of 100 and a receipt of 30 add
  // 70.
  total += c.Scalar("select coalesce(sum(case when 구분 <> 0 then 금액 else -금액 end), 0) from 수불자료 "
                    "where 거래처명 = ? and 배차월 in (" + marks.join(", ") + ")",
                    params)
               .toInt64();
  return total;
}

namespace {

// The rows of vw_회계목록 in the order read. A row naming neither a registered client nor a vehicle shows
// its stored party (회계거래처) by its kind; a receipt naming only a vehicle shows the vehicle unless
// `vehicleReceiptsBlank`.
QList<ListRow> ReadListRows(db::Recordset rs, bool vehicleReceiptsBlank) {
  QList<ListRow> out;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    ListRow r;
    r.key = rs["일련번호"].toInt64();
    r.date = rs["날짜"].text();
    r.received = rs["수금액"].toInt64();
    r.paid = rs["출금액"].toInt64();
    r.memo = rs["메모"].text();
    const QString client = rs["거래처명"].text().trimmed();
    const QString vehicle = rs["차량번호"].text().trimmed();
    // A reference into the row: a row with a received amount fills the receipt column, any other
    // row fills the payment column.
    QString& party = r.received != 0 ? r.receiptParty : r.paymentParty;
    if (client.isEmpty() && vehicle.isEmpty())
      party = rs["회계거래처"].text().trimmed();
    else if (!client.isEmpty())
      party = client;
    else if (r.received == 0 || !vehicleReceiptsBlank)
      party = vehicle;
    out.append(r);
  }
  return out;
}

}  // namespace

QList<ListRow> DayList(db::Connection& c, const QString& date) {
  // The day list always shows the vehicle of a vehicle-only receipt.
  return ReadListRows(c.Query("select * from vw_회계목록 where 날짜 = ? order by 일련번호", {date}), false);
}

QList<ListRow> PeriodList(db::Connection& c, const QString& from, const QString& to, const QString& party, int kind) {
  QString sql = "select * from vw_회계목록 where 날짜 >= ? and 날짜 <= ?";
  QVariantList params = {from, to};
  if (!party.isEmpty()) {
    sql += " and (거래처명 = ? or 차량번호 = ?)";
    params << party << party;
  }
  // Any other kind adds no filter, so both kinds are listed.
  if (kind == 0 || kind == 1) {
    sql += " and 구분 = ?";
    params << kind;
  }
  return ReadListRows(c.Query(sql + " order by 일련번호", params), true);
}

SupplyAndTax SplitSupplyAndTax(qint64 amount) {
  // 11000 gives 10000 and a tax of 1000. 10001 / 1.1 is 9091.8, so the supply is 9092 and the tax
  // is 909.
  const qint64 supply = static_cast<qint64>(std::floor(double(amount) / 1.1 + 0.5));
  return {supply, amount - supply};
}

std::optional<Entry> ReadEntry(db::Connection& c, qint64 key) {
  db::Recordset rs = c.Query("select * from 수불자료 where 일련번호 = ?", {key});
  if (rs.IsEOF()) return std::nullopt;
  Entry e;
  e.key = key;
  e.date = rs["날짜"].text().trimmed();
  e.month = rs["배차월"].text().trimmed();
  // Any nonzero stored 구분 reads back as 1.
  e.kind = rs["구분"].num() != 0 ? 1 : 0;
  e.party = rs["거래처명"].text();
  e.amount = rs["금액"].toInt64();
  e.memo = rs["메모"].text();
  e.memo2 = rs["메모2"].text();
  return e;
}

}  // namespace receipts
