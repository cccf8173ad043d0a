// The grid's cells, formats, row and column operations, copies and text files, read the way a user
// sees them: through the view's model and headers.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include "platform/grid/Spread.h"

using namespace grid;

namespace {

class GridSpread : public ::testing::Test {
 protected:
  void SetUp() override {
    sp.resize(800, 500);
    sp.show();
    QApplication::processEvents();
  }
  // What the view shows in a data cell.
  QVariant Shown(int col, int row, int role = Qt::DisplayRole) {
    auto* m = sp.view()->model();
    return m->data(m->index(row - 1, col - 1), role);
  }
  QString HeaderShown(Qt::Orientation o, int n) {
    return sp.view()->model()->headerData(n - 1, o, Qt::DisplayRole).toString();
  }
  void Fill(int cols, int rows) {
    sp.SetMaxCols(cols);
    sp.SetMaxRows(rows);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) sp.SetText(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
  }
  Spread sp;
};

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace

TEST_F(GridSpread, CellsTextsTagsAndHeaders) {
  sp.SetMaxCols(3);
  sp.SetMaxRows(2);
  EXPECT_EQ(sp.view()->model()->rowCount(), 2);
  EXPECT_EQ(sp.view()->model()->columnCount(), 3);

  sp.SetText(2, 1, QStringLiteral("상차지"));
  sp.SetText(1, 0, QStringLiteral("날짜"));  // column caption
  sp.SetText(0, 2, QStringLiteral("합계"));  // row header
  sp.SetCellTag(1, 2, QStringLiteral("20261214-0001"));
  sp.SetCellTag(3, 0, QStringLiteral("7"));  // header tags carry column keys
  EXPECT_EQ(sp.GetText(2, 1), QStringLiteral("상차지"));
  EXPECT_EQ(Shown(2, 1).toString(), QStringLiteral("상차지"));
  EXPECT_EQ(HeaderShown(Qt::Horizontal, 1), QStringLiteral("날짜"));
  EXPECT_EQ(HeaderShown(Qt::Horizontal, 2), QStringLiteral("B"));  // no caption: letters
  EXPECT_EQ(HeaderShown(Qt::Vertical, 1), QStringLiteral("1"));
  EXPECT_EQ(HeaderShown(Qt::Vertical, 2), QStringLiteral("합계"));
  EXPECT_EQ(sp.CellTag(1, 2), QStringLiteral("20261214-0001"));
  EXPECT_EQ(sp.CellTag(3, 0), QStringLiteral("7"));
  // An empty or untouched tag reads as an empty string, so binding it gives '' rather than NULL.
  sp.SetCellTag(2, 2, QStringLiteral(""));
  EXPECT_FALSE(sp.CellTag(2, 2).isNull());
  EXPECT_FALSE(sp.CellTag(4, 3).isNull());
  sp.SetRowHeadersAutoText(HeaderAutoText::Blank);
  EXPECT_EQ(HeaderShown(Qt::Vertical, 1), QString());

  // The stateful form addresses the same cells.
  sp.SetCol(3);
  sp.SetRow(2);
  sp.SetText(QStringLiteral("x"));
  EXPECT_EQ(sp.GetText(3, 2), QStringLiteral("x"));
  EXPECT_EQ(sp.Text(), QStringLiteral("x"));

  // Outside the grid nothing is written and nothing is read.
  sp.SetText(4, 1, QStringLiteral("no"));
  sp.SetText(1, 3, QStringLiteral("no"));
  EXPECT_EQ(sp.GetText(4, 1), QString());
  EXPECT_EQ(sp.MaxCols(), 3);
  EXPECT_EQ(sp.MaxRows(), 2);

  // Shrinking loses the rows cut off; growing again gives empty rows.
  sp.SetMaxRows(1);
  sp.SetMaxRows(2);
  EXPECT_EQ(sp.GetText(3, 2), QString());
  EXPECT_EQ(sp.CellTag(1, 2), QString());
  EXPECT_EQ(sp.GetText(2, 1), QStringLiteral("상차지"));
}

TEST_F(GridSpread, BlockFormatsLastSetWinsAndNewRowsTakeColumnFormat) {
  Fill(4, 3);
  const QColor yellow = VbColor(0x80F8FF);  // &H80F8FF: red FF, green F8, blue 80
  EXPECT_EQ(yellow, QColor(0xFF, 0xF8, 0x80));
  EXPECT_EQ(ToVbColor(yellow), 0x80F8FFu);

  // Columns 2..3, all rows (stateful block form).
  sp.SetBlockMode(true);
  sp.SetCol(2);
  sp.SetCol2(3);
  sp.SetRow(-1);
  sp.SetRow2(-1);
  sp.SetBackColor(yellow);
  sp.SetTypeHAlign(HAlign::Right);
  sp.SetBlockMode(false);
  // Then row 2 across all columns in bold and grey, set later: it wins where they overlap.
  sp.Block(-1, 2, -1, 2).BackColor(QColor(Qt::gray)).FontBold(true);
  // And one cell after that.
  sp.Cell(3, 2).BackColor(QColor(Qt::red));

  EXPECT_EQ(Shown(1, 1, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
  EXPECT_EQ(Shown(2, 1, Qt::BackgroundRole).value<QBrush>().color(), yellow);
  EXPECT_EQ(Shown(2, 2, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::gray));
  EXPECT_EQ(Shown(3, 2, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
  EXPECT_TRUE(Shown(1, 2, Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(Shown(1, 1, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(Shown(3, 3, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
  EXPECT_EQ(sp.Format(3, 3).hAlign, HAlign::Right);

  // A column format set afterwards overrides the earlier row format in that column.
  sp.Block(2, -1, 2, -1).BackColor(QColor(Qt::blue));
  EXPECT_EQ(sp.Format(2, 2).backColor, QColor(Qt::blue));
  EXPECT_EQ(sp.Format(3, 2).backColor, QColor(Qt::red));  // the cell's own setting stays newer

  // Rows added later take the column format.
  sp.SetMaxRows(5);
  EXPECT_EQ(sp.Format(2, 5).backColor, QColor(Qt::blue));
  EXPECT_EQ(sp.Format(3, 5).backColor, yellow);
  EXPECT_EQ(sp.Format(3, 5).hAlign, HAlign::Right);
  EXPECT_FALSE(sp.Format(1, 5).fontBold);

  // The stateful getters read the cell Col, Row.
  sp.SetCol(3);
  sp.SetRow(2);
  EXPECT_EQ(sp.BackColor(), QColor(Qt::red));
  EXPECT_TRUE(sp.FontBold());

  // Whole sheet, then fore colour and lock on a block.
  sp.Block(-1, -1, -1, -1).ForeColor(QColor(Qt::darkGreen)).Lock(true);
  EXPECT_EQ(Shown(4, 4, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::darkGreen));
  EXPECT_FALSE(sp.view()->model()->flags(sp.view()->model()->index(0, 0)) & Qt::ItemIsEditable);
  sp.Block(1, 1, 1, 1).Lock(false);
  EXPECT_TRUE(sp.view()->model()->flags(sp.view()->model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(GridSpread, NumberAndCheckBoxCellsShowWhatTheUserSees) {
  sp.SetMaxCols(3);
  sp.SetMaxRows(4);
  sp.Block(1, -1, 1, -1).CellType(CellType::Number).TypeNumberSeparator(true).TypeHAlign(HAlign::Right);
  sp.Block(2, -1, 2, -1).CellType(CellType::Number).TypeNumberDecimals(2).TypeNumberSeparator(true);
  sp.Block(3, -1, 3, -1).CellType(CellType::CheckBox).TypeCheckText(QStringLiteral("완결"));

  struct Case {
    int col;
    QString in, shown, value;
  };
  const Case cases[] = {
      {1, "1234567", "1,234,567", "1234567"},
      {1, "-9,999,999,999", "-9,999,999,999", "-9999999999"},
      {1, "1234.5", "1,235", "1235"},
      {1, "", "", ""},
      {1, "미정", "미정", "미정"},  // not a number: shown as it is
      {2, "1234.5", "1,234.50", "1234.50"},
      // whole numbers as they come from the database: the digits laid out as a double would give them
      {1, "0050000", "50,000", "50000"},
      {1, " 42 ", "42", "42"},
      {1, "-1234", "-1,234", "-1234"},
      {1, "0", "0", "0"},
      {1, "999999999999999", "999,999,999,999,999", "999999999999999"},
      {2, "1234", "1,234.00", "1234.00"},
      {2, "-7", "-7.00", "-7.00"},
  };
  for (const Case& c : cases) {
    sp.SetText(c.col, 1, c.in);
    EXPECT_EQ(sp.GetText(c.col, 1), c.shown) << c.in.toStdString();
    EXPECT_EQ(Shown(c.col, 1).toString(), c.shown) << c.in.toStdString();
    EXPECT_EQ(sp.Value(c.col, 1), c.value) << c.in.toStdString();
  }

  sp.SetText(3, 1, QStringLiteral("1"));
  sp.SetText(3, 2, QStringLiteral("0"));
  EXPECT_EQ(Shown(3, 1, Qt::CheckStateRole).toInt(), int(Qt::Checked));
  EXPECT_EQ(Shown(3, 2, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
  EXPECT_EQ(Shown(3, 1).toString(), QStringLiteral("완결"));  // the caption beside the box
  EXPECT_EQ(sp.GetText(3, 1), QStringLiteral("1"));
  EXPECT_EQ(sp.GetText(3, 3), QStringLiteral("0"));  // never set: unchecked
  EXPECT_EQ(sp.Format(3, 4).checkText, QStringLiteral("완결"));
  EXPECT_FALSE(Shown(1, 1, Qt::CheckStateRole).isValid());
}

TEST_F(GridSpread, SortRowsNumbersTextsAndEmptyCarryTheirTagsAndFormats) {
  sp.SetMaxCols(2);
  sp.SetMaxRows(6);
  const QStringList keys = {"1,200", "가나", "", "99", "1,200", "abc"};
  for (int r = 1; r <= 6; ++r) {
    sp.SetText(1, r, keys[r - 1]);
    sp.SetText(2, r, QString::number(r));
    sp.SetCellTag(1, r, QStringLiteral("k%1").arg(r));
  }
  sp.Cell(2, 4).BackColor(QColor(Qt::red));  // the row of "99"
  sp.SortRows({{1, true}});
  QStringList order;
  for (int r = 1; r <= 6; ++r) order << sp.GetText(2, r);
  // empty, numbers by value (stable for equal ones), then texts
  EXPECT_EQ(order, QStringList({"3", "4", "1", "5", "6", "2"}));
  EXPECT_EQ(sp.CellTag(1, 2), QStringLiteral("k4"));
  EXPECT_EQ(sp.Format(2, 2).backColor, QColor(Qt::red));
  EXPECT_EQ(Shown(1, 2).toString(), QStringLiteral("99"));

  // Descending with a second key, on part of the rows only.
  sp.SortRows({{1, false}, {2, false}}, 2, 5);
  order.clear();
  for (int r = 1; r <= 6; ++r) order << sp.GetText(2, r);
  EXPECT_EQ(order, QStringList({"3", "6", "5", "1", "4", "2"}));
}

TEST_F(GridSpread, InsertAndDeleteRowsAndColumns) {
  Fill(3, 4);
  sp.SetCellTag(1, 2, QStringLiteral("t2"));
  sp.Cell(1, 2).FontBold(true);

  // Insert keeps the row count: the last row falls off.
  sp.InsertRows(2, 1);
  EXPECT_EQ(sp.MaxRows(), 4);
  EXPECT_EQ(sp.GetText(1, 2), QString());
  EXPECT_EQ(sp.GetText(1, 3), QStringLiteral("r2c1"));
  EXPECT_EQ(sp.CellTag(1, 3), QStringLiteral("t2"));
  EXPECT_TRUE(sp.Format(1, 3).fontBold);
  EXPECT_EQ(sp.GetText(1, 4), QStringLiteral("r3c1"));

  // Delete keeps the row count: an empty row comes in at the end.
  sp.DeleteRows(2, 1);
  EXPECT_EQ(sp.MaxRows(), 4);
  EXPECT_EQ(sp.GetText(1, 2), QStringLiteral("r2c1"));
  EXPECT_EQ(sp.GetText(1, 4), QString());

  // The growing and shrinking forms: a row at the top, as the order lists add one.
  sp.AddRows(1, 1);
  EXPECT_EQ(sp.MaxRows(), 5);
  EXPECT_EQ(sp.GetText(1, 1), QString());
  EXPECT_EQ(sp.GetText(1, 2), QStringLiteral("r1c1"));
  EXPECT_EQ(Shown(1, 2).toString(), QStringLiteral("r1c1"));
  sp.RemoveRows(1, 2);
  EXPECT_EQ(sp.MaxRows(), 3);
  EXPECT_EQ(sp.GetText(1, 1), QStringLiteral("r2c1"));
  sp.RemoveRows(2, 99);  // a count past the end removes to the end
  EXPECT_EQ(sp.MaxRows(), 1);

  // Columns move with their captions, widths and tags.
  sp.SetText(2, 0, QStringLiteral("B열"));
  sp.SetText(3, 0, QStringLiteral("C열"));
  sp.SetColWidth(3, 1500);
  sp.DeleteCols(2, 1);
  EXPECT_EQ(sp.MaxCols(), 3);
  EXPECT_EQ(sp.GetText(2, 0), QStringLiteral("C열"));
  EXPECT_EQ(sp.ColWidth(2), 1500);
  EXPECT_EQ(sp.GetText(2, 1), QStringLiteral("r2c3"));
  EXPECT_EQ(sp.GetText(3, 1), QString());
  sp.MoveCol(2, 1);
  EXPECT_EQ(sp.GetText(1, 0), QStringLiteral("C열"));
  EXPECT_EQ(sp.ColWidth(1), 1500);
  EXPECT_EQ(sp.view()->horizontalHeader()->sectionSize(0), 100);

  // Out of range: nothing happens.
  sp.DeleteRows(0, 1);
  sp.InsertRows(5, 1);
  sp.DeleteCols(9, 1);
  EXPECT_EQ(sp.MaxRows(), 1);
  EXPECT_EQ(sp.MaxCols(), 3);
}

TEST_F(GridSpread, WidthsHeightsHiddenColumnsAndSpans) {
  Fill(4, 3);
  sp.SetColWidth(1, 1500);
  EXPECT_EQ(sp.view()->horizontalHeader()->sectionSize(0), 100);
  sp.SetColWidthUnits(2, 10);
  EXPECT_EQ(sp.ColWidth(2), 10 * kTwipsPerWidthUnit);
  sp.SetColWidth(3, 0);  // a zero width hides the column
  EXPECT_TRUE(sp.view()->isColumnHidden(2));
  sp.SetColHidden(4, true);
  EXPECT_TRUE(sp.view()->isColumnHidden(3));
  EXPECT_EQ(sp.ColWidth(4), sp.ColWidth(-1));  // hiding keeps the width

  sp.SetRowHeightUnits(-1, 18);
  EXPECT_EQ(sp.RowHeight(2), 360);
  EXPECT_EQ(sp.view()->verticalHeader()->sectionSize(1), 24);
  sp.SetRowHeight(2, 600);
  EXPECT_EQ(sp.view()->verticalHeader()->sectionSize(1), 40);
  sp.SetRowHeight(0, 450);
  EXPECT_EQ(sp.view()->horizontalHeader()->height(), 30);

  sp.AddCellSpan(1, 2, 2, 1);
  EXPECT_EQ(sp.view()->columnSpan(1, 0), 2);
  ASSERT_EQ(sp.Spans().size(), 1u);
  sp.RemoveCellSpan(1, 2);
  EXPECT_EQ(sp.view()->columnSpan(1, 0), 1);

  // A caption over two columns, a button cell and a grid without the active-cell highlight all draw.
  sp.SetText(1, 0, QStringLiteral("새로운지역"));
  sp.AddCellSpan(1, 0, 2, 1);
  sp.Cell(2, 1).CellType(CellType::Button).TypeButtonText(QStringLiteral("추가"));
  sp.SetActiveCellHighlightStyle(0);
  sp.SetActiveCell(2, 1);
  EXPECT_FALSE(sp.grab().toImage().isNull());
}

TEST_F(GridSpread, CopyToAnotherGridIsExactAndIndependent) {
  Fill(5, 4);
  sp.SetText(1, 0, QStringLiteral("거래처"));
  sp.SetCellTag(1, 0, QStringLiteral("1"));
  sp.SetCellTag(1, 3, QStringLiteral("20261214-0003"));
  sp.Block(2, -1, 2, -1).CellType(CellType::Number).TypeNumberSeparator(true).TypeHAlign(HAlign::Right);
  sp.SetText(2, 1, QStringLiteral("1234567"));
  sp.Block(-1, 2, -1, 2).BackColor(VbColor(12644607)).FontBold(true);
  sp.Block(3, 1, 4, 3).ForeColor(QColor(Qt::blue)).Lock(true);
  sp.Block(5, -1, 5, -1).CellType(CellType::CheckBox).TypeCheckText(QStringLiteral("선택"));
  sp.SetText(5, 2, QStringLiteral("1"));
  sp.Cell(4, 4).CellType(CellType::Button).TypeButtonText(QStringLiteral("삭제"));
  sp.SetColWidth(1, 2000);
  sp.SetColWidth(3, 0);
  sp.SetColHidden(4, true);
  sp.SetRowHeight(3, 500);
  sp.AddCellSpan(1, 4, 2, 1);
  sp.SetOperationMode(OperationMode::ExtendedSelect);
  sp.SetColHeadersShow(false);
  sp.SetScrollBars(ScrollBars::Vertical);
  sp.SetRowHeadersAutoText(HeaderAutoText::Blank);
  sp.SetUserColMove(true);
  sp.Print().header = QStringLiteral("/c/fn\"굴림체\"/fz\"20\"운송현황");
  sp.Print().footer = QStringLiteral("/c/p // /pc");
  sp.Print().printType = 3;
  QFont gulim(QStringLiteral("NanumGothicCoding"), 11);
  sp.setFont(gulim);

  Spread target;
  target.SetMaxCols(9);  // whatever the target held goes
  target.SetMaxRows(9);
  target.SetText(9, 9, QStringLiteral("old"));
  target.Block(-1, -1, -1, -1).BackColor(QColor(Qt::green));
  target.resize(800, 500);
  target.show();
  sp.CopyTo(target);
  QApplication::processEvents();

  ASSERT_EQ(target.MaxRows(), 4);
  ASSERT_EQ(target.MaxCols(), 5);
  auto* ms = sp.view()->model();
  auto* mt = target.view()->model();
  for (int r = 0; r <= 4; ++r)
    for (int c = 0; c <= 5; ++c) {
      SCOPED_TRACE(testing::Message() << "col " << c << " row " << r);
      EXPECT_EQ(target.GetText(c, r), sp.GetText(c, r));
      EXPECT_EQ(target.Value(c, r), sp.Value(c, r));
      EXPECT_EQ(target.CellTag(c, r), sp.CellTag(c, r));
      EXPECT_TRUE(target.Format(c, r) == sp.Format(c, r));
      if (r >= 1 && c >= 1) {
        for (int role : {int(Qt::DisplayRole), int(Qt::BackgroundRole), int(Qt::ForegroundRole), int(Qt::FontRole),
                         int(Qt::TextAlignmentRole), int(Qt::CheckStateRole)})
          EXPECT_EQ(mt->data(mt->index(r - 1, c - 1), role), ms->data(ms->index(r - 1, c - 1), role)) << role;
        EXPECT_EQ(mt->flags(mt->index(r - 1, c - 1)), ms->flags(ms->index(r - 1, c - 1)));
      }
    }
  for (int c = 0; c <= 5; ++c) {
    EXPECT_EQ(target.ColWidth(c), sp.ColWidth(c));
    EXPECT_EQ(target.ColHidden(c), sp.ColHidden(c));
    if (c > 0) {
      EXPECT_EQ(target.view()->isColumnHidden(c - 1), sp.view()->isColumnHidden(c - 1));
    }
  }
  for (int r = 0; r <= 4; ++r) EXPECT_EQ(target.RowHeight(r), sp.RowHeight(r));
  EXPECT_EQ(target.view()->verticalHeader()->sectionSize(2), sp.view()->verticalHeader()->sectionSize(2));
  EXPECT_EQ(target.Spans(), sp.Spans());
  EXPECT_EQ(target.view()->columnSpan(3, 0), 2);
  EXPECT_EQ(target.OperationMode(), OperationMode::ExtendedSelect);
  EXPECT_EQ(target.view()->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_FALSE(target.ColHeadersShow());
  EXPECT_FALSE(target.view()->horizontalHeader()->isVisible());
  EXPECT_EQ(target.ScrollBars(), ScrollBars::Vertical);
  EXPECT_EQ(target.RowHeadersAutoText(), HeaderAutoText::Blank);
  EXPECT_TRUE(target.UserColMove());
  EXPECT_TRUE(target.Print() == sp.Print());
  EXPECT_EQ(target.font(), gulim);

  // The copy is independent, and later formatting of the copy still wins over copied formats.
  sp.SetText(1, 1, QStringLiteral("changed"));
  EXPECT_EQ(target.GetText(1, 1), QStringLiteral("r1c1"));
  target.Cell(1, 2).BackColor(QColor(Qt::yellow));
  EXPECT_EQ(target.Format(1, 2).backColor, QColor(Qt::yellow));
  target.SetMaxRows(6);
  EXPECT_EQ(target.Format(2, 6).cellType, CellType::Number);

  // A data-only snapshot carries size, texts and tags, and leaves the target's formatting.
  Spread plain;
  plain.Block(-1, -1, -1, -1).BackColor(QColor(Qt::green));
  plain.Load(sp.Save(true));
  EXPECT_EQ(plain.MaxRows(), 4);
  EXPECT_EQ(plain.GetText(1, 1), QStringLiteral("changed"));
  EXPECT_EQ(plain.CellTag(1, 3), QStringLiteral("20261214-0003"));
  EXPECT_EQ(plain.Format(1, 2).backColor, QColor(Qt::green));
  EXPECT_EQ(plain.Format(2, 1).cellType, CellType::Edit);
}

TEST_F(GridSpread, ReDrawOffStillKeepsTheViewInStep) {
  sp.SetReDraw(false);
  Fill(2, 3);
  sp.Cell(1, 1).FontBold(true);
  EXPECT_EQ(sp.view()->model()->rowCount(), 3);
  sp.SetReDraw(true);
  EXPECT_EQ(Shown(2, 3).toString(), QStringLiteral("r3c2"));
  EXPECT_TRUE(Shown(1, 1, Qt::FontRole).value<QFont>().bold());
}

// ---- text files ----

namespace {

// Reads a file written by the export back into rows of cells (quotes as in CSV).
QList<QStringList> ParseDelimited(const QByteArray& bytes, QChar sep) {
  QString s = QString::fromUtf8(bytes);
  QList<QStringList> rows;
  QStringList row;
  QString cell;
  bool quoted = false;
  for (int i = 0; i < s.size(); ++i) {
    const QChar ch = s[i];
    if (quoted) {
      if (ch == '"' && i + 1 < s.size() && s[i + 1] == '"') cell += '"', ++i;
      else if (ch == '"') quoted = false;
      else cell += ch;
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == sep) {
      row << cell, cell.clear();
    } else if (ch == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      row << cell, cell.clear();
      rows << row, row.clear();
      ++i;
    } else {
      cell += ch;
    }
  }
  return rows;
}

}  // namespace

TEST_F(GridSpread, ExportToTextFileWritesUtf8CsvAndReadsBack) {
  QTemporaryDir dir;
  sp.SetMaxCols(4);
  sp.SetMaxRows(3);
  const QStringList captions = {"거래처", "금액", "숨김", "비고"};
  for (int c = 1; c <= 4; ++c) sp.SetText(c, 0, captions[c - 1]);
  sp.Block(2, -1, 2, -1).CellType(CellType::Number).TypeNumberSeparator(true);
  const QString cells[3][4] = {
      {"(주)베로탄, 서울", "1234567", "secret", "그는 \"빨리\" 라고"},
      {"두줄\r\n메모", "-50", "x", ""},
      {"plain", "", "y", "끝"},
  };
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) sp.SetText(c, r, cells[r - 1][c - 1]);
  sp.SetColWidth(3, 0);  // hidden columns leave the export

  const QString file = dir.filePath("운송현황.csv");
  ASSERT_TRUE(sp.ExportToTextFile(file, "", ",", "\r", 9, dir.filePath("delimiters.log")));
  const QByteArray bytes = ReadAll(file);
  const QByteArray expected =
      "\xEF\xBB\xBF"
      "거래처,금액,비고\r\n"
      "\"(주)베로탄, 서울\",\"1,234,567\",\"그는 \"\"빨리\"\" 라고\"\r\n"
      "\"두줄\r\n메모\",-50,\r\n"
      "plain,,끝\r\n";
  EXPECT_EQ(bytes, expected);

  const auto rows = ParseDelimited(bytes.mid(3), ',');
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], QStringList({"거래처", "금액", "비고"}));
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(rows[r][0], sp.GetText(1, r));
    EXPECT_EQ(rows[r][1], sp.GetText(2, r));
    EXPECT_EQ(rows[r][2], sp.GetText(4, r));
  }

  // Values instead of the shown numbers, no captions, every cell enclosed in the given delimiter.
  const QString raw = dir.filePath("raw.txt");
  ASSERT_TRUE(sp.ExportToTextFile(raw, "'", ";", "|", 0));
  EXPECT_EQ(ReadAll(raw), QByteArray("\xEF\xBB\xBF'(주)베로탄, 서울';'1234567';'그는 \"빨리\" 라고'|"
                                     "'두줄\r\n메모';'-50';''|'plain';'';'끝'|"));

  // A file that cannot be written: false, and the reason goes to the log.
  const QString log = dir.filePath("delimiters.log");
  EXPECT_FALSE(sp.ExportToTextFile(dir.filePath("없는폴더/a.csv"), "", ",", "\r", 9, log));
  EXPECT_TRUE(QString::fromUtf8(ReadAll(log)).contains(QStringLiteral("없는폴더")));
}

// The file is written through a buffer of its own: a cell longer than the buffer, rows across many
// flushes, a delimiter of several characters and a cell delimiter inside a cell all come out whole.
TEST_F(GridSpread, ExportWritesCellsLongerThanItsBufferAndLongDelimiters) {
  QTemporaryDir dir;
  const int rows = 3000;
  sp.SetMaxCols(3);
  sp.SetMaxRows(rows);
  sp.Block(2, -1, 2, -1).CellType(CellType::Number).TypeNumberSeparator(true).TypeNumberDecimals(2);
  const QString huge = QString(60000, QChar(u'가')) + QStringLiteral("<>끝");  // 180 KB as UTF-8
  QByteArray expected = "\xEF\xBB\xBF";
  for (int r = 1; r <= rows; ++r) {
    const QString text = r == 7 ? huge : QStringLiteral("행<>%1's").arg(r);
    sp.SetText(1, r, text);
    sp.SetText(2, r, QString::number(-1000LL * r));
    sp.SetText(3, r, r % 2 ? QStringLiteral("2.5") : QString());
    QString line = "'" + QString(text).replace("'", "''") + "'<>'" + sp.GetText(2, r) + "'<>'" + sp.GetText(3, r) + "'";
    expected += line.toUtf8() + "#";
  }
  const QString file = dir.filePath("long.txt");
  ASSERT_TRUE(sp.ExportToTextFile(file, "'", "<>", "#", 8));
  const QByteArray bytes = ReadAll(file);
  EXPECT_EQ(bytes.size(), expected.size());
  EXPECT_TRUE(bytes == expected);
  EXPECT_EQ(sp.GetText(2, 3), QStringLiteral("-3,000.00"));

  // Without a cell delimiter a cell is quoted only when it holds the column delimiter.
  ASSERT_TRUE(sp.ExportToTextFile(file, "", "<>", "#", 8));
  const QByteArray plain = ReadAll(file);
  EXPECT_TRUE(plain.startsWith("\xEF\xBB\xBF\"행<>1's\"<>-1,000.00<>2.5#\"행<>2's\"<>-2,000.00<>#"));
  EXPECT_TRUE(plain.contains("#\"" + huge.toUtf8() + "\"<>"));
}

TEST_F(GridSpread, SaveTabFileWritesTabSeparatedRows) {
  QTemporaryDir dir;
  sp.SetMaxCols(3);
  sp.SetMaxRows(2);
  sp.SetText(1, 0, QStringLiteral("날짜"));  // captions are not part of the tab file
  sp.Block(2, -1, 2, -1).CellType(CellType::Number).TypeNumberSeparator(true);
  sp.SetText(1, 1, QStringLiteral("2026-12-14"));
  sp.SetText(2, 1, QStringLiteral("15000"));
  sp.SetText(3, 1, QStringLiteral("탭\t안의, 값"));
  sp.SetText(1, 2, QStringLiteral("적립금"));
  sp.SetText(3, 2, QStringLiteral("\"인용\""));
  const QString file = dir.filePath("적립금관리.xls");
  ASSERT_TRUE(sp.SaveTabFile(file));
  const QByteArray bytes = ReadAll(file);
  EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF"
                              "2026-12-14\t15,000\t\"탭\t안의, 값\"\r\n"
                              "적립금\t\t\"\"\"인용\"\"\"\r\n"));
  const auto rows = ParseDelimited(bytes.mid(3), '\t');
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][2], QStringLiteral("탭\t안의, 값"));
  EXPECT_EQ(rows[1][2], QStringLiteral("\"인용\""));
  EXPECT_FALSE(sp.SaveTabFile(dir.filePath("없는폴더/x.xls")));
}

// ---- growing row by row ----

// The order lists add each record as a new top row of a growing grid; the grid must end as the one a
// fill sized once gives, and each step must cost the same however many rows stand below.
TEST_F(GridSpread, RowsGrownOneByOneOnTopEqualAGridSizedOnce) {
  constexpr int kRows = 100000, kCols = 4;
  const QColor status[] = {QColor(Qt::red), QColor(Qt::blue), QColor(0x80, 0x80, 0)};
  auto prepare = [](Spread& g) {
    g.SetMaxRows(0);
    g.SetMaxCols(kCols);
    g.Block(3, -1, 3, -1).CellType(CellType::Number).TypeNumberSeparator(true);
  };
  // Record i (from 1) into a row, as the lists write one.
  auto write = [&](Spread& g, int row, int i) {
    g.SetText(0, row, QString::number(i));
    g.SetText(1, row, QStringLiteral("2024-%1").arg(i));
    if (i % 3) g.SetText(2, row, QStringLiteral("상차지 %1").arg(i % 97));
    g.SetText(3, row, QString::number(qint64(i) * 1000));
    g.SetCellTag(1, row, QStringLiteral("k%1").arg(i));
    g.Block(1, row, kCols, row).ForeColor(status[i % 3]);
    if (i % 5 == 0) g.Block(1, row, kCols, row).ForeColor(QColor(Qt::darkGreen));  // unread
    if (i % 7 == 0) g.Cell(2, row).BackColor(QColor(Qt::yellow));
  };
  prepare(sp);
  for (int i = 1; i <= kRows; ++i) {
    sp.SetMaxRows(sp.MaxRows() + 1);
    sp.InsertRows(1, 1);
    write(sp, 1, i);
  }
  Spread once;
  prepare(once);
  once.SetMaxRows(kRows);
  for (int i = 1; i <= kRows; ++i) write(once, kRows - i + 1, i);
  QApplication::processEvents();

  ASSERT_EQ(sp.MaxRows(), kRows);
  ASSERT_EQ(sp.view()->model()->rowCount(), kRows);
  int differing = 0;
  for (int r = 1; r <= kRows && differing < 5; ++r)
    for (int c = 0; c <= kCols; ++c)
      if (sp.GetText(c, r) != once.GetText(c, r) || sp.CellTag(c, r) != once.CellTag(c, r) ||
          !(sp.Format(c, r) == once.Format(c, r))) {
        ADD_FAILURE() << "col " << c << " row " << r;
        ++differing;
      }
  EXPECT_EQ(sp.GetText(0, 1), QString::number(kRows));
  EXPECT_EQ(sp.GetText(3, kRows), QStringLiteral("1,000"));
  EXPECT_EQ(Shown(4, kRows - 4, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::darkGreen));  // record 5
  EXPECT_EQ(Shown(2, kRows - 6, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));     // record 7
  EXPECT_EQ(Shown(1, kRows - 1, Qt::ForegroundRole).value<QBrush>().color(), status[2]);              // record 2
}

// Rows coloured one after another with a few colours, as lists colour their rows: whatever was set last
// on a cell still shows there, whether a colour met on other rows before, a column, a cell or a copy.
TEST_F(GridSpread, RowColoursGivenRowAfterRowKeepWhatWasSetLast) {
  Fill(4, 6);
  const QColor red(Qt::red), blue(Qt::blue), green(Qt::green), gray(Qt::gray), yellow(Qt::yellow), black(Qt::black);
  for (int r = 1; r <= 6; ++r) sp.Block(1, r, 4, r).ForeColor(r % 2 ? red : blue);
  sp.Block(1, 3, 4, 3).ForeColor(green);  // a second colour on a row
  sp.Block(2, -1, 2, -1).ForeColor(gray);  // a column after the rows
  sp.Block(1, 5, 4, 5).ForeColor(red);     // a colour of earlier rows, given again after the column
  sp.Cell(4, 6).ForeColor(yellow);
  sp.Block(1, 6, 4, 6).ForeColor(blue);  // after a cell's own colour
  sp.Block(1, 2, 4, 2).ForeColor(red);
  sp.Cell(1, 2).ForeColor(black);  // a cell after its row
  Spread copy;
  sp.CopyTo(copy);
  copy.Block(1, 1, 4, 1).ForeColor(green);  // the copy's rows are its own
  auto fores = [](const Spread& g, int row) {
    QString s;
    for (int c = 1; c <= 4; ++c) {
      const QColor f = g.Format(c, row).foreColor;
      s += f == QColor(Qt::red)     ? 'R'
           : f == QColor(Qt::blue)  ? 'B'
           : f == QColor(Qt::green) ? 'G'
           : f == QColor(Qt::gray)  ? '-'
           : f == QColor(Qt::black) ? 'K'
                                    : '?';
    }
    return s;
  };
  const QStringList want{"R-RR", "KRRR", "G-GG", "B-BB", "RRRR", "BBBB"};
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(fores(sp, r), want[r - 1]) << r;
  EXPECT_EQ(fores(copy, 1), "GGGG");
  for (int r = 2; r <= 6; ++r) EXPECT_EQ(fores(copy, r), want[r - 1]) << r;
  (void)yellow;
}

// A colour given to part of a row stays with those cells when columns move, come, go or are cut off,
// and rows with their own height keep it in the view when rows are inserted above them.
TEST_F(GridSpread, RowColoursFollowTheirCellsAndRowHeightsTheirRows) {
  Fill(4, 4);
  sp.Block(1, 2, 3, 2).BackColor(QColor(Qt::red));
  sp.Block(2, 2, 4, 3).FontBold(true);
  auto backs = [&](int row) {
    QString s;
    for (int c = 1; c <= sp.MaxCols(); ++c) s += sp.Format(c, row).backColor == QColor(Qt::red) ? 'R' : '.';
    return s;
  };
  EXPECT_EQ(backs(2), QStringLiteral("RRR."));
  EXPECT_FALSE(sp.Format(1, 3).fontBold);
  EXPECT_TRUE(sp.Format(4, 3).fontBold);
  sp.InsertCols(2, 1);
  EXPECT_EQ(backs(2), QStringLiteral("R.RR"));
  EXPECT_FALSE(sp.Format(2, 3).fontBold);
  sp.MoveCol(1, 4);
  EXPECT_EQ(backs(2), QStringLiteral(".RRR"));
  sp.DeleteCols(2, 1);
  EXPECT_EQ(backs(2), QStringLiteral(".RR."));
  sp.SetMaxCols(2);
  sp.SetMaxCols(4);
  EXPECT_EQ(backs(2), QStringLiteral(".R.."));
  sp.SortRows({{2, false}});  // by the texts of rows 4, 3, 2, 1: the coloured row comes third
  EXPECT_EQ(backs(3), QStringLiteral(".R.."));

  sp.SetRowHeight(2, 600);
  sp.SetRowHidden(3, true);
  sp.InsertRows(1, 1);
  auto* vh = sp.view()->verticalHeader();
  EXPECT_EQ(vh->sectionSize(1), 24);
  EXPECT_EQ(vh->sectionSize(2), 40);
  EXPECT_FALSE(sp.view()->isRowHidden(2));
  EXPECT_TRUE(sp.view()->isRowHidden(3));
  EXPECT_TRUE(sp.RowHidden(4));
  sp.DeleteRows(1, 2);
  EXPECT_EQ(vh->sectionSize(0), 40);
  EXPECT_TRUE(sp.view()->isRowHidden(1));
  EXPECT_FALSE(sp.view()->isRowHidden(2));
  sp.SetRowHeightUnits(-1, 15);  // a new default for every row, the hidden one stays hidden
  EXPECT_EQ(vh->sectionSize(0), 20);
  EXPECT_TRUE(sp.view()->isRowHidden(1));
  sp.SetRowHidden(2, false);
  EXPECT_EQ(vh->sectionSize(1), 20);
}
