// The main window's caller-id members driven by a stand-in of the outside caller-id service: the five-
// second window of calls and of text messages on the test clock, the store of a received message with
// its notice, the sign-in results on the status pane, and click-to-call.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/ProgramScreens.h"
#include "messaging/CallerIdNotices.h"
#include "platform/sys/Sys.h"
#include "shell/CallerIdLink.h"
#include "shell/MainWindowFixture.h"

using mainwin_test::MainWindowFixture;
using testing_support::TestEngine;

namespace {

class FakeCallerIdService : public shell::CallerIdService {
 public:
  int SendCTC(const QString& numberToCall, const QString& ownNumber) override {
    calls << numberToCall + ">" + ownNumber;
    return answer;
  }
  QStringList calls;
  int answer = 200;
};

class MainWindowCallerId : public testing::TestWithParam<TestEngine>, public MainWindowFixture {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_ENGINE(GetParam());
    RegisterProgramScreens();
    SetUpMain(GetParam());
    GrantAll();
    sys::SetClock([this] { return now; });
    OpenMain();
    main->메뉴설정신형();
    service = std::make_shared<FakeCallerIdService>();
    main->SetCallerIdService(service);
    gOwnPhoneNumber = "0212345678";
    gCidLoggedIn = false;
    gCidStatusText.clear();
  }
  void TearDown() override {
    if (!main) return;
    sys::SetClock({});
    gOwnPhoneNumber.clear();
    TearDownMain();
  }
  void At(int seconds) { now = QDateTime(QDate(2026, 3, 15), QTime(14, 5, 0)).addSecs(seconds); }
  void SwitchOn() {
    if (main->Pane(101)->text() == "CID 꺼짐") main->StatusBar_PaneClick(101);
  }
  void SwitchOff() {
    if (main->Pane(101)->text() != "CID 꺼짐") main->StatusBar_PaneClick(101);
  }

  QDateTime now = QDateTime(QDate(2026, 3, 15), QTime(0, 0, 2));
  std::shared_ptr<FakeCallerIdService> service;
};

TEST_P(MainWindowCallerId, CallsPassOncePerFiveSecondsAndEvenASwitchedOffOneStamps) {
  // Two seconds after midnight: the first event of the run is never held back.
  SwitchOn();
  service->EventCID("01011112222", "0212345678", "", "K0", "");
  At(0);
  service->EventCID("01011112222", "0212345678", "", "K1", "");
  At(3);
  service->EventCID("01033334444", "0212345678", "", "K2", "");  // 3 s after: held back
  At(6);
  service->EventCID("01055556666", "0212345678", "", "K3", "");  // 6 s after the first: passes
  At(7);
  service->EventCID("", "0212345678", "", "K4", "");  // no caller: nothing
  // Switched off: refused, but stamped, so one 2 s later is refused after switching on.
  SwitchOff();
  At(20);
  service->EventCID("01077778888", "0212345678", "", "K5", "");
  SwitchOn();
  At(22);
  service->EventCID("01077778888", "0212345678", "", "K6", "");
  At(25);
  service->EventCID("01099990000", "0212345678", "", "K7", "");
  EXPECT_EQ(Rows("select 일련번호, 수신시각, 발신번호, 수신번호, 결과 from cid번호리스트 order by 일련번호"),
            (QStringList{"K0|2026-03-15 00:00|01011112222|0212345678|0", "K1|2026-03-15 14:05|01011112222|0212345678|0",
                         "K3|2026-03-15 14:05|01055556666|0212345678|0", "K7|2026-03-15 14:05|01099990000|0212345678|0"}));
}

