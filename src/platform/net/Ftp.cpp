#include "platform/net/Ftp.h"

#include <curl/curl.h>

#include <QFile>
#include <QUrl>
#include <cstdio>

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
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* curl = curl_easy_init();
  if (!curl) return fail("FTP를 시작할 수 없습니다.");
  QUrl url;
  url.setScheme("ftp");
  url.setHost(account.host.trimmed());
  url.setPort(account.port);
  url.setPath(remotePath);
  const QByteArray u = url.toEncoded();
  const QByteArray user = account.user.toUtf8(), password = account.password.toUtf8();
  curl_easy_setopt(curl, CURLOPT_URL, u.constData());
  curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadFile);
  curl_easy_setopt(curl, CURLOPT_READDATA, &file);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
  curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(std::min(timeoutSeconds, 15)));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK) return fail(QString::fromUtf8(curl_easy_strerror(rc)));
  return true;
}

}  // namespace net
