// Bounded waits on both engines: a held lock, a slow statement and a server that stops answering end
// within the configured seconds as a time-out; a broken connection opens again on its next statement;
// the busy hook brackets every wait; and a connection left open at the end is closed in time.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <linux/capability.h>
#include <mutex>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "platform/db/Db.h"
#include "support/LoadedMachine.h"
#include "support/OwnLogin.h"
#include "support/OwnPostgres.h"
#include "support/TestDatabases.h"

using testing_support::EndedInTime;
using testing_support::MsOf;
using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

// A client gives up a server that sends nothing for its limit and a grace second more. A test of that
// silence sets a limit of 2 s and is bounded by it, not by limit and grace: the room a late timer gets
// holds the grace second, and a grace of two, or a wait of twice the limit, ends past the bound.
constexpr int kGraceSeconds = 1;
constexpr int kSilenceLimitSeconds = 2;
constexpr qint64 kSilenceBoundMs = testing_support::LatestEndMs(kSilenceLimitSeconds * 1000, 0);
static_assert(kSilenceBoundMs > (kSilenceLimitSeconds + kGraceSeconds) * 1000 &&
              kSilenceBoundMs < (kSilenceLimitSeconds + 2 * kGraceSeconds) * 1000);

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
    sameWorkMs = MsOf([&] { conn->Query("SELECT n FROM t"); });
  }
  void TearDown() override {
    conn.reset();
    db::SetTimeouts(saved);
    db::SetBusyHook(nullptr);
  }
  // A connection to the test's database that gives up a silent server after the silence tests' limit.
  db::ConnectionPtr OpenForSilence() {
    db::SetTimeouts({5, kSilenceLimitSeconds});
    auto c = db::Connection::Open(description);
    db::SetTimeouts({5, 1});
    return c;
  }
  // Expects the call to fail as a time-out after about `seconds` and `graceSeconds` more, and no later
  // than the machine as it is now lets a wait with a limit of `seconds` end.
  template <class F>
  void ExpectTimeout(F&& call, int seconds, int graceSeconds = 0) {
    QElapsedTimer clock;
    clock.start();
    try {
      call();
      ADD_FAILURE() << "no time-out";
    } catch (const db::Error& e) {
      EXPECT_EQ(e.number(), db::kErrTimeout) << e.description().toStdString();
    }
    const qint64 took = clock.elapsed();
    EXPECT_GE(took, (seconds + graceSeconds) * 1000 - 200);
    EXPECT_TRUE(EndedInTime(took, seconds * 1000, sameWorkMs));
  }
  db::Timeouts saved;
  qint64 sameWorkMs = 0;  // a statement that does not wait, as the machine runs it now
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
  conn = OpenForSilence();
  ExpectTimeout([&] { conn->Query("SELECT pg_sleep(10)"); }, kSilenceLimitSeconds, kGraceSeconds);
  EXPECT_EQ(conn->Scalar("SELECT 7").toInt64(), 7);
}

// The limit is for the database to answer, not for the whole of a long list: rows that take longer in
// all than the limit, each coming well within it, are read to the last one on both engines; a server
// that falls silent between two rows for longer is still given up, and the connection comes back.
TEST_P(DbWaits, RowsThatKeepComingAreReadToTheEndButASilenceBetweenThemIsGivenUp) {
  // Twelve rows a quarter of a second apart: three seconds in all against the limit of one. On
  // PostgreSQL each row is wide enough that the server sends it as it comes rather than keeping it.
  QString slowRows;
  if (GetParam() == TestEngine::PostgreSQL) {
    slowRows = "SELECT g, repeat('x', 20000) || pg_sleep(0.25)::text FROM generate_series(1, 12) g";
  } else {
    const auto wait = [](sqlite3_context* ctx, int, sqlite3_value** v) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      sqlite3_result_value(ctx, v[0]);
    };
    sqlite3* h = *static_cast<sqlite3* const*>(conn->raw().driver()->handle().data());
    ASSERT_EQ(sqlite3_create_function(h, "slow_row", 1, SQLITE_UTF8, nullptr, wait, nullptr, nullptr), SQLITE_OK);
    slowRows = "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 12) SELECT slow_row(n) FROM g";
  }
  QElapsedTimer clock;
  clock.start();
  db::Recordset rs = conn->Query(slowRows);
  EXPECT_GE(clock.elapsed(), 2500);
  EXPECT_EQ(rs.RecordCount(), 12);
  EXPECT_FALSE(conn->IsLost());

  if (GetParam() != TestEngine::PostgreSQL) return;
  // Two rows, then ten seconds of nothing: longer than the limit and all a busy machine adds to it.
  conn = OpenForSilence();
  ExpectTimeout([&] {
    conn->Query("SELECT g, repeat('x', 20000) || pg_sleep(CASE WHEN g = 3 THEN 10 ELSE 0 END)::text "
                "FROM generate_series(1, 4) g");
  }, kSilenceLimitSeconds, kGraceSeconds);
  EXPECT_EQ(conn->Scalar("SELECT 6").toInt64(), 6);
}

