#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <vector>

#include "platform/db/Db.h"
#include "platform/db/RowReader.h"
#include "platform/sys/Sys.h"
#include "support/OwnLogin.h"
#include "support/OwnPostgres.h"
#include "support/RoundTripTap.h"
#include "support/TestDatabases.h"

using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

class Db : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "VEROTAN_TEST_PG not set";
    dbs = std::make_unique<TestDatabases>(GetParam());
    conn = db::Connection::Open(dbs->Create("main"));
    conn->Execute(db::PortableToEngine(
        "CREATE TABLE 거래처정보 (일련번호 IDENTITY_PK, 거래처명 VARCHAR(50), 금액 BIGINT, 비고 VARCHAR(50), CID INTEGER DEFAULT 7)",
        conn->engine()));
  }
  std::unique_ptr<TestDatabases> dbs;
  db::ConnectionPtr conn;
};

TEST_P(Db, BoundValuesRoundTripIncludingQuotesAndNulls) {
  conn->Execute("INSERT INTO 거래처정보 (거래처명, 금액, 비고) VALUES (?, ?, ?)",
                {QStringLiteral("O'Neil 상사"), qint64(1234567890123), QVariant()});
  qint64 id = conn->LastInsertId();
  EXPECT_GT(id, 0);
  db::Recordset rs = conn->Query("SELECT * FROM 거래처정보 WHERE 거래처명 = ?", {QStringLiteral("O'Neil 상사")});
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(rs["일련번호"].toInt64(), id);
  EXPECT_EQ(rs["금액"].toInt64(), 1234567890123);
  EXPECT_EQ(rs["비고"].text(), "");        // NULL reads as empty text
  EXPECT_EQ(rs["비고"].num(), 0);          // and as 0
  EXPECT_TRUE(rs["비고"].isNull());
  EXPECT_EQ(rs["없는필드"].text(), "");    // a field the row lacks reads empty
  EXPECT_EQ(rs["거래처명"].text(), QStringLiteral("O'Neil 상사"));
  EXPECT_EQ(rs["CID"].text(), "7");      // ASCII names match whatever case the engine returns
  rs.MoveNext();
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_EQ(rs["거래처명"].text(), "");   // past the end reads empty
  rs.Close();
  EXPECT_EQ(rs["거래처명"].text(), "");   // so does a closed recordset
}

TEST_P(Db, LikePatternsMatchTypedWildcardsLiterally) {
  for (const char* name : {"50%할인", "500할인", "a_b", "axb"})
    conn->Execute("INSERT INTO 거래처정보 (거래처명) VALUES (?)", {QString::fromUtf8(name)});
  auto count = [&](const QString& typed) {
    return conn->Scalar("SELECT count(*) FROM 거래처정보 WHERE 거래처명 LIKE ? ESCAPE '\\'",
                        {"%" + db::LikeEscape(typed) + "%"}).toInt64();
  };
  EXPECT_EQ(count("50%"), 1);
  EXPECT_EQ(count("a_b"), 1);
  EXPECT_EQ(count("할인"), 2);
}

TEST_P(Db, TransactionRollsBackUnlessCommitted) {
  {
    db::Transaction t(*conn);
    conn->Execute("INSERT INTO 거래처정보 (거래처명) VALUES ('a')");
  }
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM 거래처정보").toInt64(), 0);
  {
    db::Transaction t(*conn);
    conn->Execute("INSERT INTO 거래처정보 (거래처명) VALUES ('b')");
    t.Commit();
  }
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM 거래처정보").toInt64(), 1);
}

TEST_P(Db, FailedCommitLeavesNothingAndTheNextTransactionWorks) {
  conn->Execute("CREATE TABLE p (id INTEGER PRIMARY KEY)");
  conn->Execute("CREATE TABLE ch (pid INTEGER REFERENCES p (id) DEFERRABLE INITIALLY DEFERRED)");
  {
    db::Transaction t(*conn);
    conn->Execute("INSERT INTO ch (pid) VALUES (99)");  // checked only at COMMIT
    try {
      t.Commit();
      FAIL() << "committed";
    } catch (const db::Error& e) {
      EXPECT_EQ(e.number(), db::kErrIntegrity);
      EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_FALSE(conn->InTransaction());
  }
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM ch").toInt64(), 0);
  db::Transaction t(*conn);
  conn->Execute("INSERT INTO p (id) VALUES (1)");
  conn->Execute("INSERT INTO ch (pid) VALUES (1)");
  t.Commit();
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM ch").toInt64(), 1);
}

// A COMMIT whose answer is lost with the connection is told as the server has it: lost before the server
// saw it, the unit failed and nothing of it stands; lost after, the unit is done. The connection serves
// the next unit either way.
TEST_P(Db, ACommitWhoseAnswerIsLostIsToldAsTheServerHasIt) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server's lost answer";
  using Cut = testing_support::RoundTripTap::Cut;
  testing_support::RoundTripTap tap(conn->description());
  auto c = db::Connection::Open(tap.Description());
  for (const auto& [cut, kept] : {std::pair{Cut::Request, false}, std::pair{Cut::Answer, true}}) {
    const QString name = kept ? "answer lost" : "request lost";
    db::SetStatementHook([&, cut = cut](const QString& sql) {
      if (sql == "COMMIT") tap.CutNext(cut);
    });
    bool failed = false;
    try {
      db::Transaction t(*c);
      c->Execute("INSERT INTO 거래처정보 (거래처명) VALUES (?)", {name});
      t.Commit();
    } catch (const db::ConnectionLost& e) {
      failed = true;
      EXPECT_EQ(dynamic_cast<const db::CommitOutcomeUnknown*>(&e), nullptr) << e.description().toStdString();
    }
    db::SetStatementHook({});
    EXPECT_EQ(failed, !kept) << name.toStdString();
    EXPECT_EQ(c->Scalar("SELECT count(*) FROM 거래처정보 WHERE 거래처명 = ?", {name}).toInt64(), kept ? 1 : 0);
  }
}

