#pragma once
// The freight order record (central 화물오더) as both order screens use it: the numbering of a new
// order, its display status, and the small rules of its columns.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/db/Db.h"

namespace freight {

// The open connection; a connection that is not there (a company without its database) ends the
// procedure like a closed recordset does under the error rule.
db::Connection& Db(const db::ConnectionPtr& c);

// The columns a screen may write, in the table's order; a column name is spliced into a statement only
// after it was found here.
const QStringList& FreightOrderColumns();

// Column name and value pairs of one order, in the order the screen writes them.
using OrderValues = QList<QPair<QString, QVariant>>;

// The key a workstation inserts a new order under: its id without dashes (32 hexadecimal digits).
QString ProvisionalKey(const QString& workstationId);

// usp_화물오더저장: gives the row inserted under the provisional key its final key 'yyyymmdd-nnnn' (the
// date of its 기록시간, else today; the next sequence of that date, going on as A000 … ZZZZ after 9999, so
// that the whole service has over a million keys a day) and returns it. Runs inside the caller's
// transaction: the day's counter row stays locked until the caller commits, so two workstations never
// get the same key. Throws db::Error; an empty result means no row stood under the key.
QString usp_화물오더저장(db::Connection& c, const QString& provisionalKey);

// Inserts a new order under the provisional key and numbers it, both in one transaction; a collision
// (another workstation took the key meanwhile) rolls back and tries again, at most 10 times, and so does
// a save the server ended to break a deadlock (at most three runs). Returns the final key, or empty text
// when no key could be had (nothing is left behind). Other errors are thrown after the rollback.
constexpr int kNumberingTries = 10;
// alsoInTransaction runs inside the same transaction before the numbering (the other rows of the save),
// so that the day's counter is held only by the last statements.
QString InsertNumberedOrder(db::Connection& c, const QString& provisionalKey, const OrderValues& values,
                            const std::function<void()>& alsoInTransaction = {});

// Updates the columns of one order; the number of rows changed. onlyUndispatched: the row changes only
// while no vehicle has it (the test is part of the statement, so a vehicle assigned meanwhile is not
// overwritten); 0 then also means dispatched.
int UpdateOrder(db::Connection& c, const QString& key, const OrderValues& values, bool onlyUndispatched = false);

// The trimmed vehicle number of an order, empty when it is not dispatched or there is no such order.
QString DispatchedVehicle(db::Connection& c, const QString& key);

// The ORDER BY of the broker's order lists: by last change with the orders never changed (NULL) first,
// then by record time; the key settles orders of the same second, so both engines list alike.
inline const QString kOrderListOrder = QStringLiteral("수정일시 nulls first, 기록시간 nulls first, 일련번호");

// The display status of an order as the order lists derive it.
enum class OrderStatus { Cancelled, Dispatched, Held, Reserved, Open };
struct OrderStatusInput {
  QString cancelled;         // 화물취소 as text
  QString vehicle;           // 배차차량번호
  QString loadingRequest;    // 상차요청일시: 'yyyy-mm-dd hh:mm' or the date alone
};
// withReserved: an order with a time on a later day is "예약" (the shipper's list); without it the rule
// falls through to "오더".
OrderStatus DeriveOrderStatus(const OrderStatusInput& in, const QDateTime& now, bool withReserved);
// The clock as the rule compares it, written out once for all the rows of a list.
struct OrderStatusClock {
  explicit OrderStatusClock(const QDateTime& now);
  QString minute;  // yyyy-MM-dd HH:mm
  QString day;     // yyyy-MM-dd
};
OrderStatus DeriveOrderStatus(const OrderStatusInput& in, const OrderStatusClock& now, bool withReserved);
QString OrderStatusText(OrderStatus s);   // 취소 완료 보류 예약 오더
quint32 OrderStatusColor(OrderStatus s);  // Windows colour values (0x00BBGGRR)
constexpr quint32 kUnreadColor = 16711935;  // magenta

// "인수" when 인수 is not 0, else "선/착" when 선착 is not 0, else empty.
QString PaymentKindText(const QString& 인수, const QString& 선착);
// 1 "혼적", 2 "왕복", anything else "독차".
QString LoadKindText(const QString& 적재구분);
// Calendar days from the loading date to the unloading date: 0 "당착", 1 "낼착", else "후착"; empty
// when either is no date.
QString ArrivalKindText(const QString& loadingRequest, const QString& unloadingRequest);

// Points of an order by its tonnage caption: 1t/1.5t 1000, 2.5t/3.5t 2000, 5t to 츄레라 3000, else 0.
qint64 PointsForTonnage(const QString& caption);

}  // namespace freight
