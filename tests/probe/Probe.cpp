// The program itself with a driver that ends it one way or another, for the tests that start it as a
// process of its own and read how it ended. VEROTAN_PROBE names the way:
//   escape        Escape on the sign-in window
//   exit-command  sign in, then the exit command at the right of the menu bar, answered 예
//   close-main    sign in, then close the main window
//   signed-in     sign in, print "READY" and wait (for a signal from the test)
//   (anything else: no driver; the program runs as it would)
// Every message box is answered OK/예 and printed on stdout as "MSGBOX: <text>" (line breaks as " / ");
// input and password boxes are answered with VEROTAN_PROBE_INPUT. Last the probe prints how many
// database connections the program left open ("CONNECTIONS OPEN: n").
#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

#include "platform/ui/Dialogs.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"

#define main VerotanProgramMain
#include "app/main.cpp"
#undef main

namespace {

class PrintedDialogs : public ui::DialogService {
 public:
  int MsgBox(const QString& text, int style, const QString& title) override {
    QString line = text;
    line.replace("\r\n", " / ");
    std::printf("MSGBOX: %s\n", qUtf8Printable(line));
    std::fflush(stdout);
    return (style & 0x7) == ui::vbYesNo || (style & 0x7) == ui::vbYesNoCancel ? ui::vbYes : ui::vbOK;
  }
  QString InputBox(const QString&, const QString&, const QString&) override {
    return qEnvironmentVariable("VEROTAN_PROBE_INPUT");
  }
  std::optional<QString> PasswordBox(const QString&, const QString&) override {
    return qEnvironmentVariable("VEROTAN_PROBE_INPUT");
  }
  QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

// The widget assistive technology finds under a name, as a screen reader or a GUI robot would.
QWidget* FindByAccessibleName(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QWidget* w : top->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      if (a && a->text(QAccessible::Name) == name) return w;
    }
  return nullptr;
}

void Drive() {
  const QString way = qEnvironmentVariable("VEROTAN_PROBE");
  auto* login = ui::Forms::FindLoaded<frmLogin>();
  if (!login || !login->isVisible()) {
    // Start-up lets events run while it opens the catalogs: the sign-in window comes later.
    QTimer::singleShot(50, Drive);
    return;
  }
  if (way == "escape") {
    QTest::keyClick(login, Qt::Key_Escape);
    return;
  }
  if (way != "exit-command" && way != "close-main" && way != "signed-in") return;
  login->txtID->SetText(qEnvironmentVariable("VEROTAN_PROBE_ID", "demo"));
  login->txtpass->SetText(qEnvironmentVariable("VEROTAN_PROBE_PASSWORD", "x"));
  login->DoLogin();
  frmMain* main = frmMain::Instance();
  if (!main) {
    std::printf("PROBE: no main window\n");
    QCoreApplication::exit(3);
    return;
  }
  // What the sign-in showed comes up once the events have run.
  QTimer::singleShot(200, [way] {
    frmMain* main = frmMain::Instance();
    if (way == "signed-in") {
      std::printf("READY\n");
      std::fflush(stdout);
      return;
    }
    if (way == "close-main") {
      main->close();
      return;
    }
    auto* exit = qobject_cast<QToolButton*>(FindByAccessibleName(QStringLiteral("프로그램종료")));
    if (!exit) {
      std::printf("PROBE: no exit command\n");
      QCoreApplication::exit(4);
      return;
    }
    exit->click();
  });
}

void InstallDriver() {
  static PrintedDialogs dialogs;
  ui::SetDialogService(&dialogs);
  QTimer::singleShot(0, Drive);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) {
  const int status = VerotanProgramMain(argc, argv);
  std::printf("CONNECTIONS OPEN: %d\n", static_cast<int>(QSqlDatabase::connectionNames().size()));
  return status;
}
