#pragma once
// Subtotal rows of the transport list: they carry a row role (the tag of their row-header cell), so a
// detail row is never taken for one whatever its cells hold.
#include <QString>

namespace grid {
class Spread;
}

namespace transport {

inline const QString kSubtotalRole = QStringLiteral("집계");

bool IsSubtotalRow(const grid::Spread& sp, int row);
// Writes into each subtotal row the sums of the right-aligned cells of the detail rows since the
// subtotal row above it (commas ignored; plain decimal text).
void FillSubtotals(grid::Spread& sp);

}  // namespace transport
