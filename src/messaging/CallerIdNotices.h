#pragma once
// The two small notices of the caller id: popCID알림 "전화가 왔습니다." for a received call (cid번호리스트)
// and popSMS알림 "문자가 왔습니다." for a received text message (sms수발신내역). The opener fills the
// labels and 변수일련번호 (the record's key) and shows the notice modeless; "메모하기" stores the memo on
// that record and the notice stays open.
#include <QString>
#include <array>

#include "platform/ui/Form.h"
#include "shell/CallerIdLink.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class MyText;
}

class CallerIdNotice : public ui::Form {
 public:
  QString 변수일련번호;
  QFrame* SSPanel7 = nullptr;
  QLabel* GradientLabel1 = nullptr;
  QPushButton* Command3 = nullptr;
  QLabel* 발신번호 = nullptr;
  QLabel* 수신번호 = nullptr;
  ui::MyText* 통화메모 = nullptr;
  std::array<QPushButton*, 2> cmdArr{};  // 0 "메모하기"; 1 "화물오더입력창 가기" on the call notice only

  virtual void cmdArr_Click(int index);

 protected:
  // `table` is the record's table, `confirm` the message after a stored memo (empty: none).
  CallerIdNotice(const char* name, const QString& title, const char* table, const QString& confirm);
  void Form_Load() override;
  void Form_KeyDown(int& keyCode, int shift) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // The memo onto the record of 변수일련번호: asks for a memo first, then stores it.
  void StoreMemo();

 private:
  const char* table_;
  QString confirm_;
};

class popCID알림 : public CallerIdNotice {
 public:
  popCID알림();
  QLabel* 회사명 = nullptr;
  QLabel* 담당 = nullptr;
  QLabel* 차량번호 = nullptr;
  QLabel* 톤수 = nullptr;
  QLabel* 활동상태 = nullptr;

  void cmdArr_Click(int index) override;
  void StoreCallMemo() { StoreMemo(); }
  // Closes the notice and brings the broker's order entry screen to the front.
  void GoToOrderEntry();
};

class popSMS알림 : public CallerIdNotice, public shell::TextMessageNotice {
 public:
  popSMS알림();
  QPlainTextEdit* 문자내용 = nullptr;

  void FillNotice(const QString& senderLine, const QString& receiverLine, const QString& text,
                  const QString& key) override;

  void StoreSmsMemo() { StoreMemo(); }
};
