#pragma once
// What a layout editor changes on the list screen that opened it: the columns and header row of its
// list grid, its noEvents flag and its layout list. The opener hands these over itself.
#include <QComboBox>
#include <QPointer>
#include <QString>
#include <functional>

namespace grid {
class Spread;
}

namespace layouts {

struct LayoutTarget {
  std::function<int()> maxCols;
  std::function<void(int)> setMaxCols;
  std::function<QString(int col)> headerText;               // row 0 of column col (from 1)
  std::function<void(int col, const QString&)> setHeaderText;
  bool* noEvents = nullptr;                                  // the screen's public noEvents
  QPointer<QComboBox> cboReport;                             // the layout list, where the screen has one

  bool HasGrid() const { return maxCols && setMaxCols && headerText && setHeaderText; }
};

// The target of a list screen whose list grid is a Spread: the header row is row 0.
LayoutTarget LayoutTargetOf(grid::Spread* sp, bool* noEvents, QComboBox* cboReport);

// The "-" of a list screen's layout list: refuses an empty title and the default layout, asks, and deletes
// the signed-in user's layout of the chosen title in 출력폼 (another user's of that title stays). Returns
// the title deleted, empty when nothing was.
QString DeleteChosenLayout(QComboBox* cboReport, const QString& kind);

}  // namespace layouts
