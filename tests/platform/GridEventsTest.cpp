// The grid's events, raised by real mouse and key input on the offscreen widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "platform/grid/Spread.h"

using namespace grid;

namespace {

// Each test gets a fresh grid of 5 columns by 30 rows, 700 by 400 pixels, shown offscreen. Every
// grid signal is logged as a string such as "Click 3,2", so a test can compare the whole order of
// events at once.
class GridEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    sp.resize(700, 400);
    sp.SetMaxCols(5);
    sp.SetMaxRows(30);
    // Each cell holds its own address as "column-row". For example, cell (2,7) holds "2-7", so
    // later checks can tell where text has moved to.
    for (int r = 1; r <= 30; ++r)
      for (int c = 1; c <= 5; ++c) sp.SetText(c, r, QStringLiteral("%1-%2").arg(c).arg(r));
    sp.show();
    // The pending show and layout events are handled first, so that CellRect and childAt give real
    // positions once the tests start.
    QApplication::processEvents();
    // The handlers are connected only after the fill, so the 150 SetText calls above leave the log
    // empty.
    QObject::connect(&sp, &Spread::Click, [this](int c, int r) { log << QStringLiteral("Click %1,%2").arg(c).arg(r); });
    QObject::connect(&sp, &Spread::DblClick, [this](int c, int r) { log << QStringLiteral("DblClick %1,%2").arg(c).arg(r); });
    QObject::connect(&sp, &Spread::Change, [this](int c, int r) { log << QStringLiteral("Change %1,%2").arg(c).arg(r); });
    QObject::connect(&sp, &Spread::EditChange, [this](int c, int r) { log << QStringLiteral("EditChange %1,%2").arg(c).arg(r); });
    QObject::connect(&sp, &Spread::ButtonClicked, [this](int c, int r, int down) {
      log << QStringLiteral("ButtonClicked %1,%2,%3").arg(c).arg(r).arg(down);
    });
    // Every leave is logged before it is answered. The answer comes from refuseLeave, so a test
    // can switch refusal on and off between steps.
    QObject::connect(&sp, &Spread::LeaveCell, [this](int c, int r, int nc, int nr, bool& cancel) {
      log << QStringLiteral("LeaveCell %1,%2>%3,%4").arg(c).arg(r).arg(nc).arg(nr);
      cancel = refuseLeave;
    });
  }

  // Where a grid point lies in the child widget that receives the mouse there.
  QWidget* Target(QPoint p, QPoint* local) {
    // The point must lie over a cell, a header or the corner, so that childAt finds the viewport
    // or header that really takes the mouse there.
    QWidget* w = sp.childAt(p);
    *local = w->mapFrom(&sp, p);
    return w;
  }
  void ClickCell(int col, int row, Qt::KeyboardModifiers m = {}) {
    QPoint local;
    QWidget* w = Target(sp.CellRect(col, row).center(), &local);
    QTest::mouseClick(w, Qt::LeftButton, m, local);
  }
  // The event is built by hand because it has to carry both the button that changed and the
  // buttons still held. A move then reports the left button held, as a drag needs.
  static void Send(QWidget* w, QEvent::Type t, QPoint local, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(t, QPointF(local), QPointF(w->mapToGlobal(local)), b, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // A drag on the column header with the left button held, as a user makes it.
  void DragHeader(QPoint from, QPoint to) {
    // A header takes its mouse input on its viewport, not on the header widget.
    QWidget* hv = sp.view()->horizontalHeader()->viewport();
    Send(hv, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const QPoint mid = (from + to) / 2;
    // The drag passes through a midpoint before it reaches its end, so the header sees two moves
    // with the button held, as in a real drag.
    Send(hv, QEvent::MouseMove, mid, Qt::NoButton, Qt::LeftButton);
    Send(hv, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(hv, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  // This returns null while no editor is open, which the tests check before typing.
  QLineEdit* Editor() { return sp.view()->viewport()->findChild<QLineEdit*>(); }

  Spread sp;
  QStringList log;
  bool refuseLeave = false;
};

}  // namespace

// The headers and the corner report column or row 0. Only the first click asks LeaveCell, because
// clicking a header leaves the active cell at 3,2.
TEST_F(GridEvents, ClicksReportTheCellIncludingHeadersAndCorner) {
  sp.SetActiveCell(1, 1);
  ClickCell(3, 2);
  ClickCell(2, 0);  // column header
  ClickCell(0, 4);  // row header
  ClickCell(0, 0);  // the corner
  EXPECT_EQ(log, QStringList({"LeaveCell 1,1>3,2", "Click 3,2", "Click 2,0", "Click 0,4", "Click 0,0"}));
  EXPECT_EQ(sp.ActiveCol(), 3);
  EXPECT_EQ(sp.ActiveRow(), 2);
  EXPECT_EQ(sp.Col(), 3);
  EXPECT_EQ(sp.Row(), 2);

  // The log is cleared so that the double click's own entries can be checked on their own.
  log.clear();
  QPoint local;
  QWidget* w = Target(sp.CellRect(4, 5).center(), &local);
  QTest::mouseDClick(w, Qt::LeftButton, {}, local);
  EXPECT_TRUE(log.contains("DblClick 4,5"));
}

// MouseDown reports button 2 for the right button and shift 2 for Ctrl. Its x and y are in twips,
// and CellAtTwips must turn them back into the clicked cell, headers included.
TEST_F(GridEvents, MouseEventsCarryTwipsThatTheHitTestTurnsIntoCells) {
  std::vector<QPoint> downs, ups;
  QObject::connect(&sp, &Spread::MouseDown, [&](int button, int shift, int x, int y) {
    EXPECT_EQ(button, 2);
    EXPECT_EQ(shift, 2);  // Ctrl
    downs.push_back(sp.CellAtTwips(x, y));
  });
  QObject::connect(&sp, &Spread::MouseUp, [&](int, int, int x, int y) { ups.push_back(sp.CellAtTwips(x, y)); });
  for (QPoint cell : {QPoint(2, 3), QPoint(5, 0), QPoint(0, 7)}) {
    QPoint local;
    QWidget* w = Target(sp.CellRect(cell.x(), cell.y()).center(), &local);
    QTest::mouseClick(w, Qt::RightButton, Qt::ControlModifier, local);
  }
  // Moving over the grid without a button held reports the position too.
  std::vector<QPoint> moves;
  QObject::connect(&sp, &Spread::MouseMove, [&](int button, int, int x, int y) {
    EXPECT_EQ(button, 0);
    moves.push_back(sp.CellAtTwips(x, y));
  });
  QPoint local;
  QWidget* w = Target(sp.CellRect(4, 6).center(), &local);
  // This move carries no button, and MouseMove must still report it, with button 0.
  Send(w, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], QPoint(4, 6));

  ASSERT_EQ(downs.size(), 3u);
  EXPECT_EQ(downs[0], QPoint(2, 3));
  EXPECT_EQ(downs[1], QPoint(5, 0));
  EXPECT_EQ(downs[2], QPoint(0, 7));
  EXPECT_EQ(ups, downs);

  // Below the last row and outside the grid there is no cell.
  sp.SetMaxRows(2);
  QApplication::processEvents();
  const QRect last = sp.CellRect(1, 2);
  // A point 30 pixels below the last of the 2 rows hits no row, so the row comes back as -1.
  EXPECT_EQ(sp.CellAt(QPoint(last.center().x(), last.bottom() + 30)).y(), -1);
  EXPECT_EQ(sp.CellAt(QPoint(-5, -5)), QPoint(-1, -1));
}

// With refusal on, the click still raises Click, but the active cell and its selection stay at
// 2,2. The Down key is asked about too, as 2,2>2,3, and is refused as well.
TEST_F(GridEvents, LeaveCellCancelKeepsTheActiveCell) {
  sp.SetActiveCell(2, 2);
  refuseLeave = true;
  ClickCell(4, 6);
  QTest::keyClick(sp.view(), Qt::Key_Down);
  EXPECT_EQ(log, QStringList({"LeaveCell 2,2>4,6", "Click 4,6", "LeaveCell 2,2>2,3"}));
  EXPECT_EQ(sp.ActiveCol(), 2);
  EXPECT_EQ(sp.ActiveRow(), 2);
  // Model indexes are zero-based: index(1,1) is cell 2,2, and index(5,3) is cell 4,6.
  EXPECT_TRUE(sp.view()->selectionModel()->isSelected(sp.view()->model()->index(1, 1)));
  EXPECT_FALSE(sp.view()->selectionModel()->isSelected(sp.view()->model()->index(5, 3)));

  refuseLeave = false;
  QTest::keyClick(sp.view(), Qt::Key_Right);
  EXPECT_EQ(log.last(), QStringLiteral("LeaveCell 2,2>3,2"));
  EXPECT_EQ(sp.ActiveCol(), 3);

  // Rows taken away under the active cell are no move of the user's: nothing is asked.
  sp.SetActiveCell(1, 25);
  // Refusal is on here, so any LeaveCell raised by shrinking the grid under the active cell at
  // 1,25 would show up in the log.
  log.clear();
  refuseLeave = true;
  sp.SetMaxRows(10);
  sp.SetMaxCols(0);
  EXPECT_TRUE(log.isEmpty()) << log.join("; ").toStdString();
}

// The view hears of added rows once per turn of the event loop; whatever reaches for rows before that
// (the user's keys and clicks, the program's moves, heights, spans) finds every row there already.
TEST_F(GridEvents, RowsAddedInThisTurnAreThereForTheUserAndTheProgram) {
  // findChild reaches the view that keys are actually sent to, so the test sees it without going
  // through view().
  auto* view = sp.findChild<QTableView*>();  // the view as keys reach it, not through view()
  sp.SetMaxRows(3);
  QApplication::processEvents();
  sp.SetActiveCell(1, 3);
  log.clear();
  // Each pass adds a row and inserts one at row 1, so the earlier texts move down. After 3 passes
  // there are 6 rows, with "new 3" in row 1, "new 2" in row 2 and "new 1" in row 3.
  for (int i = 1; i <= 3; ++i) {
    sp.SetMaxRows(sp.MaxRows() + 1);
    sp.InsertRows(1, 1);
    sp.SetText(1, 1, QStringLiteral("new %1").arg(i));
  }
  sp.SetMaxRows(8);
  // Ctrl+End goes to the last column of the last row, 5,8, although rows 7 and 8 were added in
  // this same turn.
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(log, QStringList({"LeaveCell 1,3>5,8"}));
  EXPECT_EQ(sp.ActiveRow(), 8);
  EXPECT_EQ(sp.GetText(1, 1), QStringLiteral("new 3"));

  sp.SetMaxRows(9);
  ClickCell(2, 9);
  EXPECT_EQ(log.last(), QStringLiteral("Click 2,9"));
  EXPECT_EQ(sp.CellAt(sp.CellRect(2, 9).center()), QPoint(2, 9));

  sp.SetMaxRows(11);
  sp.SetRowHeight(10, 600);
  sp.AddCellSpan(1, 11, 2, 1);
  // 600 twips at 15 twips a pixel is 40 pixels. View row 9 is grid row 10.
  EXPECT_EQ(view->rowHeight(9), 40);
  // View row 10, column 0 is grid cell 1,11, where the span of 2 columns starts.
  EXPECT_EQ(view->columnSpan(10, 0), 2);
  sp.SetActiveCell(3, 11);
  EXPECT_EQ(view->currentIndex().row(), 10);

  // Rows go from the view at once, whether it heard of them or not.
  sp.SetMaxRows(15);
  // Growing to 15 and then shrinking to 13 in the same turn must not leave the view with more rows
  // than the grid has.
  sp.SetMaxRows(13);
  EXPECT_LE(view->model()->rowCount(), 13);
  sp.SetMaxRows(2);
  EXPECT_EQ(view->model()->rowCount(), 2);
  QApplication::processEvents();
  EXPECT_EQ(view->model()->rowCount(), 2);
  // Row 2 still holds the "new 2" placed by the loop, so shrinking the grid removed rows only from
  // the end.
  EXPECT_EQ(sp.GetText(1, 2), QStringLiteral("new 2"));
  sp.SetMaxRows(4);
  QApplication::processEvents();
  EXPECT_EQ(view->model()->rowCount(), 4);
  // Row 4 comes back empty, so rows that were removed lost their text.
  EXPECT_EQ(sp.GetText(1, 4), QString());
}

// Keys are reported with classic codes: 40 for Down, 39 for Right, 13 for Return and 16 for Shift.
// Shift counts as 1. Setting the code to 0 swallows the key.
TEST_F(GridEvents, KeyDownReportsClassicCodesAndCanSwallowTheKey) {
  sp.SetActiveCell(1, 1);
  std::vector<std::pair<int, int>> keys;
  QObject::connect(&sp, &Spread::KeyDown, [&](int& code, int shift) {
    if (code == 16) return;  // the Shift key itself
    keys.emplace_back(code, shift);
    if (code == 40) code = 0;  // swallow the down arrow
  });
  QTest::keyClick(sp.view(), Qt::Key_Down);
  EXPECT_EQ(sp.ActiveRow(), 1);  // swallowed: the cell did not move
  QTest::keyClick(sp.view(), Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(sp.view(), Qt::Key_Return);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], std::make_pair(40, 0));
  EXPECT_EQ(keys[1], std::make_pair(39, 1));
  EXPECT_EQ(keys[2].first, 13);
  EXPECT_EQ(sp.ActiveCol(), 2);
}

TEST_F(GridEvents, TypingIntoACellRaisesEditChangeThenChange) {
  // Column 2's cells become numbers shown with separators. The text keeps the commas, while Value
  // has the digits only.
  sp.Block(2, -1, 2, -1).CellType(CellType::Number).TypeNumberSeparator(true);
  sp.SetActiveCell(2, 3);
  sp.view()->setFocus();
  QTest::keyClick(sp.view(), Qt::Key_1);  // starts editing with the key
  QLineEdit* ed = Editor();
  ASSERT_NE(ed, nullptr);
  QTest::keyClicks(ed, ",234");
  QTest::keyClick(ed, Qt::Key_Return);
  QApplication::processEvents();  // the view commits an edit from its event queue
  EXPECT_EQ(sp.GetText(2, 3), QStringLiteral("1,234"));
  EXPECT_EQ(sp.Value(2, 3), QStringLiteral("1234"));
  // Typing "1" opens the editor, and ",234" adds four more characters. That makes 5 edits, each
  // raising one EditChange, before the single Change on commit.
  EXPECT_EQ(log.count("EditChange 2,3"), 5);
  EXPECT_EQ(log.last(), QStringLiteral("Change 2,3"));

  // Text that is no number leaves the cell as it was, and raises no Change.
  log.clear();
  // "a" starts an edit whose text is not a number.
  QTest::keyClick(sp.view(), Qt::Key_A);
  ed = Editor();
  ASSERT_NE(ed, nullptr);
  QTest::keyClick(ed, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(sp.GetText(2, 3), QStringLiteral("1,234"));
  EXPECT_FALSE(log.contains("Change 2,3"));

  // A locked cell does not open an editor.
  sp.Cell(1, 3).Lock(true);
  // A locked cell ignores the typed B, so the cell keeps its "1-3".
  sp.SetActiveCell(1, 3);
  QTest::keyClick(sp.view(), Qt::Key_B);
  EXPECT_EQ(sp.GetText(1, 3), QStringLiteral("1-3"));
}

TEST_F(GridEvents, EditModeOpensAndCommitsTheActiveCell) {
  sp.SetActiveCell(1, 2);
  // Turning edit mode on opens the editor on the active cell with the text already there. Turning
  // it off commits what was typed and raises Change.
  sp.SetEditMode(true);
  QLineEdit* ed = Editor();
  ASSERT_NE(ed, nullptr);
  EXPECT_TRUE(sp.EditMode());
  EXPECT_EQ(ed->text(), QStringLiteral("1-2"));
  ed->selectAll();
  QTest::keyClicks(ed, "new");
  sp.SetEditMode(false);
  EXPECT_FALSE(sp.EditMode());
  EXPECT_EQ(sp.GetText(1, 2), QStringLiteral("new"));
  EXPECT_EQ(log.last(), QStringLiteral("Change 1,2"));
}

// The check box cells keep their state as the text "0" or "1". A click toggles the state, and
// ButtonClicked reports the new state as its third value. The button cell at 5,2 reports 0.
TEST_F(GridEvents, CheckBoxAndButtonCellsAnswerClicks) {
  sp.Block(3, -1, 3, -1).CellType(CellType::CheckBox).TypeCheckText(QStringLiteral("완결"));
  sp.Cell(5, 2).CellType(CellType::Button).TypeButtonText(QStringLiteral("삭제"));
  sp.SetText(3, 1, QStringLiteral("0"));
  sp.SetActiveCell(3, 1);
  ClickCell(3, 1);
  EXPECT_EQ(sp.GetText(3, 1), QStringLiteral("1"));
  // Model index (0,2) is cell 3,1, and the model shows it as checked.
  EXPECT_EQ(sp.view()->model()->data(sp.view()->model()->index(0, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
  EXPECT_TRUE(log.contains("ButtonClicked 3,1,1"));
  EXPECT_TRUE(log.contains("Change 3,1"));
  // Space toggles the active box back to "0".
  QTest::keyClick(sp.view(), Qt::Key_Space);
  EXPECT_EQ(sp.GetText(3, 1), QStringLiteral("0"));

  log.clear();
  ClickCell(5, 2);
  EXPECT_TRUE(log.contains("ButtonClicked 5,2,0"));

  // Locked boxes and read-only grids do not toggle.
  sp.Cell(3, 4).Lock(true);
  // Clicking a locked box must not toggle it. Then ExtendedSelect mode is taken as a read-only
  // grid, in which boxes do not toggle either.
  ClickCell(3, 4);
  EXPECT_EQ(sp.GetText(3, 4), QStringLiteral("0"));
  sp.SetOperationMode(OperationMode::ExtendedSelect);
  ClickCell(3, 5);
  EXPECT_EQ(sp.GetText(3, 5), QStringLiteral("0"));
}

// The drag grabs the right edge of view section 1, which is grid column 2. 30 pixels at 15 twips a
// pixel adds 450 twips, and ColWidthChange reports the columns 2 to 2.
TEST_F(GridEvents, UserDragOfAColumnBorderRaisesColWidthChange) {
  std::vector<std::pair<int, int>> changes;
  QObject::connect(&sp, &Spread::ColWidthChange, [&](int c1, int c2) { changes.emplace_back(c1, c2); });
  auto* hh = sp.view()->horizontalHeader();
  const int before = sp.ColWidth(2);
  const int edge = hh->sectionViewportPosition(1) + hh->sectionSize(1) - 1;
  const int y = hh->height() / 2;
  DragHeader(QPoint(edge, y), QPoint(edge + 30, y));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], std::make_pair(2, 2));
  EXPECT_EQ(sp.ColWidth(2), before + 30 * 15);

  // Widths set by the program raise nothing.
  sp.SetColWidth(3, 2000);
  // A width set by the program raises no ColWidthChange, so the count stays 1.
  EXPECT_EQ(changes.size(), 1u);
}

// Column 1's header is dragged to just past the middle of column 3, so the column moves from 1 to
// 3. Its header text, tag and width of 1800 go with it. Old column 2 moves left, so row 7 of
// column 1 now shows "2-7".
TEST_F(GridEvents, UserDragOfAColumnHeaderMovesTheColumn) {
  sp.SetUserColMove(true);
  sp.SetText(1, 0, QStringLiteral("날짜"));
  sp.SetCellTag(1, 0, QStringLiteral("1"));
  sp.SetColWidth(1, 1800);
  std::vector<std::pair<int, int>> moves;
  QObject::connect(&sp, &Spread::ColumnMoved, [&](int from, int to) {
    moves.emplace_back(from, to);
    EXPECT_EQ(sp.CellTag(to, 0), QStringLiteral("1"));  // the grid has moved it when the event comes
  });
  auto* hh = sp.view()->horizontalHeader();
  const int y = hh->height() / 2;
  const QPoint from(hh->sectionViewportPosition(0) + hh->sectionSize(0) / 2, y);
  const QPoint to(hh->sectionViewportPosition(2) + hh->sectionSize(2) / 2 + 5, y);
  DragHeader(from, to);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], std::make_pair(1, 3));
  EXPECT_EQ(sp.GetText(3, 0), QStringLiteral("날짜"));
  EXPECT_EQ(sp.GetText(3, 7), QStringLiteral("1-7"));
  EXPECT_EQ(sp.GetText(1, 7), QStringLiteral("2-7"));
  EXPECT_EQ(sp.ColWidth(3), 1800);
  // Column numbers still run left to right as the user sees them.
  EXPECT_EQ(hh->visualIndex(2), 2);
  // The visual order is unchanged, and the model's own third column holds the moved header. This
  // means the grid moved the data itself, not only the header sections.
  EXPECT_EQ(sp.view()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("날짜"));
}

// TopLeftChange reports the old left column, the old top row, the new left column and the new top
// row. Scrolling from 1,1 to row 10 gives {1,1,1,10}.
TEST_F(GridEvents, ScrollingRaisesTopLeftChange) {
  std::vector<std::array<int, 4>> moves;
  QObject::connect(&sp, &Spread::TopLeftChange,
                   [&](int ol, int ot, int nl, int nt) { moves.push_back({ol, ot, nl, nt}); });
  sp.SetTopRow(10);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back(), (std::array<int, 4>{1, 1, 1, 10}));
  EXPECT_EQ(sp.TopRow(), 10);
  sp.SetMaxCols(12);
  // 12 columns of 3000 twips, or 200 pixels each, are wider than the 700-pixel grid, so column 3
  // can become the left column.
  sp.SetColWidth(-1, 3000);
  sp.SetLeftCol(3);
  EXPECT_EQ(sp.LeftCol(), 3);
  EXPECT_EQ(moves.back()[2], 3);
  // The user's wheel scroll too.
  moves.clear();
  // Moving the scroll bar, as the user's wheel does, raises the event too. Here it returns to top
  // row 1.
  sp.view()->verticalScrollBar()->setValue(0);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back()[3], 1);
}

