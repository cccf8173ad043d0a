#pragma once
// Order rows written straight into the central 화물오더 for the list tests.
#include <QStringList>
#include <algorithm>

#include "freight_entry/FreightOrder.h"
#include "platform/db/Db.h"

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

}  // namespace freight_test
