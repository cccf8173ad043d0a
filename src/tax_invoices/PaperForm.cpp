/*
 * Builds the invoice grid cell by cell to match the paper form, and finds merged fields again
 * later. BuildPaperForm turns redrawing off, sizes the 35 by 18 grid and makes every cell bold,
 * locked static text. A Builder then merges each field and gives it a caption, edit, picture or
 * number type over that default, so later calls win. The line amount and total formulas refer to
 * cells by A1 names made by Letters. AnchorOf and LastColOf read back the spans BuildPaperForm
 * added, so they give merged results only after it has run.
 */
#include "tax_invoices/PaperForm.h"

#include <QFont>

#include <QTableView>

#include "platform/grid/Spread.h"

namespace tax::form {

namespace {

using grid::CellType;
using grid::HAlign;

// Background of the captions and of the locked picture cells; kNameBack marks the two company-name
// fields.
const QColor kCaptionBack(255, 245, 245);
const QColor kNameBack(255, 255, 231);
// Default maximum length of a Text field; the remark passes 80 instead.
constexpr int kTextLength = 60;

// The column letters of the A1 form (1 A, 27 AA).
QString Letters(int col) {
  QString s;
  // Bijective base 26: each step takes (n - 1) % 26 as the next letter to the left and moves on to
  // (n - 1) / 26. For 27, 26 % 26 gives A, then 26 / 26 is 1, which gives A again: AA. For 26 the
  // first step gives Z and ends. A column of 0 or less gives an empty string.
  for (int n = col; n > 0; n = (n - 1) / 26) s.prepend(QChar('A' + (n - 1) % 26));
  return s;
}
// For example A1(13, 11) is M11 and A1(31, 11) is AE11.
QString A1(int col, int row) { return Letters(col) + QString::number(row); }

class Builder {
 public:
  explicit Builder(grid::Spread& g) : g_(g) {}

  // Merges col..lastCol over row..lastRow; a lastRow of 0 means the one row. A field of a single
  // cell adds no span, so AnchorOf and LastColOf then return the cell itself.
  void Field(int col, int row, int lastCol, int lastRow = 0) {
    const int rows = lastRow > 0 ? lastRow - row + 1 : 1;
    // The width is lastCol - col + 1, so (5, 3, 16) spans 12 columns; a lastCol left of col on one
    // row adds nothing.
    if (lastCol > col || rows > 1) g_.AddCellSpan(col, row, lastCol - col + 1, rows);
  }
  // A fixed text on the caption colour, locked unless said otherwise.
  void Caption(int col, int row, int lastCol, const QString& text, HAlign align = HAlign::Center, int lastRow = 0,
               bool locked = true) {
    Field(col, row, lastCol, lastRow);
    // Text, type and lock are set on the anchor only; the other cells of the span keep the block
    // default.
    g_.SetText(col, row, text);
    // A caption wider than its cell goes on over two lines, as on the paper form.
    g_.Cell(col, row).CellType(CellType::StaticText).TypeHAlign(align).BackColor(kCaptionBack).Lock(locked)
        .TypeEditMultiLine(true);
  }
  void Text(int col, int row, int lastCol, int length = kTextLength, int lastRow = 0) {
    Field(col, row, lastCol, lastRow);
    // An unlocked edit limited to length characters, set on the anchor only.
    g_.Cell(col, row).CellType(CellType::Edit).TypeMaxLength(length).Lock(false);
  }
  void Pic(int col, int row, int lastCol, const QString& mask, HAlign align, bool locked = false) {
    Field(col, row, lastCol);
    g_.Cell(col, row).CellType(CellType::Pic).TypePicMask(mask).TypeHAlign(align).Lock(locked);
    // Locked picture cells, the single digits of the totals, take the caption colour like the
    // fixed texts.
    if (locked) g_.Cell(col, row).BackColor(kCaptionBack);
  }
  void Number(int col, int row, int lastCol) {
    Field(col, row, lastCol);
    // Thousand separators, no decimals, right-aligned and unlocked; used for the line quantities
    // and amounts and for the payment boxes.
    g_.Cell(col, row).CellType(CellType::Number).TypeNumberSeparator(true).TypeNumberDecimals(0)
        .TypeHAlign(HAlign::Right).Lock(false);
  }

