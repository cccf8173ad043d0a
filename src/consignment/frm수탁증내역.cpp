/*
 * Lists the receipts stored in Sutag whose Dates fall within the two pickers. Each row's ID goes
 * into a hidden ninth column that deletion and reprint key on. Form_Load sets the period from the
 * first of the current month to today. 조회 reloads the list, 삭제 removes every selected row's
 * receipt in one unit, and a double-click reopens a stored receipt in the receipt popup. After a
 * delete or a reprint the whole list is reread rather than patched.
 */
#include "consignment/frm수탁증내역.h"

#include <QLineEdit>
#include <set>

#include "consignment/ReceiptStore.h"
#include "consignment/pop수탁증.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace {
// The hidden column holding Sutag's ID, the key for both delete and reprint.
constexpr int kIdCol = 9;

// Throws instead of dereferencing a null database, so callers inside RunWithErrorRule report it as
// an error.
db::Connection& CompanyDb() {
  if (!gCompanyDb) throw db::Error(db::kErrObjectClosed, "회사 데이터베이스가 열려 있지 않습니다.");
  return *gCompanyDb;
}
}  // namespace

frm수탁증내역::frm수탁증내역()
    : ConsignmentListScreen({"frm수탁증내역",
                             "수탁증발행내역",
                             {{0, "조회"}, {2, "삭제"}, {3, "종료"}},
                             {"발행일", "화주", "위탁자", "수탁자", "출발지", "도착지", "운임구분", "운임", ""},
                             {10.33, 11.83, 11.83, 11.83, 12.5, 12.5, 8.25, 11.83, 5},
                             {2, 3, 4}}) {
  auto* period = new QLabel(QStringLiteral("기간"), SSPanel2);
  period->setObjectName("MyLabel1");
  period->setGeometry(ui::Px(120), ui::Px(120), ui::Px(1335), ui::Px(300));
  for (int i = 0; i < 2; ++i) {
    fndEday[i] = new ui::DTPicker(QString("fndEday(%1)").arg(i), false, SSPanel2);
    fndEday[i]->setGeometry(ui::Px(i == 0 ? 1560 : 3360), ui::Px(120), ui::Px(1455), ui::Px(330));
  }
  Label1[1] = new QLabel("~", SSPanel2);
  Label1[1]->setObjectName("Label1(1)");
  Label1[1]->setGeometry(ui::Px(3120), ui::Px(195), ui::Px(135), ui::Px(180));
  Label1[0] = new QLabel(QStringLiteral("※ 더블클릭 하시면 수정편집 하실수 있습니다."), SSPanel2);
  Label1[0]->setObjectName("Label1(0)");
  Label1[0]->setGeometry(ui::Px(10440), ui::Px(240), ui::Px(4155), ui::Px(180));
  // Columns 1 and 7, the issue day and freight kind, are centred. Column 8, the freight, shows as
  // a whole number with separators.
  for (int c : {1, 7}) sp->Block(c, -1, c, -1).TypeHAlign(grid::HAlign::Center);
  sp->Block(8, -1, 8, -1)
      .CellType(grid::CellType::Number)
      .TypeNumberDecimals(0)
      .TypeNumberSeparator(true)
      .TypeHAlign(grid::HAlign::Right);
  sp->SetColHidden(kIdCol, true);
  connect(sp, &grid::Spread::DblClick, this, [this](int, int row) { ReprintReceipt(row); });
}

void frm수탁증내역::Form_Load() {
  // Laid out once before filling, so the grid fits its host.
  Form_Resize();
  sp->SetMaxRows(0);
  sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
  const QDate today = sys::Today();
  fndEday[0]->SetValue(QDate(today.year(), today.month(), 1));
  fndEday[1]->SetValue(today);
}

void frm수탁증내역::Form_Resize() {
  ConsignmentListScreen::Form_Resize();
  // Keeps the double-click hint 4335 twips from the search panel's right edge after the base
  // layout has resized the panel.
  Label1[0]->move(std::max(0, SSPanel2->width() - ui::Px(4335)), Label1[0]->y());
}

void frm수탁증내역::버튼배열_Click(int index) {
  switch (index) {
    case 0: LoadReceiptHistory(); break;
    case 2: DeleteSelectedReceipts(); break;
    case 3: Unload(); break;
    default: break;
  }
}

void frm수탁증내역::LoadReceiptHistory() {
  sp->SetMaxRows(0);
  sp->SetReDraw(false);
  RunWithErrorRule(
      [&] {
        // The select order fixes the grid order, matching the headers: Dates goes to column 1,
        // ustr11 to column 2, and so on up to ID in column 9.
        db::Recordset rs = CompanyDb().Query(
            "select Dates, ustr11, ustr1, ustr4, ustr9, ustr10, ustr19, ustr7, ID from Sutag"
            " where Dates >= ? and Dates <= ? order by Dates, ID",
            {text::DateText(fndEday[0]->Value()), text::DateText(fndEday[1]->Value())});
        const char* columns[] = {"Dates", "ustr11", "ustr1", "ustr4", "ustr9", "ustr10", "ustr19", "ustr7", "ID"};
        for (; !rs.IsEOF(); rs.MoveNext()) {
          const int row = sp->MaxRows() + 1;
          sp->SetMaxRows(row);
          for (int c = 1; c <= 9; ++c) sp->SetText(c, row, rs[QString::fromUtf8(columns[c - 1])].text());
          sp->SetRowHeightUnits(row, 12.27);
        }
      },
      ErrorTrap::Always);
  Totals();
  sp->SetReDraw(true);
}

void frm수탁증내역::DeleteSelectedReceipts() {
  // Every selected row counts, whether picked with Ctrl or taken in with Shift.
  std::set<int> rows;
  // A selection block may start before row 1 or run past the last row, so each one is clamped. The
  // set drops rows covered by two blocks.
  for (const grid::CellBlock& b : sp->SelectionBlocks())
    for (int r = std::max(1, b.row); r <= b.row2 && r <= sp->MaxRows(); ++r) rows.insert(r);
  QList<qint64> ids;
  for (int r : rows)
    if (const auto id = static_cast<qint64>(text::Val(sp->GetText(kIdCol, r))); id != 0) ids << id;
  if (ids.isEmpty()) {
    ui::MsgBox("선택하신 내용이 없습니다.", ui::vbQuestion);
    return;
  }
  if (ui::MsgBox(QString("선택하신 %1건의 자료를 삭제하시겠습니까?").arg(ids.size()), ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
    return;
  RunWithErrorRule([&] { consignment::DeleteReceipts(CompanyDb(), ids); }, ErrorTrap::Always);
  // Reloaded even after a failed delete, so the list matches the table.
  LoadReceiptHistory();
}

void frm수탁증내역::ReprintReceipt(int row) {
  if (row < 1 || row > sp->MaxRows()) return;
  const auto id = static_cast<qint64>(text::Val(sp->GetText(kIdCol, row)));
  if (id == 0) return;
  std::optional<consignment::StoredReceipt> stored;
  if (!RunWithErrorRule([&] { stored = consignment::LoadReceipt(CompanyDb(), id); }, ErrorTrap::Always)) return;
  auto* popup = ui::Forms::Get<pop수탁증>();
  popup->Load();
  // When the row was deleted meanwhile, the popup gets only the id in its selection key instead of
  // the stored texts.
  if (stored) popup->FillFromStored(*stored);
  else popup->txtSel->setText(QString::number(id));
  popup->Show(true);
  // Once the modal popup closes, the list is reread so a corrected receipt shows its new texts.
  LoadReceiptHistory();
}