// Statements kept prepared answer as they do unkept: at a second run, after one that failed in its run or
// in its preparation, as a unit's last statement sent with the COMMIT, and on the session opened again
// after the server ended the last one (which took its prepared statements along).
TEST_P(Db, StatementsKeptPreparedAnswerAsStatementsSentAfresh) {
  const auto prepared = [&] {
    return GetParam() == TestEngine::PostgreSQL
               ? conn->Scalar("select count(*) from pg_prepared_statements where not from_sql").toInt64()
               : qint64(-1);
  };
  const db::Connection::KeptPlans kept(*conn);
  qint64 preparedOnce = 0;
  for (const QString& name : {QStringLiteral("가"), QStringLiteral("나")}) {
    conn->Execute("INSERT INTO 거래처정보 (일련번호, 거래처명, 금액) VALUES (?, ?, ?)", {name == "가" ? 1 : 2, name, 10});
    EXPECT_EQ(conn->Query("SELECT 거래처명 FROM 거래처정보 WHERE 금액 = ? ORDER BY 거래처명", {10})["거래처명"].text(), "가");
    if (name == "가") preparedOnce = prepared();
  }
  EXPECT_EQ(prepared(), preparedOnce);  // the second round prepared nothing more
  if (GetParam() == TestEngine::PostgreSQL) {
    EXPECT_GE(preparedOnce, 2);
  }

  EXPECT_THROW(conn->Execute("INSERT INTO 거래처정보 (일련번호, 거래처명) VALUES (?, ?)", {2, "다"}), db::Error);
  EXPECT_EQ(conn->Execute("INSERT INTO 거래처정보 (일련번호, 거래처명) VALUES (?, ?)", {3, "다"}), 1);
  EXPECT_THROW(conn->Scalar("SELEKT ?", {1}), db::Error);
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM 거래처정보 WHERE 금액 = ?", {10}).toInt64(), 2);

  {
    db::Transaction t(*conn);
    conn->Execute("INSERT INTO 거래처정보 (일련번호, 거래처명, 금액) VALUES (?, ?, ?)", {4, QStringLiteral("라"), 20});
    EXPECT_EQ(t.CommitWith("UPDATE 거래처정보 SET 금액 = ? WHERE 금액 = ? RETURNING 거래처명", {30, 20})["거래처명"].text(),
              "라");
  }
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM 거래처정보 WHERE 금액 = ?", {30}).toInt64(), 1);
  if (GetParam() != TestEngine::PostgreSQL) return;

  auto other = db::Connection::Open(conn->description());
  other->Scalar("select pg_terminate_backend(pid) from pg_stat_activity where datname = current_database() and "
                "pid <> pg_backend_pid()");
  bool lost = false;
  try {
    conn->Scalar("SELECT count(*) FROM 거래처정보 WHERE 금액 = ?", {10});
  } catch (const db::ConnectionLost&) {
    lost = true;
  }
  EXPECT_TRUE(lost);
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM 거래처정보 WHERE 금액 = ?", {10}).toInt64(), 2);
  EXPECT_EQ(prepared(), 1);
}

// A kept statement that can no longer run as it was prepared (another session widened a column it returns,
// or the session lost it) answers as one sent afresh: outside a unit at once, inside one by the unit run
// again with nothing of its first run left; and it is kept again from its next run.
TEST_P(Db, AKeptStatementOutlivesAColumnChangedUnderItAndASessionThatLostIt) {
  const bool pg = GetParam() == TestEngine::PostgreSQL;
  conn->Execute("INSERT INTO 거래처정보 (거래처명, 금액, 비고) VALUES (?, ?, ?)", {QStringLiteral("가"), 10, QStringLiteral("메모")});
  const QString read = "SELECT 거래처명, 비고 FROM 거래처정보 WHERE 금액 = ?";
  const QString readText = QStringLiteral("%비고 FROM 거래처정보 WHERE%");
  auto other = db::Connection::Open(conn->description());
  int width = 50;
  const auto widen = [&] {
    width += 10;
    if (pg) {
      other->Execute(QString("ALTER TABLE 거래처정보 ALTER COLUMN 비고 TYPE VARCHAR(%1)").arg(width));
      return;
    }
    // The embedded engine changes a column's type by building the table again.
    other->Execute(db::PortableToEngine(QString("CREATE TABLE 새거래처정보 (일련번호 IDENTITY_PK, 거래처명 VARCHAR(50), "
                                                "금액 BIGINT, 비고 VARCHAR(%1), CID INTEGER DEFAULT 7)")
                                            .arg(width),
                                        other->engine()));
    other->Execute("INSERT INTO 새거래처정보 SELECT * FROM 거래처정보");
    other->Execute("DROP TABLE 거래처정보");
    other->Execute("ALTER TABLE 새거래처정보 RENAME TO 거래처정보");
  };
  const auto dropped = [&] {
    conn->Execute("DEALLOCATE \"" +
                  conn->Scalar("SELECT name FROM pg_prepared_statements WHERE statement LIKE ?", {readText}).text() + "\"");
  };
  const auto kept = [&] {
    return conn->Scalar("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE ?", {readText}).toInt64();
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    bool inUnit;
  };
  std::vector<Case> cases = {{"widened", widen, false}, {"widened, in a unit", widen, true}};
  if (pg) cases.insert(cases.end(), {{"dropped", dropped, false}, {"dropped, in a unit", dropped, true}});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const db::Connection::KeptPlans keep(*conn);
    EXPECT_EQ(conn->Query(read, {10})["비고"].text(), "메모");
    if (pg) {
      ASSERT_EQ(kept(), 1);
    }
    k.change();
    int runs = 0;
    const auto run = [&] {
      if (!k.inUnit) return conn->Query(read, {10})["비고"].text();
      return db::RunAgainAfterConflict(*conn, [&] {
        ++runs;
        db::Transaction t(*conn);
        conn->Execute("INSERT INTO 거래처정보 (거래처명, 금액) VALUES (?, ?)", {QString::fromUtf8(k.what), 20});
        const QString text = conn->Query(read, {10})["비고"].text();
        t.Commit();
        return text;
      });
    };
    QString answer;
    EXPECT_NO_THROW(answer = run());
    EXPECT_EQ(answer, "메모");
    if (k.inUnit) {
      EXPECT_EQ(runs, pg ? 2 : 1);
      EXPECT_EQ(conn->Scalar("SELECT count(*) FROM 거래처정보 WHERE 거래처명 = ?", {QString::fromUtf8(k.what)}).toInt64(), 1);
    }
    EXPECT_EQ(conn->Query(read, {10})["거래처명"].text(), "가");
    if (pg) {
      EXPECT_EQ(kept(), 1);
    }
  }
}

// A server that crashes before the COMMIT reaches it hands the transaction's id out again after its
// restart: that another transaction with the id committed since is no sign that this one did.
TEST(DbOnItsOwnServer, ACommitLostInACrashIsNotTakenForDoneByItsIdGivenAgain) {
  testing_support::OwnPostgres server({"fsync=on", "synchronous_commit=on", "wal_writer_delay=10000"});
  if (!testing_support::OwnPostgres::Installed()) GTEST_SKIP() << "no PostgreSQL server binaries";
  ASSERT_TRUE(server.Running()) << server.Failure().toStdString();
  const QString uri = server.Create("main");
  auto c = db::Connection::Open(uri);
  c->Execute("CREATE TABLE t (a INTEGER)");
  db::SetStatementHook([&](const QString& sql) {
    if (sql != "COMMIT") return;
    ASSERT_TRUE(server.Stop("immediate") && server.Start()) << server.Failure().toStdString();
    auto other = db::Connection::Open(uri);
    for (int i = 0; i < 5; ++i) other->Scalar("SELECT txid_current()");  // each its own committed transaction
  });
  QString told = "done";
  try {
    db::Transaction t(*c);
    c->Execute("INSERT INTO t VALUES (1)");
    t.Commit();
  } catch (const db::CommitOutcomeUnknown&) {
    told = "unknown";
  } catch (const db::ConnectionLost&) {
    told = "failed";
  }
  db::SetStatementHook({});
  EXPECT_NE(told, "done");
  EXPECT_EQ(db::Connection::Open(uri)->Scalar("SELECT count(*) FROM t").toInt64(), 0);
}

