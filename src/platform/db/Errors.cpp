// The failures of both engines, told by the same numbers: what a failed statement or open means (a lost
// connection, a time-out, a duplicate key ...) and the error the connection throws for it.
#include <QSqlError>

#include "platform/db/Internal.h"

namespace db {

Error::Error(long number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

ServerFull::ServerFull(const QString& engineText)
    : ConnectionLost(QStringLiteral("데이터베이스 서버에 남은 연결이 없어 접속할 수 없습니다.\r\n"
                                    "서버 관리자에게 서버의 연결 수를 늘려 달라고 하거나, 이 서버를 쓰는 "
                                    "프로그램 가운데 쓰지 않는 것을 닫은 뒤 다시 해 주십시오.\r\n(") +
                     engineText + ")") {}
CommitOutcomeUnknown::CommitOutcomeUnknown(const QString& engineText)
    : ConnectionLost(QStringLiteral("데이터베이스 연결이 끊어져 방금 작업이 저장되었는지 확인하지 못했습니다.\r\n"
                                    "다시 하기 전에 목록에서 저장되었는지 확인해 주십시오.\r\n(") +
                     engineText.trimmed() + ")") {}

namespace {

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

}  // namespace

bool LooksLikeTimeout(Engine engine, const QSqlError& e) {
  if (engine == Engine::SQLite) {
    bool ok = false;
    int primary = e.nativeErrorCode().toInt(&ok) & 0xFF;
    return ok && (primary == 5 || primary == 6);
  }
  // 55P03: the wait for another session's lock ran out (the program's lock_timeout). A statement the
  // server cancelled (57014) ran into a limit of the server's own: no time-out of the program's.
  return e.nativeErrorCode() == "55P03" || e.text().contains("timeout expired", Qt::CaseInsensitive);
}

namespace {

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

}  // namespace

// A connection that could not be opened, told by why.
void ThrowOpenFailure(Engine engine, const QSqlError& e, int connectSeconds) {
  const QString why = e.text();
  if (LooksLikeTimeout(engine, e)) throw Timeout(why, connectSeconds);
  if (engine == Engine::PostgreSQL && LooksLikeServerFull(e)) throw ServerFull(why.trimmed());
  throw ConnectionLost(why);
}

namespace {

QString EngineText(const QSqlError& e) {
  return e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed();
}

}  // namespace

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
  if (engine_ == Engine::PostgreSQL && e.nativeErrorCode() == "57014") throw ServerTimeLimit(description);
  throw Error(ErrorNumber(engine_, e), description);
}

}  // namespace db
