#pragma once
// The screens the main window's commands open, and the first working window after the sign-in: the
// program registers them before it starts, and so does the start-up benchmark, to start as the program does.
void RegisterProgramScreens();
