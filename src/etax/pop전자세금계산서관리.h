#pragma once
// The company's settings for the electronic tax-invoice service, kept in its central registry row: the
// link start date, the business number and the user id and password at the service, and the e-mail
// address. From here the company signs up to the service and opens the service's certificate and seal
// registration pages. The main window is disabled while the window is open.
#include <QFrame>
#include <QLabel>
#include <array>
#include <memory>

#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "etax/BaroService_TI.h"
#include "platform/ui/Form.h"

class pop전자세금계산서관리 : public ui::Form {
 public:
  pop전자세금계산서관리();
  ~pop전자세금계산서관리() override;

  QFrame* SSPanel1 = nullptr;
  rTextBox* 연동개시일자 = nullptr;
  rTextBox* 연동사업자번호 = nullptr;
  rTextBox* 관리자아이디 = nullptr;
  rTextBox* 관리자비밀번호 = nullptr;  // masked
  rTextBox* 이메일주소 = nullptr;
  // 0 신규가입, 1 공인인증서 등록, 2 인감등록, 3 내용저장.
  std::array<rButton*, 4> 버튼배열{};
  QLabel* 안내 = nullptr;

  void 버튼배열_Click(int index);
  void OpenSignUp();
  void OpenCertificateRegist();
  void OpenSealRegist();
  void SaveServiceSettings();

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;

 private:
  // Asks the service for one of its registration pages with the values on the screen and shows it.
  void OpenRegistrationPage(const QString& caption,
                            QString (etax::BaroService_TI::*page)(const QString&, const QString&, const QString&,
                                                                  const QString&));
  std::unique_ptr<etax::BaroService_TI> client_;
};
