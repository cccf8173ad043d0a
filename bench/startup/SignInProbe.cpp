// The program itself up to the sign-in window: the program's own run, linked like the program, ended the
// moment the sign-in window first paints, leaving its peak memory in BENCH_PEAK_FILE.
#include <QFile>
#include <QWidget>
#include <unistd.h>

#include "Probe.h"
#include "app/ProgramScreens.h"
#include "shell/Application.h"
#include "shell/WebEngine.h"

int main(int argc, char** argv) {
  web::PrepareBeforeApplication();
  VerotanApplication app(argc, argv);
  bench::EndOnFirstPaint(app, QStringLiteral("frmLogin"));
  return RunProgram(app);
}
