#include "dispatch/FollowUps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "dispatch/DispatchStore.h"

namespace dispatch {

namespace {

// ---- the shared rows ----

// A row that the saves of other records share, as every write of it names its columns: those that find
// it (its key), those every save sets from its record, and those only a new row takes. A rate key may
// hold several rows, told apart by their 일련번호; a vehicle's key is the table's own.
struct SharedRow {
  struct Column {
    const char* name;
    QString DispatchRecord::*field;
    bool amount = false;  // the whole-won number the field begins with, not its text
  };
  const char* table;
  std::vector<Column> key, values;
  const char* newColumns;  // a new row's own columns, and their values
  const char* newValues;
  const char* rowId;  // the column that tells the rows of one key apart; nullptr where the key is unique
  bool (*applies)(const DispatchRecord& r);  // whether a save writes the row
};

const SharedRow kVehicle{"차량정보",
                         {{"차량번호", &DispatchRecord::차량번호}},
                         {{"전화번호", &DispatchRecord::차량연락처},
                          {"은행명", &DispatchRecord::예금주},
                          {"계좌번호", &DispatchRecord::계좌번호}},
                         "부가세사용, 차량구분",
                         "1, 1",
                         nullptr,
                         [](const DispatchRecord& r) { return !r.차량번호.isEmpty(); }};

const SharedRow kRate{"단가표",
                      {{"거래처명", &DispatchRecord::매출처},
                       {"상차지", &DispatchRecord::상차지},
                       {"하차지", &DispatchRecord::하차지},
                       {"품목", &DispatchRecord::품목}},
                      {{"매출금액", &DispatchRecord::매출금액, true}, {"매입금액", &DispatchRecord::매입금액, true}},
                      "",
                      "",
                      "일련번호",
                      [](const DispatchRecord& r) { return Amount(r.매출금액) != 0 && Amount(r.매입금액) != 0; }};

const SharedRow& RowOf(FollowUp::Kind kind) { return kind == FollowUp::Kind::Rate ? kRate : kVehicle; }

QVariantList ValuesOf(const std::vector<SharedRow::Column>& columns, const DispatchRecord& r) {
  QVariantList out;
  for (const SharedRow::Column& c : columns) out << (c.amount ? QVariant(Amount(r.*c.field)) : QVariant(r.*c.field));
  return out;
}
QVariantList KeyOf(const SharedRow& row, const DispatchRecord& r) { return ValuesOf(row.key, r); }
QVariantList ValuesOf(const SharedRow& row, const DispatchRecord& r) { return ValuesOf(row.values, r); }

// The columns, each as `form` makes it of its name ("%1" the name, "%2" the table before it).
QString Each(const std::vector<SharedRow::Column>& columns, const QString& form, const QString& separator,
             const QString& table = {}) {
  QStringList out;
  for (const SharedRow::Column& c : columns)
    out << QString(form).replace("%1", QString::fromUtf8(c.name)).replace("%2", table);
  return out.join(separator);
}
QString Where(const SharedRow& row) { return Each(row.key, "%1 = ?", " and "); }
QString Sets(const SharedRow& row) { return Each(row.values, "%1 = ?", ", "); }
// Every column a new row is given, and the marks of those a save fills.
QString NewColumns(const SharedRow& row) {
  const QString own = QString::fromUtf8(row.newColumns);
  return Each(row.key, "%1", ", ") + ", " + Each(row.values, "%1", ", ") + (own.isEmpty() ? "" : ", " + own);
}
QString NewValues(const SharedRow& row) {
  const QString own = QString::fromUtf8(row.newValues);
  QStringList marks;
  for (size_t n = 0; n < row.key.size() + row.values.size(); ++n) marks << "?";
  return marks.join(", ") + (own.isEmpty() ? "" : ", " + own);
}
// Where a new row whose key another session added meanwhile leaves that one.
QString OnTakenKey(const SharedRow& row) {
  return row.rowId ? QString() : " on conflict (" + Each(row.key, "%1", ", ") + ") do nothing";
}

// What the row holds, in the form the follow-ups compare and keep (json text): what a save saw in a
// vehicle's row (이전, SeenQuery), what the last follow-up wrote (반영값), and what a follow-up finds.
QString Image(const SharedRow& row, const QString& table) {
  return "json_build_array(" + Each(row.values, "%2.%1", ", ", table) + ")::text";
}
// The same of the values a save writes.
QString ImageOfWritten(const SharedRow& row) {
  QStringList marks;
  for (const SharedRow::Column& c : row.values) marks << (c.amount ? "?::bigint" : "?::text");
  return "json_build_array(" + marks.join(", ") + ")::text";
}

// The row as a save writes it with its record: every row of the key takes the values, a key without one
// gets its row. A vehicle is written by one statement, so that two workstations registering the same
// new one at the same moment both save; a rate too on PostgreSQL, where outside a unit the rate row is
// then held for that statement alone.
void WriteInSave(db::Connection& c, const SharedRow& row, const DispatchRecord& r) {
  if (!row.applies(r)) return;
  const QVariantList key = KeyOf(row, r), values = ValuesOf(row, r);
  const QString insert = QString("insert into %1 (%2) ").arg(QString::fromUtf8(row.table), NewColumns(row));
  if (!row.rowId) {
    c.Execute(insert + "values (" + NewValues(row) + ") on conflict (" + Each(row.key, "%1", ", ") +
                  ") do update set " + Each(row.values, "%1 = excluded.%1", ", "),
              key + values);
    return;
  }
  const QString update = QString("update %1 set %2 where %3").arg(QString::fromUtf8(row.table), Sets(row), Where(row));
  if (c.IsPostgres()) {
    c.Execute("with updated as (" + update + " returning 1) " + insert + "select " + NewValues(row) +
                  " where not exists (select 1 from updated)",
              values + key + key + values);
    return;
  }
  if (c.Execute(update, values + key) == 0) c.Execute(insert + "values (" + NewValues(row) + ")", key + values);
}

QString MemberPhone(const DispatchRecord& r) { return QString(r.차량연락처).remove('-').remove(')'); }

// What a member copy changes: a member of this company that lacks its vehicle, bank or account, and holds
// other values than the copy gives it. `entry` is each value the copy sets, as an expression ("%1" the
// column's name; "?" binds MemberCopyValues). A member of another company is theirs to keep, and one the
// copy would leave as it stands is not written: the write would only lock the row and send the server's
// log a new version of it to take to the disk.
QString MemberCopyChanges(const QString& member, const QString& entry) {
  const auto value = [&](const char* column) { return QString(entry).replace("%1", QString::fromUtf8(column)); };
  return QString("%1.소속회사 = %2 and (trim(coalesce(%1.차량번호, '')) = '' or trim(coalesce(%1.은행명, '')) = '' or "
                 "trim(coalesce(%1.계좌번호, '')) = '') and (%1.차량번호, %1.은행명, %1.계좌번호) is distinct from "
                 "(%3, %4, %5)")
      .arg(member, value("소속회사"), value("차량번호"), value("은행명"), value("계좌번호"));
}
// The values a member copy sets, in the order MemberCopyChanges binds them.
QVariantList MemberCopyValues(const DispatchRecord& record, const QString& companyId) {
  const DispatchRecord r = WithoutNulls(record);
  return {db::NotNull(companyId), r.차량번호, r.예금주, r.계좌번호};
}

// Whether a copy of the entry's member vehicle writes: no member with its phone yet, or one it changes
// (MemberCopyChanges). A condition, with its values.
struct MemberCopyWrites {
  QString condition;
  QVariantList values;
};
MemberCopyWrites CopyWrites(const DispatchRecord& r, const QString& companyId) {
  return {"coalesce((select " + MemberCopyChanges("m", "?") + " from 차량관리 m where m.전화번호 = ?), true)",
          MemberCopyValues(r, companyId) << MemberPhone(r)};
}

// Whether the save's copy of the member vehicle could write (CopyWrites): a member it would leave as it
// stands, already complete, another company's or lacking only what the entry lacks too, costs the save no
// follow-up. Asked before the save; what cannot be told counts as a copy to make.
bool MemberMayNeedCopy(db::Connection& central, const DispatchRecord& r, const QString& companyId) {
  if (central.IsLost() || !central.IsOpen() || central.InTransaction()) return true;
  try {
    const MemberCopyWrites writes = CopyWrites(r, companyId);
    return !central.Query("select 1 where " + writes.condition, writes.values).IsEOF();
  } catch (const std::exception&) {
    return true;
  }
}

// ---- the follow-ups' rows ----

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

// What the rows of a follow-up's key hold once its save holds its number (이전), asked of 지금값 (the
// function reads them as they stand then, not as the save's statement saw them when it began): NULL when
// there is none. Of a rate key, every row with its 일련번호, so that each row is compared on its own.
QString SeenQuery(const SharedRow& row) {
  const QString table = QString::fromUtf8(row.table);
  QStringList where;
  for (size_t n = 0; n < row.key.size(); ++n)
    where << QString("%1 = $%2").arg(QString::fromUtf8(row.key[n].name)).arg(n + 1);
  const QString id = QString::fromUtf8(row.rowId);
  const QString seen =
      row.rowId ? "json_agg(json_build_array(" + id + ", " + Each(row.values, "%1", ", ") + ") order by " + id + ")::text"
                : Image(row, table);
  return "select " + seen + " from " + table + " where " + where.join(" and ");
}

// What the rows of the key of `r` hold as they stand when it is asked: 지금값 called with its values.
const QString kSeenNow = QStringLiteral("지금값(?, ?, ?, ?, ?)");
QVariantList SeenNowValues(const SharedRow& row, const DispatchRecord& r) {
  QVariantList values{SeenQuery(row)};
  values << KeyOf(row, r);
  while (values.size() < 5) values << QVariant(QMetaType(QMetaType::QString));
  return values;
}

// Whether a row of `table` holds what the follow-up's save saw there, or what the last follow-up wrote;
// `claim` is the part that holds the follow-up's 이전 and 반영값. What an earlier version kept as 이전 of a
// rate key, the values of its first row, still counts for the rows holding them.
QString HoldsWhatTheSaveSaw(const SharedRow& row, const QString& table, const QString& claim) {
  const QString same = Image(row, table) + " in (" + claim + ".이전, " + claim + ".반영값)";
  if (!row.rowId) return same;
  return "(" + same + " or exists (select 1 from jsonb_array_elements(" + claim +
         ".이전::jsonb) as seen(v) where seen.v = jsonb_build_array(" + table + "." + QString::fromUtf8(row.rowId) +
         ", " + Each(row.values, "%2.%1", ", ", table) + ")))";
}

// The columns of a follow-up as the writers read them; pending while its save's 순번 is not done (반영).
const QString kFollowUpColumns = QStringLiteral("일련번호, 종류, 내용, 회사아이디, 단말, 순번");
const QString kPending = QStringLiteral("반영 < 순번");

// The follow-ups of the rows; with `leaveOutDone` (the rows then carry 반영), those done are left out.
QList<FollowUp> PendingOf(db::Recordset rs, bool leaveOutDone = false) {
  QList<FollowUp> out;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const int kind = int(rs["종류"].num());
    if (kind < 0 || kind > 2) continue;
    if (leaveOutDone && rs["반영"].num() >= rs["순번"].num()) continue;
    FollowUp f{FollowUp::Kind(kind), RecordOf(rs["내용"].text()), rs["회사아이디"].text()};
    f.id = rs["일련번호"].toInt64();
    f.turn = int(rs["순번"].num());
    f.station = rs["단말"].text();
    out << f;
  }
  return out;
}

// The parts of a save's counting statement on a server that write its own vehicle and rate there, in its
// record's transaction, once it holds their 배차후속 rows: no later save of them can count before its
// commit, so its values are the rows' latest and stand over what they hold. Only rows that no other
// session holds are taken (none is waited for), and only where they are every row the key has as it
// stands now (지금값: rows committed while the save waited for the 배차후속 row count too); a key without
// a row, or one with a row held or not seen, stays a follow-up to write after the commit. Named parts:
// the rows taken (takenK, K the kind), what the key holds now and how many rows were taken (nowK), the
// rows written (writtenK); the count (counted) marks the follow-up done with its count.
class WrittenWithTheCount {
 public:
  explicit WrittenWithTheCount(const QList<FollowUp>& mine) {
    QStringList whenDone, whenImage;
    for (const FollowUp& f : mine) {
      if (f.kind == FollowUp::Kind::MemberVehicle) continue;
      const SharedRow& row = RowOf(f.kind);
      const QString table = QString::fromUtf8(row.table), k = QString::number(int(f.kind));
      const QString taken = "taken" + k, now = "now" + k, written = "written" + k;
      const QString id = row.rowId ? QString::fromUtf8(row.rowId) : QStringLiteral("1");
      const QVariantList key = KeyOf(row, f.record), values = ValuesOf(row, f.record);
      parts_ << taken + " as (select " + id + " as id from " + table + " where " + Where(row) +
                    " for update skip locked)";
      partValues_ << key;
      QString done;
      if (row.rowId) {
        parts_ << now + " as materialized (select " + kSeenNow + " as seen, t.n as taken from (select count(*) as n from " +
                      taken + ") as t)";
        partValues_ << SeenNowValues(row, f.record);
        done = now + ".seen is not null and " + now + ".taken = json_array_length(" + now + ".seen::json)";
      } else {
        parts_ << now + " as materialized (select count(*) as taken from " + taken + ")";
        done = now + ".taken = 1";
      }
      whenDone << "when " + k + " then (select " + done + " from " + now + ")";
      whenImage << "when " + k + " then " + ImageOfWritten(row);
      imageValues_ << values;
      QStringList marks;
      for (size_t n = 0; n < row.values.size(); ++n) marks << "?";
      writes_ << written + " as (update " + table + " set " + Sets(row) + " from " + now + " where " + Where(row) +
                     (row.rowId ? " and " + table + "." + id + " in (select id from " + taken + ")" : QString()) +
                     " and " + done + " and exists (select 1 from counted where counted.종류 = " + k +
                     " and counted.반영 = counted.순번) and (" + Each(row.values, "%2.%1", ", ", table) +
                     ") is distinct from (" + marks.join(", ") + ") returning 1)";
      writeValues_ << values << key << values;
    }
    if (whenDone.isEmpty()) return;
    const QString isDone = "coalesce(case excluded.종류 " + whenDone.join(" ") + " end, false)";
    marks_ = ", 반영 = case when " + isDone + " then 배차후속.순번 + 1 else 배차후속.반영 end, 반영값 = case when " +
             isDone + " then case excluded.종류 " + whenImage.join(" ") + " end else 배차후속.반영값 end";
  }
  // Parts of the WITH before the count, and their values.
  QString Before() const { return parts_.isEmpty() ? QString() : parts_.join(", ") + ", "; }
  const QVariantList& BeforeValues() const { return partValues_; }
  // What the count's update sets besides, and its values.
  const QString& Marks() const { return marks_; }
  const QVariantList& MarkValues() const { return imageValues_; }
  // Parts of the WITH after the count, and their values.
  QString After() const { return writes_.isEmpty() ? QString() : ", " + writes_.join(", "); }
  const QVariantList& AfterValues() const { return writeValues_; }

