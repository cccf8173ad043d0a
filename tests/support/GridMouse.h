#pragma once
// Clicks on a grid as a user makes them: the mouse event goes to the child widget under the cell's
// centre (the cell scrolled into view first).
#include <QTableView>
#include <QTest>

#include "platform/grid/Spread.h"

namespace testing_support {

inline QWidget* UnderCell(grid::Spread& g, int col, int row, QPoint* local) {
  if (row >= 1 && col >= 1) g.view()->scrollTo(g.view()->model()->index(row - 1, col - 1));
  const QPoint p = g.CellRect(col, row).center();
  QWidget* w = g.childAt(p);
  if (w) *local = w->mapFrom(&g, p);
  return w;
}

inline bool ClickCell(grid::Spread& g, int col, int row) {
  QPoint local;
  QWidget* w = UnderCell(g, col, row, &local);
  if (!w) return false;
  QTest::mouseClick(w, Qt::LeftButton, {}, local);
  return true;
}

// A double click as the window system delivers it: press and release, then the second press as a double
// click, and its release.
inline bool DoubleClickCell(grid::Spread& g, int col, int row) {
  QPoint local;
  QWidget* w = UnderCell(g, col, row, &local);
  if (!w) return false;
  QTest::mouseClick(w, Qt::LeftButton, {}, local);
  QTest::mouseDClick(w, Qt::LeftButton, {}, local);
  QTest::mouseRelease(w, Qt::LeftButton, {}, local);
  return true;
}

}  // namespace testing_support
