#pragma once
// Deposit receipts two to an A4 sheet: the first of each pair on the upper half, the second on the lower
// half, a last odd one alone on the upper half of its sheet.
#include <QList>
#include <QString>

namespace print { class Printer; }
namespace grid { class Spread; }

struct DepositReceiptData {
  QString party;
  QString date;  // 'yyyy-mm-dd'
  qint64 amount = 0;
  QString memo;
};

// Sets the printer to A4 portrait in millimetres, draws and fills every receipt, and ends the document.
void PrintDepositReceiptSheets(print::Printer& p, const QList<DepositReceiptData>& receipts);

// The keys in a hidden column of every row of every selected block of a list, in list order.
QList<qint64> SelectedRowKeys(const grid::Spread& list, int keyColumn);

// Takes the list's active row out of the grid only (the rows below move up, an empty row is left at the
// end); the database is not touched.
void RemoveActiveListRow(grid::Spread& list, int lastColumn);
