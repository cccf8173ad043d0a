#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: answers each request from a handler, in its own thread,
// so that blocking client calls on the test's thread get their reply.
#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace testing_support {

struct HttpRequest {
  QByteArray method;
  QByteArray path;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  QByteArray Header(const QByteArray& name) const;
};

struct HttpResponse {
  int status = 200;
  QByteArray contentType = "text/html";
  QByteArray body;
  int delayMs = 0;  // wait before answering (time-out tests)
};

class FakeHttpServer {
 public:
  explicit FakeHttpServer(std::function<HttpResponse(const HttpRequest&)> handler);
  // A server that answers every request with the page `html`.
  explicit FakeHttpServer(const QByteArray& html);
  ~FakeHttpServer();
  int port() const { return port_; }
  QString Url(const QString& path) const { return QString("http://127.0.0.1:%1%2").arg(port_).arg(path); }
  QList<HttpRequest> Requests() const;
  // Whether a request for `path` has come (a page's script can tell it has run).
  bool Asked(const QByteArray& path) const;

 private:
  void Serve();
  std::function<HttpResponse(const HttpRequest&)> handler_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  QList<HttpRequest> requests_;
};

}  // namespace testing_support
