#pragma once
// The web views of the main window's frame (the remote-support page, a spare web child window) and the
// recalculation panel that keeps the main window from taking input while it is open. The browser views
// come from the engine library (shell/WebEngine.h), loaded when the first of them is made; without that
// library they stay empty.
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "platform/ui/Form.h"

class QFrame;
class QWebEngineView;

// The remote-support page: "http://<update server>/support/default.html" ([서버] 업데이트서버).
QUrl SupportPageUrl();

class frmWebBrowser : public ui::Form {
 public:
  // `navigate` false builds the window without loading a page (tests without a browser engine).
  explicit frmWebBrowser(bool navigate = true);
  void Form_Resize() override;

  QFrame* SSPanel1 = nullptr;
  QWebEngineView* WB = nullptr;  // nullptr when the engine could not be loaded
  QPushButton* cmdArr[4] = {nullptr, nullptr, nullptr, nullptr};
  short iCur = 0;
  QUrl requestedUrl;

  void cmdArr_Click(int index);

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool navigate_;
  QWidget* wbWidget_ = nullptr;  // WB as a widget
};

class frmWebMDIChild : public ui::Form {
 public:
  frmWebMDIChild();
  QFrame* SSPanel4 = nullptr;
  QPushButton* 종료버튼 = nullptr;
  QWebEngineView* WebBrowser = nullptr;  // nullptr when the engine could not be loaded

 protected:
  void Form_Unload(int& cancel) override;
  // Its own resize only; the main window's relayout passes over it.
  void resizeEvent(QResizeEvent* e) override;

 private:
  QWidget* browserWidget_ = nullptr;  // WebBrowser as a widget
};

class pop재계산판넬 : public ui::Form {
 public:
  pop재계산판넬();
  QLabel* SSPanel7 = nullptr;

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
};
