#include "dispatch/DispatchStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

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

// An unset text is stored as empty text, never as NULL.
DispatchRecord WithoutNulls(DispatchRecord r) {
  for (int n = 1; n <= 30; ++n)
    if (r.Item(n)->isNull()) *r.Item(n) = QLatin1String("");
  return r;
}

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

// The rows that saves of the same client, route and goods or of the same vehicle share: the rate and the
// vehicle. On PostgreSQL a row that a statement changes stays locked to its transaction's end; changed
// inside the save, it would stay locked while the save waits its turn for the day's number and for the
// commit, and every save of the same rate or vehicle would queue behind that whole wait. There they are
// written once the record is committed, each by one statement of its own, which holds the row only for
// that statement. SQLite has one writer at a time, so they stay in the save; inside a caller's unit too.
bool SharedRowsAfterCommit(const db::Connection& c) { return c.IsPostgres() && !c.InTransaction(); }

void WriteSharedRows(db::Connection& c, const DispatchRecord& r) {
  RegisterVehicle(c, r);
  UpsertRate(c, r);
}

bool RateApplies(const DispatchRecord& r) { return Amount(r.매출금액) != 0 && Amount(r.매입금액) != 0; }

QString MemberPhone(const DispatchRecord& r) { return QString(r.차량연락처).remove('-').remove(')'); }

// A save's own follow-ups, and every follow-up pending at its save (its own included).
struct Recorded {
  QList<FollowUp> mine, found;
};
Recorded RecordFollowUps(db::Connection& c, const QList<FollowUp::Kind>& kinds, const DispatchRecord& r,
                         const QString& companyId, const QString& station);

SaveResult SaveOnce(db::Connection& company, const SaveInput& input, const SaveContext& ctx, bool sharedRowsInside,
                    const QList<FollowUp::Kind>& followUps, Recorded& recorded) {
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
                                                 NumberingDay("배차일보", r.날짜));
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
  t.Commit();
  return result;
}

// How long a follow-up waits for a row that another session holds. Another save holds it for one
// statement; a session that holds it longer is not waited for: the follow-up is tried again later, and
// a retry, which runs while the user works, waits hardly at all.
constexpr int kFirstTryWaitMs = 1000;
constexpr int kRetryWaitMs = 100;

// While it lives, a statement on the embedded engine waits at most the time set for another program's
// lock (its busy wait, a setting of the connection); the connection's own limit comes back after.
class LockWait {
 public:
  explicit LockWait(db::Connection& c) : c_(c) {}
  ~LockWait() {
    if (original_.isNull() || c_.IsLost() || !c_.IsOpen()) return;  // a connection opened again has its own
    try {
      Apply(original_.toInt());
    } catch (const std::exception&) {
    }
  }
  LockWait(const LockWait&) = delete;
  LockWait& operator=(const LockWait&) = delete;

  void Set(int ms) {
    if (ms == current_) return;
    if (original_.isNull()) original_ = c_.Scalar("PRAGMA busy_timeout").text();
    Apply(ms);
    current_ = ms;
  }

 private:
  void Apply(int ms) { c_.Execute(QString("PRAGMA busy_timeout = %1").arg(ms)); }
  db::Connection& c_;
  QString original_;
  int current_ = -1;
};

QString RecordText(const DispatchRecord& r) {
  QJsonArray items;
  for (int n = 1; n <= 30; ++n) items << *r.Item(n);
  return QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact));
}

DispatchRecord RecordOf(const QString& text) {
  const QJsonArray items = QJsonDocument::fromJson(text.toUtf8()).array();
  DispatchRecord r;
  for (int n = 1; n <= 30; ++n) *r.Item(n) = items.at(n - 1).toString(QLatin1String(""));
  return r;
}

// What the row a follow-up writes holds now, in the form the follow-ups compare and keep (json text):
// read in its record's transaction as what the save saw (이전), and by the follow-up from the row itself.
// The member vehicle only fills what its row lacks, so it compares with nothing.
QString RowValues(FollowUp::Kind kind, const QString& table) {
  switch (kind) {
    case FollowUp::Kind::Vehicle:
      return QString("json_build_array(%1.전화번호, %1.은행명, %1.계좌번호)::text").arg(table);
    case FollowUp::Kind::Rate: return QString("json_build_array(%1.매출금액, %1.매입금액)::text").arg(table);
    case FollowUp::Kind::MemberVehicle: break;
  }
  return "null";
}

