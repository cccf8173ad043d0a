#pragma once
// The client of the outside text-message web service: the two operations the message send uses.
// A fault the service answers is raised as net::SoapFault (number net::kObjectError, source the
// operation's name, description the fault text); any other failure gives an empty text.
#include <QString>
#include <memory>

#include "platform/net/Soap.h"

namespace etax {

// [서버] settings of the service, with the built-in values as defaults.
QString BaroServiceUrl();    // 바로빌주소: scheme and host of the web service
QString BaroCertKey();       // 바로빌인증키: the program's certificate key at the service
// The service namespace: fixed by the service, whatever host is used.
inline const QString kBaroNamespace = QStringLiteral("http://ws.baroservice.com/");

class BaroService_SMS {
 public:
  // Posts to <바로빌주소>/SMS.asmx.
  BaroService_SMS();
  explicit BaroService_SMS(const QString& serviceUrl);

  QString SendSMSMessage(const QString& CERTKEY, const QString& CorpNum, const QString& SenderID,
                         const QString& FromNumber, const QString& ToName, const QString& ToNumber,
                         const QString& Contents, const QString& SendDT, const QString& RefKey);
  QString GetErrString(const QString& CERTKEY, int ErrCode);

 private:
  net::SoapClient soap_;
};

}  // namespace etax
