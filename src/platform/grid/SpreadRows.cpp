// Rows and columns inserted, deleted and moved, each with its cells, formats, heights, widths and spans.
#include <algorithm>

#include "platform/grid/Spread.h"
#include "platform/grid/SpreadState.h"

namespace grid {

using detail::CellData;
using detail::RowData;

namespace {

// Gives every row's cells and the columns' own data the same change of column order.
template <class F>
void ReorderColumns(detail::SpreadState& s, F reorder) {
  // Rows with no cells are skipped, since they have nothing to move. The header row is included.
  // The same reorder is then applied to the column records, so widths and column formats move with
  // the cells.
  for (auto& r : s.rows)
    if (!r.cells.empty()) {
      std::vector<CellData> cells = r.cells.Take();
      reorder(cells);
      r.cells.Give(std::move(cells));
    }
  reorder(s.cols);
}

}  // namespace

// The grid's size stays the same: count blank rows enter at row and the last count rows fall off
// the end. count is capped to the rows from row to the end. For example, with 10 rows,
// InsertRows(8,5) inserts 3 blank rows and drops old rows 8..10. Spans at or below row move down.
// Spans pushed past the end go, and the rest are cut at the last row.
void Spread::InsertRows(int row, int count) {
  if (row < 1 || row > s_->maxRows || count < 1) return;
  count = std::min(count, s_->maxRows - row + 1);
  auto& rows = s_->rows;
  if (count == 1) {  // a list's row on top: one made in place, none copied
    rows.pop_back();
    rows.emplace(rows.begin() + row);
  } else {
    RowData blank;
    rows.erase(rows.end() - count, rows.end());
    rows.insert(rows.begin() + row, size_t(count), blank);
  }
  for (auto& b : s_->spans)
    if (b.row >= row) b.row += count, b.row2 += count;
  std::erase_if(s_->spans, [&](const CellBlock& b) { return b.row > s_->maxRows; });
  for (auto& b : s_->spans) b.row2 = std::min(b.row2, s_->maxRows);
  AllDataChanged();
  ApplyRowHeights();
  ApplySpans();
}

// Blank rows are appended so the size stays the same. Spans that start inside the deleted rows go
// and spans below move up. A span starting above the deleted rows is left as it was.
void Spread::DeleteRows(int row, int count) {
  if (row < 1 || row > s_->maxRows || count < 1) return;
  count = std::min(count, s_->maxRows - row + 1);
  auto& rows = s_->rows;
  RowData blank;
  rows.erase(rows.begin() + row, rows.begin() + row + count);
  rows.insert(rows.end(), size_t(count), blank);
  std::erase_if(s_->spans, [&](const CellBlock& b) { return b.row >= row && b.row < row + count; });
  for (auto& b : s_->spans)
    if (b.row >= row + count) b.row -= count, b.row2 -= count;
  AllDataChanged();
  ApplyRowHeights();
  ApplySpans();
}

// Growing first gives InsertRows room, so its blank rows push into the new space and no old row is
// lost.
void Spread::AddRows(int row, int count) {
  if (count < 1 || row < 1) return;
  SetMaxRows(s_->maxRows + count);
  InsertRows(row, count);
}

// Deleting first moves the blank rows to the end, and shrinking then cuts exactly those.
void Spread::RemoveRows(int row, int count) {
  if (row < 1 || row > s_->maxRows || count < 1) return;
  count = std::min(count, s_->maxRows - row + 1);
  DeleteRows(row, count);
  SetMaxRows(s_->maxRows - count);
}

void Spread::ShiftCols(int col, int count, bool insert) {
  // Runs hold column numbers that would not move with the cells, so they are turned into cell
  // formats first.
  s_->SpreadRuns();
  const size_t n = size_t(s_->maxCols) + 1;
  auto shift = [&](auto& vec) {
    using V = typename std::decay_t<decltype(vec)>::value_type;
    if (insert) {
      // For an insert, the last count entries are dropped and blanks go in at col. For a delete,
      // the entries are erased and the vector is padded back to maxCols+1.
      vec.erase(vec.end() - count, vec.end());
      vec.insert(vec.begin() + col, size_t(count), V{});
    } else {
      vec.erase(vec.begin() + col, vec.begin() + col + count);
      vec.resize(n);
    }
  };
  ReorderColumns(*s_, shift);
  // Any span that reaches col or beyond is dropped, not shifted.
  std::erase_if(s_->spans, [&](const CellBlock& b) { return b.col2 >= col; });
  ApplyGeometry();
  AllDataChanged();
  ApplySpans();
}

void Spread::InsertCols(int col, int count) {
  if (col < 1 || col > s_->maxCols || count < 1) return;
  ShiftCols(col, std::min(count, s_->maxCols - col + 1), true);
}

void Spread::DeleteCols(int col, int count) {
  if (col < 1 || col > s_->maxCols || count < 1) return;
  ShiftCols(col, std::min(count, s_->maxCols - col + 1), false);
}

void Spread::MoveCol(int from, int to) {
  if (from < 1 || to < 1 || from > s_->maxCols || to > s_->maxCols || from == to) return;
  s_->SpreadRuns();
  auto move = [&](auto& vec) {
    // The entry ends at index to. For example, moving 2 to 5 puts column 2 at 5 and moves columns
    // 3..5 one to the left. Spans are left unchanged.
    auto x = std::move(vec[from]);
    vec.erase(vec.begin() + from);
    vec.insert(vec.begin() + to, std::move(x));
  };
  ReorderColumns(*s_, move);
  ApplyGeometry();
  AllDataChanged();
}

}  // namespace grid
