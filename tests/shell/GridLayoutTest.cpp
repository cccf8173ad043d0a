// The column arrangement of a list grid kept in Setting.ini: restore, save, reset, and stored values
// that do not fit the grid.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/grid/Spread.h"
#include "shell/GridLayout.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"

namespace {

class GridLayoutStore : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own Setting.ini in a fresh directory, and TearDown clears the path.
    gSettingsPath = QDir(home_.path()).filePath("Setting.ini");
    // design_ keeps the first arrangement that ResetGridLayout rebuilds from, while grid_ is the
    // one loaded and saved.
    Design(design_);
    Design(grid_);
    // Formats are keyed by column key, not position: key 2 becomes a number with separator and key
    // 3 left-aligned text. The tests show they take effect only when a stored order is loaded;
    // with titles alone, column 3 keeps the centre alignment from Design.
    formats_.insert("2", {ColumnKeyFormat::Number, std::nullopt});
    formats_.insert("3", {ColumnKeyFormat::Text, grid::HAlign::Left});
  }
  void TearDown() override { gSettingsPath.clear(); }
  static void Design(grid::Spread& g) {
    g.SetMaxCols(4);
    g.SetMaxRows(0);
    const char* titles[] = {"입력일시", "운송료", "상차지", "비고"};
    for (int c = 1; c <= 4; ++c) {
      g.SetText(c, 0, QString::fromUtf8(titles[c - 1]));
      g.SetColWidthUnits(c, 10 + c);
    }
    g.Block(3, -1, 3, -1).TypeHAlign(grid::HAlign::Center);
  }
  QString Ini(const char* section) { return ReadIni(QString::fromUtf8(section), "시험", gSettingsPath); }
  QStringList Keys(const grid::Spread& g) {
    QStringList k;
    // Keys are read from the header tags, which LoadGridLayout sets to the design positions "1" to
    // "4".
    for (int c = 1; c <= g.MaxCols(); ++c) k << g.CellTag(c, 0);
    return k;
  }
  QStringList Titles(const grid::Spread& g) {
    QStringList k;
    for (int c = 1; c <= g.MaxCols(); ++c) k << g.GetText(c, 0);
    return k;
  }
  QTemporaryDir home_;
  grid::Spread design_, grid_;
  ColumnKeyFormats formats_;
};