// While it lives, the COMMITs the units send (with what goes in their round trip) and what the user is
// told about the disk.
struct CommitsAndNotices {
  QStringList commits, notices;
  CommitsAndNotices() {
    db::SetNotOnDiskHook([this](const QString& message) { notices << message; });
    db::SetStatementHook([this](const QString& sql) {
      if (sql.contains("COMMIT")) commits << sql;
    });
  }
  ~CommitsAndNotices() {
    db::SetStatementHook({});
    db::SetNotOnDiskHook({});
  }
  CommitsAndNotices(const CommitsAndNotices&) = delete;
  CommitsAndNotices& operator=(const CommitsAndNotices&) = delete;
};

// A connection learns when it opens which way its login may use to take a commit that freed its rows
// before the flush to the disk: the message to the server's log, else the session's own temporary view,
// else none, when its COMMIT waits for the disk itself. The first unit goes that way at once, with no
// failed try before it and nothing told to the user.
TEST_P(Db, ALoginsWayToTheDiskIsKnownWhenItsConnectionOpens) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server's rights";
  testing_support::OwnLogin login(conn->description());
  login.Grant(conn->description());
  CommitsAndNotices told;
  const QString database = QUrl(conn->description()).path().mid(1);
  const struct {
    const char* what;
    QStringList revoked;
    const char* flush;  // what follows the unit's COMMIT in its round trip
  } cases[] = {
      {"every way", {}, "pg_logical_emit_message"},
      {"temporary view", testing_support::LogMessageRights(conn->description(), false), "verotan_disk"},
      {"no way", {"REVOKE TEMPORARY ON DATABASE " + database + " FROM PUBLIC, " + login.name()}, ""},
  };
  for (const auto& k : cases) {
    for (const QString& sql : k.revoked) conn->Execute(sql);
    told.notices.clear();
    told.commits.clear();
    auto c = db::Connection::Open(login.As(conn->description()));
    db::Transaction t(*c);
    c->FreeBeforeFlush();
    c->Execute("INSERT INTO 거래처정보 (거래처명) VALUES (?)", {QString::fromUtf8(k.what)});
    EXPECT_NO_THROW(t.Commit()) << k.what;
    ASSERT_EQ(told.commits.size(), 1) << k.what;
    EXPECT_TRUE(*k.flush ? told.commits[0].section("COMMIT", 1).contains(k.flush) : told.commits[0] == "COMMIT")
        << k.what << ": " << told.commits[0].toStdString();
    EXPECT_TRUE(told.notices.isEmpty()) << k.what;
    EXPECT_EQ(conn->Scalar("SELECT count(*) FROM 거래처정보 WHERE 거래처명 = ?", {QString::fromUtf8(k.what)}).toInt64(), 1)
        << k.what;
  }
}

// A unit that frees its rows before the flush, of a login whose right to write the message that takes a
// commit to the disk an administrator took while its connection was open: the server took the COMMIT, so
// the unit is told done whatever fails after it. The session's own temporary view takes it to the disk
// instead, and does so for the later units. A login that lost both has its units told done all the
// same: the user is told once that the disk was not confirmed, and the later units wait with their COMMIT.
TEST_P(Db, AUnitTheServerCommittedIsToldDoneWhateverFailsAfterItsCommit) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server's rights";
  testing_support::OwnLogin login(conn->description());
  login.Grant(conn->description());
  CommitsAndNotices told;
  const QString database = QUrl(conn->description()).path().mid(1);
  QStringList given = testing_support::LogMessageRights(conn->description(), true);
  const QStringList messages = testing_support::LogMessageRights(conn->description(), false);
  given << "GRANT TEMPORARY ON DATABASE " + database + " TO " + login.name();
  const struct {
    const char* what;
    QStringList taken;    // once the connection is open
    QStringList flushes;  // what follows each unit's COMMIT in its round trip
    int notices;
  } cases[] = {
      {"temporary view", messages, {"pg_logical_emit_message", "verotan_disk", "verotan_disk"}, 0},
      {"no way",
       messages + QStringList{"REVOKE TEMPORARY ON DATABASE " + database + " FROM PUBLIC, " + login.name()},
       {"pg_logical_emit_message", "", ""},
       1},
  };
  int stored = 0;
  for (const auto& k : cases) {
    for (const QString& sql : given) conn->Execute(sql);
    auto c = db::Connection::Open(login.As(conn->description()));
    for (const QString& sql : k.taken) conn->Execute(sql);
    told.notices.clear();
    told.commits.clear();
    for (int unit = 0; unit < 3; ++unit) {
      const QString name = QString("%1 %2").arg(k.what).arg(unit);
      db::Transaction t(*c);
      c->FreeBeforeFlush();
      if (unit == 1) {
        // The rows of the statement sent with the COMMIT come back as well.
        EXPECT_EQ(t.CommitWith("INSERT INTO 거래처정보 (거래처명) VALUES (?) RETURNING 거래처명", {name})
                      .Field(0)
                      .text(),
                  name)
            << k.what;
      } else {
        c->Execute("INSERT INTO 거래처정보 (거래처명) VALUES (?)", {name});
        EXPECT_NO_THROW(t.Commit()) << name.toStdString();
      }
      EXPECT_FALSE(c->InTransaction());
      EXPECT_EQ(conn->Scalar("SELECT count(*) FROM 거래처정보").toInt64(), ++stored) << name.toStdString();
    }
    ASSERT_EQ(told.commits.size(), 3) << k.what;
    for (int unit = 0; unit < 3; ++unit) {
      const QString after = told.commits[unit].section("COMMIT", 1);
      if (k.flushes[unit].isEmpty()) {
        EXPECT_EQ(after, "") << k.what << " " << unit;
      } else {
        EXPECT_TRUE(after.contains(k.flushes[unit])) << k.what << " " << unit << ": " << after.toStdString();
      }
    }
    ASSERT_EQ(told.notices.size(), k.notices) << k.what;
    if (k.notices > 0) {
      EXPECT_TRUE(told.notices[0].contains("디스크에 기록했는지 확인하지 못했습니다")) << told.notices[0].toStdString();
    }
  }
}

TEST_P(Db, CommitRefusedByAReaderOnSQLiteIsRolledBack) {
  if (GetParam() != TestEngine::SQLite) GTEST_SKIP() << "file locks";
  auto reader = db::Connection::Open(conn->description());
  QSqlQuery read(reader->raw());
  ASSERT_TRUE(read.exec("BEGIN"));
  ASSERT_TRUE(read.exec("SELECT count(*) FROM 거래처정보") && read.next());  // holds the shared lock
  conn->Execute("PRAGMA busy_timeout = 100");
  {
    db::Transaction t(*conn);
    conn->Execute("INSERT INTO 거래처정보 (거래처명) VALUES ('lost')");
    try {
      t.Commit();
      FAIL() << "committed under a reader";
    } catch (const db::Error& e) {
      EXPECT_EQ(e.number(), db::kErrTimeout);
      EXPECT_TRUE(e.description().contains("locked")) << e.description().toStdString();
    }
    EXPECT_FALSE(conn->InTransaction());
  }
  read.finish();
  ASSERT_TRUE(read.exec("ROLLBACK"));
  // Later plain writes are really written, not held in a transaction that closing would drop.
  conn->Execute("INSERT INTO 거래처정보 (거래처명) VALUES ('kept')");
  const QString description = conn->description();
  conn->Close();
  conn = db::Connection::Open(description);
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM 거래처정보 WHERE 거래처명 = 'lost'").toInt64(), 0);
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM 거래처정보 WHERE 거래처명 = 'kept'").toInt64(), 1);
}

