// The program itself with a driver that ends it one way or another, for the tests that start it as a
// process of its own and read how it ended. VEROTAN_PROBE names the way:
//   escape        Escape on the sign-in window
//   exit-command  sign in, then the exit command at the right of the menu bar (pressed through the
//                 accessibility tree), answered 예
//   close-main    sign in, then close the main window
//   locale        print what a date picker's calendar and a dialog's standard buttons say ("LOCALE: ...")
//   signed-in     sign in, print how many web views the first windows hold ("WEB VIEWS: n") and
//                 "READY", and wait (for a signal from the test)
//   (anything else: no driver; the program runs as it would)
// Every message box is answered OK/예 and printed on stdout as "MSGBOX: <text>" (line breaks as " / ");
// input and password boxes are answered with VEROTAN_PROBE_INPUT. Last the probe prints how many
// database connections the program left open ("CONNECTIONS OPEN: n"). VEROTAN_PROBE_WARNING, when set, is
// written as a warning of the program's own once the sign-in is done.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/ProgramScreens.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"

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

// What assistive technology finds under a name (trimmed) walking down from a window, as a screen reader
// or a GUI robot would.
QAccessibleInterface* FindAccessible(QAccessibleInterface* from, const QString& name) {
  if (!from) return nullptr;
  if (from->text(QAccessible::Name).trimmed() == name) return from;
  for (int i = 0; i < from->childCount(); ++i)
    if (QAccessibleInterface* found = FindAccessible(from->child(i), name)) return found;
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
  if (way == "locale") {
    ui::DTPicker picker("날짜", false);
    QCalendarWidget* calendar = picker.edit()->calendarWidget();
    const QLocale shown = calendar->locale();
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                             QDialogButtonBox::No);
    QStringList texts;
    for (QAbstractButton* b : buttons.buttons()) texts << b->text();
    std::printf("LOCALE: %s %s | %s\n",
                qUtf8Printable(shown.standaloneMonthName(1)), qUtf8Printable(shown.dayName(1, QLocale::ShortFormat)),
                qUtf8Printable(texts.join(",")));
    std::fflush(stdout);
    QCoreApplication::exit(0);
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
    if (qEnvironmentVariableIsSet("VEROTAN_PROBE_WARNING"))
      qWarning("%s", qUtf8Printable(qEnvironmentVariable("VEROTAN_PROBE_WARNING")));
    if (way == "signed-in") {
      const QWidgetList widgets = QApplication::allWidgets();
      std::printf("WEB VIEWS: %d\n", static_cast<int>(std::count_if(widgets.begin(), widgets.end(), [](QWidget* w) {
                    return w->inherits("QWebEngineView");
                  })));
      std::printf("READY\n");
      std::fflush(stdout);
      return;
    }
    if (way == "close-main") {
      main->close();
      return;
    }
    QAccessibleInterface* exit =
        FindAccessible(QAccessible::queryAccessibleInterface(main), QStringLiteral("프로그램종료"));
    if (!exit || !exit->actionInterface()) {
      std::printf("PROBE: no exit command\n");
      QCoreApplication::exit(4);
      return;
    }
    exit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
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
  const int status = ProgramMain(argc, argv);
  std::printf("CONNECTIONS OPEN: %d\n", static_cast<int>(QSqlDatabase::connectionNames().size()));
  return status;
}
