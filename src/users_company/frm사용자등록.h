#pragma once
// The users screen: the company's staff users and, for each, the four rights on every item of the menu
// catalogue. Saving the signed-in user's rights rebuilds the main window's command bars.
#include <QCheckBox>
#include <QFrame>
#include <array>

#include "controls/rButton.h"
#include "controls/rLabel.h"
#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"

// A header box of the rights grid: clear, checked or grayed; a user's click checks it, or clears it
// when it was checked.
class RightsHeaderBox : public QCheckBox {
 public:
  explicit RightsHeaderBox(QWidget* parent) : QCheckBox(parent) { setTristate(true); }
  // 0 clear, 1 checked, 2 grayed.
  int Value() const;
  void SetValue(int v);

 protected:
  void nextCheckState() override;
};

class frm사용자등록 : public ui::Form {
 public:
  frm사용자등록();
  void Form_Resize() override;

  void 버튼배열_Click(int index);
  void sp2_Click(int col, int row);
  // A header box clicked by the user (1 to 4 for the columns 조회, 저장, 삭제, 출력).
  void Check_Click(int index);

  QFrame* backPanel = nullptr;
  QFrame* SSPanel4 = nullptr;
  std::array<rButton*, 5> 버튼배열{};
  rTextBox* txtID = nullptr;
  rTextBox* txtName = nullptr;
  rTextBox* txtTel = nullptr;
  rTextBox* txtMemo = nullptr;
  grid::Spread* sp2 = nullptr;
  grid::Spread* sp = nullptr;
  RightsHeaderBox* Check1 = nullptr;
  RightsHeaderBox* Check2 = nullptr;
  RightsHeaderBox* Check3 = nullptr;
  RightsHeaderBox* Check4 = nullptr;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  RightsHeaderBox* HeaderBox(int col) const;
  void LoadUserList();
  void BuildRightsGrid();
  void ClearUserEntry();
  void ClearRights();
  void SyncRightsColumn(int col, int row);
  void SaveUserAndRights();
  void DeleteUser();
  void ResetUserPassword();
  // Keeps the rights a save may not take away; true when it had to tick cells.
  bool KeepProtectedRights(const QString& id);
};
