#include "dispatch/DispatchStore.h"

#include <QStringList>
#include <algorithm>
#include <optional>

#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "shell/DayNumbers.h"
#include "shell/SharedState.h"

namespace dispatch {

namespace {

const QString kDispatchKind = QStringLiteral("(배차일보)");

// The columns the record write sets, in order; the audit pair depends on new or edit.
const QStringList kRecordColumns = {
    "날짜",   "매출처", "매입처",   "차량번호", "차량여부", "상차지",   "하차지",       "차량톤수",
    "차종",   "중량",   "품목",     "비고",     "차량연락처", "매출금액", "매입금액",   "매출부가세",
    "매입부가세", "착불금", "수수료", "보관료",   "입력자",   "입금일",   "출금일",       "입금액",
    "출금액", "예금주", "인수증",   "메모",     "완결여부", "길이",     "입금일련번호", "출금일련번호",
    "은행명", "계좌번호", "상차일자", "하차일자"};

QVariant LinkValue(qint64 n) { return n > 0 ? QVariant(n) : QVariant(QMetaType(QMetaType::LongLong)); }

// The numbered tables and their counters; only these are spliced into the statements.
const numbering::DayCounter kCounters[] = {{"배차일보", "배차일보번호", "마지막번호", false, false},
                                           {"화주배차일보", "화주배차일보번호", "마지막번호", false, false},
                                           {"화물정보", "화물정보번호", "마지막번호", false, false}};

const numbering::DayCounter& CounterOf(const QString& table) {
  for (const numbering::DayCounter& d : kCounters)
    if (table == QString::fromUtf8(d.table)) return d;
  throw db::Error(db::kErrCommand, "번호를 매길 수 없는 표: " + table);
}

}  // namespace

QString NumberByDate(db::Connection& c, const QString& table, const QString& provisionalKey) {
  CounterOf(table);
  db::Recordset row = c.Query("select 날짜 from " + table + " where 일련번호 = ?", {provisionalKey});
  if (row.IsEOF()) throw db::Error(db::kErrCommand, "번호를 매길 " + table + "가 없습니다.");
  return NumberOnDate(c, table, provisionalKey, row["날짜"].text());
}

namespace {
// The day a row of `table` is numbered on.
QDate NumberingDay(const QString& table, const QString& date) {
  const QDate day = text::ParseDate(date);
  if (!day.isValid()) throw db::Error(db::kErrCommand, table + "의 날짜가 올바르지 않습니다: " + date);
  return day;
}
}  // namespace

QString NumberOnDate(db::Connection& c, const QString& table, const QString& provisionalKey, const QString& date) {
  const numbering::DayCounter& counter = CounterOf(table);
  return numbering::NumberOnDay(c, counter, provisionalKey, NumberingDay(table, date));
}

namespace {

// Runs a step in the caller's transaction, or in one of its own.
template <class F>
auto InTransaction(db::Connection& c, F&& step) {
  if (c.InTransaction()) return step();
  db::Transaction t(c);
  auto result = step();
  t.Commit();
  return result;
}

bool Exists(db::Connection& c, const QString& sql, const QVariantList& params) { return !c.Query(sql, params).IsEOF(); }

// The receipt or the payment side of a record's money rows.
struct MoneySide {
  qint64 kept;
  QString date;
  qint64 amount;
  int kind;              // 구분: 0 receipt, 1 payment
  QString counterparty;
  QString link;          // the link column of 배차일보 (one of two fixed names)
  bool rewriteSetsUser;
};

// Every column of 배차일보 that names a money row.
const char* kLinksTo = "(입금일련번호 = ? or 출금일련번호 = ? or 입금결제번호 = ? or 출금결제번호 = ?)";

// True when another record than `key` links the row too (one row of a settlement of several).
bool LinkedElsewhere(db::Connection& c, qint64 row, const QString& key) {
  return Exists(c, QString("select 일련번호 from 배차일보 where %1 and 일련번호 <> ? LIMIT 1").arg(kLinksTo),
                {row, row, row, row, key});
}

// One money side's columns in the record, and how each is compared.
using Field = QString DispatchRecord::*;
struct SideField {
  const char* column;
  Field field;
  enum Kind { Text, Amount, Date } kind;
};
const SideField kReceiptSide[] = {{"매출처", &DispatchRecord::매출처, SideField::Text},
                                  {"매출금액", &DispatchRecord::매출금액, SideField::Amount},
                                  {"보관료", &DispatchRecord::보관료, SideField::Amount},
                                  {"입금일", &DispatchRecord::입금일, SideField::Date},
                                  {"입금액", &DispatchRecord::입금액, SideField::Amount}};
const SideField kPaymentSide[] = {{"매입처", &DispatchRecord::매입처, SideField::Text},
                                  {"차량번호", &DispatchRecord::차량번호, SideField::Text},
                                  {"매입금액", &DispatchRecord::매입금액, SideField::Amount},
                                  {"수수료", &DispatchRecord::수수료, SideField::Amount},
                                  {"출금일", &DispatchRecord::출금일, SideField::Date},
                                  {"출금액", &DispatchRecord::출금액, SideField::Amount}};

QString DateOrEmpty(const QString& d) {
  const QDate date = text::ParseDate(d.trimmed());
  return date.isValid() ? text::DateText(date) : QString("");
}

template <size_t N>
bool SameSide(const SideField (&side)[N], const DispatchRecord& a, const DispatchRecord& b) {
  for (const SideField& f : side) {
    const QString &x = a.*f.field, &y = b.*f.field;
    const bool same = f.kind == SideField::Amount ? Amount(x) == Amount(y)
                      : f.kind == SideField::Date ? DateOrEmpty(x) == DateOrEmpty(y)
                                                  : x == y;
    if (!same) return false;
  }
  return true;
}

template <size_t N>
QStringList Columns(const SideField (&side)[N]) {
  QStringList out;
  for (const SideField& f : side) out << QString::fromUtf8(f.column);
  return out;
}

// Before a record is replaced: a side the panel left as it was loaded takes what is stored now, with its
// stored link; a change to a side that a settlement holds is refused. Returns the refusal, or "".
QString FollowStoredSides(db::Connection& c, SaveInput& in, const QString& key) {
  const db::Recordset stored = c.Query("select * from 배차일보 where 일련번호 = ?", {key});
  if (stored.IsEOF()) return {};  // the replace reports the record as gone
  DispatchRecord now;
  LoadDispatchRow(stored, now);
  now = WithoutNulls(now);
  const DispatchRecord& base = in.loaded ? *in.loaded : now;
  const SettledSides settled = SettledSidesOf(stored);
  const bool receiptKept = SameSide(kReceiptSide, in.record, base);
  const bool paymentKept = SameSide(kPaymentSide, in.record, base);
  if ((settled.receipt && !receiptKept) || (settled.payment && !paymentKept)) return kSettledRecordRefusal;
  if (receiptKept) {
    for (const SideField& f : kReceiptSide) in.record.*f.field = now.*f.field;
    in.loadedReceiptNo = stored["입금일련번호"].toInt64();
  }
  if (paymentKept) {
    for (const SideField& f : kPaymentSide) in.record.*f.field = now.*f.field;
    in.loadedPaymentNo = stored["출금일련번호"].toInt64();
  }
  return {};
}

void SyncSide(db::Connection& c, const MoneySide& s, const QString& key, const QString& month, const QString& memo,
              const SaveContext& ctx) {
  if (s.kept > 0) {
    const bool shared = LinkedElsewhere(c, s.kept, key);
    if (!s.date.isEmpty()) {
      // A row of a settlement of several records keeps the settlement's figures.
      if (s.amount == 0 || shared) return;
      QString sql =
          "UPDATE 수불자료 SET 날짜 = ?, 배차월 = ?, 구분 = ?, 거래처명 = ?, 수금구분 = 2, 금액 = ?, 메모 = ?";
      QVariantList p{s.date, month, s.kind, s.counterparty, s.amount, memo};
      if (s.rewriteSetsUser) {
        sql += ", 처리자아이디 = ?, 처리자명 = ?";
        p << ctx.loginId << ctx.userName;
      }
      c.Execute(sql + " WHERE 일련번호 = ?", p << s.kept);
      return;
    }
    // No date: the record's row goes; a shared row stays for the other records, only this link goes.
    if (!shared) c.Execute("delete from 수불자료 where 일련번호 = ?", {s.kept});
    c.Execute(QString("UPDATE 배차일보 SET %1 = NULL where 일련번호 = ?").arg(s.link), {key});
    return;
  }
  if (s.amount == 0) return;
  c.Execute(
      "INSERT INTO 수불자료 (날짜, 배차월, 구분, 거래처명, 수금구분, 금액, 메모, 처리자아이디, 처리자명) "
      "VALUES (?, ?, ?, ?, 2, ?, ?, ?, ?)",
      {s.date, month, s.kind, s.counterparty, s.amount, memo, ctx.loginId, ctx.userName});
  const qint64 row = c.LastInsertId();
  c.Execute(QString("UPDATE 배차일보 SET %1 = ? where 일련번호 = ?").arg(s.link), {row, key});
}

}  // namespace

SettledSides SettledSidesOf(const db::Recordset& stored) {
  return {stored["입금결제번호"].toInt64() > 0, stored["출금결제번호"].toInt64() > 0};
}

QStringList ReceiptSideColumns() { return Columns(kReceiptSide); }
QStringList PaymentSideColumns() { return Columns(kPaymentSide); }

QString ProvisionalKey() { return QString(gWorkstationId.str()).remove('-').trimmed(); }

qint64 Amount(const QString& text) { return text::FieldAmount(text); }

DispatchRecord WithoutNulls(DispatchRecord r) {
  for (int n = 1; n <= 30; ++n)
    if (r.Item(n)->isNull()) *r.Item(n) = QLatin1String("");
  return r;
}

SaveContext SaveContext::Current() {
  return {ProvisionalKey(), gLoginId, gUserName, sys::Now().toString("yyyy-MM-dd HH:mm:ss")};
}

QString usp_배차일보저장(db::Connection& c, const QString& provisionalKey) {
  return InTransaction(c, [&] { return NumberByDate(c, "배차일보", provisionalKey); });
}

void usp_배차일보수정(db::Connection& c, const QString& provisionalKey, const QString& key) {
  InTransaction(c, [&] {
    db::Recordset p = c.Query("select * from 배차일보 where 일련번호 = ?", {provisionalKey});
    if (p.IsEOF()) throw db::Error(db::kErrCommand, "수정할 내용이 없습니다.");
    if (!Exists(c, "select 일련번호 from 배차일보 where 일련번호 = ?", {key}))
      throw db::Error(db::kErrCommand, "수정할 배차일보(" + key + ")가 없습니다. 다른 곳에서 삭제되었습니다.");
    QStringList sets;
    QVariantList values;
    for (const QString& col : kRecordColumns + QStringList{"수정자", "수정시각"}) {
      if (col == "완결여부") continue;  // settled elsewhere: an edit does not un-settle
      sets << col + " = ?";
      values << p[col].variant();
    }
    c.Execute("UPDATE 배차일보 SET " + sets.join(", ") + " WHERE 일련번호 = ?", values << key);
    c.Execute("delete from 배차일보 where 일련번호 = ?", {provisionalKey});
    return 0;
  });
}

void usp_배차일보삭제(db::Connection& c, const QString& provisionalKey, const QString& key) {
  c.Execute("delete from 배차일보 where 일련번호 = ? or 일련번호 = ?", {key, provisionalKey});
}

namespace {

SaveResult SaveOnce(db::Connection& company, const SaveInput& input, const SaveContext& ctx, bool sharedRowsInside,
                    const QList<FollowUp::Kind>& followUps, RecordedFollowUps& recorded) {
  SaveInput in = input;
  in.record = WithoutNulls(input.record);
  const DispatchRecord& r = in.record;
  SaveResult result;
  result.isNew = in.key.trimmed().isEmpty();
  // A new record's statements are the same at every save, each naming what it reads: parsed and planned
  // once on the connection.
  std::optional<db::Connection::KeptPlans> kept;
  if (result.isNew) kept.emplace(company);
  db::Transaction t(company);
  // A write first: on SQLite the transaction then holds the write lock from its start.
  company.Execute("delete from 배차일보 where 일련번호 = ?", {ctx.provisionalKey});
  if (!result.isNew) {
    result.refusal = FollowStoredSides(company, in, in.key.trimmed());
    if (!result.refusal.isEmpty()) return result;
  }
  result.purchaseIsVehicle = Exists(company, "select 차량번호 from 차량정보 where 차량번호 = ?", {r.매입처});
  const QVariantList values{r.날짜,
                            r.매출처,
                            r.매입처,
                            r.차량번호,
                            result.purchaseIsVehicle ? 1 : 0,
                            r.상차지,
                            r.하차지,
                            r.차량톤수,
                            r.차종,
                            r.중량,
                            r.품목,
                            r.비고,
                            r.차량연락처,
                            Amount(r.매출금액),
                            Amount(r.매입금액),
                            0,
                            0,
                            Amount(r.착불금),
                            Amount(r.수수료),
                            Amount(r.보관료),
                            r.입력자,
                            r.입금일,
                            r.출금일,
                            Amount(r.입금액),
                            Amount(r.출금액),
                            r.예금주,
                            r.인수증,
                            r.메모,
                            0,
                            r.길이,
                            LinkValue(in.loadedReceiptNo),
                            LinkValue(in.loadedPaymentNo),
                            r.은행명,
                            r.계좌번호,
                            r.상차일자,
                            r.하차일자};
  const QStringList audit = result.isNew ? QStringList{"작성자", "작성시각"} : QStringList{"수정자", "수정시각"};
  const QStringList cols = QStringList{"일련번호"} + kRecordColumns + audit;
  QStringList marks;
  for (int i = 0; i < cols.size(); ++i) marks << "?";
  company.Execute("INSERT INTO 배차일보 (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")",
                  QVariantList{ctx.provisionalKey} + values + QVariantList{ctx.loginId, ctx.now});
  if (result.isNew) {
    // Everything of a new record is written under the provisional key first; its number comes last, so
    // the date's counter row, which every workstation numbering on that date waits for, is held only by
    // the renaming and the commit.
    RegisterEntryNames(company, r);
    if (sharedRowsInside) WriteSharedRows(company, r);
    SyncReceiptPaymentRows(company, in, ctx.provisionalKey, ctx);
    recorded = RecordFollowUps(company, followUps, r, in.companyId, ctx.provisionalKey);
    result.key = numbering::NumberOnDayAndCommit(company, t, CounterOf("배차일보"), ctx.provisionalKey,
                                                 NumberingDay("배차일보", r.날짜),
                                                 SeenAtCommit(recorded.mine, numbering::kCounterTaken));
    return result;
  }
  result.key = in.key.trimmed();
  usp_배차일보수정(company, ctx.provisionalKey, result.key);
  company.Execute(
      "UPDATE 화주배차일보 SET 날짜 = ?, 매출처 = ?, 매입처 = ?, 상차지 = ?, 하차지 = ?, 차량톤수 = ?, 차종 = ?, "
      "중량 = ?, 품목 = ?, 차량번호 = ?, 차량여부 = ?, 비고 = ?, 차량연락처 = ?, 매출금액 = ?, 매입금액 = ?, "
      "착불금 = ?, 수수료 = ?, 메모 = ?, 입력자 = ?, 작성자 = ? WHERE 배차전표 = ?",
      {r.날짜, r.매출처, r.매입처, r.상차지, r.하차지, r.차량톤수, r.차종, r.중량, r.품목, r.차량번호,
       result.purchaseIsVehicle ? 1 : 0, r.비고, r.차량연락처, Amount(r.매출금액), Amount(r.매입금액),
       Amount(r.착불금), Amount(r.수수료), r.메모, r.입력자, ctx.loginId, result.key});
  RegisterEntryNames(company, r);
  if (sharedRowsInside) WriteSharedRows(company, r);
  SyncReceiptPaymentRows(company, in, result.key, ctx);
  recorded = RecordFollowUps(company, followUps, r, in.companyId, ctx.provisionalKey);
  const numbering::AlongTheNumber seen = SeenAtCommit(recorded.mine, {});
  if (seen.parts.isEmpty()) t.Commit();
  else t.CommitWith("with " + seen.parts + " select 1", seen.values);
  return result;
}

}  // namespace

