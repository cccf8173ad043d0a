/*
 * Reads the service's server settings, falling back to their defaults when blank, and wraps a SOAP
 * client for the tax-invoice web services. Each operation builds argument nodes with Str, Lng,
 * Bln, Ar or Obj and goes through Call, which turns a SOAP fault or a failed transport into a
 * thrown net::SoapFault. The helpers Integer, Text, Double, ReadResultRecord and ReadResultList
 * then read the result. Records are read through the type mapping built in the constructor:
 * ReadRecord finds the type entry, the factory creates the record, and MappedReader fills its
 * fields by walking them, recursing for parties and line items. Parse problems raise the local
 * Unreadable, which each helper converts into a service fault, so they also reach callers as
 * net::SoapFault. Writer does the reverse for records sent as arguments.
 */
#include "etax/BaroServiceClient.h"

#include "shell/Database.h"

namespace etax {

// A blank setting uses the default. Trailing slashes are removed, so "host/" and "host//" both
// become "host".
QString BaroServiceUrl() {
  QString v = ServerSetting("바로빌주소").trimmed();
  if (v.isEmpty()) v = DefaultServerSetting("바로빌주소");
  while (v.endsWith('/')) v.chop(1);
  return v;
}

QString BaroCertKey() {
  const QString v = ServerSetting("바로빌인증키").trimmed();
  // A setting of only spaces counts as blank and gives the default.
  return v.isEmpty() ? DefaultServerSetting("바로빌인증키") : v;
}

QString BaroProxy() {
  const QString v = ServerSetting("바로빌프록시").trimmed();
  return v.isEmpty() ? DefaultServerSetting("바로빌프록시") : v;
}

int BaroTimeoutSeconds() {
  bool ok = false;
  const int v = ServerSetting("바로빌제한시간").trimmed().toInt(&ok);
  // A setting that is not a number, or is zero or negative, gives the default. For example, "0"
  // and "abc" both fall back.
  return ok && v > 0 ? v : DefaultServerSetting("바로빌제한시간").toInt();
}

QString BaroPartnerCorpNum() {
  const QString v = ServerSetting("바로빌파트너사업자").trimmed();
  return v.isEmpty() ? DefaultServerSetting("바로빌파트너사업자") : v;
}

namespace {

// The XML Schema instance namespace, which holds the nil and type attributes read below.
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// A reply that does not hold what the operation answers.
struct Unreadable {
  // Korean text that becomes the fault description.
  QString why;
};

bool IsNil(const QDomElement& e) {
  const QString nil = e.attributeNS(kXsi, QStringLiteral("nil"));
  // Both boolean spellings that XML Schema allows count as nil.
  return nil == QLatin1String("true") || nil == QLatin1String("1");
}

// Field names match element names without regard to letter case.
QDomElement ChildNamed(const QDomElement& parent, const char* name) {
  const QString wanted = QString::fromLatin1(name);
  // Returns the first match, or a null element when none is found. Readers treat a null element as
  // "leave the field as it is".
  for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
    if (c.localName().compare(wanted, Qt::CaseInsensitive) == 0) return c;
  return {};
}

qint32 ParseInt(const QString& text, const QString& what) {
  bool ok = false;
  const qint32 v = text.trimmed().toInt(&ok);
  // Surrounding spaces are allowed. The message quotes at most 40 characters of the text.
  if (!ok) throw Unreadable{QStringLiteral("%1의 값이 정수가 아닙니다: %2").arg(what, text.left(40))};
  return v;
}

class Writer : public FieldWalker {
 public:
  // One node per walked field, in walk order. This is the element order sent to the service.
  QList<net::SoapNode> out;
  void Text(const char* name, QString& value) override { out << net::SoapNode(QString::fromLatin1(name), value); }
  // Both integer widths go through Lng as decimal text.
  void Int(const char* name, qint32& value) override { out << Lng(name, value); }
  void Short(const char* name, qint16& value) override { out << Lng(name, value); }
  // A party that is none, and a list that is none, are left out.
  void Party(const char* name, std::shared_ptr<InvoiceParty>& value) override {
    if (value) out << Obj(name, value);
  }
  void Items(const char* name, std::optional<LineItems>& value) override {
    if (!value) return;
    QList<net::SoapNode> items;
    for (const auto& item : *value)
      if (item) items << Obj("TaxInvoiceTradeLineItem", item);
    out << net::SoapNode::Nested(QString::fromLatin1(name), items);
  }
};

}  // namespace

// Fills a record's fields from its element; nested records come through the client's mapping.
class MappedReader : public FieldWalker {
 public:
  // The reader only sets fields whose elements are present. Absent elements, and nil ints, keep
  // the record's current values.
  MappedReader(const BaroServiceClient& client, QDomElement e) : client_(client), e_(std::move(e)) {}
  void Text(const char* name, QString& value) override {
    const QDomElement c = ChildNamed(e_, name);
    // Nil is not checked for text, so a nil element sets the value to its text.
    if (!c.isNull()) value = c.text();
  }
  void Int(const char* name, qint32& value) override {
    const QDomElement c = ChildNamed(e_, name);
    if (!c.isNull() && !IsNil(c)) value = ParseInt(c.text(), QString::fromLatin1(name));
  }
  void Short(const char* name, qint16& value) override {
    // Starts from the current value, so an absent element keeps it. A value like 40000 throws.
    qint32 v = value;
    Int(name, v);
    if (v < -32768 || v > 32767) throw Unreadable{QStringLiteral("%1의 값이 범위를 벗어납니다.").arg(name)};
    value = static_cast<qint16>(v);
  }
  void Party(const char* name, std::shared_ptr<InvoiceParty>& value) override {
    const QDomElement c = ChildNamed(e_, name);
    // The party is read as "InvoiceParty". A nil element gives a null party.
    if (!c.isNull()) value = std::static_pointer_cast<InvoiceParty>(client_.ReadRecord(c, QStringLiteral("InvoiceParty")));
  }
  void Items(const char* name, std::optional<LineItems>& value) override {
    const QDomElement c = ChildNamed(e_, name);
    if (c.isNull() || IsNil(c)) return;
    LineItems items;
    // Each child element becomes a line item, whatever its name. A nil child becomes a null entry.
    for (QDomElement i = c.firstChildElement(); !i.isNull(); i = i.nextSiblingElement())
      items << std::static_pointer_cast<TaxInvoiceTradeLineItem>(
          client_.ReadRecord(i, QStringLiteral("TaxInvoiceTradeLineItem")));
    value = items;
  }

