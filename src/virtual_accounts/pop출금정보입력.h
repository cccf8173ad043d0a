#pragma once
// The withdrawal details ("출금 정보 입력"): the destination bank, account and holder, the amount and a
// mobile number to notify, checked against the virtual account's balance (a 350-won fee, at least
// 1,250 won held). Confirming leaves the entries in the shared withdrawal variables; closing the window
// leaves them empty.
#include <QVector>

#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class rButton;
class rComboBox;
class rLabel;
class rTextBox;

class pop출금정보입력 : public ui::Form {
 public:
  pop출금정보입력();

  // The banks in list order (after the empty item) with their transfer codes.
  struct Bank {
    const char* name;
    const char* code;
  };
  static const QVector<Bank>& Banks();

  QFrame *SSPanel7 = nullptr, *SSPanel4 = nullptr;
  rComboBox* 은행명 = nullptr;
  rTextBox* 계좌번호 = nullptr;
  rTextBox* 예금주 = nullptr;
  rTextBox* 가상계좌잔액 = nullptr;
  rTextBox* 출금액 = nullptr;
  rTextBox* 휴대전화 = nullptr;
  QVector<QLabel*> Label1;
  QVector<rButton*> 버튼배열;  // only 5: "출금요청"

  void 버튼배열_Click(int index);

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  // The bank code of the list item the box shows; empty for the empty item or a typed name.
  QString ChosenBankCode() const;
};