const QString kRateWhere = QStringLiteral("거래처명 = ? and 상차지 = ? and 하차지 = ? and 품목 = ?");

QString LookSelect(FollowUp::Kind kind) {
  switch (kind) {
    case FollowUp::Kind::Vehicle:
      return "(select " + RowValues(kind, "차량정보") + " from 차량정보 where 차량번호 = ?)";
    case FollowUp::Kind::Rate:
      return "(select " + RowValues(kind, "단가표") + " from 단가표 where " + kRateWhere + " order by 일련번호 limit 1)";
    case FollowUp::Kind::MemberVehicle: break;
  }
  return "null";
}

QVariantList RateKey(const DispatchRecord& r) { return {r.매출처, r.상차지, r.하차지, r.품목}; }

QVariantList LookParams(const FollowUp& f) {
  switch (f.kind) {
    case FollowUp::Kind::Vehicle: return {f.record.차량번호};
    case FollowUp::Kind::Rate: return RateKey(f.record);
    case FollowUp::Kind::MemberVehicle: break;
  }
  return {};
}

// The columns of a follow-up as the writers read them; pending while its save's 순번 is not done (반영).
const QString kFollowUpColumns = QStringLiteral("일련번호, 종류, 내용, 회사아이디, 단말, 순번");
const QString kPending = QStringLiteral("반영 < 순번");

QList<FollowUp> PendingOf(db::Recordset rs) {
  QList<FollowUp> out;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const int kind = int(rs["종류"].num());
    if (kind < 0 || kind > 2) continue;
    FollowUp f{FollowUp::Kind(kind), RecordOf(rs["내용"].text()), rs["회사아이디"].text()};
    f.id = rs["일련번호"].toInt64();
    f.turn = int(rs["순번"].num());
    f.station = rs["단말"].text();
    out << f;
  }
  return out;
}

// The save's follow-ups go in with its record, the last statement before its numbering: each takes its
// row's 배차후속 row (one per vehicle, rate key or member), counts itself there and holds it to the commit,
// so a later save of the same row waits for this one's commit and counts after it. The rows are taken in
// the order of their kinds, the same in every save, and a save waits for no other row while it holds
// them but the day's counter, which its holder frees with its commit. The others pending are read on the
// way, for the save to write after its commit: on a server all in one round trip.
Recorded RecordFollowUps(db::Connection& c, const QList<FollowUp::Kind>& kinds, const DispatchRecord& r,
                         const QString& companyId, const QString& station) {
  Recorded out;
  for (FollowUp::Kind kind : kinds) {
    FollowUp f{kind, r, companyId};
    f.station = station;
    out.mine << f;
  }
  const QString pending = "select " + kFollowUpColumns + " from 배차후속 where " + kPending;
  if (out.mine.isEmpty()) {
    out.found = PendingOf(c.Query(pending + " order by 일련번호"));
    return out;
  }
  const QString content = RecordText(r);
  const QString insert = "insert into 배차후속 (종류, 열쇠, 내용, 이전, 회사아이디, 단말) ";
  const QString counted =
      " on conflict (종류, 열쇠) do update set 순번 = 배차후속.순번 + 1, 내용 = excluded.내용, 이전 = excluded.이전, "
      "회사아이디 = excluded.회사아이디, 단말 = excluded.단말";
  const auto values = [&](const FollowUp& f) {
    return QVariantList{f.Key(), content} + LookParams(f) + QVariantList{db::NotNull(companyId), db::NotNull(station)};
  };
  if (c.IsPostgres()) {
    const db::Connection::KeptPlans kept(c);
    QStringList selects;
    QVariantList params;
    for (const FollowUp& f : out.mine) {
      selects << "select " + QString::number(int(f.kind)) + ", ?, ?, " + LookSelect(f.kind) + ", ?, ?";
      params << values(f);
    }
    const db::Recordset rows =
        c.Query("with u as (" + insert + selects.join(" union all ") + counted + " returning " + kFollowUpColumns +
                    ") select " + kFollowUpColumns + " from u union all select " + kFollowUpColumns +
                    " from 배차후속 where " + kPending + " and 일련번호 not in (select 일련번호 from u) order by 1",
                params);
    out.found = PendingOf(rows);
    for (FollowUp& f : out.mine)
      for (const FollowUp& row : out.found)
        if (row.kind == f.kind && row.Key() == f.Key()) {
          f.id = row.id;
          f.turn = row.turn;
        }
    return out;
  }
  // One workstation writes the embedded file at a time: no other save counts between these statements.
  for (FollowUp& f : out.mine) {
    c.Execute(insert + "values (" + QString::number(int(f.kind)) + ", ?, ?, " + LookSelect(f.kind) + ", ?, ?)" + counted,
              values(f));
    const db::Recordset row = c.Query("select 일련번호, 순번 from 배차후속 where 종류 = ? and 열쇠 = ?", {int(f.kind), f.Key()});
    f.id = row["일련번호"].toInt64();
    f.turn = int(row["순번"].num());
  }
  out.found = PendingOf(c.Query(pending + " order by 일련번호"));
  return out;
}

