/*
 * Tests the function that sends a text message through a SOAP service. SetUp points the settings
 * file at a fake service, sets the membership globals and clears the shared client, so each send
 * starts with no client and a success code ready. The first send creates the client that
 * etax::MainSmsClient() holds, and later sends reuse it. A code of zero or more returns an empty
 * string. A negative code leads to a second GetErrString call whose text is returned. Faults and
 * non-numeric answers surface as exceptions, and missing membership returns a message without any
 * call.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/FakeSoapService.h"
#include "etax/SendBaroSms.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"

using testing_support::FakeSoapService;
using testing_support::SoapCall;

namespace {

class SendBaroSmsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gSettingsPath = dir.filePath("Setting.ini");
    WriteIni("서버", "바로빌주소", service.Url(), gSettingsPath);
    gBaroCorpNum = "1234567890";
    gBaroUserId = "baro_user";
    // Clearing the shared client makes the send under test build its client from this test's
    // settings.
    etax::MainSmsClient().reset();
    service.Answer("SendSMSMessage", "1");
    service.Answer("GetErrString", "잔액이 부족합니다.");
  }
  void TearDown() override {
    gSettingsPath.clear();
    gBaroCorpNum.clear();
    gBaroUserId.clear();
    etax::MainSmsClient().reset();
  }

  QTemporaryDir dir;
  FakeSoapService service;
};

TEST_F(SendBaroSmsTest, SendsTheArgumentsInOrderAndAcceptsACodeOfZeroOrMore) {
  EXPECT_EQ(SendBaroSms("x", "출금이 완료되었습니다.", "02-123-4567", "010-1234-5678", "홍길동", "y"), "");
  ASSERT_EQ(service.Calls().size(), 1);
  EXPECT_EQ(service.LastRequest().method, "POST");
  EXPECT_TRUE(service.LastRequest().Header("Content-Type").startsWith("text/xml"));
  const SoapCall c = service.Calls()[0];
  EXPECT_EQ(c.path, "/SMS.asmx");
  EXPECT_EQ(c.soapAction, "\"http://ws.baroservice.com/SendSMSMessage\"");
  EXPECT_EQ(c.operation, "SendSMSMessage");
  // The parameters go in this fixed order, and neither the first nor the last argument of
  // SendBaroSms appears among their values.
  EXPECT_EQ(c.names, QStringList({"CERTKEY", "CorpNum", "SenderID", "FromNumber", "ToName", "ToNumber", "Contents",
                                  "SendDT", "RefKey"}));
  // With no key in the settings, the built-in key is sent. The receiving number loses its dashes
  // while the sending number keeps them, the send time is empty and the reference key is fixed.
  EXPECT_EQ(c.values, QStringList({"5E2C9B04-7A61-4F38-B2D9-86E0C3A1F754", "1234567890", "baro_user", "02-123-4567",
                                   "홍길동", "01012345678", "출금이 완료되었습니다.", "", "sndf0501"}));

  // The client made by the first send is kept and used again.
  etax::BaroService_SMS* first = etax::MainSmsClient().get();
  ASSERT_NE(first, nullptr);
  // A code of zero counts as success too.
  service.Answer("SendSMSMessage", "0");
  EXPECT_EQ(SendBaroSms("", "m", "1", "2", "n", ""), "");
  EXPECT_EQ(etax::MainSmsClient().get(), first);
}

TEST_F(SendBaroSmsTest, ANegativeCodeGivesTheServiceText) {
  // A key written in the settings replaces the built-in one, both for the send and for the error
  // lookup.
  WriteIni("서버", "바로빌인증키", "KEY-FROM-SETTINGS", gSettingsPath);
  service.Answer("SendSMSMessage", "-10");
  // The result joins the code and the service's text with two CRLF pairs between them.
  EXPECT_EQ(SendBaroSms("", "m", "1", "2", "n", ""), "-10\r\n\r\n잔액이 부족합니다.");
  ASSERT_EQ(service.Calls().size(), 2);
  const SoapCall err = service.Calls()[1];
  EXPECT_EQ(err.operation, "GetErrString");
  EXPECT_EQ(err.names, QStringList({"CERTKEY", "ErrCode"}));
  EXPECT_EQ(err.values, QStringList({"KEY-FROM-SETTINGS", "-10"}));
  EXPECT_EQ(service.Calls()[0].values.value(0), "KEY-FROM-SETTINGS");
}

TEST_F(SendBaroSmsTest, AFaultIsRaisedWithTheServiceText) {
  service.Fault("SendSMSMessage", "인증키가 올바르지 않습니다.");
  try {
    SendBaroSms("", "m", "1", "2", "n", "");
    FAIL() << "a fault must reach the caller";
  } catch (const net::SoapFault& f) {
    // The fault carries this fixed number, the operation name as source and the fault text as
    // description.
    EXPECT_EQ(f.number(), -2147221504);
    EXPECT_EQ(f.source(), "SendSMSMessage");
    EXPECT_EQ(f.description(), "인증키가 올바르지 않습니다.");
  }
}

TEST_F(SendBaroSmsTest, AnAnswerThatIsNoNumberIsAnError) {
  service.Answer("SendSMSMessage", "abc");
  EXPECT_THROW(SendBaroSms("", "m", "1", "2", "n", ""), std::runtime_error);
  // A service that cannot be reached gives no answer at all: an error too, not a success.
  etax::MainSmsClient() = std::make_unique<etax::BaroService_SMS>("http://127.0.0.1:1");
  EXPECT_THROW(SendBaroSms("", "m", "1", "2", "n", ""), std::runtime_error);
}

TEST_F(SendBaroSmsTest, WithoutMembershipNothingIsSentAndTheCallerIsTold) {
  for (int i = 0; i < 2; ++i) {
    // First an empty corporate number, then an empty user id: either one alone stops the send with
    // the same message.
    gBaroCorpNum = i == 0 ? "" : "1234567890";
    gBaroUserId = i == 0 ? "baro_user" : "";
    EXPECT_EQ(SendBaroSms("", "m", "1", "2", "n", ""), "바로빌 서비스에 가입되어있지 않습니다.");
  }
  // No client was created and no call reached the service.
  EXPECT_EQ(etax::MainSmsClient(), nullptr);
  EXPECT_TRUE(service.Calls().isEmpty());
}

}  // namespace
