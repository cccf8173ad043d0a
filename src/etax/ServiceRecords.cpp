/*
 * Lists each record's fields to a FieldWalker in the service's order, and makes records by type
 * name for the two clients' type mappers. The mapper calls Walk both to write a record and to read
 * one, so a new field needs its line here, at its place in the service's order. CreateNamed
 * searches a factory's name list and makes a fresh empty record of the matching type. A name it
 * lacks, or a node without targetClassName, yields null, and an exception while making a record
 * becomes a net::SoapFault naming the factory.
 */
#include "etax/ServiceRecords.h"

#include <functional>
#include <utility>

#include "platform/net/Soap.h"

namespace etax {

void InvoiceParty::Walk(FieldWalker& w) {
  w.Text("ContactID", ContactID);
  w.Text("CorpNum", CorpNum);
  w.Text("MgtNum", MgtNum);
  w.Text("CorpName", CorpName);
  w.Text("TaxRegID", TaxRegID);
  w.Text("CEOName", CEOName);
  w.Text("Addr", Addr);
  w.Text("BizClass", BizClass);
  w.Text("BizType", BizType);
  w.Text("ContactName", ContactName);
  w.Text("TEL", TEL);
  w.Text("HP", HP);
  w.Text("Email", Email);
}

void TaxInvoiceTradeLineItem::Walk(FieldWalker& w) {
  w.Text("PurchaseExpiry", PurchaseExpiry);
  w.Text("Name", Name);
  w.Text("Information", Information);
  w.Text("ChargeableUnit", ChargeableUnit);
  w.Text("UnitPrice", UnitPrice);
  w.Text("Amount", Amount);
  w.Text("Tax", Tax);
  w.Text("Description", Description);
}

void TaxInvoice::Walk(FieldWalker& w) {
  w.Text("InvoiceKey", InvoiceKey);
  // Parties go through Party, which allows a null pointer: a record from BuildInvoiceFromRow has a
  // null BrokerParty.
  w.Party("InvoicerParty", InvoicerParty);
  w.Party("InvoiceeParty", InvoiceeParty);
  w.Party("BrokerParty", BrokerParty);
  w.Text("InvoiceeASPEmail", InvoiceeASPEmail);
  // The five type codes are Int fields; BuildInvoiceFromRow sets each of them to 1, except
  // PurposeType, which is 1 for a 영수 row and 2 otherwise.
  w.Int("IssueDirection", IssueDirection);
  w.Int("TaxInvoiceType", TaxInvoiceType);
  w.Int("TaxType", TaxType);
  w.Int("TaxCalcType", TaxCalcType);
  w.Int("PurposeType", PurposeType);
  w.Text("ModifyCode", ModifyCode);
  w.Text("Kwon", Kwon);
  w.Text("Ho", Ho);
  w.Text("SerialNum", SerialNum);
  w.Text("Cash", Cash);
  w.Text("ChkBill", ChkBill);
  w.Text("Note", Note);
  w.Text("Credit", Credit);
  w.Text("WriteDate", WriteDate);
  // Amounts are texts, not numbers: BuildInvoiceFromRow writes 1234.0 as "1234" and 1234.5 as
  // "1234.50".
  w.Text("AmountTotal", AmountTotal);
  w.Text("TaxTotal", TaxTotal);
  w.Text("TotalAmount", TotalAmount);
  w.Text("Remark1", Remark1);
  w.Text("Remark2", Remark2);
  w.Text("Remark3", Remark3);
  // The optional list itself is handed over, so the walker can tell a record with no list from one
  // with an empty list, and it meets the null positions BuildInvoiceFromRow leaves for unnamed
  // items.
  w.Items("TaxInvoiceTradeLineItems", TaxInvoiceTradeLineItems);
}

void TaxInvoiceState::Walk(FieldWalker& w) {
  w.Int("NTSSendState", NTSSendState);
  w.Text("NTSSendKey", NTSSendKey);
  w.Text("NTSSendResult", NTSSendResult);
  w.Text("NTSSendDT", NTSSendDT);
  w.Text("NTSResultDT", NTSResultDT);
  w.Text("MgtKey", MgtKey);
  w.Text("Remark1", Remark1);
  w.Text("Remark2", Remark2);
  // BaroBillState and IsOpened are 16-bit, and they are the only fields here that go through
  // Short.
  w.Short("BaroBillState", BaroBillState);
  w.Short("IsOpened", IsOpened);
  w.Text("InvoiceKey", InvoiceKey);
}

void InvoiceLog::Walk(FieldWalker& w) {
  w.Int("Seq", Seq);
  w.Text("LogType", LogType);
  w.Text("ProcCorpName", ProcCorpName);
  w.Text("ProcContactName", ProcContactName);
  w.Text("LogDateTime", LogDateTime);
  w.Text("Memo", Memo);
}

void AttachedFile::Walk(FieldWalker& w) {
  w.Int("FileIndex", FileIndex);
  // Spelled in lower case, as the member is, unlike the capitalised names around it.
  w.Text("filename", filename);
  w.Text("DisplayFileName", DisplayFileName);
}

void LinkedDoc::Walk(FieldWalker& w) {
  w.Int("DocType", DocType);
  w.Text("InvoiceKey", InvoiceKey);
  w.Text("MgtKey", MgtKey);
}

void NTSSendOption::Walk(FieldWalker& w) {
  w.Int("NTSSendCloseDay", NTSSendCloseDay);
  w.Int("NoAcceptNTSSendYN", NoAcceptNTSSendYN);
  w.Int("OnCancelNTSSendYN", OnCancelNTSSendYN);
}

void EMAILPUBLICKEY::Walk(FieldWalker& w) {
  w.Text("Email", Email);
  w.Text("NTSCertNum", NTSCertNum);
  w.Text("PK", PK);
}

void Contact::Walk(FieldWalker& w) {
  w.Text("ID", ID);
  w.Text("ContactName", ContactName);
  w.Text("Grade", Grade);
  w.Text("Email", Email);
  w.Text("TEL", TEL);
  w.Text("HP", HP);
}

void SMSMessage::Walk(FieldWalker& w) {
  w.Text("SendKey", SendKey);
  w.Text("ID", ID);
  w.Text("SenderNum", SenderNum);
  w.Text("ReceiverName", ReceiverName);
  w.Text("ReceiverNum", ReceiverNum);
  w.Text("Message", Message);
  w.Text("SendDT", SendDT);
  w.Text("RefKey", RefKey);
  w.Int("SendState", SendState);
}

namespace {

using Maker = std::pair<const char*, std::function<std::shared_ptr<ServiceRecord>()>>;

// Pairs a type name with a maker of a new empty R; each name in the lists below equals its type's
// TypeName().
template <class R>
Maker Make(const char* name) {
  return {name, [] { return std::make_shared<R>(); }};
}

std::shared_ptr<ServiceRecord> CreateNamed(const QDomElement& node, const QList<Maker>& makers, const char* source) {
  try {
    if (!node.hasAttribute(QStringLiteral("targetClassName"))) return nullptr;
    const QString name = node.attribute(QStringLiteral("targetClassName"));
    // A linear search with an exact, case-sensitive comparison: "taxinvoice" matches nothing and
    // yields null, as does a name found only in the other factory's list, such as SMSMessage here.
    for (const Maker& m : makers)
      if (name == QLatin1String(m.first)) return m.second();
    return nullptr;
  } catch (const std::exception& e) {
    // The mapper learns which factory failed.
    throw net::SoapFault(QString::fromLatin1(source), {}, QString::fromUtf8(e.what()));
  }
}

}  // namespace

std::shared_ptr<ServiceRecord> Factory_BaroService_TI::IGCTMObjectFactory_CreateObject(const QDomElement& par_WSMLNode) {
  // The list is built on the first call, as a function-local static, and then shared by every
  // later call.
  static const QList<Maker> makers = {
      Make<AttachedFile>("AttachedFile"),   Make<Contact>("Contact"),
      Make<EMAILPUBLICKEY>("EMAILPUBLICKEY"), Make<InvoiceLog>("InvoiceLog"),
      Make<InvoiceParty>("InvoiceParty"),   Make<LinkedDoc>("LinkedDoc"),
      Make<NTSSendOption>("NTSSendOption"), Make<TaxInvoice>("TaxInvoice"),
      Make<TaxInvoiceState>("TaxInvoiceState"), Make<TaxInvoiceTradeLineItem>("TaxInvoiceTradeLineItem"),
  };
  return CreateNamed(par_WSMLNode, makers, "Factory_BaroService_TI");
}

std::shared_ptr<ServiceRecord> Ftry_BS_SMS::IGCTMObjectFactory_CreateObject(const QDomElement& par_WSMLNode) {
  static const QList<Maker> makers = {Make<Contact>("Contact"), Make<SMSMessage>("SMSMessage")};
  // A fault from this factory carries this source name, which differs from the class name
  // Ftry_BS_SMS.
  return CreateNamed(par_WSMLNode, makers, "clsof_Factory_BaroServiceSM");
}

}  // namespace etax
