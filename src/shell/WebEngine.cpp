#include "shell/WebEngine.h"

#include <QCoreApplication>
#include <QStringList>
#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

#include "platform/sys/Modules.h"

namespace web {

Engine* LoadEngine() {
  static Engine* const engine = [] {
    QString why;
    if (auto entry = reinterpret_cast<VerotanWebEngineEntry>(
            sys::LoadModuleEntry("verotan_webengine", kWebEngineEntry, &why)))
      return entry();
    qWarning("web views: the browser engine could not be loaded: %s", qPrintable(why));
    return static_cast<Engine*>(nullptr);
  }();
  return engine;
}

namespace {

QtMessageHandler gPassOn = nullptr;

// What the engine says of its own start at every run (its settings, and that the machine gives it no
// graphics acceleration): notes for whoever looks into the engine, not news to the user.
bool EngineStartNote(const QMessageLogContext& context, const QString& message) {
  if (context.category && qstrcmp(context.category, "qt.webenginecontext") == 0) return true;
  static const QStringList notes = {
      QStringLiteral("WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context creation failed."),
      QStringLiteral("No suitable graphics backend found")};
  return notes.contains(message.trimmed());
}

void LeaveOutEngineStartNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtCriticalMsg && type != QtFatalMsg && EngineStartNote(context, message)) return;
  if (gPassOn) gPassOn(type, context, message);
}

bool EngineNotesWanted() {
  const QByteArray asked = qgetenv("VEROTAN_DEBUG").trimmed();
  return !asked.isEmpty() && asked != "0";
}

}  // namespace

void PrepareBeforeApplication() {
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
#ifdef Q_OS_UNIX
  if (geteuid() == 0 && flags.trimmed().isEmpty()) flags = "--no-sandbox";
#endif
  if (!EngineNotesWanted()) {
    // The engine's own log (its processes write to the terminal) keeps its errors and drops its warnings
    // and notes.
    if (!flags.contains("--log-level")) flags = (flags + " --log-level=2").trimmed();
    gPassOn = qInstallMessageHandler(LeaveOutEngineStartNotes);
  }
  if (!flags.isEmpty()) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace web
