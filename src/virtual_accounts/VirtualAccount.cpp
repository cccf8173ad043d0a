/*
 * Works out the virtual account's balance from the transaction view and opens the withdrawal
 * ledger screen. Balance sums what came in and went out, BalanceText turns that into text for
 * display, and OpenLedger shows the ledger and runs its query.
 */
#include "virtual_accounts/VirtualAccount.h"

#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "virtual_accounts/frm가상계좌출금.h"

namespace vacs {

// Rows where the account is iacct_from count as money out and all others as money in: in 10000 and
// out 3000 gives 7000.
qint64 Balance(db::Connection& c, const QString& account, const QString& before) {
  QString sql =
      "SELECT SUM(입금) - SUM(출금) AS 잔액 FROM (SELECT CASE WHEN iacct_from = ? THEN 0 ELSE tr_amt END AS 입금, "
      "CASE WHEN iacct_from = ? THEN tr_amt ELSE 0 END AS 출금 FROM 뷰_거래내역 "
      "WHERE (iacct_from = ? OR iacct_to = ?)";
  QVariantList params{account, account, account, account};
  // An empty `before` covers every date. Otherwise only days strictly before it count.
  if (!before.isEmpty()) {
    sql += " AND tr_il < ?";
    params << before;
  }
  sql += ") A";
  db::Recordset rs = c.Query(sql, params);
  // A sum over no rows is NULL: no balance.
  return rs.IsEOF() ? 0 : static_cast<qint64>(text::Val(rs["잔액"].text()));
}

QString BalanceText() {
  if (gVirtualAccount.isEmpty() || !gVacsDb) return {};
  // The balance is only shown: a catalog that cannot be read leaves the field empty.
  try {
    const qint64 balance = Balance(*gVacsDb, gVirtualAccount);
    // A zero balance also shows as an empty field.
    return balance == 0 ? QString() : QString::number(balance);
  } catch (const db::Error&) {
    return {};
  }
}

void OpenLedger(int widthTwips, int heightTwips) {
  if (gVirtualAccount.isEmpty()) {
    ui::MsgBox(QStringLiteral("등록된 가상계좌가 없습니다."), ui::vbQuestion, ui::kTitle);
    return;
  }
  auto* ledger = ui::Forms::Get<frm가상계좌출금>();
  // With a main window the ledger is placed inside it; otherwise it opens on its own at the given
  // size in twips.
  if (frmMain* main = frmMain::Instance()) {
    main->PlaceScreen(ledger);
  } else {
    ledger->Load();
    ledger->Move(0, 0, widthTwips, heightTwips);
    ledger->Show();
  }
  ledger->raise();
  // The ledger is brought to the front, then queried so it shows current data.
  ledger->조회();
}

}  // namespace vacs
