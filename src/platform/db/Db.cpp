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
#include <QCoreApplication>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <type_traits>

#include <dlfcn.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>

#include "platform/db/RecordStore.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"

namespace db {

Error::Error(long number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

ServerFull::ServerFull(const QString& engineText)
    : ConnectionLost(QStringLiteral("데이터베이스 서버에 남은 연결이 없어 접속할 수 없습니다.\r\n"
                                    "서버 관리자에게 서버의 연결 수를 늘려 달라고 하거나, 이 서버를 쓰는 "
                                    "프로그램 가운데 쓰지 않는 것을 닫은 뒤 다시 해 주십시오.\r\n(") +
                     engineText + ")") {}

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

// ---- PostgreSQL through libpq ----
//
// Statements on PostgreSQL go straight through the libpq connection the driver opened: each is sent with
// its values in one message (an unnamed statement, parsed and run at once), so it costs one round trip
// where the driver would prepare, execute and deallocate a named one. The wait for its answer is bounded
// by the statement time-out and a grace second: a server that stops answering altogether (a stopped
// process, a proxy that swallows the traffic) is given up, and the connection opens again on the next
// statement.
namespace {

using Clock = std::chrono::steady_clock;

// The client gives up this long after the server's own time-out would have answered.
constexpr int kGraceSeconds = 1;

// A function of libpq, from the copy the PostgreSQL driver has loaded: the program does not link libpq,
// so a start on SQLite alone never loads it. Null when no driver has loaded it.
void* LoadedLibpqFunction(const char* name) {
  // Asked only once a driver handle is in hand, so the library is there; the reference taken here is
  // kept, so the function stays valid however the driver is later released.
  static void* const lib = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
  return lib ? dlsym(lib, name) : nullptr;
}

struct Libpq {
  decltype(&PQsendQuery) sendQuery;
  decltype(&PQsendQueryParams) sendQueryParams;
  decltype(&PQsetSingleRowMode) setSingleRowMode;
  decltype(&PQsetnonblocking) setnonblocking;
  decltype(&PQflush) flush;
  decltype(&PQconsumeInput) consumeInput;
  decltype(&PQisBusy) isBusy;
  decltype(&PQgetResult) getResult;
  decltype(&PQresultStatus) resultStatus;
  decltype(&PQresultErrorField) resultErrorField;
  decltype(&PQresultErrorMessage) resultErrorMessage;
  decltype(&PQerrorMessage) errorMessage;
  decltype(&PQstatus) status;
  decltype(&PQsocket) socket;
  decltype(&PQclear) clear;
  decltype(&PQntuples) ntuples;
  decltype(&PQnfields) nfields;
  decltype(&PQfname) fname;
  decltype(&PQftype) ftype;
  decltype(&PQgetvalue) getvalue;
  decltype(&PQgetlength) getlength;
  decltype(&PQgetisnull) getisnull;
  decltype(&PQcmdTuples) cmdTuples;
  decltype(&PQunescapeBytea) unescapeBytea;
  decltype(&PQfreemem) freemem;
  // Pipelines (libpq 14 and later); null with an older library.
  decltype(&PQenterPipelineMode) enterPipelineMode;
  decltype(&PQexitPipelineMode) exitPipelineMode;
  decltype(&PQpipelineSync) pipelineSync;
};

// The functions, or null when the library or one of them is missing.
const Libpq* LoadedLibpq() {
  static const Libpq* const pq = []() -> const Libpq* {
    static Libpq l;
    bool all = true;
    const auto get = [&all](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(LoadedLibpqFunction(name));
      all = all && fn;
    };
    get(l.sendQuery, "PQsendQuery");
    get(l.sendQueryParams, "PQsendQueryParams");
    get(l.setSingleRowMode, "PQsetSingleRowMode");
    get(l.setnonblocking, "PQsetnonblocking");
    get(l.flush, "PQflush");
    get(l.consumeInput, "PQconsumeInput");
    get(l.isBusy, "PQisBusy");
    get(l.getResult, "PQgetResult");
    get(l.resultStatus, "PQresultStatus");
    get(l.resultErrorField, "PQresultErrorField");
    get(l.resultErrorMessage, "PQresultErrorMessage");
    get(l.errorMessage, "PQerrorMessage");
    get(l.status, "PQstatus");
    get(l.socket, "PQsocket");
    get(l.clear, "PQclear");
    get(l.ntuples, "PQntuples");
    get(l.nfields, "PQnfields");
    get(l.fname, "PQfname");
    get(l.ftype, "PQftype");
    get(l.getvalue, "PQgetvalue");
    get(l.getlength, "PQgetlength");
    get(l.getisnull, "PQgetisnull");
    get(l.cmdTuples, "PQcmdTuples");
    get(l.unescapeBytea, "PQunescapeBytea");
    get(l.freemem, "PQfreemem");
    const bool required = all;
    get(l.enterPipelineMode, "PQenterPipelineMode");
    get(l.exitPipelineMode, "PQexitPipelineMode");
    get(l.pipelineSync, "PQpipelineSync");
    if (!all) l.enterPipelineMode = nullptr;
    return required ? &l : nullptr;
  }();
  return pq;
}

// The libpq connection behind a driver, or null.
PGconn* PgConnection(const QSqlDatabase& db) {
  if (!db.driver()) return nullptr;
  QVariant handle = db.driver()->handle();
  // The driver names the handle's type after the struct behind libpq's PGconn.
  if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0) return nullptr;
  return *static_cast<PGconn* const*>(handle.data());
}

// A bound value is NULL as the drivers count it: no value, or a null text, date or byte array.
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

// The statement with its '?' placeholders numbered as the server wants them ($1, $2, ...); a '?' inside a
// quoted text, a quoted name or a comment stays.
QByteArray PgNumbered(const QString& sql) {
  QString out;
  out.reserve(sql.size() + 16);
  int n = 0;
  QChar quote;
  bool lineComment = false, blockComment = false;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar ch = sql[i];
    const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
    if (lineComment) {
      lineComment = ch != u'\n';
    } else if (blockComment) {
      if (ch == u'*' && next == u'/') {
        out += ch;
        out += next;
        ++i;
        blockComment = false;
        continue;
      }
    } else if (!quote.isNull()) {
      if (ch == quote) quote = QChar();
    } else if (ch == u'\'' || ch == u'"') {
      quote = ch;
    } else if (ch == u'-' && next == u'-') {
      lineComment = true;
    } else if (ch == u'/' && next == u'*') {
      blockComment = true;
    } else if (ch == u'?') {
      out += u'$' + QString::number(++n);
      continue;
    }
    out += ch;
  }
  return out.toUtf8();
}

// A bound value as the server reads it in text form, the way the driver wrote it into its statements.
QByteArray PgValueText(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::QByteArray: return "\\x" + static_cast<const QByteArray*>(v.constData())->toHex();
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: return v.toTime().toString(u"hh:mm:ss.zzz").toLatin1();
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::Double:
    case QMetaType::Float: return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    default: return v.toString().toUtf8();
  }
}