 private:
  grid::Spread& g_;
};

}  // namespace

void BuildPaperForm(grid::Spread& tsp) {
  // Redrawing stays off for the whole layout and comes back on at the end.
  tsp.SetReDraw(false);
  tsp.SetMaxCols(35);
  tsp.SetMaxRows(18);
  tsp.SetColHeadersShow(false);
  tsp.SetRowHeadersShow(false);
  tsp.SetScrollBars(grid::ScrollBars::None);
  tsp.SetUserColResize(false);
  tsp.view()->setTextElideMode(Qt::ElideNone);
  QFont f(QStringLiteral("굴림체"));
  f.setPointSizeF(9);
  tsp.setFont(f);

  // Widths in the grid's character units as designed, stretched to the form's width when it is laid out.
  for (int c = 1; c <= 35; ++c) tsp.SetColWidthUnits(c, 2.5);
  // Columns that differ from the 2.5 default, applied after it so they win.
  const struct {
    int col;
    double units;
  } narrow[] = {{2, 0.75}, {3, 3.62}, {4, 2.87}, {5, 0.5}, {6, 8.25}, {28, 0.56}, {35, 2.37}};
  for (const auto& n : narrow) tsp.SetColWidthUnits(n.col, n.units);
  // Eighteen heights, one per row; heights[r - 1] belongs to row r.
  const double heights[] = {11.59, 11.59, 20.25, 18.41, 18.41, 18.41, 12.95, 12.95, 14,
                            12.95, 13.64, 13.64, 13.64, 13.64, 12.27, 21.5, 14, 14};
  for (int r = 1; r <= 18; ++r) tsp.SetRowHeightUnits(r, heights[r - 1]);
  // The default for the whole grid, which each Builder call then overrides on its anchors: any
  // cell not set below stays bold, static and locked.
  tsp.Block(1, 1, 35, 18).FontBold(true).CellType(CellType::StaticText).Lock(true);

  Builder b(tsp);
  // Title band and the book and serial numbers.
  b.Caption(1, 1, 29, QString(), HAlign::Center, 2);
  b.Caption(30, 1, 32, QStringLiteral("권"), HAlign::Right);
  b.Caption(33, 1, 35, QStringLiteral("호"), HAlign::Right);
  b.Caption(30, 2, 35, QStringLiteral("-"));

  // The two party blocks.
  b.Caption(1, 3, 1, QStringLiteral("공  급  자"), HAlign::Center, 6);
  b.Caption(17, 3, 17, QStringLiteral("공 급 받 는 자"), HAlign::Center, 6);
  tsp.Cell(1, 3).TypeEditMultiLine(true);
  tsp.Cell(17, 3).TypeEditMultiLine(true);
  // Side 0 is the supplier, columns 2-16; side 1 is the buyer, columns 18-35. For the supplier the
  // name runs 5-9, 성명 is column 10 and the representative 11-16; for the buyer the name runs
  // 21-28, 성명 is 29 and the representative 30-35, matching kSupplier and kBuyer.
  for (int side = 0; side < 2; ++side) {
    const int c0 = side == 0 ? 2 : 18;  // caption columns
    const PartyCells& p = side == 0 ? kSupplier : kBuyer;
    const int last = side == 0 ? 16 : 35;
    const int nameLast = side == 0 ? 9 : 28;
    b.Caption(c0, 3, c0 + 2, QStringLiteral(" 등 록   번 호"), HAlign::Left);
    b.Pic(p.number.col, 3, last, QStringLiteral("999-99-99999"), HAlign::Left);
    b.Caption(c0, 4, c0 + 2, QStringLiteral(" 상  호 (법인명)"), HAlign::Left);
    b.Text(p.name.col, 4, nameLast);
    tsp.Cell(p.name.col, 4).BackColor(kNameBack);
    b.Caption(nameLast + 1, 4, nameLast + 1, QStringLiteral("성명"));
    b.Text(p.representative.col, 4, last);
    b.Caption(c0, 5, c0 + 2, QStringLiteral(" 사업장  주  소"), HAlign::Left);
    b.Text(p.address.col, 5, last);
    tsp.Cell(p.address.col, 5).TypeEditMultiLine(true);
    b.Caption(c0, 6, c0 + 2, QStringLiteral("업 태"));
    b.Text(p.type.col, 6, nameLast);
    b.Caption(nameLast + 1, 6, nameLast + 1, QStringLiteral("종목"));
    b.Text(p.item.col, 6, last);
  }

  // The 작성 row: date, blank count and the totals digit by digit.
  b.Caption(1, 7, 5, QStringLiteral("작  성"));
  b.Caption(6, 7, 17, QStringLiteral("공  급  가  액"));
  b.Caption(18, 7, 27, QStringLiteral("세    액"));
  b.Caption(28, 7, 35, QString());
  b.Caption(1, 8, 2, QStringLiteral("년"));
  b.Caption(3, 8, 3, QStringLiteral("월"));
  b.Caption(4, 8, 5, QStringLiteral("일"));
  b.Caption(6, 8, 6, QStringLiteral("공란수"));
  // The eleven supply places land in columns 7-17 and the ten tax places in 18-27, one caption per
  // column.
  const QStringList supplyPlaces = {"백", "십", "억", "천", "백", "십", "만", "천", "백", "십", "일"};
  const QStringList taxPlaces = {"십", "억", "천", "백", "십", "만", "천", "백", "십", "일"};
  for (int i = 0; i < supplyPlaces.size(); ++i) b.Caption(kSupplyFirstCol + i, 8, kSupplyFirstCol + i, supplyPlaces[i]);
  for (int i = 0; i < taxPlaces.size(); ++i) b.Caption(kTaxFirstCol + i, 8, kTaxFirstCol + i, taxPlaces[i]);
  // The box right of the tax places covers columns 28-35 over rows 8 and 9.
  b.Caption(kEmptyBox.col, kEmptyBox.row, 35, QString(), HAlign::Center, 9);
  tsp.Cell(kEmptyBox.col, kEmptyBox.row).TypeEditMultiLine(true);
  b.Pic(kYear.col, 9, 2, QStringLiteral("99"), HAlign::Center);
  b.Pic(kMonth.col, 9, 3, QStringLiteral("99"), HAlign::Center);
  b.Pic(kDay.col, 9, 5, QStringLiteral("99"), HAlign::Center);
  b.Caption(kBlankCount.col, 9, kBlankCount.col, QString());
  // Columns 7 through 27 of row 9 become locked one-digit cells in the caption colour, supply and
  // tax alike.
  for (int c = kSupplyFirstCol; c <= 27; ++c) b.Pic(c, kDigitRow, c, QStringLiteral("9"), HAlign::Center, true);

  // The item lines.
  b.Caption(1, 10, 2, QStringLiteral("월"));
  b.Caption(3, 10, 3, QStringLiteral("일"));
  b.Caption(4, 10, 9, QStringLiteral("품   목"));
  b.Caption(10, 10, 12, QStringLiteral("규격"));
  b.Caption(13, 10, 18, QStringLiteral("수  량"));
  b.Caption(19, 10, 24, QStringLiteral("단  가"));
  b.Caption(25, 10, 30, QStringLiteral("공급가액"));
  b.Caption(31, 10, 35, QStringLiteral("세 액"));
  for (int row = kFirstLineRow; row <= kLastLineRow; ++row) {
    b.Pic(kLineMonthCol, row, 2, QStringLiteral("99"), HAlign::Center);
    b.Pic(kLineDayCol, row, 3, QStringLiteral("99"), HAlign::Center);
    b.Text(kLineItemCol, row, 9);
    b.Text(kLineSizeCol, row, 12);
    b.Number(kLineQtyCol, row, 18);
    b.Number(kLinePriceCol, row, 24);
    b.Number(kLineSupplyCol, row, 30);
    b.Number(kLineTaxCol, row, 35);
    // Row 11 gets M11*S11 as its supply and Y11/10 as its tax, so a quantity of 3 at 1500 gives
    // 4500 and 450.
    tsp.SetFormula(kLineSupplyCol, row, A1(kLineQtyCol, row) + "*" + A1(kLinePriceCol, row));
    tsp.SetFormula(kLineTaxCol, row, A1(kLineSupplyCol, row) + "/10");
  }

  // Payment boxes, the claim sentence, remark and the person in charge.
  b.Caption(1, 15, 6, QStringLiteral("합계금액"));
  b.Caption(7, 15, 11, QStringLiteral("현금"));
  b.Caption(12, 15, 16, QStringLiteral("수표"));
  b.Caption(17, 15, 21, QStringLiteral("어음"));
  b.Caption(22, 15, 26, QStringLiteral("외상미수금"));
  b.Caption(27, 15, 35, QStringLiteral("이 금액을         함"), HAlign::Center, 16);
  b.Number(kTotal.col, 16, 6);
  b.Number(kCash.col, 16, 11);
  b.Number(kCheque.col, 16, 16);
  b.Number(kBill.col, 16, 21);
  b.Number(kCredit.col, 16, 26);
  // Over rows 11-14 this reads SUM(Y11:Y14)+SUM(AE11:AE14), the supply plus the tax of all four
  // lines.
  tsp.SetFormula(kTotal.col, kTotal.row,
                 QString("SUM(%1:%2)+SUM(%3:%4)")
                     .arg(A1(kLineSupplyCol, kFirstLineRow), A1(kLineSupplyCol, kLastLineRow),
                          A1(kLineTaxCol, kFirstLineRow), A1(kLineTaxCol, kLastLineRow)));
  b.Caption(1, 17, 3, QStringLiteral("비고"));
  b.Text(kRemark.col, 17, 35, 80);
  // Passing false leaves the 담당자 and 이메일 captions unlocked.
  b.Caption(1, 18, 3, QStringLiteral("담당자"), HAlign::Center, 0, false);
  b.Text(kPerson.col, 18, 11);
  b.Caption(12, 18, 16, QStringLiteral("이메일"), HAlign::Center, 0, false);
  b.Text(kEmail.col, 18, 35);

  // The totals of empty lines show nothing: the formulas gave 0.
  for (int row = kFirstLineRow; row <= kLastLineRow; ++row) {
    tsp.SetText(kLineSupplyCol, row, QString());
    tsp.SetText(kLineTaxCol, row, QString());
  }
  tsp.SetText(kTotal.col, kTotal.row, QString());
  tsp.SetReDraw(true);
}

Cell AnchorOf(const grid::Spread& tsp, int col, int row) {
  // Spans are searched in order and the first that holds the point wins; col2 and row2 are
  // inclusive. For the buyer name span 21-28 on row 4, AnchorOf(tsp, 25, 4) returns (21, 4).
  for (const grid::CellBlock& b : tsp.Spans())
    if (col >= b.col && col <= b.col2 && row >= b.row && row <= b.row2) return {b.col, b.row};
  return {col, row};
}

int LastColOf(const grid::Spread& tsp, int col, int row) {
  for (const grid::CellBlock& b : tsp.Spans())
    if (b.col == col && b.row == row) return b.col2;
  return col;
}

}  // namespace tax::form
