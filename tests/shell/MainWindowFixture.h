#pragma once
// A signed-in main window over a fresh company database of the engine under test, with the program's
// end, the updater start and the browser replaced by recorders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <memory>

#include "platform/ui/Form.h"
#include "shell/CommandCatalogue.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

namespace mainwin_test {

using testing_support::TestEngine;

inline void CreateUserTables(db::Connection& c) {
  c.Execute("CREATE TABLE IF NOT EXISTS 로그인 (아이디 VARCHAR(50) NOT NULL PRIMARY KEY, 비밀번호 VARCHAR(200), "
            "사용자명 VARCHAR(100), 연락처 VARCHAR(50), 비고 VARCHAR(300))");
  c.Execute("CREATE TABLE IF NOT EXISTS 메뉴권한설정 (아이디 VARCHAR(50) NOT NULL, 메뉴아이디 VARCHAR(100) NOT NULL, "
            "조회 INTEGER, 저장 INTEGER, 삭제 INTEGER, 출력 INTEGER)");
  c.Execute("CREATE TABLE IF NOT EXISTS 메뉴구성신형 (메뉴아이디 VARCHAR(100) NOT NULL, 주메뉴번호 INTEGER, "
            "부메뉴번호 INTEGER, 주메뉴명칭 VARCHAR(100), 부메뉴명칭 VARCHAR(100))");
}

class MainWindowFixture {
 public:
  void SetUpMain(TestEngine engine) {
    // The browser engine refuses to start as root inside its sandbox; the test registration's variable
    // does not always reach the program.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    gSettingsPath = home.filePath("Setting.ini");
    dbs = std::make_unique<testing_support::TestDatabases>(engine);
    gCompanyDb = db::Connection::Open(dbs->Create("company"));
    CreateUserTables(*gCompanyDb);
    gLoginId = "kim";
    gUserName = "화주상사";
    gUserPhone.clear();
    gNoErrorTrap = false;
    gFormLoading = false;
    dialogs = std::make_unique<testing_support::ScriptedDialogs>();
  }

  // Grants 조회 on every rights key given (and registers the key as a screen that carries rights).
  void Grant(const QStringList& keys) {
    db::Transaction t(*gCompanyDb);
    for (const QString& k : keys) {
      gCompanyDb->Execute("INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) "
                          "VALUES (?, 0, 0, '', '')",
                          {k});
      gCompanyDb->Execute("INSERT INTO 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력) VALUES (?, ?, 1, 1, 1, 1)",
                          {gLoginId, k});
    }
    t.Commit();
  }

  // Every rights key of the command catalogue.
  static QStringList AllKeys() {
    QStringList keys;
    for (const auto& m : CommandCatalogue())
      for (const auto& c : m.commands)
        if (!keys.contains(c.rightsKey)) keys << c.rightsKey;
    return keys;
  }

  frmMain* OpenMain() {
    main = new frmMain();
    main->endProgram = [this] { ++endCalls; };
    main->startProcess = [this](const QString& program, const QStringList& args) {
      started << program;
      started << args;
      return true;
    };
    main->updatePauseMs = 0;
    main->Load();
    main->resize(1000, 700);
    main->show();
    gFormLoading = false;
    QApplication::processEvents();
    return main;
  }

  void TearDownMain() {
    ui::Forms::UnloadAll();
    delete main;
    main = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    gTransportAllView.clear();
    gTransportClientView.clear();
    gTransportForwarderView.clear();
    gTransportVehicleView.clear();
    gTransportOtherView.clear();
    gCompanyDb.reset();
    dialogs.reset();
    dbs.reset();
    gSettingsPath.clear();
  }

  QTemporaryDir home;
  std::unique_ptr<testing_support::TestDatabases> dbs;
  std::unique_ptr<testing_support::ScriptedDialogs> dialogs;
  frmMain* main = nullptr;
  int endCalls = 0;
  QStringList started;
};

// Skips the PostgreSQL case when no server is offered.
#define SKIP_WITHOUT_ENGINE(engine)                                                              \
  if ((engine) == testing_support::TestEngine::PostgreSQL && !testing_support::PostgresAvailable()) \
  GTEST_SKIP() << "VEROTAN_TEST_PG not set"

}  // namespace mainwin_test
