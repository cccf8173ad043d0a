#pragma once
// The charge confirmation of a shipper's order: the broker gives the order its freight charge, its fee
// and the date of the confirmation, which marks the order as confirmed (주선사확인 1).
#include <QString>
#include <QVector>

#include "platform/ui/Form.h"

class QFrame;
class QPushButton;
class rLabel;
class rTextBox;
namespace ui {
class DTPicker;
}

class pop운송료입력 : public ui::Form {
 public:
  explicit pop운송료입력(QWidget* owner = nullptr);

  // The order to confirm; the opener sets it before showing the popup.
  QString 변수일련번호;

  QFrame* SSPanel = nullptr;
  QFrame* SSPanel1 = nullptr;  // SSPanel1(1), the inner panel
  rLabel *rLabel1 = nullptr, *rLabel2 = nullptr, *rLabel4 = nullptr;
  ui::DTPicker* 날짜 = nullptr;
  rTextBox* 운송료 = nullptr;
  rTextBox* 수수료 = nullptr;
  QVector<QPushButton*> 버튼;  // only 버튼(1)

  void 버튼_Click(int index);
  // Asks, then writes the charge, the fee, the confirmation and its date in one statement and closes.
  // Without the right to save nothing happens. False when nothing was written.
  bool SaveChargeConfirmation();

 protected:
  void Form_Load() override;
};
