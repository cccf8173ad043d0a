// The grid's printout on the recording surface: pagination down and across, the header and footer
// codes, the data area, the page range, the cells as printed, and the preview widget offscreen.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <set>

#include "platform/grid/Spread.h"
#include "platform/print/GridPrint.h"
#include "platform/print/Printer.h"
#include "support/PdfSheet.h"

using namespace print;

namespace {

// Used as the starting value when looking for the smallest y of the footer and of the grid, so
// that any y drawn on the page is below it.
constexpr double kA4Height = 297.0 * kTwipsPerMm;  // 16838 twips

// A list grid as the screens fill it: numbered rows, a few columns, and a closing totals row.
void FillList(grid::Spread& sp, int rows, int cols = 4) {
  // The size is set first so that every SetText below lands inside the grid; row 0 is the caption
  // row, so these captions print as the column headers.
  sp.SetMaxCols(cols);
  sp.SetMaxRows(rows);
  for (int c = 1; c <= cols; ++c) sp.SetText(c, 0, QStringLiteral("항목%1").arg(c));
  // Texts of the form r<row>c<col> let a test find which rows reached which page from the texts
  // drawn there.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) sp.SetText(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
}

// Texts drawn on each page of the job.
std::map<int, QStringList> TextsByPage(const Printer& p, Call::Kind kind) {
  // Groups the texts of one kind of call by the page they were drawn on, in drawing order; a page
  // with no such call has no entry, so at() on it throws.
  std::map<int, QStringList> out;
  for (const Call& c : p.Calls())
    if (c.kind == kind) out[c.page].append(c.text);
  return out;
}

// Each test draws on a recording printer, whose list of calls it then reads back.
class GridPrint : public testing::Test {
 protected:
  void SetUp() override {
    // A fresh recording per test, so calls from an earlier test never mix in.
    printer = Printer::Recording();
    // /c puts the rest in the centre part, /p is the page number, // is a literal slash and /pc
    // the page count, so page 2 of 5 reads "2 / 5".
    sheet.Print().footer = QStringLiteral("/c/p // /pc");
  }
  std::unique_ptr<Printer> printer;
  grid::Spread sheet;
};

}  // namespace

