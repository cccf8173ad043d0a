/*
 * Tests the HTTP helpers against a local fake server. Each test builds a FakeHttpServer whose
 * handler maps a request to a response, then checks both the reply and the requests the server
 * recorded. Cases cover text decoded from CP949, error status, timeout and refused connection
 * giving empty text or a failed reply, POST body and headers, file download, and loading the
 * transfer library by name.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/net/Curl.h"
#include "platform/net/Http.h"
#include "platform/text/Text.h"
#include "support/FakeHttpServer.h"
#include "support/LoadedMachine.h"

using testing_support::FakeHttpServer;
using testing_support::HttpRequest;
using testing_support::HttpResponse;

TEST(Http, TextIsDecodedFromCp949WholeAcrossReadBoundaries) {
  // Korean text that straddles many 256-byte pieces, served as CP949.
  QString page = QString(255, QChar('a')) + QStringLiteral("가나다라마바사") + QString(1000, QChar('b')) + QStringLiteral("끝");
  FakeHttpServer server([&](const HttpRequest&) { return HttpResponse{200, "text/html", text::ToCp949(page)}; });
  EXPECT_EQ(net::HttpGetText(server.Url("/ver.asp")), page);
  ASSERT_EQ(server.Requests().size(), 1);
  EXPECT_EQ(server.Requests()[0].path, "/ver.asp");
}

TEST(Http, ErrorStatusAndTimeoutGiveNothing) {
  FakeHttpServer server([](const HttpRequest& r) {
    if (r.path == "/slow") return HttpResponse{200, "text/html", "late", 3000};
    return HttpResponse{404, "text/html", "not found page"};
  });
  EXPECT_EQ(net::HttpGetText(server.Url("/missing")), "");
  // The same request answered at once measures the machine as it is now (the transfer library loaded).
  const qint64 answered = testing_support::MsOf([&] { EXPECT_FALSE(net::HttpGet(server.Url("/missing"), 1).ok); });
  net::HttpReply r;
  // The slow path's reply is held back well past the one-second limit passed here, so the limit
  // must end the request.
  const qint64 took = testing_support::MsOf([&] { r = net::HttpGet(server.Url("/slow"), 1); });
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_GE(took, 900);
  // The slow request must end near its limit, allowing for the time the answered request took.
  EXPECT_TRUE(testing_support::EndedInTime(took, 1000, answered));
  // Nothing listens on port 1 of the loopback address, so the connection is refused.
  EXPECT_EQ(net::HttpGetText("http://127.0.0.1:1/refused"), "");
}

TEST(Http, PostSendsBodyAndHeadersAndDownloadWritesTheFile) {
  FakeHttpServer server([](const HttpRequest& r) { return HttpResponse{200, "text/plain", "got:" + r.body}; });
  net::HttpReply r = net::HttpPost(server.Url("/p"), "a=1", {{"SOAPAction", "\"x\""}});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.body, "got:a=1");
  EXPECT_EQ(server.Requests()[0].Header("SOAPAction"), "\"x\"");
  QTemporaryDir dir;
  // The handler answers every request with "got:" plus its body, so a download with no body writes
  // exactly "got:".
  ASSERT_TRUE(net::DownloadFile(server.Url("/f"), dir.filePath("f.bin")));
  QFile f(dir.filePath("f.bin"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "got:");
}

TEST(Http, AMissingTransferLibraryIsReportedNotFatal) {
  QString why;
  EXPECT_EQ(net::LoadCurlFrom("libcurl-that-is-not-there.so.4", &why), nullptr);
  EXPECT_TRUE(why.contains("libcurl")) << why.toStdString();
  // The installed one loads.
  QString none;
  ASSERT_NE(net::Curl(&none), nullptr) << none.toStdString();
}
