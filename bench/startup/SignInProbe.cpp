// The program's own start-up up to the sign-in window, linked like the program: ends the moment the
// sign-in window first paints, leaving its peak memory in BENCH_PEAK_FILE.
#include <QFile>
#include <QWidget>
#include <unistd.h>

#include "Probe.h"
#include "app/ProgramScreens.h"
#include "shell/Application.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  VerotanApplication app(argc, argv);
  bench::EndOnFirstPaint(app, QStringLiteral("frmLogin"));
  RegisterProgramScreens();
  if (!Main()) return 1;
  return app.exec();
}
