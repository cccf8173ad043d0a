// The consignment receipt of the record on the entry panel: the consignor (the default business
// entity), the carrier, the shipper, the freight and the places, handed to the receipt form.
#include "consignment/ConsignmentFill.h"
#include "dispatch/DispatchEntryForm.h"
#include "platform/ui/Dialogs.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"

void DispatchEntryForm::PrintConsignmentReceipt() {
  ReadRecordFromPanel();
  if (!HasRight("frm배차일보", "출력")) return;
  const DispatchRecord& r = record;
  if (r.매출처.isEmpty()) {
    ui::MsgBox("매출처가 입력되지 않았습니다.", ui::vbQuestion);
    매출처->MyText1->setFocus();
    return;
  }
  // The record editor names its carrier by the purchase party only.
  if (IsPopup() && r.매입처.isEmpty()) {
    ui::MsgBox("매입처가 입력되지 않았습니다.", ui::vbQuestion);
    return;
  }
  if (!IsPopup() && r.매입처.isEmpty() && r.차량번호.isEmpty()) {
    ui::MsgBox("매입업체나 매입차량이 입력되지 않았습니다.", ui::vbQuestion);
    return;
  }
  consignment::ShowReceipt({r.날짜, r.매출처, r.매입처, r.차량번호, r.상차지, r.하차지, r.중량, r.매입금액, r.착불금},
                           consignment::VehicleAddress::Lines);
}
