#pragma once
// The program as it ships: its screens registered as the entry point registers them, the embedded default
// prepared in a temporary home from the catalog templates, and the demo account signed in through the
// sign-in window, which brings up the program's own first window. The program's end, the updater start
// and the default browser are replaced by recorders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWindow>
#include <functional>

#include "app/ProgramScreens.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogs.h"
#include "shell/CommandCatalogue.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "support/DemoSignIn.h"
#include "support/ScriptedDialogs.h"
#include "support/UrlCatcher.h"

namespace app_test {

class ShippedProgram : public testing::Test {
 protected:
  void SetUp() override {
    // The browser engine refuses to start as root inside its sandbox.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QDesktopServices::setUrlHandler("http", &browser, "open");
    QDesktopServices::setUrlHandler("https", &browser, "open");
    RegisterProgramScreens();
    ASSERT_TRUE(testing_support::SignInDemo(home, dialogs));
    main = frmMain::Instance();
    ASSERT_NE(main, nullptr) << dialogs.Texts().join(" | ").toStdString();
    main->endProgram = [this] { ++ended; };
    main->startProcess = [this](const QString& program, const QStringList&) {
      started << program;
      return true;
    };
    main->updatePauseMs = 0;
    if (normalSize) {
      main->showNormal();
      main->resize(1400, 900);
    }
    QCoreApplication::processEvents();
    gFormLoading = false;
  }
  void TearDown() override {
    gTransportAllView.clear();
    gTransportClientView.clear();
    gTransportForwarderView.clear();
    gTransportVehicleView.clear();
    gTransportOtherView.clear();
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
    if (main) testing_support::SignOutDemo(main);
  }

  // The screen of the main window's client area that is in front.
  ui::Form* FrontScreen() const {
    QMdiSubWindow* sub = main->ClientArea()->activeSubWindow();
    return sub ? dynamic_cast<ui::Form*>(sub->widget()) : nullptr;
  }

  // Runs a command as its menu entry does and gives the screen of that name it opened (null when none).
  ui::Form* OpenByCommand(int command, const char* screen) {
    main->CommandBars_Execute(command);
    QCoreApplication::processEvents();
    return ui::Forms::Find(QString::fromUtf8(screen));
  }

  // Closes the windows the main window owns while one of them has disabled it (the settings windows some
  // commands open), as their user would, so that the main window takes commands again.
  void CloseWindowsDisablingTheMainWindow() {
    if (main->isEnabled()) return;
    const QList<ui::Form*> open = ui::Forms::Loaded();
    for (ui::Form* f : open)
      if (f->isWindow() && f->isVisible() && f->windowHandle() && f->windowHandle()->transientParent() == main->windowHandle())
        f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  // Chooses each command of the catalogue from its menu in turn, as a user would, its message boxes
  // answered no; `look` sees the windows it opened (and what the dialogs showed), then a settings window
  // that disabled the main window is closed so that the next command runs.
  void ChooseEachCommand(const std::function<void(const CommandEntry&)>& look) {
    QMap<int, QAction*> shown;
    for (QAction* menu : main->menuBar()->actions())
      if (menu->menu())
        for (QAction* c : menu->menu()->actions()) shown.insert(c->data().toInt(), c);
    int commands = 0;
    for (const MainMenuEntry& m : CommandCatalogue())
      for (const CommandEntry& c : m.commands) {
        SCOPED_TRACE(QString("%1 %2").arg(c.id).arg(c.caption).toStdString());
        ++commands;
        ASSERT_TRUE(shown.contains(c.id)) << "not in the menus: the demo account lacks the right "
                                          << c.rightsKey.toStdString();
        dialogs.shown.clear();
        dialogs.msgAnswers = {ui::vbNo};
        shown.value(c.id)->trigger();
        QCoreApplication::processEvents();
        look(c);
        CloseWindowsDisablingTheMainWindow();
        ASSERT_TRUE(main->isEnabled());
      }
    EXPECT_EQ(commands, shown.size()) << "menu entries outside the catalogue";
  }

  // False keeps the windows as the sign-in left them (maximised on the screen), for a fixture that looks
  // at them as they first open.
  bool normalSize = true;
  QTemporaryDir home;
  testing_support::ScriptedDialogs dialogs;
  UrlCatcher browser;
  frmMain* main = nullptr;
  int ended = 0;
  QStringList started;
};

}  // namespace app_test