TEST_P(Db, InnerUnitsAreSavepointsAndAFailureSpoilsOnlyItsOwnUnit) {
  conn->Execute("CREATE TABLE u (k VARCHAR(10) PRIMARY KEY)");
  auto keys = [&] {
    QStringList out;
    for (db::Recordset rs = conn->Query("SELECT k FROM u ORDER BY k"); !rs.IsEOF(); rs.MoveNext()) out << rs["k"].text();
    return out.join(',');
  };
  {
    db::Transaction outer(*conn);
    conn->Execute("INSERT INTO u VALUES ('a')");
    {
      db::Transaction inner(*conn);  // left without commit: only its own row goes
      conn->Execute("INSERT INTO u VALUES ('b')");
      EXPECT_EQ(conn->TransactionDepth(), 2);
    }
    try {
      db::Transaction inner(*conn);
      conn->Execute("INSERT INTO u VALUES ('c')");
      conn->Execute("INSERT INTO u VALUES ('a')");  // duplicate: this unit fails, the outer one goes on
      inner.Commit();
    } catch (const db::Error& e) {
      EXPECT_EQ(e.number(), db::kErrDuplicateKey);
    }
    {
      db::Transaction inner(*conn);
      conn->Execute("INSERT INTO u VALUES ('d')");
      inner.Commit();  // released into the outer unit, not committed on its own
    }
    EXPECT_TRUE(conn->InTransaction());
    outer.Commit();
  }
  EXPECT_EQ(keys(), "a,d");

  // A failure caught without an inner unit spoils the unit alike on both engines.
  db::Transaction t(*conn);
  conn->Execute("INSERT INTO u VALUES ('e')");
  EXPECT_THROW(conn->Execute("INSERT INTO u VALUES ('a')"), db::Error);
  EXPECT_THROW(conn->Execute("INSERT INTO u VALUES ('f')"), db::Error);
  try {
    t.Commit();
    FAIL() << "a spoiled unit committed";
  } catch (const db::Error& e) {
    EXPECT_TRUE(e.description().contains("duplicate", Qt::CaseInsensitive) ||
                e.description().contains("UNIQUE"))
        << e.description().toStdString();  // names the failure that spoiled it
  }
  EXPECT_FALSE(conn->InTransaction());
  EXPECT_EQ(keys(), "a,d");
}

TEST_P(Db, ResumedStatementLeavesTheTransactionUsable) {
  db::Transaction t(*conn);
  conn->Execute("INSERT INTO 거래처정보 (거래처명) VALUES ('a')");
  {
    db::ResumableStatements resume;
    EXPECT_THROW(conn->Execute("INSERT INTO 없는테이블 VALUES (1)"), db::Error);
    conn->Execute("INSERT INTO 거래처정보 (거래처명) VALUES ('b')");
  }
  conn->Execute("INSERT INTO 거래처정보 (거래처명) VALUES ('c')");
  t.Commit();
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM 거래처정보").toInt64(), 3);
}

TEST_P(Db, SameFailureSameNumberOnBothEngines) {
  conn->Execute("CREATE TABLE p (id INTEGER PRIMARY KEY)");
  conn->Execute(
      "CREATE TABLE c (k VARCHAR(10) PRIMARY KEY, n VARCHAR(10) NOT NULL, q INTEGER CHECK (q > 0), "
      "pid INTEGER REFERENCES p (id))");
  conn->Execute("INSERT INTO p VALUES (1)");
  conn->Execute("INSERT INTO c VALUES ('k', 'n', 1, 1)");
  const struct {
    const char* what;
    const char* sql;
    long number;
  } cases[] = {
      {"duplicate key", "INSERT INTO c VALUES ('k', 'n', 1, 1)", db::kErrDuplicateKey},
      {"NOT NULL", "INSERT INTO c VALUES ('x', NULL, 1, 1)", db::kErrIntegrity},
      {"CHECK", "INSERT INTO c VALUES ('x', 'n', 0, 1)", db::kErrIntegrity},
      {"foreign key", "INSERT INTO c VALUES ('x', 'n', 1, 9)", db::kErrIntegrity},
      {"no such table", "INSERT INTO 없는테이블 VALUES (1)", db::kErrCommand},
  };
  for (const auto& c : cases) {
    try {
      conn->Execute(c.sql);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const db::ConnectionLost&) {
      ADD_FAILURE() << c.what << ": taken for a lost connection";
    } catch (const db::Error& e) {
      EXPECT_EQ(e.number(), c.number) << c.what << ": " << e.description().toStdString();
      EXPECT_GT(e.description().size(), 10) << c.what;  // the engine's own text
    }
  }
}

TEST_P(Db, LastInsertIdIsTheInsertedTablesOwn) {
  conn->Execute("CREATE TABLE 메모 (내용 VARCHAR(10))");  // no identity column
  conn->Execute("INSERT INTO 거래처정보 (거래처명) VALUES ('a')");
  const qint64 first = conn->LastInsertId();
  EXPECT_GT(first, 0);
  conn->Execute("INSERT INTO 메모 (내용) VALUES ('m')");
  EXPECT_EQ(conn->LastInsertId(), 0);  // never the other table's number
  conn->Execute("insert into 거래처정보 (거래처명) values (?);", {"b"});
  EXPECT_EQ(conn->LastInsertId(), first + 1);
  EXPECT_EQ(conn->Scalar("SELECT 일련번호 FROM 거래처정보 WHERE 거래처명 = 'b'").toInt64(), first + 1);
}

TEST(DbRecordset, MovesAndColumnsOutsideTheRowsReadEmpty) {
  db::Recordset rs({"a", "b"}, {{1, 2}, {3, 4}});
  rs.Move(1);
  EXPECT_EQ(rs.Field(0).text(), "3");
  for (int row : {-1, 2, 99}) {
    rs.Move(row);
    EXPECT_TRUE(rs.IsEOF()) << row;
    EXPECT_TRUE(rs.Field(0).isNull()) << row;
    EXPECT_TRUE(rs["a"].isNull()) << row;
  }
  rs.MoveFirst();
  for (int column : {-1, 2, 99}) EXPECT_TRUE(rs.Field(column).isNull()) << column;
  EXPECT_EQ(rs.Field(1).text(), "2");
  EXPECT_TRUE(rs.At(-1, "a").isNull());
  EXPECT_TRUE(rs.At(2, "a").isNull());
}

