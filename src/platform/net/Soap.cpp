/*
 * Builds SOAP 1.1 request envelopes, reads reply envelopes, and joins the two in SoapClient::Call
 * around one HTTP post. SoapEnvelope writes the arguments recursively through WriteNode under the
 * operation element. ParseSoapReply finds elements by local name alone, so any prefix the service
 * uses still matches. Call reads any non-empty body even when the HTTP status failed, so a fault
 * sent with an error status is still reported as a fault.
 */
#include "platform/net/Soap.h"

#include <QDomDocument>
#include <QXmlStreamWriter>

namespace net {
namespace {

const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// Matches on local name only, ignoring namespace and prefix. This works only because the document
// is parsed namespace-aware; otherwise localName is empty. Returns a null element when no child
// matches.
QDomElement FirstChildElement(const QDomNode& parent, const QString& localName) {
  for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    if (e.localName() == localName) return e;
  return {};
}

// A plain node becomes one text element, even when its text is empty. A nested node writes its
// children in list order and ignores its own text.
void WriteNode(QXmlStreamWriter& w, const QString& ns, const SoapNode& n) {
  if (!n.nested) {
    w.writeTextElement(ns, n.name, n.text);
    return;
  }
  w.writeStartElement(ns, n.name);
  for (const SoapNode& child : n.children) WriteNode(w, ns, child);
  w.writeEndElement();
}

}  // namespace

SoapFault::SoapFault(const QString& source, const QString& faultCode, const QString& faultString)
    : std::runtime_error(faultString.toStdString()), source_(source), faultCode_(faultCode), faultString_(faultString) {}

QByteArray SoapEnvelope(const QString& ns, const QString& operation, const SoapArgs& args) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartDocument();
  // The prefix is declared before the first element, so Envelope and Body come out as
  // soap:Envelope and soap:Body.
  w.writeNamespace(kEnvelopeNs, "soap");
  w.writeStartElement(kEnvelopeNs, "Envelope");
  w.writeStartElement(kEnvelopeNs, "Body");
  // The service namespace is the default from inside Body down, so the operation and its arguments
  // carry no prefix.
  w.writeDefaultNamespace(ns);
  w.writeStartElement(ns, operation);
  // Every argument goes, empty ones as empty elements: the service counts them by name and place.
  for (const SoapNode& a : args) WriteNode(w, ns, a);
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
  return out;
}

SoapReply ParseSoapReply(const QByteArray& body, const QString& operation) {
  SoapReply reply;
  QDomDocument doc;
  QString parseError;
  // Namespace processing is on so that FirstChildElement can match local names.
  if (!doc.setContent(body, true, &parseError)) {
    reply.error = QString("응답을 읽을 수 없습니다: %1").arg(parseError);
    return reply;
  }
  QDomElement envelope = doc.documentElement();
  QDomElement soapBody = FirstChildElement(envelope, "Body");
  if (envelope.localName() != "Envelope" || soapBody.isNull()) {
    reply.error = "SOAP 응답이 아닙니다.";
    return reply;
  }
  QDomElement fault = FirstChildElement(soapBody, "Fault");
  if (!fault.isNull()) {
    reply.fault = true;
    reply.faultCode = FirstChildElement(fault, "faultcode").text().trimmed();
    reply.faultString = FirstChildElement(fault, "faultstring").text();
    // A fault without a faultcode still gets a non-empty code, so SoapFault::answeredFault treats
    // it as an answered fault.
    if (reply.faultCode.isEmpty()) reply.faultCode = "soap:Server";
    return reply;
  }
  QDomElement response = FirstChildElement(soapBody, operation + "Response");
  if (response.isNull()) {
    reply.error = QString("%1 응답이 없습니다.").arg(operation);
    return reply;
  }
  QDomElement result = FirstChildElement(response, operation + "Result");
  // If the response has no element named <operation>Result, its first child element is used
  // instead. A response with no child elements leaves result empty and resultElement null.
  if (result.isNull()) result = response.firstChildElement();
  reply.result = result.isNull() ? QString() : result.text();
  reply.resultElement = result;
  reply.document = doc;
  reply.ok = true;
  return reply;
}

SoapClient::SoapClient(QString endpoint, QString ns, int timeoutSeconds, QString proxy)
    : endpoint_(std::move(endpoint)), ns_(std::move(ns)), timeoutSeconds_(timeoutSeconds), proxy_(std::move(proxy)) {}

SoapReply SoapClient::Call(const QString& operation, const SoapArgs& args) const {
  QByteArray envelope = SoapEnvelope(ns_, operation, args);
  QByteArray action = '"' + (ns_ + operation).toUtf8() + '"';
  HttpReply http = HttpPost(endpoint_, envelope,
                            {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", action}}, timeoutSeconds_,
                            proxy_);
  // A fault comes with status 500; its envelope is read all the same.
  if (http.body.isEmpty()) {
    SoapReply r;
    // Uses the transport's error text when it has one, otherwise a plain empty-reply message.
    r.error = http.error.isEmpty() ? QString("빈 응답입니다.") : QString("응답이 없습니다: %1").arg(http.error);
    return r;
  }
  SoapReply r = ParseSoapReply(http.body, operation);
  // A fault is kept whatever the HTTP status. A readable non-fault reply that came with a failed
  // status becomes an error, so ok is never true after a failed post.
  if (!r.fault && !http.ok) {
    r.ok = false;
    r.error = QString("응답이 올바르지 않습니다: %1").arg(http.error);
  }
  return r;
}

}  // namespace net
