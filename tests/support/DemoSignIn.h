#pragma once
// Signing the demo account of the embedded default in and out again, for the tests that reach the screens
// after the sign-in, and a window's picture under a strip of its title (offscreen windows have no frame).
// Header only: the tests that use it link the shell.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shell/Startup.h"
#include "shell/frmLogin.h"
#include "support/ScriptedDialogs.h"

namespace testing_support {

inline QImage WithTitle(QWidget* w) {
  const QPixmap body = w->grab();
  QImage img(body.width(), body.height() + 28, QImage::Format_RGB32);
  img.fill(QColor(52, 74, 110));
  QPainter p(&img);
  p.setPen(Qt::white);
  p.drawText(QRect(10, 0, img.width() - 20, 28), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
  p.drawPixmap(0, 28, body);
  return img;
}

// Prepares the embedded default in `home` and signs the demo account in (its first password is set
// through the scripted masked boxes, typed twice). What comes up after the sign-in is the program's own
// first window (gOpenFirstWindow, which RegisterProgramScreens sets).
inline bool SignInDemo(const QTemporaryDir& home, ScriptedDialogs& dialogs) {
  qputenv("VEROTAN_HOME", home.path().toUtf8());
  gSettingsPath = QDir(home.path()).filePath("Setting.ini");
  EnsureSettingsFile(gSettingsPath);
  PrepareEmbeddedDefault();
  short attempts = 0;
  ReconnectDatabase(attempts);
  if (!gConnected) return false;
  dialogs.passwordAnswers = {QString("demo1234"), QString("demo1234")};
  auto* login = new frmLogin();
  login->Load();
  login->txtID->SetText("demo");
  login->txtpass->SetText("x");
  login->DoLogin();
  QCoreApplication::processEvents();
  return true;
}

// Keeps a picture of the window under its title as `fileName` in VEROTAN_SCREENSHOT_DIR, when that is set.
inline void KeepScreenshot(QWidget* w, const QString& fileName) {
  const QString dir = qEnvironmentVariable("VEROTAN_SCREENSHOT_DIR");
  if (!dir.isEmpty()) {
    EXPECT_TRUE(WithTitle(w).save(QDir(dir).filePath(fileName))) << fileName.toStdString();
  }
}

// Closes the screens and the main window the sign-in opened and puts back what the sign-in set.
inline void SignOutDemo(QWidget* main) {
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
  qunsetenv("VEROTAN_HOME");
}

}  // namespace testing_support
