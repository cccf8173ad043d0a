#pragma once
// HTTP over libcurl: blocking calls with a time-out; an HTTP error status counts as a failure.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace net {

struct HttpReply {
  bool ok = false;          // transfer done and status 2xx
  long status = 0;          // HTTP status, 0 when no reply came
  QByteArray body;
  QString error;            // what went wrong, for a message
};

constexpr int kDefaultTimeoutSeconds = 30;

// A POST's proxy: empty goes straight to the server, as every other transfer does; kUserProxy takes the
// proxy of the user's environment (http_proxy, no_proxy); anything else is the proxy's address.
inline const QString kUserProxy = QStringLiteral("<CURRENT_USER>");

HttpReply HttpGet(const QString& url, int timeoutSeconds = kDefaultTimeoutSeconds);
HttpReply HttpPost(const QString& url, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers,
                   int timeoutSeconds = kDefaultTimeoutSeconds, const QString& proxy = {});

// The body of a page decoded from code page 949, or empty text when nothing could be fetched.
QString HttpGetText(const QString& url, int timeoutSeconds = kDefaultTimeoutSeconds);

// Downloads to a file (written whole or not at all); false when it failed.
bool DownloadFile(const QString& url, const QString& path, int timeoutSeconds = 120, QString* error = nullptr);

}  // namespace net
