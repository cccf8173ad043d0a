#pragma once
// Parts of the program that bring heavy libraries of their own (the browser engine, Qt's network
// layer) are built as separate libraries and loaded on first use, so that the start and the sign-in
// window never load them.
#include <QString>
#include <QtGlobal>

namespace sys {

// The entry point `entry` of the program's library `name` (without prefix or suffix), looked for beside
// the program, in its lib/verotan folder and where the build put it; loaded once and kept. Null (and
// why in *error) when it cannot be found or loaded.
QFunctionPointer LoadModuleEntry(const QString& name, const char* entry, QString* error = nullptr);

}  // namespace sys
