#pragma once
// Registers a caller-id number: the number, its owner (a company with its contact, or a vehicle with its
// driver) and a memo. Opened by the registration screens, it hands the typed entry back to its opener.
// Writing a received call's number straight into the address book arrives with the caller-id console.
#include <QMap>
#include <QRadioButton>
#include <optional>

#include "controls/rButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/MyText.h"

class QLabel;

struct CallerIdEntry {
  int kind = 0;    // 0 a company (구분 '주선사'), 1 a vehicle ('차량')
  QString number;  // without "-" and ")"
  QString company, contact, memo;
};

class popCID추가 : public ui::Form {
 public:
  popCID추가();

  bool 직접등록여부 = false;
  QString vTELNum;  // the number the box starts with

  ui::MyText* 전화번호 = nullptr;
  ui::MyText* 업체명 = nullptr;
  ui::MyText* 담당자 = nullptr;
  ui::MyText* 메모 = nullptr;
  QRadioButton* 구분[2] = {nullptr, nullptr};
  QMap<int, rButton*> 버튼배열;  // 5 저장

  // The entry the save handed back; empty when the popup was closed without it.
  std::optional<CallerIdEntry> HandedBack;

  void 버튼배열_Click(int index);
  void 구분_Click(int index);

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  QLabel* 업체명Label = nullptr;
  QLabel* 담당자Label = nullptr;
};