// The program needs no statement_timeout of its own (it gives up a silent server itself): one that an
// administrator set for a login or a database stays in force in the program's sessions.
TEST_P(DbWaits, AStatementTimeoutAnAdministratorSetStaysInForce) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server's settings";
  testing_support::OwnLogin login(description);
  login.Grant(description);
  const QString database = QUrl(description).path().mid(1);
  const struct {
    const char* what;
    QString set;
    QString address;
  } cases[] = {
      {"for the login", "ALTER ROLE " + login.name() + " SET statement_timeout = '300ms'", login.As(description)},
      {"for the database", "ALTER DATABASE " + database + " SET statement_timeout = '400ms'", description},
  };
  for (const auto& k : cases) {
    conn->Execute(k.set);
    auto c = db::Connection::Open(k.address);
    const QString set = k.set.section('\'', 1, 1);
    EXPECT_EQ(c->Scalar("SHOW statement_timeout").text(), set) << k.what;
    try {
      c->Query("SELECT pg_sleep(0.8)");
      ADD_FAILURE() << "not cut " << k.what;
    } catch (const db::Error& e) {
      EXPECT_EQ(e.number(), db::kErrTimeout) << k.what;
      EXPECT_TRUE(e.description().contains("statement timeout")) << e.description().toStdString();
    }
    EXPECT_FALSE(c->IsLost()) << k.what;
  }
}

// A server process that stops answering (stopped, not gone: the connection stays up and the server's
// own time-out cannot fire) is given up by the client, and the connection opens again once it is back.
TEST_P(DbWaits, ServerThatStopsAnsweringIsGivenUpAndTheConnectionComesBack) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server process";
  if (geteuid() != 0) GTEST_SKIP() << "stopping the server's process needs root";
  conn = OpenForSilence();
  const int pid = static_cast<int>(conn->Scalar("SELECT pg_backend_pid()").toInt64());
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);
  struct Resume {
    int pid;
    ~Resume() { ::kill(pid, SIGCONT); }  // whatever happens: a stopped server process blocks others
  } resume{pid};
  ExpectTimeout([&] { conn->Query("SELECT 1"); }, kSilenceLimitSeconds, kGraceSeconds);
  ::kill(pid, SIGCONT);
  EXPECT_TRUE(conn->IsLost());
  EXPECT_EQ(conn->Scalar("SELECT 8").toInt64(), 8);
  EXPECT_FALSE(conn->IsLost());
}