// The type a column's values take, as the driver decodes the server's type numbers.
QMetaType::Type PgMetaType(Oid type) {
  switch (type) {
    case 16: return QMetaType::Bool;                                       // bool
    case 20: return QMetaType::LongLong;                                   // int8
    case 21: case 23: case 24: case 26: case 28: case 29: return QMetaType::Int;  // int2 int4 regproc oid xid cid
    case 700: case 701: case 1700: return QMetaType::Double;               // float4 float8 numeric
    case 702: case 703: case 1082: return QMetaType::QDate;                // abstime reltime date
    case 1083: case 1266: return QMetaType::QTime;                         // time timetz
    case 1114: case 1184: return QMetaType::QDateTime;                     // timestamp timestamptz
    case 17: return QMetaType::QByteArray;                                 // bytea
    default: return QMetaType::QString;
  }
}

// One value of a row into the recordset, as the driver reads it.
void AppendPgValue(const Libpq& pq, const PGresult* r, int row, int col, QMetaType::Type type, Recordset::Data& d) {
  if (pq.getisnull(r, row, col)) {
    d.AppendNull(quint16(type));
    return;
  }
  const char* v = pq.getvalue(r, row, col);
  const int len = pq.getlength(r, row, col);
  switch (type) {
    case QMetaType::QString: d.AppendUtf8(v, size_t(len)); return;
    case QMetaType::LongLong:
      // The driver hands back a value that is not negative as an unsigned one.
      if (v[0] == '-') d.AppendInt64(std::strtoll(v, nullptr, 10));
      else d.Append(QVariant(qulonglong(std::strtoull(v, nullptr, 10))));
      return;
    case QMetaType::Int: d.Append(QVariant(int(std::strtol(v, nullptr, 10)))); return;
    case QMetaType::Bool: d.Append(QVariant(v[0] == 't')); return;
    case QMetaType::Double: {
      bool ok = false;
      double x = QByteArrayView(v, len).toDouble(&ok);
      if (!ok) {
        if (qstricmp(v, "NaN") == 0) x = qQNaN();
        else if (qstricmp(v, "Infinity") == 0) x = qInf();
        else if (qstricmp(v, "-Infinity") == 0) x = -qInf();
        else return d.Append(QVariant());
      }
      d.AppendDouble(x);
      return;
    }
    case QMetaType::QDate: d.Append(QVariant(QDate::fromString(QString::fromLatin1(v, len), Qt::ISODate))); return;
    case QMetaType::QTime: d.Append(QVariant(QTime::fromString(QString::fromLatin1(v, len), Qt::ISODate))); return;
    case QMetaType::QDateTime: {
      QString t = QString::fromLatin1(v, len);
      t.replace(u' ', u'T');
      d.Append(QVariant(QDateTime::fromString(t, Qt::ISODate)));
      return;
    }
    case QMetaType::QByteArray: {
      size_t n = 0;
      unsigned char* b = pq.unescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
      d.Append(QVariant(QByteArray(reinterpret_cast<const char*>(b), qsizetype(n))));
      pq.freemem(b);
      return;
    }
    default: d.AppendUtf8(v, size_t(len));
  }
}

