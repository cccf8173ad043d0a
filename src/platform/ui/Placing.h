#pragma once
// Naming and placing a screen's controls: a control carries its name as object and accessible name (tests
// and assistive tools find it by that), and stands at its design position in twips.
#include <QString>
#include <QWidget>

#include "platform/ui/Form.h"

namespace ui {

template <class W>
W* Named(W* w, const QString& name) {
  w->setObjectName(name);
  w->setAccessibleName(name);
  return w;
}

// A height left out is that of one text line.
inline void Place(QWidget* w, int left, int top, int width, int height = 420) {
  w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

}  // namespace ui
