/*
 * Lays out the statement on a print surface in units of 567 per centimetre. The first page carries
 * both parties, the totals in words and figures, and ruled rows; continuation pages carry only the
 * title and rows. PrintStatement walks every grid row once. It reads the row's cells, adds
 * right-aligned non-subtotal values to StatementColumnSums, and draws the row only when its page
 * is wanted: the printer's chosen range, or the one page a preview or page image asks for. The
 * column sums follow the loop. StatementTotalsRefusal measures the same totals lines beforehand,
 * so a screen can refuse amounts too wide for their boxes.
 */
#include "statements/StatementPrint.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/rTextBox.h"
#include "dispatch/DispatchEntryForm.h"
#include "platform/grid/Spread.h"
#include "platform/print/Printer.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "printing/PrintRange.h"
#include "printing/modPrint.h"
#include "printing/pop출력범위설정.h"
#include "shell/Database.h"
#include "shell/Formatting.h"
#include "shell/SharedState.h"
#include "statements/StatementRows.h"
#include "statements/frm거래명세서.h"
#include "statements/pop명세서미리보기.h"

namespace statements {

namespace {

constexpr double kUnitsPerCm = 567.0;
constexpr double kRowPitch = 0.6074;  // the ruled row height: rows stay inside their lines
constexpr double kTableLeft = 453.6;  // 0.8 cm: where the first column starts
constexpr double kTableFoot = 14571.9;  // 25.7 cm
const QString kFace = QStringLiteral("바탕체");
const QString kTitle = QStringLiteral("거   래   명   세   표");
const QString kDoubleRule = QString(26, QChar(0x3013));  // 〓

// E.g. U(25.7) = 14571.9 is the table foot, and U(8.5) = 4819.5 is the top of the first page's
// column-title band.
double U(double cm) { return cm * kUnitsPerCm; }

// The surface with the statement's font scale: sizes are base points, positions sheet units.
class Sheet {
 public:
  // fontScale is 1 on a printer and the preview's scale text on a preview.
  Sheet(print::Printer& p, double fontScale, const QFont& screenFont)
      : p_(p), scale_(fontScale), screen_(screenFont) {}

  // base_ keeps the unscaled size for Placed, so text places do not shrink with the preview scale.
  void Font(double points, bool bold = false) {
    p_.SetFontName(kFace);
    p_.SetFontSize(points * scale_);
    p_.SetFontBold(bold);
    base_ = points;
  }
  double Scale() const { return scale_; }
  void Text(double x, double y, const QString& t) {
    p_.SetCurrentX(x);
    p_.SetCurrentY(y);
    p_.PrintInline(t);
  }
  void LineCm(double x1, double y1, double x2, double y2) { p_.Line(U(x1), U(y1), U(x2), U(y2)); }
  void LineUnits(double x1, double y1, double x2, double y2) { p_.Line(x1, y1, x2, y2); }
  double Width(const QString& t) const { return p_.TextWidth(t); }
  double Height(const QString& t) const { return p_.TextHeight(t); }
  // The width of a grid text as the statement places it: measured trimmed in the screen's font, at the
  // base size (so that a preview page, drawn at a smaller scale, keeps the places of the paper).
  double Placed(const QString& t) const {
    // Example at base 9: a text 100 pixels wide measures 1500, and 1500 × 9 / 8.28 ≈ 1630 sheet
    // units.
    const double twips = screen_.horizontalAdvance(t.trimmed()) * 15.0;
    return twips * base_ / 8.28;
  }
  void CentredX(const QString& t, double x1cm, double x2cm, double ycm) {
    // The text's left edge is centred between the two cm bounds; y is the given top and is not
    // centred.
    Text(U(x1cm) + (U(x2cm - x1cm) - Width(t)) / 2, U(ycm), t);
  }
  void Centred(const QString& t, double x1cm, double x2cm, double y1cm, double y2cm) {
    Text(U(x1cm) + (U(x2cm - x1cm) - Width(t)) / 2, U(y1cm) + (U(y2cm - y1cm) - Height(t)) / 2, t);
  }
  print::Printer& Surface() { return p_; }

