/*
 * Prints deposit receipts, reads record keys from a list's selected blocks, and drops the list's
 * active row from the grid.
 */
#include "receipts_payments/DepositReceipts.h"

#include <QDate>

#include "platform/grid/Spread.h"
#include "platform/print/Printer.h"
#include "printing/DepositReceipt.h"
#include "receipts_payments/ReceiptsPayments.h"

void PrintDepositReceiptSheets(print::Printer& p, const QList<DepositReceiptData>& receipts) {
  p.SetPaperSize(print::vbPRPSA4);
  p.SetOrientation(print::vbPRORPortrait);
  p.SetScaleMode(print::vbMillimeters);
  for (int k = 1; k <= receipts.size(); ++k) {
    const DepositReceiptData& r = receipts[k - 1];
    const receipts::SupplyAndTax split = receipts::SplitSupplyAndTax(r.amount);
    // Odd positions go on the upper half. For example, k = 3 starts the second sheet, and k = 4
    // fills that sheet's lower half.
    const bool upper = k % 2 == 1;
    if (upper) {
      if (k > 1) p.NewPage();
      // The last argument is true only when this upper-half receipt is the final one, which
      // happens only with an odd count.
      PrintDepositReceiptForm(p, 1.0f, 4, k == receipts.size());
    }
    // A date that does not parse is printed as it was given.
    const QDate d = QDate::fromString(r.date, "yyyy-MM-dd");
    FillDepositReceipt(p, upper ? 1 : 0, r.party, d.isValid() ? d.toString("yyMMdd") : r.date, double(split.supply),
                       double(split.tax), r.memo);
  }
  p.EndDoc();
}

QList<qint64> SelectedRowKeys(const grid::Spread& list, int keyColumn) {
  QList<qint64> keys;
  for (const grid::CellBlock& b : list.SelectionBlocks())
    for (int r = std::max(1, b.row); r <= std::min(b.row2, list.MaxRows()); ++r) {
      const qint64 key = list.GetText(keyColumn, r).trimmed().toLongLong();
      // Keys that do not parse or are not positive are skipped. A row that appears in overlapping
      // blocks is kept once, in the order it is first seen.
      if (key > 0 && !keys.contains(key)) keys << key;
    }
  return keys;
}

void RemoveActiveListRow(grid::Spread& list, int lastColumn) {
  const int row = list.ActiveRow();
  if (row < 1 || row > list.MaxRows()) return;
  for (int c = 1; c <= lastColumn; ++c) list.SetText(c, row, QString());
  list.DeleteRows(row, 1);
  list.setFocus();
}
