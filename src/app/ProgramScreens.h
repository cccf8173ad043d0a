#pragma once
// The screens the main window's commands open, and the first working window after the sign-in: the
// program registers them before it starts, and so does the start-up benchmark, to start as the program does.
void RegisterProgramScreens();

class QApplication;
// Everything the program does from its start-up to its end, once the application object exists: the
// screens registered, start-up and sign-in, the postal code sample, the window events; its exit status.
int RunProgram(QApplication& app);
// The whole program from its first line: what must be set before the application object, the
// application, then RunProgram; its exit status. The entry point calls it, and so does the probe.
int ProgramMain(int argc, char** argv);