// On a server a follow-up's wait for a row another session holds goes with its statement: a setting of
// the statement's own transaction, taken before its first lock, so no round trip sets it or puts it back.
// Its commit need not wait for the disk either: the follow-up's row went to disk with its record, and a
// crash that takes this commit takes every later one, so the follow-up is still pending, and written
// again, onto the row as it was.
const QString kWaitFirst = QStringLiteral(
    "t as materialized (select set_config('synchronous_commit', 'off', true), set_config('lock_timeout', ?, true) as s)");
const QString kAfterWait = QStringLiteral(" and (select count(*) from t) >= 0");

// The statement that writes the due follow-ups of the company database, each a few parts named by its
// place in it, with what it tells of each: whether its save was still the row's last and not done
// (claimedN), whether its 배차후속 row was held by another session (seenN without claimedN: the save of a
// newer value holds it to its commit, and this one does not wait for that), and whether it is done now
// (doneN). A vehicle's or a rate's follow-up writes only while its save is the row's last, and only
// where the row holds what that save saw there (이전) or what the last follow-up wrote (반영값); on a row
// holding anything else a newer value stands and the follow-up is done all the same. The row it writes
// is locked before its 배차후속 row: it never holds the 배차후속 row, which a save of the same row needs,
// while it waits for a session that holds the vehicle or the rate. A row that the statement cannot see
// yet (written since it began) leaves the follow-up not done; run again, it sees the row, and with
// `settle` a row that is gone since the save saw it stays gone. A member vehicle's follow-up is only
// asked whether it is still due (dueN) and how its vehicle is registered (kindN): it is copied on the
// central catalog.
class CompanyWrite {
 public:
  explicit CompanyWrite(int waitMs) : waitMs_(waitMs) {}

  void AddShared(const FollowUp& f, bool settle) {
    const QString n = QString::number(parts_++);
    const QString v = "v" + n, fr = "f" + n, w = "w" + n, i = "i" + n, d = "d" + n;
    const DispatchRecord& r = f.record;
    const bool vehicle = f.kind == FollowUp::Kind::Vehicle;
    const QString table = vehicle ? "차량정보" : "단가표";
    const QString where = vehicle ? "차량번호 = ?" : kRateWhere;
    const QVariantList key = vehicle ? QVariantList{r.차량번호} : RateKey(r);
    const QVariantList written = vehicle ? QVariantList{r.차량연락처, r.예금주, r.계좌번호}
                                         : QVariantList{Amount(r.매출금액), Amount(r.매입금액)};
    const QString sets = vehicle ? "전화번호 = ?, 은행명 = ?, 계좌번호 = ?" : "매출금액 = ?, 매입금액 = ?";
    const QString insert = vehicle ? "insert into 차량정보 (차량번호, 전화번호, 부가세사용, 차량구분, 은행명, 계좌번호) "
                                     "select ?, ?, 1, 1, ?, ? from " + fr
                                   : "insert into 단가표 (거래처명, 상차지, 하차지, 품목, 매출금액, 매입금액) "
                                     "select ?, ?, ?, ?, ?, ? from " + fr;
    const QVariantList inserted = vehicle ? QVariantList{r.차량번호, r.차량연락처, r.예금주, r.계좌번호}
                                          : RateKey(r) + QVariantList{Amount(r.매출금액), Amount(r.매입금액)};
    const QString keep = vehicle ? "json_build_array(?::text, ?::text, ?::text)::text"
                                 : "json_build_array(?::bigint, ?::bigint)::text";
    // v is read (and its rows locked) by the first look at f's row, before f's row is locked.
    if (ctes_.isEmpty() && waitMs_ >= 0) {
      ctes_ << kWaitFirst;
      params_ << QString::number(waitMs_);
    }
    ctes_ << v + " as (select 1 from " + table + " where " + where + (waitMs_ >= 0 ? kAfterWait : QString()) +
                 " for update)"
          << fr + " as (select 일련번호, 이전, 반영값 from 배차후속 where 일련번호 = ? and 순번 = ? and " + kPending +
                 " and (select count(*) from " + v + ") >= 0 for update skip locked)"
          << w + " as (update " + table + " set " + sets + " from " + fr + " where " + where + " and " +
                 RowValues(f.kind, table) + " in (" + fr + ".이전, " + fr + ".반영값) returning 1)"
          << i + " as (" + insert + " where " + fr + ".이전 is null and " + fr + ".반영값 is null and not exists "
                 "(select 1 from " + v + ")" + (vehicle ? " on conflict (차량번호) do nothing" : "") + " returning 1)"
          << d + " as (update 배차후속 set 반영 = 배차후속.순번, 반영값 = case when exists (select 1 from " + w +
                 ") or exists (select 1 from " + i + ") then " + keep + " else 배차후속.반영값 end from " + fr +
                 " where 배차후속.일련번호 = " + fr + ".일련번호 and (exists (select 1 from " + v +
                 ") or exists (select 1 from " + i + ") or ?) returning 1)";
    params_ << key << f.id << f.turn << written << key << inserted << written << settle;
    answers_ << "(select count(*) from " + fr + ") as claimed" + n << "(select count(*) from " + d + ") as done" + n
             << "(select count(*) from 배차후속 where 일련번호 = ? and 순번 = ? and " + kPending + ") as seen" + n;
    answerParams_ << f.id << f.turn;
    if (vehicle) inserts_.insert(r.차량번호, i);
    ids_ << f.id;
  }

