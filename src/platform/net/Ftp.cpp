#include "platform/net/Ftp.h"

#include <QFile>
#include <QUrl>
#include <cstdio>

#include "platform/net/Curl.h"

namespace net {

namespace {

size_t ReadFile(char* buffer, size_t size, size_t n, void* user) {
  auto* f = static_cast<QFile*>(user);
  const qint64 got = f->read(buffer, static_cast<qint64>(size * n));
  return got < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(got);
}

}  // namespace

bool FtpUpload(const FtpAccount& account, const QString& remotePath, const QString& localPath, int timeoutSeconds,
               QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (account.host.trimmed().isEmpty()) return fail("FTP 서버가 설정되지 않았습니다.");
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
  QString why;
  const CurlApi* c = Curl(&why);
  if (!c) return fail(why);
  CURL* curl = c->easy_init();
  if (!curl) return fail("FTP를 시작할 수 없습니다.");
  QUrl url;
  url.setScheme("ftp");
  url.setHost(account.host.trimmed());
  url.setPort(account.port);
  url.setPath(remotePath);
  const QByteArray u = url.toEncoded();
  const QByteArray user = account.user.toUtf8(), password = account.password.toUtf8();
  c->easy_setopt(curl, CURLOPT_URL, u.constData());
  c->easy_setopt(curl, CURLOPT_USERNAME, user.constData());
  c->easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  c->easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  c->easy_setopt(curl, CURLOPT_READFUNCTION, ReadFile);
  c->easy_setopt(curl, CURLOPT_READDATA, &file);
  c->easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
  c->easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
  SetTransferLimits(*c, curl, timeoutSeconds);
  const CURLcode rc = c->easy_perform(curl);
  c->easy_cleanup(curl);
  if (rc != CURLE_OK) return fail(QString::fromUtf8(c->easy_strerror(rc)));
  return true;
}

}  // namespace net
