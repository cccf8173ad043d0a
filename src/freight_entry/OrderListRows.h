#pragma once
// Filling the rows of an order list from the records read for it: what each column shows of an order,
// found through the key in its header's tag, and each row's status with its colour and the counts.
#include <QList>
#include <functional>

#include "freight_entry/FreightOrder.h"

namespace db {
class Recordset;
class RowReader;
}  // namespace db
namespace grid {
class Spread;
}

namespace freight {

// What a list column shows of an order's record.
struct ListCell {
  enum Kind {
    Nothing,      // left empty (a screen may fill it itself)
    Text,         // the field as stored
    Amount,       // the field as stored, empty when it reads 0
    WholeAmount,  // the field's whole number, empty when it reads 0
    Minute,       // a date-time shown to the minute
    Phone,        // a phone number with its dashes
    Status,       // the order's status ("오더", "완료", ...)
    PaymentKind,  // 인수 and 선착
    LoadKind,     // 적재구분
    Arrival,      // 당착/낼착/후착 of the two request dates; empty when one is no date
    ArrivalLater, // the same, a request date that is no date counting as a later day
    CargoInfo,    // the summary line and the memo
  } kind = Nothing;
  const char* field = nullptr;  // Text, Amount, WholeAmount, Minute and Phone
};

// One column of an order list's design: its title, its width (0: the grid's default), its alignment and
// cell type, and what it shows.
struct ListColumn {
  const char* title;
  double width;
  enum Kind { Centre, Left, Number } kind;
  ListCell cell;
};

// The design columns the order lists share, in their order: the two places; the cargo from 운송구분 to
// 화물정보 (with 중량 where `weight`, the arrival kind as `arrival`); the vehicle from 차량번호 to 입력자.
QList<ListColumn> PlaceColumns();
QList<ListColumn> CargoColumns(bool weight, ListCell::Kind arrival);
QList<ListColumn> VehicleColumns();

struct StatusCounts {
  qint64 cancelled = 0, dispatched = 0, held = 0, open = 0, all = 0;
};

// What a screen adds to a filled row beyond the columns and the status colour.
using RowExtra = std::function<void(const db::RowReader& f, int row, OrderStatus status)>;

// Fills the grid with the records, the last one read at the top and numbered in the row headers: each
// column as the design column of its key says, the order's trimmed key as the tag of the row's first cell,
// the row in its status's colour. Each record is let go once its row is filled. Returns the counts by
// status.
StatusCounts FillOrderRows(grid::Spread& sp, db::Recordset& rs, const QList<ListColumn>& columns,
                           const OrderStatusClock& clock, bool withReserved, const RowExtra& extra = {});

}  // namespace freight
