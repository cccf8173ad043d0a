// The catalogs' schema steps: a catalog of the builds before steps were recorded is upgraded, a new one
// gets every step, and one of a newer program is refused untouched.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "support/TestDatabases.h"

using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

class SchemaSteps : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "VEROTAN_TEST_PG not set";
    dbs = std::make_unique<TestDatabases>(GetParam());
  }
  // A catalog as the builds before recorded steps left it (kept as SQL so it serves both engines).
  db::ConnectionPtr Baseline(const QString& catalog) {
    auto c = db::Connection::Open(dbs->Create(catalog));
    QStringList files = {"baseline_" + catalog + ".sql"};
    if (!c->IsPostgres()) files << "baseline_" + catalog + ".sqlite.sql";
    for (const QString& name : files) {
      QFile f(QString(VEROTAN_SOURCE_DIR) + "/tests/shell/fixtures/" + name);
      if (!f.exists()) continue;
      EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
      for (const QString& stmt : db::SplitStatements(QString::fromUtf8(f.readAll())))
        c->Execute(db::PortableToEngine(stmt, c->engine()));
    }
    return c;
  }
  QList<int> FreshSteps(const QString& catalog) {
    auto c = db::Connection::Open(dbs->Create("fresh"));
    CreateCatalog(*c, catalog);
    return db::AppliedSchemaSteps(*c);
  }
  std::unique_ptr<TestDatabases> dbs;
};

TEST_P(SchemaSteps, BaselineCatalogsAreUpgradedKeepingTheirRows) {
  const QList<int> all = FreshSteps("central");
  ASSERT_TRUE(all.contains(120));
  auto central = Baseline("central");
  ASSERT_TRUE(db::AppliedSchemaSteps(*central).isEmpty());
  CreateCatalog(*central, "central");
  EXPECT_EQ(db::AppliedSchemaSteps(*central), all);
  // The row is there, still read and written through the sign-in's view.
  EXPECT_EQ(central->Scalar("select 등록일시 from 화주로그인 where 화주아이디 = 'old'").text(), "2025-01-02 03:04:05");
  central->Execute("update 화주로그인 set 화주비밀번호 = ? where 화주아이디 = 'old'", {"new"});
  EXPECT_EQ(central->Scalar("select 화주비밀번호 from 화주아이디 where 화주아이디 = 'old'").text(), "new");
  // The server clock no longer fills the time: only the program writes it.
  central->Execute("insert into 화주아이디 (화주아이디) values ('n')");
  EXPECT_TRUE(central->Scalar("select 등록일시 from 화주아이디 where 화주아이디 = 'n'").isNull());

  auto company = Baseline("company");
  CreateCatalog(*company, "company");
  EXPECT_EQ(db::AppliedSchemaSteps(*company), FreshSteps("company"));
  EXPECT_EQ(company->Scalar("select 설치일자 from 거래처정보 where 거래처명 = '옛거래처'").text(), "2025-01-02");
  EXPECT_EQ(company->Scalar("select count(*) from 메뉴구성신형").toInt64(),
            company->Scalar("select count(distinct 메뉴아이디) from 메뉴구성신형").toInt64());
  company->Execute("insert into 거래처정보 (거래처명) values ('새거래처')");
  EXPECT_TRUE(company->Scalar("select 설치일자 from 거래처정보 where 거래처명 = '새거래처'").isNull());
  company->Execute("insert into 주선사정보 (사용자상호) values ('둘째')");
  EXPECT_EQ(company->Scalar("select count(*) from 주선사정보").toInt64(), 2);

  // Applying again changes nothing.
  CreateCatalog(*company, "company");
  EXPECT_EQ(company->Scalar("select count(*) from 거래처정보").toInt64(), 2);
}

TEST_P(SchemaSteps, CatalogOfANewerProgramIsRefusedUntouched) {
  auto central = Baseline("central");
  central->Execute("CREATE TABLE schema_steps (step INTEGER NOT NULL PRIMARY KEY, files VARCHAR(1000) NOT NULL, "
                   "applied_at VARCHAR(19) NOT NULL)");
  for (int step : {0, 10, 9999})
    central->Execute("insert into schema_steps (step, files, applied_at) values (?, 'x', '2030-01-01 00:00:00')", {step});
  try {
    CreateCatalog(*central, "central");
    FAIL() << "a newer catalog was accepted";
  } catch (const db::SchemaTooNew& e) {
    EXPECT_TRUE(e.description().contains("9999")) << e.description().toStdString();
  }
  EXPECT_EQ(db::AppliedSchemaSteps(*central), (QList<int>{0, 10, 9999}));
  // Step 120 did not run: the server still fills the time.
  central->Execute("insert into 화주아이디 (화주아이디) values ('n')");
  EXPECT_FALSE(central->Scalar("select 등록일시 from 화주아이디 where 화주아이디 = 'n'").isNull());
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaSteps, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
