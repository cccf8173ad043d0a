// The period's freight per counterparty beside the invoice form, and a new invoice made from one of its
// rows.
#include <cmath>

#include "platform/text/Text.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "tax_invoices/PaperForm.h"
#include "tax_invoices/frm세금계산서.h"

using namespace tax;
using namespace tax::form;

namespace {

// The period's dispatch records give each counterparty its sales (with the storage fees) and its
// purchases (with the commissions); option 1 keeps shippers, 2 forwarders, 3 registered vehicles.
struct SummaryQuery {
  QString sql;
  QVariantList params;
};

// Each call of part below adds its from and to dates to params, and also the name when one is
// given. A full list therefore binds six values and a single counterparty binds nine.
SummaryQuery BuildSummaryQuery(int option, const QString& from, const QString& to, const QString& name) {
  SummaryQuery q;
  const bool one = !name.isEmpty();
  // The lambda's result is one SELECT over the period. Its nameColumn is compared to the name only
  // when one is given, so the same column that names the row also filters it.
  auto part = [&](const QString& select, const QString& nameColumn, const QString& extra) {
    QString s = select + QStringLiteral(" FROM 배차일보 WHERE 날짜 >= ? AND 날짜 <= ?") + extra;
    q.params << from << to;
    if (one) {
      s += QStringLiteral(" AND ") + nameColumn + QStringLiteral(" = ?");
      q.params << name;
    }
    return s;
  };
  // Under every counterparty a purchase counts once: for the purchase counterparty when there is one,
  // else for the vehicle.
  const QString vehicleAlone = option == 0 ? QStringLiteral(" AND coalesce(매입처, '') = ''") : QString();
  const QString entries =
      part(QStringLiteral("SELECT 매출처 AS 거래처명, 매출금액 AS 매출액, 0 AS 매입액, 0 AS 수수료, 보관료"),
           QStringLiteral("매출처"), QString()) +
      QStringLiteral(" UNION ALL ") +
      part(QStringLiteral("SELECT 매입처 AS 거래처명, 0 AS 매출액, 매입금액 AS 매입액, 수수료, 0 AS 보관료"),
           QStringLiteral("매입처"), QStringLiteral(" AND length(매입처) > 0")) +
      QStringLiteral(" UNION ALL ") +
      part(QStringLiteral("SELECT 차량번호 AS 거래처명, 0 AS 매출액, 매입금액 AS 매입액, 수수료, 0 AS 보관료"),
           QStringLiteral("차량번호"), QStringLiteral(" AND length(차량번호) > 0") + vehicleAlone);
  // Option 0 has no join and keeps every name. Option 1 keeps 거래처구분 0, option 2 keeps 거래처구분 1, and
  // option 3 keeps vehicles whose 차량구분 is 0.
  QString join;
  if (option == 1 || option == 2)
    join = QStringLiteral(" INNER JOIN 거래처정보 C ON A.거래처명 = C.거래처명 AND C.거래처구분 = %1").arg(option - 1);
  else if (option == 3)
    join = QStringLiteral(" INNER JOIN 차량정보 V ON A.거래처명 = V.차량번호 AND V.차량구분 = 0");
  // The issue date is the eday of that counterparty's invoice with the highest ID. It is null when
  // the counterparty has none. Amounts are summed per name and the rows come in name order.
  q.sql = QStringLiteral(
              "SELECT A.거래처명 AS 거래처명, (SELECT eday FROM 세금계산서 T WHERE T.거래처명 = A.거래처명 ORDER BY "
              "T.ID DESC LIMIT 1) AS 발행일자, SUM(A.매출액) AS 매출액, SUM(A.매입액) AS 매입액, SUM(A.수수료) AS 수수료, "
              "SUM(A.보관료) AS 보관료 FROM (") +
          entries + QStringLiteral(") A") + join + QStringLiteral(" GROUP BY A.거래처명 ORDER BY A.거래처명");
  return q;
}

QString Plain(double v) { return AmountText(v); }

}  // namespace

