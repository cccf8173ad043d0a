// The program's entry point: start-up, then the sign-in window and the window events.
#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

#include "app/ProgramScreens.h"
#include "shell/Application.h"

int main(int argc, char** argv) {
#ifdef Q_OS_UNIX
  // The web views' browser engine will not start its sandbox for root; run them without it then.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
#endif
  // The browser engine is loaded after the application object exists (on the first web view); it asks
  // for shared OpenGL contexts, which can only be set before.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  VerotanApplication app(argc, argv);
  return RunProgram(app);
}
