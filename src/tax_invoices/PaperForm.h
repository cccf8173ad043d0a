#pragma once
// The invoice grid laid out like the statutory paper form (35 columns by 18 rows): the supplier block on
// the left, the buyer block on the right, the 작성 row with the totals digit by digit, four item lines,
// the payment boxes, the remark and the person in charge. Code reaches a merged field through its
// anchor, the top-left cell; the cells below are (column, row).
namespace grid {
class Spread;
}

namespace tax::form {

struct Cell {
  int col, row;
  bool operator==(const Cell&) const = default;
};

// The two party blocks: registration number, company name, representative, address, business type
// (업태) and business item (종목).
struct PartyCells {
  Cell number, name, representative, address, type, item;
};
inline constexpr PartyCells kSupplier{{5, 3}, {5, 4}, {11, 4}, {5, 5}, {5, 6}, {11, 6}};
inline constexpr PartyCells kBuyer{{21, 3}, {21, 4}, {30, 4}, {21, 5}, {21, 6}, {30, 6}};

inline constexpr Cell kYear{1, 9}, kMonth{3, 9}, kDay{4, 9};
inline constexpr Cell kBlankCount{6, 9};
inline constexpr int kDigitRow = 9;
inline constexpr int kSupplyFirstCol = 7;   // 백억 .. 일 in columns 7-17
inline constexpr int kTaxFirstCol = 18;     // 십억 .. 일 in columns 18-27
inline constexpr Cell kEmptyBox{28, 8};

// Item line n (1..4) stands on row 10 + n.
inline constexpr int LineRow(int n) { return 10 + n; }
inline constexpr int kLineMonthCol = 1, kLineDayCol = 3, kLineItemCol = 4, kLineSizeCol = 10, kLineQtyCol = 13,
                     kLinePriceCol = 19, kLineSupplyCol = 25, kLineTaxCol = 31;
inline constexpr int kFirstLineRow = 11, kLastLineRow = 14;

inline constexpr Cell kTotal{1, 16}, kCash{7, 16}, kCheque{12, 16}, kBill{17, 16}, kCredit{22, 16};
inline constexpr Cell kRemark{4, 17};
inline constexpr Cell kPerson{4, 18}, kEmail{17, 18};

// Lays the grid out: size, widths and heights, merged fields, captions, cell types, locks, colours and
// the formulas of the line amounts and the total. Done once, when the screen is made.
void BuildPaperForm(grid::Spread& tsp);

// The anchor of the merged field that holds (col, row), or the cell itself.
Cell AnchorOf(const grid::Spread& tsp, int col, int row);
// The last column of the field anchored at (col, row).
int LastColOf(const grid::Spread& tsp, int col, int row);

}  // namespace tax::form
