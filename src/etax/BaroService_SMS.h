#pragma once
// The client of the outside text-message web service: its seven text-message operations, and the
// operations it shares with the tax-invoice service (BaroServiceClient), reaching the text-message
// service. Faults and failed calls are raised as net::SoapFault.
#include "etax/BaroServiceClient.h"

namespace etax {

class BaroService_SMS : public BaroServiceClient {
 public:
  // Posts to <바로빌주소>/SMS.asmx.
  BaroService_SMS();
  explicit BaroService_SMS(const QString& serviceUrl);

  QString SendSMSMessage(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_SenderID,
                         const QString& str_FromNumber, const QString& str_ToName, const QString& str_ToNumber,
                         const QString& str_Contents, const QString& str_SendDT, const QString& str_RefKey);
  qint32 GetSMSSendState(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_SendKey);
  QString GetSMSHistoryURL(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_ID,
                           const QString& str_PWD);
  std::shared_ptr<SMSMessage> GetSMSSendMessage(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                const QString& str_SendKey);
  QList<std::shared_ptr<SMSMessage>> GetSMSSendMessages(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                        const QStringList& ar_SendKeyList);
  QList<std::shared_ptr<SMSMessage>> GetSMSSendMessagesByRefKey(const QString& str_CERTKEY,
                                                                const QString& str_CorpNum,
                                                                const QString& str_RefKey);
  qint32 CancelReservedSMSMessage(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_SendKey);
  // Ping to GetCashChargeURL: BaroServiceClient.
};

}  // namespace etax
