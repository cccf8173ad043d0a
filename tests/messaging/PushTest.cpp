// Push notices: the encoders, the request built for the push service, and the call against a local fake.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "messaging/Push.h"
#include "platform/sys/Sys.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "support/FakeHttpServer.h"

using testing_support::FakeHttpServer;
using testing_support::HttpResponse;

namespace {

// Only ASCII letters and digits stay as they are; a space becomes '+', and every other byte,
// including '.', '_' and '-', becomes %XX in upper-case hex, with a Korean character taking two
// code page 949 bytes.
TEST(PushEncoding, UrlEncodeAnsiKeepsLettersAndDigitsOnly) {
  EXPECT_EQ(messaging::UrlEncodeAnsi("a b-가"), "a+b%2D%B0%A1");
  EXPECT_EQ(messaging::UrlEncodeAnsi("\t"), "%09");
  EXPECT_EQ(messaging::UrlEncodeAnsi("Az09._&="), "Az09%2E%5F%26%3D");
  EXPECT_EQ(messaging::UrlEncodeAnsi(""), "");
  // Every byte is escaped, even a plain letter; with false as the second argument each character
  // gives two bytes, low byte first.
  EXPECT_EQ(messaging::PercentEncodeUtf8("가"), "%EA%B0%80");
  EXPECT_EQ(messaging::PercentEncodeUtf8("A"), "%41");
  EXPECT_EQ(messaging::PercentEncodeUtf8("A", false), "%41%00");
}

// An empty text is replaced by the default notice, and an empty sid picks send_push_private with
// no sid value, while a sid picks send_push_order_private and adds it.
TEST(PushEncoding, TheRequestNamesItsOperationAndEncodesEveryValue) {
  EXPECT_EQ(messaging::PushRequestUrl("http://h", "010&1", "", "", ""),
            "http://h/web.push/push.asmx/send_push_private?UserID=010%261&Cont=" +
                messaging::UrlEncodeAnsi("새로운 메시지가 도착했습니다.") + "&badgeCnt=0&CompName=");
  EXPECT_EQ(messaging::PushRequestUrl("http://h", "0101", "hi there", "s 1", "대한"),
            "http://h/web.push/push.asmx/send_push_order_private?UserID=0101&Cont=hi+there&badgeCnt=0&sid=s+1"
            "&CompName=%B4%EB%C7%D1");
}

TEST(PushService, SendsToTheConfiguredHostAndReportsFailures) {
  int status = 200;
  // status is captured by reference, so the same server can be made to answer 500 later.
  FakeHttpServer server([&status](const auto&) {
    HttpResponse r;
    r.status = status;
    r.body = "<string>OK</string>";
    return r;
  });
  QTemporaryDir dir;
  gSettingsPath = dir.filePath("Setting.ini");
  WriteIni("서버", "푸시서버", server.Url("/"), gSettingsPath);
  gCompanyName = "대한";
  // The setting ends with a slash, but the returned base has none, so the operation path is joined
  // with a single slash.
  EXPECT_EQ(messaging::PushServiceUrl(), server.Url(""));
  QString error;
  EXPECT_TRUE(messaging::SendPushMessage("01012345678", "배차 알림", "", &error));
  ASSERT_EQ(server.Requests().size(), 1);
  EXPECT_EQ(server.Requests()[0].method, "GET");
  EXPECT_EQ(QString::fromLatin1(server.Requests()[0].path),
            "/web.push/push.asmx/send_push_private?UserID=01012345678&Cont=" + messaging::UrlEncodeAnsi("배차 알림") +
                "&badgeCnt=0&CompName=%B4%EB%C7%D1");
  status = 500;
  EXPECT_FALSE(messaging::SendPushMessage("01012345678", "x", "", &error));
  EXPECT_FALSE(error.isEmpty());
  gCompanyName.clear();
  gSettingsPath.clear();
  // With no settings path there is no push server; the call fails with its own message, and the
  // request count stays at two.
  EXPECT_FALSE(messaging::SendPushMessage("01012345678", "x", "", &error)) << "no push server set: nothing sent";
  EXPECT_EQ(error, QStringLiteral("푸시서버가 설정되지 않았습니다."));
  EXPECT_EQ(server.Requests().size(), 2);
}

}  // namespace
