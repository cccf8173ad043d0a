/*
 * Builds one member company for each engine parameter: a central database with its catalog and a
 * company database, tied together by RegisterMemberCompany as company c1 with account boss. SetUp
 * then signs the session in as boss in c1 through the globals and installs scripted dialogs, so
 * every derived test reads gCentralDb, gCompanyDb and the recorded dialogs that SetUp leaves.
 * TearDown undoes this in a fixed order: it unloads every form first, then drops both connections
 * and clears the session globals. Count is a short integer query on the company database.
 */
#pragma once
// A registered member company on the engine under test: its central registry row and shipper account,
// its own database with the default entity, and its first staff user "boss" signed in with every right.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "platform/ui/Form.h"
#include "shell/Database.h"
#include "shell/Provision.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

namespace users_test {

using testing_support::TestEngine;

class CompanyFixture : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    // The PostgreSQL run is skipped unless PostgresAvailable reports a server. The SQLite run
    // always goes on.
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "VEROTAN_TEST_PG not set";
    dbs = std::make_unique<testing_support::TestDatabases>(GetParam());
    // The central connection and its catalog must exist before the company is registered, because
    // RegisterMemberCompany writes into both databases.
    gCentralDb = db::Connection::Open(dbs->Create("central"));
    CreateCatalog(*gCentralDb, "central");
    companyDescription = dbs->Create("company");
    gCompanyDb = db::Connection::Open(companyDescription);
    company.companyId = "c1";
    company.companyName = "한빛물류";
    // The description is split at its last '/'. For "/tmp/x/company.db", dbAddress becomes
    // "/tmp/x" and dbName becomes "company.db", which the next lines trim to "company".
    const int slash = companyDescription.lastIndexOf('/');
    company.dbAddress = companyDescription.left(slash);
    company.dbName = companyDescription.mid(slash + 1);
    if (company.dbName.endsWith(".db")) company.dbName.chop(3);
    company.accountId = "boss";
    company.clientName = "한빛상사";
    RegisterMemberCompany(*gCentralDb, *gCompanyDb, company);
    // These globals make every screen act as user boss of company c1. TearDown clears them again.
    gLoginId = "boss";
    gCompanyId = "c1";
    gNoErrorTrap = false;
    dialogs = std::make_unique<testing_support::ScriptedDialogs>();
  }
  void TearDown() override {
    // Forms are unloaded and their deferred deletes run while both connections still exist. The
    // connections are only reset after that.
    ui::Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gCentralDb.reset();
    gCompanyDb.reset();
    gLoginId.clear();
    gCompanyId.clear();
    gUserName.clear();
    dialogs.reset();
  }
  int Count(const QString& sql, const QVariantList& params = {}) {
    // The scalar's numeric value is truncated to int. This suits the count(*) queries and the 0/1
    // flag queries the tests pass in.
    return int(gCompanyDb->Scalar(sql, params).num());
  }

  std::unique_ptr<testing_support::TestDatabases> dbs;
  QString companyDescription;
  MemberCompany company;
  std::unique_ptr<testing_support::ScriptedDialogs> dialogs;
};

}  // namespace users_test
