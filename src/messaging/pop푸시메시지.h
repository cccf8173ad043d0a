#pragma once
// The push message popup: the text to send to the ticked members, confirmed before it is handed back.
#include <QString>

#include "platform/ui/Form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class pop푸시메시지 : public ui::Form {
 public:
  // `handBack` receives the trimmed text when the user confirms; it is left as it is otherwise.
  pop푸시메시지(QWidget* owner, QString* handBack);

  QPlainTextEdit* 메시지 = nullptr;
  QPushButton* 버튼 = nullptr;  // element 0: "푸시 발송"
  QLineEdit* Text1 = nullptr;

  void SubmitPushText();

 protected:
  void Form_Load() override;

 private:
  QString* handBack_;
};
