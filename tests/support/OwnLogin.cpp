/*
 * Creates a PostgreSQL login named uniquely per process and per instance, grants it the usual
 * rights on chosen databases, and rewrites addresses to use it. On destruction it waits for the
 * login's sessions to end, drops what it owns in each granted database, and then drops the login.
 * The free functions build GRANT or REVOKE statements for each pg_logical_emit_message signature
 * and apply the revokes.
 */
#include "support/OwnLogin.h"

#include <QCoreApplication>
#include <QThread>
#include <QUrl>
#include <atomic>

#include "platform/db/Db.h"

namespace testing_support {

namespace {

// Shared by every instance in the process; together with the pid it keeps names apart, so the
// third login in process 4242 is vt_login_4242_3.
std::atomic<int> gLogins{0};

// Keeps host, port and user and swaps only the path, so ".../anything" becomes ".../postgres".
QString InDatabase(const QString& uri, const QString& database) {
  QUrl u(uri);
  u.setPath("/" + database);
  return u.toString();
}

}  // namespace

OwnLogin::OwnLogin(const QString& adminUri)
    : admin_(InDatabase(adminUri, "postgres")),
      name_(QString("vt_login_%1_%2").arg(QCoreApplication::applicationPid()).arg(++gLogins)) {
  db::Connection::Open(admin_)->Execute("CREATE ROLE " + name_ + " LOGIN");
}

OwnLogin::~OwnLogin() {
  // Every failure is swallowed, so the destructor never throws.
  try {
    auto admin = db::Connection::Open(admin_);
    // A session that has just closed may still be ending on the server, holding its temporary objects.
    for (int i = 0; i < 300; ++i) {
      // Polls up to 300 times at 100 ms, about 30 s, and then drops regardless.
      if (admin->Scalar("SELECT count(*) FROM pg_stat_activity WHERE usename = ?", {name_}).toInt64() == 0) break;
      QThread::msleep(100);
    }
    // DROP OWNED BY acts only in the connected database, so each granted one is visited before the
    // role can go.
    for (const QString& database : granted_) {
      try {
        db::Connection::Open(database)->Execute("DROP OWNED BY " + name_);
      } catch (const db::Error&) {
        // the database is gone already, and what the login held in it
      }
    }
    admin->Execute("DROP ROLE IF EXISTS " + name_);
  } catch (const std::exception&) {
  }
}

void OwnLogin::Grant(const QString& databaseUri) {
  const QString database = QUrl(databaseUri).path().mid(1);
  auto admin = db::Connection::Open(databaseUri);
  for (const QString& sql : {"GRANT CONNECT, TEMPORARY ON DATABASE " + database + " TO " + name_,
                             "GRANT USAGE ON SCHEMA public TO " + name_,
                             "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + name_,
                             "GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO " + name_})
    admin->Execute(sql);
  // Recorded only once all four grants succeeded.
  granted_ << databaseUri;
}

QString OwnLogin::As(const QString& databaseUri) const {
  QUrl u(databaseUri);
  u.setUserName(name_);
  // The address then names only the login, with no password.
  u.setPassword(QString());
  return u.toString();
}

QStringList LogMessageRights(const QString& databaseUri, bool give) {
  QStringList out;
  // One row per signature, hence one statement per overload the server has.
  for (db::Recordset rs = db::Connection::Open(databaseUri)->Query(
           "SELECT p.oid::pg_catalog.regprocedure::text FROM pg_catalog.pg_proc p WHERE p.proname = "
           "'pg_logical_emit_message' AND p.pronamespace = 'pg_catalog'::pg_catalog.regnamespace ORDER BY 1");
       !rs.IsEOF(); rs.MoveNext())
    out << QString(give ? "GRANT EXECUTE ON FUNCTION pg_catalog.%1 TO PUBLIC"
                        : "REVOKE EXECUTE ON FUNCTION pg_catalog.%1 FROM PUBLIC")
               .arg(rs.Field(0).text());
  return out;
}

void RevokeLogMessages(const QString& databaseUri) {
  auto admin = db::Connection::Open(databaseUri);
  for (const QString& sql : LogMessageRights(databaseUri, false)) admin->Execute(sql);
}

}  // namespace testing_support
