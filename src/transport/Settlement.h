#pragma once
// Freight-charge settlement of the transport status: the selected dispatch records of a party are
// settled together against one receipt or payment row of 수불자료, each record linked to that row on
// every side where the party stands; the cancel undoes such a batch through the link numbers.
#include <QString>
#include <QStringList>

#include "platform/db/Db.h"

class frm운송현황;
namespace grid {
class Spread;
}

namespace transport {

// The sides of a record on which the party stands: its column, spaces around it removed, equals the
// party text exactly. The three tests are independent.
struct PartySides {
  bool sales = false;     // 매출처: settled through 입금일 / 입금결제번호
  bool purchase = false;  // 매입처: settled through 출금일 / 출금결제번호
  bool vehicle = false;   // 차량번호: as the purchase side
  bool PaymentSide() const { return purchase || vehicle; }
};
PartySides SidesOf(const db::Recordset& record, const QString& party);

// What the check before the dialog found over the selected records.
struct SettlementCheck {
  enum class Result { Ok, AlreadySettled, MixedMonths };
  Result result = Result::Ok;
  QString month;  // 'yyyy-mm' of the first record found
  // The net of the party's sides: 매출금액 − 보관료 where it sells, 수수료 − 매입금액 where it buys or drives,
  // less what the records' own receipt rows took in and plus what their own payment rows paid out.
  qint64 net = 0;
};
SettlementCheck CheckSettlement(db::Connection& c, const QString& party, const QStringList& keys);

// What the user confirmed in the settlement dialog.
struct Settlement {
  QString date;  // 'yyyy-mm-dd'
  qint64 amount = 0;  // above 0 a receipt, below 0 a payment, 0 writes nothing
  QString memo1, memo2;
};

struct SettleResult {
  SettlementCheck::Result result = SettlementCheck::Result::Ok;
  qint64 moneyKey = 0;  // the 수불자료 row written; 0 when none
};
// Writes the money row and settles every matching side of the records, in one transaction: the side's
// date and 결제번호, and its link unless that names the record's own money row, which stays. The update
// takes only sides still unsettled: when a side was settled meanwhile (another workstation), or the check
// no longer holds, nothing is written and the result says why. Throws db::Error after rolling back.
SettleResult Settle(db::Connection& c, const QString& party, const QStringList& keys, const Settlement& s,
                    const QString& loginId, const QString& userName);

// Cancels the settlement of the records on every side where the party stands, in one transaction: the
// settlement's money row (the side's 결제번호) is deleted and every record it settled, selected or not,
// loses the side's date and settlement number, and its link where that named the row. A record's own
// receipt or payment row (the entry panel's) stays with its link; 입금액 and 출금액 are left as they
// are. Returns the number of money rows deleted.
int CancelSettlements(db::Connection& c, const QString& party, const QStringList& keys);

// The record keys of every row of every selected block of the list (column 1's cell tag), in order,
// each once; rows without a key (no record) are left out.
QStringList SelectedKeys(const grid::Spread& list);

// The actions of buttons 4 and 8 of the transport status window.
void SettleFreightCharges(frm운송현황& w);
void CancelSettlement(frm운송현황& w);

}  // namespace transport
