#pragma once
// Receipts (구분 0) and payments (구분 1) in 수불자료: the entry screen's save and delete, each in its own
// transaction, and a party's outstanding amount from the dispatch records and the money rows.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/Db.h"

namespace receipts {

struct Entry {
  qint64 key = 0;       // the row to change; 0 or less adds a row
  QString date;         // 'yyyy-mm-dd'
  QString month;        // 'yyyy-mm', empty for none
  int kind = 0;         // 0 receipt, 1 payment
  QString party;        // a client's name or a vehicle's number
  qint64 amount = 0;
  QString memo;
  QString memo2;
};

// What is wrong with an entry before it is written, or an empty text.
QString EntryProblem(const Entry& e);

// Writes the row in one transaction and returns its key (the new row's own id for an insert). Throws
// db::Error after rolling back.
qint64 SaveReceiptPayment(db::Connection& c, const Entry& e, const QString& loginId, const QString& userName);
void DeleteReceiptPayment(db::Connection& c, qint64 key);

// The months a period touches, 'yyyy-mm', from the first day's month to the last day's.
QStringList PeriodMonths(const QDate& first, const QDate& last);
// Sales to the party less purchases from it (as purchase party or vehicle) over the dispatch days of the
// period, plus its payments less its receipts of the months the period touches. A last day in a month
// before the first day's is no period: the caller refuses it.
qint64 ComputeOutstandingAmount(db::Connection& c, const QString& party, const QDate& first, const QDate& last);

struct ListRow {
  qint64 key = 0;
  QString date;
  QString receiptParty;  // column 입금(매출처)
  QString paymentParty;  // column 출금(매입처)
  qint64 received = 0;
  qint64 paid = 0;
  QString memo;
};
// The rows of one day in key order, with the party placed as the list shows it.
QList<ListRow> DayList(db::Connection& c, const QString& date);
// The rows dated from..to in key order, of one party (its client name or vehicle number exactly) when
// given, receipts only (kind 0), payments only (1) or both (any other); a receipt naming only a vehicle
// shows no party.
QList<ListRow> PeriodList(db::Connection& c, const QString& from, const QString& to, const QString& party, int kind);

// A deposit receipt's supply and tax: the supply is the amount over 1.1 rounded half up, the tax the rest.
struct SupplyAndTax {
  qint64 supply = 0;
  qint64 tax = 0;
};
SupplyAndTax SplitSupplyAndTax(qint64 amount);

std::optional<Entry> ReadEntry(db::Connection& c, qint64 key);

}  // namespace receipts
