#pragma once
// Database access for both engines: the embedded SQLite default and a shared PostgreSQL server.
// Statements are portable SQL with '?' placeholders; every value is bound, never spliced.
// Beside this header, one concern a file: Value, Errors, Watchdog (time-outs and hooks), Connection,
// SqliteEngine, PostgresEngine, CertificateFiles, Transaction, Schema, and Recordset for the rows.
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

class QUrl;
struct sqlite3_stmt;

namespace db {

// Error numbers the error rule and the screens look at; the same failure has the same number on both
// engines, and the description is always the engine's own text.
constexpr long kEFail = -2147467259;           // unspecified failure: the connection is gone
constexpr long kErrCommand = -2147217900;      // the statement failed (any failure not listed here)
constexpr long kErrIntegrity = -2147217873;    // NOT NULL, CHECK or foreign key refused the write
constexpr long kErrDuplicateKey = 2627;        // a primary key or unique index already holds the value
constexpr long kErrTimeout = -2147217871;      // a lock or busy wait, the statement or the connect ran out of time
// The unit of work was ended with nothing of it standing and may simply run again: the engine broke a
// deadlock, or a statement kept prepared (Connection::KeptPlans) could no longer run as it was prepared.
constexpr long kErrDeadlock = 1205;
constexpr long kErrStillConnecting = 3713;
constexpr long kErrObjectClosed = 3704;
constexpr long kErrObjectOpen = 3705;
constexpr long kErrItemNotFound = 3265;

class Error : public std::runtime_error {
 public:
  Error(long number, const QString& description);
  long number() const { return number_; }
  QString description() const { return description_; }

 private:
  long number_;
  QString description_;
};

// The connection broke or could not be made (E_FAIL).
class ConnectionLost : public Error {
 public:
  explicit ConnectionLost(const QString& description) : Error(kEFail, description) {}
};

// The answer to a COMMIT was lost with the connection, and the server could not be asked afterwards
// whether the transaction committed: what it wrote may or may not stand. The description says so.
class CommitOutcomeUnknown : public ConnectionLost {
 public:
  explicit CommitOutcomeUnknown(const QString& engineText);
};

// The server had no free connection left for this one.
class ServerFull : public ConnectionLost {
 public:
  explicit ServerFull(const QString& engineText);
};

// The database did not answer within the time-out (the error rule treats it like a lost connection).
class Timeout : public Error {
 public:
  Timeout(const QString& description, int seconds) : Error(kErrTimeout, description), seconds_(seconds) {}
  int seconds() const { return seconds_; }

 private:
  int seconds_;
};

// The server ended a statement by a limit of its own (a statement_timeout an administrator set on the
// login or the database), or at an administrator's word: not the program's time-out, and the connection
// stays. The description is the server's text.
class ServerTimeLimit : public Error {
 public:
  explicit ServerTimeLimit(const QString& description) : Error(kErrTimeout, description) {}
};

// How long a call may wait on a database, in seconds: opening a connection, and the answer to one
// statement (on PostgreSQL the server's wait for another session's lock, with the client giving up a
// second later when the server sends nothing that long: no first row, or nothing more while rows are
// coming; rows that keep coming are read however long they take in all; on SQLite the wait for another
// program's lock). Every connection opened after the call uses them; a "connect_timeout" in a
// PostgreSQL description still wins for that connection.
struct Timeouts {
  int connectSeconds = 5;
  int statementSeconds = 15;
};
void SetTimeouts(const Timeouts& t);
Timeouts CurrentTimeouts();

// Called with true before a call that may wait on a database and with false after it, so that the
// program can show that it waits (a busy cursor). Calls nest: only the outermost pair is reported. Only
// the calls of the application's own thread are reported: a worker thread's wait keeps the window free.
void SetBusyHook(std::function<void(bool busy)> hook);

// Called with the text of every statement (BEGIN, COMMIT and savepoints included) just before it runs on
// any connection; the statements the hook runs itself are not reported to it. Tests use it to let another
// workstation act between two statements of a save.
void SetStatementHook(std::function<void(const QString& sql)> hook);

// Called with a message for the user when a unit of work committed but the server could not be brought
// to confirm that it is on its disk (the login lost the rights to every way the program takes a commit
// there while its connection was open; a connection learns what its login may use when it opens, and a
// login that may use none has its COMMITs wait for the disk from the first): the unit stands and its
// Commit returns as done, though a crash of the server in the next moments could still lose it. That
// connection's later units wait for the disk with their COMMIT. Called on the thread that committed.
void SetNotOnDiskHook(std::function<void(const QString& message)> hook);

// Closes every connection that is still open. The program calls it before Qt's SQL layer goes away
// (it also runs by itself when the application object is destroyed or the process exits); a
// Connection closed this way stays closed, and releasing it later does nothing more.
void CloseAllConnections();

enum class Engine { SQLite, PostgreSQL };

// A PostgreSQL server's address: "postgresql://..." or "postgres://...".
bool IsPostgresAddress(const QString& address);
// The first option a server address names more than once, or "". The driver keeps the last, so a check
// that read another one would be fooled: such an address is never opened.
QString RepeatedOption(const QUrl& address);
// The options of a server address that name the workstation's own files: the certificates it checks
// servers by and shows itself with, its key, and the list of revoked certificates.
bool IsCertificateOption(const QString& key);

// One field value. NULL reads as "" through text() and as 0 through num().
class Value {
 public:
  Value() = default;
  explicit Value(QVariant v) : v_(std::move(v)) {}
  QString text() const;
  double num() const;
  qint64 toInt64() const;
  bool isNull() const { return v_.isNull() || !v_.isValid(); }
  const QVariant& variant() const { return v_; }

