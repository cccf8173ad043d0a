#pragma once
// Printing a list screen's grid: the list (and its totals row) copied onto the one print sheet, the
// sheet's page header set by the screen, then the modal preview from which the user prints.
#include <QString>
#include <functional>

namespace grid { class Spread; }

// The grid being previewed and printed; set by ShowGridPrintPreview, never cleared.
inline grid::Spread* gPrintGrid = nullptr;

// The program's one print sheet: the main window's hidden grid once it has handed it over with
// SetSharedPrintSheet, until then a hidden grid of this module's own.
grid::Spread& SharedPrintSheet();
void SetSharedPrintSheet(grid::Spread* sheet);

// Makes target an exact copy of source (layout, formatting, data and print settings); with a totals
// grid one row is added at the end holding the totals grid's row 1, with "합  계" centred in column 1.
void CopyGridToPrintSheet(const grid::Spread& source, grid::Spread& target, const grid::Spread* totals);

// Sets the sheet's footer to the page number and count, its print option to 1 and its data-area
// setting (off when option is "FALSE" in any letter case, else on), makes it gPrintGrid and shows
// pop인쇄미리보기 modally. Without a sheet: the shared print sheet.
void ShowGridPrintPreview(const QString& option);
void ShowGridPrintPreview(const QString& option, grid::Spread& sheet);

// The print action of a list screen, in its order: the rights check (skipped for an empty rightsKey),
// "인쇄할 자료가 없습니다." for a list without rows, the copy with the totals, the screen's own changes
// to the sheet (adjust), the header, the preview, the focus back on the list. False when it stopped
// before the preview.
bool PrintListGrid(grid::Spread& list, const grid::Spread* totals, const QString& header,
                   const QString& option = {}, const QString& rightsKey = {},
                   const std::function<void(grid::Spread&)>& adjust = {});
