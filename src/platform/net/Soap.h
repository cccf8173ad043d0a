#pragma once
// A SOAP 1.1 client over HTTP: a document/literal envelope posted with its SOAPAction, the reply read
// with QDomDocument, and a SOAP fault turned into an error for the caller.
#include <QList>
#include <QPair>
#include <QString>
#include <stdexcept>

#include "platform/net/Http.h"

namespace net {

// The number of an error an outside object raises (the base of object-defined errors).
constexpr long kObjectError = -2147221504;

// A fault the service answered: raised to the caller of the operation.
class SoapFault : public std::runtime_error {
 public:
  SoapFault(const QString& source, const QString& faultCode, const QString& faultString);
  long number() const { return kObjectError; }
  const QString& source() const { return source_; }
  const QString& faultCode() const { return faultCode_; }
  const QString& description() const { return faultString_; }

 private:
  QString source_;
  QString faultCode_;
  QString faultString_;
};

// Arguments in the order the operation takes them: element name and text.
using SoapArgs = QList<QPair<QString, QString>>;

struct SoapReply {
  bool ok = false;          // a reply envelope with a result was read
  bool fault = false;       // the service answered a fault
  QString faultCode;
  QString faultString;
  QString result;           // text of the operation's result element
  QString error;            // what went wrong when there is neither a result nor a fault
};

// The request envelope of one operation: <op xmlns="ns"><arg>value</arg>...</op> in the SOAP body.
QByteArray SoapEnvelope(const QString& ns, const QString& operation, const SoapArgs& args);
// Reads a reply envelope: the fault, or the text of <operation>Result inside <operation>Response.
SoapReply ParseSoapReply(const QByteArray& body, const QString& operation);

class SoapClient {
 public:
  // endpoint: the address requests are posted to; ns: the service namespace (also the SOAPAction prefix).
  SoapClient(QString endpoint, QString ns, int timeoutSeconds = kDefaultTimeoutSeconds);
  const QString& endpoint() const { return endpoint_; }
  const QString& ns() const { return ns_; }

  // Posts one operation and reads its reply; never throws.
  SoapReply Call(const QString& operation, const SoapArgs& args) const;
  // The same, but a fault is raised as SoapFault with the operation as its source; any other failure
  // gives an empty text.
  QString CallText(const QString& operation, const SoapArgs& args) const;

 private:
  QString endpoint_;
  QString ns_;
  int timeoutSeconds_;
};

}  // namespace net
