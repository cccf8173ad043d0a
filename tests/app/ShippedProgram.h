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
#include <QTemporaryDir>
#include <QWindow>

#include "app/ProgramScreens.h"
#include "platform/grid/Spread.h"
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
