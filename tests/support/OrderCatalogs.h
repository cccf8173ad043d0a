#pragma once
// Fresh central and company catalogs of either engine for the order screens' tests, with Setting.ini in
// a temporary home, the program's clock fixed (when a time is given) and company acme. TearDown closes
// the screens and puts every global it or SignIn set back.
// Header only: the tests that use it link the shell.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/TestDatabases.h"

namespace testing_support {

class OrderCatalogs : public testing::TestWithParam<TestEngine> {
 protected:
  explicit OrderCatalogs(QDateTime now = {}) : now_(std::move(now)) {}

  // A derived SetUp calls this first and returns when IsSkipped().
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL server";
    dbs_ = std::make_unique<TestDatabases>(GetParam());
    gCentralDb = db::Connection::Open(dbs_->Create("central"));
    CreateCatalog(*gCentralDb, "central");
    gCompanyDb = db::Connection::Open(dbs_->Create("company"));
    CreateCatalog(*gCompanyDb, "company");
    gSettingsPath = QDir(home_.path()).filePath("Setting.ini");
    if (now_.isValid()) sys::SetClock([now = now_] { return now; });
    gCompanyId = "acme";
  }
  void TearDown() override {
    ui::Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (now_.isValid()) sys::SetClock({});
    gCentralDb.reset();
    gCompanyDb.reset();
    gSettingsPath.clear();
    gCompanyId.clear();
    gLoginId.clear();
    gUserName.clear();
    gUserPhone.clear();
    dbs_.reset();
  }
  // The signed-in user.
  static void SignIn(const QString& id, const QString& name, const QString& phone) {
    gLoginId = id;
    gUserName = name;
    gUserPhone = phone;
  }

  std::unique_ptr<TestDatabases> dbs_;
  QTemporaryDir home_;

 private:
  QDateTime now_;
};

}  // namespace testing_support
