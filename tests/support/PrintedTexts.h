#pragma once
// The texts a recording printer was given, in the order drawn (plain and boxed texts alike).
#include <QStringList>

#include "platform/print/Printer.h"

namespace testing_support {

inline QStringList PrintedTexts(const print::Printer& p) {
  QStringList out;
  for (const print::Call& c : p.Calls())
    if (c.kind == print::Call::Text || c.kind == print::Call::BoxText) out << c.text;
  return out;
}

}  // namespace testing_support
