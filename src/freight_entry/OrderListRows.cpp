// The order lists' rows: each column's content read from the record, the row's key, colour and status.
#include "freight_entry/OrderListRows.h"

#include "freight_entry/EntryScreenParts.h"
#include "platform/db/RowReader.h"
#include "platform/grid/Spread.h"
#include "platform/text/Text.h"
#include "shell/Formatting.h"

namespace freight {

namespace {

QString CellText(const ListCell& c, const db::RowReader& f, const QString& loading) {
  switch (c.kind) {
    // Text cells show the field exactly as stored.
    case ListCell::Text: return f.Field(c.field).text();
    case ListCell::Amount: {
      const QString t = f.Field(c.field).text();
      // Zero or a non-number leaves the cell empty; otherwise the stored text is shown unchanged.
      return text::Val(t) != 0 ? t : QString();
    }
    case ListCell::WholeAmount: {
      const double v = text::Val(f.Field(c.field).text());
      // The fraction is cut off, so "1500.7" shows as "1500"; zero gives an empty cell.
      return v != 0 ? QString::number(qint64(v)) : QString();
    }
    case ListCell::Minute: {
      const QString v = f.Field(c.field).text().trimmed();
      // Keeps the first 16 characters, the date with hours and minutes, and drops anything after
      // them.
      return v.size() >= 16 ? v.left(16) : v;
    }
    case ListCell::Phone: return FormatPhoneNumber(f.Field(c.field).text());
    case ListCell::PaymentKind: return PaymentKindText(f["인수"].text(), f["선착"].text());
    case ListCell::LoadKind: return LoadKindText(f["적재구분"].text());
    // The loading request time is read once per row by FillOrderRows and passed in, so it is not
    // read again here.
    case ListCell::Arrival: return ArrivalKindText(loading, f["하차요청일시"].text());
    case ListCell::ArrivalLater: {
      // A request date that is no date counts as a later day, instead of ending the list.
      const QString v = ArrivalKindText(loading, f["하차요청일시"].text());
      return v.isEmpty() ? QStringLiteral("후착") : v;
    }
    case ListCell::CargoInfo: return (f["화물정보1"].text() + " " + f["메모"].text()).trimmed();
    // Status cells get their text from FillOrderRows after the status is derived, so CellText
    // returns empty for them.
    case ListCell::Nothing:
    case ListCell::Status: break;
  }
  return QString();
}

}  // namespace

using C = ListColumn;
using F = ListCell;

QList<ListColumn> PlaceColumns() {
  return {{"상차지", 17.25, C::Left, {F::Text, "상차지"}}, {"하차지", 17.25, C::Left, {F::Text, "하차지"}}};
}

QList<ListColumn> CargoColumns(bool weight, ListCell::Kind arrival) {
  QList<C> c{{"운송구분", 0, C::Centre, {F::PaymentKind}}, {"차량톤수", 6.75, C::Centre, {F::Text, "차량톤수"}}};
  if (weight) c.append({"중량", 0, C::Left, {F::Text, "중량"}});
  return c + QList<C>{{"차종", 0, C::Centre, {F::Text, "차종"}},
                      {"화물구분", 0, C::Centre, {F::LoadKind}},
                      {"하차구분", 0, C::Centre, {arrival}},
                      {"화물정보", 34.25, C::Left, {F::CargoInfo}}};
}

QList<ListColumn> VehicleColumns() {
  return {{"차량번호", 10.25, C::Centre, {F::Text, "배차차량번호"}},
          {"차주명", 8.5, C::Centre, {F::Text, "배차차주명"}},
          {"차주연락처", 13.58, C::Left, {F::Phone, "배차차주연락번호"}},
          {"톤수", 7.37, C::Centre, {F::Text, "배차차량톤수"}},
          {"차종", 8.75, C::Centre, {F::Text, "배차차종"}},
          {"입력자", 0, C::Centre, {F::Text, "입력자명"}}};
}

StatusCounts FillOrderRows(grid::Spread& sp, db::Recordset& rs, const QList<ListColumn>& columns,
                           const OrderStatusClock& clock, bool withReserved, const RowExtra& extra) {
  StatusCounts n;
  rs.SetForwardOnly();  // a row read into the grid is let go
  const int cols = sp.MaxCols();
  // The grid is sized once to the record count, because rows are filled from the bottom up.
  const int total = rs.RecordCount();
  sp.SetMaxRows(total);
  // The design column each grid column shows, looked up once for all the rows.
  std::vector<const ListCell*> cellOf(size_t(std::max(cols, 0)) + 1, nullptr);
  const std::vector<int> keys = ListColumnKeys(sp);
  for (int col = 1; col <= cols; ++col)
    if (keys[size_t(col)] >= 1 && keys[size_t(col)] <= columns.size()) cellOf[size_t(col)] = &columns[keys[size_t(col)] - 1].cell;
  const db::RowReader f(rs);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    // Each record goes on top of those before it: the first ends at the bottom.
    const int row = total - int(n.all);
    sp.SetText(0, row, QString::number(n.all + 1));
    int statusCol = 0;
    const QString loading = f["상차요청일시"].text();
    for (int col = 1; col <= cols; ++col) {
      const ListCell* c = cellOf[size_t(col)];
      if (!c) continue;
      if (c->kind == ListCell::Status) statusCol = col;
      const QString v = CellText(*c, f, loading);
      // Empty values are never written, so their cells are left as they were.
      if (!v.isEmpty()) sp.SetText(col, row, v);
    }
    // The trimmed key is stored as the tag of column 1; RowToCopy and the actions read it from
    // there.
    sp.SetCellTag(1, row, f["일련번호"].text().trimmed());
    const OrderStatus s = DeriveOrderStatus({f["화물취소"].text(), f["배차차량번호"].text(), loading}, clock, withReserved);
    // The whole row, across every column, is coloured by its status.
    sp.Block(1, row, cols, row).ForeColor(grid::VbColor(OrderStatusColor(s)));
    if (statusCol) sp.SetText(statusCol, row, OrderStatusText(s));
    switch (s) {
      case OrderStatus::Cancelled: ++n.cancelled; break;
      case OrderStatus::Dispatched: ++n.dispatched; break;
      case OrderStatus::Held: ++n.held; break;
      case OrderStatus::Open: ++n.open; break;
      // Reserved orders have no count of their own, but they are still counted in `all`.
      case OrderStatus::Reserved: break;
    }
    ++n.all;
    // The extra step runs last, so it sees the row already filled and coloured.
    if (extra) extra(f, row, s);
  }
  return n;
}

}  // namespace freight