// The failure as the driver reports it: its own words, the server's message with its code, the code.
QSqlError PgError(const Libpq& pq, PGconn* pg, const PGresult* r) {
  QString message = QString::fromUtf8(r ? pq.resultErrorMessage(r) : pq.errorMessage(pg));
  QString code;
  if (const char* s = r ? pq.resultErrorField(r, PG_DIAG_SQLSTATE) : nullptr) code = QString::fromLatin1(s);
  if (!code.isEmpty()) message += "(" + code + ")";
  const bool broken = !r || pq.status(pg) == CONNECTION_BAD;
  return QSqlError(QStringLiteral("QPSQL: Unable to create query"), message,
                   broken ? QSqlError::ConnectionError : QSqlError::StatementError, code);
}

// Waits until the socket can be used; false once the deadline has passed.
bool WaitForSocket(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, int(std::min<long long>(left, 60000)));
    if (n > 0 || (n < 0 && errno != EINTR)) return true;  // libpq finds what went wrong
  }
}

}  // namespace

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
    if (code == "55P03" || code == "57014") return kErrTimeout;  // lock, statement
    // The server chose this transaction to end a deadlock (or a conflict of serialised ones): nothing
    // of it stands, and it can simply run again.
    if (code == "40P01" || code == "40001") return kErrDeadlock;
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

// The server refused a new connection because it has none left (every slot taken, or the slots left kept
// for its administrators, or a limit of the login or the database).
bool LooksLikeServerFull(const QSqlError& e) {
  static const char* kMarks[] = {"too many clients", "remaining connection slots are reserved",
                                 "too many connections for", "53300"};
  const QString t = e.databaseText() + ' ' + e.driverText();
  for (const char* m : kMarks)
    if (t.contains(QLatin1String(m), Qt::CaseInsensitive)) return true;
  return false;
}

// A connection that could not be opened, told by why.
[[noreturn]] void ThrowOpenFailure(Engine engine, const QSqlError& e, int connectSeconds) {
  const QString why = e.text();
  if (LooksLikeTimeout(engine, e)) throw Timeout(why, connectSeconds);
  if (engine == Engine::PostgreSQL && LooksLikeServerFull(e)) throw ServerFull(why.trimmed());
  throw ConnectionLost(why);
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
    c->db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(c->name_);
    c->name_.clear();
    ThrowOpenFailure(c->engine_, e, connectSeconds);
  }
  try {
    c->Setup();
  } catch (const Error&) {
    c->Close();
    throw;
  }
  return c;
}

