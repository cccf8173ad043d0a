#pragma once
// The receipts and payments status of a period: per party, the balance brought forward and the period's
// sales, collections, purchases and payments, summed by the database over 거래처수불기초 in one statement.
#include <QList>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>

#include "platform/db/Db.h"

namespace receipts {

struct StatusRequest {
  // The period's bounds in the pattern of its kind: 'yyyy-mm-dd' by day, 'yyyy-mm' by month, 'yyyy' by
  // year; the movements are compared by as many leading characters of their date.
  QString first, last;
  QString partyKind;  // "화주", "주선사", "차량" or "기타차량"; empty for every kind
  QString party;      // one party's name exactly; empty for every party
};

struct StatusRow {
  QString party;
  qint64 carried = 0;  // brought forward: the rows from 2009-01-01 before the period and the openings
  qint64 sales = 0, collected = 0, purchases = 0, paid = 0;
  qint64 PeriodBalance() const { return sales - collected - purchases + paid; }
};

// The one statement of the request and its bound values.
struct StatusStatement {
  QString sql;
  QVariantList params;
};
StatusStatement StatusStatementOf(const StatusRequest& r);
// One row per party name (the kinds of one name merged), by name.
QList<StatusRow> ReadStatus(db::Connection& c, const StatusRequest& r);

// Runs ReadStatus on a worker thread over a connection of its own (opened with `open`), and hands the
// rows, or the failure, to `done` on the thread of `context`; nothing is handed over once context is gone.
void ReadStatusInBackground(std::function<db::ConnectionPtr()> open, const StatusRequest& r, QObject* context,
                            std::function<void(const QList<StatusRow>&, std::exception_ptr)> done);

}  // namespace receipts
