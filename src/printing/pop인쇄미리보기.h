#pragma once
// The print preview of the print sheet (gPrintGrid): one page at a time, the previous and next page,
// printing all pages or a page range through pop출력범위설정, and closing.
#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class QPushButton;
namespace print { class GridPreview; }

class pop인쇄미리보기 : public ui::Form {
 public:
  pop인쇄미리보기();

  QFrame* backPanel = nullptr;
  print::GridPreview* 미리보기 = nullptr;
  QLabel* Label1 = nullptr;
  // The button array by index: 0 "이전", 1 "다음", 2 "인쇄", 5 "닫기" (3 and 4 are not there).
  QPushButton* SSCmd[6] = {};

  void SSCmd_Click(int index);
  // The page label and the previous and next buttons.
  void 페이지갱신();
  // Follows the main window's place and size and lays the window out again.
  void Form_Resize() override;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool resizing_ = false;  // moving onto the main window resizes again
};
