#pragma once
// A small HTTP/1.0 server on 127.0.0.1 in its own thread, answering GET requests from a fixed table.
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

class FakeHttpServer {
 public:
  FakeHttpServer();
  ~FakeHttpServer();
  // The page served at a path ("/autoup/ZUK/ver.asp"); paths not set answer 404.
  void Set(const QString& path, const QByteArray& body);
  QString BaseUrl() const { return QString("http://127.0.0.1:%1").arg(port_); }
  QStringList Requests();

 private:
  void Run();
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  QMutex mutex_;
  QHash<QString, QByteArray> pages_;
  QStringList requests_;
  std::thread thread_;
};
