#pragma once
// The caller-id registration popup as the order entry screens open it for an unregistered caller: the
// number with its kind, company, contact and memo goes into the company's caller-id book
// (cid사용자리스트), the call's record (cid번호리스트) is noted with who called, and the caller-id list
// the call was picked from shows it.
// Opened with 직접등록여부 False (the registration screens), it writes nothing and hands the typed entry
// back to its opener instead.
#include <QPointer>
#include <QString>
#include <optional>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace grid {
class Spread;
}

struct CallerIdEntry {
  bool vehicle = false;  // the kind: a vehicle's number (구분 '차량'), else a company's ('주선사')
  QString number;        // without "-" and ")"
  QString company, contact, memo;
};

class popCID추가 : public ui::Form {
 public:
  explicit popCID추가(QWidget* owner);

  bool 직접등록여부 = false;
  QString vTELNum;
  QLineEdit* 일련번호 = nullptr;
  QLineEdit* 수신시각 = nullptr;
  QLineEdit* 번호 = nullptr;
  QLineEdit* 업체명 = nullptr;
  QLineEdit* 담당자 = nullptr;
  QLineEdit* 메모 = nullptr;
  QRadioButton* 주선사 = nullptr;
  QRadioButton* 차량 = nullptr;
  QPushButton* 저장 = nullptr;
  // Direct mode: the caller-id list the call was picked from. Its row whose number cell carries the
  // call's key (일련번호) shows the company, contact and memo once the number is registered.
  QPointer<grid::Spread> 수신목록;

  // Puts vTELNum (when set) into the number box and the focus into the first empty box.
  void TakeNumber();

  // Registers the number; false when it was refused or could not be written.
  bool Save();
  // The save button: registers (직접등록여부) or hands the entry back, and closes.
  void 저장_Click();
  // What the save handed back; empty when the popup was closed without it or registered itself.
  std::optional<CallerIdEntry> HandedBack;

 protected:
  void Form_Load() override;
  void Form_Activate() override { TakeNumber(); }
};
