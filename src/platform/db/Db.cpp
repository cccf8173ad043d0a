#include "platform/db/Db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QCoreApplication>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <dlfcn.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/socket.h>

#include "platform/db/RecordStore.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"

namespace db {

Error::Error(long number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

// ---- Value ----

QString Value::text() const {
  if (isNull()) return {};
  // The kinds the engines hand back most are written out here, as QVariant would write them, without
  // its conversion machinery (lists read them on every row).
  switch (v_.typeId()) {
    case QMetaType::QString: return *static_cast<const QString*>(v_.constData());
    case QMetaType::LongLong: return QString::number(*static_cast<const qlonglong*>(v_.constData()));
    case QMetaType::ULongLong: return QString::number(*static_cast<const qulonglong*>(v_.constData()));
    case QMetaType::Int: return QString::number(*static_cast<const int*>(v_.constData()));
    case QMetaType::Double: {
      double d = v_.toDouble();
      if (d == static_cast<double>(static_cast<qint64>(d))) return QString::number(static_cast<qint64>(d));
      return QString::number(d, 'g', 15);
    }
    default: return v_.toString();
  }
}

double Value::num() const {
  if (isNull()) return 0;
  bool ok = false;
  double d = v_.toDouble(&ok);
  if (ok) return d;
  return text::Val(v_.toString());
}

qint64 Value::toInt64() const {
  if (isNull()) return 0;
  bool ok = false;
  qint64 n = v_.toLongLong(&ok);
  if (ok) return n;
  return static_cast<qint64>(num());
}

// ---- time-outs, the busy hook and the connections still open ----

namespace {

std::atomic<int> gConnectSeconds{Timeouts{}.connectSeconds};
std::atomic<int> gStatementSeconds{Timeouts{}.statementSeconds};

// Heap objects that are never destroyed: they must outlive every static that may close a connection.
std::mutex& LiveMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::set<Connection*>& Live() {
  static auto* s = new std::set<Connection*>;
  return *s;
}

std::function<void(bool)>& BusyHook() {
  static auto* h = new std::function<void(bool)>;
  return *h;
}
int gBusyDepth = 0;

std::function<void(const QString&)>& StatementHook() {
  static auto* h = new std::function<void(const QString&)>;
  return *h;
}
// The statements the hook itself runs are not reported to it again.
void BeforeStatement(const QString& sql) {
  thread_local bool inHook = false;
  if (inHook || !StatementHook()) return;
  QScopedValueRollback<bool> guard(inHook, true);
  StatementHook()(sql);
}

bool OnApplicationThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

// Reports the outermost wait of the application's thread on a database to the busy hook.
class BusyScope {
 public:
  BusyScope() : reported_(OnApplicationThread()) {
    if (reported_ && gBusyDepth++ == 0 && BusyHook()) BusyHook()(true);
  }
  ~BusyScope() {
    if (reported_ && --gBusyDepth == 0 && BusyHook()) BusyHook()(false);
  }

 private:
  bool reported_;
};

void CloseAllAtExit() { CloseAllConnections(); }

// Qt's SQL layer keeps its connections in globals that are gone once the application object and the
// statics made after the first connection are destroyed; every connection is closed before that.
void ArrangeCloseAtExit() {
  static bool arranged = false;
  if (arranged) return;
  arranged = true;
  qAddPostRoutine(CloseAllAtExit);
  std::atexit(CloseAllAtExit);
}

}  // namespace

void SetTimeouts(const Timeouts& t) {
  gConnectSeconds = std::max(1, t.connectSeconds);
  gStatementSeconds = std::max(1, t.statementSeconds);
}

Timeouts CurrentTimeouts() { return {gConnectSeconds.load(), gStatementSeconds.load()}; }

void SetBusyHook(std::function<void(bool)> hook) { BusyHook() = std::move(hook); }

void SetStatementHook(std::function<void(const QString&)> hook) { StatementHook() = std::move(hook); }

void CloseAllConnections() {
  std::set<Connection*> open;
  {
    std::lock_guard<std::mutex> lock(LiveMutex());
    open = Live();
  }
  for (Connection* c : open) c->Close();
}

// ---- the watchdog of PostgreSQL statements ----
//
// The server's own statement time-out ends a slow statement, but a server that stops answering
// altogether (a stopped process, a proxy that swallows the traffic) would hold the program for good:
// the watchdog cuts the connection's socket a moment after the time-out, and the statement fails.
namespace {

class Watchdog {
 public:
  static Watchdog& Get() {
    static auto* w = new Watchdog();
    return *w;
  }
  int Arm(int fd, std::chrono::steady_clock::time_point deadline) {
    std::lock_guard<std::mutex> lock(m_);
    if (!started_) {
      started_ = true;
      std::thread([this] { Run(); }).detach();
    }
    int id = ++next_;
    entries_[id] = {fd, deadline, false};
    cv_.notify_all();
    return id;
  }
  // True when the deadline passed and the socket was cut.
  bool Disarm(int id) {
    std::lock_guard<std::mutex> lock(m_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    bool fired = it->second.fired;
    entries_.erase(it);
    return fired;
  }

 private:
  struct Entry {
    int fd;
    std::chrono::steady_clock::time_point deadline;
    bool fired;
  };
  void Run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      auto next = std::chrono::steady_clock::time_point::max();
      for (auto& [id, e] : entries_)
        if (!e.fired && e.deadline < next) next = e.deadline;
      if (next == std::chrono::steady_clock::time_point::max()) {
        cv_.wait(lock);
        continue;
      }
      cv_.wait_until(lock, next);
      const auto now = std::chrono::steady_clock::now();
      for (auto& [id, e] : entries_)
        if (!e.fired && e.deadline <= now) {
          e.fired = true;
          ::shutdown(e.fd, SHUT_RDWR);
        }
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::map<int, Entry> entries_;
  int next_ = 0;
  bool started_ = false;
};

// The client gives up this long after the server's own time-out would have answered.
constexpr int kWatchdogGraceSeconds = 1;

// A function of libpq, from the copy the PostgreSQL driver has loaded: the program does not link libpq,
// so a start on SQLite alone never loads it. Null when no driver has loaded it.
void* LoadedLibpqFunction(const char* name) {
  // Asked only once a driver handle is in hand, so the library is there; the reference taken here is
  // kept, so the function stays valid however the driver is later released.
  static void* const lib = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
  return lib ? dlsym(lib, name) : nullptr;
}

decltype(&PQsocket) LoadedPQsocket() {
  static const auto fn = reinterpret_cast<decltype(&PQsocket)>(LoadedLibpqFunction("PQsocket"));
  return fn;
}

// The libpq connection behind a driver, or null.
PGconn* PgConnection(QSqlDatabase& db) {
  if (!db.driver()) return nullptr;
  QVariant handle = db.driver()->handle();
  // The driver names the handle's type after the struct behind libpq's PGconn.
  if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0) return nullptr;
  return *static_cast<PGconn* const*>(handle.data());
}

}  // namespace

// Watches one call on a connection: the busy hook, and on PostgreSQL the watchdog.
class StatementWatch {
 public:
  explicit StatementWatch(Connection& c) : c_(c) {
    if (!c_.IsPostgres()) return;
    PGconn* pg = PgConnection(c_.db_);
    const auto pqSocket = LoadedPQsocket();
    int fd = pg && pqSocket ? pqSocket(pg) : -1;
    if (fd < 0) return;
    id_ = Watchdog::Get().Arm(
        fd, std::chrono::steady_clock::now() + std::chrono::seconds(c_.statementSeconds_ + kWatchdogGraceSeconds));
  }
  ~StatementWatch() { Stop(); }
  // Ends the watch; a cut socket leaves the connection lost and the failure a time-out.
  void Stop() {
    if (id_ == 0) return;
    if (Watchdog::Get().Disarm(id_)) {
      c_.timedOut_ = true;
      c_.lost_ = true;
    }
    id_ = 0;
  }

 private:
  Connection& c_;
  BusyScope busy_;
  int id_ = 0;
};

// ---- Connection ----

namespace {

std::atomic<int> gConnectionCounter{0};

bool LooksLikeLostConnection(Engine engine, const QSqlError& e) {
  if (engine == Engine::SQLite) {
    // The SQLite driver reports every failed step as a connection error; only the file itself failing
    // (cannot open, I/O error, not a database) means the database is gone.
    bool ok = false;
    int code = e.nativeErrorCode().toInt(&ok);
    if (!ok) return false;
    int primary = code & 0xFF;
    return primary == 14 || primary == 10 || primary == 26;
  }
  if (e.type() == QSqlError::ConnectionError) return true;
  static const char* kMarks[] = {"server closed the connection", "no connection to the server",
                                 "terminating connection", "could not send data to server",
                                 "could not receive data from server", "connection to server"};
  QString t = e.databaseText() + ' ' + e.driverText();
  for (const char* m : kMarks)
    if (t.contains(QLatin1String(m), Qt::CaseInsensitive)) return true;
  return false;
}

// A wait that ran out: a lock held too long (SQLite busy or locked), the server's statement time-out, or
// a connection that could not be made in time.
bool LooksLikeTimeout(Engine engine, const QSqlError& e) {
  if (engine == Engine::SQLite) {
    bool ok = false;
    int primary = e.nativeErrorCode().toInt(&ok) & 0xFF;
    return ok && (primary == 5 || primary == 6);
  }
  return e.nativeErrorCode() == "57014" || e.text().contains("timeout expired", Qt::CaseInsensitive);
}

// The number of a failure that is not a lost connection.
long ErrorNumber(Engine engine, const QSqlError& e) {
  const QString code = e.nativeErrorCode();
  if (engine == Engine::PostgreSQL) {
    if (code == "23505") return kErrDuplicateKey;
    if (code.startsWith("23")) return kErrIntegrity;  // NOT NULL, CHECK, foreign key, exclusion
    if (code == "55P03" || code == "57014" || code == "40P01") return kErrTimeout;  // lock, statement, deadlock
    return kErrCommand;
  }
  bool ok = false;
  const int n = code.toInt(&ok);
  const int primary = ok ? (n & 0xFF) : -1;
  if (primary == 5 || primary == 6) return kErrTimeout;  // SQLITE_BUSY, SQLITE_LOCKED
  const QString text = e.databaseText();
  if (primary == 19 || text.contains("constraint failed", Qt::CaseInsensitive)) {
    // SQLITE_CONSTRAINT_PRIMARYKEY, _UNIQUE, _ROWID; or the primary code with the engine's text
    if (n == 1555 || n == 2067 || n == 2579 || text.startsWith("UNIQUE constraint failed", Qt::CaseInsensitive))
      return kErrDuplicateKey;
    return kErrIntegrity;
  }
  return kErrCommand;
}

QString EngineText(const QSqlError& e) {
  return e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed();
}

thread_local int gResumable = 0;

// The table an INSERT writes to, or "" for any other statement.
QString InsertTarget(const QString& sql) {
  static const QRegularExpression re(R"re(^\s*INSERT\s+INTO\s+"?([^\s"(]+)"?)re", QRegularExpression::CaseInsensitiveOption);
  QRegularExpressionMatch m = re.match(sql);
  return m.hasMatch() ? m.captured(1) : QString();
}

// The libpq options of a PostgreSQL address ("?sslmode=require&..."), for the driver; an option we do
// not pass on is refused by name rather than silently dropped.
QString PostgresOptions(const QUrl& url, int connectSeconds, int statementSeconds) {
  static const QStringList kPassed = {"sslmode", "sslrootcert", "sslcert", "sslkey", "connect_timeout",
                                      "application_name"};
  QStringList options;
  bool timeout = false;
  for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
    if (!kPassed.contains(key)) throw ConnectionLost("알 수 없는 연결 옵션입니다: " + key);
    // The driver joins options with ';', so a value cannot hold one.
    if (value.contains(';')) throw ConnectionLost("연결 옵션 값에 ';'를 쓸 수 없습니다: " + key);
    QString quoted = value;
    quoted.replace('\\', "\\\\").replace('\'', "\\'");
    options << key + "='" + quoted + "'";
    timeout = timeout || key == "connect_timeout";
  }
  if (!timeout) options << QString("connect_timeout=%1").arg(std::max(2, connectSeconds));
  // Keepalives find a server host that went away while the connection was idle or waiting; the
  // user time-out one that stopped acknowledging what was sent.
  const int s = statementSeconds;
  options << "keepalives=1" << QString("keepalives_idle=%1").arg(std::max(1, s / 3))
          << QString("keepalives_interval=%1").arg(std::max(1, s / 6)) << "keepalives_count=3"
          << QString("tcp_user_timeout=%1").arg(s * 1000);
  return options.join(';');
}

}  // namespace

Connection::Connection() {
  std::lock_guard<std::mutex> lock(LiveMutex());
  Live().insert(this);
}

std::shared_ptr<Connection> Connection::Open(const QString& description, const QString& user,
                                             const QString& password) {
  BusyScope busy;
  std::shared_ptr<Connection> c(new Connection());
  c->description_ = description;
  c->name_ = QString("verotan_%1").arg(++gConnectionCounter);
  c->statementSeconds_ = gStatementSeconds;
  int connectSeconds = gConnectSeconds;
  if (description.startsWith("sqlite:")) {
    QString file = description.mid(7);
    c->engine_ = Engine::SQLite;
    c->db_ = QSqlDatabase::addDatabase("QSQLITE", c->name_);
    ArrangeCloseAtExit();
    c->db_.setDatabaseName(file);
    // Another program's lock is waited for as long as a statement may take.
    c->db_.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(c->statementSeconds_ * 1000));
    QFileInfo info(file);
    if (file.isEmpty() || !info.absoluteDir().exists()) {
      c->db_ = QSqlDatabase();
      QSqlDatabase::removeDatabase(c->name_);
      c->name_.clear();
      throw ConnectionLost(QString("데이터베이스 파일의 폴더가 없습니다: %1").arg(file));
    }
  } else if (description.startsWith("postgresql://") || description.startsWith("postgres://")) {
    QUrl url(description);
    c->engine_ = Engine::PostgreSQL;
    c->db_ = QSqlDatabase::addDatabase("QPSQL", c->name_);
    ArrangeCloseAtExit();
    c->db_.setHostName(url.host());
    if (url.port() > 0) c->db_.setPort(url.port());
    c->db_.setDatabaseName(url.path().mid(1));
    c->db_.setUserName(url.userName().isEmpty() ? user : url.userName());
    c->db_.setPassword(url.password().isEmpty() ? password : url.password());
    {
      bool ok = false;
      const int given = QUrlQuery(url).queryItemValue("connect_timeout").toInt(&ok);
      if (ok && given > 0) connectSeconds = given;
    }
    c->db_.setConnectOptions(PostgresOptions(url, connectSeconds, c->statementSeconds_));
  } else {
    throw ConnectionLost(QString("알 수 없는 데이터베이스 위치입니다: %1").arg(description.section(':', 0, 0)));
  }
  if (!c->db_.open()) {
    QSqlError e = c->db_.lastError();
    QString why = e.text();
    c->db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(c->name_);
    c->name_.clear();
    if (LooksLikeTimeout(c->engine_, e)) throw Timeout(why, connectSeconds);
    throw ConnectionLost(why);
  }
  try {
    c->Setup();
  } catch (const Error&) {
    c->Close();
    throw;
  }
  c->lost_ = false;
  return c;
}

void Connection::Setup() {
  QSqlQuery q(db_);
  bool ok = true;
  if (engine_ == Engine::SQLite) {
    q.exec("PRAGMA foreign_keys = ON");
    // A file nobody can read fails here rather than on the first real statement.
    ok = q.exec("SELECT count(*) FROM sqlite_master");
  } else {
    StatementWatch watch(*this);
    // The server's notices (an IF NOT EXISTS that found the table) are nothing the program shows.
    ok = q.exec(QString("SET statement_timeout = %1").arg(statementSeconds_ * 1000)) &&
         q.exec("SET client_min_messages = warning");
  }
  if (ok) return;
  QSqlError e = q.lastError();
  lost_ = true;
  if (timedOut_ || LooksLikeTimeout(engine_, e)) {
    timedOut_ = false;
    throw Timeout(e.text(), statementSeconds_);
  }
  throw ConnectionLost(e.text());
}

bool Connection::DriverLost() const { return !name_.isEmpty() && !db_.isOpen(); }

void Connection::Revive() {
  if (name_.isEmpty()) throw Error(kErrObjectClosed, "연결이 닫혀 있습니다.");
  // The transaction the connection held went with it: what follows must not run outside it.
  if (!units_.empty()) throw ConnectionLost("연결이 끊어져 진행 중이던 작업이 취소되었습니다.");
  BusyScope busy;
  db_.close();
  timedOut_ = false;
  if (!db_.open()) {
    QSqlError e = db_.lastError();
    if (LooksLikeTimeout(engine_, e)) throw Timeout(e.text(), CurrentTimeouts().connectSeconds);
    throw ConnectionLost(e.text());
  }
  Setup();
  lost_ = false;
}

Connection::~Connection() {
  Close();
  std::lock_guard<std::mutex> lock(LiveMutex());
  Live().erase(this);
}

std::function<std::shared_ptr<Connection>()> Connection::Opener() const {
  return [description = description_, user = db_.userName(), password = db_.password()] {
    return Open(description, user, password);
  };
}

bool Connection::IsOpen() const { return !name_.isEmpty() && db_.isOpen(); }

void Connection::Close() {
  units_.clear();
  if (name_.isEmpty()) return;
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
  name_.clear();
}

void Connection::Fail(const QSqlError& e) {
  const QString description = EngineText(e);
  // A file that was read-only when the connection opened it stays so for that connection: the next
  // statement opens it again, so that it writes once the file or its folder is writable again.
  if (engine_ == Engine::SQLite && (e.nativeErrorCode().toInt() & 0xFF) == 8) lost_ = true;
  if (timedOut_) {
    timedOut_ = false;
    throw Timeout(QString("데이터베이스가 %1초 안에 응답하지 않았습니다.").arg(statementSeconds_), statementSeconds_);
  }
  if (LooksLikeTimeout(engine_, e)) throw Timeout(description, statementSeconds_);
  if (!IsOpen() || LooksLikeLostConnection(engine_, e)) {
    // The server ended the transaction with the session; the units stay until they are rolled back, so
    // that nothing more of them runs outside it (Revive refuses while any is open).
    lost_ = true;
    throw ConnectionLost(description);
  }
  throw Error(ErrorNumber(engine_, e), description);
}

namespace {
// A statement without values runs as it stands (PostgreSQL cannot prepare DDL); one with values is
// prepared and every value bound.
bool Run(QSqlQuery& q, const QString& sql, const QVariantList& params) {
  if (params.isEmpty()) return q.exec(sql);
  if (!q.prepare(sql)) return false;
  for (const QVariant& p : params) q.addBindValue(p);
  return q.exec();
}

QString UnitSavepoint(size_t depth) { return QString("vt_unit_%1").arg(depth); }
}  // namespace

void Connection::Control(const QString& sql) {
  BeforeStatement(sql);
  QSqlQuery q(db_);
  StatementWatch watch(*this);
  const bool ok = q.exec(sql);
  watch.Stop();
  if (!ok) Fail(q.lastError());
}

template <class F>
auto Connection::Guarded(F&& run) -> decltype(run()) {
  if (name_.isEmpty()) throw Error(kErrObjectClosed, "연결이 닫혀 있습니다.");
  // The driver gave the connection up under a statement of its own (a look-up, a rollback): this is a
  // lost connection like any other, told as one, and opened again by the next statement.
  if (!db_.isOpen()) {
    lost_ = true;
    throw ConnectionLost("데이터베이스 연결이 끊어졌습니다.");
  }
  if (!units_.empty() && !units_.back().failure.isEmpty())
    throw Error(kErrCommand, "앞선 오류로 작업이 취소되었습니다: " + units_.back().failure);
  const bool savepoint = !units_.empty() && gResumable > 0;
  if (savepoint) Control("SAVEPOINT vt_statement");
  try {
    auto result = run();
    if (savepoint) Control("RELEASE SAVEPOINT vt_statement");
    return result;
  } catch (const ConnectionLost&) {
    throw;
  } catch (const Error& e) {
    if (savepoint && IsOpen()) {
      QSqlQuery q(db_);
      q.exec("ROLLBACK TO SAVEPOINT vt_statement");
      q.exec("RELEASE SAVEPOINT vt_statement");
    } else if (!units_.empty()) {
      units_.back().failure = e.description();
    }
    throw;
  }
}

namespace {

sqlite3* SqliteHandle(const QSqlDatabase& db) {
  if (!db.driver()) return nullptr;
  const QVariant h = db.driver()->handle();
  if (qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(h.data());
}

// The failure as the SQLite driver reports it: its own words, the engine's message and the result code.
QSqlError SqliteError(sqlite3* h, const char* what, QSqlError::ErrorType type, int code) {
  return QSqlError(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(h)), type, QString::number(code));
}

// A bound value is NULL as the driver counts it: no value, or a null text, date or byte array.
bool BindsNull(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate: return v.toDate().isNull();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    default: return false;
  }
}

// Binds the values as the SQLite driver does; the result code of the first that fails, or SQLITE_OK.
int SqliteBind(sqlite3_stmt* st, const QVariantList& params) {
  for (int i = 0; i < params.size(); ++i) {
    const QVariant& v = params[i];
    int res = SQLITE_OK;
    if (BindsNull(v)) {
      res = sqlite3_bind_null(st, i + 1);
    } else {
      switch (v.typeId()) {
        case QMetaType::QByteArray: {
          const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
          res = sqlite3_bind_blob(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
          break;
        }
        case QMetaType::Int:
        case QMetaType::Bool: res = sqlite3_bind_int(st, i + 1, v.toInt()); break;
        case QMetaType::Double: res = sqlite3_bind_double(st, i + 1, v.toDouble()); break;
        case QMetaType::UInt:
        case QMetaType::LongLong: res = sqlite3_bind_int64(st, i + 1, v.toLongLong()); break;
        default: {
          const QString t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                            : v.typeId() == QMetaType::QTime   ? v.toTime().toString(u"hh:mm:ss.zzz")
                                                               : v.toString();
          res = sqlite3_bind_text16(st, i + 1, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
        }
      }
    }
    if (res != SQLITE_OK) return res;
  }
  return SQLITE_OK;
}

struct StatementCloser {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};

}  // namespace

// The embedded engine's rows are read straight from libsqlite3: each text is copied once, as UTF-8, into
// the recordset's block, and each number is kept as it comes (the driver would make a QVariant of every
// value and a UTF-16 copy of every text first). Names, types, NULLs and failures are those the driver
// gives.
Recordset Connection::SqliteQuery(const QString& sql, const QVariantList& params) {
  sqlite3* h = SqliteHandle(db_);
  if (!h) throw Error(kErrObjectClosed, "연결이 닫혀 있습니다.");
  StatementWatch watch(*this);
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  int res = sqlite3_prepare_v2(h, text.constData(), int(text.size()) + 1, &raw, &tail);
  std::unique_ptr<sqlite3_stmt, StatementCloser> st(raw);
  if (res != SQLITE_OK) Fail(SqliteError(h, "Unable to execute statement", QSqlError::StatementError, res));
  if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
    Fail(SqliteError(h, "Unable to execute multiple statements at a time", QSqlError::StatementError, SQLITE_MISUSE));
  if (!st) {
    // Only a comment or white space: no statement, no rows.
    auto data = std::make_shared<Recordset::Data>();
    data->Finish({});
    return Recordset(QStringList(), std::move(data));
  }
  if (sqlite3_bind_parameter_count(st.get()) != params.size())
    Fail(QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError));
  res = SqliteBind(st.get(), params);
  if (res != SQLITE_OK) Fail(SqliteError(h, "Unable to bind parameters", QSqlError::StatementError, res));
  const int cols = sqlite3_column_count(st.get());
  QStringList names;
  for (int i = 0; i < cols; ++i) names << QString::fromUtf8(sqlite3_column_name(st.get(), i)).remove(u'"');
  auto data = std::make_shared<Recordset::Data>();
  data->cols = cols;
  for (;;) {
    res = sqlite3_step(st.get());
    if (res == SQLITE_DONE) break;
    if (res != SQLITE_ROW) {
      if (res == SQLITE_ERROR) res = sqlite3_reset(st.get());
      Fail(SqliteError(h, "Unable to fetch row", QSqlError::ConnectionError, res));
    }
    for (int i = 0; i < cols; ++i) {
      switch (sqlite3_column_type(st.get(), i)) {
        case SQLITE_INTEGER: data->AppendInt64(sqlite3_column_int64(st.get(), i)); break;
        case SQLITE_FLOAT: data->AppendDouble(sqlite3_column_double(st.get(), i)); break;
        case SQLITE_NULL: data->AppendNull(quint16(QMetaType::QString)); break;
        case SQLITE_BLOB: {
          const void* p = sqlite3_column_blob(st.get(), i);
          data->AppendOther(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st.get(), i)));
          break;
        }
        default: {
          const unsigned char* t = sqlite3_column_text(st.get(), i);
          data->AppendUtf8(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st.get(), i)));
        }
      }
    }
  }
  data->Finish(names);
  return Recordset(std::move(names), std::move(data));
}

