#pragma once
// Signs the company up with the electronic tax-invoice service: asks the service whether the business
// number is a member yet, then, from the company's own details, registers it and keeps the membership
// in the company's registry row, the open settings window and the shared membership values.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMap>
#include <memory>

#include "controls/rButton.h"
#include "etax/BaroService_TI.h"
#include "platform/ui/Form.h"
#include "platform/ui/MyText.h"

struct ServiceMembership;

class pop바로빌신규가입 : public ui::Form {
 public:
  pop바로빌신규가입();
  ~pop바로빌신규가입() override;

  QFrame* SSPanel1 = nullptr;
  ui::MyText* 사업자번호 = nullptr;
  ui::MyText* 회사명 = nullptr;
  ui::MyText* 대표자 = nullptr;
  ui::MyText* 업태 = nullptr;
  ui::MyText* 종목 = nullptr;
  ui::MyText* 우편번호 = nullptr;
  ui::MyText* 주소1 = nullptr;
  ui::MyText* 주소2 = nullptr;
  ui::MyText* 담당자 = nullptr;
  ui::MyText* 주민등록번호 = nullptr;
  ui::MyText* 직책 = nullptr;
  ui::MyText* 아이디 = nullptr;
  ui::MyText* 비밀번호 = nullptr;
  ui::MyText* 비밀번호확인 = nullptr;
  QComboBox* 전화국번 = nullptr;
  ui::MyText* 전화1 = nullptr;
  ui::MyText* 전화2 = nullptr;
  QComboBox* 휴대폰국번 = nullptr;
  ui::MyText* 휴대폰1 = nullptr;
  ui::MyText* 휴대폰2 = nullptr;
  QComboBox* 팩스국번 = nullptr;
  ui::MyText* 팩스1 = nullptr;
  ui::MyText* 팩스2 = nullptr;
  ui::MyText* 이메일 = nullptr;
  // "OK" once a membership check has passed, else empty; never shown.
  ui::MyText* 가입회원검사결과 = nullptr;
  // 0 닫기, 1 가입하기, 45 가입회원여부 검사, 3 주소찾기.
  QMap<int, rButton*> cmdArr;

  void cmdArr_Click(int index);
  // The sign-up: every input checked in order, the company registered, the membership kept.
  void 회원가입();
  // The membership check of the business number.
  void 가입회원조회();

 protected:
  void Form_Load() override;

 private:
  // The inputs that a passed check enables and an emptied business number disables, in that order.
  QList<QWidget*> DependentInputs() const;
  void 사업자번호_Change();
  void FindPostcode();
  // Keeps the accepted membership in the registry row, the settings window and the shared values.
  bool StoreMembership(const ServiceMembership& m);

  std::unique_ptr<etax::BaroService_TI> client_;
  // The business number and id the service accepted in this window, kept until the membership is
  // stored, so that trying again stores it without registering the company twice.
  QString acceptedCorpNum_;
  QString acceptedUserId_;
};