 private:
  // A reference only; each reader is a local inside ReadRecord and ends before it returns.
  const BaroServiceClient& client_;
  QDomElement e_;
};

net::SoapNode Str(const char* name, const QString& value) { return {QString::fromLatin1(name), value}; }
net::SoapNode Lng(const char* name, qint32 value) { return {QString::fromLatin1(name), QString::number(value)}; }
net::SoapNode Bln(const char* name, bool value) {
  return {QString::fromLatin1(name), value ? QStringLiteral("true") : QStringLiteral("false")};
}
// Each text is wrapped in its own "string" element inside the named node.
net::SoapNode Ar(const char* name, const QStringList& texts) {
  QList<net::SoapNode> items;
  for (const QString& t : texts) items << net::SoapNode(QStringLiteral("string"), t);
  return net::SoapNode::Nested(QString::fromLatin1(name), items);
}
net::SoapNode Obj(const char* name, const std::shared_ptr<ServiceRecord>& record) {
  Writer w;
  // A null record gives an empty element with the given name.
  if (record) record->Walk(w);
  return net::SoapNode::Nested(QString::fromLatin1(name), w.out);
}

BaroServiceClient::BaroServiceClient(const QString& serviceUrl, const QString& path, const QString& serviceName,
                                     const QStringList& typeNames, std::unique_ptr<IGCTMObjectFactory> factory)
    : factory_(std::move(factory)), soap_(serviceUrl + path, kBaroNamespace, BaroTimeoutSeconds(), BaroProxy()) {
  // One type entry is added per name, all using the same mapper ID. ReadRecord later looks the
  // names up in this document.
  mappingText_ = "<servicemapping><service name='" + serviceName +
                 "'><using PROGID='MSSOAP.GenericCustomTypeMapper30' cachable='0' ID='GCTM'/><types>";
  for (const QString& t : typeNames)
    mappingText_ += "<type name='" + t + "' targetNamespace='" + kBaroNamespace + "' uses='GCTM' targetClassName='" +
                    t + "'/>";
  mappingText_ += "</types></service></servicemapping>";
  mapping_.setContent(mappingText_);
}

BaroServiceClient::~BaroServiceClient() = default;

void BaroServiceClient::RaiseServiceFault(const QString& source, const QString& faultCode,
                                          const QString& description) {
  throw net::SoapFault(source, faultCode, description);
}

net::SoapReply BaroServiceClient::Call(const char* operation, const net::SoapArgs& args) {
  const QString op = QString::fromLatin1(operation);
  net::SoapReply r = soap_.Call(op, args);
  // A SOAP fault is checked before the transport state, so the service's own fault code and text
  // win.
  if (r.fault) RaiseServiceFault(op, r.faultCode, r.faultString);
  // A call that gives nothing is an error too: an empty answer would read as success (0) to the callers.
  if (!r.ok) RaiseServiceFault(op, {}, r.error);
  return r;
}

std::shared_ptr<ServiceRecord> BaroServiceClient::ReadRecord(const QDomElement& e, const QString& typeName) const {
  // A nil element gives a null record instead of an error.
  if (IsNil(e)) return nullptr;
  QString type = e.attributeNS(kXsi, QStringLiteral("type"));
  // The namespace prefix is dropped: "q1:Contact" becomes "Contact". With no colon, indexOf gives
  // -1, so the whole text is kept.
  type = type.mid(type.indexOf(':') + 1);
  // A missing type attribute is accepted. A different type is rejected.
  if (!type.isEmpty() && type != typeName)
    throw Unreadable{QStringLiteral("%1 대신 %2 자료가 왔습니다.").arg(typeName, type)};
  QDomElement typeElement;
  // The loop does not stop at the first match, so the last type entry with that name is used.
  for (QDomElement t = mapping_.documentElement().firstChildElement("service").firstChildElement("types")
                           .firstChildElement("type");
       !t.isNull(); t = t.nextSiblingElement("type"))
    if (t.attribute("name") == typeName) typeElement = t;
  std::shared_ptr<ServiceRecord> record =
      typeElement.isNull() ? nullptr : factory_->IGCTMObjectFactory_CreateObject(typeElement);
  // An unmapped type, or a factory that returns null, is an unreadable reply.
  if (!record) throw Unreadable{QStringLiteral("%1 자료를 만들 수 없습니다.").arg(typeName)};
  MappedReader reader(*this, e);
  record->Walk(reader);
  return record;
}

std::shared_ptr<ServiceRecord> BaroServiceClient::ReadResultRecord(const char* operation, const net::SoapArgs& args,
                                                                   const QString& typeName) {
  const net::SoapReply r = Call(operation, args);
  // A reply without a result element gives a null record.
  if (r.resultElement.isNull()) return nullptr;
  try {
    return ReadRecord(r.resultElement, typeName);
  } catch (const Unreadable& u) {
    // Converts a parse error into a service fault. RaiseServiceFault always throws, so control
    // never passes this point.
    RaiseServiceFault(QString::fromLatin1(operation), {}, u.why);
  }
}

QList<std::shared_ptr<ServiceRecord>> BaroServiceClient::ReadResultList(const char* operation,
                                                                        const net::SoapArgs& args,
                                                                        const QString& typeName) {
  const net::SoapReply r = Call(operation, args);
  QList<std::shared_ptr<ServiceRecord>> out;
  // A missing or nil result gives an empty list.
  if (r.resultElement.isNull() || IsNil(r.resultElement)) return out;
  try {
    for (QDomElement e = r.resultElement.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
      out << ReadRecord(e, typeName);
  } catch (const Unreadable& u) {
    RaiseServiceFault(QString::fromLatin1(operation), {}, u.why);
  }
  return out;
}

qint32 BaroServiceClient::Integer(const char* operation, const net::SoapArgs& args) {
  const net::SoapReply r = Call(operation, args);
  try {
    // A missing result element is an error here, unlike in ReadResultRecord.
    if (r.resultElement.isNull()) throw Unreadable{QStringLiteral("결과가 없습니다.")};
    return ParseInt(r.result, QString::fromLatin1(operation));
  } catch (const Unreadable& u) {
    RaiseServiceFault(QString::fromLatin1(operation), {}, u.why);
  }
}

QString BaroServiceClient::Text(const char* operation, const net::SoapArgs& args) {
  // The result text is returned as it is, so an empty answer is allowed.
  return Call(operation, args).result;
}

double BaroServiceClient::Double(const char* operation, const net::SoapArgs& args) {
  const net::SoapReply r = Call(operation, args);
  bool ok = false;
  // The text must parse as a number after trimming, or the call faults with at most 40 characters
  // of it quoted.
  const double v = r.result.trimmed().toDouble(&ok);
  if (!ok) RaiseServiceFault(QString::fromLatin1(operation), {}, QStringLiteral("결과가 숫자가 아닙니다: %1").arg(r.result.left(40)));
  return v;
}

// The result is ignored, but faults and transport errors still throw.
void BaroServiceClient::None(const char* operation, const net::SoapArgs& args) { Call(operation, args); }

// ---- the operations both services offer ----

void BaroServiceClient::Ping() { None("Ping", {}); }

// Every operation sends CERTKEY first. Element names are the service's parameter names, in the
// order listed.
qint32 BaroServiceClient::CheckCorpIsMember(const QString& str_CERTKEY, const QString& str_CorpNum,
                                            const QString& str_CheckCorpNum) {
  return Integer("CheckCorpIsMember",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("CheckCorpNum", str_CheckCorpNum)});
}

// Each child of the result is read as a Contact record.
QList<std::shared_ptr<Contact>> BaroServiceClient::GetCorpMemberContacts(const QString& str_CERTKEY,
                                                                         const QString& str_CorpNum,
                                                                         const QString& str_CheckCorpNum) {
  return List<Contact>("GetCorpMemberContacts", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                                  Str("CheckCorpNum", str_CheckCorpNum)});
}

