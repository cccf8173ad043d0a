#pragma once
// Order rows written straight into the central 화물오더 for the list tests.
#include <QStringList>
#include <algorithm>

#include "freight_entry/FreightOrder.h"
#include "platform/db/Db.h"
#include "platform/grid/Spread.h"

namespace freight_test {

// Inserts one order: the columns of `base`, each replaced by the same column of `more`, then the
// columns only `more` names.
inline void InsertOrderRow(db::Connection& c, freight::OrderValues base, const freight::OrderValues& more) {
  for (const auto& m : more) {
    auto same = std::find_if(base.begin(), base.end(), [&](const auto& e) { return e.first == m.first; });
    if (same != base.end()) same->second = m.second;
    else base << m;
  }
  QStringList names, marks;
  QVariantList params;
  for (const auto& [n, v] : base) {
    names << n;
    marks << "?";
    params << v;
  }
  c.Execute("insert into 화물오더 (" + names.join(',') + ") values (" + marks.join(',') + ")", params);
}

// The order lists key each row by the order's number in column 1 and each column by its item in the header.
// The list row showing the order, 0 when it is not listed.
inline int ListRowOf(const grid::Spread& sp, const QString& key) {
  for (int r = 1; r <= sp.MaxRows(); ++r)
    if (sp.CellTag(1, r) == key) return r;
  return 0;
}
// The text of the column carrying the item in a row.
inline QString ListCell(const grid::Spread& sp, int row, int columnKey) {
  for (int c = 1; c <= sp.MaxCols(); ++c)
    if (sp.CellTag(c, 0) == QString::number(columnKey)) return sp.GetText(c, row);
  return "<no column>";
}
// The orders listed, top to bottom.
inline QStringList ListedOrders(const grid::Spread& sp) {
  QStringList k;
  for (int r = 1; r <= sp.MaxRows(); ++r) k << sp.CellTag(1, r);
  return k;
}

}  // namespace freight_test
