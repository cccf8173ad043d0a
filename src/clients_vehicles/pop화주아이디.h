#pragma once
// The shipper accounts of one client: the list (whether each has a password, never the password), and
// the password change and deletion of the account picked in it.
#include <QFrame>
#include <QMap>

#include "controls/rButton.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"
#include "platform/ui/MyText.h"

class pop화주아이디 : public ui::Form {
 public:
  pop화주아이디();

  // The client whose accounts are shown, as the client screen's name box holds it.
  QString 거래처명;

  QFrame* SSPanel7 = nullptr;
  ui::MyText* 화주아이디 = nullptr;
  ui::MyText* 비밀번호 = nullptr;
  QMap<int, rButton*> 버튼;  // 0 닫기, 1 저장, 2 삭제
  grid::Spread* sp = nullptr;

  void 불러오기();
  void 저장();
  void 삭제();
  void sp_Click(int col, int row);
  void 버튼_Click(int index);

  // What the list shows for a stored password.
  static QString PasswordMark(const QString& stored);

 protected:
  void Form_Load() override;
  void Form_Activate() override;
};