// Pages run down the rows; the column captions repeat on each page, and the footer numbers each
// page against the total.
TEST_F(GridPrint, HundredRowListPagesDownWithHeadersFootersAndTheTotalsRow) {
  // 101 rows, of which the last is overwritten below to become the totals row.
  FillList(sheet, 101);
  sheet.SetText(1, 101, QStringLiteral("합  계"));
  sheet.SetText(2, 101, QStringLiteral("1,234,000"));
  // Cleared so that the first count measures rows alone.
  sheet.Print().footer.clear();
  // Without header and footer: A4 less the column-header row holds 45 rows of 360 twips.
  ASSERT_EQ(sheet.RowHeight(1), 360);
  // 45 rows a page: 45 + 45 + 11 gives three pages for 101 rows.
  EXPECT_EQ(PrintPageCount(sheet, *printer), 3);
  GridPages layout(sheet, *printer);
  EXPECT_EQ(layout.RowsOn(1).size(), 45u);
  // Page 1 held rows 1 to 45, so page 2 starts at row 46.
  EXPECT_EQ(layout.RowsOn(2).front(), 46);
  EXPECT_EQ(layout.RowsOn(3).back(), 101);

  sheet.Print().header = QStringLiteral("/c/fn\"굴림체\"/fz\"20\"/n/n/c/fb0운송현황/fz\"12\"/n/l거래처/r2026.12.14");
  sheet.Print().footer = QStringLiteral("/c/p // /pc");
  // 432 twips is 0.3 inch, at 1440 twips an inch.
  sheet.Print().marginLeft = sheet.Print().marginRight = sheet.Print().marginBottom = 432;
  const int pages = PrintPageCount(sheet, *printer);
  ASSERT_EQ(PrintSheet(sheet, *printer), pages);
  EXPECT_EQ(pages, 3);  // header and footer take room, but 101 rows still fit in three pages

  const auto texts = TextsByPage(*printer, Call::Text);
  const auto cells = TextsByPage(*printer, Call::BoxText);
  // With a footer on every page, each page has at least one Text call and so an entry.
  ASSERT_EQ(int(texts.size()), pages);
  std::set<QString> rowsSeen;
  for (int p = 1; p <= pages; ++p) {
    const QStringList& t = texts.at(p);
    EXPECT_TRUE(t.contains(QStringLiteral("운송현황"))) << p;
    EXPECT_TRUE(t.contains(QStringLiteral("거래처"))) << p;
    EXPECT_TRUE(t.contains(QStringLiteral("%1 / %2").arg(p).arg(pages))) << p;
    const QStringList& c = cells.at(p);
    // The captions are drawn as cell text, so each must appear once on every page.
    EXPECT_EQ(c.count(QStringLiteral("항목1")), 1) << "column headers repeat on page " << p;
    for (const QString& s : c)
      if (s.endsWith(QStringLiteral("c1"))) {
        EXPECT_TRUE(rowsSeen.insert(s).second) << s.toStdString() << " printed twice";
      }
  }
  // 100, not 101, because the totals caption replaced the c1 text of row 101.
  EXPECT_EQ(rowsSeen.size(), 100u);
  EXPECT_TRUE(cells.at(pages).contains(QStringLiteral("합  계")));
  EXPECT_TRUE(cells.at(pages).contains(QStringLiteral("1,234,000")));
  EXPECT_FALSE(cells.at(1).contains(QStringLiteral("합  계")));

  // Every grid line and cell stands between the header and the footer.
  double footerTop = kA4Height, gridBottom = 0, headerBottom = 0, gridTop = kA4Height;
  // Footer top is the lowest y of any page-number text, header bottom the highest y of the header
  // caption, and the grid's extent comes from the boxes' y and y2.
  for (const Call& c : printer->Calls()) {
    if (c.kind == Call::Text && c.text.contains(QStringLiteral(" / "))) footerTop = std::min(footerTop, c.y);
    if (c.kind == Call::Text && c.text == QStringLiteral("거래처")) headerBottom = std::max(headerBottom, c.y);
    if (c.kind == Call::Box) {
      gridBottom = std::max(gridBottom, c.y2);
      gridTop = std::min(gridTop, c.y);
    }
  }
  EXPECT_LT(gridBottom, footerTop);
  EXPECT_GT(gridTop, headerBottom);
  // The footer also stays inside the 432-twip bottom margin.
  EXPECT_LE(footerTop, kA4Height - 432);
  // The job is closed after the last page.
  EXPECT_EQ(printer->Calls().back().kind, Call::EndDoc);
}

