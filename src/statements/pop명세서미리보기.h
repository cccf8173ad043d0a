#pragma once
// The statement preview: one page of the statement at a time, drawn by the statement engine into the
// page picture; previous and next page, a click on the page between the whole page and the page at full
// size around the point clicked, scroll bars for the full-size page, and the print.
#include <memory>

#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
namespace print {
class Printer;
}
namespace statements {
struct StatementRun;
}

class pop명세서미리보기 : public ui::Form {
 public:
  pop명세서미리보기();
  ~pop명세서미리보기() override;

  int pbOrient = 1;  // 1 portrait, anything else landscape

  QFrame* backPanel = nullptr;
  QFrame* Picture1 = nullptr;
  QWidget* pb = nullptr;
  QScrollBar* VScroll1 = nullptr;
  QScrollBar* HScroll1 = nullptr;
  QPushButton* SSCmd[3] = {};  // 0 "이전", 1 "다음", 2 "인쇄"
  QPushButton* SSCmd5 = nullptr;
  QLabel* Label1 = nullptr;
  // The state fields the opener and the engine read and write.
  QLineEdit* txtPage = nullptr;
  QLineEdit* txtnoSogye = nullptr;
  QLineEdit* txtScale = nullptr;
  QLineEdit* txtAllPage = nullptr;

  // The page picture at a scale of the sheet's real size, in the orientation's coordinate system, and
  // empty. The engine draws on Surface().
  void SizePicture(double scale);
  void ClearPicture();
  print::Printer& Surface() { return *surface_; }
  // The engine's run for the page of txtPage on the picture.
  void DrawCurrentPage();

  void SSCmd_Click(int index);
  void SSCmd5_Click();
  void Page_Refresh();
  // A click on the page: the whole page, or the page at full size around the point last under the mouse.
  void ToggleFullSize();
  // The last mouse position over the page, in page units.
  double mouseX = 0, mouseY = 0;
  void Form_Resize() override;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  // The engine's run for the page of txtPage, as the state fields and the print action left them.
  statements::StatementRun Run() const;
  void CentrePicture();
  void FitViewBars();
  std::unique_ptr<print::Printer> surface_;
  double fitPortrait_ = 0.4, fitLandscape_ = 0.4;
  bool activated_ = false;
  bool printing_ = false;
  bool laying_ = false;
};
