#pragma once
// The main window as a signed-in user sees it, for tests that reach a screen through its menu command.
#include <QCoreApplication>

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

}  // namespace testing_support
