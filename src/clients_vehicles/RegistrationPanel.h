#pragma once
// The pieces the registration screens (clients, vehicles) build their edit panels and toolbars from.
#include <QString>
#include <functional>

#include "platform/grid/Spread.h"

#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MyText.h"

namespace registration {

// A named field of the panel, of the text type and typing limit given (0: none).
rTextBox* Field(QWidget* parent, const char* name, int textType = ui::kTextFree, int maxLength = 0);
// A named button with its caption.
rButton* Button(QWidget* parent, const QString& name, const QString& caption);
// A date picker that can hold no date, holding none.
ui::DTPicker* DatePicker(QWidget* parent, const char* name);

// A picker's value: 'yyyy-mm-dd', or empty while it holds no date.
QString DateText(const ui::DTPicker* picker);
// A stored date into a picker; a blank or unreadable text leaves it without a date.
void SetDate(ui::DTPicker* picker, const QString& yyyyMmDd);
// The panel's empty pickers, with today's date behind them ready for the user to tick.
void ClearDate(ui::DTPicker* picker);

// The business-number box left by the user: an accepted number stays (dashed when typed without
// dashes); a refused one is told, emptied and gets the focus back.
void CheckBusinessNumberBox(rTextBox* box);

// ---- the list grid of a registration screen ----

struct ListItem {
  const char* title;
  double width;  // in the grid's character units; 0 keeps the grid's default
  grid::HAlign align;
};
// The design of the list: one titled column per item, rows selected whole, columns sizable and movable.
void SetupListGrid(grid::Spread& sp, const ListItem* items, int count);
// The row keyed by `key` (the row-header cell's tag), 0 when none is.
int ListRowOf(const grid::Spread& sp, const QString& key);
// Writes a record into a row, column by column by the item number in each header tag, and keys the row.
// The item `keepItem` is written only when `keepText` is not null (a new row's registration date).
void FillListRow(grid::Spread& sp, int row, int count, const std::function<QString(int item)>& itemText,
                 const QString& key, int keepItem, const QString& keepText);
// Every row of the list at the shared row height, the header keeping its own.
void ApplyRowHeight(grid::Spread& sp);

}  // namespace registration
