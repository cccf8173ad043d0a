#pragma once
// Push notices to the member drivers' vehicle app through the service's push web service, and the URL
// encoders of the program.
#include <QString>

namespace messaging {

// Scheme and host of the push web service: Setting.ini [서버] 푸시서버; empty when not set (nothing is sent).
QString PushServiceUrl();
// How long one push request may take.
constexpr int kPushTimeoutSeconds = 15;

// The text's code page 949 bytes: digits and ASCII letters kept, a blank as "+", every other byte as "%"
// and two upper-case hexadecimal digits.
QString UrlEncodeAnsi(const QString& text);
// A value of a query to the service's pages: its code page 949 bytes, unreserved characters (letters,
// digits, "-", ".", "_", "~") kept, every other byte as "%XX".
QString PercentEncodeAnsi(const QString& text);
// The same rule as UrlEncodeAnsi over the text's UTF-8 bytes, for services that declare UTF-8.
QString UrlEncodeUtf8(const QString& text);
// Every byte of the text as "%" and two upper-case hexadecimal digits: its UTF-8 bytes, or with
// utf8 false its UTF-16 little-endian bytes.
QString PercentEncodeUtf8(const QString& text, bool utf8 = true);

// The request of one notice: "/send_push_order_private" with a sid, "/send_push_private" without; an
// empty text is sent as "새로운 메시지가 도착했습니다.". Every value is encoded.
QString PushRequestUrl(const QString& serviceUrl, const QString& userId, const QString& text, const QString& sid,
                       const QString& companyName);

// Sends one notice to the member (user id: the member's phone number) under the company name
// gCompanyName. False, with the reason in `error`, when the service could not be reached in time or
// answered with an error status.
bool SendPushMessage(const QString& userId, const QString& text, const QString& sid, QString* error = nullptr);

}  // namespace messaging
