/*
 * Builds the daily dispatch screen on top of DispatchEntryForm: a button row, the shared entry
 * panel, a memo board and a grid that lists one day's records in the user's stored column layout.
 * The layout row (kind and title 배차일보) drives everything the grid shows: SetUpGridColumns makes
 * the columns from it, LoadDayList fills the rows, and WriteLayoutBack stores widths and order
 * again whenever the user resizes or moves a column. Each grid row keeps its record key in the tag
 * of column 1. A click loads that record into the entry panel, and the RecordSaved and
 * RecordDeleted hooks change only the matching row instead of reloading the day.
 */
#include "dispatch/frm배차일보.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include "controls/rButton.h"
#include "platform/db/RowReader.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "printing/Layouts.h"
#include "printing/pop양식변경.h"
#include "shell/Catalogue.h"
#include "shell/ClientArea.h"
#include "shell/Database.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "shell/Helpers.h"

namespace {

// The kind and the title under which the day list's layout row is both read and saved.
const QString kKind = QStringLiteral("배차일보");
const QColor kFocusColor(192, 255, 255);
const QColor kIdleColor(255, 255, 213);

// The day list's layout: the user's own row of kind and title "배차일보", else another user's.
layouts::LayoutEntries ReadDayListLayout(db::Connection& c, const QString& user) {
  return layouts::ReadLayoutEntries(c, layouts::LayoutTable::출력폼, user, kKind, kKind);
}

void Paint(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, c);
  w->setPalette(p);
}

}  // namespace

// Items in the first list get right-aligned whole-number cells with thousands separators. Every
// other item gets a text cell, centred when its number is in the second list and left-aligned
// otherwise. Row -1 formats the whole column at once.
void FormatDispatchColumn(grid::Spread& sp, int c, int n) {
  grid::BlockRef col = sp.Block(c, -1, c, -1);
  if (QList<int>{15, 16, 17, 18, 20, 23, 24}.contains(n))
    col.CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeNumberDecimals(0)
        .TypeHAlign(grid::HAlign::Right).TypeVAlign(grid::VAlign::Center);
  else
    col.CellType(grid::CellType::Edit)
        .TypeHAlign(QList<int>{1, 7, 13, 19, 21, 22, 29, 30}.contains(n) ? grid::HAlign::Center : grid::HAlign::Left)
        .TypeVAlign(grid::VAlign::Center);
}

void SetUpDispatchColumns(grid::Spread& sp, const QStringList& items, const QStringList& widths) {
  // This is read before the loop because SetRowHeightUnits(-1, …) below resets every row, the
  // header included. It is put back at the end.
  const int headerHeight = sp.RowHeight(0);
  const bool redraw = sp.ReDraw();
  sp.SetReDraw(false);
  sp.SetMaxCols(static_cast<int>(items.size()));
  for (int c = 1; c <= items.size(); ++c) {
    const QString item = items[c - 1];
    sp.SetText(c, 0, FieldCaption(item));
    bool ok = false;
    // A width text of "1200" gives 1200, and "1200.7" truncates to 1200. An empty or unreadable
    // entry, or a missing one when there are fewer widths than items, leaves ok false and falls
    // back to kNewColumnWidth.
    const double width = c <= widths.size() ? widths[c - 1].trimmed().toDouble(&ok) : 0;
    sp.SetColWidth(c, ok ? static_cast<int>(width) : layouts::kNewColumnWidth);
    FormatDispatchColumn(sp, c, static_cast<int>(text::Val(item)));
  }
  // A shared row height of zero or less counts as unset, and 18 is used instead.
  sp.SetRowHeightUnits(-1, gGridRowHeight > 0 ? gGridRowHeight : 18);
  sp.SetRowHeight(0, headerHeight);
  // Repainting returns to what it was on entry rather than being forced on, so a caller that had
  // it off keeps it off.
  sp.SetReDraw(redraw);
}

