/*
 * Lists the point payout requests of a period through the shared PointList grid and lets the user
 * fill in the payout date and the note before saving them back to 포인트. Editing either column, or
 * changing a cell in it, tags the row as changed in its last column; Save collects the tagged
 * rows, checks their dates, updates them in one transaction and clears the tags. Clicks on the
 * grid switch between cell editing, over the two editable columns, and multi-row selection
 * everywhere else. The transfer desk from PointList pays out the request under the active row.
 */
#include "virtual_accounts/frm적립금관리.h"

#include <QPushButton>

#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Rights.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "virtual_accounts/Transfer.h"

namespace {

constexpr auto L = grid::HAlign::Left;
constexpr auto C = grid::HAlign::Center;
// Item numbers are 1-based places in kFields, so item 9 is "지급일자" and item 10 is "비고"; ColumnOf
// and ItemOf map them to grid columns and back.
constexpr int kPayoutDateItem = 9;
constexpr int kNoteItem = 10;
const char* const kFields[] = {"날짜", "거래처명", "아이디", "내용", "포인트", "은행명", "계좌번호", "예금주",
                               "지급일자", "비고", "처리자"};
// The tag value in a row's last column that marks the row as unsaved.
const QString kChanged = QStringLiteral("1");

}  // namespace

frm적립금관리::frm적립금관리()
    : vacs::PointList(QStringLiteral("frm적립금관리"), QStringLiteral("포인트관리"), QStringLiteral("적립금관리"),
                      {{"날짜", 13, false, C},
                       {"거래처명", 18.37, false, L},
                       {"아이디", 13.33, false, L},
                       {"내용", 18, false, L},
                       {"요청포인트", 11.5, true, L},
                       {"은행명", 17.75, false, L},
                       {"계좌번호", 17.5, false, L},
                       {"예금주", 17.5, false, C},
                       {"지급일자", 12.25, false, C},
                       {"비고", 29.25, false, L},
                       {"처리자", 0, false, C}}) {
  // Positions are left offsets in twips on the button bar; the last argument is passed to
  // PointList::AddButton.
  AddButton(0, QStringLiteral("  조회"), 4200, true);
  AddButton(2, QStringLiteral("    저장"), 5340, true);
  AddButton(3, QStringLiteral("  닫 기"), 18840, true);
  AddButton(1, QStringLiteral("     적립금이체"), 9930, false);
  AddButton(6, QStringLiteral("     엑셀저장"), 11550, false);
  // The transfer pays the client of the request the list stands on.
  Winsock1->openingCheck = [this] {
    const int row = sp->ActiveRow();
    const int col = ColumnOf(2);
    // The row must lie inside the list, and the client-name column (item 2) must exist and not be
    // blank.
    if (row >= 1 && row <= sp->MaxRows() && col && !sp->GetText(col, row).trimmed().isEmpty()) return true;
    ui::MsgBox(QStringLiteral("거래처를 입력하세요."), ui::vbOKOnly | ui::vbQuestion, ui::kTitle);
    sp->setFocus();
    return false;
  };
  connect(sp, &grid::Spread::EditChange, this, [this](int col, int row) { MarkChanged(col, row); });
  connect(sp, &grid::Spread::Change, this, [this](int col, int row) { MarkChanged(col, row); });
  // The mode is switched on mouse down, before the grid acts on the click, so a click on an
  // editable column starts editing.
  connect(sp, &grid::Spread::MouseDown, this, [this](int, int, int x, int y) { EditingSwitch(x, y); });
}

void frm적립금관리::Form_Load() {
  PointList::Form_Load();
  // Only the payout date and the note are left unlocked, on a light yellow background; every other
  // column is locked on white.
  ApplyEditableColumns();
  sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
}

void frm적립금관리::ApplyEditableColumns() {
  for (int c = 1; c <= sp->MaxCols(); ++c) {
    const int item = ItemOf(c);
    const bool editable = item == kPayoutDateItem || item == kNoteItem;
    sp->Block(c, -1, c, -1).BackColor(editable ? QColor(255, 255, 224) : QColor(Qt::white)).Lock(!editable);
  }
}

void frm적립금관리::Form_Activate() {
  TabActivateHook(this);
  // The list is filled on the first activation and stays as it is on later ones.
  if (sp->MaxRows() == 0) menu_find();
}

void frm적립금관리::cmdArr_Click(int index) {
  // Ignores indexes that have no button and buttons that are disabled.
  if (!cmdArr.value(index) || !cmdArr[index]->isEnabled()) return;
  switch (index) {
    case 0: menu_find(); break;
    case 2: Save(); break;
    case 3: Unload(); break;
    case 1: Winsock1->Start(); break;
    case 6:
      // Exporting to Excel needs the "출력" right on this screen; the file name is 적립금관리 followed by
      // today's yyMMdd.
      if (!HasRight(QStringLiteral("frm적립금관리"), QStringLiteral("출력"))) return;
      ExportGridToExcel(*sp, QStringLiteral("적립금관리") + sys::Today().toString("yyMMdd"), QString());
      break;
  }
}

