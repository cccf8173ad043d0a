#pragma once
// The settlement dialog of the transport status: the date, the signed amount and two memos of a
// freight-charge settlement. Its confirmation leaves them in the shared settlement values; closing its
// window settles nothing.
#include <QMap>

#include "platform/ui/Form.h"

class QFrame;
class rButton;
class rLabel;
class rTextBox;
namespace ui {
class DTPicker;
}

class pop완결체크처리 : public ui::Form {
 public:
  pop완결체크처리();

  QFrame* SSPanel = nullptr;
  QFrame* SSPanel1 = nullptr;
  rLabel* rLabel4 = nullptr;
  rLabel* rLabel1 = nullptr;
  rLabel* rLabel2 = nullptr;
  ui::DTPicker* 날짜 = nullptr;
  rTextBox* 금액 = nullptr;
  rTextBox* 메모 = nullptr;
  rTextBox* 메모2 = nullptr;
  QMap<int, rButton*> 버튼;

  void 버튼_Click(int index);
  void ConfirmSettlement();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
};
