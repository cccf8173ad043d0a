// verotan-admin: the server set-up command.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "shell/Admin.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("베로탄전국화물"));
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList args = app.arguments();
  args.removeFirst();
  int rc = RunAdmin(args, out, err);
  out.flush();
  err.flush();
  return rc;
}
