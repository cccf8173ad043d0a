/*
 * Prints a list screen's grid through one shared print sheet and the modal preview.
 * SharedPrintSheet returns the grid handed over by SetSharedPrintSheet while that grid still
 * exists, and otherwise a hidden grid it creates on first need. CopyGridToPrintSheet copies a list
 * onto the sheet, ShowGridPrintPreview sets the sheet's print options and gPrintGrid before
 * opening pop인쇄미리보기, and PrintListGrid chains these steps for a screen.
 */
#include "printing/GridPrintPreview.h"

#include <QPointer>

#include "platform/grid/Spread.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "printing/pop인쇄미리보기.h"
#include "shell/Rights.h"

namespace {

// As a QPointer it reads null once the handed-over grid is destroyed, so SharedPrintSheet falls
// back to its own grid.
QPointer<grid::Spread> gSheet;
// Never deleted here: a widget must not outlive the application object, which takes it down at exit.
QPointer<grid::Spread> gOwnSheet;

}  // namespace

grid::Spread& SharedPrintSheet() {
  if (gSheet) return *gSheet;
  if (!gOwnSheet) {
    gOwnSheet = new grid::Spread();
    gOwnSheet->hide();
  }
  return *gOwnSheet;
}

void SetSharedPrintSheet(grid::Spread* sheet) {
  gSheet = sheet;
  // A preview still aimed at this module's own grid is repointed to the handed-over sheet.
  if (sheet && gOwnSheet && gPrintGrid == gOwnSheet.data()) gPrintGrid = sheet;
}

void CopyGridToPrintSheet(const grid::Spread& source, grid::Spread& target, const grid::Spread* totals) {
  // The grids copy in memory, so no scratch file is written or left behind.
  source.CopyTo(target);
  if (!totals) return;
  // One row past the copy: a list of 20 rows gets the totals in row 21.
  const int last = target.MaxRows() + 1;
  target.SetMaxRows(last);
  for (int c = 1; c <= totals->MaxCols(); ++c) target.SetText(c, last, totals->GetText(c, 1));
  target.SetRow(last);
  target.SetCol(1);
  target.Cell(1, last).TypeHAlign(grid::HAlign::Center);
  // Column 1 of the totals row is overwritten by the caption after the values are copied.
  target.SetText(1, last, QStringLiteral("합  계"));
}

void ShowGridPrintPreview(const QString& option) { ShowGridPrintPreview(option, SharedPrintSheet()); }

void ShowGridPrintPreview(const QString& option, grid::Spread& sheet) {
  auto& ps = sheet.Print();
  ps.footer = QStringLiteral("/c/p // /pc");
  ps.smartPrint = 1;
  // An empty option is not "FALSE", so the data-area setting is on.
  ps.useDataMax = option.toUpper() != QStringLiteral("FALSE");
  gPrintGrid = &sheet;
  ui::Forms::Get<pop인쇄미리보기>()->Show(true);
}

bool PrintListGrid(grid::Spread& list, const grid::Spread* totals, const QString& header, const QString& option,
                   const QString& rightsKey, const std::function<void(grid::Spread&)>& adjust) {
  if (!rightsKey.isEmpty() && !HasRight(rightsKey, QStringLiteral("출력"))) return false;
  if (list.MaxRows() < 1) {
    ui::MsgBox(QStringLiteral("인쇄할 자료가 없습니다."), ui::vbQuestion);
    return false;
  }
  grid::Spread& sheet = SharedPrintSheet();
  CopyGridToPrintSheet(list, sheet, totals);
  if (adjust) adjust(sheet);
  sheet.Print().header = header;
  ShowGridPrintPreview(option, sheet);
  // The preview is modal, so the focus returns to the list only after it closes.
  list.setFocus();
  return true;
}
