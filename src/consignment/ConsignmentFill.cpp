/*
 * Writes a consignment receipt grid from a trip's panel values and the company database, then
 * opens the receipt form. FillReceipt sets fixed cells row by row: row 3 the consignor, 5 and 6
 * the consignee, 7 the freight, 8 the places, 9 and 10 the shipper, and 12 the weight. ShowReceipt
 * runs the fill under the error rule and shows the form only when the fill succeeds.
 */
#include "consignment/ConsignmentFill.h"

#include "consignment/pop수탁증.h"
#include "platform/text/Text.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace consignment {

void FillReceipt(grid::Spread& tsp, db::Connection& c, const Trip& t, VehicleAddress vehicleAddress) {
  tsp.SetText(6, 1, t.날짜);
  // The consignor is the 주선사정보 row marked as the default user. Without one, rows 3 and 4 keep
  // their text.
  db::Recordset own = c.Query("select * from 주선사정보 where 기본사용자 = 1");
  if (!own.IsEOF()) {
    tsp.SetText(3, 3, own["사용자상호"].text());
    tsp.SetText(6, 3, own["사업자번호"].text());
    tsp.SetText(3, 4, own["주소1"].text());
  }
  auto joined = [](const db::Recordset& rs, const char* a, const char* b) {
    return rs[QString::fromUtf8(a)].text() + " " + rs[QString::fromUtf8(b)].text();
  };
  const QString clientSql = "select * from 거래처정보 where 거래처명 = ?";
  // A purchase party, when one is typed, is the consignee. Only when it is empty is the vehicle
  // row used, with its driver as the name.
  if (!t.매입처.isEmpty()) {
    db::Recordset carrier = c.Query(clientSql, {t.매입처});
    if (!carrier.IsEOF()) {
      tsp.SetText(3, 5, carrier["거래처명"].text());
      tsp.SetText(6, 5, carrier["사업자번호"].text());
      tsp.SetText(3, 6, joined(carrier, "사업장주소1", "사업장주소2"));
    }
  } else {
    db::Recordset vehicle = c.Query("select * from 차량정보 where 차량번호 = ?", {t.차량번호});
    if (!vehicle.IsEOF()) {
      tsp.SetText(3, 5, vehicle["기사명"].text());
      tsp.SetText(6, 5, vehicle["사업자번호"].text());
      tsp.SetText(3, 6, vehicleAddress == VehicleAddress::주소번 ? vehicle["주소번"].text()
                                                                  : joined(vehicle, "주소1", "주소2"));
    }
  }
  // Collect charge when there is one (prepaid mark), else the purchase amount (postpaid).
  const bool collect = text::Val(t.착불금) != 0;
  // E.g. a 착불금 of "0" counts as no collect charge, so row 7 shows 매입금액 and the mark goes to
  // (6,14). Any non-zero value shows 착불금 and marks (6,13). The other mark cell is blanked, so a
  // refilled form never keeps both marks.
  tsp.SetText(3, 7, collect ? t.착불금 : t.매입금액);
  tsp.SetText(6, 7, "");
  tsp.SetText(6, 13, collect ? "1" : "");
  tsp.SetText(6, 14, collect ? "" : "1");
  tsp.SetText(3, 8, t.상차지);
  tsp.SetText(6, 8, t.하차지);
  db::Recordset shipper = c.Query(clientSql, {t.매출처});
  if (!shipper.IsEOF()) {
    tsp.SetText(3, 9, shipper["거래처명"].text());
    tsp.SetText(6, 9, shipper["사업자번호"].text());
    tsp.SetText(3, 10, joined(shipper, "사업장주소1", "사업장주소2"));
  }
  tsp.SetText(3, 12, t.중량);
}

void ShowReceipt(const Trip& trip, VehicleAddress vehicleAddress) {
  pop수탁증* form = nullptr;
  const bool filled = RunWithErrorRule([&] {
    // Throwing here makes a missing database report through the error rule and leaves filled
    // false, so no form is shown.
    if (!gCompanyDb) throw db::Error(db::kErrObjectClosed, "회사 데이터베이스가 열려 있지 않습니다.");
    form = ui::Forms::Get<pop수탁증>();
    form->Load();
    FillReceipt(*form->tsp, *gCompanyDb, trip, vehicleAddress);
  });
  if (filled && form) form->Show(true);
}

}  // namespace consignment
