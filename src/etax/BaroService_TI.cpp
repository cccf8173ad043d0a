/*
 * Binds the tax-invoice operations to the shared base client. Every method lists its parameters as
 * argument elements, named and ordered as the service expects, and passes them with the
 * operation's exact name to Integer, Text, Record or List; these post to /TI.asmx and convert the
 * answer. Invoices and send options travel as records through Obj, written and read through the
 * mapping of the ten type names given to the base constructor. Many operations come in forms that
 * differ only in how the invoice is named: MgtKey, InvoiceKey (the IK forms) or NTSConfirmNum (the
 * NK form).
 */
#include "etax/BaroService_TI.h"

namespace etax {

// Uses the same host setting as the text-message client, so both services are reached on one host
// under different pages.
BaroService_TI::BaroService_TI() : BaroService_TI(BaroServiceUrl()) {}

// The ten names follow the mapping text's order. They cover the record types these operations send
// or answer, plus Contact, which the shared GetCorpMemberContacts answers.
BaroService_TI::BaroService_TI(const QString& serviceUrl)
    : BaroServiceClient(serviceUrl, QStringLiteral("/TI.asmx"), QStringLiteral("BaroService_TI"),
                        {"AttachedFile", "Contact", "EMAILPUBLICKEY", "InvoiceLog", "InvoiceParty", "LinkedDoc",
                         "NTSSendOption", "TaxInvoice", "TaxInvoiceState", "TaxInvoiceTradeLineItem"},
                        std::make_unique<Factory_BaroService_TI>()) {}

qint32 BaroService_TI::CheckIsValidTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                                              const std::shared_ptr<TaxInvoice>& obj_Invoice) {
  // Sends the whole invoice as the Invoice element through the mapping. The integer is the
  // service's verdict, and codes below 0 are returned rather than raised.
  return Integer("CheckIsValidTaxInvoice",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Obj("Invoice", obj_Invoice)});
}

qint32 BaroService_TI::RegistTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                                        const std::shared_ptr<TaxInvoice>& obj_Invoice) {
  // Takes the same three elements as CheckIsValidTaxInvoice, so the name string alone decides
  // which of the two the service runs.
  return Integer("RegistTaxInvoice",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Obj("Invoice", obj_Invoice)});
}

std::shared_ptr<TaxInvoice> BaroService_TI::GetTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                          const QString& str_MgtKey) {
  // Null when the service answers no invoice for the MgtKey, so callers must check before use. An
  // answer of another type raises SoapFault instead of being cast.
  return Record<TaxInvoice>("GetTaxInvoice",
                            {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey)});
}

std::shared_ptr<TaxInvoice> BaroService_TI::GetTaxInvoiceIK(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                            const QString& str_InvoiceKey) {
  // IK form of GetTaxInvoice: the key must go under the element name InvoiceKey here, not MgtKey.
  return Record<TaxInvoice>(
      "GetTaxInvoiceIK", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("InvoiceKey", str_InvoiceKey)});
}

qint32 BaroService_TI::RegistBrokerTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                                              const std::shared_ptr<TaxInvoice>& obj_Invoice) {
  // Broker counterpart of RegistTaxInvoice, with the same three elements.
  return Integer("RegistBrokerTaxInvoice",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Obj("Invoice", obj_Invoice)});
}

std::shared_ptr<TaxInvoiceState> BaroService_TI::GetTaxInvoiceState(const QString& str_CERTKEY,
                                                                    const QString& str_CorpNum,
                                                                    const QString& str_MgtKey) {
  // One state record for the MgtKey, or null when the service answers none.
  return Record<TaxInvoiceState>("GetTaxInvoiceState",
                                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey)});
}

QList<std::shared_ptr<TaxInvoiceState>> BaroService_TI::GetTaxInvoiceStates(const QString& str_CERTKEY,
                                                                            const QString& str_CorpNum,
                                                                            const QStringList& ar_MgtKeyList) {
  // Bulk form. Each key becomes one <string> inside MgtKeyList, and the states come back in the
  // service's order, empty when none are answered.
  return List<TaxInvoiceState>("GetTaxInvoiceStates", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                                       Ar("MgtKeyList", ar_MgtKeyList)});
}

QList<std::shared_ptr<TaxInvoiceState>> BaroService_TI::GetTaxInvoiceStatesIK(const QString& str_CERTKEY,
                                                                              const QString& str_CorpNum,
                                                                              const QStringList& ar_InvoiceKeyList) {
  // Same as GetTaxInvoiceStates, with the keys under InvoiceKeyList.
  return List<TaxInvoiceState>("GetTaxInvoiceStatesIK", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                                         Ar("InvoiceKeyList", ar_InvoiceKeyList)});
}

