#pragma once
// What assistive technology reaches of a window, walked down through Qt's accessibility tree as a screen
// reader walks it. Header only.
#include <QAccessible>

namespace testing_support {

// The interface of `target` among those reached walking down from `from`; null when it is not reached.
inline QAccessibleInterface* Reach(QAccessibleInterface* from, QObject* target) {
  if (!from) return nullptr;
  if (from->object() == target) return from;
  for (int i = 0; i < from->childCount(); ++i)
    if (QAccessibleInterface* found = Reach(from->child(i), target)) return found;
  return nullptr;
}

}  // namespace testing_support