QString UnfinishedFollowUpsMessage(const SaveResult& saved) {
  return QStringLiteral("배차일보를 저장했습니다. (일련번호 %1)\r\n"
                        "다음은 아직 반영하지 못했습니다: %2\r\n"
                        "잠시 후 다시 반영하니 이 배차를 다시 입력하지 마십시오.")
      .arg(saved.key, FollowUpWords(saved.unfinished));
}

SaveResult SaveDispatchRecord(db::Connection& company, const SaveInput& input, const SaveContext& ctx,
                              FollowUpQueue* queue) {
  const bool inside = !SharedRowsAfterCommit(company);
  const QList<FollowUp::Kind> kinds = FollowUpKinds(company, WithoutNulls(input.record), input.central, input.companyId);
  // A save the server ended to break a deadlock, or whose number was stored by other means meanwhile,
  // left nothing behind: it simply runs again.
  RecordedFollowUps recorded;
  SaveResult result = db::RunAgainAfterConflict(
      company, [&] { return SaveOnce(company, input, ctx, inside, kinds, recorded); }, true);
  if (!result.refusal.isEmpty() || company.InTransaction()) return result;
  // The record stands: what follows it is reported beside it, never as a failed save.
  FollowUpQueue own;
  result.unfinished = WriteAfterCommit(queue ? *queue : own, company, input.central, recorded);
  return result;
}

