#pragma once
// The broker's inquiry of the orders its shippers wrote themselves (command 1805 "화주오더조회"): the list
// of a period by confirmation state, client name and business number, its print and CSV export, the
// amounts typed into the list and saved, and the confirmation of an order with a charge or its
// withdrawal. A child of the main window, one instance per run.
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

#include "platform/ui/Form.h"

class QFrame;
class QPushButton;
class OptionArray;
class rLabel;
class rTextBox;
namespace grid {
class Spread;
}
namespace ui {
class DTPicker;
}

class frm화주오더조회 : public ui::Form {
 public:
  frm화주오더조회();

  // The menu item whose rights the screen's actions ask for.
  static QString RightsKey();
  // Column keys whose cells the user may type into; their edits are saved by 저장.
  static bool IsEditableKey(int key);

  void Form_Resize() override;
  void 버튼배열_Click(int index);

  // ---- actions ----
  void ListShipperOrders();
  void PrintOrders();
  void ExportOrders();
  // Saves the amounts typed into the list after asking; the list is read again afterwards.
  void AskSaveEditedRows();
  void ConfirmWithCharge();
  void WithdrawConfirmation();
  // Cell editing over an editable column, whole-row selection anywhere else (twips of the grid).
  void ChooseSelectionMode(int x, int y);
  // The rows carrying the edited mark.
  int EditedRowCount() const;
  QString PrintHeader() const;

  // ---- controls ----
  QFrame *backPanel = nullptr, *SSPanel2 = nullptr;
  rLabel *rLabel2 = nullptr, *rLabel12 = nullptr, *rLabel1 = nullptr;
  QVector<ui::DTPicker*> fndEday;  // 0 first day, 1 last day
  OptionArray* 조회구분 = nullptr;  // 0 전체, 1 완결, 2 미결
  rTextBox *거래처명 = nullptr, *사업자번호 = nullptr;
  QVector<QPushButton*> 버튼배열;  // 0..6
  grid::Spread *sp = nullptr, *spb = nullptr;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  void WireListEvents();
  void LockReadOnlyColumns();
  void MarkEdited(int col, int row);

  // The order columns edited in each list row since the list was read.
  QMap<int, QSet<QString>> edited_;
};
