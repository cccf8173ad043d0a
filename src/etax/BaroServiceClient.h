#pragma once
// The frame both clients of the outside tax-invoice and text-message service follow: one SOAP 1.1
// client (document/literal) posting to the service's host, the mapping of the service's types to the
// record classes through the client's object factory, and the operations both services offer.
//
// Every operation sends all its arguments in order, empty texts as empty elements, and converts the
// answer to its result. A fault the service answers, and a call that gives no readable answer (no
// answer within the time-out, an HTTP error, a reply that cannot be read or converted), are raised as
// net::SoapFault: number net::kObjectError, the operation's name as source, the fault text or the reason
// as description. The service's own error codes (answers below 0) are answers, not errors.
// Nothing here keeps anything between calls, shows a message or writes a log.
#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "etax/ServiceRecords.h"
#include "platform/net/Soap.h"

namespace etax {

// [서버] settings of the service, with the built-in values as defaults.
QString BaroServiceUrl();     // 바로빌주소: scheme and host of the web service
QString BaroCertKey();        // 바로빌인증키: the program's certificate key, passed as every CERTKEY
QString BaroProxy();          // 바로빌프록시: "<CURRENT_USER>" (the environment's proxy) or a proxy's address
int BaroTimeoutSeconds();     // 바로빌제한시간: seconds a call may take
QString BaroPartnerCorpNum(); // 바로빌파트너사업자: the business number the program asks under as partner
// The service namespace: fixed by the service, whatever host is used.
inline const QString kBaroNamespace = QStringLiteral("http://ws.baroservice.com/");

// Argument elements, by the type prefixes of the operations' parameters.
net::SoapNode Str(const char* name, const QString& value);
net::SoapNode Lng(const char* name, qint32 value);
net::SoapNode Bln(const char* name, bool value);
net::SoapNode Ar(const char* name, const QStringList& texts);  // each text as a <string> element
net::SoapNode Obj(const char* name, const std::shared_ptr<ServiceRecord>& record);

class BaroServiceClient {
 public:
  virtual ~BaroServiceClient();
  BaroServiceClient(const BaroServiceClient&) = delete;
  BaroServiceClient& operator=(const BaroServiceClient&) = delete;

  // The mapping text: the service's types that travel as the record classes of the same name.
  const QString& MappingText() const { return mappingText_; }
  const net::SoapClient& Soap() const { return soap_; }

  // ---- the operations both services offer ----
  void Ping();
  qint32 CheckCorpIsMember(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_CheckCorpNum);
  QList<std::shared_ptr<Contact>> GetCorpMemberContacts(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                        const QString& str_CheckCorpNum);
  qint32 CheckChargeable(const QString& str_CERTKEY, const QString& str_CorpNum, qint32 lng_CType, qint32 lng_DocType);
  double GetBalanceCostAmount(const QString& str_CERTKEY, const QString& str_CorpNum);
  QString GetLoginURL(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_ID,
                      const QString& str_PWD);
  qint32 RegistCorp(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_CorpName,
                    const QString& str_CEOName, const QString& str_BizType, const QString& str_BizClass,
                    const QString& str_PostNum, const QString& str_Addr1, const QString& str_Addr2,
                    const QString& str_MemberName, const QString& str_JuminNum, const QString& str_ID,
                    const QString& str_PWD, const QString& str_Grade, const QString& str_TEL, const QString& str_HP,
                    const QString& str_Email);
  qint32 AddUserToCorp(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MemberName,
                       const QString& str_JuminNum, const QString& str_ID, const QString& str_PWD,
                       const QString& str_Grade, const QString& str_TEL, const QString& str_HP,
                       const QString& str_Email);
  qint32 UpdateCorpInfo(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_CorpName,
                        const QString& str_CEOName, const QString& str_BizType, const QString& str_BizClass,
                        const QString& str_PostNum, const QString& str_Addr1, const QString& str_Addr2);
  qint32 UpdateUserInfo(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_ID,
                        const QString& str_MemberName, const QString& str_JuminNum, const QString& str_TEL,
                        const QString& str_HP, const QString& str_Email, const QString& str_Grade);
  qint32 UpdateUserPWD(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_ID,
                       const QString& str_newPWD);
  qint32 ChangeCorpManager(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_newManagerID);
  QString GetErrString(const QString& str_CERTKEY, qint32 lng_ErrCode);
  qint32 GetChargeUnitCost(const QString& str_CERTKEY, const QString& str_CorpNum, qint32 lng_ChargeCode);
  QString GetCashChargeURL(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_ID,
                           const QString& str_PWD);

 protected:
  // serviceUrl: scheme and host; path: the service's page on it ("/TI.asmx"); typeNames: the record
  // classes of the mapping text, in its order.
  BaroServiceClient(const QString& serviceUrl, const QString& path, const QString& serviceName,
                    const QStringList& typeNames, std::unique_ptr<IGCTMObjectFactory> factory);

  qint32 Integer(const char* operation, const net::SoapArgs& args);
  QString Text(const char* operation, const net::SoapArgs& args);
  double Double(const char* operation, const net::SoapArgs& args);
  void None(const char* operation, const net::SoapArgs& args);
  // No record when the service answered none.
  template <class R>
  std::shared_ptr<R> Record(const char* operation, const net::SoapArgs& args) {
    return std::static_pointer_cast<R>(ReadResultRecord(operation, args, R().TypeName()));
  }
  // The records in the service's order; empty when the service answered none.
  template <class R>
  QList<std::shared_ptr<R>> List(const char* operation, const net::SoapArgs& args) {
    QList<std::shared_ptr<R>> out;
    for (const auto& r : ReadResultList(operation, args, R().TypeName())) out << std::static_pointer_cast<R>(r);
    return out;
  }

 private:
  friend class MappedReader;
  net::SoapReply Call(const char* operation, const net::SoapArgs& args);
  std::shared_ptr<ServiceRecord> ReadResultRecord(const char* operation, const net::SoapArgs& args,
                                                  const QString& typeName);
  QList<std::shared_ptr<ServiceRecord>> ReadResultList(const char* operation, const net::SoapArgs& args,
                                                       const QString& typeName);
  // A record of the expected type read from its element (none for a nil element); throws when the
  // element holds another type or cannot be read.
  std::shared_ptr<ServiceRecord> ReadRecord(const QDomElement& e, const QString& typeName) const;
  [[noreturn]] static void RaiseServiceFault(const QString& source, const QString& faultCode,
                                             const QString& description);

  QString mappingText_;
  QDomDocument mapping_;
  std::unique_ptr<IGCTMObjectFactory> factory_;
  net::SoapClient soap_;
};

}  // namespace etax
