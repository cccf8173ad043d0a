/*
 * Runs blocking HTTP GET and POST calls through the libcurl functions that Curl() hands out, one
 * easy handle per call, and fills an HttpReply with the status, the body and an error text. A call
 * counts as failed when libcurl fails or the status is outside 200–299. HttpGetText and
 * DownloadFile build on HttpGet, decoding the body from code page 949 or saving it to a file.
 */
#include "platform/net/Http.h"

#include <QSaveFile>

#include "platform/net/Curl.h"
#include "platform/text/Text.h"

namespace net {
namespace {

// libcurl's write callback: appends each chunk to the QByteArray given as WRITEDATA. Returning the
// full count tells libcurl that every byte was taken; a smaller count would abort the transfer.
size_t Collect(char* data, size_t size, size_t n, void* user) {
  static_cast<QByteArray*>(user)->append(data, static_cast<qsizetype>(size * n));
  return size * n;
}

HttpReply Perform(const QString& url, const QByteArray* postBody,
                  const QList<QPair<QByteArray, QByteArray>>& headers, int timeoutSeconds, const QString& proxy = {}) {
  HttpReply reply;
  const CurlApi* c = Curl(&reply.error);
  if (!c) return reply;
  CURL* curl = c->easy_init();
  if (!curl) {
    reply.error = "HTTP를 시작할 수 없습니다.";
    return reply;
  }
  QByteArray u = url.toUtf8();
  c->easy_setopt(curl, CURLOPT_URL, u.constData());
  c->easy_setopt(curl, CURLOPT_USERAGENT, "verotan");
  c->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  c->easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  SetTransferLimits(*c, curl, timeoutSeconds);
  const QByteArray proxyAddress = proxy.toUtf8();
  if (proxy == kUserProxy) {
    // Without a proxy or exception list of its own, libcurl reads the environment's.
    c->easy_setopt(curl, CURLOPT_NOPROXY, static_cast<const char*>(nullptr));
  } else if (!proxy.isEmpty()) {
    c->easy_setopt(curl, CURLOPT_NOPROXY, "");
    c->easy_setopt(curl, CURLOPT_PROXY, proxyAddress.constData());
  }
  c->easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  c->easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  struct curl_slist* list = nullptr;
  QList<QByteArray> lines;
  for (const auto& h : headers) lines << h.first + ": " + h.second;
  for (const QByteArray& l : lines) list = c->slist_append(list, l.constData());
  // The replies must be fresh: no cache between us and the server.
  list = c->slist_append(list, "Cache-Control: no-cache");
  c->easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  if (postBody) {
    c->easy_setopt(curl, CURLOPT_POST, 1L);
    c->easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->constData());
    // libcurl does not copy POSTFIELDS, so the caller's body must outlive easy_perform. The
    // explicit size keeps bytes after a zero byte from being cut off.
    c->easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
  }
  CURLcode rc = c->easy_perform(curl);
  // Read even when the transfer failed; it stays 0 when no reply came. A 404 has rc == CURLE_OK,
  // so it ends up as the error "HTTP 404".
  c->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  if (rc != CURLE_OK) {
    reply.error = QString::fromUtf8(c->easy_strerror(rc));
  } else if (reply.status < 200 || reply.status >= 300) {
    reply.error = QString("HTTP %1").arg(reply.status);
  } else {
    reply.ok = true;
  }
  // Freed only after the perform, because libcurl reads the header list during the transfer.
  c->slist_free_all(list);
  c->easy_cleanup(curl);
  return reply;
}

}  // namespace

HttpReply HttpGet(const QString& url, int timeoutSeconds) { return Perform(url, nullptr, {}, timeoutSeconds); }

HttpReply HttpPost(const QString& url, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers,
                   int timeoutSeconds, const QString& proxy) {
  return Perform(url, &body, headers, timeoutSeconds, proxy);
}

QString HttpGetText(const QString& url, int timeoutSeconds) {
  HttpReply r = HttpGet(url, timeoutSeconds);
  if (!r.ok) return {};
  // The whole body is decoded at once, so a character split between two network reads stays whole.
  return text::FromCp949(r.body);
}

bool DownloadFile(const QString& url, const QString& path, int timeoutSeconds, QString* error) {
  HttpReply r = HttpGet(url, timeoutSeconds);
  if (!r.ok) {
    if (error) *error = r.error;
    return false;
  }
  QSaveFile f(path);
  // QSaveFile writes to a temporary file and renames it on commit, so a short or failed write
  // leaves the old file untouched.
  if (!f.open(QIODevice::WriteOnly) || f.write(r.body) != r.body.size() || !f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

}  // namespace net