// Every wait on a server process that stopped answering ends at the time-out, also the ones the program
// makes on its own: the first insert into a table looks the table up, and a unit of work that an error
// left rolls back. None of them waits until the process is back.
TEST_P(DbWaits, EveryWaitOnAStoppedServerEndsAtTheTimeOut) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server process";
  if (geteuid() != 0) GTEST_SKIP() << "stopping the server's process needs root";
  struct Case {
    const char* what;
    std::function<void(db::Connection& c, const std::function<void()>& stop)> call;
  };
  const Case cases[] = {
      {"the first insert into a table",
       [](db::Connection& c, const std::function<void()>& stop) {
         stop();
         c.Execute("INSERT INTO t (n) VALUES (1)");
       }},
      {"a statement inside a unit",
       [](db::Connection& c, const std::function<void()>& stop) {
         db::Transaction unit(c);
         stop();
         c.Query("SELECT n FROM t WHERE n = ?", {1});
       }},
      {"the rollback of a unit an error left",
       [](db::Connection& c, const std::function<void()>& stop) {
         db::Transaction unit(c);
         c.Execute("INSERT INTO t (n) VALUES (2)");
         stop();
         throw db::Error(db::kErrCommand, "the procedure failed");
       }},
  };
  for (const Case& k : cases) {
    auto c = OpenForSilence();
    int pid = 0;
    const qint64 sameWork = MsOf([&] { pid = static_cast<int>(c->Scalar("SELECT pg_backend_pid()").toInt64()); });
    std::promise<void> returned;
    std::thread resume;
    const auto stop = [&] {
      ASSERT_EQ(::kill(pid, SIGSTOP), 0);
      // The process goes on once the call gave up, or long after the limit for a call that waits for it.
      resume = std::thread([pid, given = returned.get_future()] {
        given.wait_for(std::chrono::seconds(30));
        ::kill(pid, SIGCONT);
      });
    };
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(k.call(*c, stop), db::Error) << k.what;
    EXPECT_TRUE(EndedInTime(clock.elapsed(), kSilenceLimitSeconds * 1000, sameWork)) << k.what;
    returned.set_value();
    if (resume.joinable()) resume.join();
    EXPECT_EQ(c->Scalar("SELECT count(*) FROM t").toInt64(), 0) << k.what;
  }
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

// While one lives, this thread writes files as their permissions say, also as root: the capabilities that
// let root write a read-only file are left out of its effective set and given back afterwards.
class PermissionsApply {
 public:
  PermissionsApply() {
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) reduced[0].effective &= ~(1u << cap);
    dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~PermissionsApply() {
    if (dropped_) syscall(SYS_capset, &header_, saved_);
  }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool dropped_ = false;
};

// A catalog file whose folder turned read-only for a while (a full or remounted disk, a backup tool):
// the saves meanwhile fail, and once the folder is writable again the next save works on the same
// connection.
TEST(SqliteFile, ReadOnlyForAWhileThenTheNextSaveWorks) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("data"), file = dir.filePath("data/c.db");
  ASSERT_TRUE(QDir().mkpath(folder));
  auto c = db::Connection::Open("sqlite:" + file);
  c->Execute("CREATE TABLE t (n INTEGER)");
  c->Execute("INSERT INTO t (n) VALUES (1)");
  const auto writable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  {
    PermissionsApply asUser;
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_THROW(c->Execute("INSERT INTO t (n) VALUES (2)"), db::Error);
    EXPECT_THROW(c->Execute("INSERT INTO t (n) VALUES (3)"), db::Error);
    ASSERT_TRUE(QFile::setPermissions(folder, writable));
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    c->Execute("INSERT INTO t (n) VALUES (4)");
  }
  EXPECT_EQ(c->Scalar("SELECT group_concat(n) FROM t").text(), "1,4");
}

