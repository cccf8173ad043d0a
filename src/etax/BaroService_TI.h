/*
 * Declares the tax-invoice client's calls, each taking the certificate key first and, for all but
 * GetEmailPublicKeys, str_CorpNum second. An invoice is named in one of three ways: by management
 * key (plain names), by the service's invoice key (IK suffix) or, for one popup address, by
 * str_NTSConfirmNum (NK suffix). Whole records go out and come back as std::shared_ptr to the
 * types of ServiceRecords.h, which the type mapper builds through Factory_BaroService_TI. Every
 * other call returns a qint32 or a QString.
 */
#pragma once
// The client of the outside tax-invoice web service: every operation of the service, in the service's
// argument order, on the frame of BaroServiceClient (faults and failed calls raised as net::SoapFault).
// A window makes its own client when it loads and keeps it while it is open.
#include "etax/BaroServiceClient.h"

namespace etax {

class BaroService_TI : public BaroServiceClient {
 public:
  // Posts to <바로빌주소>/TI.asmx.
  BaroService_TI();
  explicit BaroService_TI(const QString& serviceUrl);

  qint32 CheckIsValidTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                                const std::shared_ptr<TaxInvoice>& obj_Invoice);
  // obj_Invoice can be a record as BuildInvoiceFromRow makes one: its issuer party's MgtNum holds
  // the management key that the later MgtKey calls name, its BrokerParty is null, and a position
  // of TaxInvoiceTradeLineItems may be null.
  qint32 RegistTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                          const std::shared_ptr<TaxInvoice>& obj_Invoice);
  std::shared_ptr<TaxInvoice> GetTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                                            const QString& str_MgtKey);
  std::shared_ptr<TaxInvoice> GetTaxInvoiceIK(const QString& str_CERTKEY, const QString& str_CorpNum,
                                              const QString& str_InvoiceKey);
  qint32 RegistBrokerTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                                const std::shared_ptr<TaxInvoice>& obj_Invoice);
  std::shared_ptr<TaxInvoiceState> GetTaxInvoiceState(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                      const QString& str_MgtKey);
  // One call covers a whole list of keys; each TaxInvoiceState carries both MgtKey and InvoiceKey,
  // by which an entry can be matched to the key it answers.
  QList<std::shared_ptr<TaxInvoiceState>> GetTaxInvoiceStates(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                              const QStringList& ar_MgtKeyList);
  QList<std::shared_ptr<TaxInvoiceState>> GetTaxInvoiceStatesIK(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                                const QStringList& ar_InvoiceKeyList);
  qint32 DeleteTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey);
  qint32 DeleteTaxInvoiceIK(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_InvoiceKey);
  qint32 UpdateTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                          const std::shared_ptr<TaxInvoice>& obj_Invoice);
  qint32 UpdateBrokerTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum,
                                const std::shared_ptr<TaxInvoice>& obj_Invoice);
  // The key's prefix from MakeManagementKey shows which path an invoice was keyed for: "AVS" for
  // IssueKind::PreIssue, "VRT" for IssueKind::Now.
  qint32 PreIssueTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey,
                            bool bln_SendSMS, const QString& str_MailTitle);
  qint32 IssueTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey,
                         bool bln_SendSMS, qint32 lng_NTSSendOption, bool bln_ForceIssue, const QString& str_MailTitle);
  qint32 ProcTaxInvoice(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey,
                        const QString& str_ProcType, const QString& str_Memo);
  // AttachFileByFTP names the file by str_FileName and shows it as str_DisplayFileName, the two
  // names that AttachedFile records carry as filename and DisplayFileName.
  qint32 AttachFileByFTP(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey,
                         const QString& str_FileName, const QString& str_DisplayFileName);
  qint32 DeleteAttachFile(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey);
  // lng_FileIndex is the FileIndex of an AttachedFile from GetAttachedFileList; DeleteAttachFile
  // takes no index.
  qint32 DeleteAttachFileWithFileIndex(const QString& str_CERTKEY, const QString& str_CorpNum,
                                       const QString& str_MgtKey, qint32 lng_FileIndex);
  QList<std::shared_ptr<AttachedFile>> GetAttachedFileList(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                           const QString& str_MgtKey);
  // IsLateInvoice in InvoiceRecord tells from the invoice date whether issuing or sending now
  // comes late, which carries a surcharge.
  qint32 SendToNTS(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey);
  qint32 ForceSendToNTS(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey);
  qint32 ReserveSendToNTS(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey,
                          const QString& str_ReserveDateTime);
  qint32 CancelNTSSendReserve(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey);
  // Both log calls return InvoiceLog records, each numbered by Seq.
  QList<std::shared_ptr<InvoiceLog>> GetTaxInvoiceLog(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                      const QString& str_MgtKey);
  QList<std::shared_ptr<InvoiceLog>> GetTaxInvoiceLogIK(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                        const QString& str_InvoiceKey);
  qint32 ReSendEmail(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey,
                     const QString& str_ToEmailAddress);
  // The expiry comes back as the service's text, not as a parsed date.
  QString GetCertificateExpireDate(const QString& str_CERTKEY, const QString& str_CorpNum);
  // The URL calls return an address as text; str_ID and str_PWD are a login of the service, such
  // as the one UseMembership puts in gBaroUserId and gBaroPassword.
  QString GetBaroBillURL(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_ID,
                         const QString& str_PWD, const QString& str_TOGO);
  QString GetCertificateRegistURL(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_ID,
                                  const QString& str_PWD);
  qint32 CheckMgtNumIsExists(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey);
  QString GetTaxInvoicePopUpURL(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey,
                                const QString& str_ID, const QString& str_PWD);
  QString GetTaxInvoicePopUpURLIK(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_InvoiceKey,
                                  const QString& str_ID, const QString& str_PWD);
  // GetNTSSendOption and ChangeNTSSendOption exchange the same three-field NTSSendOption record;
  // the change also names a user by str_ID.
  std::shared_ptr<NTSSendOption> GetNTSSendOption(const QString& str_CERTKEY, const QString& str_CorpNum);
  qint32 ChangeNTSSendOption(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_ID,
                             const std::shared_ptr<NTSSendOption>& obj_SendOption);
  QString GetTaxInvoicePrintURL(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_MgtKey,
                                const QString& str_ID, const QString& str_PWD);
  QString GetTaxInvoicePrintURLIK(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_InvoiceKey,
                                  const QString& str_ID, const QString& str_PWD);
  QString GetTaxInvoicePopUpURLNK(const QString& str_CERTKEY, const QString& str_CorpNum,
                                  const QString& str_NTSConfirmNum, const QString& str_ID, const QString& str_PWD);
  qint32 CheckCERTIsValid(const QString& str_CERTKEY, const QString& str_CorpNum);
  // The one call here without str_CorpNum; each EMAILPUBLICKEY pairs an Email with its NTSCertNum
  // and PK.
  QList<std::shared_ptr<EMAILPUBLICKEY>> GetEmailPublicKeys(const QString& str_CERTKEY);
  // A linkage joins two documents, each named by a doc type and a management key; RemoveDocLinkage
  // takes the same six arguments, and GetLinkedDocs lists a document's links as LinkedDoc records
  // with DocType, InvoiceKey and MgtKey.
  qint32 MakeDocLinkage(const QString& str_CERTKEY, const QString& str_CorpNum, qint32 lng_FromDocType,
                        const QString& str_FromMgtKey, qint32 lng_ToDocType, const QString& str_ToMgtKey);
  qint32 RemoveDocLinkage(const QString& str_CERTKEY, const QString& str_CorpNum, qint32 lng_FromDocType,
                          const QString& str_FromMgtKey, qint32 lng_ToDocType, const QString& str_ToMgtKey);
  QList<std::shared_ptr<LinkedDoc>> GetLinkedDocs(const QString& str_CERTKEY, const QString& str_CorpNum,
                                                  qint32 lng_DocType, const QString& str_MgtKey);
  QString GetJicInRegistURL(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_UserID,
                            const QString& str_PWD);
  // The tax-invoice service's own text-message call; SendBaroSms goes through the separate
  // BaroService_SMS client instead.
  qint32 ReSendSMS(const QString& str_CERTKEY, const QString& str_CorpNum, const QString& str_SenderID,
                   const QString& str_FromNumber, const QString& str_ToCorpNum, const QString& str_ToName,
                   const QString& str_ToNumber, const QString& str_Contents);
  // Ping to GetCashChargeURL: BaroServiceClient.
};

}  // namespace etax
