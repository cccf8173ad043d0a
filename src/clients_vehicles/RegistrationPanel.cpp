#include "clients_vehicles/RegistrationPanel.h"

#include "clients_vehicles/BusinessNumber.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/SharedState.h"

namespace registration {

rTextBox* Field(QWidget* parent, const char* name, int textType, int maxLength) {
  auto* b = new rTextBox(parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setAccessibleName(QString::fromUtf8(name));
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
  picker->SetValue(sys::Now().date());
  picker->SetNoDate();
}

void CheckBusinessNumberBox(rTextBox* box) {
  const BusinessNumberCheck check = ::CheckBusinessNumber(box->Text());
  if (check.accepted) {
    if (check.text != box->Text()) box->SetText(check.text);
    return;
  }
  ui::MsgBox(check.message, ui::vbQuestion);
  box->SetText(QString());
  box->MyText1->setFocus();
}

void SetupListGrid(grid::Spread& sp, const ListItem* items, int count) {
  sp.SetMaxCols(count);
  sp.SetMaxRows(0);
  for (int c = 1; c <= count; ++c) {
    const ListItem& item = items[c - 1];
    sp.SetText(c, 0, QString::fromUtf8(item.title));
    if (item.width > 0) sp.SetColWidthUnits(c, item.width);
    sp.Block(c, -1, c, -1).CellType(grid::CellType::StaticText).TypeHAlign(item.align).TypeVAlign(grid::VAlign::Center);
  }
  sp.SetOperationMode(grid::OperationMode::ExtendedSelect);
  sp.SetUserColResize(true);
  sp.SetUserColMove(true);
  sp.SetRowHeadersShow(false);
}

int ListRowOf(const grid::Spread& sp, const QString& key) {
  for (int r = 1; r <= sp.MaxRows(); ++r)
    if (sp.CellTag(0, r).trimmed() == key) return r;
  return 0;
}

void FillListRow(grid::Spread& sp, int row, int count, const std::function<QString(int item)>& itemText,
                 const QString& key, int keepItem, const QString& keepText) {
  for (int c = 1; c <= sp.MaxCols(); ++c) {
    bool ok = false;
    const int item = sp.CellTag(c, 0).toInt(&ok);
    if (!ok || item < 1 || item > count) continue;
    if (item == keepItem) {
      if (!keepText.isNull()) sp.SetText(c, row, keepText);
      continue;
    }
    sp.SetText(c, row, itemText(item));
  }
  // The row key lives in the row-header cell, which stays put when the user moves columns.
  sp.SetCellTag(0, row, key);
}

void ApplyRowHeight(grid::Spread& sp) {
  sp.SetReDraw(false);
  const int header = sp.RowHeight(0);
  sp.SetRowHeightUnits(-1, gGridRowHeight > 0 ? gGridRowHeight : 18);
  sp.SetRowHeight(0, header);
  sp.SetReDraw(true);
}

}  // namespace registration
