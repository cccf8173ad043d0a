// Units of work: the transaction and the savepoints nested in it, a COMMIT sent with the unit's last
// statement, and the statements that run under a savepoint of their own (ResumableStatements).
#include "platform/db/Internal.h"
#include "platform/db/RecordStore.h"

namespace db {

thread_local constinit int gResumable = 0;

namespace {

QString UnitSavepoint(size_t depth) { return QString("vt_unit_%1").arg(depth); }

// The COMMIT of a transaction that frees what it holds before the flush: the COMMIT does not wait for
// the disk, and the statement after it, a transaction of its own committed as usual, returns once both
// are there.
const QStringList kCommitFreeing = {"SET LOCAL synchronous_commit = off", "COMMIT", "SELECT pg_catalog.txid_current()"};

}  // namespace

void Connection::Begin() {
  if (lost_ || DriverLost()) Revive();
  if (!IsOpen()) throw ConnectionLost("연결이 닫혀 있습니다.");
  if (units_.empty()) {
    // SQLite: the write lock is taken (or waited for) at once, so two writers never deadlock mid-way.
    Control(engine_ == Engine::SQLite ? "BEGIN IMMEDIATE" : "BEGIN");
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
  try {
    if (units_.size() == 1)
      // Freed before the flush: the COMMIT does not wait for the disk, and the statement after it, a
      // transaction of its own committed as usual, returns once both are there.
      Control(units_.front().freeBeforeFlush && IsPostgres() ? kCommitFreeing.join("; ") : QStringLiteral("COMMIT"));
    else
      Control("RELEASE SAVEPOINT " + UnitSavepoint(units_.size()));
    units_.pop_back();
  } catch (const Error&) {
    // SQLite keeps the transaction open after a failed COMMIT; PostgreSQL has ended it already.
    Rollback();
    throw;
  }
}

Recordset Connection::CommitWith(const QString& sql, const QVariantList& params) {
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
  const QStringList commit = units_.front().freeBeforeFlush ? kCommitFreeing : QStringList{"COMMIT"};
  BeforeStatement(sql);
  BeforeStatement(commit.join("; "));
  try {
    PgAnswer a = PgRun(sql, params, PgRows::All, commit);
    units_.pop_back();
    if (!a.rows) {
      a.rows = std::make_shared<Recordset::Data>();
      a.rows->Finish({});
    }
    return Recordset(std::move(a.names), std::move(a.rows));
  } catch (const Error&) {
    // The statement failed and its COMMIT did not run, or the connection went: nothing of the unit stands.
    Rollback();
    throw;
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

Recordset Transaction::CommitWith(const QString& sql, const QVariantList& params) {
  done_ = true;
  if (c_.TransactionDepth() != depth_) throw Error(kErrCommand, "작업 단위가 이미 끝났습니다.");
  return c_.CommitWith(sql, params);
}

ResumableStatements::ResumableStatements() { ++gResumable; }
ResumableStatements::~ResumableStatements() { --gResumable; }

}  // namespace db