// With events off, nothing is logged and the KeyDown, MouseDown and TopLeftChange handlers are not
// called. The click still toggles the box at 3,2 and moves to row 2, and the Down key moves on to
// row 3.
TEST_F(GridEvents, EventsOffSuppressesEveryEventButNotTheAction) {
  sp.Block(3, -1, 3, -1).CellType(CellType::CheckBox);
  int keys = 0, mice = 0, tops = 0;
  QObject::connect(&sp, &Spread::KeyDown, [&](int&, int) { ++keys; });
  QObject::connect(&sp, &Spread::MouseDown, [&](int, int, int, int) { ++mice; });
  QObject::connect(&sp, &Spread::TopLeftChange, [&](int, int, int, int) { ++tops; });
  sp.SetActiveCell(1, 1);
  sp.SetEventEnabled(false);
  refuseLeave = true;  // not asked while events are off
  ClickCell(3, 2);
  QTest::keyClick(sp.view(), Qt::Key_Down);
  sp.SetTopRow(8);
  EXPECT_TRUE(log.isEmpty()) << log.join("; ").toStdString();
  EXPECT_EQ(keys + mice + tops, 0);
  EXPECT_EQ(sp.GetText(3, 2), QStringLiteral("1"));  // the box still toggled
  EXPECT_EQ(sp.ActiveRow(), 3);

  sp.SetEventEnabled(true);
  refuseLeave = false;
  ClickCell(1, 9);
  EXPECT_FALSE(log.isEmpty());
}

