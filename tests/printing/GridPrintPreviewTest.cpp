// A list grid printed the way the list screens do it: copied with its totals onto the print sheet,
// previewed in pop인쇄미리보기 offscreen, printed in full or in a page range through the page-range
// dialog on the recording surface.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/grid/Spread.h"
#include "platform/print/GridPrint.h"
#include "platform/print/Printer.h"
#include "platform/sys/Sys.h"
#include "printing/GridPrintPreview.h"
#include "printing/pop인쇄미리보기.h"
#include "printing/pop출력범위설정.h"
#include "support/LoadedMachine.h"
#include "support/ModalWindows.h"
#include "support/ScriptedDialogs.h"

using namespace print;

namespace {

// Cells are numbered from 1 and hold "r<row>c<col>", so any cell can be checked by its text.
void FillList(grid::Spread& sp, int rows, int cols = 3) {
  sp.SetMaxCols(cols);
  sp.SetMaxRows(rows);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) sp.SetText(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
}

// Keeps only text calls. In the tests below, each printed page records one text, the footer, so
// page 2 of 5 yields "2 / 5".
QStringList PrintedTexts(const Printer& p) {
  QStringList out;
  for (const Call& c : p.Calls())
    if (c.kind == Call::Text) out.append(c.text);
  return out;
}

using testing_support::WhenShown;

class GridPrinting : public testing::Test {
 protected:
  // Two printers are made to look installed, and a recording printer becomes the current one. The
  // page-range globals are zeroed so an earlier test's choice cannot carry over.
  void SetUp() override {
    installed = {QStringLiteral("사무실프린터"), kPdfPrinterName};
    SetInstalledPrintersForTest(&installed);
    printer = Printer::Recording();
    printer->SetDeviceName(installed[0]);
    SetCurrentPrinterForTest(printer.get());
    gPrintCancelled = gPrintAllPages = gPrintFromPage = gPrintToPage = 0;
  }
  // Forms are unloaded and pending events run before the globals are cleared, since they point at
  // objects this test is about to destroy.
  void TearDown() override {
    ui::Forms::UnloadAll();
    QApplication::processEvents();
    gPrintGrid = nullptr;
    SetCurrentPrinterForTest(nullptr);
    SetInstalledPrintersForTest(nullptr);
  }
  // The preview of sheet (five pages of 44 rows and a footer), shown without its modal loop.
  pop인쇄미리보기* OpenPreview(grid::Spread& sheet) {
    sheet.Print().footer = QStringLiteral("/c/p // /pc");
    gPrintGrid = &sheet;
    auto* form = ui::Forms::Get<pop인쇄미리보기>();
    // Show(false) skips the modal loop, so the test goes on while the preview is open. The pages
    // are then built before the caller reads them.
    form->Show(false);
    EXPECT_TRUE(QTest::qWaitForWindowActive(form, testing_support::kPatienceMs));
    form->페이지갱신();
    return form;
  }