 private:
  QVariant v_;
};

// Rows fetched into memory. A field the row lacks, or a closed recordset, reads as an empty value.
// The values sit in one compact block shared by copies (a slot per value, the texts packed beside them);
// a Value is made when a field is read. Names are looked up without regard to case.
class Recordset {
 public:
  Recordset() = default;
  Recordset(QStringList names, const QVector<QVector<QVariant>>& rows);

  bool IsOpen() const { return open_; }
  void Close();
  bool IsEOF() const { return !open_ || pos_ >= rowCount_; }
  bool IsBOF() const { return !open_ || rowCount_ == 0; }
  void MoveNext() {
    if (pos_ < rowCount_) ++pos_;
    if (forwardOnly_) ReleasePassed();
  }
  void MoveFirst() { pos_ = 0; }
  // A row number outside the rows leaves the recordset past its end: IsEOF, and every field reads empty.
  void Move(int row) { pos_ = row >= 0 && row < rowCount_ ? row : rowCount_; }
  int AbsolutePosition() const { return pos_; }
  int RecordCount() const { return open_ ? rowCount_ : 0; }
  int FieldCount() const { return static_cast<int>(names_.size()); }
  const QStringList& FieldNames() const { return names_; }
  bool HasField(const QString& name) const;
  // The column of a field (without regard to case, the first that matches); -1 when there is none.
  int Index(const QString& field) const;

  Value operator[](const QString& field) const { return Field(field); }
  Value Field(const QString& field) const;
  Value Field(int index) const;
  // Field(index).text(), made without a Value between; a text equal to one read in the same column a
  // little before is that string again (shared), not a new one, in a column whose texts repeat.
  QString Text(int index) const;
  // Rows that MoveNext passes are let go (while no copy shares the rows): a list that reads its rows
  // once, from the first to the last, holds only those still to come. Passed rows then read as empty.
  void SetForwardOnly() { forwardOnly_ = true; }
  // A value from any row, for grids that walk the rows by number.
  Value At(int row, const QString& field) const;

  struct Data;

 private:
  friend class Connection;
  explicit Recordset(QStringList names, std::shared_ptr<Data> data);
  Value Cell(int row, int col) const;
  void ReleasePassed();
  QStringList names_;
  std::shared_ptr<Data> data_;  // never changed once filled, but for the rows a forward-only read let go
  int rowCount_ = 0;
  int pos_ = 0;
  bool open_ = false;
  bool forwardOnly_ = false;
  mutable size_t hint_ = 0;  // where Index starts looking: after the field it found last
  // The texts read last in each column, of this recordset object only (a copy starts without).
  struct TextCache;
  struct OwnTexts {
    std::shared_ptr<TextCache> p;
    OwnTexts() = default;
    OwnTexts(const OwnTexts&) {}
    OwnTexts(OwnTexts&&) noexcept = default;
    OwnTexts& operator=(const OwnTexts&) {
      p.reset();
      return *this;
    }
    OwnTexts& operator=(OwnTexts&&) noexcept = default;
  };
  mutable OwnTexts texts_;
};

class Connection {
 public:
  // description: "sqlite:<file>" or "postgresql://[user[:password]@]host[:port]/database".
  // user and password apply when the description names none. Throws ConnectionLost when it cannot open.
  static std::shared_ptr<Connection> Open(const QString& description, const QString& user = {},
                                          const QString& password = {});
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Engine engine() const { return engine_; }
  bool IsPostgres() const { return engine_ == Engine::PostgreSQL; }
  const QString& description() const { return description_; }
  // Opens another connection to the same database with the same login. A connection belongs to the
  // thread that opened it, so a worker thread calls this to get its own; the login is not handed out.
  std::function<std::shared_ptr<Connection>()> Opener() const;
  bool IsOpen() const;
  void Close();
  // True after a statement found the connection broken; the next statement first opens it again.
  bool IsLost() const { return lost_; }