 private:
  print::Printer& p_;
  double scale_;
  QFontMetricsF screen_;
  double base_ = 9;
};

QString PageMark(int page) { return "- Page " + QString::number(page) + " -"; }

// The title is centred across the full frame width, 0.7 to 19.5 cm, and the page mark starts at 17
// cm.
void DrawTitle(Sheet& s, int page) {
  s.Font(20, true);
  s.CentredX(kTitle, 0.7, 19.5, 1.5);
  s.Font(10, true);
  s.Text(U(5.5), U(2.2), kDoubleRule);
  s.Font(11);
  s.Text(U(17.0), U(2.9), PageMark(page));
}

// The outer frame spans 0.7 to 19.5 cm across and 3.5 to 26.5 cm down; both page kinds share it.
void DrawFrame(Sheet& s) {
  s.LineCm(0.7, 3.5, 19.5, 3.5);
  s.LineCm(0.7, 26.5, 19.5, 26.5);
  s.LineCm(0.7, 3.5, 0.7, 26.5);
  s.LineCm(19.5, 3.5, 19.5, 26.5);
}

// The labels of one party box whose label column runs from x1 to x2 and whose narrow 성/명 and 종/목
// cells run from n1 to n2.
void DrawPartyLabels(Sheet& s, double x1, double x2, double n1, double n2) {
  s.Font(9);
  s.CentredX("등 록", x1, x2, 3.6);
  s.CentredX("번 호", x1, x2, 3.9);
  s.CentredX("상 호", x1, x2, 4.4);
  s.Font(6);
  s.CentredX("(법인명)", x1, x2, 4.8);
  s.Font(8);
  s.CentredX("사업장", x1, x2, 5.2);
  s.CentredX("주  소", x1, x2, 5.5);
  s.Font(9);
  s.Centred("업 태", x1, x2, 5.9, 6.7);
  s.CentredX("성", n1, n2, 4.4);
  s.CentredX("명", n1, n2, 4.7);
  s.CentredX("종", n1, n2, 6.0);
  s.CentredX("목", n1, n2, 6.3);
}

void DrawFirstPageHeader(Sheet& s, int page) {
  DrawFrame(s);
  // Each entry is x1, y1, x2, y2 in cm. They draw the party boxes between 3.5 and 6.7 cm, the
  // column-title band between 8.5 and 9.3 cm, and the subtotal strip from 25.7 cm, whose label
  // cell ends at 3.8 cm.
  const double box[][4] = {
      {1.4, 4.3, 9.05, 4.3},  {1.4, 5.1, 9.05, 5.1},   {1.4, 5.9, 9.05, 5.9},    {0.7, 6.7, 19.5, 6.7},
      {9.75, 4.3, 19.5, 4.3}, {9.75, 5.1, 19.5, 5.1},  {9.75, 5.9, 19.5, 5.9},   {1.4, 3.5, 1.4, 6.7},
      {2.4, 3.5, 2.4, 6.7},   {5.7, 4.3, 5.7, 5.1},    {5.7, 5.9, 5.7, 6.7},     {6.3, 4.3, 6.3, 5.1},
      {6.3, 5.9, 6.3, 6.7},   {9.05, 3.5, 9.05, 6.7},  {9.75, 3.5, 9.75, 6.7},   {10.75, 3.5, 10.75, 6.7},
      {15.8, 4.3, 15.8, 5.1}, {15.8, 5.9, 15.8, 6.7},  {16.4, 4.3, 16.4, 5.1},   {16.4, 5.9, 16.4, 6.7},
      {0.7, 8.5, 19.5, 8.5},  {0.7, 9.3, 19.5, 9.3},   {3.8, 25.7, 3.8, 26.5},   {0.7, 25.7, 19.5, 25.7}};
  for (const auto& l : box) s.LineCm(l[0], l[1], l[2], l[3]);
  // Draws 26 rules from 9.9074 cm, each 0.6074 cm apart; the last lies at 9.9074 + 25 × 0.6074 =
  // 25.0924 cm, just above the 25.7 cm strip.
  for (int k = 0; k < 26; ++k) s.LineCm(0.7, 9.9074 + kRowPitch * k, 19.5, 9.9074 + kRowPitch * k);
  DrawTitle(s, page);
  s.Font(11);
  s.CentredX("공", 0.7, 1.4, 3.8);
  s.CentredX("급", 0.7, 1.4, 4.9);
  s.CentredX("자", 0.7, 1.4, 6.0);
  DrawPartyLabels(s, 1.4, 2.4, 5.7, 6.3);
  s.Font(11);
  const char* recipient[] = {"공", "급", "받", "는", "자"};
  // The five syllables stack at 3.7, 4.3, 4.9, 5.5 and 6.1 cm in the narrow cell from 9.05 to 9.75
  // cm.
  for (int i = 0; i < 5; ++i) s.CentredX(QString::fromUtf8(recipient[i]), 9.05, 9.75, 3.7 + 0.6 * i);
  DrawPartyLabels(s, 9.75, 10.75, 15.8, 16.4);
  s.Font(9);
  s.Centred("소      계", 0.7, 3.8, 25.7, 26.5);
  s.Font(9);
}

void DrawContinuationHeader(Sheet& s, int page) {
  DrawFrame(s);
  s.LineCm(0.7, 4.4408, 19.5, 4.4408);
  s.LineCm(3.8, 25.7, 3.8, 26.5);
  s.LineCm(0.7, 25.7, 19.5, 25.7);
  // The 35 rules from 4.4408 cm end at 4.4408 + 34 × 0.6074 = 25.0924 cm, the same last rule as on
  // the first page.
  for (int k = 0; k < 35; ++k) s.LineCm(0.7, 4.4408 + kRowPitch * k, 19.5, 4.4408 + kRowPitch * k);
  DrawTitle(s, page);
  s.Font(11);
  s.Centred("소      계", 0.7, 3.8, 25.7, 26.5);
}

// The right edge of a column: the table starts 0.8 cm in and is as wide as the screen's columns.
double RightEdge(const grid::Spread& g, int col) {
  // Adds the grid's column widths as sheet units from the 0.8 cm start. Column 2's right edge is
  // 453.6 + width 1 + width 2, so each column's place on paper follows the widths the screen
  // shows.
  double r = kTableLeft;
  for (int c = 1; c <= col; ++c) r += g.ColWidth(c);
  return r;
}

void DrawColumnTitles(Sheet& s, grid::Spread& g, double bandTop, double bandHeight) {
  // Row 0 holds the column titles. Each is centred in its column on its Placed width, and
  // vertically in the band.
  g.SetRow(0);
  for (int c = 1; c <= g.MaxCols(); ++c) {
    const QString t = g.GetText(c, 0);
    const double r = RightEdge(g, c), w = g.ColWidth(c);
    s.Text(r - w / 2 - s.Placed(t) / 2, bandTop + (bandHeight - s.Height(t.trimmed())) / 2, t);
  }
}

void DrawParties(Sheet& s, bool onPrinter) {
  const PartyInfo& sup = gStatementSupplier;
  const PartyInfo& rec = gStatementRecipient;
  // 453.6 is 0.8 cm, the height of each party row.
  constexpr double kBand = 453.6;
  s.Font(14);
  const QString supNo = sup.BusinessNumber.trimmed(), recNo = rec.BusinessNumber.trimmed();
  // Business numbers are centred at 14 points in the band starting at 1984.5 (3.5 cm). The
  // supplier's is centred within 3770.55 units from 1360.8, the recipient's within 4961.25 units
  // from 6095.25.
  s.Text(1360.8 + (3770.55 - s.Width(supNo)) / 2, 1984.5 + (kBand - s.Height(supNo)) / 2, supNo);
  s.Text(6095.25 + (4961.25 - s.Width(recNo)) / 2, 1984.5 + (kBand - s.Height(recNo)) / 2, recNo);
  s.Font(10.6);
  struct Value {
    QString text;
    double bandTop, boxLeftCm, boxWidthCm, pictureX;
    bool boxed;
  };
  const Value values[] = {
      {sup.BusinessName, 2438.1, 2.4, 3.2, 1474.2, true},   {sup.Representative, 2438.1, 0, 0, 3685.5, false},
      {rec.BusinessName, 2438.1, 10.75, 5.0, 6208.65, true}, {rec.Representative, 2438.1, 0, 0, 9412.2, false},
      {sup.Address, 2891.7, 2.4, 6.2, 1474.2, true},         {rec.Address, 2891.7, 10.75, 8.0, 6208.65, true},
      {sup.BusinessType, 3345.3, 2.4, 3.2, 1474.2, true},    {sup.BusinessItem, 3345.3, 6.3, 2.6, 3685.5, true},
      {rec.BusinessType, 3345.3, 10.75, 3.2, 6208.65, true}, {rec.BusinessItem, 3345.3, 16.4, 2.6, 9412.2, true}};
  for (const Value& v : values) {
    const QString t = v.text.trimmed();
    const double y = v.bandTop + (kBand - s.Height(t)) / 2;
    // On a printer, boxed values go through the box routine, which takes cm and a 0.8 cm box
    // height. Representatives, and every value on a picture surface, are written at pictureX.
    if (onPrinter && v.boxed) {
      // The box routine moves a single line down by half its height; 0.17 cm makes up for it.
      PrintTextInBoxOn(s.Surface(), t, static_cast<float>(v.boxLeftCm), static_cast<float>(y / kUnitsPerCm - 0.17),
                       static_cast<float>(v.boxWidthCm), 0.8f, 0);
    } else {
      s.Text(v.pictureX, y, t);
    }
  }
}

// A field of fixed width, left-aligned: padded with blanks on the right. A longer figure is never cut: it
// takes the room it needs, and what follows it moves on.
QString Field(qint64 value, int width) {
  // E.g. a 9-character figure gets 5 trailing blanks at width 14, while a 16-character one stays
  // 16 characters long.
  return text::FormatThousands(value).leftJustified(width, QLatin1Char(' '), false);
}

// One line of the totals block: where it starts and how far it may run, the frame's right edge, or for
// the words the figures that follow them on their line.
struct TotalsLine {
  double x, y, limit;
  QString text;
};
constexpr double kFrameRight = 19.5 * kUnitsPerCm;
constexpr double kFiguresLeft = 6917.4;

// The VAT-excluded block shows the amount once, in words and figures, on one line at 4025.7.
// Otherwise a supply-amount-and-VAT line comes first, and the words and figures for amount plus
// VAT follow one line lower. The limit for the words is kFiguresLeft, so words that would run
// under the figures count as too wide.
std::vector<TotalsLine> TotalsLines(qint64 amount, bool vatExcluded) {
  if (vatExcluded)
    return {{623.7, 4025.7, kFiguresLeft, "합 계 금 액  :  " + StatementAmountWords(amount)},
            {kFiguresLeft, 4025.7, kFrameRight, "(\\     " + Field(amount, 14) + "  원 정)"}};
  const qint64 vat = StatementVat(amount), total = amount + vat;
  return {{623.7, 3912.3, kFrameRight,
           "공 급 가 액  :  " + Field(amount, 14) + "  원 정                    VAT  :  " + Field(vat, 13) + "  원 정"},
          {623.7, 4195.8, kFiguresLeft, "합 계 금 액  :  " + StatementAmountWords(total)},
          {kFiguresLeft, 4195.8, kFrameRight, "(\\     " + Field(total, 14) + "  원 정)"}};
}

void DrawTotals(Sheet& s, const frm거래명세서& screen, qint64 amount, const QString& weight) {
  // The weight line sits below the block's last line: at 4365.9 for the two-line block, 4479.3 for
  // the three-line one.
  const bool vatExcluded = screen.optpart[1]->isChecked();
  s.Font(11);
  for (const TotalsLine& l : TotalsLines(amount, vatExcluded)) s.Text(l.x, l.y, l.text);
  s.Text(623.7, vatExcluded ? 4365.9 : 4479.3, "총중량 합계  :  " + weight);
}

// The value a right-aligned cell adds to its column's sum: the number the text begins with, separators
// left out.
double CellNumber(const QString& t) { return text::Val(QString(t).remove(QLatin1Char(','))); }

// A row's cells, read from the grid once for both the sums and the drawing.
struct RowCell {
  QString text;
  grid::HAlign align = grid::HAlign::Left;
};
struct RowCells {
  std::vector<RowCell> cells;  // column 1 first
  bool subtotal = false;       // a day's subtotal row repeats its day's rows: drawn but not summed again
};

void ReadRow(const grid::Spread& g, int row, RowCells& into) {
  // The cells are sized to the grid's column count, which is zero when the grid has none; the
  // subtotal mark comes from column 1's back colour.
  into.cells.resize(static_cast<size_t>(std::max(0, g.MaxCols())));
  into.subtotal = false;
  if (g.MaxCols() > 0) into.subtotal = IsSubtotalRow(g.CellBackColor(1, row));
  for (int c = 1; c <= g.MaxCols(); ++c) into.cells[static_cast<size_t>(c - 1)] = {g.GetText(c, row), g.CellHAlign(c, row)};
}

// StatementColumnSums is indexed by column number. Columns at or past its size are not summed, and
// only right-aligned cells count, so text columns never add.
void AddRowToSums(const RowCells& r) {
  if (r.subtotal) return;
  for (int c = 1; c <= static_cast<int>(r.cells.size()) && c < static_cast<int>(StatementColumnSums.size()); ++c)
    if (const RowCell& cell = r.cells[static_cast<size_t>(c - 1)]; cell.align == grid::HAlign::Right)
      StatementColumnSums[c] += CellNumber(cell.text);
}

void DrawDataRow(Sheet& s, grid::Spread& g, int row, const RowCells& cells, double yCm, int page) {
  g.SetRow(row);
  // top is where the column rules start: 8.5 cm on the first page, under the party boxes, and 3.5
  // cm on later pages. All rules run down to the 25.7 cm foot.
  const double y = U(yCm), top = page == 1 ? 4819.5 : 1984.5;
  for (int c = 1; c <= g.MaxCols(); ++c) {
    const RowCell& cell = cells.cells[static_cast<size_t>(c - 1)];
    const QString& t = cell.text;
    const double r = RightEdge(g, c), w = g.ColWidth(c);
    // Left-aligned cells start at the column's left edge, and so do any other alignments not
    // listed below. Right-aligned cells end at the right edge, and centred ones sit on the
    // column's middle, all placed by their Placed width.
    double x = r - w;
    switch (cell.align) {
      case grid::HAlign::Right: x = r - s.Placed(t); break;
      case grid::HAlign::Center: x = r - w / 2 - s.Placed(t) / 2; break;
      default: break;
    }
    s.Text(x, y, t);
    if (c < g.MaxCols()) s.LineUnits(r, top, r, kTableFoot);
  }
}

void DrawColumnSums(Sheet& s, grid::Spread& g) {
  // Sums are written at 14685.3 (25.9 cm), inside the subtotal strip. Only columns whose last-row
  // format is right-aligned and whose sum is not zero get one.
  g.SetRow(g.MaxRows());
  s.Font(10.6);
  for (int c = 1; c <= g.MaxCols() && c < static_cast<int>(StatementColumnSums.size()); ++c) {
    if (StatementColumnSums[c] == 0 || g.Format(c, g.MaxRows()).hAlign != grid::HAlign::Right) continue;
    const QString t = FormatNumberText(PlainNumber(StatementColumnSums[c]), 0);
    s.Text(RightEdge(g, c) - s.Placed(t), 14685.3, t);
  }
}

QString Column(const db::Recordset& rs, const char* name) { return rs[name].text(); }

// Pauses the screen's painting for a run and resumes it on every way out.
class PaintPause {
 public:
  explicit PaintPause(QWidget* w) : w_(w) {
    if (w_) w_->setUpdatesEnabled(false);
  }
  ~PaintPause() {
    if (w_) w_->setUpdatesEnabled(true);
  }