 private:
  QStringList parts_, writes_;
  QVariantList partValues_, imageValues_, writeValues_;
  QString marks_;
};

// ---- the writers ----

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

// On a server a follow-up's wait for a row another session holds goes with its statement: a setting of
// the statement's own transaction, taken before its first lock, so no round trip sets it or puts it back.
// Its commit need not wait for the disk either: the follow-up's row went to disk with its record, and a
// crash that takes this commit takes every later one, so the follow-up is still pending, and written
// again, onto the row as it was.
const QString kWaitFirst = QStringLiteral(
    "settings as materialized (select set_config('synchronous_commit', 'off', true), "
    "set_config('lock_timeout', ?, true) as s)");
const QString kAfterWait = QStringLiteral(" and (select count(*) from settings) >= 0");

// The statement that writes the due follow-ups of the company database, each a few parts named by what
// they hold and numbered by its place in it, with what it tells of each: whether its save was still the
// row's last and not done (claimedN), whether its 배차후속 row was held by another session (seenN without
// claimedN: the save of a newer value holds it to its commit, and this one does not wait for that), and
// whether it is done now (doneN). A vehicle's or a rate's follow-up writes only while its save is the
// row's last, and only where the row holds what that save saw there (이전) or what the last follow-up
// wrote (반영값), each row of a rate key on its own; on a row holding anything else a newer value stands
// and the follow-up is done all the same. A key that had no row when its save ended gets one. The row it
// writes is locked before its 배차후속 row: it never holds the 배차후속 row, which a save of the same row
// needs, while it waits for a session that holds the vehicle or the rate. A row that the statement
// cannot see yet (written since it began) leaves the follow-up not done; run again, it sees the row, and
// with `settle` a row that is gone since the save saw it stays gone. A member vehicle's follow-up is only
// asked whether it is still due (dueN) and how its vehicle is registered (kindN): it is copied on the
// central catalog.
class CompanyWrite {
 public:
  explicit CompanyWrite(int waitMs) : waitMs_(waitMs) {}

