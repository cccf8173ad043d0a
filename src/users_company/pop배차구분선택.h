#pragma once
// Changes the list-visibility flag sGubun of one row of the older client table codecomp. The opener puts
// the row's ID into txtSel and shows the popup; nothing in the program opens it.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "platform/ui/Form.h"

class pop배차구분선택 : public ui::Form {
 public:
  pop배차구분선택();
  void 버튼배열_Click(int index);

  // The label of a flag value; empty for any value outside 0 to 2.
  static QString KindLabel(const QString& storedValue);

  QFrame* backPanel = nullptr;
  QLineEdit* txtSel = nullptr;
  std::array<QRadioButton*, 3> opt구분{};
  std::array<QPushButton*, 2> 버튼배열{};

 protected:
  void Form_Load() override;

 private:
  void SaveDispatchKind();
};