  void AddMember(const FollowUp& f) {
    const QString n = QString::number(parts_++);
    // A vehicle this statement registers is not in its view of 차량정보: its insert tells it.
    const QString inserted = inserts_.contains(f.record.차량번호)
                                 ? "(select 1 from " + inserts_.value(f.record.차량번호) + ")"
                                 : QStringLiteral("null");
    answers_ << "(select count(*) from 배차후속 where 일련번호 = ? and 순번 = ? and " + kPending + ") as due" + n
             << "coalesce((select 차량구분 from 차량정보 where 차량번호 = ?), " + inserted + ") as kind" + n;
    answerParams_ << f.id << f.turn << f.record.차량번호;
    ids_ << f.id;
  }

  // What it tells, by the follow-ups' rows.
  struct Told {
    bool done = false;       // a vehicle or rate: written, needless or left to a newer value
    bool held = false;       // a vehicle or rate: its 배차후속 row is another session's now, a newer save's
    bool due = false;        // a member: still to copy
    bool registered = false;  // a member: its vehicle is registered as one to copy
  };
  QHash<qint64, Told> Run(db::Connection& c) const {
    const QString with = ctes_.isEmpty() ? QString() : "with " + ctes_.join(", ") + " ";
    const db::Recordset rs = c.Query(with + "select " + answers_.join(", "), params_ + answerParams_);
    QHash<qint64, Told> out;
    for (int n = 0; n < ids_.size(); ++n) {
      const QString k = QString::number(n);
      Told t;
      if (!rs["done" + k].isNull()) {
        const bool claimed = rs["claimed" + k].num() > 0;
        t.held = !claimed && rs["seen" + k].num() > 0;
        t.done = (!claimed && !t.held) || rs["done" + k].num() > 0;
      }
      t.due = rs["due" + k].num() > 0;
      t.registered = rs["kind" + k].num() == 1;
      out.insert(ids_[n], t);
    }
    return out;
  }

 private:
  int waitMs_;
  int parts_ = 0;
  QStringList ctes_, answers_;
  QVariantList params_, answerParams_;
  QHash<QString, QString> inserts_;
  QList<qint64> ids_;
};

// Marks a member vehicle's follow-up done once its copy is on the central catalog. The mark need not wait
// for the disk: should a crash take it, the follow-up is still pending, and copying again fills nothing.
void MarkMemberDone(db::Connection& company, const FollowUp& f, int waitMs) {
  if (waitMs >= 0)
    company.Execute("with " + kWaitFirst +
                        " update 배차후속 set 반영 = ? where 일련번호 = ? and 반영 < ? and exists (select 1 from t)",
                    {QString::number(waitMs), f.turn, f.id, f.turn});
  else
    company.Execute("update 배차후속 set 반영 = ? where 일련번호 = ? and 반영 < ?", {f.turn, f.id, f.turn});
}

