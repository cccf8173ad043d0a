/*
 * Reads and writes the older receipts and payments book subul, and computes client balances from
 * four older tables. A balance has three sources: codecomp holds an opening amount, compMoney
 * holds per-year monthly amounts in columns a1 to a12, and maincar and subul hold dated movements.
 * Trips and receipts/payments use one sign rule everywhere: Movements sums it, and each LedgerLine
 * gives it back through Change. AllClientSummary gathers every client name and runs BroughtForward
 * and PeriodLines for each one, which issues several queries per client.
 */
#include "receipts_payments/OlderBooks.h"

#include <QStringList>

namespace older {

namespace {
// The list is indexed by code minus 1, so code 1 is "현금" and code 4 is "어음".
const QStringList kMeans = {"현금", "무통장", "카드", "어음"};
QString Day(const QDate& d) { return d.toString("yyyy-MM-dd"); }

// Reads the eight columns by name. It is used both for compMisu rows and for rows of `select *
// from subul`.
SubulRow FromRow(const db::Recordset& rs) {
  SubulRow r;
  r.id = rs["ID"].toInt64();
  r.eday = rs["eday"].text();
  r.spart = int(rs["spart"].num());
  r.compname = rs["compname"].text();
  r.sgubun = int(rs["sgubun"].num());
  r.vmoney = rs["vmoney"].toInt64();
  r.vetc = rs["vetc"].text();
  r.misu = rs["misu"].toInt64();
  return r;
}

// The sum of the month columns a1 .. a<months> of the rows the condition selects; the column names come
// from the fixed pattern a1 .. a12. A row with an empty month among them counts nothing: its sum is
// empty and the total passes over it.
qint64 MonthSum(db::Connection& c, int months, const QString& condition, const QVariantList& params) {
  // A period starting in January passes months = 0, which returns 0 without a query.
  if (months <= 0) return 0;
  QStringList cols;
  // For example, months = 3 gives the sum expression "a1 + a2 + a3".
  for (int m = 1; m <= months; ++m) cols << QString("a%1").arg(m);
  return c.Scalar("select coalesce(sum(" + cols.join(" + ") + "), 0) from compMoney where " + condition, params)
      .toInt64();
}

// The movements of the trips and receipts/payments of the client within the two days, both included.
qint64 Movements(db::Connection& c, const QString& client, const QString& from, const QString& to) {
  // As shipper (outcomp), the client's change is money12 minus money13. As receiver (incomp), it
  // is money23 minus money22. A subul row with spart 1 adds vmoney, and any other spart subtracts
  // it.
  qint64 total = c.Scalar("select coalesce(sum(money12 - money13), 0) from maincar where outcomp = ? and eday >= ? and eday <= ?",
                          {client, from, to})
                     .toInt64();
  total += c.Scalar("select coalesce(sum(money23 - money22), 0) from maincar where incomp = ? and eday >= ? and eday <= ?",
                    {client, from, to})
               .toInt64();
  total += c.Scalar("select coalesce(sum(case when spart = 1 then vmoney else -vmoney end), 0) from subul "
                    "where compname = ? and eday >= ? and eday <= ?",
                    {client, from, to})
               .toInt64();
  return total;
}
}  // namespace

// Any code outside 1 to 4 falls back to an empty string before kMeans is indexed.
QString PaymentMeansText(int code) { return code >= 1 && code <= 4 ? kMeans[code - 1] : QString(); }

QList<SubulRow> SubulDay(db::Connection& c, const QString& date, int spart) {
  QList<SubulRow> out;
  for (db::Recordset rs = c.Query("select ID, eday, spart, compname, sgubun, vmoney, vetc, misu from compMisu "
                                  "where eday = ? and spart = ? order by ID",
                                  {date, spart});
       !rs.IsEOF(); rs.MoveNext())
    out.append(FromRow(rs));
  return out;
}

std::optional<SubulRow> ReadSubul(db::Connection& c, qint64 id) {
  db::Recordset rs = c.Query("select * from subul where ID = ?", {id});
  // No row with that ID gives nullopt.
  if (rs.IsEOF()) return std::nullopt;
  return FromRow(rs);
}

qint64 SaveSubul(db::Connection& c, const SubulRow& r) {
  // The commit is reached only after the statement has run.
  db::Transaction t(c);
  qint64 id = r.id;
  // A positive id updates the row in place and never writes spart or misu. An id of 0 or less
  // inserts a new row.
  if (r.id > 0) {
    c.Execute("update subul set eday = ?, compname = ?, sgubun = ?, vmoney = ?, vetc = ? where ID = ?",
              {r.eday, db::NotNull(r.compname), r.sgubun, r.vmoney, db::NotNull(r.vetc), r.id});
  } else {
    c.Execute("insert into subul (eday, spart, compname, sgubun, vmoney, vetc) values (?, ?, ?, ?, ?, ?)",
              {r.eday, r.spart, db::NotNull(r.compname), r.sgubun, r.vmoney, db::NotNull(r.vetc)});
    // The new key is read inside the same transaction, before the commit.
    id = c.LastInsertId();
  }
  t.Commit();
  return id;
}

void DeleteSubul(db::Connection& c, qint64 id) {
  db::Transaction t(c);
  c.Execute("delete from subul where ID = ?", {id});
  t.Commit();
}

qint64 BroughtForward(db::Connection& c, const QString& client, const QDate& start) {
  qint64 total = c.Scalar("select coalesce(sum(defmoney1 - defmoney2), 0) from codecomp where compname = ?", {client})
                     .toInt64();
  // For example, a start of 2024-03-15 adds the codecomp opening amount, a1..a12 of every year
  // before "2024", a1 + a2 of 2024, and the movements from 2024-03-01 to 2024-03-14.
  const QString year = start.toString("yyyy");
  total += MonthSum(c, 12, "compname = ? and yy < ?", {client, year});
  total += MonthSum(c, start.month() - 1, "compname = ? and yy = ?", {client, year});
  const QDate first(start.year(), start.month(), 1);
  // A period that starts on the 1st needs no movements, because the monthly columns already cover
  // the earlier months.
  if (start != first) total += Movements(c, client, Day(first), Day(start.addDays(-1)));
  return total;
}

QList<LedgerLine> PeriodLines(db::Connection& c, const QString& client, const QDate& first, const QDate& last) {
  QList<LedgerLine> lines;
  // The same three parameters serve the two trip queries and the subul query.
  const QVariantList period = {client, Day(first), Day(last)};
  // A trip counts on each side the client takes: a trip with the client on both gives two lines.
  for (const char* side : {"outcomp", "incomp"}) {
    const bool shipper = QString::fromUtf8(side) == "outcomp";
    for (db::Recordset rs = c.Query(QString("select * from maincar where %1 = ? and eday >= ? and eday <= ? order by eday, ID")
                                        .arg(QString::fromUtf8(side)),
                                    period);
         !rs.IsEOF(); rs.MoveNext()) {
      LedgerLine l;
      l.kind = "배차";
      l.date = rs["eday"].text();
      l.text = rs["startpos"].text() + "->" + rs["endpos"].text();
      // The shipper side takes money12 and money13; the receiver side takes money23 and money22.
      // This matches the signs in Movements.
      l.sales = rs[shipper ? "money12" : "money23"].toInt64();
      l.purchases = rs[shipper ? "money13" : "money22"].toInt64();
      lines.append(l);
    }
  }
  for (db::Recordset rs = c.Query("select * from subul where compname = ? and eday >= ? and eday <= ? order by eday, ID", period);
       !rs.IsEOF(); rs.MoveNext()) {
    LedgerLine l;
    l.date = rs["eday"].text();
    // Only spart 1 is a payment; any other value is booked as a receipt.
    const bool paid = rs["spart"].num() == 1;
    l.kind = paid ? "지불" : "수금";
    (paid ? l.paid : l.received) = rs["vmoney"].toInt64();
    l.text = rs["vetc"].text();
    lines.append(l);
  }
  // By date, and within a date trips, receipts, then payments.
  std::stable_sort(lines.begin(), lines.end(), [](const LedgerLine& a, const LedgerLine& b) {
    // The kinds compare by code point, and 배 < 수 < 지 gives trips, receipts, then payments. Because
    // the sort is stable, lines of the same date and kind keep their query order by ID.
    return a.date != b.date ? a.date < b.date : a.kind < b.kind;
  });
  return lines;
}

QList<ClientSummary> AllClientSummary(db::Connection& c, const QDate& first, const QDate& last) {
  QList<ClientSummary> out;
  QStringList names;
  // The names come from five columns. Union plus removeDuplicates leaves each name once.
  for (db::Recordset rs = c.Query("select compname as n from codecomp union select outcomp from maincar "
                                  "union select incomp from maincar union select compname from subul "
                                  "union select compname from compMoney");
       !rs.IsEOF(); rs.MoveNext())
    names << rs["n"].text();
  names.removeDuplicates();
  // This is QString's code-unit order, not a locale collation.
  std::sort(names.begin(), names.end());
  for (const QString& name : names) {
    ClientSummary s;
    s.client = name;
    s.broughtForward = BroughtForward(c, name, first);
    for (const LedgerLine& l : PeriodLines(c, name, first, last)) {
      s.sales += l.sales;
      s.purchases += l.purchases;
      s.paid += l.paid;
      s.received += l.received;
    }
    // A client with nothing brought forward and nothing left over gets no line.
    if (s.broughtForward != 0 || s.Balance() != 0) out.append(s);
  }
  return out;
}

}  // namespace older
