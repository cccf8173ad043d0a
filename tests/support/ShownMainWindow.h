#pragma once
// The main window as a signed-in user sees it, for tests that reach a screen through its menu command.
#include <QCoreApplication>

#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"

namespace testing_support {

inline frmMain* ShowMainWindow(int width = 1300, int height = 900) {
  auto* main = new frmMain();
  main->endProgram = [] {};
  main->Load();
  main->resize(width, height);
  main->show();
  QCoreApplication::processEvents();
  return main;
}

// Closes the screens, then the main window, and puts back the clock and the settings file.
inline void CloseMainWindow(frmMain*& main) {
  ui::Forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete main;
  main = nullptr;
  sys::SetClock({});
  gSettingsPath.clear();
}

}  // namespace testing_support
