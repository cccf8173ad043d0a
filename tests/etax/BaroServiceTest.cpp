// The two service clients against a fake service on 127.0.0.1: what goes on the wire, how answers are
// read back, and how faults, failed calls and silence reach the caller.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

#include "etax/BaroService_SMS.h"
#include "etax/BaroService_TI.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "support/FakeSoapService.h"
#include "support/LoadedMachine.h"

using etax::BaroService_SMS;
using etax::BaroService_TI;
using testing_support::FakeSoapService;
using testing_support::SoapCall;

namespace {

// A fixed certificate key passed to almost every call; the logging test searches all logged and
// error text for it, so it must stay distinctive enough not to turn up there by chance.
const QString CK = QStringLiteral("5E2C9B04-7A61-4F38-B2D9-86E0C3A1F754");
// The expected argument lists below repeat this text verbatim, so a client that reformatted the
// company number before sending would fail those comparisons.
const QString CORP = QStringLiteral("1234567890");

// The markup inside an element, as the service would answer a record it was sent.
QByteArray Inner(const QDomElement& e) {
  // Each child node is saved with indent -1, so no whitespace is added between elements. The
  // result is the element's content without its own tags, ready to hand to AnswerXml as an answer
  // body.
  QString s;
  QTextStream ts(&s);
  for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) n.save(ts, -1);
  return s.toUtf8();
}

// Local names of the direct child elements in document order, skipping text nodes, so element
// order on the wire can be compared exactly; an element without child elements gives an empty
// list.
QStringList ChildNames(const QDomElement& e) {
  QStringList out;
  for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) out << c.localName();
  return out;
}

// Each test gets a fresh temporary directory for Setting.ini and a fresh fake service. The global
// settings path points there from SetUp until TearDown clears it, so no later test reads this
// file.
class BaroService : public ::testing::Test {
 protected:
  void SetUp() override {
    gSettingsPath = dir.filePath("Setting.ini");
    // Written before any client exists. Tests that change other settings also write them before
    // they construct their client.
    WriteIni("서버", "바로빌주소", service.Url(), gSettingsPath);
  }
  void TearDown() override { gSettingsPath.clear(); }

  // The fault a call raised, or a failure when it raised none.
  static std::optional<net::SoapFault> Raised(const std::function<void()>& call) {
    try {
      call();
    } catch (const net::SoapFault& f) {
      return f;
    }
    ADD_FAILURE() << "the call raised nothing";
    return std::nullopt;
  }

  QTemporaryDir dir;
  FakeSoapService service;
};

