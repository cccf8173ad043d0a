#pragma once
// The dialogs of benchmarks that run screens: message boxes are answered at once and printed, so nothing
// waits for a user.
#include <cstdio>

#include "platform/ui/Dialogs.h"

namespace bench {

class PrintedDialogs : public ui::DialogService {
 public:
  int MsgBox(const QString& text, int style, const QString&) override {
    std::fprintf(stderr, "MSGBOX: %s\n", qUtf8Printable(text));
    return (style & 0x7) == ui::vbYesNo || (style & 0x7) == ui::vbYesNoCancel ? ui::vbYes : ui::vbOK;
  }
};

}  // namespace bench