// A server restart ends every session. Each connection comes back on its next statement: the
// statement that meets the ended session fails as a lost connection (which the error rule tells), never
// as a closed object that the rule passes over, and the one after it works; a connection whose unit of
// work died with the session is rolled back and works again too.
TEST(ServerRestart, EveryConnectionComesBackOnItsNextStatement) {
  testing_support::OwnPostgres server;
  if (!testing_support::OwnPostgres::Installed()) GTEST_SKIP() << "no PostgreSQL server binaries";
  ASSERT_TRUE(server.Running()) << server.Failure().toStdString();
  const QString description = server.Create("restart");
  db::Connection::Open(description)->Execute(
      "CREATE TABLE t (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, n INTEGER)");
  std::vector<db::ConnectionPtr> conns;
  for (int i = 0; i < 24; ++i) {
    conns.push_back(db::Connection::Open(description));
    // Half of them have written before (the table's identity column is known), half only read.
    if (i % 2) conns.back()->Execute("INSERT INTO t (n) VALUES (?)", {i});
    else conns.back()->Query("SELECT count(*) FROM t");
  }
  auto inUnit = std::make_unique<db::Transaction>(*conns[0]);
  conns[0]->Execute("INSERT INTO t (n) VALUES (100)");

  ASSERT_TRUE(server.Stop()) << server.Failure().toStdString();
  ASSERT_TRUE(server.Start()) << server.Failure().toStdString();
  EXPECT_THROW(conns[0]->Execute("INSERT INTO t (n) VALUES (101)"), db::ConnectionLost);
  inUnit.reset();
  for (size_t i = 0; i < conns.size(); ++i) {
    try {
      conns[i]->Execute("INSERT INTO t (n) VALUES (?)", {int(1000 + i)});
    } catch (const db::Error& e) {
      EXPECT_EQ(e.number(), db::kEFail) << i << ": " << e.description().toStdString();
      conns[i]->Execute("INSERT INTO t (n) VALUES (?)", {int(1000 + i)});
    }
    EXPECT_EQ(conns[i]->Scalar("SELECT count(*) FROM t WHERE n = ?", {int(1000 + i)}).toInt64(), 1) << i;
  }
  EXPECT_EQ(conns[5]->Scalar("SELECT count(*) FROM t WHERE n >= 100 AND n < 1000").toInt64(), 0);
}

// A server that speaks just enough of PostgreSQL's protocol for a connection to open: it says its version
// at the start of the session, as a server does, and answers every statement as done. One on a platform
// that cannot tell a closed client socket (Windows) refuses a client check interval other than 0, as such
// a server does. It keeps the statements it was sent.
class FakeServer {
 public:
  explicit FakeServer(const QByteArray& version, bool refusesClientCheck = false)
      : version_(version), refusesClientCheck_(refusesClientCheck) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      for (int c; (c = ::accept(fd_, nullptr, nullptr)) >= 0; ::close(c)) Talk(c);
    });
  }
  ~FakeServer() {
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  QString Address() const { return QString("postgresql://verotan@127.0.0.1:%1/verotan").arg(port_); }
  QStringList Statements() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return statements_;
  }

 private:
  static bool Read(int c, void* to, size_t n) {
    for (size_t got = 0; got < n;) {
      const ssize_t r = ::recv(c, static_cast<char*>(to) + got, n - got, 0);
      if (r <= 0) return false;
      got += size_t(r);
    }
    return true;
  }
  template <class N>
  static QByteArray Big(N n) {
    n = qToBigEndian(n);
    return QByteArray(reinterpret_cast<const char*>(&n), sizeof n);
  }
  static QByteArray Message(char type, const QByteArray& body) {
    return QByteArray(1, type) + Big(quint32(body.size() + 4)) + body;
  }
  static void Send(int c, const QByteArray& bytes) {
    (void)!::send(c, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
  }
  void Talk(int c) {
    quint32 length = 0, code = 0;
    // The requests for an encrypted session are declined; then comes the start of the session.
    do {
      if (!Read(c, &length, 4) || !Read(c, &code, 4)) return;
      length = qFromBigEndian(length);
      QByteArray rest(int(length) - 8, '\0');
      if (!Read(c, rest.data(), size_t(rest.size()))) return;
      code = qFromBigEndian(code);
      if (code == 80877103 || code == 80877104) Send(c, "N");
    } while (code == 80877103 || code == 80877104);
    QByteArray hello = Message('R', QByteArray(4, '\0'));
    using P = std::pair<QByteArray, QByteArray>;
    for (const auto& [key, value] : {P{"server_version", version_}, P{"server_encoding", "UTF8"},
                                     P{"client_encoding", "UTF8"}, P{"standard_conforming_strings", "on"},
                                     P{"integer_datetimes", "on"}, P{"DateStyle", "ISO, MDY"}})
      hello += Message('S', key + '\0' + value + '\0');
    Send(c, hello + Message('K', QByteArray(8, '\1')) + Message('Z', "I"));
    for (char type = 0; Read(c, &type, 1) && Read(c, &length, 4) && type != 'X';) {
      QByteArray body(int(qFromBigEndian(length)) - 4, '\0');
      if (!Read(c, body.data(), size_t(body.size()))) return;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        statements_ << QString::fromUtf8(body.chopped(1));
      }
      // The driver reads the version and how texts are quoted; every other statement sets something.
      QByteArray answer = Message('C', QByteArray("SET") + '\0');
      if (refusesClientCheck_ && body.contains("client_connection_check_interval = 1000")) {
        answer = Message('E', QByteArray("SERROR") + '\0' + "VERROR" + '\0' + "C22023" + '\0' +
                                  "Minvalid value for parameter \"client_connection_check_interval\": 1000" + '\0' +
                                  "D\"client_connection_check_interval\" must be set to 0 on this platform." + '\0' +
                                  '\0');
      } else if (body.startsWith("SELECT")) {
        const QByteArray value = body.contains("version()") ? "PostgreSQL " + version_ : "\\";
        answer = Message('T', Big(quint16(1)) + "x" + '\0' + Big(quint32(0)) + Big(quint16(0)) + Big(quint32(25)) +
                                  Big(quint16(0xFFFF)) + Big(quint32(0xFFFFFFFF)) + Big(quint16(0))) +
                 Message('D', Big(quint16(1)) + Big(quint32(value.size())) + value) +
                 Message('C', QByteArray("SELECT 1") + '\0');
      }
      Send(c, answer + Message('Z', "I"));
    }
  }
  QByteArray version_;
  bool refusesClientCheck_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  QStringList statements_;
};

