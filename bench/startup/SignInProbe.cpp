// The program itself up to the sign-in window: the program's own run, linked like the program, ended the
// moment the sign-in window first paints, leaving its peak memory in BENCH_PEAK_FILE.
#include <QCoreApplication>

#include "Probe.h"
#include "app/ProgramScreens.h"

namespace {
void EndOnSignInWindow() { bench::EndOnFirstPaint(*QCoreApplication::instance(), QStringLiteral("frmLogin")); }
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(EndOnSignInWindow)

int main(int argc, char** argv) { return ProgramMain(argc, argv); }
