#pragma once
// The grid's own printing: a Spread cut into pages on a Printer, with the page header and footer in
// the grid's codes, the data-area setting, margins and page range of its PrintSettings, and a preview
// widget that shows those pages.
//
// Pages: the printed columns are cut into bands that fit the page width, the printed rows into pages
// that fit the page height below the header and above the footer; every page repeats the column
// headers (and the row headers) as the grid shows them. Pages run down the rows of the first band,
// then down the rows of the next. Sizes are the grid's own twips, so a printed cell is as large as
// on screen; with smartPrint on, a grid too wide for the page is scaled down (to half at most) so
// that more of its columns fit across.
//
// Header and footer codes: /l /c /r put the text that follows at the left, centre or right of the
// line; /n starts a new line (at the left again); /fn"name" /fz"size" /fb0 /fb1 /fi0 /fi1 set the font
// from there on; /p is the page number, /pc the page count, // a slash. Anything else prints as it stands.
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <memory>
#include <vector>

#include "platform/grid/Spread.h"

class QLabel;

namespace print {

class Printer;

// One run of header or footer text in one font.
struct HeaderRun {
  QString text;
  QString fontName;
  double fontSize = 9;
  bool bold = false;
  bool italic = false;
};
// One line of a header or footer: its left, centre and right parts.
struct HeaderLine {
  std::vector<HeaderRun> parts[3];
  // The font in force at the end of the line; an empty line is as high as this font.
  HeaderRun endFont;
  QString Text(int part) const;  // the part's runs joined
};
// Reads the codes with the page number and page count put in; the font starts as base.
std::vector<HeaderLine> ParseHeaderCodes(const QString& codes, int page, int pageCount, const HeaderRun& base);

// The pages of one grid for one page size. Build it, read PageCount, draw any page.
class GridPages {
 public:
  // The page area and the measuring come from the printer (its paper and printable area).
  GridPages(const grid::Spread& sheet, const Printer& printer);

  int PageCount() const { return int(bands_.size() * rowPages_.size()); }
  // The grid rows and columns printed on a page (1-based page of the whole document).
  std::vector<int> RowsOn(int page) const;
  std::vector<int> ColsOn(int page) const;
  double Scale() const { return scale_; }

  // Draws one page on the printer's current page (no NewPage). The printer's unit, font, pen and
  // position are left as they were.
  void DrawPage(Printer& out, int page) const;

 private:
  void DrawHeaderLines(Printer& out, const std::vector<HeaderLine>& lines, double top) const;
  double LinesHeight(Printer& out, const std::vector<HeaderLine>& lines) const;
  void DrawCell(Printer& out, int col, int row, double x, double y, double w, double h) const;

  const grid::Spread& sheet_;
  double pageW_ = 0, pageH_ = 0;  // printable area, twips
  double headerH_ = 0, footerH_ = 0, gridTop_ = 0;
  double scale_ = 1;
  bool colHeaders_ = true, rowHeaders_ = true;
  HeaderRun baseFont_;
  std::vector<std::vector<int>> bands_;     // printed columns of each band
  std::vector<std::vector<int>> rowPages_;  // printed rows of each page down
};

// The pages the sheet prints in, on the given printer or the current printer.
int PrintPageCount(const grid::Spread& sheet, const Printer& printer);
int PrintPageCount(const grid::Spread& sheet);
// Prints the sheet as one job: every page, or with printType 3 the pages pageStart..pageEnd (within
// the page count). Returns the number of pages printed (0 when the job could not start, or its file
// could not be written).
int PrintSheet(const grid::Spread& sheet, Printer& printer);
int PrintSheet(const grid::Spread& sheet);

// A page view of a grid's printout, laid out for the current printer's paper: one page at a time,
// fitted to the width of the view.
class GridPreview : public QScrollArea {
  Q_OBJECT

 public:
  explicit GridPreview(QWidget* parent = nullptr);
  ~GridPreview() override;

  // Binds the view to a grid (nullptr: nothing) and lays its pages out anew; the current page stays
  // where it was when it still exists.
  void SetGrid(const grid::Spread* sheet);
  const grid::Spread* Grid() const { return sheet_; }
  int PageCount() const { return pageCount_; }
  int PageCurrent() const { return page_; }
  // Moves to a page (kept within 1..PageCount); reports PageChange when the page changed.
  void SetPageCurrent(int page);
  // The image of the page shown.
  const QImage& PageImage() const { return image_; }

 signals:
  void PageChange(int page);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Render();
  void Fit();
  QPointer<const grid::Spread> sheet_;
  int pageCount_ = 0;
  int page_ = 1;
  QImage image_;
  QLabel* label_ = nullptr;
};

}  // namespace print
