/*
 * Sends push messages through the push service: the service address comes from the [서버] 푸시서버
 * setting without trailing slashes, the request path and query are built from the user, text,
 * optional sid and company name, and an HTTP GET with a timeout gives the result. Several encoders
 * turn texts into code page 949, UTF-8 or UTF-16 bytes for URLs.
 */
#include "messaging/Push.h"

#include "platform/net/Http.h"
#include "platform/text/Text.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace messaging {

namespace {
const char kHex[] = "0123456789ABCDEF";

// One byte as three characters, upper-case hex, e.g. 0xEA becomes "%EA".
QString PercentByte(unsigned char b) { return QString('%') + QChar(kHex[b >> 4]) + QChar(kHex[b & 15]); }
}  // namespace

QString PushServiceUrl() {
  QString v = ServerSetting("푸시서버").trimmed();
  while (v.endsWith('/')) v.chop(1);
  return v;
}

namespace {
QString UrlEncodeBytes(const QByteArray& bytes) {
  QString out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Only ASCII letters and digits pass through; a space becomes "+", anything else a percent
    // byte, so "a b-" becomes "a+b%2D".
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
      out += QChar(b);
    else if (b == ' ')
      out += '+';
    else
      out += PercentByte(b);
  }
  return out;
}
}  // namespace

// QByteArray::toPercentEncoding leaves letters, digits and "-._~" unencoded, unlike UrlEncodeAnsi.
QString PercentEncodeAnsi(const QString& text) { return QString::fromLatin1(text::ToCp949(text).toPercentEncoding()); }

QString UrlEncodeAnsi(const QString& text) { return UrlEncodeBytes(text::ToCp949(text)); }
QString UrlEncodeUtf8(const QString& text) { return UrlEncodeBytes(text.toUtf8()); }

QString PercentEncodeUtf8(const QString& text, bool utf8) {
  QByteArray bytes;
  if (utf8) {
    bytes = text.toUtf8();
  } else {
    for (const QChar ch : text) {
      // Each UTF-16 unit goes low byte first: U+AC00 becomes "%00%AC".
      bytes += static_cast<char>(ch.unicode() & 0xFF);
      bytes += static_cast<char>(ch.unicode() >> 8);
    }
  }
  QString out;
  for (const char c : bytes) out += PercentByte(static_cast<unsigned char>(c));
  return out;
}

QString PushRequestUrl(const QString& serviceUrl, const QString& userId, const QString& text, const QString& sid,
                       const QString& companyName) {
  const QString message = text.isEmpty() ? QStringLiteral("새로운 메시지가 도착했습니다.") : text;
  QString url = serviceUrl + "/web.push/push.asmx";
  // A non-empty sid selects the order endpoint and adds the sid parameter.
  url += sid.isEmpty() ? "/send_push_private" : "/send_push_order_private";
  url += "?UserID=" + UrlEncodeAnsi(userId) + "&Cont=" + UrlEncodeAnsi(message) + "&badgeCnt=0";
  if (!sid.isEmpty()) url += "&sid=" + UrlEncodeAnsi(sid);
  url += "&CompName=" + UrlEncodeAnsi(companyName);
  return url;
}

bool SendPushMessage(const QString& userId, const QString& text, const QString& sid, QString* error) {
  const QString service = PushServiceUrl();
  if (service.isEmpty()) {
    if (error) *error = QStringLiteral("푸시서버가 설정되지 않았습니다.");
    return false;
  }
  const net::HttpReply reply =
      net::HttpGet(PushRequestUrl(service, userId, text, sid, gCompanyName), kPushTimeoutSeconds);
  // When the reply carries no error text, the HTTP status stands in as the message.
  if (!reply.ok && error) *error = reply.error.isEmpty() ? QString("HTTP %1").arg(reply.status) : reply.error;
  return reply.ok;
}

}  // namespace messaging
