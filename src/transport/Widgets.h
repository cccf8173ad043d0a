#pragma once
// Naming and placing the controls of the transport windows: a control carries its name as object and
// accessible name, and is placed in twips.
#include <QString>
#include <QWidget>

#include "platform/ui/Placing.h"

namespace transport {

using ui::Named;
using ui::Place;

}  // namespace transport