// Pages keep the numbers they have in the whole job, not within the range printed.
TEST_F(GridPrint, APageRangePrintsOnlyThosePagesWithTheirOwnNumbers) {
  // 200 rows at 45 a page: four full pages and a fifth for the last 20.
  FillList(sheet, 200);
  const int pages = PrintPageCount(sheet, *printer);
  ASSERT_EQ(pages, 5);
  struct Case { int start, end; QStringList footers; };
  const Case cases[] = {
      {2, 3, {"2 / 5", "3 / 5"}},
      {5, 5, {"5 / 5"}},
      {4, 99, {"4 / 5", "5 / 5"}},  // the end stops at the last page
      {7, 9, {}},                   // beyond the last page: nothing at all
  };
  for (const Case& c : cases) {
    printer->ClearCalls();
    // Under printType 3 the job prints pageStart to pageEnd; setting it back to 0 prints every
    // page again.
    sheet.Print().printType = 3;
    sheet.Print().pageStart = c.start;
    sheet.Print().pageEnd = c.end;
    // PrintSheet returns how many pages it printed, one footer each.
    EXPECT_EQ(PrintSheet(sheet, *printer), int(c.footers.size())) << c.start;
    QStringList footers;
    // With no header, the footer is the only plain Text drawn, so these are the footers in page
    // order.
    for (const Call& call : printer->Calls())
      if (call.kind == Call::Text) footers.append(call.text);
    EXPECT_EQ(footers, c.footers) << c.start;
    if (c.footers.isEmpty()) {
      // A range wholly beyond the last page records no call at all, not even the document's start
      // or end.
      EXPECT_TRUE(printer->Calls().isEmpty());
    }
  }
  // Rows of page 2 and no others when printing page 2 alone.
  printer->ClearCalls();
  sheet.Print().pageStart = sheet.Print().pageEnd = 2;
  PrintSheet(sheet, *printer);
  // Page 2 printed alone is the first page of the job, so its cells are recorded under page 1.
  const QStringList cells = TextsByPage(*printer, Call::BoxText)[1];
  // A separate layout gives the rows page 2 holds in the full job.
  const std::vector<int> rows = GridPages(sheet, *printer).RowsOn(2);
  EXPECT_TRUE(cells.contains(QStringLiteral("r%1c1").arg(rows.front())));
  EXPECT_TRUE(cells.contains(QStringLiteral("r%1c1").arg(rows.back())));
  EXPECT_FALSE(cells.contains(QStringLiteral("r1c1")));

  sheet.Print().printType = 0;  // all pages again
  printer->ClearCalls();
  EXPECT_EQ(PrintSheet(sheet, *printer), 5);
}

TEST_F(GridPrint, TheDataAreaSettingStopsAtTheLastRowAndColumnHoldingData) {
  sheet.SetMaxCols(8);
  sheet.SetMaxRows(200);
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 3; ++c) sheet.SetText(c, r, QStringLiteral("x"));
  // An unchecked box counts as empty, so row 150 and column 6 do not widen the data area.
  sheet.Cell(6, 150).CellType(grid::CellType::CheckBox);  // an unchecked box holds nothing
  // With useDataMax the printout stops at the last row and column that hold data: 10 rows and 3
  // columns here.
  sheet.Print().useDataMax = true;
  GridPages data(sheet, *printer);
  EXPECT_EQ(data.PageCount(), 1);
  EXPECT_EQ(data.RowsOn(1).size(), 10u);
  EXPECT_EQ(data.ColsOn(1), (std::vector<int>{1, 2, 3}));

  sheet.Print().useDataMax = false;
  GridPages whole(sheet, *printer);
  // Without it, all 200 rows and all 8 columns print: five pages, one column band.
  EXPECT_EQ(whole.PageCount(), 5);
  EXPECT_EQ(whole.ColsOn(1).size(), 8u);

  // An empty grid still prints its one page of header and footer.
  grid::Spread empty;
  // Zero rows still make one page.
  empty.SetMaxRows(0);
  EXPECT_EQ(PrintPageCount(empty, *printer), 1);
}