Recordset Connection::Query(const QString& sql, const QVariantList& params) {
  // A connection found broken, by a statement or by the driver, is opened again first.
  if (lost_ || DriverLost()) Revive();
  return Guarded([&] {
    BeforeStatement(sql);
    if (engine_ == Engine::SQLite) return SqliteQuery(sql, params);
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    StatementWatch watch(*this);
    if (!Run(q, sql, params)) {
      watch.Stop();
      Fail(q.lastError());
    }
    QStringList names;
    QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
    auto data = std::make_shared<Recordset::Data>();
    data->cols = int(names.size());
    while (q.next())
      for (int i = 0; i < data->cols; ++i) data->Append(q.value(i));
    watch.Stop();
    if (q.lastError().isValid()) Fail(q.lastError());
    data->Finish(names);
    return Recordset(std::move(names), std::move(data));
  });
}

QString Connection::IdentityColumn(const QString& table) {
  const QString key = table.toLower();
  auto it = identity_.constFind(key);
  if (it != identity_.constEnd()) return *it;
  QSqlQuery q(db_);
  if (engine_ == Engine::PostgreSQL) {
    q.prepare("SELECT to_regclass(?) IS NOT NULL, (SELECT a.attname FROM pg_attribute a WHERE a.attrelid = "
              "to_regclass(?) AND a.attidentity <> '' AND NOT a.attisdropped LIMIT 1)");
    q.addBindValue(table);
    q.addBindValue(table);
  } else {
    // Only an INTEGER PRIMARY KEY is the row's own number; the hidden rowid of other tables is not an id.
    q.prepare("SELECT (SELECT count(*) FROM pragma_table_info(?)) > 0, (SELECT name FROM pragma_table_info(?) "
              "WHERE pk = 1 AND upper(type) = 'INTEGER' AND (SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0) = 1)");
    for (int i = 0; i < 3; ++i) q.addBindValue(table);
  }
  if (!q.exec() || !q.next()) {
    if (!db_.isOpen()) Fail(q.lastError());
    return {};
  }
  const QString column = q.value(1).toString();
  // A table that does not exist yet is asked about again once it does.
  if (q.value(0).toBool()) identity_.insert(key, column);
  return column;
}

