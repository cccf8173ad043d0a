#pragma once
// Pages served from a fixed table by the shared test server; paths not set answer 404.
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>

#include "support/FakeHttpServer.h"

class FakeHttpServer {
 public:
  FakeHttpServer()
      : server_(std::make_unique<testing_support::FakeHttpServer>([this](const testing_support::HttpRequest& r) {
          QMutexLocker lock(&mutex_);
          QString path = QString::fromUtf8(r.path);
          if (!pages_.contains(path)) return testing_support::HttpResponse{404, "text/html", "not found"};
          return testing_support::HttpResponse{200, "application/octet-stream", pages_.value(path)};
        })) {}
  ~FakeHttpServer() { server_.reset(); }
  void Set(const QString& path, const QByteArray& body) {
    QMutexLocker lock(&mutex_);
    pages_.insert(path, body);
  }
  QString BaseUrl() const { return QString("http://127.0.0.1:%1").arg(server_->port()); }
  QStringList Requests() const {
    QStringList paths;
    for (const auto& r : server_->Requests()) paths << QString::fromUtf8(r.path);
    return paths;
  }

 private:
  QMutex mutex_;
  QHash<QString, QByteArray> pages_;
  std::unique_ptr<testing_support::FakeHttpServer> server_;
};