TEST_F(GridPrint, WideGridsPrintInBandsDownThenOverOrScaleWithTheSmartOption) {
  // 30 columns of 945 twips come to 28,350 twips, more than twice the width of A4.
  FillList(sheet, 60, 30);  // 30 columns of 945 twips: far wider than A4
  sheet.SetColHidden(4, true);
  sheet.SetColWidth(5, 0);
  GridPages bands(sheet, *printer);
  // Pages go down a band of columns first, then over to the next band, so pages 1 and 2 share
  // their columns and page 3 starts the next band.
  const int down = 2;  // 60 rows need two pages down
  ASSERT_EQ(bands.PageCount() % down, 0);
  const int across = bands.PageCount() / down;
  EXPECT_GE(across, 3);
  EXPECT_EQ(bands.ColsOn(1), bands.ColsOn(2)) << "the second page continues down the same columns";
  EXPECT_NE(bands.ColsOn(3), bands.ColsOn(1));
  EXPECT_EQ(bands.RowsOn(3), bands.RowsOn(1));
  std::set<int> cols;
  // Stepping by two visits the first page of each band; insert fails on a repeat, so no column
  // falls in two bands.
  for (int p = 1; p <= bands.PageCount(); p += down)
    for (int c : bands.ColsOn(p)) EXPECT_TRUE(cols.insert(c).second);
  // 30 columns less column 4, hidden, and column 5, zero wide.
  EXPECT_EQ(cols.size(), 28u);  // the hidden and the zero-wide column are not printed
  EXPECT_FALSE(cols.count(4) || cols.count(5));

  PrintSheet(sheet, *printer);
  const auto cells = TextsByPage(*printer, Call::BoxText);
  const int lastBandFirstCol = bands.ColsOn(bands.PageCount()).front();
  EXPECT_TRUE(cells.at(bands.PageCount()).contains(QStringLiteral("항목%1").arg(lastBandFirstCol)));
  // The row header is the row number, so the first row of the last page must show it there.
  EXPECT_TRUE(cells.at(bands.PageCount()).contains(QString::number(bands.RowsOn(bands.PageCount()).front())))
      << "row headers repeat on every band";

  // smartPrint 1 shrinks the grid to fit fewer pages, but the scale stops at 0.5.
  sheet.Print().smartPrint = 1;
  GridPages scaled(sheet, *printer);
  EXPECT_DOUBLE_EQ(scaled.Scale(), 0.5);  // never smaller than half
  EXPECT_LT(scaled.PageCount(), bands.PageCount());

  grid::Spread narrow;
  FillList(narrow, 5, 3);
  narrow.Print().smartPrint = 1;
  EXPECT_DOUBLE_EQ(GridPages(narrow, *printer).Scale(), 1.0);  // a grid that fits is not scaled
}

