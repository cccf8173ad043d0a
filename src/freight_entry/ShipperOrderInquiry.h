#pragma once
// The broker's inquiry of the orders its shippers wrote themselves (vw_화주오더): the list of a period
// and confirmation state, narrowed by client name and business number, filled column by column through
// the key in each header cell's tag so that a rearranged layout keeps every content under its header.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "platform/db/Db.h"
#include "shell/GridLayout.h"

namespace grid {
class Spread;
}

namespace freight {

// 조회구분: 0 전체, 1 완결 (주선사확인 = 1), 2 미결 (주선사확인 = 0).
enum class Confirmation { All = 0, Confirmed = 1, Unconfirmed = 2 };

struct InquiryFilter {
  Confirmation state = Confirmation::Unconfirmed;
  QDate from, to;
  QString clientName;      // anywhere in the writing shipper's client name
  QString businessNumber;  // anywhere in the business number, dashes left out of both
};

constexpr int kInquiryColumns = 22;
// The 22 columns of the inquiry grid in design order, each header tagged with its key "1".."22".
void SetUpInquiryColumns(grid::Spread& sp);
// How each key's column is formatted wherever a stored layout puts it.
const ColumnKeyFormats& InquiryColumnFormats();

// The accounts of the company keep a copy of their client's business number (company 거래처정보), which
// the orders' view shows; copies that differ from the client row are brought in step, in one
// transaction. Accounts whose client is not there keep theirs. Returns the number of accounts changed.
int RefreshShipperBusinessNumbers(db::Connection& central, db::Connection& company, const QString& companyId);

// Rebuilds the grid: the orders of the signed-in company recorded or to be loaded within the period,
// the last one read at the top, numbered in the row headers, coloured by status, the key of each order
// as the tag of the row's first cell. A company without any shipper account lists nothing. The business
// numbers are brought in step first (RefreshShipperBusinessNumbers) when the company database is open. Returns
// false when the database stopped the listing (the rows read so far stay).
bool ListShipperOrders(grid::Spread& sp, const InquiryFilter& filter, const QDateTime& now);

}  // namespace freight
