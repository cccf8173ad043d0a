// verotan-catalog-templates <folder> <catalog>...: makes each catalog as a first start without templates
// does (OpenNewCatalogFile running every schema step) into <folder>/<catalog>.db, for the program to carry
// and copy on its first start. A template whose bytes did not change is left untouched, so a build that
// reran this finds nothing newer to rebuild.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "platform/sys/Sys.h"
#include "shell/Database.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: verotan-catalog-templates <folder> <catalog>...\n");
    return 2;
  }
  const QDir folder(args[0]);
  if (!QDir().mkpath(folder.path())) {
    std::fprintf(stderr, "verotan-catalog-templates: cannot make %s\n", qUtf8Printable(folder.path()));
    return 1;
  }
  // A catalog made from its template stamps the steps with its own time; a fixed time here keeps the
  // template's bytes the same from build to build.
  sys::SetClock([] { return QDateTime(QDate(2000, 1, 1), QTime(0, 0)); });
  for (const QString& catalog : args.mid(1)) {
    const QString target = folder.filePath(catalog + ".db");
    const QString made = target + ".new";
    QFile::remove(made);
    try {
      OpenNewCatalogFile(made, catalog);
    } catch (const db::Error& e) {
      std::fprintf(stderr, "verotan-catalog-templates: %s: %s\n", qUtf8Printable(catalog),
                   qUtf8Printable(e.description()));
      QFile::remove(made);
      return 1;
    }
    const QByteArray bytes = ReadAll(made);
    if (bytes.isEmpty()) {
      std::fprintf(stderr, "verotan-catalog-templates: %s: nothing was made\n", qUtf8Printable(catalog));
      return 1;
    }
    if (bytes == ReadAll(target)) {
      QFile::remove(made);
      continue;
    }
    QFile::remove(target);
    if (!QFile::rename(made, target)) {
      std::fprintf(stderr, "verotan-catalog-templates: cannot write %s\n", qUtf8Printable(target));
      return 1;
    }
  }
  return 0;
}