qint32 BaroService_TI::DeleteTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                                        const QString& str_MgtKey) {
  // Result codes below 0 come back as the return value. Only service faults and unreadable replies
  // throw.
  return Integer("DeleteTaxInvoice",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey)});
}

qint32 BaroService_TI::DeleteTaxInvoiceIK(const QString& str_CERTKEY, const QString& str_CorpNum,
                                          const QString& str_InvoiceKey) {
  // IK form of DeleteTaxInvoice, naming the invoice by InvoiceKey.
  return Integer("DeleteTaxInvoiceIK",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("InvoiceKey", str_InvoiceKey)});
}

qint32 BaroService_TI::UpdateTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                                        const std::shared_ptr<TaxInvoice>& obj_Invoice) {
  // Sends the full invoice again, with the same elements as RegistTaxInvoice, under the operation
  // name UpdateTaxInvoice.
  return Integer("UpdateTaxInvoice",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Obj("Invoice", obj_Invoice)});
}

qint32 BaroService_TI::UpdateBrokerTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                                              const std::shared_ptr<TaxInvoice>& obj_Invoice) {
  // Broker counterpart of UpdateTaxInvoice, with the same three elements.
  return Integer("UpdateBrokerTaxInvoice",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Obj("Invoice", obj_Invoice)});
}

qint32 BaroService_TI::PreIssueTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                                          const QString& str_MgtKey, bool bln_SendSMS, const QString& str_MailTitle) {
  // Five elements: the boolean SendSMS sits between MgtKey and MailTitle. An empty MailTitle still
  // goes as an empty element.
  return Integer("PreIssueTaxInvoice",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey),
                  Bln("SendSMS", bln_SendSMS), Str("MailTitle", str_MailTitle)});
}

qint32 BaroService_TI::IssueTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                                       const QString& str_MgtKey, bool bln_SendSMS, qint32 lng_NTSSendOption,
                                       bool bln_ForceIssue, const QString& str_MailTitle) {
  // Seven elements in the service's order. NTSSendOption is the caller's number passed through
  // unchecked, and ForceIssue follows it.
  return Integer(
      "IssueTaxInvoice",
      {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey), Bln("SendSMS", bln_SendSMS),
       Lng("NTSSendOption", lng_NTSSendOption), Bln("ForceIssue", bln_ForceIssue), Str("MailTitle", str_MailTitle)});
}

qint32 BaroService_TI::ProcTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey,
                                      const QString& str_ProcType, const QString& str_Memo) {
  // ProcType and Memo are free texts passed through unchanged; nothing here checks ProcType.
  return Integer("ProcTaxInvoice", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey),
                                    Str("ProcType", str_ProcType), Str("Memo", str_Memo)});
}

qint32 BaroService_TI::AttachFileByFTP(const QString& str_CERTKEY, const QString& str_CorpNum,
                                       const QString& str_MgtKey, const QString& str_FileName,
                                       const QString& str_DisplayFileName) {
  // Only the two names are sent as plain texts; this call carries no file content.
  return Integer("AttachFileByFTP",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey),
                  Str("FileName", str_FileName), Str("DisplayFileName", str_DisplayFileName)});
}

qint32 BaroService_TI::DeleteAttachFile(const QString& str_CERTKEY, const QString& str_CorpNum,
                                        const QString& str_MgtKey) {
  // Takes no index, unlike DeleteAttachFileWithFileIndex.
  return Integer("DeleteAttachFile",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey)});
}

qint32 BaroService_TI::DeleteAttachFileWithFileIndex(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                     const QString& str_MgtKey, qint32 lng_FileIndex) {
  // FileIndex goes as an integer element after MgtKey.
  return Integer("DeleteAttachFileWithFileIndex", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                                   Str("MgtKey", str_MgtKey), Lng("FileIndex", lng_FileIndex)});
}

QList<std::shared_ptr<AttachedFile>> BaroService_TI::GetAttachedFileList(const QString& str_CERTKEY,
                                                                         const QString& str_CorpNum,
                                                                         const QString& str_MgtKey) {
  // The files come back in the service's order, as an empty list, not null, when none are
  // answered.
  return List<AttachedFile>("GetAttachedFileList",
                            {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey)});
}

qint32 BaroService_TI::SendToNTS(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey) {
  return Integer("SendToNTS", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey)});
}

qint32 BaroService_TI::ForceSendToNTS(const QString& str_CERTKEY, const QString& str_CorpNum,
                                      const QString& str_MgtKey) {
  // Takes the same three elements as SendToNTS; the operation name alone tells the two apart.
  return Integer("ForceSendToNTS",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey)});
}

