#pragma once
// The ledger of the company's virtual account ("가상계좌내역"): the balance brought forward to the start
// of a period, then every deposit and withdrawal of the period with the balance after it. Opened by the
// order screens' "가상계좌내역" button; one instance per run. "출금" pays out of the account by bank
// transfer through the relay; an accepted withdrawal is recorded, told to the given mobile number and
// listed.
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
namespace vacs {
class TransferDesk;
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
  QVector<QPushButton*> 버튼배열;   // 0 "조회", 1 "출금", 3 "닫기"
  grid::Spread* sp = nullptr;
  // The socket of the withdrawals and the values of the last one.
  vacs::TransferDesk* Winsock1 = nullptr;

 protected:
  void Form_Load() override;

 private:
  // An accepted withdrawal was recorded: the notice to the mobile number, then the listing.
  void WithdrawalRecorded();
};