void Connection::Setup() {
  if (engine_ == Engine::PostgreSQL) {
    try {
      // The server's notices (an IF NOT EXISTS that found the table) are nothing the program shows.
      PgRun(QString("SET statement_timeout = %1; SET client_min_messages = warning").arg(statementSeconds_ * 1000), {},
            PgRows::None);
    } catch (const Timeout&) {
      lost_ = true;
      throw;
    } catch (const Error& e) {
      lost_ = true;
      throw ConnectionLost(e.description());
    }
    return;
  }
  QSqlQuery q(db_);
  q.exec("PRAGMA foreign_keys = ON");
  // A file nobody can read fails here rather than on the first real statement.
  if (q.exec("SELECT count(*) FROM sqlite_master")) return;
  QSqlError e = q.lastError();
  lost_ = true;
  if (LooksLikeTimeout(engine_, e)) throw Timeout(e.text(), statementSeconds_);
  throw ConnectionLost(e.text());
}

bool Connection::DriverLost() const { return !name_.isEmpty() && !db_.isOpen(); }

void Connection::Revive() {
  if (name_.isEmpty()) throw Error(kErrObjectClosed, "연결이 닫혀 있습니다.");
  // The transaction the connection held went with it: what follows must not run outside it.
  if (!units_.empty()) throw ConnectionLost("연결이 끊어져 진행 중이던 작업이 취소되었습니다.");
  BusyScope busy;
  ForgetStatements();
  db_.close();
  if (!db_.open()) ThrowOpenFailure(engine_, db_.lastError(), CurrentTimeouts().connectSeconds);
  lost_ = false;
  Setup();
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
  ForgetStatements();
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
QString UnitSavepoint(size_t depth) { return QString("vt_unit_%1").arg(depth); }
}  // namespace