 private:
  QWidget* w_;
};

}  // namespace

int StatementPageOfRow(int row) {
  // With F first-page rows and L later-page rows: row F is on page 1, rows F+1 to F+L are on page
  // 2, and row F+L+1 is on page 3.
  return row <= kFirstPageRows ? 1 : 2 + (row - kFirstPageRows - 1) / kLaterPageRows;
}

// A row count of zero or less gives no pages; any other count gives the last row's page.
int StatementPageCount(int rows) { return rows <= 0 ? 0 : StatementPageOfRow(rows); }

qint64 StatementVat(qint64 amount) { return VatOf(amount); }

QString StatementAmountWords(qint64 amount) {
  // A negative amount is spelled from its absolute value, with the minus word in front.
  if (amount < 0) return "마이너스" + AmountInKoreanWords(QString::number(-amount));
  return AmountInKoreanWords(QString::number(amount));
}

QString StatementTotalsRefusal(qint64 amount, bool vatExcluded) {
  // The lines are measured on a recording surface at 11 points, the size DrawTotals uses, and
  // unscaled, so the answer holds for paper whatever the preview scale.
  auto measure = print::Printer::Recording();
  measure->SetFontName(kFace);
  measure->SetFontSize(11);
  const qint64 vat = StatementVat(amount), total = vatExcluded ? amount : amount + vat;
  // Empty words for the total refuse too. An empty return means every line fits; the message gives
  // the total, and for the VAT layout also the supply amount and VAT.
  bool fits = !StatementAmountWords(total).isEmpty();
  for (const TotalsLine& l : TotalsLines(amount, vatExcluded))
    fits = fits && l.x + measure->TextWidth(l.text) <= l.limit;
  if (fits) return {};
  QString message = "금액이 거래명세표의 금액 칸보다 커서 인쇄할 수 없습니다.\r\n\r\n합계금액: " + text::FormatThousands(total) + "원";
  if (!vatExcluded)
    message += "\r\n공급가액: " + text::FormatThousands(amount) + "원\r\nVAT: " + text::FormatThousands(vat) + "원";
  return message;
}

void LoadStatementParties(const QString& client, const QString& supplier) {
  // Both parties are cleared first, so an unknown client or supplier prints empty fields rather
  // than the last run's values.
  gStatementRecipient = {};
  gStatementSupplier = {};
  db::Recordset rs = gCompanyDb->Query("select * from 거래처정보 where 거래처명 = ?", {client});
  if (!rs.IsEOF())
    gStatementRecipient = {Column(rs, "사업자번호"), Column(rs, "사업자명"), Column(rs, "대표자명"),
                           Column(rs, "사업장주소1") + " " + Column(rs, "사업장주소2"), Column(rs, "업태"),
                           Column(rs, "종목")};
  // When several suppliers share a name, the first by 일련번호 is taken.
  rs = gCompanyDb->Query("select * from 주선사정보 where 사용자상호 = ? order by 일련번호", {supplier});
  if (!rs.IsEOF())
    gStatementSupplier = {Column(rs, "사업자번호"), Column(rs, "사업자명"), Column(rs, "대표자명"),
                          Column(rs, "주소1"), Column(rs, "업태"), Column(rs, "종목")};
}

void PrintStatement(const StatementRun& run) {
  if (!run.target || !run.screen || !run.grid) return;
  print::Printer& p = *run.target;
  grid::Spread& g = *run.grid;
  frm거래명세서& screen = *run.screen;
  // It is declared before the first return, so painting resumes on every exit, including the
  // empty-grid and cancelled-range ones.
  PaintPause pause(&screen);
  if (g.MaxRows() == 0) {
    ui::MsgBox("인쇄할 자료가 없습니다!!", ui::vbQuestion, ui::kTitle);
    return;
  }
  // Only a preview run reads its scale and receives the page count.
  pop명세서미리보기* preview =
      !run.onPrinter && run.surfaceMode == SurfaceMode::Preview ? ui::Forms::Get<pop명세서미리보기>() : nullptr;
  double fontScale = 1;
  if (run.onPrinter) {
    p.SetScaleMode(print::vbTwips);
    if (run.printMode.isEmpty()) {
      // An empty printMode asks for a page range, and gPrintCancelled = 1 leaves without printing.
      // A named mode prints every page.
      ui::Forms::Get<pop출력범위설정>()->Show(true);
      if (gPrintCancelled == 1) return;
    } else {
      gPrintAllPages = 1;
    }
    p.SetDrawWidth(1);
    p.SetOrientation(print::vbPRORPortrait);
  } else {
    if (preview) fontScale = text::Val(preview->txtScale->text());
    gPrintAllPages = 1;
  }
  // Grid redraw is off while rows are selected and read, and its earlier state is restored at the
  // end.
  const bool redraw = g.ReDraw();
  g.SetReDraw(false);
  const int headerHeight = g.RowHeight(0);
  gStatementPageDrawn = false;
  RunWithErrorRule([&] { LoadStatementParties(screen.compname->TextVal(), screen.username->TextVal()); });
  Sheet s(p, fontScale, screen.font());
  s.Font(9);
  // Sums start at zero on each run and are cleared again afterwards, so no run sees another run's
  // totals.
  StatementColumnSums.fill(0);

  const int rows = g.MaxRows(), pages = StatementPageCount(rows);
  // Off the printer every page passes this test; the drawn test below narrows it to pageToDraw.
  auto printed = [&](int page) { return !run.onPrinter || PageInPrintRange(page); };
  bool sheetStarted = false;
  double y = 0;
  RowCells cells;
  for (int row = 1; row <= rows; ++row) {
    const int page = StatementPageOfRow(row);
    // A page opens at row 1 and at each row that starts a later page, e.g. rows F+1 and F+L+1.
    // Only then are its header and column titles drawn.
    const bool opens = row == 1 || (row - kFirstPageRows - 1) % kLaterPageRows == 0;
    // Every row counts toward the sums, whichever pages come out: the sums are the statement's.
    ReadRow(g, row, cells);
    AddRowToSums(cells);
    const bool drawn = run.onPrinter ? printed(page) : page == run.pageToDraw;
    if (drawn) {
      gStatementPageDrawn = true;
      if (opens) {
        // NewPage runs only between printed sheets, so skipped pages leave no blank sheet.
        if (run.onPrinter && sheetStarted) p.NewPage();
        sheetStarted = true;
        if (page == 1) {
          DrawFirstPageHeader(s, 1);
          DrawParties(s, run.onPrinter);
          DrawTotals(s, screen, run.totalAmount, run.totalWeightText);
          DrawColumnTitles(s, g, 4819.5, 453.6);
          // The first data line is at 9.43 cm, under the 8.5 to 9.3 cm column-title band; later
          // pages start at 4.5708 cm.
          y = 9.43;
        } else {
          DrawContinuationHeader(s, page);
          s.Font(12);
          DrawColumnTitles(s, g, 1984.5, 533.4336);
          y = 4.5708;
        }
      }
      s.Font(9);
      g.SetCol(1);
      DrawDataRow(s, g, row, cells, y, page);
    }
    // y advances for undrawn rows too, and is reset when the next drawn page opens.
    y += kRowPitch;
  }

  // On a printer, sums appear when the last page is in range. In a preview they appear only on the
  // last page. For a page image they appear on any page up to the count.
  const bool sumsHere = run.onPrinter ? printed(pages)
                        : run.surfaceMode == SurfaceMode::PageImage ? run.pageToDraw <= pages
                                                                    : run.pageToDraw == pages;
  if (sumsHere && run.noSums != 1) DrawColumnSums(s, g);
  StatementColumnSums.fill(0);
  if (run.onPrinter) p.EndDoc();
  if (preview) preview->txtAllPage->setText(QString::number(pages));
  // Row heights go back to gGridRowHeight, or 18 when it is not set, and the title row's height is
  // restored.
  g.SetRowHeightUnits(-1, gGridRowHeight > 0 ? gGridRowHeight : 18);
  g.SetRowHeight(0, headerHeight);
  g.SetReDraw(redraw);
}

}  // namespace statements