// Each case calls one client method with distinct argument values, then checks the last recorded
// call: endpoint path, operation, namespace, quoted SOAPAction, and the argument element names and
// texts in order. Empty strings must still appear as elements, bools as lowercase text and
// integers, including negative ones, as decimal text.
TEST_F(BaroService, EveryArgumentGoesInOrderEmptyOnesAsEmptyElements) {
  // Operations without an answer of their own get "0", so every case returns normally and leaves
  // exactly one recorded call.
  service.AnswerOthers("0");
  BaroService_TI ti;
  BaroService_SMS sms;
  const struct {
    const char* path;
    const char* op;
    std::function<void()> call;
    QStringList names;
    QStringList values;
  } cases[] = {
      {"/TI.asmx", "PreIssueTaxInvoice", [&] { ti.PreIssueTaxInvoice(CK, CORP, "K1", false, ""); },
       {"CERTKEY", "CorpNum", "MgtKey", "SendSMS", "MailTitle"}, {CK, CORP, "K1", "false", ""}},
      {"/TI.asmx", "IssueTaxInvoice", [&] { ti.IssueTaxInvoice(CK, CORP, "K1", true, 2, false, "제목"); },
       {"CERTKEY", "CorpNum", "MgtKey", "SendSMS", "NTSSendOption", "ForceIssue", "MailTitle"},
       {CK, CORP, "K1", "true", "2", "false", "제목"}},
      {"/TI.asmx", "ProcTaxInvoice", [&] { ti.ProcTaxInvoice(CK, CORP, "K1", "ISSUE_CANCEL", ""); },
       {"CERTKEY", "CorpNum", "MgtKey", "ProcType", "Memo"}, {CK, CORP, "K1", "ISSUE_CANCEL", ""}},
      {"/TI.asmx", "AttachFileByFTP", [&] { ti.AttachFileByFTP(CK, CORP, "K1", "a<b>&.pdf", ""); },
       {"CERTKEY", "CorpNum", "MgtKey", "FileName", "DisplayFileName"}, {CK, CORP, "K1", "a<b>&.pdf", ""}},
      {"/TI.asmx", "DeleteAttachFileWithFileIndex", [&] { ti.DeleteAttachFileWithFileIndex(CK, CORP, "K1", 3); },
       {"CERTKEY", "CorpNum", "MgtKey", "FileIndex"}, {CK, CORP, "K1", "3"}},
      {"/TI.asmx", "GetBaroBillURL", [&] { ti.GetBaroBillURL(CK, CORP, "id", "pw", "SALESBOX"); },
       {"CERTKEY", "CorpNum", "ID", "PWD", "TOGO"}, {CK, CORP, "id", "pw", "SALESBOX"}},
      {"/TI.asmx", "GetJicInRegistURL", [&] { ti.GetJicInRegistURL(CK, CORP, "id", "pw"); },
       {"CERTKEY", "CorpNum", "UserID", "PWD"}, {CK, CORP, "id", "pw"}},
      {"/TI.asmx", "ReSendSMS", [&] { ti.ReSendSMS(CK, CORP, "s", "02", "999", "받는이", "010", "내용"); },
       {"CERTKEY", "CorpNum", "SenderID", "FromNumber", "ToCorpNum", "ToName", "ToNumber", "Contents"},
       {CK, CORP, "s", "02", "999", "받는이", "010", "내용"}},
      {"/TI.asmx", "MakeDocLinkage", [&] { ti.MakeDocLinkage(CK, CORP, 1, "A", -2, "B"); },
       {"CERTKEY", "CorpNum", "FromDocType", "FromMgtKey", "ToDocType", "ToMgtKey"}, {CK, CORP, "1", "A", "-2", "B"}},
      {"/TI.asmx", "GetErrString", [&] { ti.GetErrString(CK, -10); }, {"CERTKEY", "ErrCode"}, {CK, "-10"}},
      {"/TI.asmx", "CheckChargeable", [&] { ti.CheckChargeable(CK, CORP, 1, 2); },
       {"CERTKEY", "CorpNum", "CType", "DocType"}, {CK, CORP, "1", "2"}},
      {"/TI.asmx", "RegistCorp",
       [&] {
         ti.RegistCorp(CK, CORP, "회사", "대표", "운수", "화물", "06236", "서울", "1층", "담당", "8001011234567", "id",
                       "pw", "", "02-123-4567", "010-1234-5678", "a@b.kr");
       },
       {"CERTKEY", "CorpNum", "CorpName", "CEOName", "BizType", "BizClass", "PostNum", "Addr1", "Addr2", "MemberName",
        "JuminNum", "ID", "PWD", "Grade", "TEL", "HP", "Email"},
       {CK, CORP, "회사", "대표", "운수", "화물", "06236", "서울", "1층", "담당", "8001011234567", "id", "pw", "",
        "02-123-4567", "010-1234-5678", "a@b.kr"}},
      {"/TI.asmx", "GetEmailPublicKeys", [&] { ti.GetEmailPublicKeys(CK); }, {"CERTKEY"}, {CK}},
      {"/TI.asmx", "Ping", [&] { ti.Ping(); }, {}, {}},
      {"/SMS.asmx", "SendSMSMessage", [&] { sms.SendSMSMessage(CK, CORP, "id", "02", "홍길동", "010", "본문", "", "r"); },
       {"CERTKEY", "CorpNum", "SenderID", "FromNumber", "ToName", "ToNumber", "Contents", "SendDT", "RefKey"},
       {CK, CORP, "id", "02", "홍길동", "010", "본문", "", "r"}},
      {"/SMS.asmx", "GetSMSHistoryURL", [&] { sms.GetSMSHistoryURL(CK, CORP, "id", "pw"); },
       {"CERTKEY", "CorpNum", "ID", "PWD"}, {CK, CORP, "id", "pw"}},
      // The operations both services offer reach the text-message service from its client.
      {"/SMS.asmx", "GetChargeUnitCost", [&] { sms.GetChargeUnitCost(CK, CORP, 7); },
       {"CERTKEY", "CorpNum", "ChargeCode"}, {CK, CORP, "7"}},
  };
  // SCOPED_TRACE comes after the call, so only the checks below are labelled with the operation.
  for (const auto& c : cases) {
    c.call();
    // last() is right only because each case sends exactly one call. The size check after the loop
    // catches a case that sent none or several.
    const SoapCall got = service.Calls().last();
    SCOPED_TRACE(c.op);
    EXPECT_EQ(got.path, c.path);
    EXPECT_EQ(got.operation, c.op);
    EXPECT_EQ(got.ns, "http://ws.baroservice.com/");
    EXPECT_EQ(got.soapAction, QByteArray("\"http://ws.baroservice.com/") + c.op + "\"");
    EXPECT_EQ(got.names, c.names);
    EXPECT_EQ(got.values, c.values);
  }
  // Equal counts mean that no case sent zero calls or an extra one.
  EXPECT_EQ(service.Calls().size(), int(std::size(cases)));
}