Connection::PgAnswer Connection::PgRun(const QString& sql, const QVariantList& params, PgRows rows,
                                      const QStringList& after) {
  const Libpq* pq = LoadedLibpq();
  PGconn* pg = PgConnection(db_);
  if (lost_ || !pq || !pg) {
    lost_ = true;
    throw ConnectionLost(QStringLiteral("데이터베이스 연결이 끊어졌습니다."));
  }
  BusyScope busy;
  const auto deadline = Clock::now() + std::chrono::seconds(statementSeconds_ + kGraceSeconds);
  const int fd = pq->socket(pg);
  // The server did not answer in time: the socket is cut, the connection opens again on the next
  // statement, and what the server held for it ends when it notices.
  const auto giveUp = [&] {
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    lost_ = true;
    throw Timeout(QString("데이터베이스가 %1초 안에 응답하지 않았습니다.").arg(statementSeconds_), statementSeconds_);
  };
  const bool pipeline = !after.isEmpty();
  pq->setnonblocking(pg, 1);
  struct Mode {
    const Libpq* pq;
    PGconn* pg;
    bool pipeline;
    ~Mode() {
      if (pipeline) pq->exitPipelineMode(pg);
      pq->setnonblocking(pg, 0);
    }
  } mode{pq, pg, false};
  if (pipeline) {
    if (!pq->enterPipelineMode || !pq->enterPipelineMode(pg)) Fail(PgError(*pq, pg, nullptr));
    mode.pipeline = true;
  }
  std::vector<QByteArray> texts(size_t(params.size()));
  std::vector<const char*> values(size_t(params.size()), nullptr);
  for (qsizetype i = 0; i < params.size(); ++i) {
    if (BindsNull(params[i])) continue;
    texts[size_t(i)] = PgValueText(params[i]);
    values[size_t(i)] = texts[size_t(i)].constData();
  }
  // A statement without values goes as plain text, as the driver sent it (DDL, several statements),
  // unless it is part of a pipeline; one with values goes with them, the types left to the server, which
  // reads them from where each value stands.
  int sent = params.isEmpty() && !pipeline
                 ? pq->sendQuery(pg, sql.toUtf8().constData())
                 : pq->sendQueryParams(pg, PgNumbered(sql).constData(), int(params.size()), nullptr, values.data(),
                                       nullptr, nullptr, 0);
  for (const QString& next : after)
    sent = sent && pq->sendQueryParams(pg, next.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
  if (sent && pipeline) sent = pq->pipelineSync(pg);
  if (!sent) Fail(PgError(*pq, pg, nullptr));
  // Rows come one at a time and go straight into the recordset, as the driver read them.
  if (rows == PgRows::OneByOne && !pipeline) pq->setSingleRowMode(pg);
  for (int f; (f = pq->flush(pg)) != 0;) {
    if (f < 0) Fail(PgError(*pq, pg, nullptr));
    if (!WaitForSocket(fd, POLLIN | POLLOUT, deadline)) giveUp();
    if (!pq->consumeInput(pg)) Fail(PgError(*pq, pg, nullptr));
  }
  PgAnswer answer;
  PGresult* failure = nullptr;
  std::vector<QMetaType::Type> types;
  bool inSet = false;  // rows of a result set are coming one at a time
  // A pipeline answers each statement with its results and an end, then the sync; only the first
  // statement's rows are kept.
  int ends = 0;
  for (;;) {
    while (pq->isBusy(pg)) {
      if (!WaitForSocket(fd, POLLIN, deadline)) giveUp();
      if (!pq->consumeInput(pg)) break;  // the next result tells what failed
    }
    PGresult* r = pq->getResult(pg);
    if (!r) {
      if (pipeline && pq->status(pg) != CONNECTION_BAD) {
        ++ends;
        continue;
      }
      break;
    }
    const ExecStatusType status = pq->resultStatus(r);
    if (status == PGRES_PIPELINE_SYNC) {
      pq->clear(r);
      break;
    }
    const bool kept = !pipeline || ends == 0;
    if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
      if (kept && !inSet && rows != PgRows::None) {
        // A new result set: the last one of the text is the one kept, as the driver kept it.
        const int cols = pq->nfields(r);
        answer.names.clear();
        types.clear();
        for (int i = 0; i < cols; ++i) {
          answer.names << QString::fromUtf8(pq->fname(r, i));
          types.push_back(PgMetaType(pq->ftype(r, i)));
        }
        answer.rows = std::make_shared<Recordset::Data>();
        answer.rows->cols = cols;
      }
      if (kept && answer.rows)
        for (int row = 0, n = pq->ntuples(r); row < n; ++row)
          for (int i = 0; i < answer.rows->cols; ++i) AppendPgValue(*pq, r, row, i, types[size_t(i)], *answer.rows);
      inSet = status == PGRES_SINGLE_TUPLE;
      if (kept && status == PGRES_TUPLES_OK) answer.affected = std::atoi(pq->cmdTuples(r));
    } else if (status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY) {
      if (kept) answer.affected = std::atoi(pq->cmdTuples(r));
    } else if (status == PGRES_PIPELINE_ABORTED) {
      // skipped after the failure kept below
    } else if (!failure) {
      failure = r;  // kept until the connection is ready for the next statement
      continue;
    }
    pq->clear(r);
  }
  if (failure) {
    const QSqlError e = PgError(*pq, pg, failure);
    pq->clear(failure);
    Fail(e);
  }
  if (pq->status(pg) == CONNECTION_BAD) Fail(PgError(*pq, pg, nullptr));
  if (answer.rows) answer.rows->Finish(answer.names);
  return answer;
}

void Connection::Control(const QString& sql) {
  BeforeStatement(sql);
  if (engine_ == Engine::PostgreSQL) PgRun(sql, {}, PgRows::None);
  else SqliteRun(sql, {}, nullptr);
}

