/*
 * Lays a Spread out as printed pages and draws them on a Printer, both for a print job and for a
 * preview image. GridPages works everything out in its constructor: header and footer heights, the
 * printed rows and columns, the smartPrint scale, and the column bands and row pages. DrawPage
 * then places one page's header, footer and cells in twips. ParseHeaderCodes turns the header and
 * footer codes into lines of font runs, used both for measuring and for drawing. PrintSheet runs a
 * page range through one job, and GridPreview renders its current page into an image.
 */
#include "platform/print/GridPrint.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "platform/print/Printer.h"

namespace print {

namespace {

constexpr double kHeaderGap = 120;  // twips between the header and the grid, and the grid and the footer
constexpr double kCellInset = 30;   // twips of room left and right of a cell's text
constexpr double kCheckSize = 150;  // twips: the side of a printed check box
// The smallest scale smartPrint may use: a grid is never shrunk below half size.
constexpr double kMinScale = 0.5;

// Bijective base 26: 26 gives Z, and 28 gives AB (27 % 26 = 1 gives B, then 1 gives A). An n of 0
// or less gives an empty string.
QString AutoLetters(int n) {  // 1 -> A, 27 -> AA
  QString s;
  while (n > 0) {
    --n;
    s.prepend(QChar(u'A' + n % 26));
    n /= 26;
  }
  return s;
}

// Keeps the printer's unit, font, pen and position as the caller had them.
class StateKeeper {
 public:
  // Reads the printer's state when constructed, and the destructor writes it all back. DrawPage
  // can therefore change unit, font and pen freely, even on an early return.
  explicit StateKeeper(Printer& p)
      : p_(p), mode_(p.ScaleMode()), x_(p.CurrentX()), y_(p.CurrentY()), name_(p.FontName()), size_(p.FontSize()),
        bold_(p.FontBold()), italic_(p.FontItalic()), width_(p.DrawWidth()), style_(p.DrawStyle()) {}
  ~StateKeeper() {
    p_.SetScaleMode(mode_);
    p_.SetCurrentX(x_);
    p_.SetCurrentY(y_);
    p_.SetFontName(name_);
    p_.SetFontSize(size_);
    p_.SetFontBold(bold_);
    p_.SetFontItalic(italic_);
    p_.SetDrawWidth(width_);
    p_.SetDrawStyle(style_);
  }

