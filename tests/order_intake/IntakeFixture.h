/*
 * Prepares each intake test on SQLite or PostgreSQL. SetUp skips when no PostgreSQL server is
 * reachable, creates fresh company and central databases with their catalogs, fills the shared
 * signed-in user and company globals, and pins the clock. TearDown unloads every form and drains
 * events before resetting that state, and drops the connections before the databases behind them.
 * Open shows the screen at 1600×1000 and keeps it in f. Count reads a numeric scalar from the
 * company database.
 */
#pragma once
// The order intake log's tests on both engines: a fresh company and central catalog, a signed-in user
// at a fixed clock, scripted dialogs, and the screen opened as a user opens it.
#include <QCoreApplication>
#include <memory>

#include "order_intake/frm화물오더.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownScreen.h"
#include "support/TestDatabases.h"

namespace intake_testing {

using testing_support::TestEngine;

// The provisional key handed to the saves; tests check that no row is left behind under it.
inline const QString kProvisional = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

class IntakeFixture : public testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "no PostgreSQL server";
    dbs = std::make_unique<testing_support::TestDatabases>(GetParam());
    gCompanyDb = db::Connection::Open(dbs->Create("company"));
    CreateCatalog(*gCompanyDb, "company");
    gCentralDb = db::Connection::Open(dbs->Create("central"));
    CreateCatalog(*gCentralDb, "central");
    gLoginId = "kim";
    gUserName = QStringLiteral("김접수");
    gUserPhone = "010-1234-5678";
    gCompanyId = "veroco";
    gWorkstationId = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    // Fixes "now" at 2024-03-15 10:00, so the opened day and any written times are known in
    // advance.
    sys::SetClock([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
  }
  void TearDown() override {
    ui::Forms::UnloadAll();
    QCoreApplication::processEvents();
    sys::SetClock({});
    gCompanyDb.reset();
    gCentralDb.reset();
    gLoginId.clear();
    gUserName.clear();
    gUserPhone.clear();
    gCompanyId.clear();
    gWorkstationId = QString();
    dbs.reset();
  }
  int Count(const QString& sql, const QVariantList& p = {}) {
    return static_cast<int>(gCompanyDb->Scalar(sql, p).num());
  }
  frm화물오더* Open() { return f = testing_support::ShowScreen<frm화물오더>(1600, 1000); }

  std::unique_ptr<testing_support::TestDatabases> dbs;
  testing_support::ScriptedDialogs dialogs;
  frm화물오더* f = nullptr;
};

}  // namespace intake_testing
