// The program's entry point: start-up, then the sign-in window and the window events.
#include "app/ProgramScreens.h"
#include "shell/Application.h"
#include "shell/WebEngine.h"

int main(int argc, char** argv) {
  web::PrepareBeforeApplication();
  VerotanApplication app(argc, argv);
  return RunProgram(app);
}