// Names are found in any order and without regard to case; of names alike but for case, the first.
TEST(DbRecordset, ANameFindsTheFirstColumnOfThatNameInAnyOrderAndCase) {
  db::Recordset rs({"Kind", "금액", "KIND", "a", "a", "b"}, {{1, 2, 3, 4, 5, 6}});
  const std::vector<std::pair<const char*, int>> cases = {
      {"Kind", 0}, {"KIND", 0}, {"kind", 0}, {"금액", 1}, {"a", 3}, {"A", 3}, {"b", 5}, {"없음", -1}};
  for (int round = 0; round < 3; ++round)
    for (size_t i = 0; i < cases.size(); ++i) {
      // Each round reads the names in another order: straight, backwards, every third.
      const auto& [name, index] = cases[round == 0 ? i : round == 1 ? cases.size() - 1 - i : (i * 3) % cases.size()];
      EXPECT_EQ(rs.Index(QString::fromUtf8(name)), index) << name;
      EXPECT_EQ(rs[QString::fromUtf8(name)].text(), index < 0 ? QString() : QString::number(index + 1)) << name;
    }
}

TEST(DbRecordset, ARowReaderReadsWhatNamesRead) {
  db::Recordset rs({"Id", "금액", "이름", "비율", "빈칸"},
                   {{7, qlonglong(-1234567890123), QStringLiteral("가나"), 2.5, QVariant()},
                    {-3, qlonglong(0), QStringLiteral(""), 1e20, QVariant(QMetaType(QMetaType::QString))}});
  const db::RowReader f(rs);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    for (const char* name : {"Id", "금액", "이름", "비율", "빈칸"}) {
      EXPECT_EQ(f.Field(name).text(), rs[QString::fromUtf8(name)].text()) << name;
      EXPECT_EQ(f.Field(name).isNull(), rs[QString::fromUtf8(name)].isNull()) << name;
    }
    EXPECT_EQ(f["iD"].text(), rs["Id"].text());  // without regard to case, as names are found
    EXPECT_TRUE(f["없는필드"].isNull());
    // Whole numbers read as QVariant writes them.
    EXPECT_EQ(f["Id"].text(), rs["Id"].variant().toString());
    EXPECT_EQ(f["금액"].text(), rs["금액"].variant().toString());
  }
}

TEST_P(Db, ErrorsCarryNumberAndDescription) {
  try {
    conn->Query("SELECT * FROM 없는테이블");
    FAIL() << "no error";
  } catch (const db::ConnectionLost&) {
    FAIL() << "a bad statement is not a lost connection";
  } catch (const db::Error& e) {
    EXPECT_EQ(e.number(), db::kErrCommand);
    EXPECT_TRUE(e.description().contains(QStringLiteral("없는테이블"))) << e.description().toStdString();
  }
  conn->Execute("CREATE TABLE u (k VARCHAR(10) PRIMARY KEY)");
  conn->Execute("INSERT INTO u VALUES (?)", {"x"});
  try {
    conn->Execute("INSERT INTO u VALUES (?)", {"x"});
    FAIL() << "duplicate accepted";
  } catch (const db::Error& e) {
    EXPECT_EQ(e.number(), db::kErrDuplicateKey);
  }
}

TEST_P(Db, UnreachableServerIsALostConnection) {
  try {
    db::Connection::Open(dbs->Unreachable());
    FAIL() << "opened";
  } catch (const db::ConnectionLost& e) {
    EXPECT_EQ(e.number(), db::kEFail);
  }
}

TEST_P(Db, BrokenSessionIsALostConnection) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server session only";
  dbs->KillSessions(conn->description());
  EXPECT_THROW(conn->Query("SELECT 1"), db::ConnectionLost);
}

TEST_P(Db, AddressOptionsReachTheDriverAndUnknownOnesAreRefused) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "server addresses only";
  const QString base = conn->description();
  auto named = db::Connection::Open(base + "?application_name=verotan%20test&connect_timeout=5");
  EXPECT_EQ(named->Scalar("SELECT current_setting('application_name')").text(), "verotan test");
  try {
    db::Connection::Open(base + "?sslmode=require");  // the test server has no SSL
    FAIL() << "opened without the encryption asked for";
  } catch (const db::ConnectionLost& e) {
    EXPECT_TRUE(e.description().contains("SSL")) << e.description().toStdString();
  }
  try {
    db::Connection::Open(base + "?sslmod=require");
    FAIL() << "a misspelt option was ignored";
  } catch (const db::ConnectionLost& e) {
    EXPECT_TRUE(e.description().contains("sslmod")) << e.description().toStdString();
  }
}

// An address is opened only as it stands. An option named twice is refused by name (the driver keeps the
// last, where a check may have read the first), and so is a certificate, key or revocation list file that
// is not there (the driver goes on without it: a revoked server certificate would pass), named as the
// driver would have looked for it, and a revocation list or root certificate file that holds none (the
// driver passes over it the same way). No session is opened for any.
TEST_P(Db, AnAddressNamingAnOptionTwiceOrAMissingFileOpensNothing) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "server addresses only";
  const QString base = conn->description();
  QTemporaryDir dir;
  const QString missing = QDir::toNativeSeparators(dir.filePath("none"));
  const QString beside = QDir::toNativeSeparators(QDir(sys::ProgramFolder()).filePath("nothere.crl"));
  const QString empty = QDir::toNativeSeparators(dir.filePath("empty.pem"));
  const QString text = QDir::toNativeSeparators(dir.filePath("text.pem"));
  const QString folder = QDir::toNativeSeparators(dir.filePath("folder.pem"));
  QFile nothing(empty), words(text);
  ASSERT_TRUE(nothing.open(QIODevice::WriteOnly));
  nothing.close();
  ASSERT_TRUE(words.open(QIODevice::WriteOnly));
  words.write("-----BEGIN X509 CRL-----\nnot one\n-----END X509 CRL-----\n");
  words.close();
  ASSERT_TRUE(QDir().mkdir(folder));
  const struct {
    QString options, refusal;
  } cases[] = {
      {"sslmode=require&sslmode=disable", "연결 옵션이 주소에 두 번 있습니다: sslmode"},
      {"sslmode=disable&sslmode=require", "연결 옵션이 주소에 두 번 있습니다: sslmode"},
      {"sslmode=require&sslmode=allow", "연결 옵션이 주소에 두 번 있습니다: sslmode"},
      {"sslmode=verify-full&ssl%6Dode=disable", "연결 옵션이 주소에 두 번 있습니다: sslmode"},
      {"application_name=a&connect_timeout=5&application_name=b", "연결 옵션이 주소에 두 번 있습니다: application_name"},
      {"sslrootcert=" + missing + ".pem", "연결 옵션 sslrootcert 의 파일이 없습니다: " + missing + ".pem"},
      {"sslcert=" + missing + ".crt", "연결 옵션 sslcert 의 파일이 없습니다: " + missing + ".crt"},
      {"sslkey=" + missing + ".key", "연결 옵션 sslkey 의 파일이 없습니다: " + missing + ".key"},
      {"sslcrl=" + missing + ".crl", "연결 옵션 sslcrl 의 파일이 없습니다: " + missing + ".crl"},
      {"sslmode=disable&sslcrl=nothere.crl", "연결 옵션 sslcrl 의 파일이 없습니다: " + beside},
      {"sslcrl=" + empty, "연결 옵션 sslcrl 의 파일에 인증서 폐기 목록(CRL)이 없습니다: " + empty},
      {"sslcrl=" + text, "연결 옵션 sslcrl 의 파일에 인증서 폐기 목록(CRL)이 없습니다: " + text},
      {"sslcrl=" + folder, "연결 옵션 sslcrl 의 파일이 폴더입니다: " + folder},
      {"sslrootcert=" + empty, "연결 옵션 sslrootcert 의 파일에 인증서가 없습니다: " + empty},
      {"sslmode=prefer&sslrootcert=" + text, "연결 옵션 sslrootcert 의 파일에 인증서가 없습니다: " + text},
      {"sslrootcert=" + folder, "연결 옵션 sslrootcert 의 파일이 폴더입니다: " + folder},
  };
  const auto sessions = [&] {
    return conn->Scalar("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()").toInt64();
  };
  const qint64 before = sessions();
  std::vector<db::ConnectionPtr> opened;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.toStdString());
    try {
      opened.push_back(db::Connection::Open(base + "?" + c.options));
      ADD_FAILURE() << "opened";
    } catch (const db::ConnectionLost& e) {
      EXPECT_EQ(e.description(), c.refusal);
    }
  }
  EXPECT_EQ(sessions(), before);
}

