#pragma once
// The screens the main window's commands open, and the first working window after the sign-in: the
// program registers them before it starts, and so does the start-up benchmark, to start as the program does.
void RegisterProgramScreens();

class QApplication;
// Everything the program does from its start-up to its end, once the application object exists: the
// screens registered, start-up and sign-in, the postal code sample, the window events; its exit status.
int RunProgram(QApplication& app);
