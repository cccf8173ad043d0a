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
#include <QUrl>
#include <QUrlQuery>
#include <atomic>

#include "platform/db/RecordStore.h"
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

bool LooksLikeIntegrity(const QSqlError& e) {
  QString code = e.nativeErrorCode();
  if (code.startsWith("23")) return true;  // PostgreSQL integrity constraint violations
  if (code == "19" || code == "2067" || code == "1555" || code == "787") return true;  // SQLite constraint
  return e.databaseText().contains("constraint", Qt::CaseInsensitive) &&
         e.databaseText().contains("UNIQUE", Qt::CaseInsensitive);
}

}  // namespace

std::shared_ptr<Connection> Connection::Open(const QString& description, const QString& user,
                                             const QString& password) {
  std::shared_ptr<Connection> c(new Connection());
  c->description_ = description;
  c->name_ = QString("verotan_%1").arg(++gConnectionCounter);
  if (description.startsWith("sqlite:")) {
    QString file = description.mid(7);
    c->engine_ = Engine::SQLite;
    c->db_ = QSqlDatabase::addDatabase("QSQLITE", c->name_);
    c->db_.setDatabaseName(file);
    c->db_.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    QFileInfo info(file);
    if (file.isEmpty() || !info.absoluteDir().exists()) {
      c->db_ = QSqlDatabase();
      QSqlDatabase::removeDatabase(c->name_);
      throw ConnectionLost(QString("데이터베이스 파일의 폴더가 없습니다: %1").arg(file));
    }
  } else if (description.startsWith("postgresql://") || description.startsWith("postgres://")) {
    QUrl url(description);
    c->engine_ = Engine::PostgreSQL;
    c->db_ = QSqlDatabase::addDatabase("QPSQL", c->name_);
    c->db_.setHostName(url.host());
    if (url.port() > 0) c->db_.setPort(url.port());
    c->db_.setDatabaseName(url.path().mid(1));
    c->db_.setUserName(url.userName().isEmpty() ? user : url.userName());
    c->db_.setPassword(url.password().isEmpty() ? password : url.password());
    QUrlQuery q(url);
    QString timeout = q.queryItemValue("connect_timeout");
    c->db_.setConnectOptions("connect_timeout=" + (timeout.isEmpty() ? QString("10") : timeout));
  } else {
    throw ConnectionLost(QString("알 수 없는 데이터베이스 위치입니다: %1").arg(description.section(':', 0, 0)));
  }
  if (!c->db_.open()) {
    QString why = c->db_.lastError().text();
    c->db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(c->name_);
    c->name_.clear();
    throw ConnectionLost(why);
  }
  if (c->engine_ == Engine::SQLite) {
    QSqlQuery pragma(c->db_);
    pragma.exec("PRAGMA foreign_keys = ON");
    // A file nobody can read fails here rather than on the first real statement.
    if (!pragma.exec("SELECT count(*) FROM sqlite_master")) {
      QString why = pragma.lastError().text();
      pragma = QSqlQuery();
      c->Close();
      throw ConnectionLost(why);
    }
  }
  return c;
}

Connection::~Connection() { Close(); }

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
  if (!IsOpen() || LooksLikeLostConnection(engine_, e)) throw ConnectionLost(description);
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
  if (!IsOpen()) throw Error(kErrObjectClosed, "연결이 닫혀 있습니다.");
  QSqlQuery q(db_);
  q.setForwardOnly(true);
  if (!Run(q, sql, params)) Fail(q.lastError(), sql);
  QStringList names;
  QSqlRecord rec = q.record();
  for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
  auto data = std::make_shared<Recordset::Data>();
  data->cols = int(names.size());
  while (q.next())
    for (int i = 0; i < data->cols; ++i) data->Append(q.value(i));
  if (q.lastError().isValid()) Fail(q.lastError(), sql);
  data->Finish(names);
  return Recordset(std::move(names), std::move(data));
}

int Connection::Execute(const QString& sql, const QVariantList& params) {
  if (!IsOpen()) throw Error(kErrObjectClosed, "연결이 닫혀 있습니다.");
  QSqlQuery q(db_);
  if (!Run(q, sql, params)) Fail(q.lastError(), sql);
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
  if (!IsOpen()) throw ConnectionLost("연결이 닫혀 있습니다.");
  if (!db_.transaction()) Fail(db_.lastError(), "BEGIN");
  inTransaction_ = true;
}

void Connection::Commit() {
  inTransaction_ = false;
  if (!db_.commit()) Fail(db_.lastError(), "COMMIT");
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
