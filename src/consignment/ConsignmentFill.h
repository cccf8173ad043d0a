#pragma once
// Filling the consignment receipt from a trip on an entry panel: the consignor (the company's default
// business entity), the consignee (the purchase party, else the vehicle), the shipper (the party billed),
// the freight with its payment mark, the places and the weight.
#include <QString>

#include "platform/db/Db.h"
#include "platform/grid/Spread.h"

namespace consignment {

// The panel values a receipt is filled from, as typed.
struct Trip {
  QString 날짜, 매출처, 매입처, 차량번호, 상차지, 하차지, 중량, 매입금액, 착불금;
};

// Where a vehicle consignee's business address is read: 주소1 and 주소2 joined by a blank, or the
// address the vehicle screen keeps (주소번).
enum class VehicleAddress { Lines, 주소번 };

// Writes the receipt's input cells of tsp from the trip and the company database's rows. A party whose
// row is missing leaves its cells as they are. Throws db::Error.
void FillReceipt(grid::Spread& tsp, db::Connection& c, const Trip& trip, VehicleAddress vehicleAddress);
// Loads the receipt form, fills it from the company database under the error rule and shows it modally;
// a failed fill shows the error and no form.
void ShowReceipt(const Trip& trip, VehicleAddress vehicleAddress);

}  // namespace consignment