// A server older than the lowest version the program needs is refused when the connection opens, in
// words that name its version and that lowest one.
TEST(OldServer, IsRefusedNamingItsVersionAndTheLowestOneNeeded) {
  FakeServer server("13.9");
  ASSERT_GT(server.port(), 0);
  try {
    db::Connection::Open(server.Address());
    ADD_FAILURE() << "opened";
  } catch (const db::ConnectionLost& e) {
    EXPECT_EQ(e.description(), "데이터베이스 서버가 PostgreSQL 13.9입니다. 이 프로그램은 PostgreSQL 14 이상의 서버에서만 쓸 수 "
                               "있습니다.");
  }
}

// A server that cannot tell a closed client socket (on Windows) refuses the check the program asks it to
// make of its client while a statement runs: the connection opens without it, with its other settings
// made all the same, and the connections after it to that server do not ask again. A server that can
// (this one's own) makes it.
TEST(WindowsServer, OpensTheConnectionWithoutTheClientCheckItRefuses) {
  FakeServer server("16.4", true);
  ASSERT_GT(server.port(), 0);
  db::ConnectionPtr c, second;
  ASSERT_NO_THROW(c = db::Connection::Open(server.Address()));
  EXPECT_NO_THROW(c->Execute("SET application_name = 'verotan'"));
  c.reset();  // the fake serves one session at a time
  ASSERT_NO_THROW(second = db::Connection::Open(server.Address()));
  QStringList settings;
  for (const QString& sql : server.Statements())
    if (sql.contains("lock_timeout")) settings << sql;
  ASSERT_EQ(settings.size(), 3) << server.Statements().join('|').toStdString();
  EXPECT_TRUE(settings[0].contains("client_connection_check_interval = 1000"));
  for (const QString& again : settings.mid(1))
    EXPECT_FALSE(again.contains("client_connection_check_interval")) << again.toStdString();
  if (!testing_support::PostgresAvailable()) return;
  TestDatabases dbs(TestEngine::PostgreSQL);
  auto own = db::Connection::Open(dbs.Create("check"));
  EXPECT_EQ(own->Scalar("SELECT current_setting('client_connection_check_interval')").text(), "1s");
}

INSTANTIATE_TEST_SUITE_P(Engines, DbWaits, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
