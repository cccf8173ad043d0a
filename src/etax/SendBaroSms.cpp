/*
 * Sends one text message through a single SMS client kept for the whole run, and turns the
 * service's numeric answer into an empty text on success or into the code with its description.
 */
#include "etax/SendBaroSms.h"

#include <cmath>
#include <stdexcept>

#include "shell/SharedState.h"

namespace etax {
std::unique_ptr<BaroService_SMS>& MainSmsClient() {
  static std::unique_ptr<BaroService_SMS> client;
  return client;
}
}  // namespace etax

QString SendBaroSms(const QString& /*unused1*/, const QString& message, const QString& fromNumber,
                    const QString& toNumber, const QString& toName, const QString& /*unused2*/) {
  // Without a membership nothing can be sent; the caller must learn that the notice did not go out.
  if (gBaroCorpNum.isEmpty() || gBaroUserId.isEmpty()) return kBaroNotMember;

  auto& client = etax::MainSmsClient();
  // The client is made only on the first send, so a run that never sends never builds it.
  if (!client) client = std::make_unique<etax::BaroService_SMS>();

  const QString certKey = etax::BaroCertKey();
  QString toDigits = toNumber;
  // Only the digits go to the service: "02-123-4567" becomes "021234567".
  toDigits.remove('-');
  const QString answer = client->SendSMSMessage(certKey, gBaroCorpNum, gBaroUserId, fromNumber, toName, toDigits,
                                                message, QString(), "sndf0501");
  bool ok = false;
  const double code = answer.trimmed().toDouble(&ok);
  if (!ok) throw std::runtime_error(QString("형식이 일치하지 않습니다: %1").arg(answer).toStdString());
  // The whole part decides: "-3.0" truncates to -3, an error, while 0 or any positive answer
  // counts as sent.
  const double whole = std::trunc(code);
  if (whole >= 0) return {};
  const int errCode = static_cast<int>(whole);
  return QString::number(errCode) + "\r\n\r\n" + client->GetErrString(certKey, errCode);
}
