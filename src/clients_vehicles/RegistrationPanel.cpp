/*
 * Gives the client and vehicle registration screens their shared parts: named input boxes,
 * buttons, option pairs and date pickers, a label-and-field grid layout, and the list grids with
 * their save and delete prompts. The list grid keeps each row's key in the row-header cell's tag
 * and reads each column's item number from its title cell's tag, so SelectListRow, ListRowOf and
 * FillListRow keep working after the user moves columns. CheckSaveKey decides from the typed and
 * loaded keys whether a save inserts, renames or updates in place.
 */
#include "clients_vehicles/RegistrationPanel.h"

#include <QHBoxLayout>
#include <QLabel>

#include "clients_vehicles/BusinessNumber.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/Database.h"
#include "shell/GridLayout.h"
#include "shell/SharedState.h"

namespace registration {

rTextBox* Field(QWidget* parent, const char* name, int textType, int maxLength) {
  auto* b = new rTextBox(parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setAccessibleName(QString::fromUtf8(name));
  // kTextFree leaves the box's own text type, and a length of 0 or less sets no maximum.
  if (textType != ui::kTextFree) b->SetTextType(textType);
  if (maxLength > 0) b->SetMaxlength(maxLength);
  b->setMinimumHeight(ui::Px(330));
  return b;
}

rButton* Button(QWidget* parent, const QString& name, const QString& caption) {
  auto* b = new rButton(parent);
  b->InitProperties();
  b->SetCaption(caption);
  b->setObjectName(name);
  b->setAccessibleName(name);
  b->setMinimumSize(ui::Px(1000), ui::Px(400));
  return b;
}

void AddButtons(QMap<int, rButton*>& buttons, QWidget* parent, const char* arrayName,
                std::initializer_list<std::pair<int, const char*>> captions, QObject* receiver,
                const std::function<void(int)>& click) {
  for (auto [i, caption] : captions) {
    // Each button is named arrayName(i), and its click calls back with that index, captured by
    // value.
    buttons[i] = Button(parent, QString("%1(%2)").arg(QString::fromUtf8(arrayName)).arg(i), QString::fromUtf8(caption));
    QObject::connect(buttons[i], &rButton::Click, receiver, [click, i] { click(i); });
  }
}

OptionArray* OptionPair(QObject* owner, QWidget* parent, const char* name, const char* first, const char* second) {
  auto* o = new OptionArray(QString::fromUtf8(name), owner);
  auto* row = new QWidget(parent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(o->Add(row, QString::fromUtf8(first)));
  h->addWidget(o->Add(row, QString::fromUtf8(second)));
  o->SetValue(0, true);
  return o;
}

ui::DTPicker* DatePicker(QWidget* parent, const char* name) {
  auto* d = new ui::DTPicker(QString::fromUtf8(name), true, parent);
  d->SetNoDate();
  return d;
}

QString DateText(const ui::DTPicker* picker) {
  return picker->HasDate() ? text::DateText(picker->Value()) : QString();
}

void SetDate(ui::DTPicker* picker, const QString& yyyyMmDd) {
  const QDate d = text::ParseDate(yyyyMmDd.trimmed());
  if (d.isValid())
    picker->SetValue(d);
  else
    picker->SetNoDate();
}

void ClearDate(ui::DTPicker* picker) {
  // Setting today before clearing leaves today as the picker's underlying value while it shows no
  // date.
  picker->SetValue(sys::Now().date());
  picker->SetNoDate();
}

void CheckBusinessNumberBox(rTextBox* box) {
  const BusinessNumberCheck check = ::CheckBusinessNumber(box->Text());
  if (check.accepted) {
    // An accepted number is written back only when the check reformatted it, e.g. ten bare digits
    // come back dashed.
    if (check.text != box->Text()) box->SetText(check.text);
    return;
  }
  ui::MsgBox(check.message, ui::vbQuestion);
  // A refused number is cleared and focus returned to the box's text field.
  box->SetText(QString());
  box->MyText1->setFocus();
}

PanelGrid::PanelGrid(QWidget* labelParent) : labelParent_(labelParent), grid_(new QGridLayout) {}

void PanelGrid::Add(std::initializer_list<Row> rows) {
  for (const Row& r : rows) {
    grid_->addWidget(new QLabel(QString::fromUtf8(r.label), labelParent_), row_, 0);
    // Without a right-hand field the field spans columns 1 to 3; with one, the second label and
    // field take columns 2 and 3.
    if (!r.rightField) {
      grid_->addWidget(r.field, row_, 1, 1, 3);
    } else {
      grid_->addWidget(r.field, row_, 1);
      grid_->addWidget(new QLabel(QString::fromUtf8(r.rightLabel), labelParent_), row_, 2);
      grid_->addWidget(r.rightField, row_, 3);
    }
    ++row_;
  }
}

void PanelGrid::AddWide(QWidget* w, int stretch) {
  grid_->addWidget(w, row_, 0, 1, 4);
  // A stretch of 0 leaves the row's stretch as the layout had it.
  if (stretch) grid_->setRowStretch(row_, stretch);
  ++row_;
}

void PanelGrid::AddWide(QLayout* l) {
  grid_->addLayout(l, row_, 0, 1, 4);
  ++row_;
}

void CreateListGrids(QWidget* form, QWidget* panel, grid::Spread*& sp, grid::Spread*& spOrg, grid::Spread*& sp1) {
  sp = new grid::Spread(panel);
  sp->setObjectName("sp");
  sp->setAccessibleName("sp");
  // The hidden copy is parented to the form rather than the panel and is handed to ResetGridLayout
  // beside the shown list.
  spOrg = new grid::Spread(form);
  spOrg->setObjectName("sp_org");
  spOrg->hide();
  sp1 = new grid::Spread(panel);
  sp1->setObjectName("sp1");
  sp1->setAccessibleName("sp1");
}

QLineEdit* SelectionKeyBox(QWidget* form) {
  auto* box = new QLineEdit(form);
  box->setObjectName("txtSel");
  box->hide();
  return box;
}

void SelectListRow(const grid::Spread& sp, QLineEdit* selection, int row) {
  if (row < 1 || row > sp.MaxRows()) return;
  selection->setText(sp.CellTag(0, row).trimmed());
}

int AppendListRow(grid::Spread& sp) {
  const int row = sp.MaxRows() + 1;
  sp.SetMaxRows(row);
  return row;
}

SaveKey CheckSaveKey(const QString& typed, const QString& loaded, rTextBox* keyBox, const char* emptyMessage,
                     bool (*exists)(db::Connection&, const QString&), const char* takenMessage,
                     const char* changeQuestion) {
  // A name of blanks alone names nobody: it is refused like an empty one.
  if (typed.trimmed().isEmpty()) {
    ui::MsgBox(QString::fromUtf8(emptyMessage), ui::vbQuestion);
    keyBox->MyText1->setFocus();
    return {};
  }
  if (!gCompanyDb) return {};
  bool taken = false;
  if (!RunWithErrorRule([&] { taken = exists(*gCompanyDb, typed); })) return {};
  SaveKey key;
  // Nothing loaded means a new record; a loaded key that differs from the typed one means a
  // rename. A taken name refuses only these two cases, so saving a record under its own key
  // passes.
  key.insert = loaded.isEmpty();
  key.changed = !key.insert && typed != loaded;
  if ((key.insert || key.changed) && taken) {
    ui::MsgBox(QString::fromUtf8(takenMessage), ui::vbQuestion);
    keyBox->MyText1->setFocus();
    return {};
  }
  // ok is false only when the user declines the rename; each earlier refusal returns a
  // default-built SaveKey.
  key.ok = !key.changed || ui::MsgBox(QString::fromUtf8(changeQuestion), ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
  return key;
}

bool ConfirmDelete(const QString& key, const char* what) {
  if (key.isEmpty()) {
    ui::MsgBox("삭제할 자료를 선택하세요.", ui::vbQuestion);
    return false;
  }
  return ui::MsgBox("선택하신 " + QString::fromUtf8(what) +
                        "의 등록정보를 삭제합니다.\r\n배차 및 수불내역은 지워지지 않습니다.\r\n정말로 삭제하시겠습니까?",
                    ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
}

bool ResetList(QWidget* form, grid::Spread& sp, grid::Spread& spOrg, const QString& layoutName) {
  if (!ResetGridLayout(form, sp, spOrg, layoutName)) return false;
  sp.SetReDraw(false);
  // Every row (-1) gets the shared row height, or 18 units while none is set.
  sp.SetRowHeightUnits(-1, gGridRowHeight > 0 ? gGridRowHeight : 18);
  sp.SetReDraw(true);
  return true;
}

void SetupListGrid(grid::Spread& sp, const ListItem* items, int count) {
  sp.SetMaxCols(count);
  sp.SetMaxRows(0);
  for (int c = 1; c <= count; ++c) {
    const ListItem& item = items[c - 1];
    sp.SetText(c, 0, QString::fromUtf8(item.title));
    if (item.width > 0) sp.SetColWidthUnits(c, item.width);
    // Whole-column cells become static text with the item's horizontal alignment, centred
    // vertically.
    sp.Block(c, -1, c, -1).CellType(grid::CellType::StaticText).TypeHAlign(item.align).TypeVAlign(grid::VAlign::Center);
  }
  sp.SetOperationMode(grid::OperationMode::ExtendedSelect);
  sp.SetUserColResize(true);
  // Users may move columns, which is why row keys sit in the row-header cell and column items are
  // read from title tags.
  sp.SetUserColMove(true);
  sp.SetRowHeadersShow(false);
}

int ListRowOf(const grid::Spread& sp, const QString& key) {
  for (int r = 1; r <= sp.MaxRows(); ++r)
    if (sp.CellTag(0, r).trimmed() == key) return r;
  // 0 when no row carries the key; the search is linear over all rows.
  return 0;
}

std::vector<int> ListColumnItems(const grid::Spread& sp, int count) {
  // Indexed by column with slot 0 unused: with 3 columns tagged "2", "x" and "5" and count 4, the
  // result is {0, 2, 0, 0}.
  std::vector<int> items(size_t(std::max(sp.MaxCols(), 0)) + 1, 0);
  for (int c = 1; c <= sp.MaxCols(); ++c) {
    bool ok = false;
    const int item = sp.CellTag(c, 0).toInt(&ok);
    if (ok && item >= 1 && item <= count) items[size_t(c)] = item;
  }
  return items;
}

void FillListRow(grid::Spread& sp, int row, int count, const std::function<QString(int item)>& itemText,
                 const QString& key, int keepItem, const QString& keepText) {
  const std::vector<int> items = ListColumnItems(sp, count);
  for (size_t c = 1; c < items.size(); ++c) {
    const int item = items[c];
    if (item == 0) continue;
    if (item == keepItem) {
      // For the kept item a null keepText leaves the cell as it is, while an empty non-null one
      // blanks it.
      if (!keepText.isNull()) sp.SetText(int(c), row, keepText);
      continue;
    }
    sp.SetText(int(c), row, itemText(item));
  }
  // The row key lives in the row-header cell, which stays put when the user moves columns.
  sp.SetCellTag(0, row, key);
}

void ApplyRowHeight(grid::Spread& sp) {
  sp.SetReDraw(false);
  // The title row's height is saved and put back, so setting every row's height leaves the titles'
  // row as it was.
  const int header = sp.RowHeight(0);
  sp.SetRowHeightUnits(-1, gGridRowHeight > 0 ? gGridRowHeight : 18);
  sp.SetRowHeight(0, header);
  sp.SetReDraw(true);
}

}  // namespace registration