TEST_F(GridPrint, CellsPrintAsShownWithTheirAlignmentMergesAndBoxes) {
  sheet.SetMaxCols(4);
  sheet.SetMaxRows(2);
  // -1 as the row covers every row, so all of column 2 becomes a number column.
  sheet.Block(2, -1, 2, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeHAlign(grid::HAlign::Right);
  sheet.SetText(2, 1, QStringLiteral("1234567"));
  sheet.Cell(1, 1).FontBold(true);
  sheet.SetText(1, 1, QStringLiteral("굵게"));
  sheet.Cell(3, 1).CellType(grid::CellType::CheckBox).TypeCheckText(QStringLiteral("완료"));
  sheet.SetText(3, 1, QStringLiteral("1"));
  sheet.SetText(1, 0, QStringLiteral("금액구분"));
  // The caption row is row 0; the span makes column 1's caption cover column 2, so column 2's
  // default caption is not drawn.
  sheet.AddCellSpan(1, 0, 2, 1);  // one caption over columns 1 and 2
  sheet.SetText(4, 2, QStringLiteral("끝"));
  PrintSheet(sheet, *printer);

  std::map<QString, Call> byText;
  int checkLines = 0;
  for (const Call& c : printer->Calls()) {
    // Keyed by text, so the last call drawing a given text is the one kept.
    if (c.kind == Call::BoxText) byText[c.text] = c;
    // Nothing else here draws a line, so the two Line calls count only the tick.
    if (c.kind == Call::Line) ++checkLines;
  }
  ASSERT_TRUE(byText.count(QStringLiteral("1,234,567")));
  EXPECT_TRUE(byText[QStringLiteral("1,234,567")].format & DT_RIGHT);
  EXPECT_TRUE(byText[QStringLiteral("굵게")].fontBold);
  EXPECT_FALSE(byText[QStringLiteral("1,234,567")].fontBold);
  EXPECT_TRUE(byText.count(QStringLiteral("완료")));
  EXPECT_EQ(checkLines, 2) << "a checked box prints its tick";
  EXPECT_FALSE(byText.count(QStringLiteral("B"))) << "the caption covered by the merge is not printed";
  // Two column widths in device pixels: twips times dots an inch over 1440.
  const int px = printer->Dpi() * (sheet.ColWidth(1) + sheet.ColWidth(2)) / 1440;
  // The printed text rectangle is the merged width less 30 twips of padding on each side, within 2
  // pixels.
  EXPECT_NEAR(byText[QStringLiteral("금액구분")].rect.width(), px - 2 * 30 * printer->Dpi() / 1440, 2);
  EXPECT_TRUE(byText[QStringLiteral("금액구분")].format & DT_CENTER);
  // A cell with no font of its own prints in the sheet's font.
  EXPECT_EQ(byText[QStringLiteral("끝")].fontName, sheet.font().family());
}

TEST(GridPrintCodes, HeaderAndFooterCodesReadAsLinesOfThreeParts) {
  // The base run supplies font name and size until a code changes them.
  HeaderRun base;
  base.fontName = QStringLiteral("굴림");
  base.fontSize = 9;
  // Page 2 of 5, with only the centre part written.
  auto lines = ParseHeaderCodes(QStringLiteral("/c/p // /pc"), 2, 5, base);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Text(1), QStringLiteral("2 / 5"));
  EXPECT_TRUE(lines[0].parts[0].empty() && lines[0].parts[2].empty());

  // /l, /c and /r choose the left, centre and right parts; /n starts a new line, again in the left
  // part.
  lines = ParseHeaderCodes(QStringLiteral("/l왼쪽/c가운데/r오른쪽/n다음 줄"), 1, 1, base);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Text(0), QStringLiteral("왼쪽"));
  EXPECT_EQ(lines[0].Text(1), QStringLiteral("가운데"));
  EXPECT_EQ(lines[0].Text(2), QStringLiteral("오른쪽"));
  EXPECT_EQ(lines[1].Text(0), QStringLiteral("다음 줄")) << "a new line starts at the left";

  // The title form the screens use: font and size carry over the line breaks.
  lines = ParseHeaderCodes(QStringLiteral("/c/fn\"굴림체\"/fz\"20\"/n/n/c/fb0제목/fz\"12\"/n/c====/n/n/l거래처/r2026.12.14    "),
                           1, 1, base);
  // Six lines: one that only sets the font, an empty one, the title, the rule, another empty one
  // and the last with its two parts.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(lines[0].parts[1].empty());
  // endFont is the font in force at the end of a line, which the next line starts from.
  EXPECT_EQ(lines[0].endFont.fontName, QStringLiteral("굴림체"));
  EXPECT_EQ(lines[0].endFont.fontSize, 20);
  ASSERT_EQ(lines[2].parts[1].size(), 1u);
  EXPECT_EQ(lines[2].parts[1][0].text, QStringLiteral("제목"));
  // The title keeps size 20 because the change to 12 comes after its text.
  EXPECT_EQ(lines[2].parts[1][0].fontSize, 20);
  EXPECT_FALSE(lines[2].parts[1][0].bold);
  EXPECT_EQ(lines[3].parts[1][0].fontSize, 12);
  EXPECT_EQ(lines[3].parts[1][0].fontName, QStringLiteral("굴림체"));
  EXPECT_EQ(lines[5].Text(0), QStringLiteral("거래처"));
  // Trailing blanks are kept as written.
  EXPECT_EQ(lines[5].Text(2), QStringLiteral("2026.12.14    "));

  // /fb1 and /fb0 split the text into a bold and a plain run; the size that is no number leaves
  // the run unsplit.
  lines = ParseHeaderCodes(QStringLiteral("/fb1굵게/fb0보통/fz\"x\"끝"), 1, 1, base);
  ASSERT_EQ(lines[0].parts[0].size(), 2u);
  EXPECT_TRUE(lines[0].parts[0][0].bold);
  EXPECT_EQ(lines[0].parts[0][1].text, QStringLiteral("보통끝")) << "a size that is no number changes nothing";

  struct Literal { const char* codes; const char* text; };
  // // gives one slash, an unknown code such as /x stays as text, a closing lone slash stays, and
  // /p/pc on page 3 of 7 joins to "37".
  const Literal literal[] = {{"50%//", "50%/"}, {"a/xb", "a/xb"}, {"끝/", "끝/"}, {"/p/pc", "37"}};
  for (const auto& c : literal)
    EXPECT_EQ(ParseHeaderCodes(QString::fromUtf8(c.codes), 3, 7, base)[0].Text(0), QString::fromUtf8(c.text)) << c.codes;
  // An empty code string gives no lines.
  EXPECT_TRUE(ParseHeaderCodes(QString(), 1, 1, base).empty());
}