void Connection::Quietly(const QStringList& statements) {
  try {
    if (engine_ == Engine::PostgreSQL) {
      PgRun(statements.join("; "), {}, PgRows::None);
    } else {
      for (const QString& s : statements) SqliteRun(s, {}, nullptr);
    }
  } catch (const std::exception&) {
  }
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
    if (savepoint && IsOpen() && !lost_) {
      Quietly({"ROLLBACK TO SAVEPOINT vt_statement", "RELEASE SAVEPOINT vt_statement"});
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

// The statements with values a connection keeps prepared; past this many they are prepared afresh.
constexpr qsizetype kKeptStatements = 200;

}  // namespace

void Connection::ForgetStatements() {
  for (sqlite3_stmt* st : std::as_const(statements_)) sqlite3_finalize(st);
  statements_.clear();
}

// The embedded engine's statements run straight on libsqlite3. One with values is prepared once and kept
// for the next call of the same text (the engine prepares it again by itself when the schema changes);
// its rows are read into the recordset as they come: each text copied once, as UTF-8, each number kept
// as it is (the driver would make a QVariant of every value and a UTF-16 copy of every text first).
// Names, types, NULLs and failures are those the driver gives.
int Connection::SqliteRun(const QString& sql, const QVariantList& params, Recordset* rows) {
  sqlite3* h = SqliteHandle(db_);
  if (!h) throw Error(kErrObjectClosed, "연결이 닫혀 있습니다.");
  BusyScope busy;
  sqlite3_stmt* st = params.isEmpty() ? nullptr : statements_.value(sql);
  bool kept = st != nullptr;
  if (!st) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    const int res = sqlite3_prepare_v3(h, text.constData(), int(text.size()) + 1,
                                       params.isEmpty() ? 0 : SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (res != SQLITE_OK) {
      sqlite3_finalize(st);
      Fail(SqliteError(h, "Unable to execute statement", QSqlError::StatementError, res));
    }
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty()) {
      sqlite3_finalize(st);
      Fail(SqliteError(h, "Unable to execute multiple statements at a time", QSqlError::StatementError, SQLITE_MISUSE));
    }
    if (!st) {
      // Only a comment or white space: no statement, no rows.
      if (rows) {
        auto data = std::make_shared<Recordset::Data>();
        data->Finish({});
        *rows = Recordset(QStringList(), std::move(data));
      }
      return 0;
    }
    if (!params.isEmpty()) {
      if (statements_.size() >= kKeptStatements) ForgetStatements();
      statements_.insert(sql, st);
      kept = true;
    }
  }
  // However the statement ends, it is left reset (kept) or finalised, holding no lock.
  struct Done {
    sqlite3_stmt* st;
    bool kept;
    ~Done() {
      if (!kept) {
        sqlite3_finalize(st);
        return;
      }
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
  } done{st, kept};
  if (sqlite3_bind_parameter_count(st) != params.size())
    Fail(QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError));
  int res = SqliteBind(st, params);
  if (res != SQLITE_OK) Fail(SqliteError(h, "Unable to bind parameters", QSqlError::StatementError, res));
  int cols = 0;
  QStringList names;
  std::shared_ptr<Recordset::Data> data;
  for (;;) {
    res = sqlite3_step(st);
    if (res != SQLITE_DONE && res != SQLITE_ROW) {
      if (res == SQLITE_ERROR) res = sqlite3_reset(st);
      Fail(SqliteError(h, "Unable to fetch row", QSqlError::ConnectionError, res));
    }
    // The columns are known once the first step has run: a kept statement is prepared again there when
    // the schema changed since.
    if (rows && !data) {
      cols = sqlite3_column_count(st);
      for (int i = 0; i < cols; ++i) names << QString::fromUtf8(sqlite3_column_name(st, i)).remove(u'"');
      data = std::make_shared<Recordset::Data>();
      data->cols = cols;
    }
    if (res == SQLITE_DONE) break;
    if (!data) continue;
    for (int i = 0; i < cols; ++i) {
      switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: data->AppendInt64(sqlite3_column_int64(st, i)); break;
        case SQLITE_FLOAT: data->AppendDouble(sqlite3_column_double(st, i)); break;
        case SQLITE_NULL: data->AppendNull(quint16(QMetaType::QString)); break;
        case SQLITE_BLOB: {
          const void* p = sqlite3_column_blob(st, i);
          data->AppendOther(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, i)));
          break;
        }
        default: {
          const unsigned char* t = sqlite3_column_text(st, i);
          data->AppendUtf8(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, i)));
        }
      }
    }
  }
  if (data) {
    data->Finish(names);
    *rows = Recordset(std::move(names), std::move(data));
  }
  return sqlite3_changes(h);
}

