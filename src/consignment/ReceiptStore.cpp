/*
 * Keeps consignment receipts in Sutag. Each row holds nineteen text columns, ustr1 to ustr19, and
 * a Dates column that is written only on insert. Every write runs inside one transaction.
 */
#include "consignment/ReceiptStore.h"

namespace consignment {

namespace {
QString Columns() {
  QStringList names;
  for (int i = 1; i <= 19; ++i) names << QString("ustr%1").arg(i);
  return names.join(',');
}
}  // namespace

qint64 StoreReceipt(db::Connection& c, qint64 id, const ReceiptTexts& texts, const QString& today) {
  QVariantList values;
  // Null texts are stored as empty strings.
  for (const QString& t : texts) values << (t.isNull() ? QStringLiteral("") : t);
  db::Transaction unit(c);
  if (id != 0) {
    QStringList sets;
    for (int i = 1; i <= 19; ++i) sets << QString("ustr%1 = ?").arg(i);
    QVariantList params = values;
    params << id;
    // Zero affected rows means the row is gone, so control falls through to the insert.
    if (c.Execute("update Sutag set " + sets.join(", ") + " where ID = ?", params) > 0) {
      unit.Commit();
      return id;
    }
  }
  values << today;
  // Nineteen placeholders take the texts and one more takes Dates, matched by today appended to
  // values.
  c.Execute("insert into Sutag (" + Columns() + ", Dates) values (" + QString("?,").repeated(19) + "?)", values);
  const qint64 made = c.LastInsertId();
  unit.Commit();
  return made;
}

std::optional<StoredReceipt> LoadReceipt(db::Connection& c, qint64 id) {
  db::Recordset rs = c.Query("select ID, Dates, " + Columns() + " from Sutag where ID = ?", {id});
  if (rs.IsEOF()) return std::nullopt;
  StoredReceipt r;
  r.id = id;
  r.dates = rs["Dates"].text();
  for (int i = 0; i < 19; ++i) r.texts[i] = rs[QString("ustr%1").arg(i + 1)].text();
  return r;
}

void DeleteReceipts(db::Connection& c, const QList<qint64>& ids) {
  db::Transaction unit(c);
  for (qint64 id : ids) c.Execute("delete from Sutag where ID = ?", {id});
  unit.Commit();
}

}  // namespace consignment