TEST(GridPrintPreview, ShowsThePagesOffscreenAndReportsPageChanges) {
  auto printer = Printer::Recording();
  // The preview takes the current printer; it is set back to null at the end so no later test sees
  // it.
  SetCurrentPrinterForTest(printer.get());
  grid::Spread sheet;
  FillList(sheet, 101);
  sheet.Print().footer = QStringLiteral("/c/p // /pc");
  GridPreview view;
  view.resize(600, 800);
  view.show();
  view.SetGrid(&sheet);
  EXPECT_EQ(view.PageCount(), PrintPageCount(sheet, *printer));
  EXPECT_EQ(view.PageCurrent(), 1);
  const QImage first = view.PageImage();
  ASSERT_FALSE(first.isNull());
  // A4 at 96 dots an inch is 210 / 25.4 × 96 ≈ 794 by 297 / 25.4 × 96 ≈ 1123 pixels.
  EXPECT_NEAR(first.width(), 794, 2);  // A4 at 96 dots an inch
  EXPECT_NEAR(first.height(), 1123, 2);
  int dark = 0;
  // Every second pixel each way is counted as dark below grey 128: a blank page would give none.
  for (int y = 0; y < first.height(); y += 2)
    for (int x = 0; x < first.width(); x += 2) dark += qGray(first.pixel(x, y)) < 128;
  EXPECT_GT(dark, 1000) << "the page shows the grid";

  QSignalSpy spy(&view, &GridPreview::PageChange);
  view.SetPageCurrent(3);
  // One signal for one real change of page.
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy[0][0].toInt(), 3);
  EXPECT_NE(view.PageImage(), first);
  // Page 99 is past the last page: the page stays and no signal is sent.
  view.SetPageCurrent(99);  // kept within the pages
  EXPECT_EQ(view.PageCurrent(), 3);
  EXPECT_EQ(spy.count(), 1);
  view.SetGrid(&sheet);  // bound again: stays on its page
  EXPECT_EQ(view.PageCurrent(), 3);
  // Without a grid there are no pages.
  view.SetGrid(nullptr);
  EXPECT_EQ(view.PageCount(), 0);
  SetCurrentPrinterForTest(nullptr);
}

TEST(GridPrintPdf, APrintedGridMakesAPdfWithTheKoreanFont) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("grid.pdf"));
  auto pdf = Printer::ForPdf(file);
  grid::Spread sheet;
  sheet.setFont(QFont(QStringLiteral("굴림체"), 9));
  FillList(sheet, 60);
  sheet.SetText(2, 3, QStringLiteral("인천 남동구 논현로 12"));
  sheet.SetText(3, 40, QStringLiteral("서울 중구 세종대로 110"));
  sheet.Print().header = QStringLiteral("/c/fz\"16\"운송현황/n/l(2024-03-01 - 2024-03-31)");
  sheet.Print().footer = QStringLiteral("/c/p // /pc");
  // 60 rows under a two-line header and a footer take two pages.
  EXPECT_EQ(PrintSheet(sheet, *pdf), 2);
  // Every text of the pages reads back from the file, blanks and all.
  auto recording = Printer::Recording();
  // The same sheet drawn again on a recording printer lists every text, header, footer and cells,
  // that the file must contain.
  PrintSheet(sheet, *recording);
  QStringList drawn;
  for (const Call& c : recording->Calls())
    if (c.kind == Call::Text || c.kind == Call::BoxText) drawn << c.text;
  EXPECT_TRUE(drawn.contains(QStringLiteral("인천 남동구 논현로 12")));
  testing_support::ExpectPdfReadsBack(file, drawn);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_TRUE(bytes.contains("NanumGothicCoding"));
  // /Count in the PDF's page tree holds the number of pages.
  EXPECT_TRUE(bytes.contains("/Count 2")) << "two pages";
  // VEROTAN_LOOK_DIR keeps the file for a person to look at.
  QString look = qEnvironmentVariable("VEROTAN_LOOK_DIR");
  // Only when the variable is set is the file copied out; QFile::copy fails if that file already
  // exists.
  if (!look.isEmpty()) QFile::copy(file, QDir(look).filePath(QStringLiteral("grid.pdf")));
}

