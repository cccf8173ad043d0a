/*
 * Sets up the application object: its Korean name and version, the Korean default locale and Qt
 * translations, and print font substitutions. It also ends the program in an orderly way on
 * SIGTERM or SIGHUP. notify catches any exception thrown while an event is handled and shows it in
 * a message box, so the exception does not leave the event loop.
 */
#include "shell/Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/db/Db.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"

VerotanApplication::VerotanApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("베로탄전국화물"));
  setApplicationVersion(QString::fromLatin1(kProgramVersion));
  UseKoreanLocale();
  LoadKoreanTranslations(*this);
  print::InstallFontSubstitutions();
  EndProgramOnSessionEnd();
}

namespace {

// The signal handler may only write to a pipe; the window events read it and end the program.
int gSessionEndPipe[2] = {-1, -1};

void OnSessionEnd(int) {
  const char c = 1;
  // write is async-signal-safe. The result is ignored because, on a full non-blocking pipe, a byte
  // is already waiting to be read.
  [[maybe_unused]] const ssize_t n = ::write(gSessionEndPipe[1], &c, 1);
}

}  // namespace

void EndProgramOnSessionEnd() {
  // Returns at once when the pipe is already set up or cannot be made, so a second call installs
  // nothing twice.
  if (gSessionEndPipe[0] >= 0 || ::pipe2(gSessionEndPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(gSessionEndPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char buf[16];
    // Drains every pending byte, so several signals lead to a single EndProgram call for this
    // activation.
    while (::read(gSessionEndPipe[0], buf, sizeof buf) > 0) {
    }
    EndProgram(0);
  });
  struct sigaction sa {};
  sa.sa_handler = OnSessionEnd;
  sigemptyset(&sa.sa_mask);
  // SA_RESTART lets system calls interrupted by the signal resume instead of failing.
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

QString EscapedErrorMessage(const QString& what) {
  return QStringLiteral("처리 중 오류가 발생했습니다.\r\n") + what;
}

bool VerotanApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const db::Error& e) {
    ui::MsgBox(ErrorRuleMessage(e.number(), e.description()), ui::vbQuestion, ui::kTitle);
  } catch (const std::exception& e) {
    ui::MsgBox(EscapedErrorMessage(QString::fromUtf8(e.what())), ui::vbQuestion, ui::kTitle);
  } catch (...) {
    ui::MsgBox(EscapedErrorMessage(QStringLiteral("알 수 없는 오류")), ui::vbQuestion, ui::kTitle);
  }
  // Reached only after an exception, so the event counts as not handled.
  return false;
}

void UseKoreanLocale() {
  // Calendars, date pickers and Qt's dialogs take the default locale, not the system's.
  QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
}

bool LoadKoreanTranslations(QCoreApplication& app) {
  auto* t = new QTranslator(&app);
  // When no qtbase translation for Korean is found, the translator is deleted and Qt's own texts
  // stay untranslated.
  if (!t->load(QLocale(QLocale::Korean, QLocale::SouthKorea), "qtbase", "_",
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  app.installTranslator(t);
  return true;
}
