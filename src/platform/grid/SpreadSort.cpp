// The grid's sort: how two cell texts compare (blanks, then numbers, then texts), and rows sorted by keys.
#include <algorithm>
#include <numeric>

#include "platform/grid/Spread.h"
#include "platform/grid/SpreadCellText.h"
#include "platform/grid/SpreadState.h"

namespace grid {

using detail::ParseNumber;
using detail::RowData;

namespace {

// A cell as the sort sees it, read once: empty, its number, or its text trimmed and case-folded.
struct SortValue {
  bool empty = true, number = false;
  double value = 0;
  QString text;
};

// Whitespace alone counts as blank. Text is case-folded only when it does not parse as a number.
SortValue SortValueOf(const QString& cell) {
  SortValue v;
  const QString t = cell.trimmed();
  v.empty = t.isEmpty();
  if (v.empty) return v;
  v.number = ParseNumber(t, &v.value);
  if (!v.number) v.text = t.toCaseFolded();
  return v;
}

// Blanks come first, then numbers by value, then texts by case-folded comparison. For example, "",
// "10", "9", "b", "A" sort as "", "9", "10", "A", "b".
int CompareSortValues(const SortValue& a, const SortValue& b) {
  if (a.empty || b.empty) return a.empty == b.empty ? 0 : (a.empty ? -1 : 1);
  if (a.number && b.number) return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
  if (a.number != b.number) return a.number ? -1 : 1;
  return QString::compare(a.text, b.text);
}

}  // namespace

int CompareCellTexts(const QString& a, const QString& b) { return CompareSortValues(SortValueOf(a), SortValueOf(b)); }

// A negative row2, or one past the end, means the last row. row is raised to at least 1. Fewer
// than two rows, or no keys, leaves everything as it was.
void Spread::SortRows(const std::vector<SortKey>& keys, int row, int row2) {
  if (row2 < 0 || row2 > s_->maxRows) row2 = s_->maxRows;
  row = std::max(row, 1);
  if (row >= row2 || keys.empty()) return;
  const int n = row2 - row + 1;
  std::vector<std::vector<SortValue>> keyOf(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    for (const SortKey& k : keys)
      keyOf[i].push_back(SortValueOf((k.col >= 0 && k.col <= s_->maxCols) ? s_->Text(k.col, row + i) : QString()));
  const auto& compare = CompareSortValues;
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // The sort is stable, so rows equal on every key keep their order. Descending flips only the
  // comparison result, so in a descending key blanks sort last.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (size_t k = 0; k < keys.size(); ++k) {
      const int c = compare(keyOf[a][k], keyOf[b][k]);
      if (c != 0) return keys[k].ascending ? c < 0 : c > 0;
    }
    return false;
  });
  std::vector<RowData> sorted;
  sorted.reserve(order.size());
  // Whole rows move, with their cells, formats and heights. Spans do not move with them.
  for (int i : order) sorted.push_back(std::move(s_->rows[row + i]));
  std::move(sorted.begin(), sorted.end(), s_->rows.begin() + row);
  AllDataChanged();
  ApplyRowHeights();
}

}  // namespace grid
