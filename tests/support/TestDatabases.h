#pragma once
// Fresh, empty databases for a test on either engine. SQLite files live in a temporary folder;
// PostgreSQL databases are made on the server VEROTAN_TEST_PG names and dropped afterwards.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <gtest/gtest.h>

#include "platform/db/Db.h"

namespace testing_support {

// The engines a database test runs on; PostgreSQL only when VEROTAN_TEST_PG is set.
enum class TestEngine { SQLite, PostgreSQL };
std::string EngineName(const testing::TestParamInfo<TestEngine>& info);
bool PostgresAvailable();

class TestDatabases {
 public:
  explicit TestDatabases(TestEngine engine);
  ~TestDatabases();
  TestEngine engine() const { return engine_; }
  // A new empty database; its description opens it with db::Connection::Open.
  QString Create(const QString& label);
  // A description that reaches no server or file.
  QString Unreachable() const;
  QString folder() const { return dir_.path(); }
  // Cuts every session of a PostgreSQL database (a broken connection as the client sees it).
  void KillSessions(const QString& description);

 private:
  TestEngine engine_;
  QTemporaryDir dir_;
  QStringList pgNames_;
};

}  // namespace testing_support

namespace testing_support {
inline void PrintTo(TestEngine e, std::ostream* os) { *os << (e == TestEngine::SQLite ? "SQLite" : "PostgreSQL"); }
}  // namespace testing_support
