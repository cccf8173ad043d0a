/*
 * Binds the text-message operations to the shared base client. Each method packs its parameters
 * into argument elements, named and ordered as the service expects, and passes them with the
 * operation's exact name to one of the base readers (Text, Integer, Record or List), which post to
 * /SMS.asmx and convert the answer. Each method is a single round trip.
 */
#include "etax/BaroService_SMS.h"

namespace etax {

// The host setting is read when this client is built and passed on as its URL.
BaroService_SMS::BaroService_SMS() : BaroService_SMS(BaroServiceUrl()) {}

// Contact is listed because the shared GetCorpMemberContacts answers Contact records through this
// client too, and SMSMessage covers the three message queries. The names follow the mapping text's
// order, as the base constructor expects.
BaroService_SMS::BaroService_SMS(const QString& serviceUrl)
    : BaroServiceClient(serviceUrl, QStringLiteral("/SMS.asmx"), QStringLiteral("BaroService_SMS"),
                        {"Contact", "SMSMessage"}, std::make_unique<Ftry_BS_SMS>()) {}

QString BaroService_SMS::SendSMSMessage(const QString& str_CERTKEY, const QString& str_CorpNum,
                                        const QString& str_SenderID, const QString& str_FromNumber,
                                        const QString& str_ToName, const QString& str_ToNumber,
                                        const QString& str_Contents, const QString& str_SendDT,
                                        const QString& str_RefKey) {
  // Nine elements in the service's order. An empty SendDT or RefKey still goes as an empty
  // element, so the request carries all nine.
  return Text("SendSMSMessage", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                 Str("SenderID", str_SenderID), Str("FromNumber", str_FromNumber),
                                 Str("ToName", str_ToName), Str("ToNumber", str_ToNumber),
                                 Str("Contents", str_Contents), Str("SendDT", str_SendDT), Str("RefKey", str_RefKey)});
}

qint32 BaroService_SMS::GetSMSSendState(const QString& str_CERTKEY, const QString& str_CorpNum,
                                        const QString& str_SendKey) {
  return Integer("GetSMSSendState",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("SendKey", str_SendKey)});
}

QString BaroService_SMS::GetSMSHistoryURL(const QString& str_CERTKEY, const QString& str_CorpNum,
                                          const QString& str_ID, const QString& str_PWD) {
  return Text("GetSMSHistoryURL", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("ID", str_ID),
                                   Str("PWD", str_PWD)});
}

std::shared_ptr<SMSMessage> BaroService_SMS::GetSMSSendMessage(const QString& str_CERTKEY,
                                                               const QString& str_CorpNum,
                                                               const QString& str_SendKey) {
  // Null when the service answers no message for the key. An answer of another type raises
  // SoapFault before the cast.
  return Record<SMSMessage>("GetSMSSendMessage",
                            {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("SendKey", str_SendKey)});
}

QList<std::shared_ptr<SMSMessage>> BaroService_SMS::GetSMSSendMessages(const QString& str_CERTKEY,
                                                                       const QString& str_CorpNum,
                                                                       const QStringList& ar_SendKeyList) {
  // Each key becomes one <string> inside SendKeyList. The messages come back in the service's
  // order, and the list is empty when none are answered.
  return List<SMSMessage>("GetSMSSendMessages", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                                 Ar("SendKeyList", ar_SendKeyList)});
}

QList<std::shared_ptr<SMSMessage>> BaroService_SMS::GetSMSSendMessagesByRefKey(const QString& str_CERTKEY,
                                                                               const QString& str_CorpNum,
                                                                               const QString& str_RefKey) {
  // A single RefKey gives a list, not one record. It is empty when the service answers none.
  return List<SMSMessage>("GetSMSSendMessagesByRefKey",
                          {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("RefKey", str_RefKey)});
}

qint32 BaroService_SMS::CancelReservedSMSMessage(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                 const QString& str_SendKey) {
  // A negative answer is the service's error code and is returned, not raised.
  return Integer("CancelReservedSMSMessage",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("SendKey", str_SendKey)});
}

}  // namespace etax