Recordset Connection::Query(const QString& sql, const QVariantList& params) {
  BusyScope busy;
  // A connection found broken, by a statement or by the driver, is opened again first.
  if (lost_ || DriverLost()) Revive();
  return Guarded([&] {
    BeforeStatement(sql);
    Recordset rs;
    if (engine_ == Engine::SQLite) {
      SqliteRun(sql, params, &rs);
      return rs;
    }
    PgAnswer a = PgRun(sql, params, PgRows::OneByOne);
    if (!a.rows) {
      a.rows = std::make_shared<Recordset::Data>();
      a.rows->Finish({});
    }
    return Recordset(std::move(a.names), std::move(a.rows));
  });
}

QString Connection::IdentityColumn(const QString& table) {
  const QString key = table.toLower();
  auto it = identity_.constFind(key);
  if (it != identity_.constEnd()) return *it;
  Recordset rs;
  try {
    if (engine_ == Engine::PostgreSQL) {
      PgAnswer a = PgRun("SELECT to_regclass(?) IS NOT NULL, (SELECT a.attname FROM pg_attribute a WHERE a.attrelid = "
                         "to_regclass(?) AND a.attidentity <> '' AND NOT a.attisdropped LIMIT 1)",
                         {table, table}, PgRows::All);
      if (a.rows) rs = Recordset(std::move(a.names), std::move(a.rows));
    } else {
      // Only an INTEGER PRIMARY KEY is the row's own number; the hidden rowid of other tables is not an id.
      SqliteRun("SELECT (SELECT count(*) FROM pragma_table_info(?)) > 0, (SELECT name FROM pragma_table_info(?) "
                "WHERE pk = 1 AND upper(type) = 'INTEGER' AND (SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0) = 1)",
                {table, table, table}, &rs);
    }
  } catch (const Error& e) {
    // The statement itself tells what is wrong with the connection.
    if (e.number() == kEFail || e.number() == kErrTimeout) throw;
    return {};
  }
  if (rs.IsEOF()) return {};
  const QString column = rs.Field(1).text();
  // A table that does not exist yet is asked about again once it does.
  if (rs.Field(0).num() != 0) identity_.insert(key, column);
  return column;
}

int Connection::Execute(const QString& sql, const QVariantList& params) {
  BusyScope busy;
  // A connection found broken, by a statement or by the driver, is opened again first.
  if (lost_ || DriverLost()) Revive();
  const QString target = InsertTarget(sql);
  const QString identity = target.isEmpty() ? QString() : IdentityColumn(target);
  return Guarded([&] {
    if (engine_ == Engine::SQLite) {
      BeforeStatement(sql);
      const int changes = SqliteRun(sql, params, nullptr);
      if (!target.isEmpty())
        lastInsertId_ = !identity.isEmpty() && changes > 0 ? sqlite3_last_insert_rowid(SqliteHandle(db_)) : 0;
      return changes;
    }
    // An INSERT on PostgreSQL hands back its own row's identity; no other table's value can come back.
    static const QRegularExpression kReturning(R"(\bRETURNING\b)", QRegularExpression::CaseInsensitiveOption);
    const bool returning = !identity.isEmpty() && !sql.contains(kReturning);
    QString text = sql;
    if (returning) {
      text = sql.trimmed();
      if (text.endsWith(';')) text.chop(1);
      text += " RETURNING \"" + identity + "\"";
    }
    BeforeStatement(sql);
    PgAnswer a = PgRun(text, params, returning ? PgRows::All : PgRows::None);
    if (!target.isEmpty()) {
      lastInsertId_ = 0;
      if (a.rows)
        for (Recordset rs(std::move(a.names), std::move(a.rows)); !rs.IsEOF(); rs.MoveNext())
          lastInsertId_ = rs.Field(0).toInt64();
    }
    return a.affected;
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

namespace {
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
  const Libpq* pq = engine_ == Engine::PostgreSQL ? LoadedLibpq() : nullptr;
  if (units_.size() != 1 || !pq || !pq->enterPipelineMode) {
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
