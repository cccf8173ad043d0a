// The grid laid out as a fixed form: picture cells with digit masks, text limits, formulas the grid
// computes again when a cell they name changes, the Enter action that moves on to the next input, and
// the permanent edit mode; typed by real key events on the offscreen widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "platform/grid/Spread.h"

using namespace grid;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class GridForm : public ::testing::Test {
 protected:
  void SetUp() override {
    sp.resize(900, 400);
    sp.SetMaxCols(8);
    sp.SetMaxRows(6);
    sp.show();
    sp.activateWindow();
    QApplication::processEvents();
    QObject::connect(&sp, &Spread::LeaveCell, [this](int c, int r, int nc, int nr, bool&) {
      log << QStringLiteral("LeaveCell %1,%2>%3,%4 [%5]").arg(c).arg(r).arg(nc).arg(nr).arg(sp.GetText(c, r));
    });
    QObject::connect(&sp, &Spread::EditChange, [this](int c, int r) {
      log << QStringLiteral("EditChange %1,%2 [%3]").arg(c).arg(r).arg(sp.EditingText(c, r));
    });
  }
  QLineEdit* Editor() { return sp.view()->viewport()->findChild<QLineEdit*>(); }
  // Types into the active cell as a user does: the first key opens the editor.
  void Type(const QString& keys) {
    sp.view()->setFocus();
    for (QChar c : keys) {
      QWidget* target = Editor() && Editor()->isVisible() ? static_cast<QWidget*>(Editor()) : sp.view();
      QTest::keyClicks(target, QString(c));
    }
  }
  void Enter() {
    QWidget* target = Editor() && Editor()->isVisible() ? static_cast<QWidget*>(Editor()) : sp.view();
    QTest::keyClick(target, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
  }

  Spread sp;
  QStringList log;
};

TEST_F(GridForm, PictureCellsShowTheirDigitsInTheMaskAndTakeOnlyDigits) {
  sp.Cell(1, 1).CellType(CellType::Pic).TypePicMask("999-99-99999");
  sp.Cell(2, 1).CellType(CellType::Pic).TypePicMask("99");
  sp.Cell(3, 1).CellType(CellType::Pic).TypePicMask("9");

  const struct {
    int col;
    QString stored, shown, value;
  } cases[] = {
      {1, "1234567890", "123-45-67890", "1234567890"},
      {1, "123-45-67890", "123-45-67890", "1234567890"},
      {1, "12345", "123-45", "12345"},  // partial: as far as the digits go
      {1, "", "", ""},
      {1, "abc", "abc", "abc"},        // not the cell's kind of text: as it stands
      {3, "-", "-", "-"},              // a minus sign in a digit box
      {2, "07", "07", "07"},
  };
  for (const auto& c : cases) {
    sp.SetText(c.col, 1, c.stored);
    EXPECT_EQ(sp.GetText(c.col, 1), c.shown) << c.stored.toStdString();
    EXPECT_EQ(sp.Value(c.col, 1), c.value) << c.stored.toStdString();
  }

  // Typing keeps digits only, as many as the mask has places.
  sp.SetText(1, 1, "");
  sp.SetActiveCell(1, 1);
  Type("12a3-4567890123");
  Enter();
  EXPECT_EQ(sp.GetText(1, 1), "123-45-67890");
  sp.SetActiveCell(2, 1);
  Type("073");
  Enter();
  EXPECT_EQ(sp.GetText(2, 1), "07");
}

TEST_F(GridForm, TextCellsStopAtTheirLength) {
  sp.Cell(4, 2).TypeMaxLength(5);
  sp.SetActiveCell(4, 2);
  Type("abcdefgh");
  Enter();
  EXPECT_EQ(sp.GetText(4, 2), "abcde");
}

TEST_F(GridForm, FormulasFollowTheCellsTheyName) {
  // Quantity x price, a tenth of that, and the sum of both lines' amounts and taxes.
  for (int r : {1, 2}) {
    sp.SetFormula(3, r, QString("A%1*B%1").arg(r));
    sp.SetFormula(4, r, QString("C%1/10").arg(r));
  }
  sp.SetFormula(5, 3, "SUM(C1:C2)+SUM(D1:D2)");
  sp.Block(1, 1, 5, 3).CellType(CellType::Number).TypeNumberSeparator(true);
  EXPECT_EQ(sp.GetText(3, 1), "0");
  sp.SetText(1, 1, "3");
  sp.SetText(2, 1, "12345");
  EXPECT_EQ(sp.Value(3, 1), "37035");
  EXPECT_EQ(sp.GetText(4, 1), "3,704");  // shown as a whole number, kept whole for the sums
  EXPECT_EQ(sp.GetText(5, 3), "40,739");

  // A user's entry recomputes too; a cell typed over keeps the typed value until what it names changes.
  sp.SetActiveCell(2, 2);
  Type("1000");
  Enter();
  sp.SetActiveCell(1, 2);
  Type("2");
  Enter();
  EXPECT_EQ(sp.Value(3, 2), "2000");
  EXPECT_EQ(sp.Value(4, 2), "200");
  EXPECT_EQ(sp.GetText(5, 3), "42,939");  // 37,035 + 3,703.5 + 2,000 + 200
  sp.SetActiveCell(4, 2);
  Type("150");
  Enter();
  EXPECT_EQ(sp.Value(4, 2), "150");
  EXPECT_EQ(sp.GetText(5, 3), "42,889");
  sp.SetText(2, 2, "2000");
  EXPECT_EQ(sp.Value(4, 2), "400");

  // The formula goes with a copy of the grid, and an empty text takes it away.
  Spread copy;
  sp.CopyTo(copy);
  copy.SetText(1, 1, "1");
  EXPECT_EQ(copy.Value(3, 1), "12345");
  sp.SetFormula(3, 1, QString());
  sp.SetText(1, 1, "1");
  EXPECT_EQ(sp.Value(3, 1), "37035");
}

TEST_F(GridForm, EnterMovesToTheNextInputPastMergedFieldsAndCaptions) {
  sp.AddCellSpan(1, 1, 3, 1);  // a field over columns 1-3
  sp.Block(4, 1, 4, 1).Lock(true);  // a caption
  sp.Block(8, 1, 8, 1).Lock(true);
  sp.SetEditEnterAction(EnterAction::Next);
  sp.SetActiveCell(1, 1);
  Type("x");
  Enter();
  EXPECT_EQ(sp.ActiveCol(), 5) << log.join("; ").toStdString();
  EXPECT_EQ(sp.GetText(1, 1), "x");
  ASSERT_FALSE(log.filter("LeaveCell 1,1>5,1").isEmpty()) << log.join("; ").toStdString();
  EXPECT_EQ(log.filter("LeaveCell").last(), "LeaveCell 1,1>5,1 [x]");  // the typed text is in the cell
  sp.SetActiveCell(7, 1);
  Enter();
  EXPECT_EQ(sp.ActiveCol(), 1);
  EXPECT_EQ(sp.ActiveRow(), 2);  // the last input of a row goes on to the next row

  // Without the action Enter only commits what was typed.
  sp.SetEditEnterAction(EnterAction::None);
  Type("y");
  Enter();
  EXPECT_EQ(sp.ActiveCol(), 1);
  EXPECT_EQ(sp.GetText(1, 2), "y");

  // A handler that swallows Enter keeps the cell where it is.
  sp.SetEditEnterAction(EnterAction::Next);
  auto c = QObject::connect(&sp, &Spread::KeyDown, [](int& code, int) {
    if (code == 13) code = 0;
  });
  Enter();
  EXPECT_EQ(sp.ActiveCol(), 1);
  QObject::disconnect(c);
}

TEST_F(GridForm, PermanentEditModeKeepsTheActiveInputOpen) {
  sp.Cell(2, 3).Lock(true);
  sp.SetText(1, 3, "abc");
  sp.SetEditModePermanent(true);
  sp.view()->setFocus();
  sp.SetActiveCell(1, 3);
  QApplication::processEvents();
  ASSERT_TRUE(sp.EditMode());
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->text(), "abc");
  // The typing is seen while it goes on.
  QTest::keyClicks(Editor(), "de");
  EXPECT_EQ(log.last(), "EditChange 1,3 [de]");
  EXPECT_EQ(sp.EditingText(1, 3), "de");
  EXPECT_EQ(sp.GetText(1, 3), "abc");
  sp.SetActiveCell(2, 3);  // a locked cell stays closed
  QApplication::processEvents();
  EXPECT_FALSE(sp.EditMode());
  EXPECT_EQ(sp.GetText(1, 3), "de");
  sp.SetActiveCell(3, 3);
  QApplication::processEvents();
  EXPECT_TRUE(sp.EditMode());
}

}  // namespace
