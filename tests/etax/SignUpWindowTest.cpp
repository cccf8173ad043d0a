// The sign-up window: the membership check and its answers against the fake service, the sign-up's
// checks in their order, the registration and where the membership is kept, and a registration the
// service accepted but the store did not keep.
#include <QComboBox>

#include "EtaxFixture.h"
#include "etax/pop바로빌신규가입.h"
#include "etax/pop전자세금계산서관리.h"
#include "users_company/pop주소찾기.h"

using testing_support::EngineName;
using testing_support::TestEngine;
using testing_support::WhenShown;

namespace {

const QString kCorp = QStringLiteral("2208162517");  // a valid check digit
// Resident number that passes the window's check; the registration sends it unchanged.
const QString kResident = QStringLiteral("8001011234567");

// Fixture that gives the company a default entity whose values prefill the sign-up window. It also
// makes the membership check answer zero, meaning not a member, unless a test sets another answer.
class SignUpWindow : public etax_test::EtaxFixture {
 protected:
  void SetUp() override {
    EtaxFixture::SetUp();
    // When the base fixture has skipped the test, nothing more is set up.
    if (IsSkipped()) return;
    // The company name has spaces around it; the window trims them when it fills its name box.
    DefaultEntity({{"사업자번호", "220-81-62517"}, {"사용자상호", "  한빛물류  "}, {"대표자명", "김대표"},
                   {"업태", "운수"}, {"종목", "화물주선"}, {"주소1", "서울 강남구 역삼동"}, {"담당자", "이담당"},
                   {"이메일주소", "tax@hanbit.kr"}});
    service.Answer("CheckCorpIsMember", "0");
  }
  pop바로빌신규가입* Open() {
    // The window is kept in w for the tests and for FillAll.
    w = new pop바로빌신규가입();
    w->Load();
    w->show();
    return w;
  }
  // Number of calls of the named operation the fake service has received so far.
  int Calls(const QString& op) { return int(service.Operations().count(op)); }
  // Everything a sign-up needs, after a passed check.
  void FillAll() {
    // The check must pass first, since the other inputs stay disabled until it does.
    Click(w->cmdArr[45]);
    ASSERT_EQ(w->가입회원검사결과->Text(), "OK");
    Type(w->우편번호, "06236");
    Type(w->주소2, "3층");
    Type(w->주민등록번호, kResident);
    Type(w->아이디, "hanbit01");
    Type(w->비밀번호, "Pw1!pw1!");
    Type(w->비밀번호확인, "Pw1!pw1!");
    // The area codes are picked in combo boxes. The fax number is filled even though the
    // registration never sends it.
    w->전화국번->setCurrentText("02");
    Type(w->전화1, "123");
    Type(w->전화2, "4567");
    w->휴대폰국번->setCurrentText("010");
    Type(w->휴대폰1, "1234");
    Type(w->휴대폰2, "5678");
    w->팩스국번->setCurrentText("0505");
    Type(w->팩스1, "999");
    Type(w->팩스2, "0000");
    // Messages shown while filling are cleared, so each test sees only its own.
    dialogs->shown.clear();
  }

  pop바로빌신규가입* w = nullptr;
};

TEST_P(SignUpWindow, TheMembershipCheckActsOnEachAnswer) {
  Open();
  EXPECT_EQ(w->windowTitle(), "바로빌 신규가입");
  EXPECT_EQ(w->사업자번호->Text(), "220-81-62517") << "from the default entity";
  // Before the check, only the corporate number and the postal code take input; every other input
  // and button 3 stay disabled.
  EXPECT_TRUE(w->사업자번호->isEnabled() && w->우편번호->isEnabled());
  EXPECT_FALSE(w->회사명->isEnabled() || w->전화국번->isEnabled() || w->cmdArr[3]->Enabled());
  EXPECT_EQ(w->비밀번호->echoMode(), QLineEdit::Password);

  // Each nonzero answer refuses the sign-up with its own message, empties the result and leaves
  // the inputs disabled. An unknown code such as 7 gets the generic message.
  const struct {
    const char* answer;
    const char* message;
  } refusals[] = {
      {"-2", "탈퇴한 회원입니다.\r\n가입을 진행할 수 없습니다."},
      {"-1", "휴업이나 폐업된 사업자입니다.\r\n가입을 진행 하실수 없습니다."},
      {"1", "이미 가입된 사업자번호입니다.\r\n가입회원관리는 바로빌사이트에 직접 로그인해서 처리하세요."},
      {"7", "조회결과를 알수 없어서 계속 진행할 수 없습니다."},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.answer);
    service.Answer("CheckCorpIsMember", r.answer);
    Click(w->cmdArr[45]);
    EXPECT_EQ(dialogs->LastText(), r.message);
    EXPECT_EQ(w->가입회원검사결과->Text(), "");
    EXPECT_FALSE(w->회사명->isEnabled());
  }
  // The check sends the key, a fixed second value and the corporate number as bare digits, without
  // the dashes shown.
  EXPECT_EQ(service.Calls().last().values, QStringList({etax::BaroCertKey(), "6150287394", kCorp}));

