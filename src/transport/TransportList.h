#pragma once
// The transport status lists: the five views of the screen, the statement that lists a view's dispatch
// records, and the rules that tell a row's side, its settled state and its share of the list balance.
#include <QPointer>
#include <QString>
#include <vector>
#include <QVariantList>
#include <QWidget>

#include "dispatch/DispatchRecord.h"
#include "platform/db/Db.h"
#include "printing/Layouts.h"

namespace transport {

enum class View { All, Client, Forwarder, Vehicle, Other };

struct ViewInfo {
  View view;
  const char* caption;      // the window's caption, which decides its view
  const char* rightsKey;    // the screen key its actions ask rights for
  const char* layoutKind;   // 출력폼.구분
  const char* settingsKey;  // Setting.ini [옵션] key of the remembered layout title
  const char* partyLabel;   // caption in front of the party input ("" when the view has none)
  const char* partyMissing; // message of a search without a party ("" when none is asked)
  QPointer<QWidget>* holder;
};

// The view of a caption: any caption that is none of the four single views is the all view.
const ViewInfo& ViewOf(const QString& caption);
const ViewInfo& Info(View view);
inline bool IsPartyView(View v) { return v == View::Client || v == View::Forwarder || v == View::Vehicle; }

// What a search is made of (the inputs of the window).
struct ListFilter {
  View view = View::All;
  QString from, to;          // 'yyyy-mm-dd'
  QString writer;            // "" for every writer
  QString party;             // as typed
  bool partyIsVehicle = false;
  enum class Settled { All, Settled, Open } settled = Settled::All;
  QString quickField;        // "" or one of the quick-search captions
  QString quickText;
  QString extraSql;          // the window's search conditions, each beginning with " and "
  QVariantList extraParams;
  QString sortCaption;       // "" for the default order
  QString sortDirection = "ASC";
  // The dispatch items (1 to 30) whose columns the list reads besides the key; empty: all thirty.
  std::vector<int> items;
};

// The layout a view's list uses: the user's own of the kind and title, else the first such layout of
// any user (by user id). Reads gCompanyDb.
layouts::StoredLayout ViewLayout(const QString& kind, const QString& title);

// The quick-search fields in the order the list offers them (the first, empty, searches nothing).
const QStringList& QuickSearchFields();

struct Statement {
  QString sql;
  QVariantList params;
};
Statement ListStatement(const ListFilter& f);
// The party look-up of a view: names of the view's parties starting with (clients) or containing
// (vehicles) the text; every one when the text is empty. Rows carry vName.
Statement LookupStatement(View view, const QString& text);

// The month period of a day period's bounds: from the first of the start's month to the last of the end's.
void MonthPeriod(QString& from, QString& to);

// Whether the party stands on the sales side of a record (and not the purchase side or the vehicle).
inline bool OnSalesSide(const DispatchRecord& r, const QString& party) { return r.매출처 == party; }
// A row is settled on the party's side when the settlement's date of that side has been written.
bool SettledForParty(const DispatchRecord& r, const QString& party);
// The record's share of the party's balance: sales side 매출금액 − 보관료, otherwise 수수료 − 매입금액.
qint64 BalanceShare(const DispatchRecord& r, const QString& party);
// Blanks the amounts of the side the party does not stand on (as "0", which the list shows empty).
void BlankOtherSide(DispatchRecord& r, const QString& party);

// One row of the party's totals beside the list: date, text, amount, running total.
struct TotalsRow {
  QString date, text;
  qint64 amount = 0;
  qint64 running = 0;
  bool hasAmount = true;  // the brought-forward row shows no amount
};

// The party's balance brought forward before `from`, the period's four sums and every receipt and payment
// booked against one of the period's dispatch months (from's month to to's month), with the running total.
// On the sales side sales raise and storage fees lower the balance, otherwise commissions raise and
// purchases lower it; a record where the party both sells and buys counts on the sales side only. A
// receipt (구분 0) lowers the balance, a payment raises it. A period whose end lies in an earlier month
// than its start lists no receipts or payments.
QList<TotalsRow> PeriodTotals(db::Connection& c, const QString& party, const QString& from, const QString& to);

}  // namespace transport
