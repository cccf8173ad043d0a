#pragma once
// A registered member company on the engine under test (its registry row, default entity and first staff
// user with every right, signed in), Setting.ini pointing the service at a fake on 127.0.0.1, the
// program's screens registered and the clock at a fixed day.
#include <QDateTime>
#include <QTest>

#include "app/ProgramScreens.h"
#include "controls/rButton.h"
#include "platform/sys/Sys.h"
#include "shell/Helpers.h"
#include "shell/Screens.h"
#include "support/DemoSignIn.h"
#include "support/FakeSoapService.h"
#include "support/ModalWindows.h"
#include "support/ShownMainWindow.h"
#include "support/Typing.h"
#include "users_company/CompanyFixture.h"
#include "users_company/OwnEntities.h"

namespace etax_test {

class EtaxFixture : public users_test::CompanyFixture {
 protected:
  void SetUp() override {
    CompanyFixture::SetUp();
    if (IsSkipped()) return;
    gSettingsPath = home.filePath("Setting.ini");
    WriteIni("서버", "바로빌주소", service.Url(), gSettingsPath);
    sys::SetClock([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    RegisterProgramScreens();
    gBaroCorpNum.clear();
    gBaroUserId.clear();
    gBaroPassword.clear();
  }
  void TearDown() override {
    testing_support::CloseMainWindow(main);
    gBaroCorpNum.clear();
    gBaroUserId.clear();
    gBaroPassword.clear();
    CompanyFixture::TearDown();
  }

  // The default entity as the own-company screen saves it.
  void DefaultEntity(const QMap<QString, QString>& fields) {
    for (entities::Entity e : entities::ReadEntities(*gCompanyDb)) {
      if (!e.isDefault) continue;
      for (auto it = fields.begin(); it != fields.end(); ++it) e.fields[it.key()] = it.value();
      entities::SaveEntity(*gCompanyDb, e);
    }
  }
  QStringList RegistryRow() {
    db::Recordset rs = gCentralDb->Query(
        "select 바로빌사업자, 바로빌아이디, 바로빌비밀번호, 연동개시일자, email from 거래처 where 회사아이디 = ?", {"c1"});
    QStringList out;
    for (const char* c : {"바로빌사업자", "바로빌아이디", "바로빌비밀번호", "연동개시일자", "email"}) out << rs[c].text();
    return out;
  }
  // Types over what the box holds, as a user who selects it all and types.
  static void Type(ui::MyText* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    testing_support::TypeText(box, text);
  }
  static void Click(rButton* b) { QTest::mouseClick(b->isButton1(), Qt::LeftButton); }

  QTemporaryDir home;
  testing_support::FakeSoapService service;
  frmMain* main = nullptr;
};

}  // namespace etax_test
