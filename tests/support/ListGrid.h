#pragma once
// Reading an order list grid as a user sees it: rows by the key tagged on their first cell, cells by the
// key tagged on their column's header.
#include <QString>
#include <QStringList>

#include "platform/grid/Spread.h"

namespace testing_support {

// The row showing the key, 0 when it is not listed.
inline int RowOfTag(const grid::Spread& g, const QString& key) {
  for (int r = 1; r <= g.MaxRows(); ++r)
    if (g.CellTag(1, r) == key) return r;
  return 0;
}
// The text of the column carrying the column key in a row.
inline QString CellOfColumnKey(const grid::Spread& g, int row, int columnKey) {
  for (int c = 1; c <= g.MaxCols(); ++c)
    if (g.CellTag(c, 0) == QString::number(columnKey)) return g.GetText(c, row);
  return "<no column>";
}
// The keys of the rows, top to bottom.
inline QStringList RowTags(const grid::Spread& g) {
  QStringList k;
  for (int r = 1; r <= g.MaxRows(); ++r) k << g.CellTag(1, r);
  return k;
}

}  // namespace testing_support