// Every click falls in column 2, and each block spans all 5 columns. In the multi-row mode,
// clicking row 9 a second time deselects it, which leaves only rows 5 and 6. Ctrl on row 4 inside
// the range 2 to 6 takes row 4 out.
TEST_F(GridEvents, SelectionBlocksStayAsTheUserMadeThem) {
  // Each gesture a block of its own, in row order; rows picked one by one stay apart even where they touch.
  struct Step {
    int row;
    Qt::KeyboardModifiers mods;
  };
  struct Case {
    const char* name;
    OperationMode mode;
    std::vector<Step> clicks;
    std::vector<std::pair<int, int>> blocks;  // first and last row of each
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"click, Shift range, Ctrl row", OperationMode::ExtendedSelect,
       {{2, {}}, {4, Qt::ShiftModifier}, {7, Qt::ControlModifier}}, {{2, 4}, {7, 7}}, {2, 3, 4, 7}},
      {"touching rows with Ctrl", OperationMode::ExtendedSelect,
       {{2, {}}, {3, Qt::ControlModifier}, {1, Qt::ControlModifier}}, {{1, 1}, {2, 2}, {3, 3}}, {1, 2, 3}},
      {"Ctrl then Ctrl+Shift extends the last block", OperationMode::ExtendedSelect,
       {{1, {}}, {3, Qt::ControlModifier}, {4, Qt::ControlModifier | Qt::ShiftModifier}}, {{1, 1}, {3, 4}}, {1, 3, 4}},
      {"Ctrl inside a range splits it", OperationMode::ExtendedSelect,
       {{2, {}}, {6, Qt::ShiftModifier}, {4, Qt::ControlModifier}}, {{2, 3}, {5, 6}}, {2, 3, 5, 6}},
      {"each click of the multi-row mode", OperationMode::MultiSelect, {{5, {}}, {6, {}}, {9, {}}, {9, {}}},
       {{5, 5}, {6, 6}}, {5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sp.SetOperationMode(c.mode);
    sp.ClearSelection();
    for (const Step& s : c.clicks) ClickCell(2, s.row, s.mods);
    std::vector<std::pair<int, int>> blocks;
    for (const CellBlock& b : sp.SelectionBlocks()) {
      EXPECT_EQ(b.col, 1);
      EXPECT_EQ(b.col2, 5);
      blocks.emplace_back(b.row, b.row2);
    }
    EXPECT_EQ(blocks, c.blocks);
    EXPECT_EQ(sp.SelectedRows(), c.rows);
  }
  // The program's own selections likewise: a second row selected is a second block.
  sp.ClearSelection();
  auto* m = sp.view()->model();
  // Two separate select calls on touching rows 11 and 12 must still give 2 blocks, not one block
  // from 11 to 12.
  for (int r : {11, 12})
    sp.view()->selectionModel()->select(m->index(r - 1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(sp.SelectionBlocks().size(), 2u);
  sp.ClearSelection();
  EXPECT_TRUE(sp.SelectionBlocks().empty());
  EXPECT_TRUE(sp.SelectedRows().empty());
}
