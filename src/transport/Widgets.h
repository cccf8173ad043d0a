#pragma once
// Naming and placing the controls of the transport windows: a control carries its name as object and
// accessible name, and is placed in twips.
#include <QString>
#include <QWidget>

#include "platform/ui/Form.h"

namespace transport {

template <class W>
W* Named(W* w, const QString& name) {
  w->setObjectName(name);
  w->setAccessibleName(name);
  return w;
}

inline void Place(QWidget* w, int x, int y, int width, int height = 420) {
  w->setGeometry(ui::Px(x), ui::Px(y), ui::Px(width), ui::Px(height));
}

}  // namespace transport
