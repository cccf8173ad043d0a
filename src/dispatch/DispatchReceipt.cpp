// The consignment receipt of the record on the entry panel: the consignor (the default business
// entity), the carrier, the shipper, the freight and the places, handed to the receipt form.
#include "consignment/pop수탁증.h"
#include "dispatch/DispatchEntryForm.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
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
  pop수탁증* form = nullptr;
  const bool filled = RunWithErrorRule([&] {
    if (!gCompanyDb) throw db::Error(db::kErrObjectClosed, "회사 데이터베이스가 열려 있지 않습니다.");
    db::Connection& c = *gCompanyDb;
    form = ui::Forms::Get<pop수탁증>();
    form->Load();
    grid::Spread* tsp = form->tsp;
    tsp->SetText(6, 1, r.날짜);
    db::Recordset own = c.Query("select * from 주선사정보 where 기본사용자 = 1");
    if (!own.IsEOF()) {
      tsp->SetText(3, 3, own["사용자상호"].text());
      tsp->SetText(6, 3, own["사업자번호"].text());
      tsp->SetText(3, 4, own["주소1"].text());
    }
    auto joined = [](const db::Recordset& rs, const char* a, const char* b) {
      return rs[QString::fromUtf8(a)].text() + " " + rs[QString::fromUtf8(b)].text();
    };
    const QString clientSql = "select * from 거래처정보 where 거래처명 = ?";
    if (!r.매입처.isEmpty()) {
      db::Recordset carrier = c.Query(clientSql, {r.매입처});
      if (!carrier.IsEOF()) {
        tsp->SetText(3, 5, carrier["거래처명"].text());
        tsp->SetText(6, 5, carrier["사업자번호"].text());
        tsp->SetText(3, 6, joined(carrier, "사업장주소1", "사업장주소2"));
      }
    } else {
      db::Recordset vehicle = c.Query("select * from 차량정보 where 차량번호 = ?", {r.차량번호});
      if (!vehicle.IsEOF()) {
        tsp->SetText(3, 5, vehicle["기사명"].text());
        tsp->SetText(6, 5, vehicle["사업자번호"].text());
        tsp->SetText(3, 6, joined(vehicle, "주소1", "주소2"));
      }
    }
    // Collect charge when there is one (prepaid mark), else the purchase amount (postpaid).
    const bool collect = dispatch::Amount(r.착불금) != 0;
    tsp->SetText(3, 7, collect ? r.착불금 : r.매입금액);
    tsp->SetText(6, 7, "");
    tsp->SetText(6, 13, collect ? "1" : "");
    tsp->SetText(6, 14, collect ? "" : "1");
    tsp->SetText(3, 8, r.상차지);
    tsp->SetText(6, 8, r.하차지);
    db::Recordset shipper = c.Query(clientSql, {r.매출처});
    if (!shipper.IsEOF()) {
      tsp->SetText(3, 9, shipper["거래처명"].text());
      tsp->SetText(6, 9, shipper["사업자번호"].text());
      tsp->SetText(3, 10, joined(shipper, "사업장주소1", "사업장주소2"));
    }
    tsp->SetText(3, 12, r.중량);
  });
  if (filled && form) form->Show(true);
}