void frm적립금관리::MarkChanged(int col, int row) {
  // Events on the header row or outside the list mark nothing.
  if (row < 1 || row > sp->MaxRows()) return;
  sp->SetCellTag(sp->MaxCols(), row, kChanged);
}

void frm적립금관리::EditingSwitch(int x, int y) {
  const QPoint cell = sp->CellAtTwips(x, y);
  const int item = cell.x() >= 1 ? ItemOf(cell.x()) : 0;
  if (item == kPayoutDateItem || item == kNoteItem) {
    sp->SetOperationMode(grid::OperationMode::Normal);
  } else {
    sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
  }
}

void frm적립금관리::menu_find() {
  sp->SetMaxRows(0);
  sp->SetReDraw(false);
  RunWithErrorRule(
      [&] {
        // With no central catalog, the list simply stays empty and no error is shown.
        if (!gCentralDb) return;
        gSql = QStringList{"SELECT     포인트.*, 화주아이디.거래처명",
                           "FROM         포인트 INNER JOIN",
                           "                      화주아이디 ON 포인트.아이디 = 화주아이디.화주아이디",
                           "WHERE     (포인트.날짜 >= ?) AND (포인트.날짜 <= ?)",
                           "ORDER BY 포인트.날짜, 포인트.ID"}
                   .join("\r\n");
        db::Recordset rs = gCentralDb->Query(gSql, {PeriodStart(), PeriodEnd()});
        for (; !rs.IsEOF(); rs.MoveNext())
          AppendRow(rs, [&](int item) { return rs[QString::fromUtf8(kFields[item - 1])].text(); });
      },
      ErrorTrap::Always);
  sp->SetReDraw(true);
}

void frm적립금관리::Save() {
  QList<int> rows;
  // The tag is trimmed before the comparison, so stray spaces around "1" still count as a mark.
  for (int r = 1; r <= sp->MaxRows(); ++r)
    if (sp->CellTag(sp->MaxCols(), r).trimmed() == kChanged) rows << r;
  if (rows.isEmpty()) {
    ui::MsgBox(QStringLiteral("저장할 내용이 없습니다."), ui::vbOKOnly | ui::vbQuestion, ui::kTitle);
    return;
  }
  const int dateCol = ColumnOf(kPayoutDateItem), noteCol = ColumnOf(kNoteItem);
  // A payout date is a date: what the date cell would not take is not written.
  for (int r : rows) {
    // A missing payout-date column counts as an empty date, and an empty date is allowed and saved
    // as empty.
    const QString day = dateCol ? sp->GetText(dateCol, r).trimmed() : QString();
    const QDate d = text::ParseDate(day);
    // One bad date stops the whole save before anything is written, and the cursor is put on that
    // cell.
    if (!day.isEmpty() && (!d.isValid() || d < QDate(1900, 1, 1) || d > QDate(2100, 12, 31))) {
      ui::MsgBox(QStringLiteral("지급일자는 yyyy-mm-dd 형식의 날짜로 입력하세요."), ui::vbOKOnly | ui::vbQuestion,
                 ui::kTitle);
      sp->SetActiveCell(dateCol, r);
      return;
    }
  }
  if (ui::MsgBox(QString::number(rows.size()) + QStringLiteral("개의 자료를 저장하시겠습니까?"),
                 ui::vbYesNo | ui::vbQuestion, ui::kTitle) != ui::vbYes)
    return;
  const bool saved = RunWithErrorRule(
      [&] {
        if (!gCentralDb) throw db::Error(db::kErrObjectClosed, QStringLiteral("중앙 카탈로그가 열려 있지 않습니다."));
        // All the marked rows or none.
        db::Transaction unit(*gCentralDb);
        // Every row saved in this run gets the same 기록일자.
        const QString now = sys::Now().toString("yyyy-MM-dd HH:mm:ss");
        for (int r : rows) {
          gCentralDb->Execute("UPDATE 포인트 SET 기록일자 = ?, 지급일자 = ?, 비고 = ?, 처리자 = ? WHERE ID = ?",
                              {now, dateCol ? sp->GetText(dateCol, r).trimmed() : QString(),
                               noteCol ? sp->GetText(noteCol, r).trimmed() : QString(), gUserName,
                               qint64(text::Val(sp->CellTag(1, r).trimmed()))});
        }
        unit.Commit();
      },
      ErrorTrap::Always);
  // After a failure the tags are kept, so the same rows stay marked and can be saved again.
  if (!saved) return;
  // What is saved is no longer a change; the user's name now stands as the one who saved it.
  const int byCol = ColumnOf(11);
  for (int r : rows) {
    sp->SetCellTag(sp->MaxCols(), r, QString());
    if (byCol) sp->SetText(byCol, r, gUserName);
  }
  ui::MsgBox(QStringLiteral("저장되었습니다."), ui::vbOKOnly | ui::vbQuestion, ui::kTitle);
}
