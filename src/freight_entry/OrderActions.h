#pragma once
// What both order screens (the broker's entry and the shipper's own) do to one order of their list, with
// the messages the user sees. Each runs its statements under the error rule and tells the user why it
// stopped; the screen reads its list again when an action reports true.
#include <QString>
#include <functional>

#include "freight_entry/FreightOrder.h"

namespace grid {
class Spread;
}

namespace freight {

// The row of the order to copy: the first row carrying the key of the list's one selected row. 0, after
// telling the user, when not exactly one row is selected or its key cell is empty.
int RowToCopy(const grid::Spread& list);

// Inserts a new order (the columns `values` gives, read under the error rule) under this workstation's
// provisional key and numbers it; alsoInTransaction runs in the same transaction. False, after telling
// the user, when it was not saved: nothing is left behind.
bool SaveNewOrder(const std::function<OrderValues()>& values, const std::function<void()>& alsoInTransaction = {});

// 화물취소 of the loaded order: refused while a vehicle has it, asked first, and the mark set only while
// the order still has no vehicle (a vehicle taking it while the user was asked is not overridden). True
// when the statement ran (also when no row carries the key any more).
bool CancelFreightOrder(const QString& key);

// 배차취소 of the loaded order: asks first, clears its six dispatch columns, then deletes its transfer
// request from the virtual-account catalog. True once the order was cleared; the user is told when the
// transfer request could not be deleted afterwards.
bool CancelFreightDispatch(const QString& key);

// The older delete of an order's cargo-link rows (CARGO_INFO_ZUK, CARGO_INFO and the company's
// maincar_tbl row). Nothing calls it from a button. True when the rows were deleted.
bool DeleteCargoLink(const QString& key);

// The service's socket-call page (nothing calls it); its answer is ignored.
void CallServiceSocket();

}  // namespace freight
