// The actions of the intake screen that pass ticked records on (to the dispatch report and back, to
// freight information) and the consignment receipt of the record on the panel.
#include <functional>

#include "consignment/ConsignmentFill.h"
#include "controls/rTextBox.h"
#include "order_intake/IntakeTransfers.h"
#include "order_intake/frm화물오더.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"

namespace {
// This is the rights key under which the 출력 right is checked before printing.
const ScreenRightsKey kScreen("frm화물오더");

// These grid columns come after the tick column 1 and match the fixed headers that the list sets
// up.
constexpr int kPostedColumn = 2;      // "오더상태"
constexpr int kDispatchedColumn = 3;  // "배차상태"

// A missing shared connection becomes a db::Error, so the transfer fails through RunTransfer's
// error path instead of dereferencing null.
db::Connection& Open(const db::ConnectionPtr& c) {
  if (!c) throw db::Error(db::kErrObjectClosed, "데이터베이스가 열려 있지 않습니다.");
  return *c;
}

}  // namespace

QVector<int> frm화물오더::TickedRows() const {
  QVector<int> rows;
  // A row is ticked when its column 1 check cell reads as 1; rows are numbered from 1.
  for (int row = 1; row <= sp->MaxRows(); ++row)
    if (text::Val(sp->GetText(1, row)) == 1) rows << row;
  return rows;
}

// `none` is shown when nothing is ticked, and `question` takes the ticked count as %1. `mark` goes
// into markColumn of each row that the run reports done.
void frm화물오더::RunTransfer(const QString& none, const QString& question, int markColumn, const QString& mark,
                           const std::function<intake::TransferRun(const QStringList&)>& transfer) {
  const QVector<int> rows = TickedRows();
  if (rows.isEmpty()) {
    ui::MsgBox(none, ui::vbQuestion);
    return;
  }
  if (ui::MsgBox(question.arg(rows.size()), ui::vbQuestion | ui::vbYesNo) != ui::vbYes) return;
  QStringList keys;
  // Each key is the tag of its row's column 1 cell, so keys[i] belongs to rows[i].
  for (int row : rows) keys << sp->CellTag(1, row).trimmed();
  intake::TransferRun run;
  // A run that fails with an error changes no row on the grid.
  if (!RunWithErrorRule([&] { run = transfer(keys); })) return;
  for (int i = 0; i < rows.size(); ++i) {
    // Rows that were skipped as missing or cancelled, or that came after a refusal, stay ticked
    // and unmarked.
    if (!run.done.contains(keys[i])) continue;
    sp->SetText(1, rows[i], "0");
    sp->SetText(markColumn, rows[i], mark);
  }
  if (!run.refusal.isEmpty()) ui::MsgBox(run.refusal, ui::vbQuestion);
  if (run.cancelled > 0) ui::MsgBox(QString("화물취소된 내용 %1개는 넘기지 않았습니다.").arg(run.cancelled), ui::vbQuestion);
  if (!run.keptSettled.isEmpty())
    ui::MsgBox(QString("운송료결제 처리된 배차일보 %1개는 거래처와 금액을 바꾸지 않았습니다.\r\n"
                       "바꾸시려면 운송현황에서 결제취소를 먼저 하세요.")
                   .arg(run.keptSettled.size()),
               ui::vbQuestion);
}

void frm화물오더::TransferToDispatch() {
  RunTransfer("배차일보로 넘길 내용을 선택하세요.", "선택하신 %1개의 내용을 배차일보로 넘기시겠습니까?", kDispatchedColumn,
              "배차", [](const QStringList& keys) {
                return intake::TransferToDispatch(Open(gCompanyDb), keys, intake::TransferContext::Current());
              });
}

void frm화물오더::UndoTransferToDispatch() {
  // Undoing writes '-' into the same dispatch column that TransferToDispatch marks with 배차.
  RunTransfer("배차취소할 내용을 선택하세요.", "선택된 %1개의 자료를 배차취소하시겠습니까?", kDispatchedColumn, "-",
              [](const QStringList& keys) {
                return intake::UndoTransferToDispatch(Open(gCompanyDb), keys, intake::TransferContext::Current());
              });
}

void frm화물오더::TransferToFreightInfo() {
  RunTransfer("화물오더로 넘길 내용을 선택하세요.", "선택하신 %1개의 내용을 화물오더로 넘기시겠습니까?", kPostedColumn,
              "등록", [](const QStringList& keys) {
                // The posting needs both databases: the central one receives the freight
                // information and the company one keeps the links.
                return intake::TransferToFreightInfo(Open(gCentralDb), Open(gCompanyDb), keys,
                                                     intake::TransferContext::Current());
              });
}

void frm화물오더::PrintConsignmentReceipt() {
  // The panel is read into record first, so the receipt shows what is typed, whether saved or not.
  CaptureEntry();
  if (!HasRight(kScreen, "출력")) return;
  const IntakeRecord& r = record;
  if (r.매출처.isEmpty()) {
    ui::MsgBox("매출처가 입력되지 않았습니다.", ui::vbQuestion);
    매출처->MyText1->setFocus();
    return;
  }
  // Either a purchase party or a vehicle number is enough to print.
  if (r.매입처.isEmpty() && r.차량번호.isEmpty()) {
    ui::MsgBox("매입업체나 매입차량이 입력되지 않았습니다.", ui::vbQuestion);
    return;
  }
  // The vehicle's address is the one the vehicle screen keeps.
  consignment::ShowReceipt({r.날짜, r.매출처, r.매입처, r.차량번호, r.상차지, r.하차지, r.중량, r.매입금액, r.착불금},
                           consignment::VehicleAddress::주소번);
}
