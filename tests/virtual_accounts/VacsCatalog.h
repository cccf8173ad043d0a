/*
 * Parameterized fixture that runs each test once per database engine and keeps most of its state
 * in shared globals rather than members. SetUp assigns the connection, settings path, account
 * number and clock, and TearDown resets each of them for the next run.
 */
#pragma once
// A fresh virtual-account catalog on the engine under test, Setting.ini in a temporary home and the
// clock at 2026-03-15 21:05:09; TearDown closes the screens and clears the company values they read.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

namespace vacs_test {

inline const QString kAccount = "56211000123456";

class VacsCatalog : public testing::TestWithParam<testing_support::TestEngine> {
 protected:
  void SetUp() override {
    // Skips before any database is created, so a machine without a server still passes the
    // PostgreSQL runs.
    if (GetParam() == testing_support::TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "no PostgreSQL server";
    dbs_ = std::make_unique<testing_support::TestDatabases>(GetParam());
    gVacsDb = db::Connection::Open(dbs_->Create("vacs"));
    CreateCatalog(*gVacsDb, "vacs");
    // The Setting.ini path sits inside home_, whose temporary directory is deleted with the
    // fixture.
    gSettingsPath = QDir(home_.path()).filePath("Setting.ini");
    gVirtualAccount = kAccount;
    sys::SetClock([] { return QDateTime(QDate(2026, 3, 15), QTime(21, 5, 9)); });
  }
  void TearDown() override {
    ui::Forms::UnloadAll();
    // Destroys widgets queued for deletion by UnloadAll now, while the clock and connection still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sys::SetClock({});
    // The connection is dropped before dbs_, which created the database it was opened on.
    gVacsDb.reset();
    for (QString* v : {&gVirtualAccount, &gOwnBankName, &gOwnAccountHolder, &gOwnAccountNumber, &gOwnMobileNumber,
                       &gSettingsPath, &gBaroCorpNum, &gBaroUserId})
      v->clear();
    dbs_.reset();
  }

  QTemporaryDir home_;
  std::unique_ptr<testing_support::TestDatabases> dbs_;
  testing_support::ScriptedDialogs dialogs;
};

}  // namespace vacs_test
