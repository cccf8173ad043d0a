#pragma once
// "팩스전송": asks for the recipient's fax number and submits every prepared page file as one job of the
// message gate, under the gate account of the run; the page files are gone after every run and when the
// window closes.
#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
namespace ui {
class MyText;
}

class xroshotMain : public ui::Form {
 public:
  xroshotMain();

  ui::MyText* txtDestAddr = nullptr;
  QPushButton* cmdSubmit = nullptr;
  QPushButton* btnClose = nullptr;
  QLabel* lblStatus = nullptr;

  // "팩스 전송": the submission run.
  void cmdSubmit_Click();
  // Milliseconds of the pause after an accepted page and before the unbind.
  int pauseMs = 2000;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  void Status(const QString& text);
  void Pause();
};