  // Not a member: the inputs open, filled from the default entity.
  service.Answer("CheckCorpIsMember", "0");
  dialogs->shown.clear();
  // Answer zero: no message, the result reads OK, the inputs open prefilled and the focus goes to
  // the company name.
  Click(w->cmdArr[45]);
  EXPECT_TRUE(dialogs->shown.isEmpty());
  EXPECT_EQ(w->가입회원검사결과->Text(), "OK");
  EXPECT_TRUE(w->회사명->isEnabled() && w->팩스2->isEnabled() && w->휴대폰국번->isEnabled() && w->cmdArr[3]->Enabled());
  EXPECT_EQ(w->회사명->Text(), "한빛물류");
  EXPECT_EQ(w->대표자->Text(), "김대표");
  EXPECT_EQ(w->주소1->Text(), "서울 강남구 역삼동");
  EXPECT_EQ(w->이메일->Text(), "tax@hanbit.kr");
  EXPECT_EQ(w->주민등록번호->Text(), "") << "not prefilled";
  EXPECT_EQ(w->focusWidget(), w->회사명);

  // A later refusal empties the result but leaves the inputs as they are.
  service.Answer("CheckCorpIsMember", "1");
  // A refusal after a pass clears only the result.
  Click(w->cmdArr[45]);
  EXPECT_EQ(w->가입회원검사결과->Text(), "");
  EXPECT_TRUE(w->회사명->isEnabled());

  // A number that fails its check reaches no service and keeps the result as it was.
  const int calls = Calls("CheckCorpIsMember");
  w->가입회원검사결과->SetText("OK");
  // Changing the last digit breaks the check digit. The window stops before calling the service,
  // keeps the old result and puts the focus back on the number.
  Type(w->사업자번호, "2208162518");
  Click(w->cmdArr[45]);
  EXPECT_EQ(dialogs->LastText(), "사업자번호를 올바르게 입력하세요.");
  EXPECT_EQ(Calls("CheckCorpIsMember"), calls);
  EXPECT_EQ(w->가입회원검사결과->Text(), "OK");
  EXPECT_EQ(w->focusWidget(), w->사업자번호);

  // Emptying the number empties and closes every input.
  Type(w->사업자번호, "");
  EXPECT_EQ(w->가입회원검사결과->Text(), "");
  EXPECT_FALSE(w->회사명->isEnabled() || w->cmdArr[3]->Enabled());
  EXPECT_EQ(w->회사명->Text(), "");
  EXPECT_EQ(w->주소1->Text(), "");
}

