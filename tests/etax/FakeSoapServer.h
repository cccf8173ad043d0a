#pragma once
// A small HTTP server on 127.0.0.1 in a thread of its own: records every request and answers each
// with what the test's responder returns (status and body).
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <atomic>
#include <functional>
#include <thread>

namespace testing_support {

struct FakeRequest {
  QByteArray method;
  QByteArray path;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  QByteArray Header(const QByteArray& name) const;
};

struct FakeResponse {
  int status = 200;
  QByteArray body;
};

class FakeSoapServer {
 public:
  explicit FakeSoapServer(std::function<FakeResponse(const FakeRequest&)> responder);
  ~FakeSoapServer();
  int port() const { return port_; }
  QByteArray url() const { return "http://127.0.0.1:" + QByteArray::number(port_); }
  QList<FakeRequest> requests() const;

 private:
  void Serve();
  std::function<FakeResponse(const FakeRequest&)> responder_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable QMutex mutex_;
  QList<FakeRequest> requests_;
  std::thread thread_;
};

}  // namespace testing_support