// Whether the follow-up's save is still its row's last and not done; a failure to tell counts as due.
bool StillDue(db::Connection& company, const FollowUp& f) {
  try {
    return !company.Query("select 1 from 배차후속 where 일련번호 = ? and 순번 = ? and " + kPending, {f.id, f.turn}).IsEOF();
  } catch (const std::exception&) {
    return true;
  }
}

QString FailureText(const std::exception& e) {
  const auto* dbError = dynamic_cast<const db::Error*>(&e);
  return dbError ? dbError->description() : QString::fromUtf8(e.what());
}

qint64 SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A follow-up that failed waits this long before its next try: 2 s, then twice as long each time, at most
// a minute, so that a row held for minutes or a right taken away is not asked for every 2 s.
constexpr qint64 kRetryMs = 2000;
constexpr qint64 kLongestWaitMs = 60000;

}  // namespace

QString FollowUp::Key() const {
  switch (kind) {
    case Kind::Vehicle: return record.차량번호;
    case Kind::Rate: return QStringList{record.매출처, record.상차지, record.하차지, record.품목}.join(QChar(0x1f));
    case Kind::MemberVehicle: return MemberPhone(record) + QChar(0x1f) + companyId;
  }
  return {};
}

QString FollowUp::Words() const {
  switch (kind) {
    case Kind::Vehicle: return QStringLiteral("차량 %1의 전화번호와 은행·계좌번호").arg(record.차량번호);
    case Kind::Rate:
      return QStringLiteral("단가표의 단가(%1 / %2 → %3 / %4)")
          .arg(record.매출처, record.상차지, record.하차지, record.품목);
    case Kind::MemberVehicle:
      return QStringLiteral("회원차량 %1의 차량번호와 은행·계좌번호").arg(DispatchItemText(record, 14));
  }
  return {};
}

FollowUpQueue::FollowUpQueue(Clock clock) : clock_(clock ? clock : &SteadyMs) {}

const FollowUp* FollowUpQueue::Find(qint64 id) const {
  for (const FollowUp& q : pending_)
    if (q.id == id) return &q;
  return nullptr;
}

bool FollowUpQueue::HandedOn(qint64 id) const {
  const auto t = turns_.constFind(id);
  return t != turns_.constEnd() && t->held;
}

QList<FollowUp> FollowUpQueue::TakeLongFailing() { return std::exchange(longFailing_, {}); }

bool FollowUpQueue::Use(const db::Connection& company) {
  if (company.description() != database_) {
    // Another company's follow-ups stay in its database, for its next save or start.
    database_ = company.description();
    pending_.clear();
    turns_.clear();
  }
  return !company.InTransaction();
}

bool FollowUpQueue::Write(db::Connection& company, db::Connection* central, bool othersAtOnce) {
  if (!Use(company)) return false;
  QList<FollowUp> found;
  try {
    found = PendingOf(company.Query("select " + kFollowUpColumns + " from 배차후속 where " + kPending +
                                    " order by 일련번호"));
  } catch (const std::exception&) {
    return false;  // the connection is gone: the next turn reads them again
  }
  WriteFound(company, central, found, {}, othersAtOnce);
  return true;
}

qint64 FollowUpQueue::WaitAfter(int tries) {
  return std::min(kLongestWaitMs, kRetryMs << std::clamp(tries - 1, 0, 10));
}

void FollowUpQueue::WriteAfterSave(db::Connection& company, db::Connection* central, const QList<FollowUp>& found,
                                   const QList<FollowUp>& fresh) {
  if (Use(company)) WriteFound(company, central, found, fresh, false);
}

