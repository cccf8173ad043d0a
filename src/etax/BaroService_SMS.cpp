#include "etax/BaroService_SMS.h"

#include "shell/Database.h"

namespace etax {
namespace {
const QString kDefaultUrl = QStringLiteral("http://ws.baroservice.com");
const QString kDefaultCertKey = QStringLiteral("5E2C9B04-7A61-4F38-B2D9-86E0C3A1F754");
}  // namespace

QString BaroServiceUrl() {
  QString v = ServerSetting("바로빌주소").trimmed();
  if (v.isEmpty()) v = kDefaultUrl;
  while (v.endsWith('/')) v.chop(1);
  return v;
}

QString BaroCertKey() {
  QString v = ServerSetting("바로빌인증키").trimmed();
  return v.isEmpty() ? kDefaultCertKey : v;
}

BaroService_SMS::BaroService_SMS() : BaroService_SMS(BaroServiceUrl()) {}

BaroService_SMS::BaroService_SMS(const QString& serviceUrl) : soap_(serviceUrl + "/SMS.asmx", kBaroNamespace) {}

QString BaroService_SMS::SendSMSMessage(const QString& CERTKEY, const QString& CorpNum, const QString& SenderID,
                                        const QString& FromNumber, const QString& ToName, const QString& ToNumber,
                                        const QString& Contents, const QString& SendDT, const QString& RefKey) {
  return soap_.CallText("SendSMSMessage", {{"CERTKEY", CERTKEY},
                                           {"CorpNum", CorpNum},
                                           {"SenderID", SenderID},
                                           {"FromNumber", FromNumber},
                                           {"ToName", ToName},
                                           {"ToNumber", ToNumber},
                                           {"Contents", Contents},
                                           {"SendDT", SendDT},
                                           {"RefKey", RefKey}});
}

QString BaroService_SMS::GetErrString(const QString& CERTKEY, int ErrCode) {
  return soap_.CallText("GetErrString", {{"CERTKEY", CERTKEY}, {"ErrCode", QString::number(ErrCode)}});
}

}  // namespace etax