// All answers are registered first, then each result kind is checked: integer text with spaces
// around it, decimal text, a URL whose & must survive, a missing result element, records whose
// fields match by name regardless of case, a list of records, an empty record and a nil one.
TEST_F(BaroService, AnswersAreConvertedToTheResultKinds) {
  BaroService_TI ti;
  BaroService_SMS sms;
  // The spaces around -2 must be ignored when the text is read as an integer.
  service.Answer("CheckCorpIsMember", " -2 ");
  service.Answer("GetBalanceCostAmount", "12345.5");
  service.Answer("GetCertificateRegistURL", "http://baro.example/cert?a=1&b=2");
  // The response element has no result child at all. A string result then reads as "", while the
  // later test shows that an integer result without an element raises.
  service.AnswerResponse("GetErrString", "");  // no result element: an empty text
  service.AnswerXml("GetNTSSendOption", "<NTSSendCloseDay>10</NTSSendCloseDay><noacceptntssendyn>1</noacceptntssendyn>");
  service.AnswerXml("GetSMSSendMessage", "<SendKey>S1</SendKey><Message>안녕</Message><SendState>2</SendState>");
  service.AnswerXml("GetCorpMemberContacts",
                    "<Contact><ID>a</ID><TEL>02</TEL></Contact><Contact><ID>b</ID><HP>010</HP></Contact>");
  service.AnswerXml("GetTaxInvoiceState", "");
  // An explicit xsi:nil result is read as no record, so GetTaxInvoice returns nullptr.
  service.AnswerResponse("GetTaxInvoice", "<GetTaxInvoiceResult xsi:nil=\"true\"/>");
  EXPECT_EQ(ti.CheckCorpIsMember(CK, "6150287394", CORP), -2);
  EXPECT_DOUBLE_EQ(ti.GetBalanceCostAmount(CK, CORP), 12345.5);
  EXPECT_EQ(ti.GetCertificateRegistURL(CK, CORP, "id", "pw"), "http://baro.example/cert?a=1&b=2");
  EXPECT_EQ(ti.GetErrString(CK, -1), "");
  auto option = ti.GetNTSSendOption(CK, CORP);
  ASSERT_TRUE(option);
  EXPECT_EQ(option->NTSSendCloseDay, 10);
  EXPECT_EQ(option->NoAcceptNTSSendYN, 1) << "field names match without regard to case";
  // A field absent from the answer keeps its default of 0.
  EXPECT_EQ(option->OnCancelNTSSendYN, 0);
  auto message = sms.GetSMSSendMessage(CK, CORP, "S1");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->SendKey, "S1");
  EXPECT_EQ(message->Message, "안녕");
  EXPECT_EQ(message->SendState, 2);
  const auto contacts = sms.GetCorpMemberContacts(CK, CORP, CORP);
  // ASSERT rather than EXPECT, so that indexing contacts[1] below never runs on a shorter list.
  ASSERT_EQ(contacts.size(), 2);
  EXPECT_EQ(contacts[0]->ID, "a");
  EXPECT_EQ(contacts[0]->TEL, "02");
  EXPECT_EQ(contacts[1]->HP, "010");
  // A record without fields is a new record; a nil one is none.
  auto state = ti.GetTaxInvoiceState(CK, CORP, "K");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->BaroBillState, 0);
  EXPECT_EQ(ti.GetTaxInvoice(CK, CORP, "K"), nullptr);
}