void FollowUpQueue::WriteFound(db::Connection& company, db::Connection* central, const QList<FollowUp>& found,
                               const QList<FollowUp>& fresh, bool othersAtOnce) {
  const qint64 now = clock_();
  const QString me = ProvisionalKey();
  QHash<qint64, Turn> turns;
  for (const FollowUp& f : found) {
    auto known = turns_.find(f.id);
    // Another workstation writes its follow-ups right after its commit; one it left is taken a turn later.
    // A later save of the row is a follow-up of its own, tried afresh.
    const bool saved = std::any_of(fresh.begin(), fresh.end(), [&](const FollowUp& n) { return n.id == f.id; });
    Turn first;
    first.turn = f.turn;
    first.due = f.station == me || othersAtOnce || saved ? now : now + kRetryMs;
    turns.insert(f.id, known != turns_.end() && known->turn == f.turn ? *known : first);
  }
  turns_ = turns;
  // The follow-ups' statements are the same at every save: parsed and planned once on each connection.
  const db::Connection::KeptPlans keptCompany(company);
  std::optional<db::Connection::KeptPlans> keptCentral;
  if (central) keptCentral.emplace(*central);
  // The embedded engine's busy wait is a setting of the connection; a server's goes with each statement.
  std::optional<LockWait> companyWait, centralWait;
  const auto waitFor = [](db::Connection& c, std::optional<LockWait>& lw, int ms) {
    if (c.IsPostgres()) return;
    if (!lw) lw.emplace(c);
    lw->Set(ms);
  };
  bool companyLost = false, centralLost = false;
  QList<FollowUp> left;
  // A follow-up left pending, with how its tries went.
  const auto leave = [&](FollowUp f, const Turn& turn) {
    f.tries = turn.tries;
    f.failure = turn.failure;
    left << f;
    return f;
  };
  // The member vehicles come last: each is copied from its vehicle's row, so not while that row waits.
  const auto vehicleWaits = [&](const FollowUp& member) {
    return std::any_of(left.begin(), left.end(), [&](const FollowUp& v) {
      return v.kind == FollowUp::Kind::Vehicle && v.record.차량번호 == member.record.차량번호;
    });
  };
  const auto isDue = [&](const FollowUp& f) { return turns_[f.id].due <= now; };
  const auto firstWait = [&](const Turn& turn) { return turn.tries == 0 ? kFirstTryWaitMs : kRetryWaitMs; };

  // What is due now on the company database goes in one statement, one round trip and one commit, in the
  // order of the rows (kind, then key), the same for every workstation. A row held past the wait fails the
  // whole statement: each follow-up is then tried on its own, waiting hardly at all, having waited once.
  QHash<qint64, CompanyWrite::Told> told;
  bool waited = false;
  {
    QList<FollowUp> shared;
    int wait = kFirstTryWaitMs;
    for (const FollowUp& f : found)
      if (isDue(f) && f.kind != FollowUp::Kind::MemberVehicle) {
        shared << f;
        wait = std::min(wait, firstWait(turns_[f.id]));
      }
    std::sort(shared.begin(), shared.end(), [](const FollowUp& a, const FollowUp& b) {
      return std::pair(int(a.kind), a.Key()) < std::pair(int(b.kind), b.Key());
    });
    CompanyWrite together(company.IsPostgres() ? wait : -1);
    for (const FollowUp& f : shared) together.AddShared(f, false);
    for (const FollowUp& f : found)
      if (isDue(f) && f.kind == FollowUp::Kind::MemberVehicle) together.AddMember(f);
    if (!shared.isEmpty()) {
      try {
        waitFor(company, companyWait, wait);
        told = together.Run(company);
      } catch (const std::exception&) {
        companyLost = company.IsLost() || !company.IsOpen();
        waited = true;
      }
    }
  }

  for (const bool members : {false, true}) {
    for (const FollowUp& f : found) {
      const bool member = f.kind == FollowUp::Kind::MemberVehicle;
      if (member != members) continue;
      Turn& turn = turns_[f.id];
      const bool blocked =
          companyLost || (member && (!central || centralLost || central->InTransaction() || vehicleWaits(f)));
      if (blocked || turn.due > now) {
        // Its vehicle left to a newer save of the vehicle: that save brings its member along.
        if (member && std::any_of(left.begin(), left.end(), [&](const FollowUp& v) {
              return v.kind == FollowUp::Kind::Vehicle && v.record.차량번호 == f.record.차량번호 && turns_[v.id].held;
            }))
          turn.held = true;
        leave(f, turn);
        continue;
      }
      const auto answer = told.constFind(f.id);
      // A member's vehicle that the statement could not settle is written after it: the member is asked again.
      const bool asked = answer != told.constEnd() &&
                         !(member && std::any_of(found.begin(), found.end(), [&](const FollowUp& v) {
                           return v.kind == FollowUp::Kind::Vehicle && v.record.차량번호 == f.record.차량번호 &&
                                  told.contains(v.id) && !told.value(v.id).done;
                         }));
      if (asked && !member && answer->done) {
        turns_.remove(f.id);
        continue;
      }
      // Its 배차후속 row is held by the save of a newer value (or by another workstation writing it): that
      // one writes the row, and this is looked at again in a moment, should that save not commit.
      const auto handOn = [&] {
        turn.held = true;
        turn.due = now + kRetryMs;
        leave(f, turn);
      };
      turn.held = false;
      if (asked && !member && answer->held) {
        handOn();
        continue;
      }
      const int wait = waited ? kRetryWaitMs : firstWait(turn);
      try {
        waitFor(company, companyWait, wait);
        if (!member) {
          // A first run that left it not done (a row it could not see yet) is followed by a settling one.
          const auto alone = [&](bool settle) {
            CompanyWrite one(company.IsPostgres() ? wait : -1);
            one.AddShared(f, settle);
            return one.Run(company).value(f.id);
          };
          CompanyWrite::Told t = asked ? *answer : alone(false);
          if (!t.done && !t.held) t = alone(true);
          if (t.held) {
            handOn();
            continue;
          }
        } else {
          CompanyWrite::Told t = asked ? *answer : CompanyWrite::Told{};
          if (!asked) {
            CompanyWrite one(-1);
            one.AddMember(f);
            t = one.Run(company).value(f.id);
          }
          if (t.due) {
            waitFor(*central, centralWait, wait);
            // Two workstations copying the same member at once both find it in place: the copy only fills gaps.
            if (t.registered) CopyMemberVehicle(*central, f.record, f.companyId, central->IsPostgres() ? wait : -1);
            MarkMemberDone(company, f, company.IsPostgres() ? wait : -1);
          }
        }
        turns_.remove(f.id);
        continue;
      } catch (const std::exception& e) {
        ++turn.tries;
        turn.failure = FailureText(e);
        turn.due = now + WaitAfter(turn.tries);
        companyLost = company.IsLost() || !company.IsOpen();
        if (member) centralLost = central->IsLost() || !central->IsOpen();
        // A later save of the row that committed while this one waited made it needless: not pending.
        if (!companyLost && !StillDue(company, f)) {
          turns_.remove(f.id);
          continue;
        }
      }
      const FollowUp failed = leave(f, turn);
      if (f.station == me && turn.tries >= kTellAfterTries && !turn.told) {
        turn.told = true;
        longFailing_ << failed;
      }
    }
  }
  pending_ = left;
}

