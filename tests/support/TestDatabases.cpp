/*
 * Gives each test fresh databases. SQLite needs only file paths in the temporary folder.
 * PostgreSQL databases are created through an admin connection to VEROTAN_TEST_PG, remembered in
 * pgNames_ and dropped by the destructor.
 */
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QUrl>
#include <atomic>

namespace testing_support {
namespace {
// Shared by every TestDatabases in the process, so two Create("x") calls give x_1 and x_2.
std::atomic<int> gCounter{0};

db::ConnectionPtr Admin() {
  return db::Connection::Open(qEnvironmentVariable("VEROTAN_TEST_PG"));
}

// Only the path changes; the user, host, port and query of the admin address are kept.
QString WithDatabase(const QString& adminUri, const QString& name) {
  QUrl u(adminUri);
  u.setPath("/" + name);
  return u.toString();
}
}  // namespace

bool PostgresAvailable() { return !qEnvironmentVariable("VEROTAN_TEST_PG").isEmpty(); }

std::string EngineName(const testing::TestParamInfo<TestEngine>& info) {
  return info.param == TestEngine::SQLite ? "SQLite" : "PostgreSQL";
}

TestDatabases::TestDatabases(TestEngine engine) : engine_(engine) {
  if (engine_ == TestEngine::PostgreSQL && !PostgresAvailable())
    throw std::runtime_error("VEROTAN_TEST_PG is not set");
}

TestDatabases::~TestDatabases() {
  // Without PostgreSQL databases no admin connection is opened.
  if (pgNames_.isEmpty()) return;
  try {
    auto admin = Admin();
    // FORCE drops a database even while sessions remain open. Errors are swallowed because an
    // exception leaving a destructor would terminate the program.
    for (const QString& n : pgNames_) admin->Execute("DROP DATABASE IF EXISTS " + n + " WITH (FORCE)");
  } catch (...) {
  }
}

QString TestDatabases::Create(const QString& label) {
  int n = ++gCounter;
  if (engine_ == TestEngine::SQLite) return "sqlite:" + dir_.filePath(QString("%1_%2.db").arg(label).arg(n));
  // The pid keeps the names of test programs running side by side apart. Lower case matches how
  // PostgreSQL folds unquoted names. For example, pid 4242, counter 3 and label "Main" give
  // vt_4242_3_main.
  QString name = QString("vt_%1_%2_%3").arg(QCoreApplication::applicationPid()).arg(n).arg(label).toLower();
  auto admin = Admin();
  admin->Execute("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8'");
  pgNames_ << name;
  return WithDatabase(qEnvironmentVariable("VEROTAN_TEST_PG"), name);
}

QString TestDatabases::Unreachable() const {
  // The parent folders do not exist, so opening this file fails.
  if (engine_ == TestEngine::SQLite) return "sqlite:" + dir_.filePath("no/such/folder/x.db");
  // A port nothing listens on, so the connection is refused at once.
  return "postgresql://postgres@127.0.0.1:1/nothing?connect_timeout=2";
}

void TestDatabases::KillSessions(const QString& description) {
  // The path "/name" minus its slash is the database name.
  QString name = QUrl(description).path().mid(1);
  auto admin = Admin();
  // The admin's own backend is spared so that the query can finish.
  admin->Query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()",
               {name});
}

}  // namespace testing_support
