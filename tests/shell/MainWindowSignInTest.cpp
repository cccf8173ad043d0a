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
#include "support/DemoSignIn.h"
#include "support/ScriptedDialogs.h"

namespace {

// The demo account of the embedded default signs in: the main window comes up with the title, the nine
// menus (the first account holds every right) and the status bar. VEROTAN_SCREENSHOT_DIR keeps a picture.
TEST(MainWindowSignIn, EmbeddedDefaultDemoAccountReachesTheMainWindow) {
  QTemporaryDir home;
  testing_support::ScriptedDialogs dialogs;
  frmMain* main = nullptr;
  int ended = 0;
  ASSERT_TRUE(testing_support::SignInDemo(home, dialogs, [&] {
    main = new frmMain();
    main->endProgram = [&] { ++ended; };
    main->Load();
    OpenMainWindow();
  }));
  ASSERT_NE(main, nullptr) << dialogs.Texts().join(" | ").toStdString();

  EXPECT_EQ(main->windowTitle(), "베로탄 도르벤  [사용자 : 데모화주]");
  // The nine menus, then the exit command at the right end after its separator.
  EXPECT_EQ(main->menuBar()->actions().size(), 11);
  EXPECT_EQ(main->menuBar()->actions().last(), main->ExitCommand());
  EXPECT_TRUE(main->statusBar()->isVisible());
  EXPECT_EQ(main->Pane(101)->text(), "CID 꺼짐");
  EXPECT_EQ(ended, 0);
  testing_support::KeepScreenshot(main, "main-window-after-sign-in.png");
  main->CommandBars_Execute(1001);
  EXPECT_EQ(main->ClientArea()->subWindowList().size(), 1);
  testing_support::KeepScreenshot(main, "main-window-screen-tab.png");

  testing_support::SignOutDemo(main);
}

}  // namespace
