/*
 * Lists shipper orders in sp for a period, a confirmation filter (default 미결), a client name and a
 * business number, with spb below as a one-row totals grid kept level with sp's columns and
 * scrolling. Only the columns keyed 9 and 10 (후불, 수수료) can be edited. A mouse-down chooses the
 * grid's mode from the clicked column's key, and each change marks the row in the last column's
 * tag and records the changed field in edited_. Saving reads every edited amount first, writes
 * them all in one transaction, and relists, which clears edited_. Confirming a charge and
 * withdrawing a confirmation act on the serial in column 1's tag of the active row.
 */
#include "freight_entry/frm화주오더조회.h"

#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "controls/OptionArray.h"
#include "controls/rLabel.h"
#include "controls/rTextBox.h"
#include "freight_entry/EntryScreenParts.h"
#include "freight_entry/FreightOrder.h"
#include "freight_entry/ShipperOrderInquiry.h"
#include "freight_entry/pop운송료입력.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "printing/GridPrintPreview.h"
#include "shell/CommandCatalogue.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/GridLayout.h"
#include "shell/Helpers.h"
#include "shell/Rights.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"

using freight::Box;
using freight::ImageButton;
using freight::Indexed;
using freight::LabelAt;
using freight::Named;
using freight::Panel;
using freight::Put;

namespace {

// The saved layout of sp is stored under this key.
const QString kLayout = QStringLiteral("화주오더조회");
// The order column behind each editable list column.
const QMap<int, QString>& EditableColumns() {
  // List key 9 writes 후불 and key 10 writes 수수료. Every other key is read-only.
  static const QMap<int, QString> m = {{9, QStringLiteral("후불")}, {10, QStringLiteral("수수료")}};
  return m;
}

int KeyOf(const grid::Spread& sp, int col) {
  // A column's key is the number in its header-row tag, so it follows the column when moved. A
  // column outside 1..MaxCols gives 0, which no editable entry uses.
  return col >= 1 && col <= sp.MaxCols() ? static_cast<int>(text::Val(sp.CellTag(col, 0))) : 0;
}

// The list column that shows the key, 0 when none does.
int ColumnOfKey(const grid::Spread& sp, int key) {
  // The first column carrying the key is returned.
  for (int c = 1; c <= sp.MaxCols(); ++c)
    if (KeyOf(sp, c) == key) return c;
  return 0;
}

}  // namespace

