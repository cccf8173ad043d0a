/*
 * Keeps one day's receipts or payments on subul. data_load reads the rows for the day in fndEday
 * and the kind chosen in 작업구분 (0 or 1) into the list grid sp, and puts their amount total in the
 * totals grid sp1. sp2 is a one-row entry grid with the same columns, including the hidden id. It
 * is filled either by typing, with a name search in lstCode, or by clicking a list row. Saving and
 * deleting act on the id in sp2, then empty the entry row and reload the list, so the list always
 * reflects the database after a change.
 */
#include "receipts_payments/frm수불관리.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "receipts_payments/ReceiptScreens.h"
#include "receipts_payments/OlderBooks.h"
#include "shell/GridHelpers.h"
#include "shell/Helpers.h"
#include "shell/Ime.h"
#include "shell/Ledger.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"

namespace {
// The hidden last column of both sp and sp2 holds the subul row id. Loading a list row copies it
// into sp2, and DeleteSubulRow treats 0 there as nothing loaded.
constexpr int kIdCol = 7;
using ui::Say;
using ui::Ask;
// A zero total is shown as an empty cell, not "0".
QString Thousands(qint64 v) { return v == 0 ? QString() : text::FormatThousands(v); }
qint64 Amount(const QString& cell) { return text::FieldAmount(cell); }


// sp and sp2 get identical columns, so a column number means the same field in both grids.
// LoadSubulListRow and Form_Resize copy cells and widths by index on that basis.
void SetUpColumns(grid::Spread* g) {
  g->SetMaxCols(kIdCol);
  // There are six headers for columns 1 to 6; column 7 gets no header and is hidden just below.
  const QStringList headers = {"거래처", "미수금", "G", "구분", "금  액", "비      고"};
  const double widths[] = {23.62, 11.83, 2.75, 5.75, 12.33, 28.37};
  for (int c = 1; c <= 6; ++c) {
    g->SetText(c, 0, headers[c - 1]);
    g->SetColWidthUnits(c, widths[c - 1]);
  }
  g->SetColHidden(kIdCol, true);
  g->Block(2, -1, 2, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeHAlign(grid::HAlign::Right);
  g->Block(3, -1, 4, -1).TypeHAlign(grid::HAlign::Center);
  g->Block(5, -1, 5, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeHAlign(grid::HAlign::Right);
}
}  // namespace

// Form_KeyDown inspects the focused child control, so the form must see keys before its children
// do.
frm수불관리::frm수불관리() : ui::Form("frm수불관리", QStringLiteral("수금지불관리")) {
  KeyPreview = true;
  backPanel = new QFrame(this);
  backPanel->setObjectName("backPanel");
  const EntryButtons buttons = MakeEntryButtons(backPanel, "종료");
  btn불러오기 = buttons.newEntry;
  btn저장 = buttons.save;
  btn취소 = buttons.remove;
  btn입금표 = buttons.receipts;
  btn종료 = buttons.close;
  connect(btn불러오기, &QPushButton::clicked, this, [this] { ClearSubulEntry(); });
  connect(btn저장, &QPushButton::clicked, this, [this] { SaveSubulRow(); });
  connect(btn취소, &QPushButton::clicked, this, [this] { DeleteSubulRow(); });
  connect(btn입금표, &QPushButton::clicked, this, [this] { PrintSubulDepositReceipts(); });
  connect(btn종료, &QPushButton::clicked, this, [this] { Unload(); });

  auto* dayLabel = new QLabel("날짜", backPanel);
  dayLabel->setGeometry(ui::Px(120), ui::Px(840), ui::Px(600), ui::Px(390));
  fndEday = new QDateEdit(backPanel);
  fndEday->setObjectName("fndEday");
  fndEday->setDisplayFormat("yyyy-MM-dd");
  fndEday->setCalendarPopup(true);
  fndEday->setGeometry(ui::Px(750), ui::Px(840), ui::Px(1500), ui::Px(390));
  auto* workLabel = new QLabel("작업", backPanel);
  workLabel->setGeometry(ui::Px(2400), ui::Px(840), ui::Px(500), ui::Px(390));
  for (int i = 0; i < 2; ++i) {
    작업구분[i] = new QRadioButton(i == 0 ? "수금" : "지불", backPanel);
    작업구분[i]->setObjectName(QString("작업구분(%1)").arg(i));
    작업구분[i]->setGeometry(ui::Px(2950 + 800 * i), ui::Px(840), ui::Px(780), ui::Px(390));
    // Switching kind relabels only sp's balance header (receivable or payable). It then empties
    // the entry and reloads, because data_load filters by the checked button.
    connect(작업구분[i], &QRadioButton::clicked, this, [this] {
      sp->SetText(2, 0, 작업구분[0]->isChecked() ? "미수금" : "미지급금");
      ClearSubulEntry();
    });
  }
  작업구분[0]->setChecked(true);
  auto* legend = new QLabel("G  :  (1.현금  2.무통장  3.카드  4.어음)", backPanel);
  legend->setObjectName("Label6");
  legend->setGeometry(ui::Px(4700), ui::Px(840), ui::Px(4000), ui::Px(390));

  sp2 = new grid::Spread(backPanel);
  sp2->setObjectName("sp2");
  SetUpColumns(sp2);
  sp2->SetMaxRows(1);
  sp2->SetScrollBars(grid::ScrollBars::None);
  // The balance (2) and means text (4) columns are locked because code fills them: TakeSearchPick
  // writes the balance and CodeEntered writes the means text.
  sp2->Block(2, -1, 2, -1).Lock(true);
  sp2->Block(4, -1, 4, -1).Lock(true);
  sp2->Block(3, -1, 3, -1).CellType(grid::CellType::Number);
  sp = new grid::Spread(backPanel);
  sp->setObjectName("sp");
  SetUpColumns(sp);
  sp->SetMaxRows(0);
  // The list is read-only; a click copies a row into sp2 for editing. Extended selection lets
  // several rows be picked for deposit receipts.
  sp->Block(1, -1, kIdCol, -1).Lock(true);
  sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
  sp1 = new grid::Spread(backPanel);
  sp1->setObjectName("sp1");
  sp1->SetMaxRows(1);
  sp1->SetColHeadersShow(false);
  lstCode = new QListWidget(this);
  lstCode->setObjectName("lstCode");
  lstCode->hide();

  connect(sp, &grid::Spread::Click, this, [this](int col, int row) { LoadSubulListRow(col, row); });
  // Each edit of the party cell reruns the name search, and a committed change in the code cell
  // fills in the means text.
  connect(sp2, &grid::Spread::EditChange, this, [this](int col, int) {
    if (col == 1) SearchCodecompNames();
  });
  connect(sp2, &grid::Spread::Change, this, [this](int col, int) {
    if (col == 3) CodeEntered();
  });
  // The row under the mouse is highlighted; a press takes it as Enter does.
  ConnectSearchListMouse(lstCode, this, [this] {
    if (lstCode->currentRow() >= 0) TakeSearchPick(lstCode->currentItem()->text());
  });
  // A new date throws away the entry, including its row-number header, because a loaded id would
  // belong to the old day.
  connect(fndEday, &QDateEdit::dateChanged, this, [this] {
    EmptyEntryRow(true);
    sp->ClearSelection();
    data_load();
  });
  makePrinter = [] { return std::shared_ptr<print::Printer>(print::Printer::ForDevice(QString())); };
}

// The date is set with signals blocked, so dateChanged does not reload before the grids are laid
// out. data_load then runs once, at the end.
void frm수불관리::Form_Load() {
  // The entry row's party and remark fit their columns, alike on both engines.
  LimitCellsToColumns(*sp2, gCompanyDb.get(), "subul", {{QPoint(1, -1), "compname"}, {QPoint(6, -1), "vetc"}});
  Form_Resize();
  {
    QSignalBlocker quiet(fndEday);
    fndEday->setDate(sys::Today());
  }
  SetHangulMode(fndEday);
  MatchTotalsGridLayout(*sp, *sp1);
  data_load();
}

void frm수불관리::Form_Activate() {
  TabActivateHook(this);
  fndEday->setFocus();
}

void frm수불관리::Form_Unload(int&) {
  HideSearchList(lstCode);
  TabUnloadHook();
}

// Sizes are worked in twips from the host widget, falling back to the form's own scale. A zero or
// negative size, as before the form is shown, leaves the layout untouched.
void frm수불관리::Form_Resize() {
  QWidget* host = parentWidget();
  const int W = host ? ui::Twips(host->width()) : ScaleWidth();
  const int H = host ? ui::Twips(host->height()) : ScaleHeight();
  if (W <= 0 || H <= 0) return;
  backPanel->setGeometry(0, 0, ui::Px(W), ui::Px(H));
  const int width = ui::Px(std::max(0, W - 285));
  sp2->setGeometry(ui::Px(120), ui::Px(1350), width, ui::Px(660));
  sp->setGeometry(ui::Px(120), ui::Px(2100), width, ui::Px(std::max(0, H - 2685)));
  sp1->setGeometry(ui::Px(120), ui::Px(H - 540), width, ui::Px(420));
  sp->SetReDraw(false);
  // The count starts at 380 plus every visible column, including the row-header column 0. Any
  // spare width is split between the party and remark columns. For example, with a 12000 grid and
  // 11000 used, each of those two columns grows by 500; an odd spare loses one twip to integer
  // division.
  int used = 380;
  for (int c = 0; c <= sp->MaxCols(); ++c)
    if (!sp->ColHidden(c)) used += sp->ColWidth(c);
  const int spare = ui::Twips(sp->width()) - used;
  if (spare > 0)
    for (int c : {1, 6}) sp->SetColWidth(c, sp->ColWidth(c) + spare / 2);
  for (int r = 1; r <= sp->MaxRows(); ++r) sp->SetRowHeightUnits(r, 14.32);
  MatchTotalsGridLayout(*sp, *sp1);
  // The entry row copies the list's widths so its cells sit exactly over the list columns.
  for (int c = 1; c <= kIdCol; ++c) sp2->SetColWidth(c, sp->ColWidth(c));
  sp->SetReDraw(true);
}

// The list is emptied before the read, so a failed read leaves an empty list and a blank total
// rather than stale rows.
void frm수불관리::data_load() {
  setUpdatesEnabled(false);
  sp->SetReDraw(false);
  sp->SetMaxRows(0);
  qint64 total = 0;
  try {
    const QList<older::SubulRow> rows =
        older::SubulDay(*gCompanyDb, fndEday->date().toString("yyyy-MM-dd"), 작업구분[0]->isChecked() ? 0 : 1);
    sp->SetMaxRows(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
      const older::SubulRow& r = rows[i];
      const int row = i + 1;
      sp->SetText(1, row, r.compname);
      sp->SetText(2, row, QString::number(r.misu));
      sp->SetText(3, row, QString::number(r.sgubun));
      sp->SetText(4, row, older::PaymentMeansText(r.sgubun));
      sp->SetText(5, row, QString::number(r.vmoney));
      sp->SetText(6, row, r.vetc);
      sp->SetText(kIdCol, row, QString::number(r.id));
      total += r.vmoney;
    }
  } catch (const db::Error& e) {
    Say("자료를 읽지 못했습니다.\r\n" + e.description());
  }
  sp1->SetText(5, 1, Thousands(total));
  sp->SetReDraw(true);
  setUpdatesEnabled(true);
}

// Blanks columns 1 to 5 of at most the first 40 rows. The row count and the hidden id column are
// kept.
void frm수불관리::spread_Clear() {
  sp1->SetText(6, 1, QString());
  for (int r = 1; r <= std::min(40, sp->MaxRows()); ++r)
    for (int c = 1; c <= 5; ++c) sp->SetText(c, r, QString());
  fndEday->setFocus();
}

void frm수불관리::ss_total() {
  qint64 sum = 0;
  for (int r = 1; r <= sp->MaxRows(); ++r) sum += Amount(sp->GetText(6, r));
  sp1->SetText(6, 1, Thousands(sum));
}

// Column 0 holds the list row number written by LoadSubulListRow; false keeps it.
void frm수불관리::EmptyEntryRow(bool withHeader) {
  for (int c = withHeader ? 0 : 1; c <= kIdCol; ++c) sp2->SetText(c, 1, QString());
  HideSearchList(lstCode);
}

void frm수불관리::ClearSubulEntry() {
  EmptyEntryRow(true);
  sp->ClearSelection();
  data_load();
  sp2->setFocus();
  sp2->SetActiveCell(1, 1);
}

// Clicks on the header or past the last row are ignored. All columns up to the hidden id are
// copied, so a later save or delete targets the clicked row. For example, clicking row 3 with id
// 42 gives header "3" and id "42".
void frm수불관리::LoadSubulListRow(int, int row) {
  if (row < 1 || row > sp->MaxRows()) return;
  sp2->SetText(0, 1, sp->GetText(1, row).trimmed().isEmpty() ? QString() : QString::number(row));
  for (int c = 1; c <= kIdCol; ++c) sp2->SetText(c, 1, sp->GetText(c, row).trimmed());
}

// An empty or zero code clears the code and means text and keeps the cursor on the code. Codes 1
// to 4 fill in the means text and move on to the amount. Any other number is left as typed for
// SaveSubulRow to reject.
void frm수불관리::CodeEntered() {
  const QString cell = sp2->GetText(3, 1).trimmed();
  const int code = int(text::Val(cell));
  if (cell.isEmpty() || code == 0) {
    sp2->SetText(3, 1, QString());
    sp2->SetText(4, 1, QString());
    sp2->SetActiveCell(3, 1);
    return;
  }
  if (code < 1 || code > 4) return;
  sp2->SetText(4, 1, older::PaymentMeansText(code));
  sp2->SetActiveCell(5, 1);
}

// The confirmation comes before any checks. The means code is checked before the amount, so the
// cursor lands on the first bad field.
void frm수불관리::SaveSubulRow() {
  if (!Ask("저장하시겠습니까?")) return;
  older::SubulRow r;
  r.id = static_cast<qint64>(text::Val(sp2->GetText(kIdCol, 1)));
  r.compname = sp2->GetText(1, 1).trimmed();
  r.sgubun = int(text::RoundHalfUp(text::Val(sp2->GetText(3, 1))));
  r.vetc = sp2->GetText(6, 1).trimmed();
  r.eday = fndEday->date().toString("yyyy-MM-dd");
  r.spart = 작업구분[0]->isChecked() ? 0 : 1;
  if (older::PaymentMeansText(r.sgubun).isEmpty()) {
    // Nothing would be written: say so instead of emptying the row as though it had been saved.
    Say("G 구분은 1에서 4 사이로 입력하세요.\r\n(1.현금  2.무통장  3.카드  4.어음)");
    sp2->SetActiveCell(3, 1);
    return;
  }
  const std::optional<qint64> money = TypedAmount(sp2->GetText(5, 1));
  if (!money) {
    sp2->SetActiveCell(5, 1);
    return;
  }
  r.vmoney = *money;
  // If the save fails, the entry row is left as typed so it can be corrected and saved again.
  if (!RunWithSaveRule([&] { older::SaveSubul(*gCompanyDb, r); })) return;
  EmptyEntryRow(false);
  data_load();
  sp2->setFocus();
  sp2->SetActiveCell(1, 1);
}

// A row typed from scratch has no id, so only rows loaded from the list can be deleted.
void frm수불관리::DeleteSubulRow() {
  const qint64 id = static_cast<qint64>(text::Val(sp2->GetText(kIdCol, 1)));
  if (id == 0) {
    Say("삭제할 자료를 선택하세요.");
    return;
  }
  if (!Ask("삭제 하시겠습니까?")) return;
  if (!RunWithSaveRule([&] { older::DeleteSubul(*gCompanyDb, id); })) return;
  EmptyEntryRow(false);
  data_load();
  sp2->setFocus();
  sp2->SetActiveCell(1, 1);
}

// Receipts are printed for the rows selected in sp, keyed by their hidden ids. Each id is reread
// from subul, and an id that is no longer found yields no data.
void frm수불관리::PrintSubulDepositReceipts() {
  PrintSelectedDepositReceipts(
      *sp, kIdCol,
      [](qint64 key) -> std::optional<DepositReceiptData> {
        auto r = older::ReadSubul(*gCompanyDb, key);
        if (!r) return std::nullopt;
        return DepositReceiptData{r->compname, r->eday, r->vmoney, r->vetc};
      },
      makePrinter);
}

// While the party cell is being edited, its text is read from the focused in-cell editor rather
// than from the grid cell. Typed % and _ are escaped, so the name matches literally as a substring
// anywhere.
void frm수불관리::SearchCodecompNames() {
  if (!gCompanyDb) return;
  QString t;
  if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) t = editor->text().trimmed();
  else t = sp2->GetText(1, 1).trimmed();
  if (t.isEmpty()) sp2->SetText(2, 1, QString());
  const QRect cell = sp2->CellRect(1, 1);
  ShowSearchList(t, sp2, lstCode, ui::Twips(cell.left()) + 10, ui::Twips(cell.bottom()) + 10,
                 ui::Twips(cell.width()) + 10,
                 "select compname as vName from codecomp where compname like ? escape '\\' order by compname",
                 {"%" + db::LikeEscape(t) + "%"});
}

// Taking a name also fetches that client's balance into the locked balance cell and moves the
// cursor to the code.
void frm수불관리::TakeSearchPick(const QString& name) {
  sp2->SetText(1, 1, name);
  sp2->SetText(2, 1, QString::number(static_cast<qint64>(ClientBalance(name))));
  HideSearchList(lstCode);
  sp2->SetActiveCell(3, 1);
}

// Only Enter (13) is handled. In the list grid it is left alone. Outside both grids it moves focus
// on like Tab. In the entry row it steps from party to code, from a positive amount to remark, and
// saves from remark. Elsewhere it is swallowed without moving, since the code column advances
// through CodeEntered.
void frm수불관리::Form_KeyDown(int& keyCode, int) {
  if (keyCode != 13) return;
  QWidget* f = QApplication::focusWidget();
  const bool inEntry = f && (f == sp2 || sp2->isAncestorOf(f));
  const bool inList = f && (f == sp || sp->isAncestorOf(f));
  if (inList) return;
  if (!inEntry) {
    keyCode = 0;
    focusNextChild();
    return;
  }
  // While the name list is open, Enter takes the highlighted name, or closes the list if none is
  // highlighted.
  if (gSearchListShown) {
    const int row = lstCode->currentRow();
    if (row >= 0) TakeSearchPick(lstCode->item(row)->text());
    else HideSearchList(lstCode);
    keyCode = 0;
    return;
  }
  const int col = sp2->ActiveCol();
  if (col == 1 && !sp2->GetText(1, 1).trimmed().isEmpty()) sp2->SetActiveCell(3, 1);
  else if (col == 5 && Amount(sp2->GetText(5, 1)) > 0) sp2->SetActiveCell(6, 1);
  else if (col == 6) SaveSubulRow();
  keyCode = 0;
}

// Key-up shortcuts for new entry, save, close, and removing the active list row.
void frm수불관리::Form_KeyUp(int& keyCode, int) {
  switch (keyCode) {
    case 113: ClearSubulEntry(); break;
    case 114: SaveSubulRow(); break;
    case 115: Unload(); break;
    case 118: RemoveActiveListRow(*sp, kIdCol); break;
    default: break;
  }
}
