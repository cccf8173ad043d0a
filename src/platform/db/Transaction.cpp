// Units of work: the transaction and the savepoints nested in it, a COMMIT sent with the unit's last
// statement, and the statements that run under a savepoint of their own (ResumableStatements).
#include "platform/db/Internal.h"
#include "platform/db/RecordStore.h"

namespace db {

thread_local constinit int gResumable = 0;

namespace {

QString UnitSavepoint(size_t depth) { return QString("vt_unit_%1").arg(depth); }

// When the server last began afresh after a crash: its shared statistics are reset then (and only by a
// crash or an administrator), kept over an orderly restart.
const QString kFreshSince = QStringLiteral("pg_catalog.pg_stat_get_bgwriter_stat_reset_time()::text");

// Takes the commits before it to the disk: a transaction of its own that writes to the server's log and
// has an id, committed as usual, so the server flushes its log past its own commit record and so past
// every one written before it (the log is flushed in order). A statement that writes nothing to the log
// (a bare txid_current()) is committed without waiting for the disk, whatever the setting says.
const QString kFlushedByMessage = QStringLiteral("SELECT pg_catalog.pg_logical_emit_message(true, 'verotan', '')");

// The same for a login that may not write that message (an administrator took the right from it): the
// session's own temporary view, written anew, goes to the log as well. It needs only the TEMPORARY right
// on the database, which the program's logins are given, and no row that another session waits for.
const QString kFlushedByView = QStringLiteral("CREATE OR REPLACE TEMPORARY VIEW verotan_disk AS SELECT 1");

// The first statement of the COMMIT of a transaction that frees what it holds before the flush: the
// COMMIT does not wait for the disk, so its rows are free at once, and the flush after it returns once
// they are there. A later transaction that took those rows commits later in the log: a crash that loses
// this one loses that one too, so a value handed on (a day's number) never stands twice.
const QString kCommitWithoutWaiting = QStringLiteral("SET LOCAL synchronous_commit = off");

}  // namespace

void Connection::Begin() {
  if (lost_ || DriverLost()) Revive();
  if (!IsOpen()) throw ConnectionLost("연결이 닫혀 있습니다.");
  if (units_.empty() && engine_ == Engine::PostgreSQL) {
    // The transaction's id comes with the BEGIN: should the answer to its COMMIT be lost, the server can
    // still be asked whether it committed.
    BeforeStatement("BEGIN");
    PgAnswer a = PgRun("BEGIN; SELECT pg_catalog.txid_current(), " + kFreshSince, {}, PgRows::All);
    units_.push_back({});
    if (!a.rows) return;
    const Recordset rs(std::move(a.names), std::move(a.rows));
    units_.back().transactionId = rs.Field(0).toInt64();
    serverFresh_ = rs.Field(1).text();
    return;
  }
  if (units_.empty()) {
    // SQLite: the write lock is taken (or waited for) at once, so two writers never deadlock mid-way.
    Control("BEGIN IMMEDIATE");
  } else {
    if (!units_.back().failure.isEmpty())
      throw Error(kErrCommand, "앞선 오류로 작업이 취소되었습니다: " + units_.back().failure);
    Control("SAVEPOINT " + UnitSavepoint(units_.size() + 1));
  }
  units_.push_back({});
}

void Connection::Commit() {
  if (units_.empty()) throw Error(kErrCommand, "진행 중인 트랜잭션이 없습니다.");
  const QString failure = units_.back().failure;
  if (!failure.isEmpty()) {
    Rollback();
    throw Error(kErrCommand, "앞선 오류로 작업을 되돌렸습니다: " + failure);
  }
  if (units_.size() == 1 && IsPostgres()) {
    PgCommit({}, {}, {});
    return;
  }
  try {
    Control(units_.size() == 1 ? QStringLiteral("COMMIT") : "RELEASE SAVEPOINT " + UnitSavepoint(units_.size()));
    units_.pop_back();
  } catch (const Error&) {
    // SQLite keeps the transaction open after a failed COMMIT; PostgreSQL has ended it already.
    Rollback();
    throw;
  }
}

Recordset Connection::CommitWith(const QString& sql, const QVariantList& params, const Reread& reread) {
  if (units_.size() != 1 || engine_ != Engine::PostgreSQL || !PgPipelinesAvailable()) {
    Recordset rs = Query(sql, params);
    Commit();
    return rs;
  }
  const QString failure = units_.back().failure;
  if (!failure.isEmpty()) {
    Rollback();
    throw Error(kErrCommand, "앞선 오류로 작업을 되돌렸습니다: " + failure);
  }
  return PgCommit(sql, params, reread);
}

QString Connection::FlushRightsQuery() {
  // The message of kFlushedByMessage, the right to make the view of kFlushedByView. The message's call
  // reaches the function with a fourth argument that has a default from version 17 on: the right is asked
  // of whichever of the two the server has, by a look-up that answers NULL for a signature it lacks
  // (naming that signature to has_function_privilege would fail the whole set-up).
  return QStringLiteral(
      "SELECT coalesce(pg_catalog.has_function_privilege(coalesce("
      "pg_catalog.to_regprocedure('pg_catalog.pg_logical_emit_message(boolean, text, text, boolean)'), "
      "pg_catalog.to_regprocedure('pg_catalog.pg_logical_emit_message(boolean, text, text)')), 'EXECUTE'), false), "
      "pg_catalog.has_database_privilege(pg_catalog.current_database(), 'TEMPORARY')");
}

void Connection::LearnFlush(const Recordset& rights) {
  // Known before the first commit, so that it already waits for the disk its durable way: a way found
  // missing only after a COMMIT that did not wait leaves that unit unconfirmed. What fails later all the
  // same (a right taken while the connection is open) still moves on to the next way.
  flush_ = Flush::ByMessage;
  if (rights.IsEOF() || rights.FieldCount() < 2 || rights.Field(0).variant().toBool()) return;
  flush_ = rights.Field(1).variant().toBool() ? Flush::ByView : Flush::ByCommit;
}

QString Connection::FlushStatement() const {
  switch (flush_) {
    case Flush::ByMessage: return kFlushedByMessage;
    case Flush::ByView: return kFlushedByView;
    case Flush::ByCommit: break;
  }
  return {};
}

Recordset Connection::PgCommit(const QString& sql, const QVariantList& params, const Reread& reread) {
  const qint64 id = units_.front().transactionId;
  // A unit that frees its rows before the flush commits without waiting, and the flush follows; once the
  // login may use no way to flush, its COMMIT waits for the disk itself.
  const QString flush = FlushStatement();
  const bool early = units_.front().freeBeforeFlush && !flush.isEmpty();
  const QStringList commit = early ? QStringList{kCommitWithoutWaiting, "COMMIT", flush} : QStringList{"COMMIT"};
  // What fails after the COMMIT leaves the unit committed: it is told, not thrown.
  const int afterCommit = int(commit.indexOf("COMMIT")) + 1 + (sql.isEmpty() ? 0 : 1);
  if (!sql.isEmpty()) BeforeStatement(sql);
  BeforeStatement(commit.join("; "));
  PgAnswer a;
  try {
    a = sql.isEmpty() ? PgRun(commit.join("; "), {}, PgRows::None, {}, afterCommit)
                      : PgRun(sql, params, PgRows::All, commit, afterCommit);
  } catch (const Error& e) {
    // A failed statement ends the unit whole. A connection that went (or a server silent past the time-out)
    // may have taken only the answer with it: the COMMIT may stand, and the server is asked.
    const bool answerLost = lost_ && id != 0 && (e.number() == kEFail || e.number() == kErrTimeout);
    Rollback();
    if (!answerLost) throw;
    switch (AskCommitted(id, early)) {
      case Outcome::Committed: return reread ? reread(*this, id) : Recordset();
      case Outcome::NotCommitted: throw;
      case Outcome::Unknown: break;
    }
    throw CommitOutcomeUnknown(e.description());
  }
  units_.pop_back();
  if (!a.rows) {
    a.rows = std::make_shared<Recordset::Data>();
    a.rows->Finish({});
  }
  Recordset rows(std::move(a.names), std::move(a.rows));
  if (a.failedLater.isEmpty()) return rows;
  // The server took the COMMIT and the flush after it failed (the login may not use it, or anything else
  // while the connection stays): the unit stands, and reaches the disk by the next way there is.
  NextFlush();
  try {
    if (!FlushToDisk()) TellNotOnDisk();
    return rows;
  } catch (const Error& e) {
    // The connection went after the COMMIT: a server that went down with it may have lost the unit.
    switch (AskCommitted(id, early)) {
      case Outcome::Committed: return rows;
      case Outcome::NotCommitted: throw;
      case Outcome::Unknown: break;
    }
    throw CommitOutcomeUnknown(e.description());
  }
}

void Connection::NextFlush() {
  if (flush_ == Flush::ByMessage) flush_ = Flush::ByView;
  else flush_ = Flush::ByCommit;
}

bool Connection::FlushToDisk() {
  for (QString flush; !(flush = FlushStatement()).isEmpty(); NextFlush()) {
    try {
      PgRun(flush, {}, PgRows::None);
      return true;
    } catch (const Error&) {
      if (lost_) throw;
    }
  }
  return false;
}

void Connection::TellNotOnDisk() {
  if (NotOnDiskHook())
    NotOnDiskHook()(QStringLiteral("방금 작업은 저장되었으나, 서버가 디스크에 기록했는지 확인하지 못했습니다.\r\n"
                                   "서버가 곧 비정상적으로 멈추면 잃을 수 있으니 서버 관리자에게 알려 주십시오."));
}

Connection::Outcome Connection::AskCommitted(qint64 transactionId, bool early) {
  // Asked until the statement time-out: the server may be starting again after a crash, or the old
  // session may still be ending the transaction.
  const auto deadline = Clock::now() + std::chrono::seconds(statementSeconds_);
  for (;;) {
    try {
      if (lost_ || DriverLost()) Revive();
      PgAnswer a = PgRun("SELECT pg_catalog.txid_status(?), " + kFreshSince, {transactionId}, PgRows::All);
      const Recordset rs = a.rows ? Recordset(std::move(a.names), std::move(a.rows)) : Recordset();
      const QString status = rs.Field(0).text();
      if (status == QLatin1String("aborted")) return Outcome::NotCommitted;
      // After a crash the id may be another transaction's: one that committed is none of this one's.
      if (status == QLatin1String("committed") && rs.Field(1).text() != serverFresh_) return Outcome::Unknown;
      if (status == QLatin1String("committed")) {
        // It may have committed without waiting for the disk: it is there once this flush is. A COMMIT
        // that waited is there already.
        if (!FlushToDisk() && early) TellNotOnDisk();
        return Outcome::Committed;
      }
      if (status != QLatin1String("in progress")) return Outcome::Unknown;  // too old to be told
    } catch (const Error& e) {
      // An id past what the server's log holds after a crash: nothing of that transaction reached the disk.
      if (e.description().contains(QLatin1String("(22023)"))) return Outcome::NotCommitted;
      if (e.number() != kEFail && e.number() != kErrTimeout) return Outcome::Unknown;
    }
    if (Clock::now() >= deadline) return Outcome::Unknown;
    QThread::msleep(200);
  }
}

void Connection::Rollback() {
  if (units_.empty()) return;
  const size_t depth = units_.size();
  units_.pop_back();
  if (!IsOpen()) {
    units_.clear();
    return;
  }
  // The server ended the transaction with the lost session; the outer units go as their scopes end.
  if (lost_) return;
  if (depth == 1) {
    Quietly({"ROLLBACK"});  // fails harmlessly when the engine has ended the transaction itself
    if (!db_.isOpen()) lost_ = true;
    return;
  }
  try {
    if (engine_ == Engine::PostgreSQL)
      PgRun("ROLLBACK TO SAVEPOINT " + UnitSavepoint(depth) + "; RELEASE SAVEPOINT " + UnitSavepoint(depth), {},
            PgRows::None);
    else
      SqliteRun("ROLLBACK TO SAVEPOINT " + UnitSavepoint(depth), {}, nullptr);
  } catch (const std::exception&) {
    // The engine rolled the whole transaction back on its own (SQLite does on some errors).
    Quietly({"ROLLBACK"});
    units_.clear();
    return;
  }
  if (engine_ == Engine::SQLite) Quietly({"RELEASE SAVEPOINT " + UnitSavepoint(depth)});
}

Transaction::Transaction(Connection& c) : c_(c) {
  c_.Begin();
  depth_ = c_.TransactionDepth();
}

Transaction::~Transaction() {
  if (done_) return;
  while (c_.TransactionDepth() >= depth_) c_.Rollback();
}

void Transaction::Commit() {
  done_ = true;
  if (c_.TransactionDepth() != depth_) throw Error(kErrCommand, "작업 단위가 이미 끝났습니다.");
  c_.Commit();
}

Recordset Transaction::CommitWith(const QString& sql, const QVariantList& params, const Connection::Reread& reread) {
  done_ = true;
  if (c_.TransactionDepth() != depth_) throw Error(kErrCommand, "작업 단위가 이미 끝났습니다.");
  return c_.CommitWith(sql, params, reread);
}

ResumableStatements::ResumableStatements() { ++gResumable; }
ResumableStatements::~ResumableStatements() { --gResumable; }

}  // namespace db
