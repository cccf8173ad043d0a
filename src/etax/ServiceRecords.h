#pragma once
// The records that cross the wire with the tax-invoice and text-message services, each named as the
// service names its type, and the object factories through which the clients' type mapper makes a new
// record for every one it reads out of an answer.
//
// Records are plain data shared by reference (std::shared_ptr): a new one has empty texts, zeros, no
// party and no line items. Each lists its fields, in the service's order, to a FieldWalker; the type
// mapper writes and reads them through it.
#include <QDomElement>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace etax {

struct InvoiceParty;
struct TaxInvoiceTradeLineItem;
using LineItems = QList<std::shared_ptr<TaxInvoiceTradeLineItem>>;

class FieldWalker {
 public:
  virtual ~FieldWalker() = default;
  virtual void Text(const char* name, QString& value) = 0;
  virtual void Int(const char* name, qint32& value) = 0;
  virtual void Short(const char* name, qint16& value) = 0;
  // A party that may be none.
  virtual void Party(const char* name, std::shared_ptr<InvoiceParty>& value) = 0;
  // A list that may be none; a position may be empty.
  virtual void Items(const char* name, std::optional<LineItems>& value) = 0;
};

struct ServiceRecord {
  virtual ~ServiceRecord() = default;
  // The service's type name, which is the record's class name.
  virtual QString TypeName() const = 0;
  virtual void Walk(FieldWalker& w) = 0;
};

struct InvoiceParty : ServiceRecord {
  QString ContactID, CorpNum, MgtNum, CorpName, TaxRegID, CEOName, Addr, BizClass, BizType, ContactName, TEL, HP,
      Email;
  QString TypeName() const override { return QStringLiteral("InvoiceParty"); }
  void Walk(FieldWalker& w) override;
};

struct TaxInvoiceTradeLineItem : ServiceRecord {
  QString PurchaseExpiry, Name, Information, ChargeableUnit, UnitPrice, Amount, Tax, Description;
  QString TypeName() const override { return QStringLiteral("TaxInvoiceTradeLineItem"); }
  void Walk(FieldWalker& w) override;
};

struct TaxInvoice : ServiceRecord {
  QString InvoiceKey;
  std::shared_ptr<InvoiceParty> InvoicerParty;
  std::shared_ptr<InvoiceParty> InvoiceeParty;
  std::shared_ptr<InvoiceParty> BrokerParty;
  QString InvoiceeASPEmail;
  qint32 IssueDirection = 0;
  qint32 TaxInvoiceType = 0;
  qint32 TaxType = 0;
  qint32 TaxCalcType = 0;
  qint32 PurposeType = 0;
  QString ModifyCode, Kwon, Ho, SerialNum, Cash, ChkBill, Note, Credit, WriteDate, AmountTotal, TaxTotal,
      TotalAmount, Remark1, Remark2, Remark3;
  std::optional<LineItems> TaxInvoiceTradeLineItems;
  QString TypeName() const override { return QStringLiteral("TaxInvoice"); }
  void Walk(FieldWalker& w) override;
};

struct TaxInvoiceState : ServiceRecord {
  qint32 NTSSendState = 0;
  QString NTSSendKey, NTSSendResult, NTSSendDT, NTSResultDT, MgtKey, Remark1, Remark2;
  qint16 BaroBillState = 0;
  qint16 IsOpened = 0;
  QString InvoiceKey;
  QString TypeName() const override { return QStringLiteral("TaxInvoiceState"); }
  void Walk(FieldWalker& w) override;
};

struct InvoiceLog : ServiceRecord {
  qint32 Seq = 0;
  QString LogType, ProcCorpName, ProcContactName, LogDateTime, Memo;
  QString TypeName() const override { return QStringLiteral("InvoiceLog"); }
  void Walk(FieldWalker& w) override;
};

struct AttachedFile : ServiceRecord {
  qint32 FileIndex = 0;
  QString filename, DisplayFileName;
  QString TypeName() const override { return QStringLiteral("AttachedFile"); }
  void Walk(FieldWalker& w) override;
};

struct LinkedDoc : ServiceRecord {
  qint32 DocType = 0;
  QString InvoiceKey, MgtKey;
  QString TypeName() const override { return QStringLiteral("LinkedDoc"); }
  void Walk(FieldWalker& w) override;
};

struct NTSSendOption : ServiceRecord {
  qint32 NTSSendCloseDay = 0;
  qint32 NoAcceptNTSSendYN = 0;
  qint32 OnCancelNTSSendYN = 0;
  QString TypeName() const override { return QStringLiteral("NTSSendOption"); }
  void Walk(FieldWalker& w) override;
};

struct EMAILPUBLICKEY : ServiceRecord {
  QString Email, NTSCertNum, PK;
  QString TypeName() const override { return QStringLiteral("EMAILPUBLICKEY"); }
  void Walk(FieldWalker& w) override;
};

struct Contact : ServiceRecord {
  QString ID, ContactName, Grade, Email, TEL, HP;
  QString TypeName() const override { return QStringLiteral("Contact"); }
  void Walk(FieldWalker& w) override;
};

struct SMSMessage : ServiceRecord {
  QString SendKey, ID, SenderNum, ReceiverName, ReceiverNum, Message, SendDT, RefKey;
  qint32 SendState = 0;
  QString TypeName() const override { return QStringLiteral("SMSMessage"); }
  void Walk(FieldWalker& w) override;
};

// The type mapper's object factory: given the mapping text's type element of the type being read, a new
// empty record of the class its "targetClassName" names (letter for letter), or none for a name the
// factory does not know or an element without that attribute.
class IGCTMObjectFactory {
 public:
  virtual ~IGCTMObjectFactory() = default;
  virtual std::shared_ptr<ServiceRecord> IGCTMObjectFactory_CreateObject(const QDomElement& par_WSMLNode) = 0;
};

// The tax-invoice client's: AttachedFile, Contact, EMAILPUBLICKEY, InvoiceLog, InvoiceParty, LinkedDoc,
// NTSSendOption, TaxInvoice, TaxInvoiceState, TaxInvoiceTradeLineItem.
class Factory_BaroService_TI : public IGCTMObjectFactory {
 public:
  std::shared_ptr<ServiceRecord> IGCTMObjectFactory_CreateObject(const QDomElement& par_WSMLNode) override;
};

// The text-message client's: Contact, SMSMessage.
class Ftry_BS_SMS : public IGCTMObjectFactory {
 public:
  std::shared_ptr<ServiceRecord> IGCTMObjectFactory_CreateObject(const QDomElement& par_WSMLNode) override;
};

}  // namespace etax
