#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>

#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shell/Startup.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "support/ScriptedDialogs.h"

namespace {

// The window as a picture, under a title strip of its title (offscreen windows have no frame of their own).
QImage WithTitle(QWidget* w) {
  const QPixmap body = w->grab();
  QImage img(body.width(), body.height() + 28, QImage::Format_RGB32);
  img.fill(QColor(52, 74, 110));
  QPainter p(&img);
  p.setPen(Qt::white);
  p.drawText(QRect(10, 0, img.width() - 20, 28), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
  p.drawPixmap(0, 28, body);
  return img;
}

// The demo account of the embedded default signs in: the main window comes up with the title, the nine
// menus (the first account holds every right) and the status bar. VEROTAN_SCREENSHOT_DIR keeps a picture.
TEST(MainWindowSignIn, EmbeddedDefaultDemoAccountReachesTheMainWindow) {
  QTemporaryDir home;
  qputenv("VEROTAN_HOME", home.path().toUtf8());
  gSettingsPath = QDir(home.path()).filePath("Setting.ini");
  EnsureSettingsFile(gSettingsPath);
  PrepareEmbeddedDefault();
  short attempts = 0;
  ReconnectDatabase(attempts);
  ASSERT_TRUE(gConnected);

  testing_support::ScriptedDialogs dialogs;
  dialogs.passwordAnswers = {"demo1234", "demo1234"};  // the demo account's first password, twice
  frmMain* main = nullptr;
  int ended = 0;
  gOpenFirstWindow = [&] {
    main = new frmMain();
    main->endProgram = [&] { ++ended; };
    main->Load();
    OpenMainWindow();
  };
  auto* login = new frmLogin();
  login->Load();
  login->txtID->SetText("demo");
  login->txtpass->SetText("x");
  login->DoLogin();
  ASSERT_NE(main, nullptr) << dialogs.Texts().join(" | ").toStdString();
  QCoreApplication::processEvents();

  EXPECT_EQ(main->windowTitle(), "베로탄 도르벤  [사용자 : 데모화주]");
  EXPECT_EQ(main->menuBar()->actions().size(), 9);
  EXPECT_TRUE(main->statusBar()->isVisible());
  EXPECT_EQ(main->Pane(101)->text(), "CID 꺼짐");
  EXPECT_EQ(ended, 0);
  const QString dir = qEnvironmentVariable("VEROTAN_SCREENSHOT_DIR");
  if (!dir.isEmpty()) {
    EXPECT_TRUE(WithTitle(main).save(QDir(dir).filePath("main-window-after-sign-in.png")));
  }
  main->CommandBars_Execute(1001);
  EXPECT_EQ(main->ClientArea()->subWindowList().size(), 1);
  if (!dir.isEmpty()) {
    EXPECT_TRUE(WithTitle(main).save(QDir(dir).filePath("main-window-screen-tab.png")));
  }

  ui::Forms::UnloadAll();
  delete main;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  gOpenFirstWindow = nullptr;
  gCentralDb.reset();
  gVacsDb.reset();
  gCompanyDb.reset();
  gSettingsPath.clear();
  gLoginId.clear();
  gUserName.clear();
}

}  // namespace