 private:
  Printer& p_;
  int mode_;
  double x_, y_;
  QString name_;
  double size_;
  bool bold_, italic_;
  int width_, style_;
};

void UseFont(Printer& p, const HeaderRun& f) {
  p.SetFontName(f.fontName);
  p.SetFontSize(f.fontSize);
  p.SetFontBold(f.bold);
  p.SetFontItalic(f.italic);
}

// The value of a font code: "quoted" or the characters up to the next code.
QString CodeValue(const QString& s, int& i) {
  // A quoted value ends at the next quote, and i moves past it; with no closing quote, the value
  // takes the rest of the string. For example, in /fz"12"/b with i on the first quote, the value
  // is 12 and i lands on the slash. An unquoted value stops at the next slash, leaving i there for
  // the main loop.
  if (i < s.size() && s[i] == u'"') {
    const int end = s.indexOf(u'"', i + 1);
    const int stop = end < 0 ? int(s.size()) : end;
    QString v = s.mid(i + 1, stop - i - 1);
    i = end < 0 ? int(s.size()) : end + 1;
    return v;
  }
  const int start = i;
  while (i < s.size() && s[i] != u'/') ++i;
  return s.mid(start, i - start);
}

// A whole or decimal number as the grid shows one: a sign, digits in groups of three or not, decimals.
bool ReadsAsNumber(QStringView t) {
  // Surrounding spaces are ignored. A comma counts only after some digit, so "1,234.5" passes and
  // ",5" fails; group lengths are not checked, so "12,34" passes too. "5." and ".5" pass, but at
  // least one digit is needed.
  t = t.trimmed();
  qsizetype i = 0, digits = 0;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
  for (; i < t.size(); ++i) {
    if (t[i].isDigit()) ++digits;
    else if (t[i] != u',' || digits == 0) break;
  }
  if (i < t.size() && t[i] == u'.')
    for (++i; i < t.size() && t[i].isDigit(); ++i) ++digits;
  return digits > 0 && i == t.size();
}

// The font in which a number fits across `room` twips: its own when it fits, else a smaller size, so that
// no digit is cut off at the cell's edge.
void FitNumber(Printer& out, HeaderRun font, const QString& text, double room) {
  const double width = out.TextWidth(text);
  // Nothing changes when the text already fits, or when there is no room at all. The first shrink
  // is proportional: 12 pt text that is 1200 twips wide in 900 twips of room becomes 9 pt. It then
  // steps down by 5% until the text fits or the size reaches 1.
  if (width <= room || room <= 0) return;
  font.fontSize *= room / width;
  UseFont(out, font);
  // Hinting and kerning do not shrink in proportion: step down until it fits.
  while (font.fontSize > 1 && out.TextWidth(text) > room) {
    font.fontSize *= 0.95;
    UseFont(out, font);
  }
}

// Decides whether a cell counts towards the printed extent when useDataMax is set.
bool CellHasData(const grid::Spread& sp, int col, int row) {
  const QString t = sp.GetText(col, row);
  if (t.isEmpty()) return false;
  // An unchecked box reads "0" but holds nothing.
  return !(sp.Format(col, row).cellType == grid::CellType::CheckBox && t == QStringLiteral("0"));
}

}  // namespace

// Joins the text of one part's runs (0 left, 1 centre, 2 right) and drops their fonts.
QString HeaderLine::Text(int part) const {
  QString s;
  for (const auto& r : parts[part]) s += r.text;
  return s;
}

// Walks the codes once, tracking the current font and part, and adds text to the last line's
// current part. Runs in the same font merge into one. For example, "/lPage /p of /pc" on page 2 of
// 5 gives one left run, "Page 2 of 5".
std::vector<HeaderLine> ParseHeaderCodes(const QString& codes, int page, int pageCount, const HeaderRun& base) {
  std::vector<HeaderLine> lines(1);
  HeaderRun font = base;
  font.text.clear();
  int part = 0;
  auto add = [&](const QString& text) {
    // Empty text adds nothing, so a code that yields no text never starts a run of its own.
    if (text.isEmpty()) return;
    auto& runs = lines.back().parts[part];
    if (!runs.empty()) {
      HeaderRun& last = runs.back();
      if (last.fontName == font.fontName && last.fontSize == font.fontSize && last.bold == font.bold &&
          last.italic == font.italic) {
        last.text += text;
        return;
      }
    }
    HeaderRun r = font;
    r.text = text;
    runs.push_back(r);
  };
  const QString& s = codes;
  int i = 0;
  while (i < s.size()) {
    // Any character that is not a slash prints as it is, and so does a lone slash at the very end.
    if (s[i] != u'/' || i + 1 >= s.size()) {
      add(QString(s[i]));
      ++i;
      continue;
    }
    const QChar c = s[i + 1];
    auto next = [&](int k) { return i + k < s.size() ? s[i + k] : QChar(); };
    if (c == u'/') {
      add(QStringLiteral("/"));
      i += 2;
    } else if (c == u'p' && next(2) == u'c') {
      add(QString::number(pageCount));
      i += 3;
    } else if (c == u'p') {
      add(QString::number(page));
      i += 2;
    } else if (c == u'n') {
      // The closing line keeps the font in force, so an empty line still has a height. The font
      // carries over to the new line; only the part resets to the left.
      lines.back().endFont = font;
      lines.emplace_back();
      part = 0;
      i += 2;
    } else if (c == u'l' || c == u'c' || c == u'r') {
      part = c == u'l' ? 0 : c == u'c' ? 1 : 2;
      i += 2;
    } else if (c == u'f' && next(2) == u'n') {
      // /fn and /fz read their value through CodeValue. An empty name, or a size that is
      // unreadable or not positive, leaves the font as it was.
      i += 3;
      const QString v = CodeValue(s, i);
      if (!v.isEmpty()) font.fontName = v;
    } else if (c == u'f' && next(2) == u'z') {
      i += 3;
      bool ok = false;
      const double v = CodeValue(s, i).trimmed().toDouble(&ok);
      if (ok && v > 0) font.fontSize = v;
    } else if (c == u'f' && (next(2) == u'b' || next(2) == u'i') && (next(3) == u'0' || next(3) == u'1')) {
      (next(2) == u'b' ? font.bold : font.italic) = next(3) == u'1';
      // /fb and /fi take exactly one digit, 0 or 1. With any other digit the code falls through to
      // the last branch, and the slash prints as text.
      i += 4;
    } else {
      // An unknown code prints its slash and moves on by one, so the letters after it print as
      // text.
      add(QStringLiteral("/"));
      ++i;
    }
  }
  lines.back().endFont = font;
  // Empty codes give no lines, so a missing header has height 0 and no gap. Non-empty codes always
  // give at least one line.
  if (codes.isEmpty()) lines.clear();
  return lines;
}

// ---- pagination ------------------------------------------------------------------------------------

GridPages::GridPages(const grid::Spread& sheet, const Printer& printer) : sheet_(sheet) {
  const grid::PrintSettings& ps = sheet.Print();
  // The printer's scale area is converted to twips, the unit all layout here uses.
  pageW_ = printer.ScaleX(printer.ScaleWidth(), printer.ScaleMode(), vbTwips);
  pageH_ = printer.ScaleY(printer.ScaleHeight(), printer.ScaleMode(), vbTwips);

  const QFont gf = sheet.font();
  baseFont_.fontName = gf.family();
  // A pixel size converts at 0.75 points per pixel; a font with neither size set falls back to 9
  // points.
  baseFont_.fontSize = gf.pointSizeF() > 0 ? gf.pointSizeF() : (gf.pixelSize() > 0 ? gf.pixelSize() * 0.75 : 9);

  // Header and footer heights do not depend on the page numbers put in.
  auto measure = Printer::Recording(printer.Dpi());
  // Measuring is done on a separate recording printer at the same resolution, so the const printer
  // is not touched.
  measure->SetScaleMode(vbTwips);
  headerH_ = LinesHeight(*measure, ParseHeaderCodes(ps.header, 1, 1, baseFont_));
  footerH_ = LinesHeight(*measure, ParseHeaderCodes(ps.footer, 1, 1, baseFont_));
  // A gap is left only next to a header or footer that has height.
  const double headGap = headerH_ > 0 ? kHeaderGap : 0, footGap = footerH_ > 0 ? kHeaderGap : 0;
  gridTop_ = ps.marginTop + headerH_ + headGap;

  // The printed extent: to the last row and column holding data, or the whole grid.
  int lastRow = sheet.MaxRows(), lastCol = sheet.MaxCols();
  // The extent becomes the last row with data and the rightmost column with data in any row. A
  // sheet with no data gives 0 and 0, so no cells print.
  if (ps.useDataMax) {
    int dataRow = 0, dataCol = 0;
    for (int r = 1; r <= sheet.MaxRows(); ++r)
      for (int c = 1; c <= sheet.MaxCols(); ++c)
        if (CellHasData(sheet, c, r)) {
          dataRow = r;
          dataCol = std::max(dataCol, c);
        }
    lastRow = dataRow;
    lastCol = dataCol;
  }
  std::vector<int> cols, rows;
  // Hidden columns and rows, and those of zero size, are left out of the layout entirely.
  for (int c = 1; c <= lastCol; ++c)
    if (!sheet.ColHidden(c) && sheet.ColWidth(c) > 0) cols.push_back(c);
  for (int r = 1; r <= lastRow; ++r)
    if (!sheet.RowHidden(r) && sheet.RowHeight(r) > 0) rows.push_back(r);

  // Headers print only when the grid shows them and their row or column has a size.
  colHeaders_ = sheet.ColHeadersShow() && sheet.RowHeight(0) > 0;
  rowHeaders_ = sheet.RowHeadersShow() && sheet.ColWidth(0) > 0;
  const double availW = pageW_ - ps.marginLeft - ps.marginRight;
  const double availH = pageH_ - gridTop_ - ps.marginBottom - footerH_ - footGap;

  const double headerColW = rowHeaders_ ? sheet.ColWidth(0) : 0;
  double total = headerColW;
  for (int c : cols) total += sheet.ColWidth(c);
  // smartPrint only ever shrinks. A total of 20000 twips on 12000 available gives a scale of 0.6.
  // On 8000 available it would be 0.4, which is held at 0.5, so the grid still spans more than one
  // band.
  if (ps.smartPrint != 0 && total > availW && total > 0 && availW > 0)
    scale_ = std::max(kMinScale, availW / total);

  // Bands of columns across, pages of rows down; each holds at least one so a giant cell still prints.
  std::vector<int> band;
  double used = headerColW * scale_;
  for (int c : cols) {
    const double w = sheet.ColWidth(c) * scale_;
    // The half-twip allowance stops rounding from splitting a band that fits exactly. The
    // row-header width is counted again in every band, because each page repeats it.
    if (!band.empty() && used + w > availW + 0.5) {
      bands_.push_back(band);
      band.clear();
      used = headerColW * scale_;
    }
    band.push_back(c);
    used += w;
  }
  // The last band is always pushed, even when empty. PageCount is therefore at least 1, and an
  // empty grid still prints one page with its header and footer.
  bands_.push_back(band);

  const double headerRowH = colHeaders_ ? sheet.RowHeight(0) * scale_ : 0;
  std::vector<int> down;
  used = headerRowH;
  for (int r : rows) {
    const double h = sheet.RowHeight(r) * scale_;
    if (!down.empty() && used + h > availH + 0.5) {
      rowPages_.push_back(down);
      down.clear();
      used = headerRowH;
    }
    down.push_back(r);
    used += h;
  }
  rowPages_.push_back(down);
}

std::vector<int> GridPages::RowsOn(int page) const {
  if (page < 1 || page > PageCount()) return {};
  // Pages run down the rows first. With 3 row pages, page 5 takes row page (5 - 1) % 3 = 1, the
  // second one.
  return rowPages_[size_t(page - 1) % rowPages_.size()];
}

std::vector<int> GridPages::ColsOn(int page) const {
  if (page < 1 || page > PageCount()) return {};
  // With 3 row pages, page 5 takes band (5 - 1) / 3 = 1, the second one.
  return bands_[size_t(page - 1) / rowPages_.size()];
}

// A line is as high as its tallest run. A line with no runs is as high as its end font, so /n/n
// leaves a blank line. This sets the printer's font as a side effect.
double GridPages::LinesHeight(Printer& out, const std::vector<HeaderLine>& lines) const {
  double h = 0;
  for (const auto& line : lines) {
    double lh = 0;
    bool any = false;
    for (const auto& part : line.parts)
      for (const auto& run : part) {
        UseFont(out, run);
        lh = std::max(lh, out.TextHeight(run.text));
        any = true;
      }
    if (!any) {
      UseFont(out, line.endFont);
      lh = out.TextHeight();
    }
    h += lh;
  }
  return h;
}

// Each line is measured first, then its three parts are placed. The left part starts at the left
// margin, the centre part is centred between the margins, and the right part ends at the right
// margin.
void GridPages::DrawHeaderLines(Printer& out, const std::vector<HeaderLine>& lines, double top) const {
  const grid::PrintSettings& ps = sheet_.Print();
  const double left = ps.marginLeft, right = pageW_ - ps.marginRight;
  double y = top;
  for (const auto& line : lines) {
    double lh = 0;
    double widths[3] = {0, 0, 0};
    bool any = false;
    for (int k = 0; k < 3; ++k)
      for (const auto& run : line.parts[k]) {
        UseFont(out, run);
        lh = std::max(lh, out.TextHeight(run.text));
        widths[k] += out.TextWidth(run.text);
        any = true;
      }
    if (!any) {
      UseFont(out, line.endFont);
      lh = out.TextHeight();
    }
    const double starts[3] = {left, left + (right - left - widths[1]) / 2, right - widths[2]};
    for (int k = 0; k < 3; ++k) {
      double x = starts[k];
      for (const auto& run : line.parts[k]) {
        UseFont(out, run);
        // Runs of different sizes stand on one bottom line.
        out.SetCurrentX(x);
        out.SetCurrentY(y + lh - out.TextHeight(run.text));
        out.PrintInline(run.text);
        // PrintInline leaves CurrentX after the text, so the next run continues from there.
        x = out.CurrentX();
      }
    }
    y += lh;
  }
}

void GridPages::DrawCell(Printer& out, int col, int row, double x, double y, double w, double h) const {
  // Every cell, header or not, gets a solid frame of draw width 1. Its text is drawn in a
  // device-pixel rectangle with the grid font scaled and the cell's own bold.
  out.SetDrawWidth(1);
  out.SetDrawStyle(vbSolid);
  out.LineBox(x, y, x + w, y + h);
  const grid::CellFormat f = sheet_.Format(col, row);
  HeaderRun font = baseFont_;
  font.fontSize = baseFont_.fontSize * scale_;
  font.bold = f.fontBold;
  UseFont(out, font);

  // Converts twips to device pixels: at 600 dpi one twip is 600/1440 pixels, so a 1440-twip cell
  // is 600 pixels wide.
  const double px = out.Dpi() / 1440.0;
  auto deviceRect = [&](double l, double t, double r, double b) {
    return QRect(int(std::lround(l * px)), int(std::lround(t * px)), std::max(0, int(std::lround((r - l) * px))),
                 std::max(0, int(std::lround((b - t) * px))));
  };
  const double inset = kCellInset * scale_;
  unsigned flags = DT_SINGLELINE;
  QString text;
  const bool header = row == 0 || col == 0;
  if (header) {
    text = sheet_.GetText(col, row);
    // The top-left corner never gets automatic text. Any other empty header is lettered or
    // numbered by its column or row when the grid does so.
    if (text.isEmpty() && !(row == 0 && col == 0)) {
      const auto autoText = row == 0 ? sheet_.ColHeadersAutoText() : sheet_.RowHeadersAutoText();
      const int n = row == 0 ? col : row;
      if (autoText == grid::HeaderAutoText::Letters) text = AutoLetters(n);
      else if (autoText == grid::HeaderAutoText::Numbers) text = QString::number(n);
    }
    flags |= DT_CENTER | DT_VCENTER;
  } else {
    switch (f.hAlign) {
      case grid::HAlign::Right: flags |= DT_RIGHT; break;
      case grid::HAlign::Center: flags |= DT_CENTER; break;
      default: break;
    }
    switch (f.vAlign) {
      case grid::VAlign::Bottom: flags |= DT_BOTTOM; break;
      case grid::VAlign::Center: flags |= DT_VCENTER; break;
      default: break;
    }
    switch (f.cellType) {
      case grid::CellType::CheckBox: {
        // The box is never taller than the row. The caption area starts at the box's right edge
        // and shrinks by the box and one inset; the usual inset is added again when the text
        // rectangle is built.
        const double side = std::min(kCheckSize * scale_, h);
        const double bx = x + inset, by = y + (h - side) / 2;
        out.LineBox(bx, by, bx + side, by + side);
        // Only the text "1" draws a tick; any other value prints an empty box.
        if (sheet_.GetText(col, row) == QStringLiteral("1")) {
          out.Line(bx + side * 0.2, by + side * 0.5, bx + side * 0.45, by + side * 0.8);
          out.Line(bx + side * 0.45, by + side * 0.8, bx + side * 0.85, by + side * 0.2);
        }
        text = f.checkText;
        x = bx + side;  // the caption stands right of the box
        w = std::max(0.0, w - (side + inset));
        break;
      }
      case grid::CellType::Button:
        text = f.buttonText.isEmpty() ? sheet_.GetText(col, row) : f.buttonText;
        out.LineBox(x + inset, y + inset, x + w - inset, y + h - inset);
        // A button's text is always centred both ways, whatever the cell's alignment.
        flags = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
        break;
      default:
        text = sheet_.GetText(col, row);
    }
  }
  if (text.isEmpty()) return;
  QRect r = deviceRect(x + inset, y, x + w - inset, y + h);
  // Number-like text is shrunk to the rectangle's width, taken back to twips from the rounded
  // pixel width. Other text keeps its size.
  if (ReadsAsNumber(text)) FitNumber(out, font, text, r.width() / px);
  out.DrawText(text, r, flags);
}

void GridPages::DrawPage(Printer& out, int page) const {
  // Draws the header and footer with this page's number and the page count, then the grid. The
  // grid takes this page's band of columns after the row-header column, and its row page below the
  // column-header row.
  if (page < 1 || page > PageCount()) return;
  StateKeeper keep(out);
  out.SetScaleMode(vbTwips);
  const grid::PrintSettings& ps = sheet_.Print();
  const int count = PageCount();
  DrawHeaderLines(out, ParseHeaderCodes(ps.header, page, count, baseFont_), ps.marginTop);
  // The footer stands on a height measured in the constructor, which does not depend on the page
  // numbers.
  DrawHeaderLines(out, ParseHeaderCodes(ps.footer, page, count, baseFont_), pageH_ - ps.marginBottom - footerH_);

  const std::vector<int> cols = ColsOn(page), rows = RowsOn(page);
  // Where each printed column and row stands on this page.
  const double x0 = ps.marginLeft, y0 = gridTop_;
  const double headW = rowHeaders_ ? sheet_.ColWidth(0) * scale_ : 0;
  const double headH = colHeaders_ ? sheet_.RowHeight(0) * scale_ : 0;
  // Only what this page holds: its columns and rows in order, with their positions and sizes.
  std::vector<double> xs, ws, ys, hs;
  xs.reserve(cols.size()), ws.reserve(cols.size()), ys.reserve(rows.size() + 1), hs.reserve(rows.size() + 1);
  double x = x0 + headW;
  for (int c : cols) {
    xs.push_back(x);
    ws.push_back(sheet_.ColWidth(c) * scale_);
    x += ws.back();
  }
  // Row 0 (the column headers) stands first when it prints.
  std::vector<int> pageRows;
  pageRows.reserve(rows.size() + 1);
  if (colHeaders_) {
    pageRows.push_back(0);
    ys.push_back(y0);
    hs.push_back(headH);
  }
  double y = y0 + headH;
  for (int r : rows) {
    pageRows.push_back(r);
    ys.push_back(y);
    hs.push_back(sheet_.RowHeight(r) * scale_);
    y += hs.back();
  }
  // Where a grid column or row stands in this page's lists; -1 when it is not on the page.
  auto at = [](const std::vector<int>& list, int n) {
    const auto it = std::lower_bound(list.begin(), list.end(), n);
    return it != list.end() && *it == n ? int(it - list.begin()) : -1;
  };
  const std::vector<grid::CellBlock> spans = sheet_.Spans();
  // Column 0 is excluded because the row-header column is drawn separately and never as part of a
  // merged block.
  auto onPage = [&](int c, int r) { return c >= 1 && at(cols, c) >= 0 && at(pageRows, r) >= 0; };
  // A merged block prints as one cell from its first cell, over the part of it that is on this page.
  auto draw = [&](int c, int ci, int r, int ri) {
    double w = ws[size_t(ci)], h = hs[size_t(ri)];
    for (const auto& b : spans) {
      if (c < b.col || c > b.col2 || r < b.row || r > b.row2) continue;
      if (c != b.col || r != b.row) {
        if (onPage(b.col, b.row)) return;  // covered by the block's first cell
        break;
      }
      w = 0;
      for (int k = b.col; k <= b.col2; ++k)
        if (const int i = at(cols, k); i >= 0) w += ws[size_t(i)];
      h = 0;
      for (int k = b.row; k <= b.row2; ++k)
        if (const int i = at(pageRows, k); i >= 0) h += hs[size_t(i)];
      break;
    }
    DrawCell(out, c, r, xs[size_t(ci)], ys[size_t(ri)], w, h);
  };
  for (size_t ri = 0; ri < pageRows.size(); ++ri) {
    const int r = pageRows[ri];
    // Each row's header cell, including the corner cell when row 0 prints, stands at the left
    // margin.
    if (rowHeaders_) DrawCell(out, 0, r, x0, ys[ri], headW, hs[ri]);
    for (size_t ci = 0; ci < cols.size(); ++ci) draw(cols[ci], int(ci), r, int(ri));
  }
}

// ---- printing --------------------------------------------------------------------------------------

int PrintPageCount(const grid::Spread& sheet, const Printer& printer) { return GridPages(sheet, printer).PageCount(); }
int PrintPageCount(const grid::Spread& sheet) { return PrintPageCount(sheet, CurrentPrinter()); }

// printType 3 limits printing to pageStart..pageEnd, clipped to the page count. An empty range
// prints nothing and does not end the document. A job failure while drawing kills the document and
// returns 0.
int PrintSheet(const grid::Spread& sheet, Printer& printer) {
  const GridPages pages(sheet, printer);
  const grid::PrintSettings& ps = sheet.Print();
  int first = 1, last = pages.PageCount();
  if (ps.printType == 3) {
    first = std::max(first, ps.pageStart);
    last = std::min(last, ps.pageEnd);
  }
  int printed = 0;
  for (int p = first; p <= last; ++p) {
    // NewPage is called only between pages, since DrawPage draws on the current page.
    if (printed > 0) printer.NewPage();
    pages.DrawPage(printer, p);
    if (printer.JobFailed()) {
      printer.KillDoc();
      return 0;
    }
    ++printed;
  }
  if (printed > 0) printer.EndDoc();
  // A failure that EndDoc reports also gives 0.
  return printer.JobFailed() ? 0 : printed;
}

int PrintSheet(const grid::Spread& sheet) { return PrintSheet(sheet, CurrentPrinter()); }

// ---- preview ---------------------------------------------------------------------------------------

namespace {
// Preview pages are drawn at this resolution and then scaled to the view's width.
constexpr int kPreviewDpi = 96;
}

// The scroll area owns the label that holds the page pixmap. StrongFocus lets Page Up and Page
// Down reach keyPressEvent.
GridPreview::GridPreview(QWidget* parent) : QScrollArea(parent) {
  label_ = new QLabel;
  label_->setAlignment(Qt::AlignCenter);
  label_->setBackgroundRole(QPalette::Base);
  setWidget(label_);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setBackgroundRole(QPalette::Dark);
  setFocusPolicy(Qt::StrongFocus);
}

GridPreview::~GridPreview() = default;

void GridPreview::SetGrid(const grid::Spread* sheet) {
  sheet_ = sheet;
  // Counting the pages lays the whole grid out for the current printer. The page is clamped
  // afterwards, so it stays when it still exists and otherwise moves to the last page. No
  // PageChange is emitted.
  pageCount_ = sheet ? PrintPageCount(*sheet) : 0;
  page_ = std::clamp(page_, 1, std::max(1, pageCount_));
  Render();
}

void GridPreview::SetPageCurrent(int page) {
  // The page is kept at 1 or more even with no pages. An unchanged page neither renders nor emits.
  page = std::clamp(page, 1, std::max(1, pageCount_));
  if (page == page_) return;
  page_ = page;
  Render();
  emit PageChange(page_);
}

void GridPreview::Render() {
  image_ = QImage();
  // sheet_ reads as null once the grid is destroyed, and then the view shows nothing.
  if (sheet_ && pageCount_ > 0) {
    const Printer& cur = CurrentPrinter();
    const GridPages pages(*sheet_, cur);
    auto images = Printer::ForImages(kPreviewDpi);
    // The page is laid out for the current printer's paper and orientation, but drawn on an image
    // printer at the preview resolution.
    images->SetPaperSize(cur.PaperSize());
    images->SetOrientation(cur.Orientation());
    pages.DrawPage(*images, page_);
    images->EndDoc();
    if (!images->Pages().isEmpty()) {
      image_ = images->Pages().first();
    } else {  // a page with nothing on it
      // A page that produced no image is shown as a white one of the paper's size, converted from
      // twips to pixels at 96 dpi.
      image_ = QImage(int(std::lround(images->Width() / 1440.0 * kPreviewDpi)),
                      int(std::lround(images->Height() / 1440.0 * kPreviewDpi)), QImage::Format_RGB32);
      image_.fill(Qt::white);
    }
  }
  Fit();
}

void GridPreview::Fit() {
  if (image_.isNull()) {
    label_->clear();
    label_->resize(viewport()->size());
    return;
  }
  // The image is scaled to the viewport's width less 20 pixels, but never below 100 pixels. The
  // label is 20 pixels taller, leaving room below the page.
  const int w = std::max(100, viewport()->width() - 20);
  const QPixmap pm = QPixmap::fromImage(image_.scaledToWidth(w, Qt::SmoothTransformation));
  label_->setPixmap(pm);
  label_->resize(pm.size() + QSize(0, 20));
}

void GridPreview::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  // Refits on every resize without rendering again; only Render rebuilds the page image.
  Fit();
}

void GridPreview::keyPressEvent(QKeyEvent* e) {
  // Page Down and Page Up go through SetPageCurrent, so they stop at the first and last page;
  // other keys keep the scroll area's handling.
  if (e->key() == Qt::Key_PageDown) SetPageCurrent(page_ + 1);
  else if (e->key() == Qt::Key_PageUp) SetPageCurrent(page_ - 1);
  else QScrollArea::keyPressEvent(e);
}

}  // namespace print
