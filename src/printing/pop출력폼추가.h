#pragma once
// Asks for the title of a new layout; the editor's first save creates its row.
#include <QMap>

#include "controls/rButton.h"
#include "controls/rLabel.h"
#include "controls/rTextBox.h"

#include "platform/ui/Form.h"

class pop출력폼추가 : public ui::Form {
 public:
  explicit pop출력폼추가(QWidget* parent = nullptr);

  QString 출력폼구분;          // the layout kind
  // The opener's 선택된출력폼: receives the accepted title (transport kinds and "거래명세서" only).
  QString* 선택된출력폼 = nullptr;
  bool 직접등록여부 = false;   // not used
  QString vTELNum;             // not used

  rLabel* 출력폼제목Label;
  rTextBox* 출력폼명칭;
  QMap<int, rButton*> 버튼배열;

  void 버튼배열_Click(int index);

 protected:
  void Form_Load() override;
};