// With an empty name the whole list is rebuilt and the totals row is refilled. With a name, only
// the listed row of that counterparty is refreshed and the totals stay.
void frm세금계산서::LoadFreightSummary(const QString& name) {
  // Only a full reload empties the grid; a single refresh keeps the other rows.
  if (name.isEmpty()) sp2->SetMaxRows(0);
  sp2->SetReDraw(false);
  double sums[5] = {0, 0, 0, 0, 0};
  // The first checked option of 1, 2 and 3 wins. With none checked, option 0 lists every
  // counterparty.
  int option = 0;
  for (int i : {1, 2, 3})
    if (거래처구분->Value(i)) {
      option = i;
      break;
    }
  // When this run reports a failure, the totals row is left as it was.
  const bool loaded = RunWithErrorRule([&] {
    const SummaryQuery q = BuildSummaryQuery(option, fndEday[0]->ShownDate().toString("yyyy-MM-dd"),
                                             fndEday[1]->ShownDate().toString("yyyy-MM-dd"), name);
    for (db::Recordset rs = gCompanyDb->Query(q.sql, q.params); !rs.IsEOF(); rs.MoveNext()) {
      const double amounts[4] = {rs["매출액"].num(), rs["매입액"].num(), rs["수수료"].num(), rs["보관료"].num()};
      // For example, sales 100000, purchases 80000, commission 5000 and storage 2000 give 100000 −
      // 80000 + 5000 − 2000 = 23000.
      const double balance = amounts[0] - amounts[1] + amounts[2] - amounts[3];
      const QString issued = rs["발행일자"].text().trimmed();
      // The stored date is shown in pairs of two characters. "240315" becomes "24-03-15";
      // characters between the first four and the last two are dropped.
      const QString issuedShown =
          issued.isEmpty() ? QString() : issued.left(2) + QLatin1Char('-') + issued.mid(2, 2) + QLatin1Char('-') + issued.right(2);
      int row = 0;
      if (name.isEmpty()) {
        row = sp2->MaxRows() + 1;
        sp2->SetMaxRows(row);
        sp2->SetText(1, row, rs["거래처명"].text());
        // sums keeps sales, purchases, commission and storage in that order, with the balance in
        // the fifth slot.
        for (int i = 0; i < 4; ++i) sums[i] += amounts[i];
        sums[4] += balance;
      } else {
        // The first row whose column 1 matches the name after trimming is used.
        for (int r = 1; r <= sp2->MaxRows() && row == 0; ++r)
          if (sp2->GetText(1, r).trimmed() == name) row = r;
        // This return leaves only the lambda, so the redraw and row height below still run.
        if (row == 0) return;  // a counterparty not listed is not added
      }
      sp2->SetText(2, row, issuedShown);
      for (int i = 0; i < 4; ++i) sp2->SetText(3 + i, row, Plain(amounts[i]));
      sp2->SetText(7, row, Plain(balance));
      // With a name, the first record fills its row and the loop ends.
      if (!name.isEmpty()) return;
    }
  });
  // Row -1 applies the height to every row.
  if (gGridRowHeight > 0) sp2->SetRowHeight(-1, gGridRowHeight * 15);
  sp2->SetReDraw(true);
  if (!loaded || !name.isEmpty()) return;
  // Totals that come to zero are shown blank rather than as 0.
  for (int i = 0; i < 5; ++i) sp2b->SetText(3 + i, 1, sums[i] == 0 ? QString() : Plain(sums[i]));
}

// A positive balance makes a sales invoice with the counterparty as buyer. Zero or less makes a
// purchase invoice with it as supplier. The line amount is the absolute balance, so -23,000 gives
// a 매입 invoice priced 23,000.
void frm세금계산서::NewInvoiceFromSummary(int row) {
  if (row < 1 || row > sp2->MaxRows()) return;
  txtSel->clear();
  const QString name = sp2->GetText(1, row).trimmed();
  // The grid shows amounts with thousands commas, which are removed before the text is read as a
  // number.
  double balance = text::Val(sp2->GetText(7, row).remove(QLatin1Char(',')));
  if (balance > 0) {
    SetKind(QStringLiteral("매출"));
    tsp->SetText(kBuyer.name.col, kBuyer.name.row, name);
  } else {
    SetKind(QStringLiteral("매입"));
    tsp->SetText(kSupplier.name.col, kSupplier.name.row, name);
  }
  balance = std::fabs(balance);
  FillOwnParty();
  FillCounterparty(name);
  // The single freight line is dated the last day of the period shown.
  const QDate last = fndEday[1]->ShownDate();
  const int line = LineRow(1);
  tsp->SetText(kLineMonthCol, line, last.toString("MM"));
  tsp->SetText(kLineDayCol, line, last.toString("dd"));
  tsp->SetText(kLineItemCol, line, QStringLiteral("운송료"));
  tsp->SetText(kLineQtyCol, line, QStringLiteral("1"));
  tsp->SetText(kLinePriceCol, line, Plain(balance));
  // Totals are recomputed after the line is written so they include its amount.
  UpdateInvoiceTotals();
  unsavedEdits = true;  // an invoice made here waits on the form to be saved
  sp2->setFocus();
}