frm화주오더조회::frm화주오더조회() : ui::Form("frm화주오더조회", QStringLiteral("화주오더조회")) {
  // Sizes and positions below are given in twips and turned into pixels by ui::Px.
  resize(ui::Px(20850), ui::Px(7380));
  backPanel = Panel(this, "backPanel", 0, 0, 20850, 7380);
  SSPanel2 = Panel(backPanel, "SSPanel2", 120, 120, 20610, 660);
  rLabel2 = LabelAt(SSPanel2, "rLabel2", "조회기간", 120, 120, 1185, 420);
  fndEday = {Put(new ui::DTPicker("fndEday(0)", false, SSPanel2), 1350, 120, 1365, 420),
             Put(new ui::DTPicker("fndEday(1)", false, SSPanel2), 2760, 120, 1365, 420)};
  조회구분 = new OptionArray("조회구분", this);
  const char* options[] = {"전체", "완결", "미결"};
  for (int i = 0; i < 3; ++i) {
    auto* o = Put(조회구분->Add(SSPanel2, QString::fromUtf8(options[i])), 4380 + 750 * i, 210, 735, 255);
    freight::SetPanelColour(o, QColor(200, 218, 242));
  }
  조회구분->SetValue(2, true);
  rLabel12 = LabelAt(SSPanel2, "rLabel12", "거래처명", 6750, 120, 1185, 420);
  거래처명 = Box(SSPanel2, "거래처명", 7980, 120, 1965, 420);
  rLabel1 = LabelAt(SSPanel2, "rLabel1", "사업자번호", 9990, 120, 1185, 420);
  사업자번호 = Box(SSPanel2, "사업자번호", 11220, 120, 1965, 420);
  for (rLabel* l : {rLabel12, rLabel1}) l->SetBackColor(QColor(13, 192, 255));
  ColourBoxes(this, {QColor(255, 255, 205), kScreenBoxColours.edit, kScreenBoxColours.locked});
  for (rTextBox* b : {거래처명, 사업자번호}) b->SetIMEMode(10);
  struct B {
    int index;
    const char* caption;
    int left, top, width;
  };
  // Each entry's index is the one 버튼배열_Click dispatches on, not its place in this list.
  const B buttons[] = {{0, "    조회", 13260, 120, 1125},          {6, "    저장", 14460, 120, 1125},
                       {1, "    인쇄", 17010, 120, 1125},          {2, "    엑셀로", 18180, 120, 1125},
                       {3, "    닫기", 19350, 120, 1125},          {4, "    화물오더로 등록", 1470, 7650, 1905},
                       {5, "    화물오더 등록취소", 3420, 7650, 2025}};
  // The array is sized to seven first, so each index above has its own slot.
  버튼배열.resize(7);
  for (const B& b : buttons) {
    // Buttons 4 and 5 sit on backPanel below the grid. The rest sit on the search bar.
    QWidget* host = b.index == 4 || b.index == 5 ? static_cast<QWidget*>(backPanel) : SSPanel2;
    버튼배열[b.index] = ImageButton(host, Indexed("버튼배열", b.index), QString::fromUtf8(b.caption), b.left, b.top,
                                   b.width, 420);
    freight::SetPanelColour(버튼배열[b.index], QColor(240, 248, 255));
    connect(버튼배열[b.index], &QPushButton::clicked, this, [this, i = b.index] { 버튼배열_Click(i); });
  }
  // The confirmation and its withdrawal have no place on the screen yet.
  버튼배열[4]->hide();
  버튼배열[5]->hide();

  sp = Put(Named(new grid::Spread(backPanel), "sp"), 120, 840, 20610, 6405);
  freight::SetUpInquiryColumns(*sp);
  sp->SetMaxRows(0);
  // spb starts at 6840 while sp runs from 840 to 7245. The two overlap, so spb is raised to stay
  // in front.
  spb = Put(Named(new grid::Spread(backPanel), "spb"), 120, 6840, 11655, 390);
  // spb gets as many columns as sp, so the totals can line up with the list.
  spb->SetMaxCols(sp->MaxCols());
  spb->SetMaxRows(1);
  spb->SetColHeadersShow(false);
  spb->raise();
  // Choosing a filter option lists again at once.
  조회구분->Click = [this](int) { ListShipperOrders(); };
  WireListEvents();
}

// This key is checked for the print, export, save and delete rights.
QString frm화주오더조회::RightsKey() { return CommandRightsKey(1805); }

bool frm화주오더조회::IsEditableKey(int key) { return EditableColumns().contains(key); }

// ---- load, activation, layout ----

void frm화주오더조회::Form_Load() {
  if (frmMain* main = frmMain::Instance()) resize(main->ClientArea()->viewport()->size());
  sp->SetMaxRows(0);
  // Button 0 is moved to button 1's row.
  버튼배열[0]->move(버튼배열[0]->x(), 버튼배열[1]->y());
  const QDate today = sys::Today();
  for (ui::DTPicker* d : fndEday) d->SetValue(today);
  // The saved layout is loaded before the columns are locked by key and the totals grid is
  // matched, since the layout can move columns.
  LoadGridLayout(*sp, kLayout, freight::InquiryColumnFormats());
  LockReadOnlyColumns();
  MatchTotalsGridLayout(*sp, *spb);
  Form_Resize();
}

void frm화주오더조회::Form_Activate() {
  TabActivateHook(this);
  // The list is read only while the grid is empty, so returning to the tab keeps the rows and any
  // edits.
  if (sp->MaxRows() == 0) ListShipperOrders();
}

void frm화주오더조회::Form_Unload(int&) { TabUnloadHook(); }

