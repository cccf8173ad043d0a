#pragma once
// The shared routines around the list grids and their totals grids: exports, layout copies, sums.
#include <QString>
#include <vector>

namespace grid {
class Spread;
}

// Asks for a file name ("엑셀저장") and writes the grid as CSV into the excel folder of the program.
void ExportGridToCsv(grid::Spread& grid, const QString& periodStart, const QString& periodEnd,
                     const QString& defaultName);
// Writes the grid as tab-separated text (the "Excel" export): captions first unless withoutHeader is
// not empty, check boxes as their captions, hidden columns left out; the file is chosen in a dialog.
void ExportGridToExcel(grid::Spread& grid, const QString& defaultName, const QString& withoutHeader);
// The target becomes a copy of the source: layout, formatting and data.
void CopyGridLayout(const grid::Spread& source, grid::Spread& target);
// Lays the totals grid out as one locked, bold row with the list grid's columns, keeping its row-1 texts.
void MatchTotalsGridLayout(grid::Spread& listGrid, grid::Spread& totalsGrid);
// The variant for a second totals grid: highlighted active cell, its own colour, no lock or bold.
void MatchTotalsGridLayoutAlt(grid::Spread& listGrid, grid::Spread& totalsGrid);
// Writes the sums of the right-aligned cells of each column into row 1 of the totals grid, leaving out
// the subtotal rows (back colour &HC0F0FF); a column summing to 0 stays empty.
void SumGridColumns(grid::Spread& listGrid, grid::Spread& totalsGrid);

// The same sums gathered while a list fills, so that the filled grid is not walked again: made once the
// list grid has its columns and rows (the right-aligned columns of its first row count, with their number
// formats), then every text written into the list is added as its cell shows it. For lists without
// subtotal rows and with one alignment a column.
class GridColumnSums {
 public:
  explicit GridColumnSums(const grid::Spread& listGrid);
  void Add(int col, const QString& text);
  void Add(int col, double value) {
    if (col >= 1 && col < int(sums_.size()) && counted_[size_t(col)]) sums_[size_t(col)] += value;
  }
  // Row 1 of the totals grid, as SumGridColumns writes it.
  void Write(grid::Spread& totalsGrid) const;

 private:
  friend void SumGridColumns(grid::Spread&, grid::Spread&);
  GridColumnSums() = default;
  std::vector<double> sums_;
  std::vector<bool> counted_;
  std::vector<int> decimals_;  // number cells: the places shown; -1 other cells
};
// gGridColumn + 1, then writes text into that column of the row.
void SetTextNextColumn(grid::Spread& grid, int row, const QString& text);
