/*
 * Reads and writes the order intake log (화주배차일보) and its day memo on the company connection.
 * ReadPeriod and ReadIntake turn rows into IntakeRecord through ReadIntakeRow. SaveIntake writes a
 * new record as one row per vehicle under the workstation's provisional key, and each row is
 * renumbered at once through usp_화주배차일보저장; a loaded record has its row rewritten by key instead.
 * kSavedColumns and SavedValues must keep the same order, because the SQL binds them by position.
 * The memo is one row per date and user, written with an upsert.
 */
#include "order_intake/IntakeStore.h"

#include <cmath>

#include "dispatch/DispatchStore.h"
#include "platform/text/Text.h"
#include "printing/Layouts.h"

namespace intake {

namespace {

// A link column counts as set when it holds any non-blank text, so a value of spaces only reads as
// unset.
bool Filled(const db::Value& v) { return !v.text().trimmed().isEmpty(); }

// The columns a save writes, and their values from the record.
const QStringList kSavedColumns = {"날짜", "매출처", "매입처", "상차지", "하차지", "차량톤수", "차종", "중량", "품목",
                                   "차량번호", "차량여부", "비고", "차량연락처", "운송료", "매출금액", "매입금액",
                                   "착불금", "수수료", "메모", "입력자", "상차일", "하차일", "차량대수",
                                   "입력자전화", "처리자", "처리자전화"};

// 차량여부 is 1 when the purchase party (매입처) is itself a vehicle number registered in 차량정보, else 0.
// Amounts go through dispatch::Amount, and the values follow kSavedColumns position by position.
QVariantList SavedValues(db::Connection& c, const IntakeRecord& r) {
  const bool vehicle =
      !c.Query("select 차량번호 from 차량정보 where 차량번호 = ?", {r.매입처}).IsEOF();
  // A 매출금액 that reads as 0 leaves the typed 운송료 as the freight charge.
  const qint64 sales = dispatch::Amount(r.매출금액);
  // The freight charge follows the amount billed whenever one is given.
  const qint64 freight = sales != 0 ? sales : dispatch::Amount(r.운송료);
  return {r.날짜, r.매출처, r.매입처, r.상차지, r.하차지, r.차량톤수, r.차종, r.중량, r.품목,
          r.차량번호, vehicle ? 1 : 0, r.비고, r.차량연락처, freight, sales, dispatch::Amount(r.매입금액),
          dispatch::Amount(r.착불금), dispatch::Amount(r.수수료), r.메모, r.입력자, r.상차일, r.하차일,
          r.차량대수, r.입력자전화, r.처리자, r.처리자전화};
}

}  // namespace

// Both the kind and the title of the layout row are kLayoutKind.
layouts::LayoutEntries ReadListLayout(db::Connection& c, const QString& user) {
  return layouts::ReadLayoutEntries(c, layouts::LayoutTable::화주출력폼, user, kLayoutKind, kLayoutKind);
}

QVector<ListedIntake> ReadPeriod(db::Connection& c, const QString& from, const QString& to) {
  QVector<ListedIntake> list;
  // Both bounds are inclusive, and rows come in key order.
  db::Recordset rs = c.Query("select * from 화주배차일보 where 날짜 >= ? and 날짜 <= ? order by 일련번호", {from, to});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    ListedIntake i;
    i.key = rs["일련번호"].text();
    ReadIntakeRow(rs, i.record);
    // Only a 삭제 value of exactly 1 marks a record as cancelled.
    i.cancelled = rs["삭제"].num() == 1;
    i.dispatched = Filled(rs["배차전표"]);
    i.posted = Filled(rs["화물전표"]);
    list << i;
  }
  return list;
}

bool ReadIntake(db::Connection& c, const QString& key, IntakeRecord& r) {
  db::Recordset rs = c.Query("select * from 화주배차일보 where 일련번호 = ?", {key.trimmed()});
  if (rs.IsEOF()) return false;
  ReadIntakeRow(rs, r);
  return true;
}

// nearbyint rounds in the current rounding mode, which by default sends halves to the even
// neighbour: '2.5' gives 2 and '3.5' gives 4. A result of 0 or less is rejected by both callers.
int VehicleCount(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 1;
  return static_cast<int>(std::nearbyint(text::Val(t)));
}

QString usp_화주배차일보저장(db::Connection& c, const QString& provisionalKey) {
  // When the caller already holds a transaction, the numbering joins it, so a later failure rolls
  // the number back together with the row.
  if (c.InTransaction()) return dispatch::NumberByDate(c, "화주배차일보", provisionalKey);
  db::Transaction t(c);
  const QString key = dispatch::NumberByDate(c, "화주배차일보", provisionalKey);
  t.Commit();
  return key;
}

QStringList SaveIntake(db::Connection& c, const IntakeRecord& r, const QString& key, const QString& provisionalKey) {
  // A loaded record always writes one row, whatever 차량대수 says. A count below 1 throws before the
  // transaction opens.
  const bool isNew = key.trimmed().isEmpty();
  const int count = isNew ? VehicleCount(r.차량대수) : 1;
  if (count < 1) throw db::Error(db::kErrCommand, "차량대수를 확인하세요.");
  db::Transaction t(c);
  const QVariantList values = SavedValues(c, r);
  QStringList keys;
  if (isNew) {
    // A row a broken save left under this workstation's key goes first.
    c.Execute("delete from 화주배차일보 where 일련번호 = ?", {provisionalKey});
    // 작성자 is written as an empty text. The column list and the '?' marks both come from
    // kSavedColumns, so the mark count matches the key plus the values.
    const QString sql = "INSERT INTO 화주배차일보 (일련번호, 작성자, " + kSavedColumns.join(", ") + ") VALUES (?, ''" +
                        QString(", ?").repeated(kSavedColumns.size()) + ")";
    // Each pass inserts under the same provisional key and has it renumbered at once, which frees
    // the key for the next vehicle; three vehicles give three keys, in order.
    for (int i = 0; i < count; ++i) {
      c.Execute(sql, QVariantList{provisionalKey} + values);
      keys << usp_화주배차일보저장(c, provisionalKey);
    }
  } else {
    QStringList sets;
    for (const QString& col : kSavedColumns) sets << col + " = ?";
    // The key goes last so that it binds the WHERE mark after all the SET marks.
    c.Execute("UPDATE 화주배차일보 SET " + sets.join(", ") + " WHERE 일련번호 = ?", values + QVariantList{key.trimmed()});
    keys << key.trimmed();
  }
  t.Commit();
  return keys;
}

QString ReadMemo(db::Connection& c, const QString& date, const QString& user) {
  db::Recordset rs = c.Query("select 메모 from 화주하루메모 where 날짜 = ? and 작성자 = ?", {date, user});
  // No row gives a null text, and the memo is trimmed on read as well as on save.
  return rs.IsEOF() ? QString() : rs["메모"].text().trimmed();
}

void SaveMemo(db::Connection& c, const QString& date, const QString& user, const QString& memo) {
  // A second save for the same date and user replaces the memo. ON CONFLICT needs a unique key on
  // 날짜 and 작성자.
  c.Execute(
      "INSERT INTO 화주하루메모 (날짜, 작성자, 메모) VALUES (?, ?, ?) "
      "ON CONFLICT (날짜, 작성자) DO UPDATE SET 메모 = excluded.메모",
      {date, user, memo.trimmed()});
}

}  // namespace intake