void RegisterEntryNames(db::Connection& c, const DispatchRecord& r) {
  // Each name goes in only where it is missing, in one statement: two workstations registering the same
  // new name at the same moment both save. The clients go in the order of their names on every
  // workstation, so two saves registering each other's new names wait for one another instead of
  // deadlocking. A name already known, as either kind of client, is left as it stands.
  QList<QPair<QString, int>> clients;
  if (!r.매출처.isEmpty()) clients.append({r.매출처, 0});
  if (!r.매입처.isEmpty() && r.매입처 != r.매출처) clients.append({r.매입처, 1});
  std::sort(clients.begin(), clients.end());
  for (const auto& [name, kind] : clients)
    c.Execute("insert into 거래처정보 (거래처명, 거래처구분, 부가세사용) values (?, ?, 1) on conflict (거래처명) do nothing",
              {name, kind});
  const QString names[3] = {r.상차지, r.하차지, r.품목};
  for (int kind = 1; kind <= 3; ++kind) {
    const QString& name = names[kind - 1];
    if (name.isEmpty()) continue;
    const QString k = QString::number(kind);
    c.Execute("insert into 발지착지품목 (구분, 명칭) select " + k + ", ? where not exists "
              "(select 1 from 발지착지품목 where 구분 = " + k + " and 명칭 = ?)",
              {name, name});
  }
}