qint64 FollowUpQueue::MsUntilDue() const {
  qint64 soonest = -1;
  const qint64 now = clock_();
  for (const Turn& t : turns_) soonest = soonest < 0 ? t.due - now : std::min(soonest, t.due - now);
  return std::max<qint64>(soonest, 0);
}

namespace {
QString WordsOf(const QList<FollowUp>& followUps) {
  QStringList rows;
  for (const FollowUp& f : followUps) rows << f.Words();
  return rows.join(", ");
}
}  // namespace

QString UnfinishedFollowUpsMessage(const SaveResult& saved) {
  return QStringLiteral("배차일보를 저장했습니다. (일련번호 %1)\r\n"
                        "다음은 아직 반영하지 못했습니다: %2\r\n"
                        "잠시 후 다시 반영하니 이 배차를 다시 입력하지 마십시오.")
      .arg(saved.key, WordsOf(saved.unfinished));
}

QString LongFailingFollowUpsMessage(const QList<FollowUp>& failing) {
  return QStringLiteral("배차일보를 저장한 뒤 다음을 여러 번 반영하지 못했습니다: %1\r\n"
                        "마지막 오류: %2\r\n"
                        "간격을 늘려 가며 계속 반영하고, 프로그램을 다시 시작해도 이어서 반영합니다.")
      .arg(WordsOf(failing), failing.isEmpty() ? QString() : failing.last().failure);
}

