#include "shell/WebEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace web {

Engine* LoadEngine() {
  static Engine* engine = nullptr;
  static bool tried = false;
  if (tried) return engine;
  tried = true;
  // Beside the program, in its lib folder, or where the build put it.
  const QString app = QCoreApplication::applicationDirPath();
  QStringList places = {app, app + QStringLiteral("/../lib/verotan")};
#ifdef VEROTAN_PLUGIN_DIR
  places << QStringLiteral(VEROTAN_PLUGIN_DIR);
#endif
  QString why;
  for (const QString& dir : places) {
    QLibrary lib(QDir(dir).filePath(QStringLiteral("verotan_webengine")));
    if (!lib.load()) {
      why = lib.errorString();
      continue;
    }
    if (auto entry = reinterpret_cast<VerotanWebEngineEntry>(lib.resolve(kWebEngineEntry))) {
      engine = entry();
      return engine;
    }
    why = lib.errorString();
  }
  qWarning("web views: the browser engine could not be loaded: %s", qPrintable(why));
  return nullptr;
}

}  // namespace web
