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
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

namespace mainwin_test {

using testing_support::TestEngine;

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
    CreateCatalog(*gCompanyDb, "company");
    gLoginId = "kim";
    gUserName = "화주상사";
    gUserPhone.clear();
    gNoErrorTrap = false;
    gFormLoading = false;
    dialogs = std::make_unique<testing_support::ScriptedDialogs>();
  }

  // Every right on every item of the catalogue the company was provisioned with, as its first account
  // holds them.
  void GrantAll() { GrantEveryRight(*gCompanyDb, gLoginId); }

  // Every right on each rights key given; a key the catalogue lacks joins it.
  void Grant(const QStringList& keys) {
    db::Transaction t(*gCompanyDb);
    for (const QString& k : keys) {
      if (gCompanyDb->Query("SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = ?", {k}).IsEOF())
        gCompanyDb->Execute("INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) "
                            "VALUES (?, 0, 0, '', '')",
                            {k});
      gCompanyDb->Execute("INSERT INTO 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력) VALUES (?, ?, 1, 1, 1, 1)",
                          {gLoginId, k});
    }
    t.Commit();
  }

  // The company database's rows of a statement, each row's fields joined by "|".
  QStringList Rows(const QString& sql) {
    QStringList out;
    for (db::Recordset rs = gCompanyDb->Query(sql); !rs.IsEOF(); rs.MoveNext()) {
      QStringList v;
      for (int i = 0; i < rs.FieldCount(); ++i) v << rs.Field(i).text();
      out << v.join('|');
    }
    return out;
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
