// The connection both engines share: opening and reopening it, the connections still open, and each
// statement sent to its engine under the rules of its unit of work.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>

#include <sqlite3.h>

#include "platform/db/Internal.h"
#include "platform/db/RecordStore.h"
#include "platform/text/Clipped.h"

namespace db {

namespace {

// Heap objects that are never destroyed: they must outlive every static that may close a connection.
std::mutex& LiveMutex() {
  static auto* m = new std::mutex;
  return *m;
}

std::set<Connection*>& Live() {
  static auto* s = new std::set<Connection*>;
  return *s;
}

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

std::atomic<int> gConnectionCounter{0};

// The servers (host and port) that refused the client check for this run: a server on Windows cannot make
// it, and asking each new connection again would cost a round trip and an error in the server's log.
std::mutex& RefusedMutex() {
  static auto* m = new std::mutex;
  return *m;
}

QSet<QString>& ClientCheckRefused() {
  static auto* s = new QSet<QString>;
  return *s;
}

QString ServerKey(const QSqlDatabase& db) { return db.hostName() + ':' + QString::number(db.port() > 0 ? db.port() : 5432); }

bool RefusesClientCheck(const QString& server) {
  std::lock_guard<std::mutex> lock(RefusedMutex());
  return ClientCheckRefused().contains(server);
}

void RememberClientCheckRefused(const QString& server) {
  std::lock_guard<std::mutex> lock(RefusedMutex());
  ClientCheckRefused().insert(server);
}

// The table an INSERT writes to, or "" for any other statement.
QString InsertTarget(const QString& sql) {
  static const QRegularExpression re(R"re(^\s*INSERT\s+INTO\s+"?([^\s"(]+)"?)re", QRegularExpression::CaseInsensitiveOption);
  QRegularExpressionMatch m = re.match(sql);
  return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

void CloseAllConnections() {
  std::set<Connection*> open;
  {
    std::lock_guard<std::mutex> lock(LiveMutex());
    open = Live();
  }
  for (Connection* c : open) c->Close();
}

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
  const Timeouts timeouts = CurrentTimeouts();
  c->statementSeconds_ = timeouts.statementSeconds;
  int connectSeconds = timeouts.connectSeconds;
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
      throw ConnectionLost(QString("데이터베이스 파일의 폴더가 없습니다: %1").arg(text::Clipped(file)));
    }
  } else if (IsPostgresAddress(description)) {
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
    throw ConnectionLost(QString("알 수 없는 데이터베이스 위치입니다: %1").arg(text::Clipped(description.section(':', 0, 0))));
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
  prepared_.clear();  // a new session holds none
  dropPlans_ = false;
  if (engine_ == Engine::PostgreSQL) {
    const QString tooOld = PgServerTooOld(db_);
    if (!tooOld.isEmpty()) {
      lost_ = true;
      throw ConnectionLost(tooOld);
    }
    try {
      // The server's notices (an IF NOT EXISTS that found the table) are nothing the program shows.
      // The server bounds the wait for another session's lock; a statement it works on is bounded by the
      // client, by the server's silence (PgRun), so that a list whose rows keep coming is not cut at a
      // total time, and by a statement_timeout only where an administrator set one.
      const QString settings =
          QString("SET lock_timeout = %1; SET client_min_messages = warning; ").arg(statementSeconds_ * 1000);
      // A statement the client gave up on ends on the server within a second (the server looks for the
      // client while it works), not only when its answer finds nobody. A server that cannot tell a closed
      // client socket (on Windows) refuses the setting, and the failed text undid the others with it:
      // they go again without it, as the setting serves the server and not the program. That server is
      // not asked again in this run.
      const QString server = ServerKey(db_);
      PgAnswer a;
      try {
        if (RefusesClientCheck(server)) a = PgRun(settings + FlushRightsQuery(), {}, PgRows::All);
        else a = PgRun(settings + "SET client_connection_check_interval = 1000; " + FlushRightsQuery(), {}, PgRows::All);
      } catch (const Error& e) {
        if (e.number() != kErrCommand || !e.description().contains(QLatin1String("client_connection_check_interval")))
          throw;
        RememberClientCheckRefused(server);
        a = PgRun(settings + FlushRightsQuery(), {}, PgRows::All);
      }
      LearnFlush(a.rows ? Recordset(std::move(a.names), std::move(a.rows)) : Recordset());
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
    // The statement itself tells what is wrong with the connection, or that the unit must run again.
    if (e.number() == kEFail || e.number() == kErrTimeout || e.number() == kErrDeadlock) throw;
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
}  // namespace db