TEST_P(SignUpWindow, TheChecksRunInTheirOrderAndStopAtTheFirstThatFails) {
  Open();
  // Sign-up is refused before any check has passed.
  Click(w->cmdArr[1]);
  EXPECT_EQ(dialogs->LastText(), "사업자번호를 입력하고 가입회원여부를 먼저 검사하세요.");

  using Change = std::function<void(pop바로빌신규가입*)>;
  // Builds a change that empties the box reached through the given member pointer.
  const auto empty = [](ui::MyText* pop바로빌신규가입::*box) -> Change {
    return [box](pop바로빌신규가입* s) { (s->*box)->SetText(""); };
  };
  // Rows follow the order in which sign-up checks its inputs. Besides empty boxes, there is a
  // malformed resident number, a confirmation that differs from the password only in letter case,
  // and combo boxes set back to their first entry.
  const struct {
    Change change;
    const char* message;
    const char* focus;  // "" when the focus stays
  } cases[] = {
      {empty(&pop바로빌신규가입::회사명), "회사명을 입력하세요.", "회사명"},
      {empty(&pop바로빌신규가입::대표자), "대표자 성명을 입력하세요.", "대표자"},
      {empty(&pop바로빌신규가입::업태), "업태를 입력하세요.", "업태"},
      {empty(&pop바로빌신규가입::종목), "종목을 입력하세요.", "종목"},
      {empty(&pop바로빌신규가입::주소1), "주소찾기를 눌러서 주소를 입력하세요.", ""},
      {empty(&pop바로빌신규가입::주소2), "상세주소를 입력하세요.", "주소2"},
      {empty(&pop바로빌신규가입::담당자), "담당자를 입력하세요.", "담당자"},
      {empty(&pop바로빌신규가입::주민등록번호), "주민등록번호를 입력하세요.", "주민등록번호"},
      {[](pop바로빌신규가입* s) { s->주민등록번호->SetText("8013011234567"); }, "주민등록번호를 올바르게 입력하세요.",
       "주민등록번호"},
      {empty(&pop바로빌신규가입::아이디), "아이디를 입력하세요.", "아이디"},
      {empty(&pop바로빌신규가입::비밀번호), "비밀번호를 입력하세요.", "비밀번호"},
      {empty(&pop바로빌신규가입::비밀번호확인), "비밀번호확인을 입력하세요.", "비밀번호확인"},
      {[](pop바로빌신규가입* s) { s->비밀번호확인->SetText("pW1!pw1!"); },
       "비밀번호와 비밀번호 확인이 서로 일치하지 않습니다.", "비밀번호확인"},
      {[](pop바로빌신규가입* s) { s->전화국번->setCurrentIndex(0); }, "전화 식별번호를 선택하세요.", "전화국번"},
      {empty(&pop바로빌신규가입::전화1), "전화번호를 입력하세요.", "전화1"},
      {empty(&pop바로빌신규가입::전화2), "전화번호를 입력하세요.", "전화2"},
      {[](pop바로빌신규가입* s) { s->휴대폰국번->setCurrentIndex(0); }, "휴대폰 식별번호를 선택하세요.", "휴대폰국번"},
      {empty(&pop바로빌신규가입::휴대폰1), "휴대폰번호를 입력하세요.", "휴대폰1"},
      {empty(&pop바로빌신규가입::휴대폰2), "휴대폰번호를 입력하세요.", "휴대폰2"},
      {empty(&pop바로빌신규가입::이메일), "이메일주소를 입력하세요.", "이메일"},
  };
  FillAll();
  // Each failing input, and every one after it too: the first in the order is the one reported.
  for (int i = int(std::size(cases)) - 1; i >= 0; --i) {
    SCOPED_TRACE(cases[i].message);
    cases[i].change(w);
    // Focus is parked on the e-mail box so that any move is visible. For the e-mail case itself,
    // the last mobile box is used instead, because the e-mail box is where the focus should land.
    w->이메일->setFocus();
    if (i == int(std::size(cases)) - 1) w->휴대폰2->setFocus();
    QWidget* before = w->focusWidget();
    dialogs->shown.clear();
    Click(w->cmdArr[1]);
    ASSERT_EQ(dialogs->Texts(), QStringList{QString::fromUtf8(cases[i].message)});
    const QString focus = QString::fromUtf8(cases[i].focus);
    QWidget* now = w->focusWidget();
    // In the address case the focus either stays put or sits on the clicked button.
    if (focus.isEmpty())
      EXPECT_TRUE(now == before || now == w->cmdArr[1]->isButton1()) << "the focus stays with the user";
    else
      EXPECT_EQ(now ? now->objectName() : QString(), focus);
  }
  EXPECT_EQ(Calls("RegistCorp"), 0) << "nothing reaches the service before every check passed";
}

TEST_P(SignUpWindow, AnAcceptedSignUpIsKeptWhereTheProgramReadsIt) {
  // The settings window is opened first, so the test can see the sign-up fill its inputs.
  main = testing_support::ShowMainWindow();
  main->CommandBars_Execute(1703);
  auto* settings = ui::Forms::FindLoaded<pop전자세금계산서관리>();
  ASSERT_NE(settings, nullptr);
  Open();
  FillAll();
  testing_support::KeepScreenshot(w, "etax-sign-up-window.png");
  // An empty position is still sent, as an empty value.
  w->직책->SetText("");
  service.Answer("RegistCorp", "1");
  dialogs->msgAnswers = {ui::vbYes};
  QPointer<pop바로빌신규가입> alive = w;
  Click(w->cmdArr[1]);
  EXPECT_EQ(dialogs->Texts(), QStringList({"바로빌서비스에 신규가입 하시겠습니까?", "성공적으로 등록되었습니다."}));
  const testing_support::SoapCall regist = service.Calls().last();
  EXPECT_EQ(regist.operation, "RegistCorp");
  // The order is key, corporate number, trimmed company name, representative, business type, item,
  // postal code, both address lines, contact, resident number, id, password and position. Then
  // come the phone and mobile numbers joined with dashes, and the e-mail.
  EXPECT_EQ(regist.values,
            QStringList({etax::BaroCertKey(), kCorp, "한빛물류", "김대표", "운수", "화물주선", "06236",
                         "서울 강남구 역삼동", "3층", "이담당", kResident, "hanbit01", "Pw1!pw1!", "", "02-123-4567",
                         "010-1234-5678", "tax@hanbit.kr"}))
      << "the fax number goes nowhere";
  // The registry row takes the same five values, in the same order, as a save from the settings
  // window.
  EXPECT_EQ(RegistryRow(), QStringList({kCorp, "hanbit01", "Pw1!pw1!", "2024-03-15", "tax@hanbit.kr"}));
  EXPECT_EQ(settings->연동개시일자->Text(), "2024-03-15");
  EXPECT_EQ(settings->연동사업자번호->TextVal(), kCorp);
  EXPECT_EQ(settings->관리자아이디->Text(), "hanbit01");
  EXPECT_EQ(settings->관리자비밀번호->TextVal(), "Pw1!pw1!");
  EXPECT_EQ(settings->이메일주소->Text(), "tax@hanbit.kr");
  // The globals the program reads for sending are set at once.
  EXPECT_EQ(gBaroCorpNum, kCorp);
  EXPECT_EQ(gBaroUserId, "hanbit01");
  EXPECT_EQ(gBaroPassword, "Pw1!pw1!");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull()) << "the window closes itself";
}

