// The rights catalogue a new company is provisioned with holds every key the program asks rights under:
// every command of the menus and every key a screen declares or HasRight was asked, so that each can be
// given to a user; the company's first account holds every right on it.
#include <gtest/gtest.h>

#include <memory>

#include "shell/CommandCatalogue.h"
#include "shell/Database.h"
#include "shell/Provision.h"
#include "shell/Rights.h"
#include "support/TestDatabases.h"

using testing_support::TestEngine;

namespace app_test {
namespace {

class RightsCatalogue : public testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "no PostgreSQL server";
    dbs = std::make_unique<testing_support::TestDatabases>(GetParam());
    central = db::Connection::Open(dbs->Create("central"));
    CreateCatalog(*central, "central");
    company = db::Connection::Open(dbs->Create("company"));
    MemberCompany m;
    m.companyId = "acme";
    m.companyName = "에이씨엠이물류";
    m.dbAddress = "127.0.0.1";
    m.dbName = "ACME";
    m.accountId = "boss";
    m.clientName = "에이씨엠이";
    RegisterMemberCompany(*central, *company, m);
  }
  bool InCatalogue(const char* table, const QString& key) {
    return !company->Query(QString("select 1 from %1 where 메뉴아이디 = ?").arg(table), {key}).IsEOF();
  }
  QString RightsOfBoss(const QString& key) {
    db::Recordset rs = company->Query("select * from 메뉴권한설정 where 아이디 = 'boss' and 메뉴아이디 = ?", {key});
    if (rs.IsEOF()) return "none";
    return rs["조회"].text() + rs["저장"].text() + rs["삭제"].text() + rs["출력"].text();
  }

  std::unique_ptr<testing_support::TestDatabases> dbs;
  std::shared_ptr<db::Connection> central, company;
};

TEST_P(RightsCatalogue, EveryKeyTheProgramAsksIsInTheCatalogueAndHeldByTheFirstAccount) {
  QStringList keys;
  for (const MainMenuEntry& m : CommandCatalogue())
    for (const CommandEntry& c : m.commands)
      if (!keys.contains(c.rightsKey)) keys << c.rightsKey;
  const QStringList declared = RightsKeysInUse();
  // The walk sees the screens that no command opens as well: the older client ledger declares its key.
  ASSERT_TRUE(declared.contains("frm매출매입상세")) << declared.join(", ").toStdString();
  for (const QString& k : declared)
    if (!keys.contains(k)) keys << k;
  for (const QString& key : keys) {
    SCOPED_TRACE(key.toStdString());
    EXPECT_TRUE(InCatalogue("메뉴구성신형", key));
    EXPECT_TRUE(InCatalogue("메뉴구성", key)) << "the older catalogue, which the first-user popup read";
    EXPECT_EQ(RightsOfBoss(key), "1111");
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, RightsCatalogue, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
}  // namespace app_test
