// The service settings window as the main window's command 1703 opens it: its inputs from the registry
// row, the save and what it refuses, the certificate and seal pages, and the way to the sign-up.
#include <QLineEdit>

#include "EtaxFixture.h"
#include "etax/popWeb.h"
#include "etax/pop바로빌신규가입.h"
#include "etax/pop전자세금계산서관리.h"
#include "shell/frmMain.h"

using testing_support::EngineName;
using testing_support::TestEngine;
using testing_support::WhenShown;

namespace {

// Fixture that opens the settings window through the main window's command and types into its five
// inputs.
class SettingsWindow : public etax_test::EtaxFixture {
 protected:
  pop전자세금계산서관리* Open() {
    // The main window is created on the first Open only, so a test can close and reopen the
    // settings over the same main window.
    if (!main) main = testing_support::ShowMainWindow();
    main->CommandBars_Execute(1703);
    // Null when the command loaded no settings window.
    return ui::Forms::FindLoaded<pop전자세금계산서관리>();
  }
  void Fill(pop전자세금계산서관리* w, const QStringList& values) {
    // Fill takes its values in this order: start date, corporate number, admin id, password,
    // e-mail. Each value is typed into the box's inner MyText1 editor.
    rTextBox* boxes[] = {w->연동개시일자, w->연동사업자번호, w->관리자아이디, w->관리자비밀번호, w->이메일주소};
    for (int i = 0; i < 5; ++i) Type(boxes[i]->MyText1, values[i]);
  }
};

TEST_P(SettingsWindow, SavedSettingsAreKeptInTheRegistryRowAndComeBackOnOpening) {
  pop전자세금계산서관리* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "전자세금계산서설정");
  EXPECT_FALSE(main->isEnabled()) << "the main window waits while the settings are open";
  EXPECT_EQ(w->관리자비밀번호->MyText1->echoMode(), QLineEdit::Password);
  for (rTextBox* b : {w->연동개시일자, w->연동사업자번호, w->관리자아이디, w->관리자비밀번호, w->이메일주소})
    EXPECT_EQ(b->Text(), "") << "no membership yet";

  // The password holds a quote, a semicolon and a comment marker; the stored row must keep it
  // exactly as typed.
  Fill(w, {"20240301", "2208162517", "hanbit01", "Pw'1;--", "tax@hanbit.kr"});
  testing_support::KeepScreenshot(w, "etax-settings-window.png");
  // The save question is answered yes.
  dialogs->msgAnswers = {ui::vbYes};
  Click(w->버튼배열[3]);
  EXPECT_EQ(dialogs->Texts(), QStringList{"입력하신 내용을 저장하시겠습니까?"});
  // The row holds the corporate number, id, password, date and e-mail in that order. The eight
  // digits typed as the date are stored with dashes.
  EXPECT_EQ(RegistryRow(), QStringList({"2208162517", "hanbit01", "Pw'1;--", "2024-03-01", "tax@hanbit.kr"}));
  // The open screens go on with the saved membership.
  EXPECT_EQ(gBaroCorpNum, "2208162517");
  EXPECT_EQ(gBaroUserId, "hanbit01");
  EXPECT_EQ(gBaroPassword, "Pw'1;--");
  EXPECT_TRUE(w->isVisible()) << "the window stays open";

  w->close();
  // Flushing deferred deletion removes the closed window, so FindLoaded finds nothing and the next
  // Open builds a fresh window from the stored row.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(main->isEnabled());
  EXPECT_EQ(ui::Forms::FindLoaded<pop전자세금계산서관리>(), nullptr);
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->연동개시일자->Text(), "2024-03-01");
  // The stored digits come back on screen grouped 3-2-5 with dashes; the password is read back
  // with TextVal.
  EXPECT_EQ(w->연동사업자번호->Text(), "220-81-62517");
  EXPECT_EQ(w->관리자아이디->Text(), "hanbit01");
  EXPECT_EQ(w->관리자비밀번호->TextVal(), "Pw'1;--");
  EXPECT_EQ(w->이메일주소->Text(), "tax@hanbit.kr");
}