frm배차일보::frm배차일보() : DispatchEntryForm("frm배차일보", QStringLiteral("배차일보"), false) {
  backPanel = new QFrame(this);
  backPanel->setObjectName("backPanel");
  backPanel->setGeometry(0, 0, ui::Px(15060), ui::Px(9990));
  // New, save, delete, consignment receipt, close, from the left.
  const struct {
    int index, x;
    const char* caption;
  } buttons[] = {{0, 120, "신규(F5)"}, {1, 1110, "저장(F2)"}, {2, 2100, "삭제"}, {4, 3090, "수탁증"}, {3, 4080, "닫기(F9)"}};
  auto addButton = [this](QWidget* parent, int index, const QString& caption, QRect twips) {
    버튼[index] = AddButton(parent, "버튼", index, caption, twips, [this](int i) { 버튼_Click(i); });
  };
  for (const auto& b : buttons) addButton(backPanel, b.index, QString::fromUtf8(b.caption), QRect(b.x, 90, 945, 885));
  const QRect groups[3] = {QRect(120, 1050, 7065, 2565), QRect(120, 3600, 7065, 1185), QRect(120, 4770, 7065, 1875)};
  BuildEntryPanel(backPanel, groups, {1, 0, 3});

  auto* board = new QFrame(backPanel);
  board->setObjectName("SSPanel4(2)");
  board->setAccessibleName("SSPanel4(2)");
  board->setFrameShape(QFrame::StyledPanel);
  board->setGeometry(ui::Px(120), ui::Px(6630), ui::Px(7065), ui::Px(3225));
  SSPanel4[2] = board;
  auto* caption = new QLabel("게시판", board);
  caption->setObjectName("lbl게시판");
  caption->setGeometry(ui::Px(120), ui::Px(120), ui::Px(5655), ui::Px(345));
  addButton(board, 6, "저장", QRect(5850, 120, 1125, 345));
  하루메모 = new QPlainTextEdit(board);
  하루메모->setObjectName("하루메모");
  하루메모->setAccessibleName("하루메모");
  하루메모->setGeometry(ui::Px(120), ui::Px(510), ui::Px(6825), ui::Px(2595));
  // The event filter below switches between these two colours as the memo gains and loses focus.
  Paint(하루메모, kIdleColor);
  하루메모->installEventFilter(this);

  addButton(backPanel, 7, "조회", QRect(7290, 420, 1395, 555));
  addButton(backPanel, 8, "출력양식", QRect(8730, 420, 1665, 555));
  sp = new grid::Spread(backPanel);
  sp->setObjectName("sp");
  sp->setAccessibleName("sp");
  sp->setGeometry(ui::Px(7290), ui::Px(1050), ui::Px(7635), ui::Px(8790));
  // Row 0 is the header, so clicks on it are ignored. The clicked row's key is put into txtSel
  // with noEvents raised, and LoadRecord is then called explicitly to show that record.
  connect(sp, &grid::Spread::Click, this, [this](int, int row) {
    if (row < 1) return;
    noEvents = true;
    sp->SetActiveCell(1, row);
    txtSel->setText(sp->CellTag(1, row).trimmed());
    noEvents = false;
    LoadRecord();
  });
  // Each width change or column move writes the whole layout back at once.
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { WriteLayoutBack(); });
  connect(sp, &grid::Spread::ColumnMoved, this, [this](int, int) { WriteLayoutBack(); });
}

void frm배차일보::Form_Load() {
  gFormLoading = true;
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "배차일보");
  if (frmMain* main = frmMain::Instance()) {
    const QSize client = main->ClientArea()->viewport()->size();
    resize(client);
  }
  날짜->SetValue(text::DateText(sys::Today()));
  // What every list screen lets its user do: resize and move columns.
  sp->SetUserColResize(true);
  sp->SetUserColMove(true);
  sp->SetOperationMode(grid::OperationMode::Row);
  // Columns come first because LoadDayList fills the cells of the columns made here.
  SetUpGridColumns();
  LoadDayList(text::DateText(sys::Today()));
  ClearEntry();
  Relayout();
}

void frm배차일보::Form_Activate() { gFormLoading = false; }

void frm배차일보::Form_Resize() {
  shell::FitFrameToClientArea(this);
  Relayout();
}

void frm배차일보::Relayout() {
  // A window too low for the layout leaves what was placed.
  const int w = ScaleWidth(), h = ScaleHeight();
  // At the constructor's size (width 15060, height 9990) the grid gets 15060 − 7425 = 7635 by 9990
  // − 1200 = 8790, the size it was built with. The grid takes what lies right of the entry panel.
  if (w - 7425 < 0 || h - 7305 < 0) return;
  backPanel->setGeometry(0, 0, width(), height());
  sp->resize(ui::Px(w - 7425), ui::Px(h - 1200));
  SSPanel4[2]->resize(SSPanel4[2]->width(), ui::Px(h - 6675));
  하루메모->resize(하루메모->width(), ui::Px(h - 6675 - 630));
}

