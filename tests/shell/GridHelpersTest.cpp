/*
 * Tests the export, sum and layout helpers in shell/GridHelpers.h on a small grid::Spread built by
 * the fixture. It has headers in row 0, three data rows whose cells hold a comma, quotes, an
 * apostrophe and a line break, and a check-box fourth column. Exports land in a fresh temporary
 * home, so no test sees another's files. Tests queue answers in ScriptedDialogs and then inspect
 * its shown list to see which boxes appeared and with what text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/grid/Spread.h"
#include "shell/GridHelpers.h"
#include "shell/SharedState.h"
#include "shell/Updater.h"
#include "support/ScriptedDialogs.h"

namespace {

// A leading UTF-8 byte order mark is dropped so the first header compares equal. A file that
// cannot be opened reads as empty text, which ParseCsv turns into no rows.
QString FileText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray b = f.readAll();
  if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
  return QString::fromUtf8(b);
}

// Splits CSV text with quoted cells (doubled quotes inside) into rows of cells.
QList<QStringList> ParseCsv(const QString& text, QChar sep) {
  // A row ends only at CR LF outside quotes, so the lone LF in "줄\n바꿈" stays inside its cell. A
  // quote met outside quotes opens quoting and is never kept as a character.
  QList<QStringList> rows;
  QStringList row;
  QString cell;
  bool quoted = false;
  for (int i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') { cell += '"'; ++i; }
      else if (c == '"') quoted = false;
      else cell += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == sep) {
      row << cell; cell.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      row << cell; cell.clear(); rows << row; row.clear(); ++i;
    } else {
      cell += c;
    }
  }
  // The last row is kept only if it has text or an earlier separator. A file ending in CR LF
  // leaves both empty, so no blank row is added.
  if (!cell.isEmpty() || !row.isEmpty()) { row << cell; rows << row; }
  return rows;
}

class GridHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The export helpers build their excel folder under this variable, which points each test at
    // its own temporary directory until TearDown unsets it.
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    sp.SetMaxCols(4);
    sp.SetMaxRows(3);
    const char* headers[] = {"거래처명", "메모", "금액", "확인"};
    for (int c = 1; c <= 4; ++c) sp.SetText(c, 0, QString::fromUtf8(headers[c - 1]));
    const char* cells[3][3] = {{"가나, 상사", "그는 \"빨리\" 말했다", "1,234"},
                               {"O'Neil", "줄\n바꿈", "50"},
                               {"대한통운", "", "0"}};
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) sp.SetText(c, r, QString::fromUtf8(cells[r - 1][c - 1]));
    // Column 4 becomes a check-box column captioned 완료. The Excel export writes that caption even
    // though no text is set there.
    sp.Block(4, -1, 4, -1).CellType(grid::CellType::CheckBox).TypeCheckText(QStringLiteral("완료"));
  }
  void TearDown() override { qunsetenv("VEROTAN_HOME"); }
  QTemporaryDir home;
  testing_support::ScriptedDialogs dialogs;
  grid::Spread sp;
};

TEST_F(GridHelpers, CsvExportReadsBackToTheSameCells) {
  dialogs.inputAnswers << QStringLiteral("운송현황");
  ExportGridToCsv(sp, "2023-01-01", "2023-01-31", QStringLiteral("운송현황_20230101~20230131"));
  // Two boxes appear: the name prompt and the done message.
  ASSERT_EQ(dialogs.shown.size(), 2);
  EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("엑셀저장"));
  EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("저장할 엑셀화일명을 입력하세요!!!\r\n\r\n")));
  EXPECT_TRUE(dialogs.shown[0].text.endsWith(QStringLiteral("운송현황_20230101~20230131.csv화일이 생성됩니다!!\r\n\r\n")));
  EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("엑셀화일을 만들었습니다."));
  // The comma, the doubled quotes and the embedded line break must all survive quoting for the
  // cells to read back equal.
  auto rows = ParseCsv(FileText(home.filePath("excel/운송현황.csv")), ',');
  ASSERT_GE(rows.size(), 4);
  EXPECT_EQ(rows[0].mid(0, 3), (QStringList{QStringLiteral("거래처명"), QStringLiteral("메모"), QStringLiteral("금액")}));
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(rows[r][c - 1], sp.GetText(c, r)) << r << "," << c;
}

TEST_F(GridHelpers, CsvExportCancelledBlankOrClimbingNameWritesNothing) {
  // With no answer queued, the prompt is cancelled. The excel folder exists by then, so it is made
  // before asking.
  ExportGridToCsv(sp, "", "", "x");  // cancelled: the folder is made, nothing said
  EXPECT_TRUE(QDir(home.filePath("excel")).exists());
  EXPECT_EQ(dialogs.shown.size(), 1);
  // A blank answer ends as quietly as Cancel.
  dialogs.shown.clear();
  dialogs.inputAnswers << "   ";
  ExportGridToCsv(sp, "", "", "x");
  // A blank name shows only the prompt and writes no file, not even a hidden one.
  EXPECT_EQ(dialogs.Texts().size(), 1);
  EXPECT_EQ(dialogs.shown[0].kind, "inputbox");
  EXPECT_TRUE(QDir(home.filePath("excel")).entryList(QDir::Files | QDir::Hidden).isEmpty());
  dialogs.shown.clear();
  // A name climbing out of the folder gets a refusal box and writes nowhere.
  dialogs.inputAnswers << "../../밖";
  ExportGridToCsv(sp, "", "", "x");
  EXPECT_FALSE(QFile::exists(home.filePath("밖.csv")));
  EXPECT_EQ(QDir(home.filePath("excel")).entryList(QDir::Files).size(), 0);
  EXPECT_EQ(dialogs.shown.size(), 2);  // the question and the refusal
}

// A name typed for the list export and a name the update server sends are held to one rule: a plain
// name is written (the updater goes on to its key, of which there is none here), any other is refused.
TEST_F(GridHelpers, TypedAndServedFileNamesFollowOneRule) {
  struct Case {
    const char* name;
    bool plain;
  };
  const Case cases[] = {
      {"운송현황", true}, {"보고서 2024.03", true}, {".숨김", true}, {"../../밖", false}, {"a/b", false},
      {"a\\b", false},  {"C:밖", false},          {"a:b", false},   {".", false},        {"..", false},
      {"a..b", false},
  };
  // gSettingsPath is emptied for the updater calls and restored afterwards, so later tests see it
  // as before.
  const QString keptSettings = gSettingsPath;
  gSettingsPath.clear();
  for (const Case& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    dialogs.shown.clear();
    dialogs.inputAnswers << name;
    ExportGridToCsv(sp, "", "", "x");
    // Names with a slash, backslash, colon or "..", and "." itself, are refused. A leading dot, as
    // in ".숨김", is allowed.
    EXPECT_EQ(QFile::exists(home.filePath("excel/" + name + ".csv")), c.plain) << c.name;
    EXPECT_EQ(dialogs.LastText(), c.plain ? QStringLiteral("엑셀화일을 만들었습니다.")
                                          : QStringLiteral("파일 이름에는 폴더나 \"..\"를 쓸 수 없습니다."))
        << c.name;
    UpdaterLaunch launch;
    launch.folderUrl = "http://127.0.0.1:9/";
    launch.fileName = name;
    launch.targetFolder = home.path();
    QString message;
    EXPECT_EQ(RunVerifiedUpdater(launch, &message), c.plain ? UpdaterOutcome::NoKey : UpdaterOutcome::BadName)
        << c.name;
  }
  gSettingsPath = keptSettings;
  // Three plain names give three files, and .숨김 is counted only because QDir::Hidden is included.
  EXPECT_EQ(QDir(home.filePath("excel")).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(GridHelpers, ExcelExportDropsHiddenColumnsAndWritesCheckCaptions) {
  // Width 0 hides column 2, and the export leaves that column out.
  sp.SetColWidth(2, 0);
  QString file = home.filePath("적립금관리.xls");
  dialogs.fileAnswers << file;
  ExportGridToExcel(sp, QStringLiteral("적립금관리"), QString());
  EXPECT_EQ(dialogs.LastText(), file + QStringLiteral(" 엑셀파일이 생성되었습니다."));
  // The .xls file is tab-separated text, so it is read back with a tab separator.
  auto rows = ParseCsv(FileText(file), '\t');
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], (QStringList{QStringLiteral("거래처명"), QStringLiteral("금액"), QStringLiteral("확인")}));
  EXPECT_EQ(rows[1], (QStringList{QStringLiteral("가나, 상사"), "1,234", QStringLiteral("완료")}));
  EXPECT_EQ(rows[2][0], "O'Neil");

  // An existing file is overwritten only when the user says so.
  dialogs.fileAnswers << file;
  // Because the file exists, the overwrite question is asked, and vbNo leaves its contents
  // unchanged.
  dialogs.msgAnswers << ui::vbNo;
  sp.SetText(1, 1, QStringLiteral("바뀜"));
  ExportGridToExcel(sp, QStringLiteral("적립금관리"), QString());
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("이미 존재하는 파일입니다. 덮어쓸까요?"));
  EXPECT_EQ(ParseCsv(FileText(file), '\t')[1][0], QStringLiteral("가나, 상사"));
  // Redrawing must be switched back on even when the export is declined.
  EXPECT_TRUE(sp.ReDraw());
}

TEST_F(GridHelpers, SumsSkipLeftAlignedAndSubtotalCells) {
  grid::Spread totals;
  totals.SetMaxCols(4);
  totals.SetMaxRows(1);
  sp.Block(3, -1, 3, -1).TypeHAlign(grid::HAlign::Right);
  sp.SetText(2, 1, "999");  // a number in a left-aligned column adds nothing
  sp.SetMaxRows(4);
  sp.SetText(3, 4, "5,000");
  sp.Block(1, 4, 4, 4).BackColor(grid::VbColor(12644607));  // a subtotal row
  SumGridColumns(sp, totals);
  // Column 3 sums 1,234 + 50 + 0 = 1284. Row 4's 5,000 is skipped by its subtotal colour, and
  // column 2 is left-aligned, so its 999 is ignored.
  EXPECT_EQ(totals.GetText(3, 1), "1284");
  EXPECT_EQ(totals.GetText(2, 1), "");
  sp.SetText(3, 1, "-50");
  SumGridColumns(sp, totals);
  // -50 + 50 + 0 is zero.
  EXPECT_EQ(totals.GetText(3, 1), "");  // a zero sum stays empty
  EXPECT_TRUE(sp.EventEnabled());
}

// Sums kept while a list fills come out as SumGridColumns finds them in the filled grid: number cells
// as they show (rounded to their places), other right-aligned cells by their leading number, left-aligned
// columns not at all.
TEST_F(GridHelpers, SumsKeptWhileFillingEqualTheSumsOfTheFilledGrid) {
  // Column 1 holds grouped integers, column 2 numbers with one decimal place, and column 3
  // right-aligned text. Column 4 keeps the default left alignment. Each text is therefore summed
  // four ways.
  sp.SetMaxCols(4);
  sp.Block(1, -1, 1, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeHAlign(grid::HAlign::Right);
  sp.Block(2, -1, 2, -1).CellType(grid::CellType::Number).TypeNumberDecimals(1).TypeHAlign(grid::HAlign::Right);
  sp.Block(3, -1, 3, -1).TypeHAlign(grid::HAlign::Right);
  const QStringList texts{"1234", "1,234", "1234.5", " 12 ", "-7", "12abc", "abc", "", "007", "2.25", "-0.05", "1e3"};
  sp.SetMaxRows(int(texts.size()));
  // The sums object is built before filling, and Add receives the same text as each SetText, in
  // the same cell order.
  GridColumnSums kept(sp);
  for (int r = 1; r <= texts.size(); ++r)
    for (int c = 1; c <= 4; ++c) {
      sp.SetText(c, r, texts[r - 1]);
      kept.Add(c, texts[r - 1]);
    }
  grid::Spread walked, filled;
  for (grid::Spread* t : {&walked, &filled}) {
    t->SetMaxCols(4);
    t->SetMaxRows(1);
    // Both totals grids start with old text in column 4, so the test shows that each path empties
    // it.
    t->SetText(4, 1, "old");
  }
  SumGridColumns(sp, walked);
  kept.Write(filled);
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(filled.GetText(c, 1), walked.GetText(c, 1)) << c;
  EXPECT_EQ(walked.GetText(4, 1), "") << "a left-aligned column is emptied";
  EXPECT_NE(walked.GetText(1, 1), "");
}

TEST_F(GridHelpers, TotalsLayoutTakesTheListColumnsAndKeepsItsCaptions) {
  grid::Spread totals;
  totals.SetMaxCols(2);
  totals.SetMaxRows(1);
  totals.SetText(1, 1, QStringLiteral(" 합계 "));
  totals.SetText(2, 1, "123");
  sp.SetColWidth(1, 2000);
  sp.SetColWidth(3, 1500);
  sp.SetColHidden(2, true);
  // The totals grid takes the list's column count, widths and hidden flags, keeps one row and its
  // texts with captions trimmed, and locks and bolds its cells.
  MatchTotalsGridLayout(sp, totals);
  EXPECT_EQ(totals.MaxCols(), 4);
  EXPECT_EQ(totals.MaxRows(), 1);
  EXPECT_EQ(totals.ColWidth(1), 2000);
  EXPECT_EQ(totals.ColWidth(3), 1500);
  EXPECT_TRUE(totals.ColHidden(2));
  EXPECT_FALSE(totals.ColHeadersShow());
  EXPECT_EQ(totals.GetText(1, 1), QStringLiteral("합계"));
  EXPECT_EQ(totals.GetText(2, 1), "123");
  EXPECT_EQ(totals.GetText(3, 1), "");
  grid::CellFormat f = totals.Format(3, 1);
  EXPECT_TRUE(f.lock);
  EXPECT_TRUE(f.fontBold);
  EXPECT_EQ(f.backColor, grid::VbColor(0x80F8FF));

  grid::Spread second;
  MatchTotalsGridLayoutAlt(sp, second);
  EXPECT_EQ(second.Format(1, 1).backColor, grid::VbColor(0xF0F0FF));
  EXPECT_FALSE(second.Format(1, 1).fontBold);
  EXPECT_EQ(second.ActiveCellHighlightStyle(), 1);
}

TEST_F(GridHelpers, SetTextNextColumnFillsLeftToRight) {
  // gGridColumn is a shared cursor. Setting it to 0 makes the first call write column 1, and three
  // calls leave it at 3.
  gGridColumn = 0;
  for (const char* t : {"010-1234-5678", "가나상사", "홍길동"}) SetTextNextColumn(sp, 2, QString::fromUtf8(t));
  EXPECT_EQ(sp.GetText(1, 2), "010-1234-5678");
  EXPECT_EQ(sp.GetText(3, 2), QStringLiteral("홍길동"));
  EXPECT_EQ(gGridColumn, 3);
}

}  // namespace
