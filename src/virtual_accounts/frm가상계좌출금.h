#pragma once
// The ledger of the company's virtual account ("가상계좌내역"): the balance brought forward to the start
// of a period, then every deposit and withdrawal of the period with the balance after it. Opened by the
// order screens' "가상계좌내역" button; one instance per run. The withdrawal by bank transfer arrives with
// the transfer relay.
#include <QVector>

#include "platform/ui/Form.h"

class QFrame;
class QPushButton;
class rLabel;
namespace grid {
class Spread;
}
namespace ui {
class DTPicker;
}

class frm가상계좌출금 : public ui::Form {
 public:
  frm가상계좌출금();

  // Lists the account for the period of fndEday.
  void 조회();
  void 버튼배열_Click(int index);
  void Form_Resize() override;

  QFrame *backPanel = nullptr, *SSPanel2 = nullptr;
  rLabel* rLabel2 = nullptr;
  QVector<ui::DTPicker*> fndEday;  // 0 first day, 1 last day
  QVector<QPushButton*> 버튼배열;   // 0 "조회", 3 "닫기"
  grid::Spread* sp = nullptr;

 protected:
  void Form_Load() override;
};