TEST_P(Db, SchemaFolderAppliesTwiceWithoutChange) {
  QTemporaryDir dir;
  auto write = [&](const QString& name, const QString& body) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body.toUtf8());
  };
  write("001_a.sql",
        "-- orders\nCREATE TABLE IF NOT EXISTS 주문 (\n  일련번호 IDENTITY_PK,\n  이름 VARCHAR(20)\n);\n"
        "CREATE INDEX IF NOT EXISTS ix_주문_이름 ON 주문 (이름);\n"
        "CREATE VIEW IF NOT EXISTS vw_주문 AS SELECT 이름 FROM 주문;\n");
  write("002_t.sqlite.sql",
        "CREATE TRIGGER IF NOT EXISTS tr_주문 AFTER INSERT ON 주문\nBEGIN\n  UPDATE 주문 SET 이름 = 이름 || '!' WHERE 일련번호 = NEW.일련번호;\nEND;\n");
  write("002_t.pg.sql",
        "CREATE OR REPLACE FUNCTION f_주문() RETURNS trigger AS $$\nBEGIN\n  NEW.이름 := NEW.이름 || '!';\n  RETURN NEW;\nEND;\n$$ LANGUAGE plpgsql;\n"
        "DROP TRIGGER IF EXISTS tr_주문 ON 주문;\n"
        "CREATE TRIGGER tr_주문 BEFORE INSERT ON 주문 FOR EACH ROW EXECUTE FUNCTION f_주문();\n");
  db::ApplySchemaFolder(*conn, dir.path());
  db::ApplySchemaFolder(*conn, dir.path());
  conn->Execute("INSERT INTO 주문 (이름) VALUES (?)", {"a"});
  EXPECT_EQ(conn->Scalar("SELECT 이름 FROM vw_주문").text(), "a!");
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM 주문").toInt64(), 1);
}

// The compact store gives back every value as the driver handed it: its type, NULL against empty text,
// texts of one and two bytes a character, numbers at their limits; names in any case.
TEST_P(Db, StoredValuesComeBackAsTheDriverGaveThem) {
  conn->Execute("CREATE TABLE 값들 (번호 INTEGER, 금액 BIGINT, 비율 DOUBLE PRECISION, 글 VARCHAR(300), 빈글 VARCHAR(5))");
  const QString longKorean = QString(QStringLiteral("상")).repeated(300);
  const QVariantList rows[] = {
      {2147483647, qint64(-9223372036854775807LL), 0.125, QStringLiteral("Latin é"), QString("")},
      {0, qint64(0), -1e300, longKorean, QVariant()},
      {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
  };
  for (const auto& r : rows) conn->Execute("INSERT INTO 값들 VALUES (?, ?, ?, ?, ?)", r);
  QSqlQuery plain(conn->raw());
  ASSERT_TRUE(plain.exec("SELECT * FROM 값들 ORDER BY coalesce(번호, -1) DESC"));
  db::Recordset rs = conn->Query("SELECT * FROM 값들 ORDER BY coalesce(번호, -1) DESC");
  const db::Recordset copy = rs;  // copies share the rows
  ASSERT_EQ(rs.RecordCount(), 3);
  for (int row = 0; plain.next(); ++row) {
    for (int i = 0; i < 5; ++i) {
      const QVariant want = plain.value(i), got = rs.At(row, rs.FieldNames()[i]).variant();
      EXPECT_EQ(got.metaType(), want.metaType()) << row << "/" << i;
      EXPECT_EQ(got.isNull(), want.isNull()) << row << "/" << i;
      EXPECT_EQ(got, want) << row << "/" << i;
      EXPECT_EQ(copy.At(row, rs.FieldNames()[i]).variant(), want);
    }
  }
  EXPECT_EQ(rs.At(1, "글").text(), longKorean);
  EXPECT_FALSE(rs.At(0, "빈글").isNull());
  // An empty text read back and bound again is still '' (a null string would bind as NULL).
  EXPECT_FALSE(rs.At(0, "빈글").text().isNull());
  EXPECT_EQ(conn->Scalar("SELECT count(*) FROM 값들 WHERE 빈글 = ?", {rs.At(0, "빈글").text()}).toInt64(), 1);
  EXPECT_TRUE(rs.At(1, "빈글").isNull());
  // Names are found in any case, the first of two equal names wins, and unknown names read empty.
  db::Recordset named = conn->Query("SELECT 금액 AS Amount, 번호 AS amount, 글 AS 상차지Name FROM 값들 ORDER BY coalesce(번호, -1) DESC");
  EXPECT_EQ(named.At(0, "AMOUNT").toInt64(), -9223372036854775807LL);
  EXPECT_TRUE(named.HasField("상차지name"));
  EXPECT_TRUE(named.At(0, "없는필드").isNull());
  EXPECT_TRUE(named.At(7, "amount").isNull());
  rs.Close();
  EXPECT_EQ(copy.At(0, "번호").toInt64(), 2147483647);  // closing one copy leaves the other
}

// A list's read: every field's text as Field().text() gives it, texts met again shared rather than made
// again, and, read forward only, the rows passed let go while those to come stay whole (past the first
// runs of values and blocks of text).
TEST_P(Db, TextsReadForwardOnlyAreTheFieldsTexts) {
  conn->Execute("CREATE TABLE 목록 (번호 INTEGER, 금액 BIGINT, 비율 DOUBLE PRECISION, 글 VARCHAR(400), 짧은글 VARCHAR(20))");
  conn->Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
      "INSERT INTO 목록 SELECT i, (i % 3) * 1000 - 1000, i / 4.0, "
      "CASE WHEN i % 7 = 0 THEN NULL ELSE '서울 강남구 물류센터 상차지 ' || (i % 5) || ' 번지 건물 안쪽 창고 앞' END, "
      "CASE i % 4 WHEN 0 THEN '' WHEN 1 THEN '5톤' WHEN 2 THEN 'é' ELSE '카고' || (i % 2) END FROM n");
  const QString sql = "SELECT 번호, 금액, 비율, 글, 짧은글 FROM 목록 ORDER BY 번호";
  const db::Recordset all = conn->Query(sql);
  db::Recordset rs = conn->Query(sql);
  rs.SetForwardOnly();
  ASSERT_EQ(rs.RecordCount(), 3000);
  int row = 0;
  QString lastAmount;
  for (; !rs.IsEOF(); rs.MoveNext(), ++row) {
    for (int i = 0; i < 5; ++i) {
      ASSERT_EQ(rs.Text(i), all.At(row, all.FieldNames()[i]).text()) << row << "/" << i;
      ASSERT_EQ(rs.Text(i).isNull(), all.At(row, all.FieldNames()[i]).text().isNull()) << row << "/" << i;
    }
    if (row == 3) lastAmount = rs.Text(1);
    if (row == 6) {
      EXPECT_EQ(rs.Text(1).constData(), lastAmount.constData()) << "the same amount three rows on";
    }
  }
  EXPECT_EQ(row, 3000);
  rs.MoveFirst();
  EXPECT_TRUE(rs.Field(0).isNull()) << "a passed row is gone";
  EXPECT_EQ(all.At(0, "번호").toInt64(), 1) << "another read keeps its own rows";
  // A forward-only read whose rows a copy shares lets nothing go.
  db::Recordset shared = conn->Query(sql);
  const db::Recordset copy = shared;
  shared.SetForwardOnly();
  while (!shared.IsEOF()) shared.MoveNext();
  EXPECT_EQ(copy.At(0, "글").text(), all.At(0, "글").text());
  shared.MoveFirst();
  EXPECT_EQ(shared.Text(0), "1");
}