qint32 BaroService_TI::ReserveSendToNTS(const QString& str_CERTKEY, const QString& str_CorpNum,
                                        const QString& str_MgtKey, const QString& str_ReserveDateTime) {
  // ReserveDateTime is sent as the caller's text, unparsed, so its format is checked only by the
  // service.
  return Integer("ReserveSendToNTS", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                      Str("MgtKey", str_MgtKey), Str("ReserveDateTime", str_ReserveDateTime)});
}

qint32 BaroService_TI::CancelNTSSendReserve(const QString& str_CERTKEY, const QString& str_CorpNum,
                                            const QString& str_MgtKey) {
  // Has no date argument; the reservation is named only by MgtKey.
  return Integer("CancelNTSSendReserve",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey)});
}

QList<std::shared_ptr<InvoiceLog>> BaroService_TI::GetTaxInvoiceLog(const QString& str_CERTKEY,
                                                                    const QString& str_CorpNum,
                                                                    const QString& str_MgtKey) {
  // Returns the log entries as a list, empty when the service answers none.
  return List<InvoiceLog>("GetTaxInvoiceLog",
                          {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey)});
}

QList<std::shared_ptr<InvoiceLog>> BaroService_TI::GetTaxInvoiceLogIK(const QString& str_CERTKEY,
                                                                      const QString& str_CorpNum,
                                                                      const QString& str_InvoiceKey) {
  // IK form of GetTaxInvoiceLog.
  return List<InvoiceLog>("GetTaxInvoiceLogIK", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                                 Str("InvoiceKey", str_InvoiceKey)});
}

qint32 BaroService_TI::ReSendEmail(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey,
                                   const QString& str_ToEmailAddress) {
  // ToEmailAddress is sent exactly as given, with no check made here.
  return Integer("ReSendEmail", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey),
                                 Str("ToEmailAddress", str_ToEmailAddress)});
}

QString BaroService_TI::GetCertificateExpireDate(const QString& str_CERTKEY, const QString& str_CorpNum) {
  // Returns the service's answer as text, without parsing it as a date.
  return Text("GetCertificateExpireDate", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum)});
}

QString BaroService_TI::GetBaroBillURL(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_ID,
                                       const QString& str_PWD, const QString& str_TOGO) {
  // Five texts, with TOGO passed through unchanged as the last element.
  return Text("GetBaroBillURL", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("ID", str_ID),
                                 Str("PWD", str_PWD), Str("TOGO", str_TOGO)});
}

QString BaroService_TI::GetCertificateRegistURL(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                const QString& str_ID, const QString& str_PWD) {
  return Text("GetCertificateRegistURL",
              {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("ID", str_ID), Str("PWD", str_PWD)});
}

qint32 BaroService_TI::CheckMgtNumIsExists(const QString& str_CERTKEY, const QString& str_CorpNum,
                                           const QString& str_MgtKey) {
  // The answer is an integer, not a bool, so it must be read by the service's codes.
  return Integer("CheckMgtNumIsExists",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("MgtKey", str_MgtKey)});
}

QString BaroService_TI::GetTaxInvoicePopUpURL(const QString& str_CERTKEY, const QString& str_CorpNum,
                                              const QString& str_MgtKey, const QString& str_ID,
                                              const QString& str_PWD) {
  // MgtKey form of the pop-up URL. The IK and NK forms below differ only in the name and value of
  // the third element.
  return Text("GetTaxInvoicePopUpURL", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                        Str("MgtKey", str_MgtKey), Str("ID", str_ID), Str("PWD", str_PWD)});
}

QString BaroService_TI::GetTaxInvoicePopUpURLIK(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                const QString& str_InvoiceKey, const QString& str_ID,
                                                const QString& str_PWD) {
  // IK form of GetTaxInvoicePopUpURL.
  return Text("GetTaxInvoicePopUpURLIK", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                          Str("InvoiceKey", str_InvoiceKey), Str("ID", str_ID), Str("PWD", str_PWD)});
}

std::shared_ptr<NTSSendOption> BaroService_TI::GetNTSSendOption(const QString& str_CERTKEY,
                                                                const QString& str_CorpNum) {
  // Sends only CERTKEY and CorpNum, and returns null when the service answers no option record.
  return Record<NTSSendOption>("GetNTSSendOption", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum)});
}

qint32 BaroService_TI::ChangeNTSSendOption(const QString& str_CERTKEY, const QString& str_CorpNum,
                                           const QString& str_ID,
                                           const std::shared_ptr<NTSSendOption>& obj_SendOption) {
  // The option travels as a record under SendOption, after the ID element. It is written through
  // the same mapping that reads GetNTSSendOption's answer.
  return Integer("ChangeNTSSendOption", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("ID", str_ID),
                                         Obj("SendOption", obj_SendOption)});
}