// One invoice is registered, its wire form is checked element by element, and then the same markup
// is answered back to GetTaxInvoice. Sending and reading therefore have to agree on every element
// name and on the nesting of parties and line items.
TEST_F(BaroService, AnInvoiceTravelsWithItsPartiesAndItemsAndComesBackWhole) {
  // Only some fields are set. The wire check still expects every field element, so unset ones are
  // sent with their defaults; the null BrokerParty is the one left out.
  auto invoice = std::make_shared<etax::TaxInvoice>();
  invoice->IssueDirection = 1;
  invoice->TaxInvoiceType = 1;
  invoice->TaxType = 1;
  invoice->TaxCalcType = 1;
  invoice->PurposeType = 2;
  invoice->WriteDate = "20240315";
  invoice->AmountTotal = "100000";
  invoice->TaxTotal = "10000";
  invoice->TotalAmount = "110000";
  // The & checks that text is escaped on the way out and unescaped on the way back.
  invoice->Remark1 = "3월분 & 운송료";
  invoice->InvoicerParty = std::make_shared<etax::InvoiceParty>();
  invoice->InvoicerParty->ContactID = "baro_user";
  invoice->InvoicerParty->CorpNum = CORP;
  invoice->InvoicerParty->MgtNum = "20240315-0001";
  invoice->InvoicerParty->CorpName = "한빛물류";
  invoice->InvoiceeParty = std::make_shared<etax::InvoiceParty>();
  invoice->InvoiceeParty->CorpNum = "2208162517";
  invoice->InvoiceeParty->HP = "010-1111-2222";
  auto item = [](const QString& name, const QString& amount) {
    auto i = std::make_shared<etax::TaxInvoiceTradeLineItem>();
    i->PurchaseExpiry = "20240315";
    i->Name = name;
    i->Amount = amount;
    return i;
  };
  // An empty position of the list is not sent.
  invoice->TaxInvoiceTradeLineItems = etax::LineItems{item("운송료", "60000"), nullptr, item("보관료", "40000")};

  BaroService_TI ti;
  service.Answer("RegistTaxInvoice", "1");
  // The answered "1" comes back as the method's integer result.
  EXPECT_EQ(ti.RegistTaxInvoice(CK, CORP, invoice), 1);
  const SoapCall sent = service.Calls().last();
  EXPECT_EQ(sent.names, QStringList({"CERTKEY", "CorpNum", "Invoice"}));
  // Argument gives the element sent for the named parameter; its children are the invoice's
  // fields.
  const QDomElement wire = sent.Argument("Invoice");
  // Twenty-five elements in a fixed order. InvoiceKey is sent first although the test never set
  // it.
  EXPECT_EQ(ChildNames(wire),
            QStringList({"InvoiceKey", "InvoicerParty", "InvoiceeParty", "InvoiceeASPEmail", "IssueDirection",
                         "TaxInvoiceType", "TaxType", "TaxCalcType", "PurposeType", "ModifyCode", "Kwon", "Ho",
                         "SerialNum", "Cash", "ChkBill", "Note", "Credit", "WriteDate", "AmountTotal", "TaxTotal",
                         "TotalAmount", "Remark1", "Remark2", "Remark3", "TaxInvoiceTradeLineItems"}))
      << "a broker that is none is left out";
  EXPECT_EQ(ChildNames(wire.firstChildElement("InvoicerParty")),
            QStringList({"ContactID", "CorpNum", "MgtNum", "CorpName", "TaxRegID", "CEOName", "Addr", "BizClass",
                         "BizType", "ContactName", "TEL", "HP", "Email"}));
  EXPECT_EQ(wire.firstChildElement("PurposeType").text(), "2");
  EXPECT_EQ(wire.firstChildElement("Remark1").text(), "3월분 & 운송료");
  const QDomElement items = wire.firstChildElement("TaxInvoiceTradeLineItems");
  // Three list positions were given and two elements were sent: the null middle entry is dropped.
  EXPECT_EQ(ChildNames(items), QStringList({"TaxInvoiceTradeLineItem", "TaxInvoiceTradeLineItem"}));
  EXPECT_EQ(ChildNames(items.firstChildElement()),
            QStringList({"PurchaseExpiry", "Name", "Information", "ChargeableUnit", "UnitPrice", "Amount", "Tax",
                         "Description"}));

  // The service answers the same record: it is read back into new records, nested ones included.
  service.AnswerXml("GetTaxInvoice", Inner(wire));
  // Inner(wire) answers exactly what was sent, so this read uses the same element names in the
  // opposite direction.
  auto back = ti.GetTaxInvoice(CK, CORP, "20240315-0001");
  ASSERT_TRUE(back);
  // The result is a new record built from the answer, not the object that was sent.
  EXPECT_NE(back, invoice);
  EXPECT_EQ(back->PurposeType, 2);
  EXPECT_EQ(back->TaxCalcType, 1);
  EXPECT_EQ(back->Remark1, "3월분 & 운송료");
  EXPECT_EQ(back->TotalAmount, "110000");
  ASSERT_TRUE(back->InvoicerParty && back->InvoiceeParty);
  EXPECT_EQ(back->InvoicerParty->MgtNum, "20240315-0001");
  EXPECT_EQ(back->InvoicerParty->CorpName, "한빛물류");
  EXPECT_EQ(back->InvoiceeParty->HP, "010-1111-2222");
  // BrokerParty was never sent, so no broker record is created when the answer is read.
  EXPECT_EQ(back->BrokerParty, nullptr);
  ASSERT_TRUE(back->TaxInvoiceTradeLineItems);
  // Only two items come back, and the second one now sits at index 1 because the null slot at
  // index 1 was never sent.
  ASSERT_EQ(back->TaxInvoiceTradeLineItems->size(), 2);
  EXPECT_EQ(back->TaxInvoiceTradeLineItems->at(1)->Name, "보관료");
  EXPECT_EQ(back->TaxInvoiceTradeLineItems->at(1)->Amount, "40000");
}