void frm화주오더조회::Form_Resize() {
  // W and H are in twips. Inside the main window they become its client area, and the subwindow is
  // pinned to fill it from the origin.
  int W = ScaleWidth(), H = ScaleHeight();
  if (frmMain* main = frmMain::Instance()) {
    const QSize area = main->ClientArea()->viewport()->size();
    if (QMdiSubWindow* sub = main->SubWindowOf(this); sub && sub->geometry() != QRect(QPoint(0, 0), area))
      sub->setGeometry(QRect(QPoint(0, 0), area));
    W = ui::Twips(area.width());
    H = ui::Twips(area.height());
  }
  // A size that cannot be taken leaves that control as it was; the other steps still run.
  auto setWidth = [](QWidget* w, int twips) {
    if (twips > 0) w->resize(ui::Px(twips), w->height());
  };
  // Negative sizes are clamped to 0 for the back panel.
  backPanel->setGeometry(0, 0, ui::Px(std::max(0, W)), ui::Px(std::max(0, H)));
  setWidth(SSPanel2, W - 285);
  const int bar = ui::Twips(SSPanel2->width());
  const std::pair<int, int> rightAligned[] = {{3, 1245}, {2, 2415}, {1, 3585}};
  for (const auto& [index, fromRight] : rightAligned)
    버튼배열[index]->move(ui::Px(bar - fromRight), 버튼배열[index]->y());
  // The list is resized only when both sizes come out positive.
  if (W - 285 > 0 && H - 975 > 0) sp->resize(ui::Px(W - 285), ui::Px(H - 975));
  setWidth(spb, W - 285);
  // The totals grid sits 540 twips above the bottom edge.
  spb->move(spb->x(), ui::Px(H - 540));
  // The header height is read first and restored after the shared row height is applied.
  const int header = sp->RowHeight(0);
  sp->SetReDraw(false);
  if (gGridRowHeight > 0) sp->SetRowHeightUnits(-1, gGridRowHeight);
  sp->SetRowHeight(0, header);
  sp->SetReDraw(true);
}

// ---- commands ----

void frm화주오더조회::버튼배열_Click(int index) {
  // Index 6 is the save button. Indexes 4 and 5 belong to the hidden confirmation buttons.
  switch (index) {
    case 0: ListShipperOrders(); break;
    case 1: PrintOrders(); break;
    case 2: ExportOrders(); break;
    case 3: Unload(); break;
    case 4: ConfirmWithCharge(); break;
    case 5: WithdrawConfirmation(); break;
    case 6: AskSaveEditedRows(); break;
    default: break;
  }
}

void frm화주오더조회::ListShipperOrders() {
  // Listing again discards the typed values, so their edit records go too.
  edited_.clear();
  freight::InquiryFilter f;
  const int option = 조회구분->Selected();
  // Option 1 lists confirmed orders, option 2 unconfirmed ones, and any other value lists all.
  f.state = option == 1   ? freight::Confirmation::Confirmed
            : option == 2 ? freight::Confirmation::Unconfirmed
                          : freight::Confirmation::All;
  f.from = fndEday[0]->Value();
  f.to = fndEday[1]->Value();
  f.clientName = 거래처명->TextVal();
  f.businessNumber = 사업자번호->TextVal();
  freight::ListShipperOrders(*sp, f, sys::Now());
}

QString frm화주오더조회::PrintHeader() const {
  // The header gives the title, a rule of 36 '=' signs, the searched period and today's date.
  return QStringLiteral("/c/fn\"굴림체\"/fz\"20\"/n/n/n/n/n/c/fb0") + QStringLiteral("화주오더조회") +
         QStringLiteral("/fz\"12\"/n/c") + QString(36, '=') + "/n/c" + "(" +
         fndEday[0]->Value().toString("yyyy-MM-dd") + " - " + fndEday[1]->Value().toString("yyyy-MM-dd") + ")" +
         "/n/n/l" + sys::Today().toString("yyyy.MM.dd") + "    ";
}

void frm화주오더조회::PrintOrders() {
  // Column 6 is widened to 10 units only on the printed sheet.
  PrintListGrid(*sp, spb, PrintHeader(), QString(), RightsKey(),
                [](grid::Spread& sheet) { sheet.SetColWidthUnits(6, 10); });
}

