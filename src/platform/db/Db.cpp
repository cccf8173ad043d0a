#include "platform/db/Db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QCoreApplication>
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

#include <libpq-fe.h>
#include <sys/socket.h>

#include "platform/sys/Sys.h"
#include "platform/text/Text.h"

namespace db {

Error::Error(long number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

// ---- Value ----

QString Value::text() const {
  if (isNull()) return {};
  if (v_.typeId() == QMetaType::Double) {
    double d = v_.toDouble();
    if (d == static_cast<double>(static_cast<qint64>(d))) return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 15);
  }
  return v_.toString();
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

// ---- Recordset ----

Recordset::Recordset(QStringList names, QVector<QVector<QVariant>> rows)
    : names_(std::move(names)), rows_(std::move(rows)), open_(true) {
  for (int i = 0; i < names_.size(); ++i) {
    QString key = names_[i].toLower();
    if (!index_.contains(key)) index_.insert(key, i);
  }
}

void Recordset::Close() {
  open_ = false;
  rows_.clear();
  pos_ = 0;
}

int Recordset::Index(const QString& field) const { return index_.value(field.toLower(), -1); }

bool Recordset::HasField(const QString& name) const { return Index(name) >= 0; }

Value Recordset::Field(const QString& field) const { return At(pos_, field); }

Value Recordset::Field(int index) const {
  if (IsEOF() || index < 0 || index >= names_.size()) return {};
  return Value(rows_[pos_][index]);
}

Value Recordset::At(int row, const QString& field) const {
  int i = Index(field);
  if (!open_ || i < 0 || row < 0 || row >= rows_.size()) return {};
  return Value(rows_[row][i]);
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

// Reports the outermost wait on a database to the busy hook.
class BusyScope {
 public:
  BusyScope() {
    if (gBusyDepth++ == 0 && BusyHook()) BusyHook()(true);
  }
  ~BusyScope() {
    if (--gBusyDepth == 0 && BusyHook()) BusyHook()(false);
  }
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

}  // namespace

// Watches one call on a connection: the busy hook, and on PostgreSQL the watchdog.
class StatementWatch {
 public:
  explicit StatementWatch(Connection& c) : c_(c) {
    if (!c_.IsPostgres() || !c_.db_.driver()) return;
    QVariant handle = c_.db_.driver()->handle();
    // The driver names the handle's type after the struct behind libpq's PGconn.
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0) return;
    PGconn* pg = *static_cast<PGconn* const*>(handle.data());
    int fd = pg ? PQsocket(pg) : -1;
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

bool LooksLikeIntegrity(const QSqlError& e) {
  QString code = e.nativeErrorCode();
  if (code.startsWith("23")) return true;  // PostgreSQL integrity constraint violations
  if (code == "19" || code == "2067" || code == "1555" || code == "787") return true;  // SQLite constraint
  return e.databaseText().contains("constraint", Qt::CaseInsensitive) &&
         e.databaseText().contains("UNIQUE", Qt::CaseInsensitive);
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
    QUrlQuery q(url);
    bool ok = false;
    int given = q.queryItemValue("connect_timeout").toInt(&ok);
    if (ok && given > 0) connectSeconds = given;
    // Keepalives find a server host that went away while the connection was idle or waiting; the
    // user time-out one that stopped acknowledging what was sent.
    const int s = c->statementSeconds_;
    c->db_.setConnectOptions(QString("connect_timeout=%1;keepalives=1;keepalives_idle=%2;keepalives_interval=%3;"
                                     "keepalives_count=3;tcp_user_timeout=%4")
                                 .arg(std::max(2, connectSeconds))
                                 .arg(std::max(1, s / 3))
                                 .arg(std::max(1, s / 6))
                                 .arg(s * 1000));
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

void Connection::Revive() {
  if (name_.isEmpty()) throw Error(kErrObjectClosed, "연결이 닫혀 있습니다.");
  // The transaction the connection held went with it: what follows must not run outside it.
  if (inTransaction_) throw ConnectionLost("연결이 끊어져 진행 중이던 작업이 취소되었습니다.");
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

bool Connection::IsOpen() const { return !name_.isEmpty() && db_.isOpen(); }

void Connection::Close() {
  if (name_.isEmpty()) return;
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
  name_.clear();
}

void Connection::Fail(const QSqlError& e, const QString& sql) {
  QString description = e.databaseText().isEmpty() ? e.text() : e.databaseText();
  if (timedOut_) {
    timedOut_ = false;
    throw Timeout(QString("데이터베이스가 %1초 안에 응답하지 않았습니다.").arg(statementSeconds_), statementSeconds_);
  }
  if (LooksLikeTimeout(engine_, e)) throw Timeout(description, statementSeconds_);
  if (!IsOpen() || LooksLikeLostConnection(engine_, e)) {
    lost_ = true;
    throw ConnectionLost(description);
  }
  throw Error(LooksLikeIntegrity(e) ? kErrIntegrity : kErrCommand, description);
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
}  // namespace

Recordset Connection::Query(const QString& sql, const QVariantList& params) {
  // A connection a statement found broken is opened again first (the driver no longer counts it open).
  if (lost_) Revive();
  if (!IsOpen()) throw Error(kErrObjectClosed, "연결이 닫혀 있습니다.");
  QSqlQuery q(db_);
  q.setForwardOnly(true);
  StatementWatch watch(*this);
  if (!Run(q, sql, params)) {
    watch.Stop();
    Fail(q.lastError(), sql);
  }
  QStringList names;
  QSqlRecord rec = q.record();
  for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
  QVector<QVector<QVariant>> rows;
  while (q.next()) {
    QVector<QVariant> row(rec.count());
    for (int i = 0; i < rec.count(); ++i) row[i] = q.value(i);
    rows.push_back(std::move(row));
  }
  watch.Stop();
  if (q.lastError().isValid()) Fail(q.lastError(), sql);
  return Recordset(std::move(names), std::move(rows));
}

int Connection::Execute(const QString& sql, const QVariantList& params) {
  // A connection a statement found broken is opened again first (the driver no longer counts it open).
  if (lost_) Revive();
  if (!IsOpen()) throw Error(kErrObjectClosed, "연결이 닫혀 있습니다.");
  QSqlQuery q(db_);
  StatementWatch watch(*this);
  bool ok = Run(q, sql, params);
  watch.Stop();
  if (!ok) Fail(q.lastError(), sql);
  if (engine_ == Engine::SQLite) {
    QVariant id = q.lastInsertId();
    if (id.isValid()) lastInsertId_ = id.toLongLong();
  }
  return q.numRowsAffected();
}

qint64 Connection::LastInsertId() {
  if (engine_ == Engine::PostgreSQL) return Scalar("SELECT lastval()").toInt64();
  return lastInsertId_;
}

Value Connection::Scalar(const QString& sql, const QVariantList& params) {
  Recordset rs = Query(sql, params);
  if (rs.IsEOF() || rs.FieldCount() == 0) return {};
  return rs.Field(0);
}

void Connection::Begin() {
  if (lost_) Revive();
  if (!IsOpen()) throw ConnectionLost("연결이 닫혀 있습니다.");
  StatementWatch watch(*this);
  bool ok = db_.transaction();
  watch.Stop();
  if (!ok) Fail(db_.lastError(), "BEGIN");
  inTransaction_ = true;
}

void Connection::Commit() {
  inTransaction_ = false;
  StatementWatch watch(*this);
  bool ok = db_.commit();
  watch.Stop();
  if (!ok) Fail(db_.lastError(), "COMMIT");
}

void Connection::Rollback() {
  inTransaction_ = false;
  if (IsOpen()) db_.rollback();
}

Transaction::~Transaction() {
  if (!done_) c_.Rollback();
}

void Transaction::Commit() {
  done_ = true;
  c_.Commit();
}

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
      } catch (const Error& e) {
        throw Error(e.number(), name + ": " + e.description());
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
