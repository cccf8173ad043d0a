/*
 * Fills the all-clients status sheet. The constructor sets its seven columns and their widths, and
 * PrintHeader titles the printout with the period. Search rebuilds the sheet with one row per
 * client summary of the chosen period, then adds the totals. Drawing is switched off while the
 * rows go in.
 */
#include "receipts_payments/frm전체거래처수불현황.h"

#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "receipts_payments/OlderBooks.h"
#include "receipts_payments/ReportFrame.h"
#include "shell/SharedState.h"

frm전체거래처수불현황::frm전체거래처수불현황()
    : OlderStatusScreen({"frm전체거래처수불현황", QStringLiteral("전체거래처수불현황"),
                         {"거래처명", "전기이월", "매출", "수금", "매입", "지불", "잔액"},
                         {37.6, 11.75, 11.75, 11.75, 11.75, 11.75, 11.75}, 1, 2}) {}

QString frm전체거래처수불현황::PrintHeader() const {
  return report::PageHeader("거래처 수불현황(전체)", Start(), End());
}

void frm전체거래처수불현황::Search() {
  // Emptying the sheet first lets each row be appended at MaxRows() + 1, so a new search never
  // keeps rows from the one before.
  sp->SetMaxRows(0);
  sp->SetReDraw(false);
  try {
    // Ordered by client name.
    for (const older::ClientSummary& s : older::AllClientSummary(*gCompanyDb, fndEday[0]->date(), fndEday[1]->date())) {
      const int r = sp->MaxRows() + 1;
      sp->SetMaxRows(r);
      sp->SetText(1, r, s.client);
      SetAmount(2, r, s.broughtForward, false);
      SetAmount(3, r, s.sales, false);
      // Receipts and purchases are written with their sign flipped, unlike the other amounts.
      SetAmount(4, r, -s.received, false);
      SetAmount(5, r, -s.purchases, false);
      SetAmount(6, r, s.paid, false);
      SetAmount(7, r, s.Balance(), false);
      SizeRow(r);
    }
  } catch (const db::Error& e) {
    // After a read error the rows already added stay on the sheet and still get totalled below.
    ui::MsgBox("자료를 읽지 못했습니다.\r\n" + e.description(), ui::vbQuestion);
  }
  Totals();
  sp->SetReDraw(true);
}