TEST_F(GridLayoutStore, AMovedAndWidenedColumnComesBackAtTheNextStartAndAResetForgetsIt) {
  // With nothing stored, the result is false, yet the keys are still tagged in design order.
  EXPECT_FALSE(LoadGridLayout(grid_, "시험", formats_));
  EXPECT_EQ(Keys(grid_), (QStringList{"1", "2", "3", "4"}));
  // Moving column 3 to position 1 shifts the others right, giving keys 3,1,2,4.
  grid_.MoveCol(3, 1);
  grid_.SetColWidthUnits(1, 19.12);
  SaveGridLayout(grid_, "시험");
  EXPECT_EQ(Ini("컬럼순서"), "3,1,2,4");
  EXPECT_EQ(Ini("컬럼제목"), "상차지,입력일시,운송료,비고");
  // Widths are written as GridWidthText gives them: 19.12 keeps two places and whole widths have
  // no fraction.
  EXPECT_EQ(Ini("컬럼폭"), "19.12,11,12,14");

  grid::Spread next;
  Design(next);
  EXPECT_TRUE(LoadGridLayout(next, "시험", formats_));
  EXPECT_EQ(Keys(next), (QStringList{"3", "1", "2", "4"}));
  EXPECT_EQ(Titles(next), (QStringList{"상차지", "입력일시", "운송료", "비고"}));
  EXPECT_NEAR(next.ColWidthUnits(1), 19.12, 0.01);
  next.SetMaxRows(1);
  // Each column is formatted by the key that stands in it.
  EXPECT_EQ(next.Format(1, 1).hAlign, grid::HAlign::Left);
  EXPECT_EQ(next.Format(3, 1).cellType, grid::CellType::Number);
  EXPECT_TRUE(next.Format(3, 1).separator);

  next.SetMaxRows(2);
  next.Block(1, -1, 4, -1).FontBold(true);
  testing_support::ScriptedDialogs dialogs;
  // The first answer, No, changes nothing. The second, Yes, clears all three stored values and
  // rebuilds from design_.
  dialogs.msgAnswers = {ui::vbNo, ui::vbYes};
  EXPECT_FALSE(ResetGridLayout(nullptr, next, design_, "시험"));
  EXPECT_EQ(Ini("컬럼순서"), "3,1,2,4");
  EXPECT_TRUE(ResetGridLayout(nullptr, next, design_, "시험"));
  EXPECT_EQ(dialogs.Texts(), (QStringList(2, "표의 내용을 초기 상태로 설정하시겠습니까?")));
  EXPECT_EQ(Ini("컬럼순서"), "");
  EXPECT_EQ(Ini("컬럼제목"), "");
  EXPECT_EQ(Ini("컬럼폭"), "");
  EXPECT_EQ(Keys(next), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(Titles(next), (QStringList{"입력일시", "운송료", "상차지", "비고"}));
  EXPECT_EQ(next.MaxRows(), 0);
  EXPECT_TRUE(next.UserColMove());
  EXPECT_DOUBLE_EQ(next.RowHeightUnits(1), 16);
}

TEST_F(GridLayoutStore, StoredValuesThatDoNotFitTheGridAreIgnoredWhole) {
  struct Case {
    const char* what;
    const char* order;
    const char* titles;
    const char* widths;
  };
  // Titles and widths are stored comma-joined, so a comma inside a title yields five titles for
  // four columns.
  const Case cases[] = {
      {"an order that is not a permutation", "1,2,2,4", "", ""},
      {"an order naming no column", "abc", "", ""},
      {"an order of another length", "2,1,3", "", ""},
      {"a key past the last column", "1,2,3,5", "", ""},
      {"a title with a comma", "", "입력,일시,운송료,상차지,비고", ""},
      {"too few widths", "", "", "11,12"},
      {"a width that is no number", "", "", "11,x,13,14"},
  };
  for (const Case& c : cases) {
    WriteIni("컬럼순서", "시험", QString::fromUtf8(c.order), gSettingsPath);
    WriteIni("컬럼제목", "시험", QString::fromUtf8(c.titles), gSettingsPath);
    WriteIni("컬럼폭", "시험", QString::fromUtf8(c.widths), gSettingsPath);
    grid::Spread g;
    Design(g);
    // One bad value rejects the whole stored layout: the call returns false, and keys, titles and
    // widths stay as designed.
    EXPECT_FALSE(LoadGridLayout(g, "시험", formats_)) << c.what;
    EXPECT_EQ(Keys(g), (QStringList{"1", "2", "3", "4"})) << c.what;
    EXPECT_EQ(Titles(g), (QStringList{"입력일시", "운송료", "상차지", "비고"})) << c.what;
    EXPECT_NEAR(g.ColWidthUnits(2), 12, 0.01) << c.what;
  }
  // Titles alone (no stored order) are applied; the keys stay in design order.
  WriteIni("컬럼순서", "시험", "", gSettingsPath);
  WriteIni("컬럼제목", "시험", "가,나,다,라", gSettingsPath);
  WriteIni("컬럼폭", "시험", "", gSettingsPath);
  grid::Spread g;
  Design(g);
  EXPECT_TRUE(LoadGridLayout(g, "시험", formats_));
  EXPECT_EQ(Titles(g), (QStringList{"가", "나", "다", "라"}));
  EXPECT_EQ(Keys(g), (QStringList{"1", "2", "3", "4"}));
  g.SetMaxRows(1);
  EXPECT_EQ(g.Format(3, 1).hAlign, grid::HAlign::Center);
}

TEST(GridWidth, ShortestDecimalAtMostTwoPlaces) {
  // Trailing zeros are dropped, so 19.1238 becomes 19.12 and 12 stays 12.
  EXPECT_EQ(GridWidthText(12), "12");
  EXPECT_EQ(GridWidthText(19.1238), "19.12");
  EXPECT_EQ(GridWidthText(8.5), "8.5");
  EXPECT_EQ(GridWidthText(0), "0");
}

}  // namespace