int Connection::Execute(const QString& sql, const QVariantList& params) {
  // A connection found broken, by a statement or by the driver, is opened again first.
  if (lost_ || DriverLost()) Revive();
  const QString target = InsertTarget(sql);
  const QString identity = target.isEmpty() ? QString() : IdentityColumn(target);
  return Guarded([&] {
    QSqlQuery q(db_);
    // An INSERT on PostgreSQL hands back its own row's identity; no other table's value can come back.
    const bool returning = engine_ == Engine::PostgreSQL && !identity.isEmpty() &&
                           !sql.contains(QRegularExpression(R"(\bRETURNING\b)", QRegularExpression::CaseInsensitiveOption));
    QString text = sql;
    if (returning) {
      text = sql.trimmed();
      if (text.endsWith(';')) text.chop(1);
      text += " RETURNING \"" + identity + "\"";
    }
    BeforeStatement(sql);
    StatementWatch watch(*this);
    const bool ok = Run(q, text, params);
    watch.Stop();
    if (!ok) Fail(q.lastError());
    if (!target.isEmpty()) {
      lastInsertId_ = 0;
      if (returning) {
        while (q.next()) lastInsertId_ = q.value(0).toLongLong();
      } else if (!identity.isEmpty() && q.numRowsAffected() > 0) {
        lastInsertId_ = q.lastInsertId().toLongLong();
      }
    }
    return q.numRowsAffected();
  });
}