void frm화주오더조회::ExportOrders() {
  // Export needs the 출력 right. The file is named 화주오더조회_yyyyMMdd~yyyyMMdd from the period.
  if (!HasRight(RightsKey(), QStringLiteral("출력"))) return;
  const QDate from = fndEday[0]->Value(), to = fndEday[1]->Value();
  ExportGridToCsv(*sp, from.toString("yyyy-MM-dd"), to.toString("yyyy-MM-dd"),
                  "화주오더조회_" + from.toString("yyyyMMdd") + "~" + to.toString("yyyyMMdd"));
}

// ---- edited rows ----

void frm화주오더조회::WireListEvents() {
  // The mode is chosen on mouse-down, before a click can start editing: editable columns edit, the
  // others select.
  connect(sp, &grid::Spread::MouseDown, this, [this](int, int, int x, int y) { ChooseSelectionMode(x, y); });
  connect(sp, &grid::Spread::EditChange, this, [this](int col, int row) { MarkEdited(col, row); });
  // Both an edit in progress and a finished change mark the row.
  connect(sp, &grid::Spread::Change, this, [this](int col, int row) { MarkEdited(col, row); });
  connect(sp, &grid::Spread::MouseUp, this, [this](int, int, int, int) { SaveGridLayout(*sp, kLayout); });
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) {
    SaveGridWidths(*sp, kLayout);
    MatchTotalsGridLayout(*sp, *spb);
  });
  connect(sp, &grid::Spread::ColumnMoved, this, [this](int, int) { MatchTotalsGridLayout(*sp, *spb); });
  // Horizontal scrolling of the list scrolls the totals grid with it.
  connect(sp, &grid::Spread::TopLeftChange, this, [this](int, int, int newLeft, int) { spb->SetLeftCol(newLeft); });
}

void frm화주오더조회::LockReadOnlyColumns() {
  // The locks travel with their columns when the user moves them.
  for (int c = 1; c <= sp->MaxCols(); ++c) sp->Block(c, -1, c, -1).Lock(!IsEditableKey(KeyOf(*sp, c)));
}

void frm화주오더조회::ChooseSelectionMode(int x, int y) {
  const QPoint cell = sp->CellAtTwips(x, y);
  // A point outside the columns gives key 0 and so selects.
  const bool editable = IsEditableKey(KeyOf(*sp, cell.x()));
  sp->SetOperationMode(editable ? grid::OperationMode::Normal : grid::OperationMode::ExtendedSelect);
}

void frm화주오더조회::MarkEdited(int col, int row) {
  if (row < 1 || row > sp->MaxRows()) return;
  // The mark goes into the last column's tag for any column. Only a change to 후불 or 수수료 also
  // records a field to save.
  sp->SetCellTag(sp->MaxCols(), row, QStringLiteral("1"));
  const auto column = EditableColumns().constFind(KeyOf(*sp, col));
  if (column != EditableColumns().constEnd()) edited_[row].insert(*column);
}

int frm화주오더조회::EditedRowCount() const {
  int n = 0;
  for (int r = 1; r <= sp->MaxRows(); ++r)
    if (sp->CellTag(sp->MaxCols(), r).trimmed() == QStringLiteral("1")) ++n;
  return n;
}

