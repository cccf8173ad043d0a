#pragma once
// The first-user popup: registers one staff user with a password and every right on every item of the
// older menu catalogue. Nothing in the program opens it; a caller shows it.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "platform/ui/Form.h"
#include "platform/ui/MyText.h"

class pop새로운사용자등록 : public ui::Form {
 public:
  pop새로운사용자등록();

  void 버튼배열_Click(int index);

  QFrame* backPanel = nullptr;
  ui::MyText* 아이디 = nullptr;
  ui::MyText* 비밀번호 = nullptr;
  ui::MyText* 비밀번호확인 = nullptr;
  ui::MyText* 사용자명 = nullptr;
  std::array<QPushButton*, 2> 버튼배열{};

 protected:
  void Form_Load() override;

 private:
  void RegisterFirstUser();
};
