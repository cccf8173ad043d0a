#include "shell/WebEngine.h"

#include <QCoreApplication>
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

void PrepareBeforeApplication() {
#ifdef Q_OS_UNIX
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
#endif
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace web