void frm화주오더조회::AskSaveEditedRows() {
  // A cell still being typed into counts as typed.
  sp->SetEditMode(false);
  const int count = EditedRowCount();
  if (count == 0) return;
  if (ui::MsgBox(QString::number(count) + QStringLiteral(" 개의 내용을 저장하시겠습니까?"), ui::vbYesNo | ui::vbQuestion,
                 ui::kTitle) != ui::vbYes)
    return;
  // The save right is checked only after the user has agreed.
  if (!HasRight(RightsKey(), QStringLiteral("저장"))) return;
  // Every typed amount is read first: one beyond the bound stops the save before anything is written.
  QList<std::pair<QString, freight::OrderValues>> updates;
  for (auto it = edited_.constBegin(); it != edited_.constEnd(); ++it) {
    const int row = it.key();
    const QString key = sp->CellTag(1, row).trimmed();
    // A row whose column 1 tag holds no serial is skipped.
    if (key.isEmpty()) continue;
    freight::OrderValues values;
    for (auto k = EditableColumns().constBegin(); k != EditableColumns().constEnd(); ++k) {
      const int col = ColumnOfKey(*sp, k.key());
      // Only fields whose column is in the grid and was edited in this row are read.
      if (!col || !it->contains(*k)) continue;
      const std::optional<qint64> amount = TypedAmount(sp->Value(col, row));
      if (!amount) {
        // The active cell moves to the first amount that cannot be taken, and nothing is written.
        sp->SetActiveCell(col, row);
        return;
      }
      values.append({*k, *amount});
    }
    if (!values.isEmpty()) updates.append({key, values});
  }
  const bool done = RunWithErrorRule([&] {
    db::Connection& c = freight::Db(gCentralDb);
    // All rows are written in one transaction and committed together.
    db::Transaction t(c);
    for (const auto& [key, values] : updates) freight::UpdateOrder(c, key, values);
    t.Commit();
  });
  // A failed save keeps the typed values and their marks.
  if (done) ListShipperOrders();
}

// ---- charge confirmation ----

void frm화주오더조회::ConfirmWithCharge() {
  const int row = sp->ActiveRow();
  // Without an active row, a message asks for an order to be chosen.
  if (row < 1) {
    ui::MsgBox(QStringLiteral("목록에서 오더를 선택해주세요."), ui::vbQuestion, ui::kTitle);
    return;
  }
  const QString key = sp->CellTag(1, row).trimmed();
  if (key.isEmpty()) return;
  // The charge popup is loaded and filled with the order's stored fare and fee. If the read fails,
  // the popup is unloaded without being shown.
  auto* popup = ui::Forms::Get<pop운송료입력>();
  popup->Load();
  const bool read = RunWithErrorRule([&] {
    db::Recordset rs = freight::Db(gCentralDb).Query("select 후불, 수수료 from 화물오더 where 일련번호 = ?", {key});
    // An order not found still opens the popup with its boxes as loaded.
    if (rs.IsEOF()) return;
    popup->운송료->SetText(rs["후불"].text());
    popup->수수료->SetText(rs["수수료"].text());
  });
  if (!read) {
    popup->Unload();
    return;
  }
  popup->변수일련번호 = key;
  // Once Show returns, the list is read again.
  popup->Show(true);
  ListShipperOrders();
}

void frm화주오더조회::WithdrawConfirmation() {
  const int row = sp->ActiveRow();
  if (row < 1) {
    ui::MsgBox(QStringLiteral("목록에서 오더를 선택해주세요."), ui::vbQuestion, ui::kTitle);
    return;
  }
  if (ui::MsgBox(QStringLiteral("선택하신 화물오더를 취소하시겠습니까?"), ui::vbYesNo | ui::vbQuestion, ui::kTitle) !=
      ui::vbYes)
    return;
  const QString key = sp->CellTag(1, row).trimmed();
  // The delete right is checked only after the user has agreed and a serial was found.
  if (key.isEmpty() || !HasRight(RightsKey(), QStringLiteral("삭제"))) return;
  bool dispatched = false;
  const bool done = RunWithErrorRule([&] {
    db::Connection& c = freight::Db(gCentralDb);
    // An order that already has a vehicle is left unchanged. The message is shown after the error
    // block.
    if (!freight::DispatchedVehicle(c, key).isEmpty()) {
      dispatched = true;
      return;
    }
    // Withdrawing sets 주선사확인 to 0 and clears 확인일자 for that serial.
    c.Execute("update 화물오더 set 주선사확인 = 0, 확인일자 = NULL where 일련번호 = ?", {key});
  });
  if (dispatched) {
    ui::MsgBox(QStringLiteral("이미 배차된 화물오더입니다.\r\n\r\n취소하실 수 없습니다."), ui::vbQuestion, ui::kTitle);
    return;
  }
  if (done) ListShipperOrders();
}
