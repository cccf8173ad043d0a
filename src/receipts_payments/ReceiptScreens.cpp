/*
 * Helpers shared by the receipt entry screens. PrintSelectedDepositReceipts collects the distinct
 * keys of the selected rows, confirms the count, reads each record through the caller's callback
 * and prints them two to a sheet on the printer the caller supplies. MakeEntryButtons builds the
 * row of five entry buttons. RunWithSaveRule turns a database error from a save into a message and
 * a false result.
 */
#include "receipts_payments/ReceiptScreens.h"

#include <QPushButton>

#include <QDate>

#include "platform/grid/Spread.h"
#include "platform/db/Db.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "printing/DepositReceipt.h"
#include "receipts_payments/ReceiptsPayments.h"

void PrintDepositReceiptSheets(print::Printer& p, const QList<DepositReceiptData>& receipts) {
  p.SetPaperSize(print::vbPRPSA4);
  p.SetOrientation(print::vbPRORPortrait);
  p.SetScaleMode(print::vbMillimeters);
  for (int k = 1; k <= receipts.size(); ++k) {
    const DepositReceiptData& r = receipts[k - 1];
    const receipts::SupplyAndTax split = receipts::SplitSupplyAndTax(r.amount);
    // Odd positions start a new sheet's upper half; even positions fill the lower half.
    const bool upper = k % 2 == 1;
    if (upper) {
      if (k > 1) p.NewPage();
      PrintDepositReceiptForm(p, 1.0f, 4, k == receipts.size());
    }
    const QDate d = QDate::fromString(r.date, "yyyy-MM-dd");
    FillDepositReceipt(p, upper ? 1 : 0, r.party, d.isValid() ? d.toString("yyMMdd") : r.date, double(split.supply),
                       double(split.tax), r.memo);
  }
  p.EndDoc();
}

QList<qint64> SelectedRowKeys(const grid::Spread& list, int keyColumn) {
  QList<qint64> keys;
  // Each key is kept once, in first-seen order. Keys that do not parse or are not positive are
  // skipped.
  for (int r : list.SelectedRows()) {
    const qint64 key = list.GetText(keyColumn, r).trimmed().toLongLong();
    if (key > 0 && !keys.contains(key)) keys << key;
  }
  return keys;
}

void RemoveActiveListRow(grid::Spread& list, int lastColumn) {
  const int row = list.ActiveRow();
  if (row < 1 || row > list.MaxRows()) return;
  // The cells are cleared before the row is deleted, so the empty row left at the end carries no
  // old text.
  for (int c = 1; c <= lastColumn; ++c) list.SetText(c, row, QString());
  list.DeleteRows(row, 1);
  list.setFocus();
}

void PrintSelectedDepositReceipts(const grid::Spread& list, int keyColumn,
                                  const std::function<std::optional<DepositReceiptData>(qint64)>& read,
                                  const std::function<std::shared_ptr<print::Printer>()>& makePrinter) {
  const QList<qint64> keys = SelectedRowKeys(list, keyColumn);
  if (keys.isEmpty()) {
    ui::MsgBox("선택하신 내용이 없습니다.", ui::vbQuestion);
    return;
  }
  // The count shown is the number of distinct keys, not of selected rows.
  if (ui::MsgBox(QString("선택하신 %1건의 자료의 입금표를 인쇄하시겠습니까?").arg(keys.size()), ui::vbQuestion | ui::vbYesNo) !=
      ui::vbYes)
    return;
  QList<DepositReceiptData> receipts;
  try {
    // A key the callback returns nothing for is skipped, so fewer receipts than the confirmed
    // count may print. A db::Error stops everything before any printing.
    for (qint64 key : keys)
      if (auto r = read(key)) receipts << *r;
  } catch (const db::Error& e) {
    ui::MsgBox("자료를 읽지 못했습니다.\r\n" + e.description(), ui::vbQuestion);
    return;
  }
  // When makePrinter returns no printer, nothing is printed.
  if (std::shared_ptr<print::Printer> p = makePrinter()) PrintDepositReceiptSheets(*p, receipts);
}

EntryButtons MakeEntryButtons(QWidget* parent, const QString& closeCaption) {
  auto make = [parent](const QString& name, const QString& caption, int left) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(name);
    // The buttons step 990 twips apart and are 945 wide, leaving a 45-twip gap.
    b->setGeometry(ui::Px(left), ui::Px(120), ui::Px(945), ui::Px(600));
    return b;
  };
  return {make("btn불러오기", "신규", 120), make("btn저장", "저장", 1110), make("btn취소", "삭제", 2100),
          make("btn입금표", "입금표", 3090), make("btn종료", closeCaption, 4080)};
}

bool RunWithSaveRule(const std::function<void()>& body) {
  // The result is true only when body ran without a db::Error. Other exceptions pass through to
  // the caller.
  try {
    body();
    return true;
  } catch (const db::Error& e) {
    ui::MsgBox("자료 저장중 오류가 발생했습니다.\r\n" + e.description(), ui::vbQuestion);
  }
  return false;
}