qint32 BaroServiceClient::CheckChargeable(const QString& str_CERTKEY, const QString& str_CorpNum, qint32 lng_CType,
                                          qint32 lng_DocType) {
  return Integer("CheckChargeable", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                     Lng("CType", lng_CType), Lng("DocType", lng_DocType)});
}

// The balance comes back as a decimal number, read by Double.
double BaroServiceClient::GetBalanceCostAmount(const QString& str_CERTKEY, const QString& str_CorpNum) {
  return Double("GetBalanceCostAmount", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum)});
}

// The URL text is returned as the service gives it.
QString BaroServiceClient::GetLoginURL(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_ID,
                                       const QString& str_PWD) {
  return Text("GetLoginURL", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("ID", str_ID),
                              Str("PWD", str_PWD)});
}

// The arguments are sent as text, in the order the service lists them.
qint32 BaroServiceClient::RegistCorp(const QString& str_CERTKEY, const QString& str_CorpNum,
                                     const QString& str_CorpName, const QString& str_CEOName,
                                     const QString& str_BizType, const QString& str_BizClass,
                                     const QString& str_PostNum, const QString& str_Addr1, const QString& str_Addr2,
                                     const QString& str_MemberName, const QString& str_JuminNum,
                                     const QString& str_ID, const QString& str_PWD, const QString& str_Grade,
                                     const QString& str_TEL, const QString& str_HP, const QString& str_Email) {
  return Integer("RegistCorp",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("CorpName", str_CorpName),
                  Str("CEOName", str_CEOName), Str("BizType", str_BizType), Str("BizClass", str_BizClass),
                  Str("PostNum", str_PostNum), Str("Addr1", str_Addr1), Str("Addr2", str_Addr2),
                  Str("MemberName", str_MemberName), Str("JuminNum", str_JuminNum), Str("ID", str_ID),
                  Str("PWD", str_PWD), Str("Grade", str_Grade), Str("TEL", str_TEL), Str("HP", str_HP),
                  Str("Email", str_Email)});
}

