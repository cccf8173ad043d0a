// The program's entry point.
#include "app/ProgramScreens.h"

int main(int argc, char** argv) { return ProgramMain(argc, argv); }