  void AddShared(const FollowUp& f, bool settle) {
    const QString n = QString::number(parts_++);
    const SharedRow& row = RowOf(f.kind);
    const QString table = QString::fromUtf8(row.table);
    // Its parts: the shared rows of its key, locked; its 배차후속 row, claimed while its save is the row's
    // last and not done; the rows it wrote over; the row it added; its 배차후속 row, marked done.
    const QString rows = "rows" + n, claim = "claim" + n, written = "written" + n, added = "added" + n,
                  marked = "marked" + n;
    const QVariantList key = KeyOf(row, f.record), values = ValuesOf(row, f.record);
    // The rows are read (and locked) by the first look at the claim, before the 배차후속 row is locked.
    if (ctes_.isEmpty() && waitMs_ >= 0) {
      ctes_ << kWaitFirst;
      params_ << QString::number(waitMs_);
    }
    ctes_ << rows + " as (select 1 from " + table + " where " + Where(row) + (waitMs_ >= 0 ? kAfterWait : QString()) +
                 " for update)"
          << claim + " as (select 일련번호, 이전, 반영값 from 배차후속 where 일련번호 = ? and 순번 = ? and " + kPending +
                 " and (select count(*) from " + rows + ") >= 0 for update skip locked)"
          << written + " as (update " + table + " set " + Sets(row) + " from " + claim + " where " + Where(row) +
                 " and " + HoldsWhatTheSaveSaw(row, table, claim) + " returning 1)"
          << added + " as (insert into " + table + " (" + NewColumns(row) + ") select " + NewValues(row) + " from " +
                 claim + " where " + claim + ".이전 is null and not exists (select 1 from " + rows + ")" +
                 OnTakenKey(row) + " returning 1)"
          << marked + " as (update 배차후속 set 반영 = 배차후속.순번, 반영값 = case when exists (select 1 from " + written +
                 ") or exists (select 1 from " + added + ") then " + ImageOfWritten(row) + " else 배차후속.반영값 end from " +
                 claim + " where 배차후속.일련번호 = " + claim + ".일련번호 and (exists (select 1 from " + rows +
                 ") or exists (select 1 from " + added + ") or ?) returning 1)";
    params_ << key << f.id << f.turn << values << key << key << values << values << settle;
    answers_ << "(select count(*) from " + claim + ") as claimed" + n
             << "(select count(*) from " + marked + ") as done" + n
             << "(select count(*) from 배차후속 where 일련번호 = ? and 순번 = ? and " + kPending + ") as seen" + n;
    answerParams_ << f.id << f.turn;
    if (f.kind == FollowUp::Kind::Vehicle) added_.insert(f.record.차량번호, added);
    ids_ << f.id;
  }