qint32 BaroServiceClient::AddUserToCorp(const QString& str_CERTKEY, const QString& str_CorpNum,
                                        const QString& str_MemberName, const QString& str_JuminNum,
                                        const QString& str_ID, const QString& str_PWD, const QString& str_Grade,
                                        const QString& str_TEL, const QString& str_HP, const QString& str_Email) {
  return Integer("AddUserToCorp",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MemberName", str_MemberName),
                  Str("JuminNum", str_JuminNum), Str("ID", str_ID), Str("PWD", str_PWD), Str("Grade", str_Grade),
                  Str("TEL", str_TEL), Str("HP", str_HP), Str("Email", str_Email)});
}

qint32 BaroServiceClient::UpdateCorpInfo(const QString& str_CERTKEY, const QString& str_CorpNum,
                                         const QString& str_CorpName, const QString& str_CEOName,
                                         const QString& str_BizType, const QString& str_BizClass,
                                         const QString& str_PostNum, const QString& str_Addr1,
                                         const QString& str_Addr2) {
  return Integer("UpdateCorpInfo",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("CorpName", str_CorpName),
                  Str("CEOName", str_CEOName), Str("BizType", str_BizType), Str("BizClass", str_BizClass),
                  Str("PostNum", str_PostNum), Str("Addr1", str_Addr1), Str("Addr2", str_Addr2)});
}