TEST_F(BaroService, AHundredKeyListGoesWholeAndTheStatesComeBackInItsOrder) {
  QStringList keys = {"K1", "K2", "K3"};
  while (keys.size() < 100) keys << QString();
  QByteArray states;
  // For i = 1..3 each state gets NTSSendState i+2 and BaroBillState 3010+i, so K3 carries 5 and
  // 3013, as checked below.
  for (int i = 1; i <= 3; ++i)
    states += "<TaxInvoiceState><NTSSendState>" + QByteArray::number(i + 2) + "</NTSSendState><MgtKey>K" +
              QByteArray::number(i) + "</MgtKey><BaroBillState>" + QByteArray::number(3010 + i) +
              "</BaroBillState><IsOpened>1</IsOpened></TaxInvoiceState>";
  service.AnswerXml("GetTaxInvoiceStates", states);
  BaroService_TI ti;
  const auto got = ti.GetTaxInvoiceStates(CK, CORP, keys);
  // Each key goes in its own child element, and every child must be named "string".
  const QDomElement list = service.Calls().last().Argument("MgtKeyList");
  QStringList sent;
  for (QDomElement s = list.firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) {
    EXPECT_EQ(s.localName(), "string");
    sent << s.text();
  }
  EXPECT_EQ(sent, keys);
  // Three states come back although 100 keys were sent. They are read in answer order, so got[2]
  // is K3.
  ASSERT_EQ(got.size(), 3);
  EXPECT_EQ(got[2]->MgtKey, "K3");
  EXPECT_EQ(got[2]->BaroBillState, 3013);
  EXPECT_EQ(got[2]->NTSSendState, 5);
  EXPECT_EQ(got[0]->IsOpened, 1);
}

