#include <gtest/gtest.h>

#include <QDomDocument>
#include <QTemporaryDir>

#include "support/FakeHttpServer.h"
#include "etax/SendBaroSms.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"

using testing_support::FakeHttpServer;
using FakeRequest = testing_support::HttpRequest;
using FakeResponse = testing_support::HttpResponse;

namespace {

struct Call {
  QString operation;
  QStringList names;
  QStringList values;
};

// The operation element of a request body and its arguments in order.
Call ReadCall(const QByteArray& body) {
  QDomDocument doc;
  EXPECT_TRUE(doc.setContent(body, true));
  QDomElement op = doc.documentElement().firstChildElement().firstChildElement();
  Call c{op.localName(), {}, {}};
  EXPECT_EQ(op.namespaceURI(), "http://ws.baroservice.com/");
  for (QDomElement a = op.firstChildElement(); !a.isNull(); a = a.nextSiblingElement()) {
    c.names << a.localName();
    c.values << a.text();
  }
  return c;
}

QByteArray Envelope(const QByteArray& inner) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
         inner + "</soap:Body></soap:Envelope>";
}

QByteArray Result(const QString& op, const QString& value) {
  return Envelope(("<" + op + "Response xmlns=\"http://ws.baroservice.com/\"><" + op + "Result>" + value + "</" + op +
                   "Result></" + op + "Response>")
                      .toUtf8());
}

class SendBaroSmsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<FakeHttpServer>([this](const FakeRequest& r) { return Answer(r); });
    gSettingsPath = dir.filePath("Setting.ini");
    WriteIni("서버", "바로빌주소", server->Url(""), gSettingsPath);
    gBaroCorpNum = "1234567890";
    gBaroUserId = "baro_user";
    etax::MainSmsClient().reset();
  }
  void TearDown() override {
    gSettingsPath.clear();
    gBaroCorpNum.clear();
    gBaroUserId.clear();
    etax::MainSmsClient().reset();
  }
  FakeResponse Answer(const FakeRequest& r) {
    const QString op = ReadCall(r.body).operation;
    if (sendFault && op == "SendSMSMessage")
      return {500, "text/xml", Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>인증키가 올바르지 "
                            "않습니다.</faultstring></soap:Fault>")};
    if (op == "SendSMSMessage") return {200, "text/xml", Result(op, sendAnswer)};
    if (op == "GetErrString") return {200, "text/xml", Result(op, "잔액이 부족합니다.")};
    return {404, "text/xml", {}};
  }

  QTemporaryDir dir;
  std::unique_ptr<FakeHttpServer> server;
  QString sendAnswer = "1";
  bool sendFault = false;
};

TEST_F(SendBaroSmsTest, SendsTheArgumentsInOrderAndAcceptsACodeOfZeroOrMore) {
  EXPECT_EQ(SendBaroSms("x", "출금이 완료되었습니다.", "02-123-4567", "010-1234-5678", "홍길동", "y"), "");
  ASSERT_EQ(server->Requests().size(), 1);
  const FakeRequest r = server->Requests()[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/SMS.asmx");
  EXPECT_EQ(r.Header("SOAPAction"), "\"http://ws.baroservice.com/SendSMSMessage\"");
  EXPECT_TRUE(r.Header("Content-Type").startsWith("text/xml"));
  Call c = ReadCall(r.body);
  EXPECT_EQ(c.operation, "SendSMSMessage");
  EXPECT_EQ(c.names, QStringList({"CERTKEY", "CorpNum", "SenderID", "FromNumber", "ToName", "ToNumber", "Contents",
                                  "SendDT", "RefKey"}));
  EXPECT_EQ(c.values, QStringList({"5E2C9B04-7A61-4F38-B2D9-86E0C3A1F754", "1234567890", "baro_user", "02-123-4567",
                                   "홍길동", "01012345678", "출금이 완료되었습니다.", "", "sndf0501"}));

  // The client made by the first send is kept and used again.
  etax::BaroService_SMS* first = etax::MainSmsClient().get();
  ASSERT_NE(first, nullptr);
  sendAnswer = "0";
  EXPECT_EQ(SendBaroSms("", "m", "1", "2", "n", ""), "");
  EXPECT_EQ(etax::MainSmsClient().get(), first);
}

TEST_F(SendBaroSmsTest, ANegativeCodeGivesTheServiceText) {
  WriteIni("서버", "바로빌인증키", "KEY-FROM-SETTINGS", gSettingsPath);
  sendAnswer = "-10";
  EXPECT_EQ(SendBaroSms("", "m", "1", "2", "n", ""), "-10\r\n\r\n잔액이 부족합니다.");
  ASSERT_EQ(server->Requests().size(), 2);
  Call err = ReadCall(server->Requests()[1].body);
  EXPECT_EQ(err.operation, "GetErrString");
  EXPECT_EQ(err.names, QStringList({"CERTKEY", "ErrCode"}));
  EXPECT_EQ(err.values, QStringList({"KEY-FROM-SETTINGS", "-10"}));
  EXPECT_EQ(ReadCall(server->Requests()[0].body).values.value(0), "KEY-FROM-SETTINGS");
}

TEST_F(SendBaroSmsTest, AFaultIsRaisedWithTheServiceText) {
  sendFault = true;
  try {
    SendBaroSms("", "m", "1", "2", "n", "");
    FAIL() << "a fault must reach the caller";
  } catch (const net::SoapFault& f) {
    EXPECT_EQ(f.number(), -2147221504);
    EXPECT_EQ(f.source(), "SendSMSMessage");
    EXPECT_EQ(f.description(), "인증키가 올바르지 않습니다.");
  }
}

TEST_F(SendBaroSmsTest, AnAnswerThatIsNoNumberIsAnError) {
  sendAnswer = "abc";
  EXPECT_THROW(SendBaroSms("", "m", "1", "2", "n", ""), std::runtime_error);
  // A service that cannot be reached gives no answer at all: an error too, not a success.
  etax::MainSmsClient() = std::make_unique<etax::BaroService_SMS>("http://127.0.0.1:1");
  EXPECT_THROW(SendBaroSms("", "m", "1", "2", "n", ""), std::runtime_error);
}

TEST_F(SendBaroSmsTest, WithoutMembershipNothingIsSentAndTheCallerIsTold) {
  for (int i = 0; i < 2; ++i) {
    gBaroCorpNum = i == 0 ? "" : "1234567890";
    gBaroUserId = i == 0 ? "baro_user" : "";
    EXPECT_EQ(SendBaroSms("", "m", "1", "2", "n", ""), "바로빌 서비스에 가입되어있지 않습니다.");
  }
  EXPECT_EQ(etax::MainSmsClient(), nullptr);
  EXPECT_TRUE(server->Requests().isEmpty());
}

}  // namespace
