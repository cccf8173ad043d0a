#pragma once
// The caller-id registration popup "전화번호 추가". Opened by an order entry screen for an unregistered
// caller (직접등록여부 True), it puts the number with its kind, company, contact and memo into the
// company's caller-id book (cid사용자리스트), notes who called on the call's record (cid번호리스트) and
// shows it on the caller-id list the call was picked from.
// Opened by a registration screen (직접등록여부 False), it writes nothing and hands the typed entry back to
// that screen, which checks and stores it under its own kind.
#include <QPointer>
#include <QString>
#include <array>
#include <optional>

#include "platform/ui/Form.h"
#include "shell/CallerIdLink.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace grid {
class Spread;
}

struct CallerIdEntry {
  bool vehicle = false;  // the kind option: a vehicle's number (구분 '차량'), else a company's ('주선사')
  QString number;        // without "-" and ")"
  QString company, contact, memo;
};


class popCID추가 : public ui::Form {
 public:
  explicit popCID추가(QWidget* owner);

  bool 직접등록여부 = false;
  QString vTELNum;
  QLineEdit* 전화번호 = nullptr;
  std::array<QRadioButton*, 2> 구분{};  // 0 "거래처", 1 "차량"
  QLineEdit* 업체명 = nullptr;
  QLineEdit* 담당자 = nullptr;
  QLineEdit* 메모 = nullptr;
  QListWidget* lst업체명 = nullptr;  // the client names that hold the typed text, while typing
  std::array<QPushButton*, 6> 버튼배열{};  // only 5 "추가하기" is placed
  QLineEdit* 일련번호 = nullptr;
  QLineEdit* 수신시각 = nullptr;
  // Direct mode: the caller-id list of the screen that opened the popup. Its row whose number cell
  // carries the call's key (일련번호) shows the company, contact and memo once the number is registered.
  QPointer<grid::Spread> 수신목록;

  // Puts vTELNum (when set) into the number box and the focus into the first empty box.
  void TakeNumber();
  // The kind option's labels: "업체명"/"담당자" for a company, "차량번호"/"기사명" for a vehicle.
  void 구분_Click(int index);
  void 버튼배열_Click(int index);

  // Registers the number (direct mode); false when it was refused or could not be written.
  bool Save();
  // What the save handed back (hand-back mode); empty when the popup was closed without it.
  std::optional<CallerIdEntry> HandedBack;

 protected:
  void Form_Load() override;
  void Form_Activate() override { TakeNumber(); }
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SearchNames();
  // Enter in 업체명 while its list shows: the highlighted name (if any) is taken and the focus moves on.
  void TakeListedName();

  QLabel* 업체명라벨_ = nullptr;
  QLabel* 담당자라벨_ = nullptr;
};