  Recordset Query(const QString& sql, const QVariantList& params = {});
  // Runs a statement that returns no rows; the number of rows it changed.
  int Execute(const QString& sql, const QVariantList& params = {});
  // The identity value of the row the last INSERT on this connection made; 0 when that table has no
  // identity column (never another table's value).
  qint64 LastInsertId();
  // The first column of the first row, or an empty value.
  Value Scalar(const QString& sql, const QVariantList& params = {});
  // The declared length of each text column of a table that has one (VARCHAR(n), CHAR(n)), by column
  // name; both engines hold the same, from the same schema steps. Read once per table.
  QHash<QString, int> TextColumnLengths(const QString& table);

  // Units of work (see Transaction): the outermost Begin starts the transaction and its Commit commits
  // it; an inner Begin is a savepoint that its Commit releases and its Rollback undoes alone.
  void Begin();
  // On PostgreSQL a COMMIT whose answer is lost with the connection is not taken for a failure: the
  // connection opens again and asks the server whether the transaction committed (by the transaction id
  // the BEGIN handed back). Committed, the Commit returns as done; not committed, it throws the lost
  // connection; when the server cannot be asked within the statement time-out, CommitOutcomeUnknown.
  // A COMMIT the server took is never told as failed for what follows it on the same connection.
  void Commit();
  // Runs the last statement of the unit and commits it: on PostgreSQL the two go in one round trip, so
  // that the rows the statement takes are held no longer than the server needs to commit. Returns the
  // statement's rows. A failure rolls the unit back. When the answer was lost and the unit found
  // committed, the rows come from `reread`, run on the connection opened again with the unit's
  // transaction id (none without it).
  using Reread = std::function<Recordset(Connection& c, qint64 transactionId)>;
  Recordset CommitWith(const QString& sql, const QVariantList& params = {}, const Reread& reread = {});
  void Rollback();
  // The transaction frees the rows it holds as soon as it commits, before its writes reach the disk;
  // its Commit still returns only once they are there (a server that fails in between loses the
  // transaction whole, and every later one with it, and the Commit fails). For a transaction holding a
  // row that every workstation waits for, such as a day's numbering counter: the next one takes it
  // without waiting for the disk. Where the login may use none of the ways the program takes a commit
  // to the disk (as the connection learnt when it opened, or found at a commit since), such a COMMIT waits
  // for the disk as any other.
  // PostgreSQL; SQLite commits as always. Nothing outside a transaction.
  void FreeBeforeFlush() {
    if (!units_.empty()) units_.front().freeBeforeFlush = true;
  }
  bool InTransaction() const { return !units_.empty(); }
  int TransactionDepth() const { return static_cast<int>(units_.size()); }

  QSqlDatabase& raw() { return db_; }

  // While one lives, a statement with values that the connection runs on a server is kept prepared there,
  // parsed and planned once rather than at every run, as the embedded engine keeps its statements. For
  // statements run at every save. A kept statement the server can no longer run as prepared (a column it
  // returns changed its type since, or the session lost it) makes the connection forget every statement it
  // kept: that statement runs once afresh and is prepared again at its next run. Outside a unit of work it
  // runs again at once; inside one its failure ends the unit (kErrDeadlock), for its owner to run again.
  class KeptPlans {
   public:
    explicit KeptPlans(Connection& c) : c_(c), was_(c.keepPlans_) { c.keepPlans_ = true; }
    ~KeptPlans() { c_.keepPlans_ = was_; }
    KeptPlans(const KeptPlans&) = delete;
    KeptPlans& operator=(const KeptPlans&) = delete;

   private:
    Connection& c_;
    bool was_;
  };

