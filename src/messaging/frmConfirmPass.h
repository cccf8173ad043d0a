#pragma once
// "비밀번호 확인": the signed-in account's password typed again and confirmed by the service's member page
// before a backup is downloaded. The verdict ("True", or empty) goes into the box it was given.
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmConfirmPass : public ui::Form {
 public:
  frmConfirmPass(QWidget* owner, QLineEdit* verdict);

  QLineEdit* txtpass = nullptr;
  QPushButton* Command1 = nullptr;

  void Command1_Click();

 private:
  QLineEdit* verdict_;
};
