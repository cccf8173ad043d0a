/*
 * Turns each HTTP request that the server thread receives into a SoapCall and answers it from what
 * the test set for that operation's name. The setters and Respond share answers_, each_ and
 * others_ under mutex_. For one operation, a function set by AnswerEach is tried first, then a
 * fixed reply, then the text for other operations, and otherwise a client fault. Calls parses the
 * server's recorded requests again each time, so it lists them in arrival order, including any
 * still waiting on a delayed answer.
 */
#include "support/FakeSoapService.h"

namespace testing_support {

namespace {

// Body is matched by local name, so any envelope prefix works; the result is its first child
// element, or a null element when there is none.
QDomElement OperationElement(const QDomDocument& doc) {
  for (QDomElement body = doc.documentElement().firstChildElement(); !body.isNull(); body = body.nextSiblingElement())
    if (body.localName() == "Body") return body.firstChildElement();
  return {};
}

SoapCall ParseCall(const HttpRequest& r) {
  SoapCall c;
  c.path = r.path;
  c.soapAction = r.Header("SOAPAction");
  // Namespace processing is on, so localName and namespaceURI are filled. A body that does not
  // parse leaves the element null and the operation empty.
  c.document.setContent(r.body, true);
  c.element = OperationElement(c.document);
  c.operation = c.element.localName();
  c.ns = c.element.namespaceURI();
  for (QDomElement a = c.element.firstChildElement(); !a.isNull(); a = a.nextSiblingElement()) {
    c.names << a.localName();
    c.values << a.text();
  }
  return c;
}

}  // namespace

// Only direct children of the operation element are searched, and the first with that local name
// wins.
QDomElement SoapCall::Argument(const QString& name) const {
  for (QDomElement a = element.firstChildElement(); !a.isNull(); a = a.nextSiblingElement())
    if (a.localName() == name) return a;
  return {};
}

FakeSoapService::FakeSoapService(QString ns) : ns_(std::move(ns)) {
  // server_ is the last member, so it is destroyed first and its thread is joined before the maps
  // that Respond reads are gone.
  server_ = std::make_unique<FakeHttpServer>([this](const HttpRequest& r) { return Respond(r); });
}

QByteArray FakeSoapService::Envelope(const QByteArray& bodyMarkup) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>" +
         bodyMarkup + "</soap:Body></soap:Envelope>";
}

QByteArray FakeSoapService::Escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

void FakeSoapService::Answer(const QString& op, const QString& text) { AnswerXml(op, Escaped(text)); }

void FakeSoapService::AnswerXml(const QString& op, const QByteArray& resultMarkup) {
  // For example, op "GetX" with text "a<b" becomes "<GetXResult>a&lt;b</GetXResult>", which
  // Response wraps in "<GetXResponse xmlns=ns_>" inside the envelope.
  AnswerResponse(op, "<" + op.toUtf8() + "Result>" + resultMarkup + "</" + op.toUtf8() + "Result>");
}

void FakeSoapService::AnswerResponse(const QString& op, const QByteArray& responseMarkup) {
  const HttpResponse answer = Response(op, responseMarkup);
  std::lock_guard<std::mutex> lock(mutex_);
  // Each setter clears the operation from the other map, so whatever was set last for an operation
  // is what answers it.
  each_.remove(op);
  answers_[op] = answer;
}

HttpResponse FakeSoapService::Response(const QString& op, const QByteArray& responseMarkup) const {
  const QByteArray o = op.toUtf8();
  return {200, "text/xml; charset=utf-8",
          Envelope("<" + o + "Response xmlns=\"" + ns_.toUtf8() + "\">" + responseMarkup + "</" + o + "Response>")};
}

void FakeSoapService::AnswerEach(const QString& op, EachAnswer resultMarkup) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.remove(op);
  each_[op] = std::move(resultMarkup);
}

HttpResponse FakeSoapService::FaultResponse(const QString& faultString) {
  return {500, "text/xml; charset=utf-8",
          Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" + Escaped(faultString) +
                   "</faultstring></soap:Fault>")};
}

void FakeSoapService::Fault(const QString& op, const QString& faultString) {
  std::lock_guard<std::mutex> lock(mutex_);
  each_.remove(op);
  answers_[op] = FaultResponse(faultString);
}

void FakeSoapService::Raw(const QString& op, int status, const QByteArray& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  each_.remove(op);
  answers_[op] = {status, "text/html", body};
}

void FakeSoapService::Silence(const QString& op) {
  std::lock_guard<std::mutex> lock(mutex_);
  each_.remove(op);
  // Ten minutes of delay. The server's destructor sets stop_, which ends this wait early.
  answers_[op] = {200, "text/xml", {}, 10 * 60 * 1000};
}

void FakeSoapService::AnswerOthers(const QString& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  others_ = text;
}

HttpResponse FakeSoapService::Respond(const HttpRequest& r) {
  const SoapCall call = ParseCall(r);
  const QString& op = call.operation;
  EachAnswer each;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The function is copied out and then called without the lock, so a slow function does not
    // hold up the test's setters.
    each = each_.value(op);
  }
  if (each) {
    QString fault;
    const QByteArray result = each(call, &fault);
    if (!fault.isEmpty()) return FaultResponse(fault);
    const QByteArray o = op.toUtf8();
    return Response(op, "<" + o + "Result>" + result + "</" + o + "Result>");
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (answers_.contains(op)) return answers_.value(op);
  const QByteArray o = op.toUtf8();
  if (others_)
    return {200, "text/xml; charset=utf-8",
            Envelope("<" + o + "Response xmlns=\"" + ns_.toUtf8() + "\"><" + o + "Result>" + Escaped(*others_) + "</" +
                     o + "Result></" + o + "Response>")};
  // With no answer of any kind, the reply is a soap:Client fault under 500 naming the operation,
  // for example "no answer for GetX".
  return {500, "text/xml; charset=utf-8",
          Envelope("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>no answer for " + o +
                   "</faultstring></soap:Fault>")};
}

QList<SoapCall> FakeSoapService::Calls() const {
  QList<SoapCall> out;
  for (const HttpRequest& r : server_->Requests()) out << ParseCall(r);
  return out;
}

QStringList FakeSoapService::Operations() const {
  QStringList out;
  for (const SoapCall& c : Calls()) out << c.operation;
  return out;
}

}  // namespace testing_support
