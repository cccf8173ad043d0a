#pragma once
// The consignment receipt popup "화물운송위/수탁증": its entry grid tsp laid out like the legal form,
// which the openers fill cell by cell (column, row) before they show the popup modally. "  인쇄" prints
// the two-copy page and keeps the receipt in Sutag: txtSel holds the row's ID (empty for a receipt not
// stored yet; the first print stores it and fills txtSel, so printing again updates the same row).
// Closing unloads it, so every opener starts from a freshly loaded popup whose issue date (6, 1) is today.
#include <QMap>

#include "consignment/ReceiptStore.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class QLineEdit;
class rButton;
namespace print { class Printer; }

class pop수탁증 : public ui::Form {
 public:
  pop수탁증();

  QFrame* SSPanel2 = nullptr;
  grid::Spread* tsp = nullptr;
  QLabel* Label1 = nullptr;
  QMap<int, rButton*> 버튼배열;
  QLineEdit* txtSel = nullptr;

  void 버튼배열_Click(int index);
  // The blank form, both copies, on the current page of the surface (no new page, no end of document).
  void 수탁증폼인쇄(print::Printer& surface) const;
  // The representatives printed under the signatures: the default business entity's, and the client's
  // whose name is the carrier's (3, 5); empty where there is no such row.
  struct Representatives {
    QString issuer, carrier;
  };
  Representatives ReadRepresentatives() const;  // throws db::Error
  // The cells' values into both copies of the drawn form; issueDate is 'yyyy-mm-dd' or empty.
  void PrintReceiptValues(print::Printer& surface, const QString& issueDate, const Representatives& reps) const;
  // The values Sutag keeps of the grid as it stands: trimmed cells, and "선불", "후불" or empty.
  consignment::ReceiptTexts ReceiptValues() const;
  // Fills the grid from a stored receipt and names its row in txtSel.
  void FillFromStored(const consignment::StoredReceipt& receipt);

 protected:
  void Form_Load() override;

 private:
  void PrintAndSaveReceipt();
  QString Cell(int col, int row) const { return tsp->GetText(col, row).trimmed(); }
};