  QStringList installed;
  std::unique_ptr<Printer> printer;
  // Catches the message boxes the code under test shows, so none blocks the run.
  testing_support::ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(GridPrinting, CopyToThePrintSheetAddsTheTotalsRow) {
  grid::Spread list, totals, sheet;
  FillList(list, 4);
  list.SetColWidth(2, 2000);
  list.Print().header = QStringLiteral("/c목록");
  totals.SetMaxCols(3);
  totals.SetMaxRows(1);
  totals.SetText(1, 1, QStringLiteral("소계"));
  totals.SetText(2, 1, QStringLiteral("12,000"));
  totals.SetText(3, 1, QStringLiteral("3"));
  // Rows the sheet held before must not survive the copy.
  sheet.SetMaxRows(50);  // whatever the sheet held before goes

  CopyGridToPrintSheet(list, sheet, nullptr);
  EXPECT_EQ(sheet.MaxRows(), 4);
  EXPECT_EQ(sheet.GetText(3, 4), QStringLiteral("r4c3"));
  EXPECT_EQ(sheet.ColWidth(2), 2000);
  // The print settings, header included, are copied with the cells.
  EXPECT_EQ(sheet.Print(), list.Print());

  // The totals grid's first row is appended below the list. Its first cell is replaced by a
  // centred "합  계", and the other cells are copied as they are.
  CopyGridToPrintSheet(list, sheet, &totals);
  ASSERT_EQ(sheet.MaxRows(), 5);
  EXPECT_EQ(sheet.GetText(1, 5), QStringLiteral("합  계"));
  EXPECT_EQ(sheet.Format(1, 5).hAlign, grid::HAlign::Center);
  EXPECT_EQ(sheet.GetText(2, 5), QStringLiteral("12,000"));
  EXPECT_EQ(sheet.GetText(3, 5), QStringLiteral("3"));
  EXPECT_EQ(sheet.GetText(1, 4), QStringLiteral("r4c1"));
  EXPECT_EQ(list.MaxRows(), 4) << "the list itself is left alone";
  // The copy must leave no SPTEMP.SS3 file in the program folder.
  EXPECT_FALSE(QDir(sys::ProgramFolder()).exists(QStringLiteral("SPTEMP.SS3")));
}

TEST_F(GridPrinting, ThePreviewOptionSetsTheDataAreaAndTheFooter) {
  grid::Spread sheet;
  FillList(sheet, 3);
  struct Case { const char* option; bool dataOnly; };
  // Only "false", in any letter case, clears useDataMax; an empty option or any other word sets
  // it.
  const Case cases[] = {{"false", false}, {"False", false}, {"FALSE", false}, {"", true}, {"no", true}};
  for (const Case& c : cases) {
    sheet.Print() = grid::PrintSettings{};
    // Starts from the opposite value, so every case shows a change.
    sheet.Print().useDataMax = !c.dataOnly;
    bool shown = false;
    WhenShown<pop인쇄미리보기>([&](pop인쇄미리보기* form) {
      shown = true;
      EXPECT_EQ(form->windowTitle(), QStringLiteral("인쇄 미리보기"));
      QTest::mouseClick(form->SSCmd[5], Qt::LeftButton);  // 닫기
    });
    ShowGridPrintPreview(QString::fromUtf8(c.option), sheet);  // returns when the preview is closed
    EXPECT_TRUE(shown);
    EXPECT_EQ(sheet.Print().useDataMax, c.dataOnly) << c.option;
    EXPECT_EQ(sheet.Print().footer, QStringLiteral("/c/p // /pc"));
    EXPECT_EQ(sheet.Print().smartPrint, 1);
    EXPECT_EQ(gPrintGrid, &sheet);
    // The preview's margins, the top one left as it was.
    EXPECT_EQ(sheet.Print().marginLeft, 432);
    EXPECT_EQ(sheet.Print().marginRight, 432);
    EXPECT_EQ(sheet.Print().marginBottom, 432);
    EXPECT_EQ(sheet.Print().marginTop, 0);
  }
  EXPECT_TRUE(printer->Calls().isEmpty()) << "a preview prints nothing";
}

TEST_F(GridPrinting, ThePreviewPagesThroughWithItsLabelAndButtons) {
  grid::Spread one;
  FillList(one, 5);
  pop인쇄미리보기* form = OpenPreview(one);
  EXPECT_EQ(form->Label1->text(), QStringLiteral("페이지 : (현재) 1페이지 / (전체) 1페이지"));
  // With one page, both the previous and next buttons are disabled.
  EXPECT_FALSE(form->SSCmd[0]->isEnabled());
  EXPECT_FALSE(form->SSCmd[1]->isEnabled());
  EXPECT_FALSE(form->미리보기->PageImage().isNull());
  form->Unload();
  QApplication::processEvents();

  grid::Spread five;
  FillList(five, 200);
  form = OpenPreview(five);
  // 200 rows make five pages.
  ASSERT_EQ(form->미리보기->PageCount(), 5);
  EXPECT_FALSE(form->SSCmd[0]->isEnabled());
  QTest::mouseClick(form->SSCmd[1], Qt::LeftButton);
  EXPECT_EQ(form->Label1->text(), QStringLiteral("페이지 : (현재) 2페이지 / (전체) 5페이지"));
  EXPECT_TRUE(form->SSCmd[0]->isEnabled());
  form->미리보기->SetPageCurrent(5);  // the view's own page change updates the label too
  EXPECT_EQ(form->Label1->text(), QStringLiteral("페이지 : (현재) 5페이지 / (전체) 5페이지"));
  EXPECT_FALSE(form->SSCmd[1]->isEnabled());
  // The previous button steps back from page 5 to page 4.
  QTest::mouseClick(form->SSCmd[0], Qt::LeftButton);
  EXPECT_EQ(form->미리보기->PageCurrent(), 4);
  // The page label must be centred on the form, within 2 pixels.
  const int labelCentre = form->Label1->x() + form->Label1->width() / 2;
  EXPECT_NEAR(labelCentre, form->width() / 2, 2);
  EXPECT_GT(form->SSCmd[5]->x(), form->SSCmd[2]->x());
}

TEST_F(GridPrinting, PrintingAPageRangeFromThePreviewPrintsThosePagesAndStaysOpen) {
  grid::Spread sheet;
  FillList(sheet, 200);
  pop인쇄미리보기* form = OpenPreview(sheet);
  form->미리보기->SetPageCurrent(4);

  WhenShown<pop출력범위설정>([](pop출력범위설정* dlg) {
    // The click lands 6 pixels from the left of the radio button, at half its height, to pick it.
    QTest::mouseClick(dlg->SomePage, Qt::LeftButton, {}, QPoint(6, dlg->SomePage->height() / 2));
    dlg->FromP->setText(QStringLiteral("2"));
    dlg->ToPP->setText(QStringLiteral("3"));
    QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
  });
  form->SSCmd_Click(2);  // 인쇄: returns after the dialog and the print
  // Only pages 2 and 3 are printed, each recording its footer.
  EXPECT_EQ(PrintedTexts(*printer), (QStringList{QStringLiteral("2 / 5"), QStringLiteral("3 / 5")}));
  // After printing, printType is back at 0.
  EXPECT_EQ(sheet.Print().printType, 0);
  EXPECT_TRUE(form->IsLoaded());
  // The preview stays open on the page it showed before.
  EXPECT_EQ(form->미리보기->PageCurrent(), 4);

  // All pages.
  printer->ClearCalls();
  // Pressing OK with the dialog's default choice prints all five pages.
  WhenShown<pop출력범위설정>([](pop출력범위설정* dlg) { QTest::mouseClick(dlg->cmdOK, Qt::LeftButton); });
  form->SSCmd_Click(2);
  EXPECT_EQ(PrintedTexts(*printer).size(), 5);

  // Cancelled: nothing printed, nothing changed.
  printer->ClearCalls();
  const grid::PrintSettings before = sheet.Print();
  // Cancel must leave the print settings exactly as they were.
  WhenShown<pop출력범위설정>([](pop출력범위설정* dlg) { QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton); });
  form->SSCmd_Click(2);
  EXPECT_TRUE(printer->Calls().isEmpty());
  EXPECT_EQ(sheet.Print(), before);
  EXPECT_TRUE(form->IsLoaded());
}

TEST_F(GridPrinting, TheListPrintFollowsTheScreensOrder) {
  grid::Spread empty, list, totals;
  empty.SetMaxRows(0);
  EXPECT_FALSE(PrintListGrid(empty, nullptr, QStringLiteral("/c목록")));
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("인쇄할 자료가 없습니다."));
  // The empty-list message is shown in the question style, with the program's title.
  EXPECT_EQ(dialogs.shown[0].style, ui::vbQuestion);
  EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("베로탄 도르벤"));

  // A refused print right stops before anything is copied (no one is signed in here).
  dialogs.shown.clear();
  FillList(list, 100);
  // With no user signed in, the print right is refused. No message is shown and the shared sheet
  // is not touched, so it does not get the list's 100 rows.
  EXPECT_FALSE(PrintListGrid(list, nullptr, QStringLiteral("/c목록"), {}, QStringLiteral("frm운송현황")));
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_NE(SharedPrintSheet().MaxRows(), 100);

  totals.SetMaxCols(3);
  totals.SetMaxRows(1);
  totals.SetText(2, 1, QStringLiteral("999"));
  QString label;
  WhenShown<pop인쇄미리보기>([&](pop인쇄미리보기* form) {
    label = form->Label1->text();
    QTest::mouseClick(form->SSCmd[5], Qt::LeftButton);
  });
  // The header is passed through as given. "FALSE" clears useDataMax, and the last argument
  // adjusts the sheet after the copy, which is why column 1 ends at 1500.
  EXPECT_TRUE(PrintListGrid(list, &totals, QStringLiteral("/c/fz\"16\"운송현황"), QStringLiteral("FALSE"), {},
                            [](grid::Spread& sheet) { sheet.SetColWidth(1, 1500); }));
  grid::Spread& sheet = SharedPrintSheet();
  EXPECT_EQ(gPrintGrid, &sheet);
  // The sheet holds 100 list rows plus the totals row.
  EXPECT_EQ(sheet.MaxRows(), 101);
  EXPECT_EQ(sheet.GetText(1, 101), QStringLiteral("합  계"));
  EXPECT_EQ(sheet.ColWidth(1), 1500);
  EXPECT_EQ(sheet.Print().header, QStringLiteral("/c/fz\"16\"운송현황"));
  EXPECT_FALSE(sheet.Print().useDataMax);
  // The preview's page total must match PrintPageCount for the same sheet.
  EXPECT_EQ(label, QStringLiteral("페이지 : (현재) 1페이지 / (전체) %1페이지").arg(PrintPageCount(sheet)));

  // The hidden sheet gives way to the main window's once it is handed over.
  grid::Spread mainSheet;
  // Handing over a sheet moves both the shared sheet and gPrintGrid to it.
  SetSharedPrintSheet(&mainSheet);
  EXPECT_EQ(&SharedPrintSheet(), &mainSheet);
  EXPECT_EQ(gPrintGrid, &mainSheet);
  // Resetting to nullptr keeps the shared sheet from pointing at mainSheet after this test ends.
  SetSharedPrintSheet(nullptr);
}