// Column names as the driver gives them (quoted names, expressions), and values of expressions.
TEST_P(Db, NamesOfExpressionsAndQuotedColumnsAreTheDriversOwn) {
  const QString sql = "SELECT 1 AS \"따옴\"\"표\", count(*), 'x' || ? AS 붙임, 'x' || 'z', 2.5 AS 실수, NULL AS 없음 FROM (SELECT 1 AS a) t";
  QSqlQuery plain(conn->raw());
  ASSERT_TRUE(plain.prepare(sql));
  plain.addBindValue(QStringLiteral("와이"));
  ASSERT_TRUE(plain.exec() && plain.next());
  db::Recordset rs = conn->Query(sql, {QStringLiteral("와이")});
  ASSERT_EQ(rs.FieldCount(), plain.record().count());
  for (int i = 0; i < rs.FieldCount(); ++i) {
    EXPECT_EQ(rs.FieldNames()[i], plain.record().fieldName(i)) << i;
    EXPECT_EQ(rs.Field(i).variant(), plain.value(i)) << i;
    EXPECT_EQ(rs.Field(i).variant().metaType(), plain.value(i).metaType()) << i;
  }
  EXPECT_EQ(rs.Field(2).text(), QStringLiteral("x와이"));
  // A statement with fewer values than marks fails as any other failed statement does.
  EXPECT_THROW(conn->Query("SELECT ? || ?", {QStringLiteral("a")}), db::Error);
}

// Each statement reaches the server in one round trip, with or without values: the values travel with the
// statement, which is not prepared, run and dropped in three.
TEST_P(Db, EachStatementIsOneRoundTrip) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "round trips to a server";
  testing_support::RoundTripTap tap(conn->description());
  auto c = db::Connection::Open(tap.Description());
  c->Execute("INSERT INTO 거래처정보 (거래처명) VALUES (?)", {QStringLiteral("먼저")});  // the table is looked up once
  int statements = 0;
  db::SetStatementHook([&](const QString&) { ++statements; });
  tap.Reset();
  {
    db::Transaction t(*c);
    c->Execute("INSERT INTO 거래처정보 (거래처명, 금액) VALUES (?, ?)", {QStringLiteral("가"), 1});
    EXPECT_GT(c->LastInsertId(), 0);
    EXPECT_EQ(c->Execute("UPDATE 거래처정보 SET 금액 = 금액 + ? WHERE 거래처명 = ?", {2, QStringLiteral("가")}), 1);
    EXPECT_EQ(c->Query("SELECT 금액 FROM 거래처정보 WHERE 거래처명 = ?", {QStringLiteral("가")})["금액"].toInt64(), 3);
    EXPECT_EQ(c->Scalar("SELECT count(*) FROM 거래처정보").toInt64(), 2);
    t.Commit();
  }
  db::SetStatementHook({});
  EXPECT_EQ(statements, 6);
  EXPECT_EQ(tap.RoundTrips(), 6);
}

// A '?' inside a quoted text, a quoted name or a comment is no value's place.
TEST_P(Db, MarksInTextsNamesAndCommentsAreNoValues) {
  db::Recordset rs = conn->Query("SELECT '?' || ? AS \"물음?\", /* ? */ ? AS 값 -- ?\n", {QStringLiteral("가"), 7});
  EXPECT_EQ(rs["물음?"].text(), QStringLiteral("?가"));
  EXPECT_EQ(rs["값"].toInt64(), 7);
}

// A statement with values is kept prepared for its next run: it still answers for the table as it is
// now, and neither a failure nor a read leaves a lock behind for another connection to wait on.
TEST_P(Db, AStatementRunAgainSeesTheTableAsItIsAndHoldsNoLock) {
  const QString read = "SELECT * FROM 거래처정보 WHERE 거래처명 = ?";
  conn->Execute("INSERT INTO 거래처정보 (거래처명) VALUES (?)", {QStringLiteral("가")});
  const qint64 id = conn->LastInsertId();
  EXPECT_EQ(conn->Query(read, {QStringLiteral("가")}).FieldCount(), 5);
  conn->Execute("ALTER TABLE 거래처정보 ADD COLUMN 메모 VARCHAR(20)");
  EXPECT_EQ(conn->Query(read, {QStringLiteral("가")}).FieldCount(), 6);
  const QString insert = "INSERT INTO 거래처정보 (일련번호, 거래처명) VALUES (?, ?)";
  EXPECT_THROW(conn->Execute(insert, {id, QStringLiteral("같은 번호")}), db::Error);
  db::SetTimeouts({5, 1});
  auto other = db::Connection::Open(conn->description());
  db::SetTimeouts({});
  other->Execute("INSERT INTO 거래처정보 (거래처명) VALUES ('나')");
  EXPECT_EQ(conn->Query(read, {QStringLiteral("나")}).RecordCount(), 1);
  other->Execute("UPDATE 거래처정보 SET 금액 = 1");
  conn->Execute(insert, {id + 100, QStringLiteral("다")});
  EXPECT_EQ(other->Scalar("SELECT count(*) FROM 거래처정보").toInt64(), 3);
}

// A folder of schema steps for the tests below.
class StepFolder {
 public:
  void Write(const QString& name, const QString& body) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body.toUtf8());
  }
  void Remove(const QString& name) { QFile::remove(dir.filePath(name)); }
  QString path() const { return dir.path(); }

 private:
  QTemporaryDir dir;
};

