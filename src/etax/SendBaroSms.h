#pragma once
// Sends one text message through the text-message service under the company's membership.
#include <QString>
#include <memory>

#include "etax/BaroService_SMS.h"

namespace etax {
// The main window's text-message client: made by the first send, kept for the rest of the run.
std::unique_ptr<BaroService_SMS>& MainSmsClient();
}  // namespace etax

// The text printed when the company has not joined the service.
inline const QString kBaroNotMember = QStringLiteral("바로빌 서비스에 가입되어있지 않습니다.");

// Returns an empty text when the service accepted the message, otherwise the error text: the service's
// code, CR LF CR LF and its text for the code, or kBaroNotMember when the company has no membership.
// A fault of the service, and an answer that is not a number, are raised to the caller
// (net::SoapFault, std::runtime_error).
QString SendBaroSms(const QString& unused1, const QString& message, const QString& fromNumber,
                    const QString& toNumber, const QString& toName, const QString& unused2);
