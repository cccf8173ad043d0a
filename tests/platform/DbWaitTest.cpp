// Bounded waits on both engines: a held lock, a slow statement and a server that stops answering end
// within the configured seconds as a time-out; a broken connection opens again on its next statement;
// the busy hook brackets every wait; and a connection left open at the end is closed in time.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <csignal>
#include <unistd.h>

#include "platform/db/Db.h"
#include "support/TestDatabases.h"

using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

class DbWaits : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "VEROTAN_TEST_PG not set";
    saved = db::CurrentTimeouts();
    // Creating the database on a busy server can take longer than the short limits under test.
    dbs = std::make_unique<TestDatabases>(GetParam());
    description = dbs->Create("waits");
    db::SetTimeouts({5, 1});
    conn = db::Connection::Open(description);
    conn->Execute("CREATE TABLE t (n INTEGER)");
  }
  void TearDown() override {
    conn.reset();
    db::SetTimeouts(saved);
    db::SetBusyHook(nullptr);
  }
  // Expects the call to fail as a time-out after about `seconds` and no later than a second after.
  template <class F>
  void ExpectTimeout(F&& call, int seconds) {
    QElapsedTimer clock;
    clock.start();
    try {
      call();
      ADD_FAILURE() << "no time-out";
    } catch (const db::Error& e) {
      EXPECT_EQ(e.number(), db::kErrTimeout) << e.description().toStdString();
    }
    EXPECT_GE(clock.elapsed(), seconds * 1000 - 200);
    EXPECT_LT(clock.elapsed(), (seconds + 2) * 1000);
  }
  db::Timeouts saved;
  std::unique_ptr<TestDatabases> dbs;
  QString description;
  db::ConnectionPtr conn;
};

TEST_P(DbWaits, LockHeldByAnotherProgramEndsAsATimeOut) {
  auto holder = db::Connection::Open(description);
  QSqlQuery hold(holder->raw());
  if (GetParam() == TestEngine::SQLite) {
    ASSERT_TRUE(hold.exec("BEGIN EXCLUSIVE"));
  } else {
    ASSERT_TRUE(hold.exec("BEGIN"));
    ASSERT_TRUE(hold.exec("LOCK TABLE t IN ACCESS EXCLUSIVE MODE"));
  }
  ExpectTimeout([&] { conn->Execute("INSERT INTO t (n) VALUES (1)"); }, 1);
  hold.exec("ROLLBACK");
  // The connection is fine afterwards.
  conn->Execute("INSERT INTO t (n) VALUES (2)");
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM t").toInt64(), 1);
}

TEST_P(DbWaits, SlowStatementEndsAsATimeOut) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server statement";
  ExpectTimeout([&] { conn->Query("SELECT pg_sleep(10)"); }, 1);
  EXPECT_EQ(conn->Scalar("SELECT 7").toInt64(), 7);
}

// A server process that stops answering (stopped, not gone: the connection stays up and the server's
// own time-out cannot fire) is given up by the client, and the connection opens again once it is back.
TEST_P(DbWaits, ServerThatStopsAnsweringIsGivenUpAndTheConnectionComesBack) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server process";
  if (geteuid() != 0) GTEST_SKIP() << "stopping the server's process needs root";
  const int pid = static_cast<int>(conn->Scalar("SELECT pg_backend_pid()").toInt64());
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);
  struct Resume {
    int pid;
    ~Resume() { ::kill(pid, SIGCONT); }  // whatever happens: a stopped server process blocks others
  } resume{pid};
  ExpectTimeout([&] { conn->Query("SELECT 1"); }, 2);  // the time-out and the client's grace second
  ::kill(pid, SIGCONT);
  EXPECT_TRUE(conn->IsLost());
  EXPECT_EQ(conn->Scalar("SELECT 8").toInt64(), 8);
  EXPECT_FALSE(conn->IsLost());
}

TEST_P(DbWaits, BrokenConnectionOpensAgainOnItsNextStatement) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server session";
  dbs->KillSessions(description);
  EXPECT_THROW(conn->Query("SELECT 1"), db::ConnectionLost);
  EXPECT_TRUE(conn->IsLost());
  EXPECT_EQ(conn->Scalar("SELECT 9").toInt64(), 9);
  // Inside a unit of work the lost transaction is not carried on outside it.
  db::Transaction t(*conn);
  conn->Execute("INSERT INTO t (n) VALUES (1)");
  dbs->KillSessions(description);
  EXPECT_THROW(conn->Execute("INSERT INTO t (n) VALUES (2)"), db::ConnectionLost);
  EXPECT_THROW(conn->Execute("INSERT INTO t (n) VALUES (3)"), db::ConnectionLost);
}

TEST_P(DbWaits, BusyHookBracketsEachWaitOnce) {
  QStringList calls;
  db::SetBusyHook([&](bool busy) { calls << (busy ? "busy" : "idle"); });
  conn->Query("SELECT 1");
  conn->Execute("INSERT INTO t (n) VALUES (1)");
  auto other = db::Connection::Open(description);
  EXPECT_EQ(calls, QStringList({"busy", "idle", "busy", "idle", "busy", "idle"}));
}

TEST_P(DbWaits, CloseAllLeavesEveryConnectionClosedAndReleasable) {
  auto other = db::Connection::Open(description);
  db::CloseAllConnections();
  EXPECT_FALSE(conn->IsOpen());
  EXPECT_FALSE(other->IsOpen());
  EXPECT_THROW(conn->Query("SELECT 1"), db::Error);
  other.reset();  // releasing a closed connection does nothing more
  conn = db::Connection::Open(description);
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM t").toInt64(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, DbWaits, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