TEST_P(SignUpWindow, AServiceErrorIsShownWithItsTextAndNothingIsKept) {
  Open();
  FillAll();
  // A negative code makes the window ask GetErrString with the key and the code, and show both.
  service.Answer("RegistCorp", "-25");
  service.Answer("GetErrString", "이미 사용중인 아이디입니다.");
  const QStringList before = RegistryRow();
  dialogs->msgAnswers = {ui::vbYes};
  Click(w->cmdArr[1]);
  EXPECT_EQ(dialogs->LastText(), "-25\r\n\r\n이미 사용중인 아이디입니다.");
  EXPECT_EQ(service.Calls().last().values, QStringList({etax::BaroCertKey(), "-25"}));
  // Nothing is stored, and the window stays open with its inputs as typed.
  EXPECT_EQ(RegistryRow(), before);
  EXPECT_TRUE(gBaroCorpNum.isEmpty());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->아이디->Text(), "hanbit01");
  // Answering no to the question sends nothing.
  dialogs->msgAnswers = {ui::vbNo};
  // With a no to the question, no registration call is made.
  const int calls = Calls("RegistCorp");
  Click(w->cmdArr[1]);
  EXPECT_EQ(Calls("RegistCorp"), calls);
}

TEST_P(SignUpWindow, AMembershipTheStoreMissedIsReportedAndKeptLaterWithoutASecondRegistration) {
  Open();
  FillAll();
  service.Answer("RegistCorp", "0");
  gCompanyId = "ghost";  // no registry row to keep it in
  dialogs->msgAnswers = {ui::vbYes};
  Click(w->cmdArr[1]);
  EXPECT_EQ(dialogs->LastText(),
            "바로빌 서비스에 가입되었으나 가입정보를 저장하지 못했습니다.\r\n"
            "가입하기를 다시 누르면 다시 가입하지 않고 가입정보만 저장합니다.");
  // The service was asked once, the globals stay empty and the window stays open.
  EXPECT_EQ(Calls("RegistCorp"), 1);
  EXPECT_TRUE(gBaroCorpNum.isEmpty());
  EXPECT_TRUE(w->isVisible());

  // With a company that has a registry row, a second click stores the membership without a
  // question and without a second RegistCorp.
  gCompanyId = "c1";
  dialogs->shown.clear();
  Click(w->cmdArr[1]);
  EXPECT_EQ(dialogs->Texts(), QStringList{"성공적으로 등록되었습니다."}) << "no second question";
  EXPECT_EQ(Calls("RegistCorp"), 1);
  EXPECT_EQ(RegistryRow(), QStringList({kCorp, "hanbit01", "Pw1!pw1!", "2024-03-15", "tax@hanbit.kr"}));
  EXPECT_EQ(gBaroCorpNum, kCorp);
}

TEST_P(SignUpWindow, EnterInTheAddressOpensTheFinderAndMovesOn) {
  Open();
  // The check opens the inputs, and the address line already holds the entity's address.
  Click(w->cmdArr[45]);
  bool shown = false;
  WhenShown<pop주소찾기>([&](pop주소찾기* f) {
    shown = true;
    // The finder opens with address kind "5" and the address line's text as its area name.
    EXPECT_EQ(f->주소구분, "5");
    EXPECT_EQ(f->지역명->Text(), "서울 강남구 역삼동");
    f->close();
  });
  w->주소1->setFocus();
  QTest::keyClick(w->주소1, Qt::Key_Return);
  EXPECT_TRUE(shown);
  // After the finder closes, the focus moves on to the detail address.
  EXPECT_EQ(w->focusWidget(), w->주소2);
}

// Every test runs once with SQLite and once with PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, SignUpWindow, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         EngineName);

}  // namespace
