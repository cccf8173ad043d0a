#pragma once
// The older receipts and payments book subul (read with each client's balance through compMisu) and the
// balance rule of the older client tables codecomp, compMoney and maincar.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "platform/db/Db.h"

namespace older {

// "현금", "무통장", "카드", "어음" for the codes 1 to 4; empty for any other.
QString PaymentMeansText(int code);

struct SubulRow {
  qint64 id = 0;
  QString eday;
  int spart = 0;  // 0 수금, 1 지불
  QString compname;
  int sgubun = 0;
  qint64 vmoney = 0;
  QString vetc;
  qint64 misu = 0;
};

// The rows of one day and kind, in ID order.
QList<SubulRow> SubulDay(db::Connection& c, const QString& date, int spart);
std::optional<SubulRow> ReadSubul(db::Connection& c, qint64 id);
// Inserts (id 0) or updates a row in one transaction; an update keeps the row's kind. Returns the key.
qint64 SaveSubul(db::Connection& c, const SubulRow& r);
void DeleteSubul(db::Connection& c, qint64 id);

// The balance brought forward to a period starting on `start`: the opening amount, the monthly amounts
// of the earlier years and of the earlier months of the start's year, and, when the period does not
// start on the first, the trips and receipts/payments from the first of the month to the day before.
qint64 BroughtForward(db::Connection& c, const QString& client, const QDate& start);

// One line of a client's ledger of a period: a trip or a receipt/payment.
struct LedgerLine {
  QString date;
  QString kind;      // "배차", "수금" or "지불"
  QString text;      // the trip's "from->to", or the receipt's or payment's remark
  qint64 sales = 0;  // raises the balance
  qint64 purchases = 0;
  qint64 paid = 0;      // 지불: raises the balance
  qint64 received = 0;  // 수금: lowers it
  qint64 Change() const { return sales - purchases + paid - received; }
};
// The trips and receipts/payments of the client dated from first to last, by date and, within a date,
// trips, receipts, then payments.
QList<LedgerLine> PeriodLines(db::Connection& c, const QString& client, const QDate& first, const QDate& last);

struct ClientSummary {
  QString client;
  qint64 broughtForward = 0;
  qint64 sales = 0, purchases = 0, paid = 0, received = 0;
  qint64 Balance() const { return broughtForward + sales - purchases + paid - received; }
};
// Every client named anywhere in the older tables, ordered by name, with its brought-forward balance and
// the period's sums; a client with nothing brought forward and a zero balance is left out.
QList<ClientSummary> AllClientSummary(db::Connection& c, const QDate& first, const QDate& last);

}  // namespace older