  void AddMember(const FollowUp& f) {
    const QString n = QString::number(parts_++);
    // A vehicle this statement registers is not in its view of 차량정보: its insert tells it.
    const QString added = added_.contains(f.record.차량번호) ? "(select 1 from " + added_.value(f.record.차량번호) + ")"
                                                           : QStringLiteral("null");
    answers_ << "(select count(*) from 배차후속 where 일련번호 = ? and 순번 = ? and " + kPending + ") as due" + n
             << "coalesce((select 차량구분 from 차량정보 where 차량번호 = ?), " + added + ") as kind" + n;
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
  QHash<QString, QString> added_;  // a vehicle's number, and the part that adds its row
  QList<qint64> ids_;
};

// Marks a member vehicle's follow-up done once its copy is on the central catalog. The mark need not wait
// for the disk: should a crash take it, the follow-up is still pending, and copying again fills nothing.
void MarkMemberDone(db::Connection& company, const FollowUp& f, int waitMs) {
  if (waitMs >= 0)
    company.Execute("with " + kWaitFirst +
                        " update 배차후속 set 반영 = ? where 일련번호 = ? and 반영 < ? and exists (select 1 from settings)",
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

// ---- the shared rows' writes in a save ----

void RegisterVehicle(db::Connection& c, const DispatchRecord& r) { WriteInSave(c, kVehicle, r); }

void UpsertRate(db::Connection& c, const DispatchRecord& r) { WriteInSave(c, kRate, r); }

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
  const QString phone = MemberPhone(r), company = db::NotNull(companyId);
  QVariantList params{phone, r.차량번호, company, r.예금주, r.계좌번호};
  // A server takes the wait for a held member row with the statement (set before the row it inserts).
  QString source = QStringLiteral("select ?, ?, ?, ?, ?");
  if (waitMs >= 0) {
    source += " from (select set_config('lock_timeout', ?, true)) as t";
    params << QString::number(waitMs);
  }
  // One statement: another workstation copying the same new vehicle at the same moment makes this one
  // find the member instead of failing on the key. A member it would not change is not so much as
  // locked: that would write to the server's log and make the commit wait for the disk.
  const MemberCopyWrites writes = CopyWrites(r, companyId);
  central.Execute("INSERT INTO 차량관리 (전화번호, 차량번호, 소속회사, 은행명, 계좌번호) " + source + " where " +
                      writes.condition +
                      " on conflict (전화번호) do update set 차량번호 = excluded.차량번호, 은행명 = excluded.은행명, "
                      "계좌번호 = excluded.계좌번호 where " + MemberCopyChanges("차량관리", "excluded.%1"),
                  params + writes.values);
}

// ---- the follow-ups ----

QString FollowUp::Key() const {
  if (kind == Kind::MemberVehicle) return MemberPhone(record) + QChar(0x1f) + companyId;
  QStringList parts;
  for (const QVariant& v : KeyOf(RowOf(kind), record)) parts << v.toString();
  return parts.join(QChar(0x1f));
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

QString FollowUpWords(const QList<FollowUp>& followUps) {
  QStringList rows;
  for (const FollowUp& f : followUps) rows << f.Words();
  return rows.join(", ");
}

QString LongFailingFollowUpsMessage(const QList<FollowUp>& failing) {
  return QStringLiteral("배차일보를 저장한 뒤 다음을 여러 번 반영하지 못했습니다: %1\r\n"
                        "마지막 오류: %2\r\n"
                        "간격을 늘려 가며 계속 반영하고, 프로그램을 다시 시작해도 이어서 반영합니다.")
      .arg(FollowUpWords(failing), failing.isEmpty() ? QString() : failing.last().failure);
}

// ---- the save's side ----

// The rows that saves of the same client, route and goods or of the same vehicle share: the rate and the
// vehicle. On PostgreSQL several workstations save at once, and the saves of one such row must reach it in
// the order they commit, whatever else holds it: there each is a follow-up, counted with the record
// (RecordFollowUps) and written with it where its rows are free, else once the record is committed.
bool SharedRowsAfterCommit(const db::Connection& c) { return c.IsPostgres() && !c.InTransaction(); }

void WriteSharedRows(db::Connection& c, const DispatchRecord& r) {
  RegisterVehicle(c, r);
  UpsertRate(c, r);
}

QList<FollowUp::Kind> FollowUpKinds(const db::Connection& company, const DispatchRecord& r, db::Connection* central,
                                    const QString& companyId) {
  const bool afterCommit = SharedRowsAfterCommit(company);
  QList<FollowUp::Kind> kinds;
  for (const FollowUp::Kind kind : {FollowUp::Kind::Vehicle, FollowUp::Kind::Rate})
    if (afterCommit && RowOf(kind).applies(r)) kinds << kind;
  if (central && !company.InTransaction() && !r.차량연락처.isEmpty() && MemberMayNeedCopy(*central, r, companyId))
    kinds << FollowUp::Kind::MemberVehicle;
  return kinds;
}

// The save's follow-ups go in with its record, the last statement before its numbering: each takes its
// row's 배차후속 row (one per vehicle, rate key or member), counts itself there and holds it to the commit,
// so a later save of the same row waits for this one's commit and counts after it. The rows are taken in
// the order of their kinds, the same in every save, and a save waits for no other row while it holds
// them but the day's counter, which its holder frees with its commit: on a server the vehicle and the
// rate are written there only where no other session holds them (WrittenWithTheCount). The others
// pending are read on the way, for the save to write after its commit: on a server all in one round trip.
RecordedFollowUps RecordFollowUps(db::Connection& c, const QList<FollowUp::Kind>& kinds, const DispatchRecord& r,
                                  const QString& companyId, const QString& station) {
  RecordedFollowUps out;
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
  // What the save saw in the row (이전) comes with its last statement (SeenAtCommit).
  const QString insert = "insert into 배차후속 (종류, 열쇠, 내용, 회사아이디, 단말) ";
  const QString counted =
      " on conflict (종류, 열쇠) do update set 순번 = 배차후속.순번 + 1, 내용 = excluded.내용, 이전 = null, "
      "회사아이디 = excluded.회사아이디, 단말 = excluded.단말";
  const auto values = [&](const FollowUp& f) {
    return QVariantList{f.Key(), content, db::NotNull(companyId), db::NotNull(station)};
  };
  if (c.IsPostgres()) {
    const db::Connection::KeptPlans kept(c);
    const WrittenWithTheCount written(out.mine);
    QStringList selects;
    QVariantList params = written.BeforeValues();
    for (const FollowUp& f : out.mine) {
      selects << "select " + QString::number(int(f.kind)) + ", ?, ?, ?, ?";
      params << values(f);
    }
    const QString columns = kFollowUpColumns + ", 반영";
    const db::Recordset rows =
        c.Query("with " + written.Before() + "counted as (" + insert + selects.join(" union all ") + counted +
                    written.Marks() + " returning " + columns + ")" + written.After() + " select " + columns +
                    " from counted union all select " + columns + " from 배차후속 where " + kPending +
                    " and 일련번호 not in (select 일련번호 from counted) order by 1",
                params + written.MarkValues() + written.AfterValues());
    // The save's own follow-ups written with the count are done: neither its commit nor anyone after it
    // has anything left of them, and they are not among those pending.
    out.found = PendingOf(rows, true);
    for (FollowUp& f : out.mine)
      for (const FollowUp& row : out.found)
        if (row.kind == f.kind && row.Key() == f.Key()) {
          f.id = row.id;
          f.turn = row.turn;
        }
    out.mine.removeIf([&](const FollowUp& f) { return f.id == 0; });
    return out;
  }
  // One workstation writes the embedded file at a time: no other save counts between these statements.
  for (FollowUp& f : out.mine) {
    c.Execute(insert + "values (" + QString::number(int(f.kind)) + ", ?, ?, ?, ?)" + counted, values(f));
    const db::Recordset row = c.Query("select 일련번호, 순번 from 배차후속 where 종류 = ? and 열쇠 = ?", {int(f.kind), f.Key()});
    f.id = row["일련번호"].toInt64();
    f.turn = int(row["순번"].num());
  }
  out.found = PendingOf(c.Query(pending + " order by 일련번호"));
  return out;
}

numbering::AlongTheNumber SeenAtCommit(const QList<FollowUp>& mine, const QString& after) {
  numbering::AlongTheNumber seen;
  QStringList parts;
  for (const FollowUp& f : mine) {
    if (f.kind == FollowUp::Kind::MemberVehicle) continue;
    const SharedRow& row = RowOf(f.kind);
    parts << "seen" + QString::number(parts.size()) +
                 " as (update 배차후속 set 이전 = " + kSeenNow + " where 일련번호 = ?" +
                 (after.isEmpty() ? QString() : " and " + after) + " returning 1)";
    seen.values << SeenNowValues(row, f.record) << f.id;
  }
  seen.parts = parts.join(", ");
  return seen;
}

QList<FollowUp> WriteAfterCommit(FollowUpQueue& queue, db::Connection& company, db::Connection* central,
                                 const RecordedFollowUps& recorded) {
  queue.WriteAfterSave(company, central, recorded.found, recorded.mine);
  QList<FollowUp> unfinished;
  for (const FollowUp& f : recorded.mine)
    if (const FollowUp* left = queue.Find(f.id); left && left->turn == f.turn && !queue.HandedOn(f.id))
      unfinished << *left;
  return unfinished;
}

}  // namespace dispatch