 private:
  Connection();
  struct Unit {
    QString failure;  // the error that spoiled this unit; its Commit then rolls back
    bool freeBeforeFlush = false;
    qint64 transactionId = 0;  // PostgreSQL, the outermost unit: the server's id of the transaction
  };
  // Commits the outermost unit on PostgreSQL, with `sql` as its last statement when one is given, in one
  // round trip; a lost answer is settled by asking the server. The rows of `sql`, or of `reread` after a
  // lost answer.
  Recordset PgCommit(const QString& sql, const QVariantList& params, const Reread& reread);
  enum class Outcome { Committed, NotCommitted, Unknown };
  // Whether a transaction whose COMMIT's answer was lost committed, asked on the connection opened again;
  // early: its COMMIT did not wait for the disk.
  Outcome AskCommitted(qint64 transactionId, bool early);
  // How this connection takes a commit that did not wait to the disk: the first way its login may use.
  enum class Flush { ByMessage, ByView, ByCommit };
  Flush flush_ = Flush::ByMessage;
  // The query that asks which of those ways the login may use, sent with the session's settings, and the
  // first way its answer allows (each way in turn when there is no answer).
  static QString FlushRightsQuery();
  void LearnFlush(const Recordset& rights);
  // The statement of that way; empty when there is none left and a COMMIT waits for the disk itself.
  QString FlushStatement() const;
  void NextFlush();
  // Takes what the session committed to the disk by the first way that works (kept for later commits);
  // false when none did. A lost connection is thrown.
  bool FlushToDisk();
  // Tells the hook that a unit committed without the disk confirmed.
  void TellNotOnDisk();
  [[noreturn]] void Fail(const class QSqlError& e);
  // Runs a statement with the unit rules: refused in a spoiled unit; under a savepoint in a resumable
  // scope; a failure spoils the innermost unit.
  template <class F>
  auto Guarded(F&& run) -> decltype(run());
  void Control(const QString& sql);  // BEGIN, COMMIT, SAVEPOINT ...; throws the engine's error
  // Statements the hook is not told of, whose failure is passed over (rolling back what failed).
  void Quietly(const QStringList& statements);
  // PostgreSQL: one statement in one round trip, its values sent with it; waits at most the statement
  // time-out and a grace second. The rows when asked for: all at once, or one at a time as they come.
  // Statements `after` (without values) go in the same round trip, as a pipeline; the rows and the
  // count are the first statement's. A failure of the statement numbered `toldFrom` or later (the first
  // is 0, whether they come in a pipeline or in one text) is told in the answer, not thrown, while the
  // connection stays.
  enum class PgRows { None, All, OneByOne };
  struct PgAnswer {
    int affected = 0;
    QStringList names;
    std::shared_ptr<Recordset::Data> rows;  // null when none were asked for or came
    QString failedLater;  // the server's text of a failure told rather than thrown
  };
  PgAnswer PgRun(const QString& sql, const QVariantList& params, PgRows rows, const QStringList& after = {},
                 int toldFrom = std::numeric_limits<int>::max());
  // PgRun's one try; a kept statement the server can no longer run as prepared is thrown as such.
  PgAnswer PgSend(const QString& sql, const QVariantList& params, PgRows rows, const QStringList& after, int toldFrom);
  // Lets go of every statement the session holds prepared, once it is outside a transaction.
  void DropPlans();
  // SQLite: one statement, kept prepared when it has values; its rows into `rows` when given. The rows
  // it changed.
  int SqliteRun(const QString& sql, const QVariantList& params, Recordset* rows);
  void ForgetStatements();
  QString IdentityColumn(const QString& table);
  // Session settings made after every open (time-outs, foreign keys), and on PostgreSQL what the login
  // may use to take a commit to the disk.
  void Setup();
  // True when the driver no longer counts the opened connection open (the server closed it).
  bool DriverLost() const;
  // Opens a connection that a statement found broken again; throws ConnectionLost when it cannot.
  void Revive();
  QSqlDatabase db_;
  QString name_;
  QString description_;
  Engine engine_ = Engine::SQLite;
  std::vector<Unit> units_;
  bool lost_ = false;
  int statementSeconds_ = 15;
  qint64 lastInsertId_ = 0;
  QHash<QString, QString> identity_;  // table (lower case) -> its identity column, "" for none
  QHash<QString, QHash<QString, int>> lengths_;  // table -> its text columns' lengths
  QHash<QString, sqlite3_stmt*> statements_;     // SQLite: the statements with values, kept prepared
  bool keepPlans_ = false;
  QSet<QByteArray> prepared_;  // PostgreSQL: the names of the statements the session holds prepared
  // PostgreSQL: the session may still hold statements the connection forgot: none is kept until they are
  // let go, and the one that failed runs once afresh.
  bool dropPlans_ = false;
  QSet<QByteArray> unkeptOnce_;
  // PostgreSQL, read with the transaction's BEGIN: when the server last began afresh after a crash (its
  // shared statistics start again then). A crash hands transaction ids out again.
  QString serverFresh_;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// A unit of work that rolls back on scope exit unless committed. Units nest: the outermost is the
// transaction, an inner one a savepoint, so an inner unit that fails and is left undoes only its own
// statements and the outer one goes on. A statement that fails inside a unit spoils that unit (on both
// engines alike): later statements in it are refused and its Commit rolls back and throws.
// A Commit that fails rolls back, throws the engine's error and leaves the connection outside the unit.
class Transaction {
 public:
  explicit Transaction(Connection& c);
  ~Transaction();
  void Commit();
  // Runs the unit's last statement and commits (Connection::CommitWith); its rows.
  Recordset CommitWith(const QString& sql, const QVariantList& params = {}, const Connection::Reread& reread = {});
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  Connection& c_;
  int depth_ = 0;
  bool done_ = false;
};

// Runs a unit of work (a function that begins its own Transaction and commits it) again when nothing of it
// stands and a new run may go through: it was ended with kErrDeadlock (three runs in all), or,
// when keyTaken, another workstation took the key it was given (ten runs). The last failure goes to the
// caller. Inside an outer unit it runs once: the outer one is gone as well.
template <class F>
auto RunAgainAfterConflict(Connection& c, F&& unit, bool keyTaken = false) -> decltype(unit()) {
  for (int run = 1;; ++run) {
    try {
      return unit();
    } catch (const Error& e) {
      const bool again = (e.number() == kErrDeadlock && run < 3) || (keyTaken && e.number() == kErrDuplicateKey && run < 10);
      if (!again || c.InTransaction()) throw;
    }
  }
}

// While one lives (on this thread), a statement that runs inside a unit runs under its own savepoint: its
// failure undoes only itself and leaves the unit usable, as a resumed error must.
class ResumableStatements {
 public:
  ResumableStatements();
  ~ResumableStatements();
  ResumableStatements(const ResumableStatements&) = delete;
  ResumableStatements& operator=(const ResumableStatements&) = delete;
};

// A LIKE pattern from typed text: % _ and \ are escaped; use with "LIKE ? ESCAPE '\'".
QString LikeEscape(const QString& typed);
// A text value for a NOT NULL-minded column: the drivers bind a null QString as NULL, this binds ''.
inline QString NotNull(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// Schema steps: the files "NNN_name.sql" of a catalog's folder, where NNN is the step number; files
// ending in .sqlite.sql or .pg.sql run only on their engine, and all files of one number form one step
// (run in name order). The catalog records each step it has applied in the table schema_steps, so a step
// that arrives later with a lower number than one already applied is still applied.
//
// ApplySchemaFolder brings a catalog to the steps of a folder:
// - an empty catalog gets every step in one transaction;
// - a catalog that has tables but no schema_steps (made before steps were recorded) is taken to hold the
//   baseline steps: they run again (they are written to be safe to re-run) and are recorded;
// - then every step not yet recorded runs in number order, each in its own transaction with its record;
// - a catalog that records a step the folder lacks was made by a newer program: SchemaTooNew is thrown
//   before anything is written;
// - a catalog with steps to take that its login may not take: SchemaNeedsAdministrator, before anything is
//   written.
// Statements end with ';' at the end of a line; a CREATE TRIGGER runs to its "END;" line and a $$-quoted
// body to its closing $$. "CREATE VIEW IF NOT EXISTS" becomes "CREATE OR REPLACE VIEW" on PostgreSQL and
// the type word IDENTITY_PK the engine's identity primary key.
// The catalog cannot be brought to the program's steps: a step failed (the description names its file
// and holds the engine's text), or the catalog is newer than the program (SchemaTooNew).
class SchemaError : public Error {
 public:
  SchemaError(long number, const QString& description) : Error(number, description) {}
};
class SchemaTooNew : public SchemaError {
 public:
  explicit SchemaTooNew(const QString& description) : SchemaError(kErrCommand, description) {}
};
// The catalog lacks steps that the login may not take (a program's login on PostgreSQL may read the
// record of steps but neither write it nor make or change tables): an administrator's login must bring
// it up first. Found before anything is written; a step refused for want of a right later is undone
// whole, the steps before it standing as they were applied. pending: the steps not yet applied.
class SchemaNeedsAdministrator : public SchemaError {
 public:
  SchemaNeedsAdministrator(const QString& description, QList<int> pending)
      : SchemaError(kErrCommand, description), pending_(std::move(pending)) {}
  const QList<int>& pending() const { return pending_; }

 private:
  QList<int> pending_;
};
void ApplySchemaFolder(Connection& c, const QString& folder, const QList<int>& baseline = {});
// The step numbers a catalog has recorded (empty when it records none).
QList<int> AppliedSchemaSteps(Connection& c);
QStringList SplitStatements(const QString& script);
QString PortableToEngine(const QString& statement, Engine engine);

}  // namespace db
