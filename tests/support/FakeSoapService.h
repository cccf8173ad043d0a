#pragma once
// A SOAP 1.1 service on 127.0.0.1 for tests, standing in for the outside web services: it answers each
// operation it is called with from what the test gave for that operation (a result, a fault, a body of
// its own with any status, or silence) and records every call with its arguments.
#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "support/FakeHttpServer.h"

namespace testing_support {

struct SoapCall {
  QByteArray path;
  QByteArray soapAction;
  QString ns;          // namespace of the operation element
  QString operation;   // its local name
  QStringList names;   // the argument elements in order
  QStringList values;  // their texts
  QDomDocument document;
  QDomElement element;  // the operation element, for nested arguments
  QDomElement Argument(const QString& name) const;
};

class FakeSoapService {
 public:
  explicit FakeSoapService(QString ns = QStringLiteral("http://ws.baroservice.com/"));
  // Scheme and host: what the program's service-host setting takes.
  QString Url() const { return server_->Url(""); }

  // <op>Response/<op>Result holding the text (escaped) or the markup given.
  void Answer(const QString& op, const QString& text);
  void AnswerXml(const QString& op, const QByteArray& resultMarkup);
  // <op>Response holding the markup given (no result element unless it has one).
  void AnswerResponse(const QString& op, const QByteArray& responseMarkup);
  // A SOAP fault with the text, under status 500.
  void Fault(const QString& op, const QString& faultString);
  // A body of the test's own under any status (malformed replies, HTTP errors).
  void Raw(const QString& op, int status, const QByteArray& body);
  // No answer until the service is destroyed: the last call a test makes of it.
  void Silence(const QString& op);
  // <op>Response/<op>Result holding the markup the function makes of each call (on the service's own
  // thread), for answers that depend on the arguments or on how often the operation was called; a
  // function that sets the fault text answers that fault instead.
  using EachAnswer = std::function<QByteArray(const SoapCall& call, QString* fault)>;
  void AnswerEach(const QString& op, EachAnswer resultMarkup);
  // Answers every operation without an answer of its own (else a fault naming the operation).
  void AnswerOthers(const QString& text);

  QList<SoapCall> Calls() const;
  QStringList Operations() const;
  HttpRequest LastRequest() const { return server_->Requests().value(server_->Requests().size() - 1); }

  static QByteArray Envelope(const QByteArray& bodyMarkup);
  static QByteArray Escaped(const QString& text);

 private:
  HttpResponse Respond(const HttpRequest& r);
  HttpResponse Response(const QString& op, const QByteArray& responseMarkup) const;
  static HttpResponse FaultResponse(const QString& faultString);
  QString ns_;
  mutable std::mutex mutex_;
  QMap<QString, HttpResponse> answers_;
  QMap<QString, EachAnswer> each_;
  std::optional<QString> others_;
  std::unique_ptr<FakeHttpServer> server_;
};

}  // namespace testing_support