// A SOAP fault answer for each operation must surface as a SoapFault carrying the operation as
// source and the fault text as description. This holds for void, integer, double, record, list and
// no-argument methods on both clients.
TEST_F(BaroService, AFaultIsRaisedWithTheOperationsNameAndText) {
  BaroService_TI ti;
  BaroService_SMS sms;
  const struct {
    const char* op;
    std::function<void()> call;
  } cases[] = {
      {"IssueTaxInvoice", [&] { ti.IssueTaxInvoice(CK, CORP, "K", false, 0, false, ""); }},
      {"GetTaxInvoiceStates", [&] { ti.GetTaxInvoiceStates(CK, CORP, {"K"}); }},
      {"GetTaxInvoice", [&] { ti.GetTaxInvoice(CK, CORP, "K"); }},
      {"GetBalanceCostAmount", [&] { ti.GetBalanceCostAmount(CK, CORP); }},
      {"Ping", [&] { ti.Ping(); }},
      {"SendSMSMessage", [&] { sms.SendSMSMessage(CK, CORP, "", "", "", "", "", "", ""); }},
      {"GetSMSSendMessagesByRefKey", [&] { sms.GetSMSSendMessagesByRefKey(CK, CORP, "r"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    // A different text per operation, with angle brackets in it, so a fault mixed up with another
    // case's fault, or text damaged in transit, fails the description check.
    service.Fault(c.op, QString("서버 오류 <%1>").arg(c.op));
    const auto f = Raised(c.call);
    ASSERT_TRUE(f);
    // Every fault in these cases carries this same number, whichever operation raised it.
    EXPECT_EQ(f->number(), -2147221504);
    EXPECT_EQ(f->source(), c.op);
    EXPECT_EQ(f->description(), QString("서버 오류 <%1>").arg(c.op));
    // True only for a fault the service answered. The next test expects false for failures found
    // on the client's side.
    EXPECT_TRUE(f->answeredFault());
  }
}

// Each case makes the service answer something that cannot be read as the expected result. Each
// one must raise a SoapFault with source, number and a description, not return 0, an empty value
// or a partly filled record.
TEST_F(BaroService, ACallWithoutAReadableAnswerIsAnErrorNotAZero) {
  BaroService_TI ti;
  const auto member = [&] { ti.CheckCorpIsMember(CK, "6150287394", CORP); };
  const struct {
    const char* what;
    std::function<void()> answer;
    std::function<void()> call;
    const char* op;
  } cases[] = {
      {"HTTP error page", [&] { service.Raw("CheckCorpIsMember", 500, "<html>error</html>"); }, member,
       "CheckCorpIsMember"},
      {"HTTP error with a result", [&] {
         // The body is a well-formed response with result 0, yet it must still raise: the error
         // status counts even when the body can be read.
         service.Raw("CheckCorpIsMember", 503,
                     FakeSoapService::Envelope("<CheckCorpIsMemberResponse xmlns=\"http://ws.baroservice.com/\">"
                                               "<CheckCorpIsMemberResult>0</CheckCorpIsMemberResult>"
                                               "</CheckCorpIsMemberResponse>"));
       },
       member, "CheckCorpIsMember"},
      {"not XML", [&] { service.Raw("CheckCorpIsMember", 200, "0"); }, member, "CheckCorpIsMember"},
      {"another operation's response",
       [&] { service.Raw("CheckCorpIsMember", 200, FakeSoapService::Envelope("<PingResponse/>")); }, member,
       "CheckCorpIsMember"},
      {"text for an integer", [&] { service.Answer("CheckCorpIsMember", "abc"); }, member, "CheckCorpIsMember"},
      {"no integer at all", [&] { service.AnswerResponse("CheckCorpIsMember", ""); }, member, "CheckCorpIsMember"},
      {"empty double", [&] { service.Answer("GetBalanceCostAmount", ""); },
       [&] { ti.GetBalanceCostAmount(CK, CORP); }, "GetBalanceCostAmount"},
      {"record of another class",
       [&] {
         // The xsi:type names a class other than the one the operation returns, so the record is
         // refused rather than filled with its fields.
         service.AnswerResponse("GetTaxInvoiceState",
                                "<GetTaxInvoiceStateResult xsi:type=\"SMSMessage\"><SendKey>x</SendKey>"
                                "</GetTaxInvoiceStateResult>");
       },
       [&] { ti.GetTaxInvoiceState(CK, CORP, "K"); }, "GetTaxInvoiceState"},
      {"text in a record's integer field",
       [&] { service.AnswerXml("GetTaxInvoiceStates", "<TaxInvoiceState><BaroBillState>x</BaroBillState></TaxInvoiceState>"); },
       [&] { ti.GetTaxInvoiceStates(CK, CORP, {"K"}); }, "GetTaxInvoiceStates"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.answer();
    const auto f = Raised(c.call);
    ASSERT_TRUE(f);
    // The same number as for answered faults, so callers cannot tell the two apart by number;
    // answeredFault is what separates them.
    EXPECT_EQ(f->number(), -2147221504);
    EXPECT_EQ(f->source(), c.op);
    EXPECT_FALSE(f->answeredFault());
    // Even without a fault text from the service, the error must describe itself.
    EXPECT_FALSE(f->description().isEmpty());
  }
  // A service that cannot be reached: making the client raises nothing, its first call does.
  std::unique_ptr<BaroService_TI> away;
  EXPECT_NO_THROW(away = std::make_unique<BaroService_TI>("http://127.0.0.1:1"));
  const auto f = Raised([&] { away->SendToNTS(CK, CORP, "K"); });
  ASSERT_TRUE(f);
  EXPECT_EQ(f->source(), "SendToNTS");
}

TEST_F(BaroService, ASilentServiceIsGivenUpAfterTheTimeOut) {
  WriteIni("서버", "바로빌제한시간", "1", gSettingsPath);
  BaroService_TI ti;
  EXPECT_EQ(ti.Soap().timeoutSeconds(), 1);
  // The same call answered at once measures the machine as it is now (the second one: the first loads
  // the transfer library).
  service.Answer("IssueTaxInvoice", "1");
  EXPECT_EQ(ti.IssueTaxInvoice(CK, CORP, "K", false, 0, false, ""), 1);
  const qint64 answered =
      testing_support::MsOf([&] { EXPECT_EQ(ti.IssueTaxInvoice(CK, CORP, "K", false, 0, false, ""), 1); });
  // From now on the fake takes the call but never answers it.
  service.Silence("IssueTaxInvoice");
  std::optional<net::SoapFault> f;
  const qint64 took = testing_support::MsOf([&] { f = Raised([&] { ti.IssueTaxInvoice(CK, CORP, "K", false, 0, false, ""); }); });
  // The elapsed time is judged against the 1000 ms limit together with the measured time of an
  // answered call, so a slow machine does not fail a client that kept to the limit.
  EXPECT_TRUE(testing_support::EndedInTime(took, 1000, answered));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->source(), "IssueTaxInvoice");
  // A timeout is reported as a failure on the client's side, not as a fault the service answered.
  EXPECT_FALSE(f->answeredFault());
}

TEST_F(BaroService, CallsGoThroughTheProxyTheSettingNames) {
  // The .invalid domain is reserved and never resolves, so a call can reach the fake only through
  // the proxy set on the next line.
  WriteIni("서버", "바로빌주소", "http://ws.baro.invalid/", gSettingsPath);
  WriteIni("서버", "바로빌프록시", service.Url(), gSettingsPath);
  service.Answer("CheckCorpIsMember", "1");
  BaroService_TI ti;
  EXPECT_EQ(ti.CheckCorpIsMember(CK, "6150287394", CORP), 1);
  ASSERT_EQ(service.Calls().size(), 1);
  // A request sent through an HTTP proxy carries the full URL, so the recorded path shows the
  // configured address plus the endpoint.
  EXPECT_EQ(service.Calls()[0].path, "http://ws.baro.invalid/TI.asmx");
}

TEST_F(BaroService, NeitherThePasswordNorTheCertificateKeyIsLogged) {
  // Static because a Qt message handler is a plain function pointer; the lambda has no captures
  // and can only reach the list this way.
  static QStringList logged;
  logged.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { logged << m; });
  const QString password = QStringLiteral("pw-Zx81!secret");
  BaroService_TI ti;
  // Nothing listens on port 1, so this client exercises the connection-failure path with the same
  // password.
  BaroService_TI away("http://127.0.0.1:1");
  service.Answer("GetCashChargeURL", "http://baro.example/charge");
  service.Fault("GetLoginURL", "로그인 실패");
  QStringList errors;
  // The successful call is included so that its logging is checked as well.
  ti.GetCashChargeURL(CK, CORP, "id", password);
  // One client gets an answered fault and the other cannot connect. Each catch adds three texts.
  for (auto* c : {&ti, &away}) {
    try {
      c->GetLoginURL(CK, CORP, "id", password);
    } catch (const net::SoapFault& f) {
      errors << f.description() << f.source() << QString::fromUtf8(f.what());
    }
  }
  qInstallMessageHandler(previous);
  // Two clients times three texts; six confirms that both calls raised.
  EXPECT_EQ(errors.size(), 6);
  // Every log line and every error text is searched for both secrets.
  for (const QString& text : logged + errors) {
    EXPECT_FALSE(text.contains(password)) << text.toStdString();
    EXPECT_FALSE(text.contains(CK)) << text.toStdString();
  }
}

TEST(ServiceFactories, MakeANewRecordOfTheClassTheTypeElementNames) {
  QDomDocument doc;
  auto node = [&doc](const QString& cls) {
    QDomElement e = doc.createElement("type");
    e.setAttribute("name", cls);
    if (!cls.isNull()) e.setAttribute("targetClassName", cls);
    return e;
  };
  etax::Factory_BaroService_TI ti;
  etax::Ftry_BS_SMS sms;
  auto state = ti.IGCTMObjectFactory_CreateObject(node("TaxInvoiceState"));
  // dynamic_pointer_cast checks the created object's actual type; the static cast below is used
  // only after that check.
  ASSERT_NE(std::dynamic_pointer_cast<etax::TaxInvoiceState>(state), nullptr);
  EXPECT_EQ(std::static_pointer_cast<etax::TaxInvoiceState>(state)->BaroBillState, 0);
  // Two calls with the same element give two distinct objects.
  EXPECT_NE(ti.IGCTMObjectFactory_CreateObject(node("TaxInvoiceState")), state) << "a new record every time";
  // Class names must match case exactly, unlike field names when answers are read.
  EXPECT_EQ(ti.IGCTMObjectFactory_CreateObject(node("taxinvoicestate")), nullptr);
  EXPECT_EQ(ti.IGCTMObjectFactory_CreateObject(node(QString())), nullptr) << "no targetClassName";
  // Each factory makes only its own service's classes; Contact, checked in the loop below, is made
  // by both.
  EXPECT_EQ(ti.IGCTMObjectFactory_CreateObject(node("SMSMessage")), nullptr);
  EXPECT_EQ(sms.IGCTMObjectFactory_CreateObject(node("TaxInvoice")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<etax::SMSMessage>(sms.IGCTMObjectFactory_CreateObject(node("SMSMessage"))),
            nullptr);
  for (etax::IGCTMObjectFactory* f : std::initializer_list<etax::IGCTMObjectFactory*>{&ti, &sms})
    EXPECT_NE(std::dynamic_pointer_cast<etax::Contact>(f->IGCTMObjectFactory_CreateObject(node("Contact"))), nullptr);
  // A new invoice from the factory has no nested parties or item list; those are created only when
  // they are present in an answer.
  auto invoice = std::static_pointer_cast<etax::TaxInvoice>(ti.IGCTMObjectFactory_CreateObject(node("TaxInvoice")));
  ASSERT_TRUE(invoice);
  EXPECT_FALSE(invoice->InvoicerParty || invoice->InvoiceeParty || invoice->BrokerParty);
  EXPECT_FALSE(invoice->TaxInvoiceTradeLineItems);
}

}  // namespace
