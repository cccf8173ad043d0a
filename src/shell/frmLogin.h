#pragma once
// The sign-in window: checks a shipper account of the central catalog, lets an account without a
// password set one, opens the member company's database and hands over to the first working window.
#include <QLineEdit>
#include <functional>

#include "platform/ui/Form.h"
#include "platform/ui/MyText.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

class frmLogin : public ui::Form {
 public:
  frmLogin();

  ui::MyText* txtID = nullptr;
  ui::MyText* txtpass = nullptr;
  QCheckBox* Check1 = nullptr;
  QCheckBox* Check2 = nullptr;
  QPushButton* chameleonButton1 = nullptr;
  QLabel* Image1 = nullptr;

  void DoLogin();
  void SaveLoginOptions();
  void ShowUnreadNotices();
  void Form_Activate() override;
  bool ShiftHeld() const { return shiftHeld_; }

  // How Escape ends the program (tests replace it).
  static inline std::function<void()> EndProgram;

 protected:
  void Form_Load() override;
  void Form_KeyDown(int& keyCode, int shift) override;
  void mousePressEvent(class QMouseEvent* e) override;

 private:
  // Asks for the first password of an account that has none (twice, masked) and stores its hash if
  // the account still has none; false when the attempt ends.
  bool SetFirstPassword(const QString& id);
  bool OpenCompanyDatabase();
  void LoadCompanyValues();
  bool shiftHeld_ = false;
  bool activated_ = false;
  bool busy_ = false;
};

// Makes a window stay in front of the others, or normal again.
class clsOnTop {
 public:
  void MakeTopMost(QWidget* hWnd);
  void MakeNormal(QWidget* hWnd);
};

class pop공지사항 : public ui::Form {
 public:
  pop공지사항();
  QString vIno;
  QLineEdit* 공지제목 = nullptr;
  QLineEdit* 공지일자 = nullptr;
  QTextEdit* 공지내용 = nullptr;
  QCheckBox* 공지읽음 = nullptr;
  QPushButton* menuButton = nullptr;
  QPushButton* Command3 = nullptr;
  void menuButton_Click();

 protected:
  void Form_Load() override;
  void mousePressEvent(class QMouseEvent* e) override;
};

// Fixes the workstation id and shows the sign-in window in the middle of the screen.
void ShowLoginWindow();

// What the sign-in opens as the first working window; the program's entry point sets it.
inline std::function<void()> gOpenFirstWindow;

// The popups ShowUnreadNotices opened last.
inline QList<pop공지사항*> gNoticePopups;
