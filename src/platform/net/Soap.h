#pragma once
// A SOAP 1.1 client over HTTP: a document/literal envelope posted with its SOAPAction, the reply read
// with QDomDocument, and a SOAP fault or a failed call turned into an error for the caller.
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <stdexcept>

#include "platform/net/Http.h"

namespace net {

// The number of an error an outside object raises (the base of object-defined errors).
constexpr long kObjectError = -2147221504;

// A call that did not give its result, raised to the caller of the operation with the operation's name as
// its source: the service answered a fault (faultCode set), or the call failed without one (no answer, an
// HTTP error, a reply that cannot be read; faultCode empty).
class SoapFault : public std::runtime_error {
 public:
  SoapFault(const QString& source, const QString& faultCode, const QString& faultString);
  long number() const { return kObjectError; }
  const QString& source() const { return source_; }
  const QString& faultCode() const { return faultCode_; }
  const QString& description() const { return faultString_; }
  bool answeredFault() const { return !faultCode_.isEmpty(); }

 private:
  QString source_;
  QString faultCode_;
  QString faultString_;
};

// One element of a request: a text, or a record or list written as its child elements.
struct SoapNode {
  SoapNode(QString name = {}, QString text = {}) : name(std::move(name)), text(std::move(text)) {}
  static SoapNode Nested(QString name, QList<SoapNode> children) {
    SoapNode n(std::move(name));
    n.children = std::move(children);
    n.nested = true;
    return n;
  }
  QString name;
  QString text;
  QList<SoapNode> children;
  bool nested = false;
};

// Arguments in the order the operation takes them.
using SoapArgs = QList<SoapNode>;

struct SoapReply {
  bool ok = false;          // a reply envelope with the operation's response was read
  bool fault = false;       // the service answered a fault
  QString faultCode;
  QString faultString;
  QString result;           // text of the operation's result element
  QDomDocument document;    // the reply, which resultElement belongs to
  QDomElement resultElement;  // <operation>Result; null when the response has none
  QString error;            // what went wrong when there is neither a response nor a fault
};

// The request envelope of one operation: <op xmlns="ns"><arg>value</arg>...</op> in the SOAP body.
QByteArray SoapEnvelope(const QString& ns, const QString& operation, const SoapArgs& args);
// Reads a reply envelope: the fault, or <operation>Result inside <operation>Response.
SoapReply ParseSoapReply(const QByteArray& body, const QString& operation);

class SoapClient {
 public:
  // endpoint: the address requests are posted to; ns: the service namespace (also the SOAPAction prefix);
  // proxy: as HttpPost takes it.
  SoapClient(QString endpoint, QString ns, int timeoutSeconds = kDefaultTimeoutSeconds, QString proxy = {});
  const QString& endpoint() const { return endpoint_; }
  const QString& ns() const { return ns_; }
  int timeoutSeconds() const { return timeoutSeconds_; }

  // Posts one operation and reads its reply; never throws.
  SoapReply Call(const QString& operation, const SoapArgs& args) const;

 private:
  QString endpoint_;
  QString ns_;
  int timeoutSeconds_;
  QString proxy_;
};

}  // namespace net