TEST_P(MainWindowCallerId, AReceivedMessageIsStoredOnceKeepsItsMemoAndIsAnnounced) {
  // Switched off: nothing stored and nothing stamped, so a message a second later is taken.
  At(0);
  service->SmsReceived("01011112222", "01055556666", "배차 부탁합니다", "M1");
  EXPECT_EQ(Rows("select count(*) from sms수발신내역"), QStringList{"0"});
  SwitchOn();
  At(1);
  service->SmsReceived("01011112222", "01055556666", "배차 부탁합니다", "M1");
  EXPECT_EQ(Rows("select 일련번호, 수신시각, 구분, 발신번호, 수신번호, 문자내용 from sms수발신내역"),
            QStringList{"M1|2026-03-15 14:05|수신|01011112222|01055556666|배차 부탁합니다"});
  auto* notice = ui::Forms::FindLoaded<popSMS알림>();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->발신번호->text(), "발신 : 010-5555-6666");
  EXPECT_EQ(notice->수신번호->text(), "수신 : 02-1234-5678 (03-15 14:05)");
  EXPECT_EQ(notice->문자내용->toPlainText(), "배차 부탁합니다");
  EXPECT_EQ(notice->변수일련번호, "M1");
  // At the main window's bottom-left corner.
  EXPECT_EQ(notice->frameGeometry().left(), main->frameGeometry().left());
  EXPECT_EQ(notice->frameGeometry().bottom(), main->frameGeometry().bottom());
  // The user's memo through the notice survives the same message reported again.
  notice->통화메모->setText("확인함");
  notice->cmdArr[0]->click();
  At(3);
  service->SmsReceived("01011112222", "01055556666", "배차 부탁합니다 (다시)", "M1");  // within 5 s: dropped
  At(7);
  service->SmsReceived("01011112222", "01055556666", "배차 부탁합니다 (다시)", "M1");
  service->SmsReceived("", "01055556666", "빈 번호", "M2");
  EXPECT_EQ(Rows("select 일련번호, 문자내용, 메모 from sms수발신내역"),
            QStringList{"M1|배차 부탁합니다 (다시)|확인함"});
  // A quote in the text is stored as it came.
  At(20);
  service->SmsReceived("01011112222", "01055556666", "it's here", "M3");
  EXPECT_EQ(Rows("select 문자내용 from sms수발신내역 where 일련번호 = 'M3'"), QStringList{"it's here"});
}

TEST_P(MainWindowCallerId, SignInResultsSetThePaneAndTheLinkState) {
  QLabel* pane = main->Pane(101);
  SwitchOn();
  EXPECT_EQ(pane->text(), "CID 작동 준비중");
  service->LoginResult(200);
  EXPECT_EQ(pane->text(), "CID 작동중");
  EXPECT_TRUE(gCidLoggedIn);
  EXPECT_EQ(gCidStatusText, "접속 요청 성공");
  service->LoginResult(9999);  // unlisted: the text stays, the pane still goes off
  EXPECT_EQ(pane->text(), "CID 꺼짐");
  EXPECT_EQ(gCidStatusText, "접속 요청 성공");
  EXPECT_TRUE(gCidLoggedIn);
  service->LoginResult(400);
  EXPECT_FALSE(gCidLoggedIn);
  EXPECT_EQ(gCidStatusText, "다른곳에서 로그인함");
  service->LoginResult(1701);
  EXPECT_EQ(gCidStatusText, "KTA_API.dat/KTD_API.dat 등의 DATA 파일 초기화 에러, 파일이 존재해야 함");
  EXPECT_EQ(pane->text(), "CID 꺼짐");
}

TEST_P(MainWindowCallerId, ClickToCallAsksTheServiceAndSaysWhatItAnswered) {
  QAction* call = main->mnuCID확장->actions().value(0);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->text(), "전화걸기");
  dialogs->shown.clear();
  call->trigger();  // no number picked: nothing
  main->팝업전화번호 = "01055556666";
  gOwnPhoneNumber.clear();
  call->trigger();  // no own number: nothing
  EXPECT_TRUE(service->calls.isEmpty());
  EXPECT_TRUE(dialogs->shown.isEmpty());
  gOwnPhoneNumber = "0212345678";
  struct Case {
    int code;
    const char* message;
  };
  const Case cases[] = {
      {200, "전화 요청에 성공했습니다.\r\n잠시 후 가입하신 번호로 오는 수신전화를 받으시면 자동으로 전화연결이 됩니다."},
      {4102, "국제전화를 걸 권한이 없습니다."},
      {1234, ""},
  };
  for (const Case& c : cases) {
    dialogs->shown.clear();
    service->answer = c.code;
    call->trigger();
    EXPECT_EQ(service->calls.last(), "01055556666>0212345678");
    EXPECT_EQ(dialogs->LastText(), QString::fromUtf8(c.message)) << c.code;
  }
  // Without the service there is nothing signed in.
  main->SetCallerIdService(nullptr);
  call->trigger();
  EXPECT_EQ(dialogs->LastText(), "로그인 되어 있지 않습니다.");
}

INSTANTIATE_TEST_SUITE_P(Engines, MainWindowCallerId, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