qint32 BaroServiceClient::UpdateUserInfo(const QString& str_CERTKEY, const QString& str_CorpNum,
                                         const QString& str_ID, const QString& str_MemberName,
                                         const QString& str_JuminNum, const QString& str_TEL, const QString& str_HP,
                                         const QString& str_Email, const QString& str_Grade) {
  return Integer("UpdateUserInfo",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("ID", str_ID),
                  Str("MemberName", str_MemberName), Str("JuminNum", str_JuminNum), Str("TEL", str_TEL),
                  Str("HP", str_HP), Str("Email", str_Email), Str("Grade", str_Grade)});
}

qint32 BaroServiceClient::UpdateUserPWD(const QString& str_CERTKEY, const QString& str_CorpNum,
                                        const QString& str_ID, const QString& str_newPWD) {
  return Integer("UpdateUserPWD", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("ID", str_ID),
                                   Str("newPWD", str_newPWD)});
}

qint32 BaroServiceClient::ChangeCorpManager(const QString& str_CERTKEY, const QString& str_CorpNum,
                                            const QString& str_newManagerID) {
  return Integer("ChangeCorpManager", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                       Str("newManagerID", str_newManagerID)});
}

// The error code is sent as a decimal integer element, and the message text comes back.
QString BaroServiceClient::GetErrString(const QString& str_CERTKEY, qint32 lng_ErrCode) {
  return Text("GetErrString", {Str("CERTKEY", str_CERTKEY), Lng("ErrCode", lng_ErrCode)});
}

qint32 BaroServiceClient::GetChargeUnitCost(const QString& str_CERTKEY, const QString& str_CorpNum,
                                            qint32 lng_ChargeCode) {
  return Integer("GetChargeUnitCost",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Lng("ChargeCode", lng_ChargeCode)});
}

QString BaroServiceClient::GetCashChargeURL(const QString& str_CERTKEY, const QString& str_CorpNum,
                                            const QString& str_ID, const QString& str_PWD) {
  return Text("GetCashChargeURL", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("ID", str_ID),
                                   Str("PWD", str_PWD)});
}

}  // namespace etax
