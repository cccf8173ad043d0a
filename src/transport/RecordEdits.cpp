#include "transport/RecordEdits.h"

#include <QComboBox>
#include <QCoreApplication>

#include "dispatch/DispatchStore.h"
#include "dispatch/pop배차일보.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Helpers.h"
#include "printing/Layouts.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "transport/frm운송현황.h"

namespace transport {

namespace {

const EditableColumn kEditable[] = {
    {"상차지", "상차지", false},     {"하차지", "하차지", false},     {"인수증", "인수증", false},
    {"차량톤수", "차량톤수", false}, {"차종", "차종", false},         {"중량", "중량", false},
    {"길이", "길이", false},         {"품목", "품목", false},         {"차량번호", "비고", false},
    {"차량전화", "차량연락처", false}, {"매출금액", "매출금액", true}, {"매입금액", "매입금액", true},
    {"선,착불액", "착불금", true},   {"수수료", "수수료", true},      {"입력자", "입력자", false},
    {"보관료", "보관료", true},      {"거래선", "메모", false},       {"은행/예금주", "예금주", false},
    {"비고", "은행명", false},       {"계좌번호", "계좌번호", false}, {"상차일자", "상차일자", false},
    {"하차일자", "하차일자", false},
};

}  // namespace

const EditableColumn* EditableColumnOf(const QString& caption) {
  for (const EditableColumn& e : kEditable)
    if (caption == QString::fromUtf8(e.caption)) return &e;
  return nullptr;
}

bool UpdateDispatchItem(db::Connection& c, const QString& key, const QString& caption, const QString& value) {
  const EditableColumn* e = EditableColumnOf(caption);
  if (!e) return false;
  // The column comes from the fixed table above, never from the grid.
  const QString sql = QString("update 배차일보 set %1 = ? where 일련번호 = ?").arg(QString::fromUtf8(e->column));
  const QVariant v = e->number ? QVariant(text::ParseAmount(value).value_or(0)) : QVariant(value.trimmed());
  c.Execute(sql, {v, key});
  return true;
}

}  // namespace transport

namespace {

const QColor kEditingColor(224, 255, 224);

}  // namespace

void frm운송현황::ConnectListEvents() {
  connect(sp, &grid::Spread::Click, this, [this](int col, int row) { EditListRecord(col, row); });
  connect(sp, &grid::Spread::DblClick, this, [this](int col, int row) { StartCellEdit(col, row); });
  connect(sp, &grid::Spread::Change, this, [this](int, int) { MarkCellChanged(); });
  connect(sp, &grid::Spread::EditChange, this, [this](int, int) { MarkCellChanged(); });
  connect(sp, &grid::Spread::LeaveCell, this,
          [this](int col, int row, int, int, bool&) { SaveEditedCell(col, row); });
  connect(sp, &grid::Spread::TopLeftChange, this, [this](int, int, int, int) { FollowListScroll(); });
  connect(sp, &grid::Spread::MouseDown, this, [this](int, int, int x, int y) { SortByHeaderClick(x, y); });
}

bool frm운송현황::배차항목수정(const QString& key, const QString& caption, const QString& value) {
  // What the column cannot hold is refused before anything is written: an amount beyond the bound, a
  // text longer than the column (which one engine would cut and the other refuse).
  const transport::EditableColumn* e = transport::EditableColumnOf(caption);
  if (e && e->number && !TypedAmount(value)) return false;
  bool written = false;
  RunWithErrorRule([&] {
    if (e && !e->number) {
      const int n = gCompanyDb->TextColumnLengths("배차일보").value(QString::fromUtf8(e->column));
      if (n > 0 && value.trimmed().size() > n) {
        ui::MsgBox(QStringLiteral("입력한 내용이 너무 깁니다.\r\n%1은(는) %2자까지 입력할 수 있습니다.").arg(caption).arg(n),
                   ui::vbExclamation, ui::kTitle);
        return;
      }
    }
    written = transport::UpdateDispatchItem(*gCompanyDb, key, caption, value);
  });
  return written;
}

void frm운송현황::EditListRecord(int col, int row) {
  if (col != 0 || row < 1) return;
  const QString key = sp->CellTag(1, row).trimmed();
  if (text::Val(key) <= 0) return;
  gPopupCancelled = false;
  const pop배차일보::Outcome outcome = pop배차일보::Edit(key);
  if (frmMain* main = frmMain::Instance()) main->activateWindow();
  if (outcome != pop배차일보::Outcome::Refresh) return;
  RunWithErrorRule([&] {
    const transport::ViewInfo& info = ViewInfo();
    const layouts::StoredLayout layout =
        transport::ViewLayout(QString::fromUtf8(info.layoutKind), cboReport->currentText().trimmed());
    // A layout deleted meanwhile leaves the row and the totals as they were.
    if (!layout.found) return;
    const QStringList items = layouts::ListEntries(layout.order);
    db::Recordset rs = gCompanyDb->Query("select * from 배차일보 where 일련번호 = ?", {key});
    if (!rs.IsEOF()) {
      LoadDispatchRow(rs, row_);
      if (view_ != transport::View::All) transport::BlankOtherSide(row_, compname->TextVal());
      for (int c = 1; c <= items.size() && c <= sp->MaxCols(); ++c) {
        const QString t = 배차추가항목(static_cast<int>(text::Val(items[c - 1])));
        sp->SetText(c, row, t == "0" ? QString() : t);
      }
    }
    SumGridColumns(*sp, *spb);
    하단조회();
  });
}

void frm운송현황::StartCellEdit(int col, int row) {
  if (row < 1 || col < 1) return;
  // Only the columns the grid may write open for typing: the date, the parties, the vehicle and the
  // settlement's own columns stay as they are.
  if (!transport::EditableColumnOf(sp->GetText(col, 0).trimmed())) return;
  sp->SetOperationMode(grid::OperationMode::Normal);
  editCell_ = QPoint(col, row);
  editBack_ = sp->Format(col, row).backColor;
  sp->Cell(col, row).BackColor(kEditingColor);
  editOriginal_ = sp->GetText(col, row);
  sp->SetActiveCell(col, row);
  sp->SetEditMode(true);
}

void frm운송현황::MarkCellChanged() { cellChanged = true; }

void frm운송현황::SaveEditedCell(int col, int row) {
  if (row < 1 || col < 1) return;
  // Take what is being typed before the cell is left.
  if (sp->EditMode()) sp->SetEditMode(false);
  sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
  // The edited cell gets its own colour back (a settled row stays marked); other cells keep theirs.
  if (editCell_ == QPoint(col, row)) {
    sp->Cell(col, row).BackColor(editBack_);
    editCell_ = QPoint(-1, -1);
  }
  if (!cellChanged) return;
  cellChanged = false;
  const QString caption = sp->GetText(col, 0).trimmed();
  const QString key = sp->CellTag(1, row);
  const bool saved = !key.isEmpty() && HasRight(QString::fromUtf8(ViewInfo().rightsKey), "저장") &&
                     배차항목수정(key, caption, sp->GetText(col, row).trimmed());
  // What was not written does not stay on the screen as if it were.
  if (!saved) sp->SetText(col, row, editOriginal_);
}

void frm운송현황::FollowListScroll() { spb->SetLeftCol(sp->LeftCol()); }
