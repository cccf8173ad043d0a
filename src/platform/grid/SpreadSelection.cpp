// The active cell, the scroll position (with its TopLeftChange event) and the user's selection blocks.
#include <QScrollBar>
#include <algorithm>
#include <set>

#include "platform/grid/Spread.h"
#include "platform/grid/SpreadModel.h"
#include "platform/grid/SpreadState.h"
#include "platform/grid/SpreadView.h"

namespace grid {

// SyncRows comes first, so the view's current index can lie in rows not yet announced. No current
// cell gives 0.
int Spread::ActiveCol() const {
  SyncRows();
  const QModelIndex i = view_->currentIndex();
  return i.isValid() ? i.column() + 1 : 0;
}
int Spread::ActiveRow() const {
  SyncRows();
  const QModelIndex i = view_->currentIndex();
  return i.isValid() ? i.row() + 1 : 0;
}
// col_ and row_ are kept even when out of range, because the state setters format them. Only a
// cell inside the grid moves the view's current cell and scrolls to it.
void Spread::SetActiveCell(int col, int row) {
  SyncRows();
  col_ = col;
  row_ = row;
  if (col >= 1 && row >= 1 && col <= s_->maxCols && row <= s_->maxRows) {
    const QModelIndex i = model_->index(row - 1, col - 1);
    view_->SetCurrentQuietly(i);
    view_->scrollTo(i);
  }
}

int Spread::LeftCol() const {
  SyncRows();
  // columnAt(0) is -1 when no column is at the left edge. It then reads as 1 if the grid has
  // columns, else 0.
  const int c = view_->columnAt(0);
  return c < 0 ? (s_->maxCols > 0 ? 1 : 0) : c + 1;
}
int Spread::TopRow() const {
  SyncRows();
  const int r = view_->rowAt(0);
  return r < 0 ? (s_->maxRows > 0 ? 1 : 0) : r + 1;
}
void Spread::SetLeftCol(int col) {
  SyncRows();
  if (col < 1 || col > s_->maxCols) return;
  view_->Sync();
  // The scroll bar is set to the column's start position, so that column becomes the first one
  // shown.
  view_->horizontalScrollBar()->setValue(view_->horizontalHeader()->sectionPosition(col - 1));
}
void Spread::SetTopRow(int row) {
  SyncRows();
  if (row < 1 || row > s_->maxRows) return;
  view_->Sync();
  view_->verticalScrollBar()->setValue(view_->verticalHeader()->sectionPosition(row - 1));
}

void Spread::CheckTopLeft() {
  const int l = LeftCol(), t = TopRow();
  if (l == lastLeft_ && t == lastTop_) return;
  const int ol = lastLeft_, ot = lastTop_;
  lastLeft_ = l;
  lastTop_ = t;
  // The last position is updated even when Fire() is false, so a later event reports from where
  // the grid really was.
  if (Fire()) emit TopLeftChange(ol, ot, l, t);
}

std::vector<CellBlock> Spread::SelectionBlocks() const {
  SyncRows();
  std::vector<CellBlock> out;
  if (!view_->selectionModel()) return out;
  for (const QItemSelectionRange& r : view_->selectionModel()->selection())
    out.push_back({r.left() + 1, r.top() + 1, r.right() + 1, r.bottom() + 1});
  // Each block stays as the user made it: rows picked one by one are blocks of their own even where they
  // touch (the labels print one per block).
  std::sort(out.begin(), out.end(), [](const CellBlock& a, const CellBlock& b) {
    // Blocks are ordered by top row, then by left column. Ranges are converted from 0-based to
    // 1-based on the way out.
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
  return out;
}

std::vector<int> Spread::SelectedRows() const {
  std::set<int> rows;
  for (const CellBlock& b : SelectionBlocks())
    for (int r = std::max(1, b.row); r <= std::min(b.row2, s_->maxRows); ++r) rows.insert(r);
  return {rows.begin(), rows.end()};
}

void Spread::ClearSelection() {
  SyncRows();
  view_->clearSelection();
}

}  // namespace grid