// A figure wider than its cell at the list's default width prints whole in a smaller size; a figure that
// fits keeps the list's size, and text stays in the list's size, clipped at the cell's edge.
TEST(GridPrintPdf, ANumberTooWideForItsCellPrintsWholeInASmallerSize) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("amounts.pdf"));
  auto pdf = Printer::ForPdf(file);
  grid::Spread sheet;
  sheet.setFont(QFont(QStringLiteral("굴림체"), 9));
  sheet.SetMaxCols(3);
  sheet.SetMaxRows(3);
  sheet.SetText(1, 0, QStringLiteral("상차지"));
  sheet.SetText(2, 0, QStringLiteral("매출금액"));
  // Columns 2 and 3 become whole numbers with separators, right aligned.
  sheet.Block(2, -1, 3, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeNumberDecimals(0)
      .TypeHAlign(grid::HAlign::Right);
  // A text too long for its cell keeps the list's size and is clipped.
  sheet.SetText(1, 1, QStringLiteral("서울특별시강남구테헤란로물류센터"));
  sheet.SetText(2, 1, QStringLiteral("900000000000"));
  sheet.SetText(2, 2, QStringLiteral("-12345678901"));
  sheet.SetText(2, 3, QStringLiteral("1234"));
  sheet.SetText(3, 1, QStringLiteral("7"));
  ASSERT_EQ(PrintSheet(sheet, *pdf), 1);

  struct Case {
    QString text;
    bool smaller;
  };
  const Case cases[] = {{QStringLiteral("900,000,000,000"), true},
                        {QStringLiteral("-12,345,678,901"), true},
                        {QStringLiteral("1,234"), false},
                        {QStringLiteral("7"), false},
                        {QStringLiteral("서울특별시강남구테헤란로물류센터"), false}};
  std::map<QString, Call> byText;
  for (const Call& c : pdf->Calls())
    if (c.kind == Call::BoxText) byText[c.text] = c;
  // Points per device pixel, for comparing drawn rectangles with the PDF's word boxes in points.
  const double pt = 72.0 / pdf->Dpi();
  // Without pdftotext the read-back checks are skipped and only the font sizes are checked.
  const auto words = testing_support::HavePdfToText() ? testing_support::PdfWords(file)
                                                      : std::vector<testing_support::PdfWord>{};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text.toStdString());
    ASSERT_TRUE(byText.count(k.text));
    const Call& c = byText[k.text];
    if (k.smaller) EXPECT_LT(c.fontSize, 9);
    else EXPECT_DOUBLE_EQ(c.fontSize, 9);
    // Only a shrunk figure is checked for where it stands in the file.
    if (!k.smaller || words.empty()) continue;
    // The whole figure stands inside the rectangle its cell prints in: no digit beyond the edge.
    const QRectF cell(c.rect.left() * pt, c.rect.top() * pt, c.rect.width() * pt, c.rect.height() * pt);
    const auto w = std::find_if(words.begin(), words.end(), [&](const auto& x) { return x.text == k.text; });
    ASSERT_NE(w, words.end()) << "the figure reads back whole";
    // Half a point of slack each side allows for rounding.
    EXPECT_GE(w->box.left(), cell.left() - 0.5);
    EXPECT_LE(w->box.right(), cell.right() + 0.5);
    // The figure must still fill at least 80% of the cell, so it is shrunk only as far as it
    // needs.
    EXPECT_GT(w->box.width(), cell.width() * 0.8) << "no smaller than it needs";
  }
}
