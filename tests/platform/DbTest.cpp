#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/db/Db.h"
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
    EXPECT_EQ(e.number(), db::kErrIntegrity);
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
