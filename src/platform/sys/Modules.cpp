/*
 * Tries each candidate folder in turn and returns the first resolvable entry point, else null with
 * a reason.
 */
#include "platform/sys/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace sys {

QFunctionPointer LoadModuleEntry(const QString& name, const char* entry, QString* error) {
  const QString app = QCoreApplication::applicationDirPath();
  QStringList places = {app, app + QStringLiteral("/../lib/verotan")};
#ifdef VEROTAN_PLUGIN_DIR
  places << QStringLiteral(VEROTAN_PLUGIN_DIR);
#endif
  QString why;
  // Each failure overwrites why, so *error reports only the last folder tried.
  for (const QString& dir : places) {
    QLibrary lib(QDir(dir).filePath(name));
    if (!lib.load()) {
      why = lib.errorString();
      continue;
    }
    // A library lacking the entry does not end the search.
    if (QFunctionPointer fn = lib.resolve(entry)) return fn;
    why = lib.errorString();
  }
  if (error) *error = why;
  return nullptr;
}

}  // namespace sys