QString BaroService_TI::GetTaxInvoicePrintURL(const QString& str_CERTKEY, const QString& str_CorpNum,
                                              const QString& str_MgtKey, const QString& str_ID,
                                              const QString& str_PWD) {
  // The print URL forms mirror the pop-up ones: MgtKey here, InvoiceKey in the IK form.
  return Text("GetTaxInvoicePrintURL", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                        Str("MgtKey", str_MgtKey), Str("ID", str_ID), Str("PWD", str_PWD)});
}

QString BaroService_TI::GetTaxInvoicePrintURLIK(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                const QString& str_InvoiceKey, const QString& str_ID,
                                                const QString& str_PWD) {
  // IK form of GetTaxInvoicePrintURL.
  return Text("GetTaxInvoicePrintURLIK", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                          Str("InvoiceKey", str_InvoiceKey), Str("ID", str_ID), Str("PWD", str_PWD)});
}

QString BaroService_TI::GetTaxInvoicePopUpURLNK(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                const QString& str_NTSConfirmNum, const QString& str_ID,
                                                const QString& str_PWD) {
  // NK form: the invoice is named by NTSConfirmNum in the third element.
  return Text("GetTaxInvoicePopUpURLNK",
              {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("NTSConfirmNum", str_NTSConfirmNum),
               Str("ID", str_ID), Str("PWD", str_PWD)});
}

qint32 BaroService_TI::CheckCERTIsValid(const QString& str_CERTKEY, const QString& str_CorpNum) {
  // Needs no ID or invoice key, only CERTKEY and CorpNum.
  return Integer("CheckCERTIsValid", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum)});
}

QList<std::shared_ptr<EMAILPUBLICKEY>> BaroService_TI::GetEmailPublicKeys(const QString& str_CERTKEY) {
  // Unlike every other operation here, this one sends no CorpNum; CERTKEY is its single element.
  return List<EMAILPUBLICKEY>("GetEmailPublicKeys", {Str("CERTKEY", str_CERTKEY)});
}

qint32 BaroService_TI::MakeDocLinkage(const QString& str_CERTKEY, const QString& str_CorpNum, qint32 lng_FromDocType,
                                      const QString& str_FromMgtKey, qint32 lng_ToDocType,
                                      const QString& str_ToMgtKey) {
  // Six elements: the from-pair (FromDocType, FromMgtKey) goes first, then the to-pair, in that
  // order.
  return Integer("MakeDocLinkage",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Lng("FromDocType", lng_FromDocType),
                  Str("FromMgtKey", str_FromMgtKey), Lng("ToDocType", lng_ToDocType), Str("ToMgtKey", str_ToMgtKey)});
}

qint32 BaroService_TI::RemoveDocLinkage(const QString& str_CERTKEY, const QString& str_CorpNum, qint32 lng_FromDocType,
                                        const QString& str_FromMgtKey, qint32 lng_ToDocType,
                                        const QString& str_ToMgtKey) {
  // Takes the same six elements as MakeDocLinkage; only the operation name differs.
  return Integer("RemoveDocLinkage",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Lng("FromDocType", lng_FromDocType),
                  Str("FromMgtKey", str_FromMgtKey), Lng("ToDocType", lng_ToDocType), Str("ToMgtKey", str_ToMgtKey)});
}

QList<std::shared_ptr<LinkedDoc>> BaroService_TI::GetLinkedDocs(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                                qint32 lng_DocType, const QString& str_MgtKey) {
  // DocType goes as an integer element ahead of MgtKey. The linked documents come back as a list,
  // empty when none are answered.
  return List<LinkedDoc>("GetLinkedDocs", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum),
                                           Lng("DocType", lng_DocType), Str("MgtKey", str_MgtKey)});
}

QString BaroService_TI::GetJicInRegistURL(const QString& str_CERTKEY, const QString& str_CorpNum,
                                          const QString& str_UserID, const QString& str_PWD) {
  // Unlike the other URL operations, the login name goes under UserID, not ID.
  return Text("GetJicInRegistURL", {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("UserID", str_UserID),
                                    Str("PWD", str_PWD)});
}

qint32 BaroService_TI::ReSendSMS(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_SenderID,
                                 const QString& str_FromNumber, const QString& str_ToCorpNum, const QString& str_ToName,
                                 const QString& str_ToNumber, const QString& str_Contents) {
  // Posted to the tax-invoice page, not through the text-message client. ToCorpNum sits between
  // FromNumber and ToName, for eight elements in all.
  return Integer("ReSendSMS",
                 {Str("CERTKEY", str_CERTKEY), Str("CorpNum", str_CorpNum), Str("SenderID", str_SenderID),
                  Str("FromNumber", str_FromNumber), Str("ToCorpNum", str_ToCorpNum), Str("ToName", str_ToName),
                  Str("ToNumber", str_ToNumber), Str("Contents", str_Contents)});
}
}  // namespace etax