TEST_P(Db, StepsAreRecordedAndALowerStepArrivingLaterIsApplied) {
  StepFolder steps;
  steps.Write("010_a.sql", "CREATE TABLE s10 (x INTEGER);\n");
  steps.Write("030_c.sql", "ALTER TABLE s10 ADD COLUMN z INTEGER;\n");
  db::ApplySchemaFolder(*conn, steps.path());  // the catalog has a table already: each step on its own
  EXPECT_EQ(db::AppliedSchemaSteps(*conn), (QList<int>{10, 30}));
  // Not idempotent on purpose: a step runs once.
  db::ApplySchemaFolder(*conn, steps.path());
  steps.Write("020_b.sql", "ALTER TABLE s10 ADD COLUMN y INTEGER;\n");
  db::ApplySchemaFolder(*conn, steps.path());
  EXPECT_EQ(db::AppliedSchemaSteps(*conn), (QList<int>{10, 20, 30}));
  conn->Execute("INSERT INTO s10 (x, y, z) VALUES (1, 2, 3)");
}

TEST_P(Db, FailedStepLeavesTheStepsBeforeItAndNothingOfItself) {
  StepFolder steps;
  steps.Write("010_a.sql", "CREATE TABLE s10 (x INTEGER);\n");
  steps.Write("020_b.sql", "CREATE TABLE s20 (x INTEGER);\nINSERT INTO nowhere VALUES (1);\n");
  EXPECT_THROW(db::ApplySchemaFolder(*conn, steps.path()), db::Error);
  EXPECT_EQ(db::AppliedSchemaSteps(*conn), (QList<int>{10}));
  EXPECT_THROW(conn->Query("SELECT * FROM s20"), db::Error);
  steps.Write("020_b.sql", "CREATE TABLE s20 (x INTEGER);\n");
  db::ApplySchemaFolder(*conn, steps.path());
  EXPECT_EQ(db::AppliedSchemaSteps(*conn), (QList<int>{10, 20}));
}

TEST_P(Db, EmptyCatalogGetsEveryStepInOneTransaction) {
  auto empty = db::Connection::Open(dbs->Create("empty"));
  StepFolder steps;
  steps.Write("010_a.sql", "CREATE TABLE s10 (x INTEGER);\nINSERT INTO s10 VALUES (1);\n");
  steps.Write("020_b.sql", "INSERT INTO nowhere VALUES (1);\n");
  EXPECT_THROW(db::ApplySchemaFolder(*empty, steps.path()), db::Error);
  EXPECT_TRUE(db::AppliedSchemaSteps(*empty).isEmpty());
  EXPECT_THROW(empty->Query("SELECT * FROM s10"), db::Error);
  steps.Remove("020_b.sql");
  db::ApplySchemaFolder(*empty, steps.path());
  EXPECT_EQ(db::AppliedSchemaSteps(*empty), (QList<int>{10}));
  EXPECT_EQ(empty->Scalar("SELECT count(*) FROM s10").toInt64(), 1);
}

TEST_P(Db, UnrecordedCatalogTakesTheBaselineAsApplied) {
  StepFolder steps;
  steps.Write("010_a.sql", "CREATE TABLE IF NOT EXISTS 거래처정보 (x INTEGER);\n");  // already there
  steps.Write("020_b.sql", "ALTER TABLE 거래처정보 ADD COLUMN 새칸 INTEGER;\n");
  db::ApplySchemaFolder(*conn, steps.path(), {10});
  EXPECT_EQ(db::AppliedSchemaSteps(*conn), (QList<int>{10, 20}));
  conn->Execute("INSERT INTO 거래처정보 (거래처명, 새칸) VALUES ('a', 1)");
}

// Steps that a login may not take are found before one of them is written: the program's logins may read
// the record of steps but not write it, or may not make tables (so that a step writing rows only does not
// go while the table after it cannot). A login that may do both but meets a step that needs more (a table
// it does not own) has that step undone whole and is told the same; the steps before it stand. An
// administrator then takes what is left.
TEST_P(Db, StepsALoginMayNotTakeAreLeftWholeForTheAdministrator) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server's rights";
  StepFolder steps;
  steps.Write("010_a.sql", "CREATE TABLE s10 (x INTEGER);\n");
  db::ApplySchemaFolder(*conn, steps.path());
  steps.Write("020_b.sql", "INSERT INTO s10 (x) VALUES (20);\n");
  steps.Write("030_c.sql", "CREATE TABLE s30 (x INTEGER);\n");
  steps.Write("040_d.sql", "ALTER TABLE s10 ADD COLUMN y INTEGER;\n");
  testing_support::OwnLogin login(conn->description());
  login.Grant(conn->description());
  const struct {
    const char* what;
    QStringList given;  // to the login, beyond what it had before
    QList<int> pending, applied;
  } cases[] = {
      {"reads the record only", {"REVOKE INSERT, UPDATE, DELETE ON schema_steps FROM " + login.name()}, {20, 30, 40}, {10}},
      {"makes no table",
       {"GRANT INSERT ON schema_steps TO " + login.name(), "REVOKE CREATE ON SCHEMA public FROM PUBLIC"},
       {20, 30, 40},
       {10}},
      {"owns not the table", {"GRANT CREATE ON SCHEMA public TO " + login.name()}, {40}, {10, 20, 30}},
  };
  for (const auto& k : cases) {
    for (const QString& sql : k.given) conn->Execute(sql);
    auto c = db::Connection::Open(login.As(conn->description()));
    try {
      db::ApplySchemaFolder(*c, steps.path());
      ADD_FAILURE() << k.what << ": applied";
    } catch (const db::SchemaNeedsAdministrator& e) {
      EXPECT_EQ(e.pending(), k.pending) << k.what;
    }
    EXPECT_EQ(db::AppliedSchemaSteps(*conn), k.applied) << k.what;
    EXPECT_EQ(conn->Scalar("SELECT count(*) FROM s10").toInt64(), k.applied.contains(20) ? 1 : 0) << k.what;
    EXPECT_EQ(conn->Scalar("SELECT count(*) FROM information_schema.columns WHERE table_name = 's10'").toInt64(), 1)
        << k.what;
  }
  db::ApplySchemaFolder(*conn, steps.path());
  EXPECT_EQ(db::AppliedSchemaSteps(*conn), (QList<int>{10, 20, 30, 40}));
}

INSTANTIATE_TEST_SUITE_P(Engines, Db, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

TEST(DbStatements, SplitKeepsTriggerAndDollarBodiesWhole) {
  QStringList s = db::SplitStatements(
      "-- c\nCREATE TABLE a (x INT);\n\nCREATE TRIGGER t AFTER INSERT ON a\nBEGIN\n  SELECT 1;\n  SELECT 2;\nEND;\n"
      "CREATE FUNCTION f() RETURNS int AS $$\nBEGIN\n  RETURN 1;\nEND;\n$$ LANGUAGE plpgsql;\n");
  ASSERT_EQ(s.size(), 3);
  EXPECT_EQ(s[0], "CREATE TABLE a (x INT)");
  EXPECT_TRUE(s[1].endsWith("END;"));
  EXPECT_TRUE(s[2].endsWith("LANGUAGE plpgsql"));
}

}  // namespace