void frm배차일보::Form_KeyDown(int& keyCode, int) {
  switch (keyCode) {
    // F2 saves, F5 clears for a new entry, F9 closes, and Page Up and Page Down step the day.
    // keyCode is zeroed so the key goes no further.
    case 113: keyCode = 0; 버튼_Click(1); break;
    case 116: keyCode = 0; 버튼_Click(0); break;
    case 120: keyCode = 0; 버튼_Click(3); break;
    case 33: keyCode = 0; MoveDay(1); break;
    case 34: keyCode = 0; MoveDay(-1); break;
    default: break;
  }
}

bool frm배차일보::eventFilter(QObject* watched, QEvent* e) {
  if (watched == 하루메모 && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
    Paint(하루메모, e->type() == QEvent::FocusIn ? kFocusColor : kIdleColor);
  return DispatchEntryForm::eventFilter(watched, e);
}

void frm배차일보::버튼_Click(int index) {
  switch (index) {
    case 0: ClearEntry(); break;
    case 1: SaveDispatch(); break;
    case 2: DeleteDispatch(); break;
    case 3: Unload(); break;
    case 4: PrintConsignmentReceipt(); break;
    case 6: SaveDailyMemo(); break;
    case 7: 조회(); break;
    case 8: OpenLayoutEditor(); break;
    default: break;
  }
}

void frm배차일보::조회() {
  txtSel->setText("");
  ResetEntryPanel();
  sp->ClearSelection();
  LoadDayList(날짜->Value());
}

void OpenDispatchReport(const QString& day) {
  // A seven-character month text gains "-01" and opens on the month's first day. Anything that
  // still does not parse as yyyy-MM-dd returns without opening a window.
  QString date = day.trimmed();
  if (date.size() == 7) date += "-01";
  if (!QDate::fromString(date, "yyyy-MM-dd").isValid()) return;
  // Load, then the day, then 조회, in that order, so that 조회 reads the day just set.
  frm배차일보* report = ui::Forms::Get<frm배차일보>();
  report->Load();
  report->날짜->SetValue(date);
  report->조회();
  if (frmMain* main = frmMain::Instance()) main->PlaceScreen(report);
  else report->Show();
}

void frm배차일보::MoveDay(int days) {
  // 날짜's date is shifted by days and written back as text; 조회 then reloads that day with an empty
  // entry.
  날짜->SetValue(text::DateText(날짜->Date().addDays(days)));
  조회();
}

void frm배차일보::SaveDailyMemo() {
  // Without the save right, the method returns without writing anything.
  if (!HasRight("frm배차일보", "저장")) return;
  RunWithErrorRule([&] {
    // There is one memo per day, so saving a day that already has one replaces its text. The text
    // is trimmed before it is written.
    gCompanyDb->Execute(
        "INSERT INTO 하루메모 (날짜, 메모) VALUES (?, ?) ON CONFLICT (날짜) DO UPDATE SET 메모 = excluded.메모",
        {날짜->Value(), 하루메모->toPlainText().trimmed()});
  });
}

void frm배차일보::SetUpGridColumns() {
  // Rows and columns are emptied first, so when no layout row is found the grid stays without
  // columns.
  sp->SetMaxRows(0);
  sp->SetMaxCols(0);
  sp->SetReDraw(false);
  RunWithErrorRule([&] {
    const layouts::LayoutEntries layout = ReadDayListLayout(*gCompanyDb, gLoginId);
    if (layout.found) SetUpDispatchColumns(*sp, layout.items, layout.widths);
  });
  sp->SetReDraw(true);
}

void frm배차일보::FillRow(int row, const QStringList& items) { FillRow(row, ItemNumbers(items)); }

std::vector<int> frm배차일보::ItemNumbers(const QStringList& items) {
  std::vector<int> numbers;
  for (const QString& item : items) numbers.push_back(static_cast<int>(text::Val(item)));
  return numbers;
}

void frm배차일보::FillRow(int row, const std::vector<int>& numbers) {
  for (int c = 1; c <= static_cast<int>(numbers.size()); ++c) {
    const QString t = 배차추가항목(numbers[size_t(c - 1)]);
    // A zero shows as an empty cell.
    sp->SetText(c, row, t == "0" ? QString() : t);
  }
}

void frm배차일보::LoadDayList(const QString& date) {
  RunWithErrorRule([&] {
    const layouts::LayoutEntries layout = ReadDayListLayout(*gCompanyDb, gLoginId);
    // Without a layout row the list is left exactly as it was, its rows and the memo board
    // included.
    if (!layout.found) return;
    sp->SetMaxRows(0);
    // The key and the shown items are all the list reads of a record (and all the rows hold while the grid
    // fills); the items not shown are left unread.
    const std::vector<int> numbers = ItemNumbers(layout.items);
    db::Recordset rs = gCompanyDb->Query(
        "select " + DispatchSelectList(numbers) + " from 배차일보 where 날짜 = ? order by 일련번호", {date});
    rs.SetForwardOnly();  // a row read into the grid is let go
    // RecordCount sizes the grid before the loop. Data rows are numbered from 1, below the header.
    sp->SetMaxRows(rs.RecordCount());
    const std::vector<int> columns = DispatchColumns(rs, numbers);
    const int keyColumn = db::ColumnOf(rs, QStringLiteral("일련번호"));
    for (int row = 1; !rs.IsEOF(); rs.MoveNext(), ++row) {
      // Each row is loaded into `record` before FillRow renders its items. The key then goes into
      // column 1's tag, where clicks, saves and deletes look for the row.
      LoadDispatchRow(rs, columns, record);
      FillRow(row, numbers);
      sp->SetCellTag(1, row, rs.Text(keyColumn));
    }
    db::Recordset memo = gCompanyDb->Query("select 메모 from 하루메모 where 날짜 = ?", {날짜->Value()});
    // A day without a memo row shows an empty board.
    하루메모->setPlainText(memo.IsEOF() ? QString() : memo["메모"].text().trimmed());
  });
}

void frm배차일보::WriteLayoutBack() {
  QString order, widths;
  for (int c = 1; c <= sp->MaxCols(); ++c) {
    // Each caption is turned back into its item number, so the order follows the columns as they
    // now stand. Both lists end in a comma; for example, three columns give "n1,n2,n3,".
    order += QString::number(배차항목번호(sp->GetText(c, 0))) + ",";
    widths += QString::number(sp->ColWidth(c)) + ",";
  }
  // The user's own row, made when the user had none yet.
  RunWithErrorRule([&] { layouts::SaveLayout(*gCompanyDb, layouts::LayoutTable::출력폼, gLoginId, kKind, kKind, order, widths); });
}

void frm배차일보::OpenLayoutEditor() {
  auto* editor = new pop양식변경();
  editor->Load();
  editor->txt작업대상폼->setText(kKind);
  editor->txtsubject->setText(kKind);
  editor->SetTarget(sp, &noEvents);
  editor->Show(true);
  // Once Show(true) returns, the grid is rebuilt from the stored layout and the day is reloaded,
  // so the editor's changes appear.
  SetUpGridColumns();
  ClearEntry();
  LoadDayList(날짜->Value());
}

void frm배차일보::RecordSaved(const dispatch::SaveResult& saved) {
  RunWithErrorRule([&] {
    const layouts::LayoutEntries layout = ReadDayListLayout(*gCompanyDb, gLoginId);
    // A new record is appended as the last row and tagged with its key. An existing one is
    // refilled in place on the first row whose tag matches, and nothing changes when no row
    // matches. In both cases the fill comes before ClearEntry below.
    if (saved.isNew) {
      if (!layout.found) return;
      const int row = sp->MaxRows() + 1;
      sp->SetMaxRows(row);
      FillRow(row, layout.items);
      sp->SetCellTag(1, row, saved.key);
      return;
    }
    for (int row = 1; row <= sp->MaxRows(); ++row) {
      if (sp->CellTag(1, row).trimmed() != saved.key) continue;
      if (layout.found) FillRow(row, layout.items);
      break;
    }
  });
  // The last row becomes active even when the save changed an earlier one.
  if (sp->MaxRows() > 0) sp->SetActiveCell(1, sp->MaxRows());
  // The central member copy followed the save (SaveDispatch).
  ClearEntry();
}

void frm배차일보::RecordDeleted(const QString& key) {
  for (int row = 1; row <= sp->MaxRows(); ++row) {
    // Only the first row with the key is removed. An unlisted key removes nothing but still clears
    // the entry.
    if (sp->CellTag(1, row).trimmed() != key) continue;
    sp->RemoveRows(row, 1);
    break;
  }
  ClearEntry();
}

void frm배차일보::ClearListSelection() { sp->ClearSelection(); }

void frm배차일보::RecordDateChanged() {
  sp->ClearSelection();
  LoadDayList(날짜->Value());
}