qint64 Connection::LastInsertId() { return lastInsertId_; }

Value Connection::Scalar(const QString& sql, const QVariantList& params) {
  Recordset rs = Query(sql, params);
  if (rs.IsEOF() || rs.FieldCount() == 0) return {};
  return rs.Field(0);
}

QHash<QString, int> Connection::TextColumnLengths(const QString& table) {
  auto it = lengths_.constFind(table);
  if (it != lengths_.constEnd()) return *it;
  QHash<QString, int> out;
  if (engine_ == Engine::PostgreSQL) {
    for (Recordset rs = Query("SELECT column_name, character_maximum_length FROM information_schema.columns "
                              "WHERE table_schema = current_schema() AND table_name = ? "
                              "AND character_maximum_length IS NOT NULL",
                              {table});
         !rs.IsEOF(); rs.MoveNext())
      out.insert(rs.Field(0).text(), static_cast<int>(rs.Field(1).toInt64()));
  } else {
    static const QRegularExpression sized(R"(^\s*N?(VAR)?CHAR(ACTER)?\s*\(\s*(\d+)\s*\))",
                                          QRegularExpression::CaseInsensitiveOption);
    for (Recordset rs = Query("SELECT name, type FROM pragma_table_info(?)", {table}); !rs.IsEOF(); rs.MoveNext()) {
      const QRegularExpressionMatch m = sized.match(rs.Field(1).text());
      if (m.hasMatch()) out.insert(rs.Field(0).text(), m.captured(3).toInt());
    }
  }
  if (!out.isEmpty()) lengths_.insert(table, out);
  return out;
}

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
      Control("COMMIT");
    else
      Control("RELEASE SAVEPOINT " + UnitSavepoint(units_.size()));
    units_.pop_back();
  } catch (const Error&) {
    // SQLite keeps the transaction open after a failed COMMIT; PostgreSQL has ended it already.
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
  QSqlQuery q(db_);
  if (depth == 1) {
    q.exec("ROLLBACK");  // fails harmlessly when the engine has ended the transaction itself
    if (!db_.isOpen()) lost_ = true;
    return;
  }
  if (!q.exec("ROLLBACK TO SAVEPOINT " + UnitSavepoint(depth))) {
    // The engine rolled the whole transaction back on its own (SQLite does on some errors).
    q.exec("ROLLBACK");
    units_.clear();
    return;
  }
  q.exec("RELEASE SAVEPOINT " + UnitSavepoint(depth));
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

ResumableStatements::ResumableStatements() { ++gResumable; }
ResumableStatements::~ResumableStatements() { --gResumable; }

QString LikeEscape(const QString& typed) {
  QString out;
  for (QChar ch : typed) {
    if (ch == '\\' || ch == '%' || ch == '_') out += '\\';
    out += ch;
  }
  return out;
}

// ---- schema scripts ----

QStringList SplitStatements(const QString& script) {
  QStringList out;
  QString current;
  bool inDollar = false, inTrigger = false;
  static const QRegularExpression triggerStart(R"(^\s*CREATE\s+(TEMP\s+)?TRIGGER\b)",
                                               QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression triggerEnd(R"(^\s*END\s*;\s*$)", QRegularExpression::CaseInsensitiveOption);
  for (const QString& rawLine : script.split('\n')) {
    QString line = rawLine;
    if (line.endsWith('\r')) line.chop(1);
    QString trimmed = line.trimmed();
    if (current.trimmed().isEmpty() && (trimmed.startsWith("--") || trimmed.isEmpty())) continue;
    if (current.trimmed().isEmpty() && triggerStart.match(line).hasMatch()) inTrigger = true;
    current += line + '\n';
    if (line.count("$$") % 2 == 1) inDollar = !inDollar;
    if (inDollar) continue;
    bool ends = inTrigger ? triggerEnd.match(line).hasMatch() : trimmed.endsWith(';');
    if (ends) {
      QString stmt = current.trimmed();
      if (!inTrigger) stmt.chop(1);
      out << stmt.trimmed();
      current.clear();
      inTrigger = false;
    }
  }
  if (!current.trimmed().isEmpty()) out << current.trimmed();
  return out;
}

QString PortableToEngine(const QString& statement, Engine engine) {
  QString s = statement;
  static const QRegularExpression view(R"(\bCREATE\s+VIEW\s+IF\s+NOT\s+EXISTS\b)",
                                       QRegularExpression::CaseInsensitiveOption);
  if (engine == Engine::PostgreSQL) {
    s.replace(view, "CREATE OR REPLACE VIEW");
    s.replace("IDENTITY_PK", "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
  } else {
    s.replace("IDENTITY_PK", "INTEGER PRIMARY KEY AUTOINCREMENT");
  }
  return s;
}

namespace {

struct SchemaStep {
  int number = 0;
  QStringList files;  // this engine's files of the step, in name order
};

// The steps of a folder for one engine, in number order.
QList<SchemaStep> ReadSchemaSteps(const QString& folder, Engine engine) {
  static const QRegularExpression stepName(R"(^(\d+)_.*\.sql$)");
  QMap<int, SchemaStep> steps;
  for (const QString& name : QDir(folder).entryList({"*.sql"}, QDir::Files, QDir::Name)) {
    QRegularExpressionMatch m = stepName.match(name);
    if (!m.hasMatch()) throw Error(kErrCommand, "스키마 파일 이름이 단계 번호로 시작하지 않습니다: " + name);
    SchemaStep& step = steps[m.captured(1).toInt()];
    step.number = m.captured(1).toInt();
    if (name.endsWith(".pg.sql") && engine != Engine::PostgreSQL) continue;
    if (name.endsWith(".sqlite.sql") && engine != Engine::SQLite) continue;
    step.files << QDir(folder).filePath(name);
  }
  return steps.values();
}

void RunSchemaStep(Connection& c, const SchemaStep& step) {
  for (const QString& path : step.files) {
    QFile f(path);
    const QString name = QFileInfo(path).fileName();
    if (!f.open(QIODevice::ReadOnly)) throw Error(kErrCommand, "스키마 파일을 읽을 수 없습니다: " + name);
    for (const QString& stmt : SplitStatements(QString::fromUtf8(f.readAll()))) {
      try {
        c.Execute(PortableToEngine(stmt, c.engine()));
      } catch (const ConnectionLost&) {
        throw;
      } catch (const Error& e) {
        throw SchemaError(e.number(), "데이터베이스를 이 프로그램의 스키마 단계로 올리지 못했습니다(" + name + "): " +
                                          e.description());
      }
    }
  }
}

// Records a step; false when another workstation recorded it first (its transaction then holds it).
bool RecordSchemaStep(Connection& c, const SchemaStep& step) {
  QStringList names;
  for (const QString& path : step.files) names << QFileInfo(path).fileName();
  return c.Execute("INSERT INTO schema_steps (step, files, applied_at) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
                   {step.number, names.join(' '), sys::Now().toString("yyyy-MM-dd HH:mm:ss")}) == 1;
}

bool HasTable(Connection& c, const QString& name) {
  if (c.IsPostgres()) return c.Scalar("SELECT to_regclass(?) IS NOT NULL", {name}).variant().toBool();
  return c.Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {name}).toInt64() > 0;
}

bool HasAnyTable(Connection& c) {
  if (c.IsPostgres())
    return c.Scalar("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema()").toInt64() > 0;
  return c.Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
             .toInt64() > 0;
}

void CreateStepsTable(Connection& c) {
  c.Execute(
      "CREATE TABLE IF NOT EXISTS schema_steps (step INTEGER NOT NULL PRIMARY KEY, files VARCHAR(1000) NOT NULL, "
      "applied_at VARCHAR(19) NOT NULL)");
}

}  // namespace

QList<int> AppliedSchemaSteps(Connection& c) {
  QList<int> out;
  if (!HasTable(c, "schema_steps")) return out;
  for (Recordset rs = c.Query("SELECT step FROM schema_steps ORDER BY step"); !rs.IsEOF(); rs.MoveNext())
    out << static_cast<int>(rs.Field(0).toInt64());
  return out;
}

void ApplySchemaFolder(Connection& c, const QString& folder, const QList<int>& baseline) {
  const QList<SchemaStep> steps = ReadSchemaSteps(folder, c.engine());
  if (!HasTable(c, "schema_steps")) {
    const bool fresh = !HasAnyTable(c);
    Transaction t(c);
    CreateStepsTable(c);
    for (const SchemaStep& step : steps) {
      if (!fresh && !baseline.contains(step.number)) continue;
      RunSchemaStep(c, step);
      RecordSchemaStep(c, step);
    }
    t.Commit();
    if (fresh) return;
  }
  const QList<int> applied = AppliedSchemaSteps(c);
  QSet<int> known;
  for (const SchemaStep& step : steps) known.insert(step.number);
  for (int n : applied)
    if (!known.contains(n))
      throw SchemaTooNew(QString("이 데이터베이스는 더 새로운 프로그램으로 만들어졌습니다(스키마 단계 %1). "
                                 "프로그램을 업데이트하십시오.").arg(n));
  for (const SchemaStep& step : steps) {
    if (applied.contains(step.number)) continue;
    Transaction t(c);
    // The record goes first: it takes the write lock, and a workstation that recorded the step at the
    // same moment makes this one skip it.
    if (!RecordSchemaStep(c, step)) continue;
    RunSchemaStep(c, step);
    t.Commit();
  }
}

}  // namespace db