SaveResult SaveDispatchRecord(db::Connection& company, const SaveInput& input, const SaveContext& ctx,
                              FollowUpQueue* queue) {
  const bool afterCommit = SharedRowsAfterCommit(company);
  const DispatchRecord r = WithoutNulls(input.record);
  QList<FollowUp::Kind> kinds;
  if (afterCommit && !r.차량번호.isEmpty()) kinds << FollowUp::Kind::Vehicle;
  if (afterCommit && RateApplies(r)) kinds << FollowUp::Kind::Rate;
  if (input.central && !company.InTransaction() && !r.차량연락처.isEmpty()) kinds << FollowUp::Kind::MemberVehicle;
  // A save the server ended to break a deadlock, or whose number was stored by other means meanwhile,
  // left nothing behind: it simply runs again.
  Recorded recorded;
  SaveResult result = db::RunAgainAfterConflict(
      company, [&] { return SaveOnce(company, input, ctx, !afterCommit, kinds, recorded); }, true);
  if (!result.refusal.isEmpty() || company.InTransaction()) return result;
  // The record stands: what follows it is reported beside it, never as a failed save.
  FollowUpQueue own;
  FollowUpQueue& q = queue ? *queue : own;
  q.WriteAfterSave(company, input.central, recorded.found, recorded.mine);
  for (const FollowUp& f : recorded.mine)
    if (const FollowUp* left = q.Find(f.id); left && left->turn == f.turn && !q.HandedOn(f.id))
      result.unfinished << *left;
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

void RegisterVehicle(db::Connection& c, const DispatchRecord& r) {
  // A vehicle already registered takes the entry's phone and bank details.
  if (!r.차량번호.isEmpty())
    c.Execute(
        "insert into 차량정보 (차량번호, 전화번호, 부가세사용, 차량구분, 은행명, 계좌번호) values (?, ?, 1, 1, ?, ?) "
        "on conflict (차량번호) do update set 전화번호 = excluded.전화번호, 은행명 = excluded.은행명, "
        "계좌번호 = excluded.계좌번호",
        {r.차량번호, r.차량연락처, r.예금주, r.계좌번호});
}

void UpsertRate(db::Connection& c, const DispatchRecord& r) {
  if (!RateApplies(r)) return;
  const qint64 sales = Amount(r.매출금액), purchase = Amount(r.매입금액);
  const QVariantList key{r.매출처, r.상차지, r.하차지, r.품목};
  const QString where = " where 거래처명 = ? and 상차지 = ? and 하차지 = ? and 품목 = ?";
  const QString insert = "insert into 단가표 (거래처명, 상차지, 하차지, 품목, 매출금액, 매입금액) ";
  // Every row of the key takes the amounts; a key without one gets its row. On PostgreSQL in one
  // statement, so that outside a unit the rate row is held for that statement alone.
  if (c.IsPostgres()) {
    c.Execute("with u as (update 단가표 set 매출금액 = ?, 매입금액 = ?" + where + " returning 1) " + insert +
                  "select ?, ?, ?, ?, ?, ? where not exists (select 1 from u)",
              QVariantList{sales, purchase} + key + key + QVariantList{sales, purchase});
    return;
  }
  if (c.Execute("update 단가표 set 매출금액 = ?, 매입금액 = ?" + where, QVariantList{sales, purchase} + key) == 0)
    c.Execute(insert + "values (?, ?, ?, ?, ?, ?)", key + QVariantList{sales, purchase});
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

void UpsertMemberVehicle(db::Connection& central, db::Connection& company, const DispatchRecord& record,
                         const QString& companyId) {
  const DispatchRecord r = WithoutNulls(record);
  if (r.차량연락처.isEmpty()) return;
  db::Recordset v = company.Query("select 차량구분 from 차량정보 where 차량번호 = ?", {r.차량번호});
  if (v.IsEOF() || v["차량구분"].num() != 1) return;
  CopyMemberVehicle(central, r, companyId);
}

void CopyMemberVehicle(db::Connection& central, const DispatchRecord& record, const QString& companyId,
                       int waitMs) {
  const DispatchRecord r = WithoutNulls(record);
  if (r.차량연락처.isEmpty()) return;
  QVariantList params{MemberPhone(r), r.차량번호, db::NotNull(companyId), r.예금주, r.계좌번호};
  // A server takes the wait for a held member row with the statement (set before the row it inserts).
  QString source = QStringLiteral("values (?, ?, ?, ?, ?)");
  if (waitMs >= 0) {
    source = "select ?, ?, ?, ?, ? from (select set_config('lock_timeout', ?, true)) as t";
    params << QString::number(waitMs);
  }
  // One statement: another workstation copying the same new vehicle at the same moment makes this one
  // find the member instead of failing on the key. A member of another company is theirs to keep.
  central.Execute(
      "INSERT INTO 차량관리 (전화번호, 차량번호, 소속회사, 은행명, 계좌번호) " + source + " "
      "on conflict (전화번호) do update set 차량번호 = excluded.차량번호, 은행명 = excluded.은행명, "
      "계좌번호 = excluded.계좌번호 where 차량관리.소속회사 = excluded.소속회사 and "
      "(trim(coalesce(차량관리.차량번호, '')) = '' or trim(coalesce(차량관리.은행명, '')) = '' or "
      "trim(coalesce(차량관리.계좌번호, '')) = '')",
      params);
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