TEST_P(SettingsWindow, ASaveIsRefusedWithoutTheRightACompanyOrAYes) {
  pop전자세금계산서관리* w = Open();
  ASSERT_NE(w, nullptr);
  Fill(w, {"20240301", "2208162517", "hanbit01", "pw", "a@b.kr"});
  const QStringList before = RegistryRow();

  // A no to the question stops the save after it was asked.
  dialogs->msgAnswers = {ui::vbNo};
  Click(w->버튼배열[3]);
  EXPECT_EQ(dialogs->Texts(), QStringList{"입력하신 내용을 저장하시겠습니까?"});

  // Clearing the save flag in the menu-rights row for this window makes the save button do
  // nothing, not even ask. The flag is restored right after.
  gCompanyDb->Execute("update 메뉴권한설정 set 저장 = 0 where 메뉴아이디 = 'frm전자세금계산서관리'");
  dialogs->shown.clear();
  Click(w->버튼배열[3]);
  EXPECT_TRUE(dialogs->shown.isEmpty()) << "without the right nothing is asked";
  gCompanyDb->Execute("update 메뉴권한설정 set 저장 = 1 where 메뉴아이디 = 'frm전자세금계산서관리'");

  // An empty company id is refused before any question is asked.
  gCompanyId.clear();
  Click(w->버튼배열[3]);
  EXPECT_EQ(dialogs->Texts(), QStringList{"등록되지 않은 주선사입니다.\r\n베로탄에 문의하세요."});

  // A company without its registry row: the update finds nothing to change, and says so.
  gCompanyId = "ghost";
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  Click(w->버튼배열[3]);
  EXPECT_EQ(dialogs->Texts(),
            QStringList({"입력하신 내용을 저장하시겠습니까?", "등록되지 않은 주선사입니다.\r\n베로탄에 문의하세요."}));
  // Neither the registry row nor the globals changed.
  EXPECT_EQ(RegistryRow(), before);
  EXPECT_TRUE(gBaroCorpNum.isEmpty());
}

TEST_P(SettingsWindow, RegistrationPagesAskTheServiceWithTheValuesOnTheScreen) {
  pop전자세금계산서관리* w = Open();
  ASSERT_NE(w, nullptr);
  Fill(w, {"", "2208162517", "hanbit01", "secret", ""});
  // An error code opens nothing and says nothing.
  service.Answer("GetCertificateRegistURL", "-32000");
  Click(w->버튼배열[1]);
  EXPECT_EQ(ui::Forms::FindLoaded<popWeb>(), nullptr);
  EXPECT_TRUE(dialogs->shown.isEmpty());
  const testing_support::SoapCall asked = service.Calls().last();
  EXPECT_EQ(asked.operation, "GetCertificateRegistURL");
  // The service is asked with the key and the corporate number, id and password as currently
  // typed, not as saved.
  EXPECT_EQ(asked.values, QStringList({etax::BaroCertKey(), "2208162517", "hanbit01", "secret"}));

  // Seal-page button with a real address: the page window opens on that address under its own
  // title.
  service.Answer("GetJicInRegistURL", "http://127.0.0.1:9/seal?token=1");
  QString caption, address;
  int height = 0;
  WhenShown<popWeb>([&](popWeb* page) {
    caption = page->windowTitle();
    address = page->NavigatedTo();
    height = page->Height();
    page->close();
  });
  Click(w->버튼배열[2]);
  EXPECT_EQ(caption, "인감 등록");
  EXPECT_EQ(address, "http://127.0.0.1:9/seal?token=1");
  // The height is about 10000 twips, allowing one pixel's worth of twips for the conversion.
  EXPECT_NEAR(height, 10000, ui::kTwipsPerPixel);
  EXPECT_EQ(service.Calls().last().names, QStringList({"CERTKEY", "CorpNum", "UserID", "PWD"}));

  // A fault is shown by the error rule, and the window goes on.
  service.Fault("GetCertificateRegistURL", "인증서 등록 불가");
  // A fault shows its number and text in a message, and the settings window stays open and
  // enabled.
  Click(w->버튼배열[1]);
  EXPECT_EQ(dialogs->LastText(), "에러번호 : -2147221504\r\n에러내용 : 인증서 등록 불가");
  EXPECT_TRUE(w->isVisible() && w->isEnabled());
}

TEST_P(SettingsWindow, SignUpOpensAtOnceForANewMemberAndAfterAYesOtherwise) {
  pop전자세금계산서관리* w = Open();
  ASSERT_NE(w, nullptr);
  bool opened = false;
  // The hook clicks the sign-up window's first button as soon as that window appears.
  WhenShown<pop바로빌신규가입>([&](pop바로빌신규가입* s) {
    opened = true;
    s->cmdArr[0]->isButton1()->click();
  });
  // With no admin id on the screen, the sign-up opens without a question.
  Click(w->버튼배열[0]);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(dialogs->shown.isEmpty());

  // Once an id is on the screen, the window first warns that the old membership will be replaced;
  // a no keeps the sign-up from opening.
  Type(w->관리자아이디->MyText1, "old_id");
  dialogs->msgAnswers = {ui::vbNo};
  opened = false;
  Click(w->버튼배열[0]);
  EXPECT_EQ(dialogs->Texts(), QStringList{"기존의 가입정보가 있습니다.\r\n새로 가입하시게되면 기존정보가 새로운 정보로 "
                                          "바뀝니다.\r\n그래도 계속하시겠습니까?"});
  EXPECT_FALSE(opened);
  EXPECT_EQ(ui::Forms::FindLoaded<pop바로빌신규가입>(), nullptr);
}

// Every test runs once with SQLite and once with PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, SettingsWindow, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         EngineName);

}  // namespace
