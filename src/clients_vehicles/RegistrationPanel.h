#pragma once
// The pieces the registration screens (clients, vehicles) build their edit panels and toolbars from.
#include <QGridLayout>
#include <QLineEdit>
#include <QMap>
#include <QString>
#include <functional>
#include <vector>
#include <initializer_list>
#include <utility>

#include "platform/db/Db.h"
#include "platform/grid/Spread.h"

#include "controls/OptionArray.h"
#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MyText.h"

namespace registration {

// A named field of the panel, of the text type and typing limit given (0: none).
rTextBox* Field(QWidget* parent, const char* name, int textType = ui::kTextFree, int maxLength = 0);
// A named button with its caption.
rButton* Button(QWidget* parent, const QString& name, const QString& caption);
// The named buttons `arrayName(i)` of a control array, each with its caption, each click calling
// `click(i)` while `receiver` lives.
void AddButtons(QMap<int, rButton*>& buttons, QWidget* parent, const char* arrayName,
                std::initializer_list<std::pair<int, const char*>> captions, QObject* receiver,
                const std::function<void(int)>& click);
// Two options in a row of their own (the row widget is the first option's parent), the first chosen.
OptionArray* OptionPair(QObject* owner, QWidget* parent, const char* name, const char* first, const char* second);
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

// The panel's grid of labelled fields: rows of two label-field pairs, or of one field spanning the row.
class PanelGrid {
 public:
  struct Row {
    const char* label;
    QWidget* field;
    const char* rightLabel = nullptr;  // none: the left field spans the row
    QWidget* rightField = nullptr;
  };
  explicit PanelGrid(QWidget* labelParent);
  QGridLayout* layout() const { return grid_; }
  // The next row to be filled.
  int row() const { return row_; }
  void Add(std::initializer_list<Row> rows);
  // A widget or layout spanning the row below the filled ones; the row is then filled.
  void AddWide(QWidget* w, int stretch = 0);
  void AddWide(QLayout* l);

 private:
  QWidget* labelParent_;
  QGridLayout* grid_;
  int row_ = 0;
};

// ---- the list grid of a registration screen ----

// The three grids of a registration screen: the list `sp` on the panel, its design copy `sp_org` hidden
// on the form, and the caller-id numbers `sp1` on the panel.
void CreateListGrids(QWidget* form, QWidget* panel, grid::Spread*& sp, grid::Spread*& spOrg, grid::Spread*& sp1);
// The hidden selection key box; the screen loads the record named in it.
QLineEdit* SelectionKeyBox(QWidget* form);
// A click on a list row puts the row's key in the selection key box; a click beside the rows does nothing.
void SelectListRow(const grid::Spread& sp, QLineEdit* selection, int row);
// A new row at the list's end.
int AppendListRow(grid::Spread& sp);
// The checks before a save of the record keyed by `typed` (the key box's value), `loaded` being the key
// of the record shown (empty for a new one): an empty key is asked for, a new or changed key that another
// record of the company database already has is refused (either told, the key box getting the focus
// back), a changed key is confirmed first. `ok` false: the save stops.
struct SaveKey {
  bool ok = false;
  bool insert = false;   // a new record
  bool changed = false;  // the shown record under another key
};
SaveKey CheckSaveKey(const QString& typed, const QString& loaded, rTextBox* keyBox, const char* emptyMessage,
                     bool (*exists)(db::Connection&, const QString&), const char* takenMessage,
                     const char* changeQuestion);
// Whether the selected record's registration may be deleted: one must be selected, and the user agrees.
// `what` names the record ("거래처", "차량").
bool ConfirmDelete(const QString& key, const char* what);
// "표 초기화" on the list: its design columns again at the shared row height; false when the user declines.
bool ResetList(QWidget* form, grid::Spread& sp, grid::Spread& spOrg, const QString& layoutName);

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
// The item number of each column (by index; 0 where the header tag names none of 1..count).
std::vector<int> ListColumnItems(const grid::Spread& sp, int count);
// Fills the rows of the list from 1 on (the grid has them already) with the records of `rs` from its
// current one to its end, straight from the recordset: each column shows, by the item number in its
// header tag, shown(item, the text of columns[item]); a row is keyed by the text of `keyColumn`. The
// columns are looked up once for all the rows, and a row's texts go into the grid as they are read.
template <class Shown>
void FillListRows(grid::Spread& sp, db::Recordset& rs, const char* const* columns, int count, const char* keyColumn,
                  Shown shown) {
  const std::vector<int> items = ListColumnItems(sp, count);
  std::vector<int> at(size_t(count) + 1, -1);
  for (int item = 1; item <= count; ++item)
    if (columns[item]) at[size_t(item)] = rs.Index(QString::fromUtf8(columns[item]));
  const int keyAt = rs.Index(QString::fromUtf8(keyColumn));
  for (int row = 1; !rs.IsEOF(); rs.MoveNext(), ++row) {
    const QString key = rs.Text(keyAt);
    for (size_t c = 1; c < items.size(); ++c) {
      const int item = items[c];
      if (item == 0) continue;
      const int column = at[size_t(item)];
      sp.SetText(int(c), row, shown(item, column == keyAt ? key : rs.Text(column)));
    }
    // The row key lives in the row-header cell, which stays put when the user moves columns.
    sp.SetCellTag(0, row, key);
  }
}
// Every row of the list at the shared row height, the header keeping its own.
void ApplyRowHeight(grid::Spread& sp);

}  // namespace registration