void SyncReceiptPaymentRows(db::Connection& c, const SaveInput& in, const QString& key, const SaveContext& ctx) {
  const DispatchRecord& r = in.record;
  QString memo = r.날짜 + kDispatchKind;
  if (r.차량번호.isEmpty()) {
    if (!r.비고.isEmpty()) memo += " " + r.비고;
    if (!r.예금주.isEmpty()) memo += "/" + r.예금주;
  }
  const QString month = r.날짜.left(7);
  // A record saved for the first time has no settlement yet.
  const SettledSides settled =
      in.key.trimmed().isEmpty()
          ? SettledSides{}
          : SettledSidesOf(c.Query("select 입금결제번호, 출금결제번호 from 배차일보 where 일련번호 = ?", {key}));
  if (!settled.receipt)
    SyncSide(c, {in.loadedReceiptNo, r.입금일, Amount(r.입금액), 0, r.매출처, "입금일련번호", false}, key, month,
             memo, ctx);
  if (!settled.payment)
    SyncSide(c,
             {in.loadedPaymentNo, r.출금일, Amount(r.출금액), 1, r.매입처.isEmpty() ? r.차량번호 : r.매입처,
              "출금일련번호", true},
             key, month, memo, ctx);
}

namespace {

void DeleteOnce(db::Connection& company, const QString& key, qint64 receiptNo, qint64 paymentNo,
                const QString& provisionalKey) {
  db::Transaction t(company);
  const db::Recordset settlements =
      company.Query("select 입금결제번호, 출금결제번호 from 배차일보 where 일련번호 = ?", {key});
  const qint64 rows[] = {receiptNo, paymentNo, settlements["입금결제번호"].toInt64(),
                         settlements["출금결제번호"].toInt64()};
  usp_배차일보삭제(company, provisionalKey, key);
  company.Execute("UPDATE 화주배차일보 SET 배차전표 = NULL where 배차전표 = ?", {key});
  for (qint64 row : rows) {
    if (row <= 0) continue;
    // A row of a settlement of several records stays while other records link it.
    if (!Exists(company, QString("select 일련번호 from 배차일보 where %1 LIMIT 1").arg(kLinksTo), {row, row, row, row}))
      company.Execute("delete from 수불자료 where 일련번호 = ?", {row});
  }
  t.Commit();
}

}  // namespace

void DeleteDispatchRecord(db::Connection& company, const QString& key, qint64 receiptNo, qint64 paymentNo,
                          const QString& provisionalKey) {
  db::RunAgainAfterConflict(company, [&] { DeleteOnce(company, key, receiptNo, paymentNo, provisionalKey); });
}

}  // namespace dispatch
