// Registering and issuing the ticked invoices: the checks in order, the service's record built from the
// list row, the management keys, a run where one row fails, the late-issue stop and the attachment.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <limits>
#include <thread>
#include <vector>

#include "EtaxScreenFixture.h"
#include "etax/InvoiceRecord.h"
#include "etax/pop진행중.h"
#include "support/FtpServer.h"

using testing_support::EngineName;
using testing_support::SoapCall;
using testing_support::TestEngine;
namespace col = etax_col;

namespace {

QString Field(const QDomElement& e, const QString& name) { return e.firstChildElement(name).text(); }

class Issue : public etax_test::EtaxScreenFixture {
 protected:
  void SetUp() override {
    EtaxScreenFixture::SetUp();
    if (IsSkipped()) return;
    Member();
    DefaultEntity({{"이메일주소", " office@hanbit.kr "}, {"전화번호", "02-123-4567"}});
    service.Answer("GetBalanceCostAmount", "5000");
    service.Answer("RegistTaxInvoice", "1");
    service.Answer("IssueTaxInvoice", "1");
    service.Answer("PreIssueTaxInvoice", "1");
    service.Answer("ReSendEmail", "1");
    service.Answer("GetErrString", "등록 오류");
    States({});
  }
  // The screen with the invoices' rows ticked.
  frm전자세금계산서* OpenTicked(const QList<int>& ids) {
    frm전자세금계산서* w = Open();
    for (int id : ids) Tick(w, RowOf(w, id));
    dialogs->shown.clear();
    return w;
  }
  QList<SoapCall> Registrations() const {
    QList<SoapCall> out;
    for (const SoapCall& c : service.Calls())
      if (c.operation == "RegistTaxInvoice") out << c;
    return out;
  }
  QString StoredKey(int id) { return gCompanyDb->Scalar("select 바로빌코드 from 세금계산서 where ID = ?", {id}).text(); }
  void ExpectRunOver() {
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(ui::Forms::FindLoaded<pop진행중>(), nullptr);
  }
};

TEST(LateIssue, LastMonthIsLateFromTheEleventhTwoMonthsBackAlways) {
  const struct {
    QDate invoice, today;
    bool late;
  } cases[] = {
      {{2024, 2, 29}, {2024, 3, 10}, false}, {{2024, 2, 29}, {2024, 3, 11}, true},
      {{2024, 1, 31}, {2024, 3, 1}, true},   {{2024, 3, 1}, {2024, 3, 31}, false},
      {{2024, 4, 2}, {2024, 3, 20}, false},  {{2023, 12, 15}, {2024, 1, 11}, true},
      {{2023, 12, 15}, {2024, 1, 10}, false}, {{}, {2024, 3, 20}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(etax::IsLateInvoice(c.invoice, c.today), c.late)
        << c.invoice.toString("yyyy-MM-dd").toStdString() << " on " << c.today.toString("yyyy-MM-dd").toStdString();
}

TEST_P(Issue, TheRecordIsBuiltFromTheRowAndTheInvoiceIsIssuedUnderItsKey) {
  const int id = Invoice({{"spart", "영수"},
                          {"stotal", 1234500},
                          {"svat", 123450},
                          {"담당이메일", "a@x.kr;b@y.kr; c@z.kr"},
                          {"계산서담당", "김갑;이을"},
                          {"cnt1", 0},
                          {"price1", 0},
                          {"item2", ""},
                          {"item3", "보관료"},
                          {"cnt3", 2},
                          {"price3", 5000},
                          {"money3", 10000},
                          {"vat3", 1000}});
  frm전자세금계산서* w = OpenTicked({id});
  const int row = RowOf(w, id);
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 0);
  EXPECT_EQ(Messages(), QStringList({"선택한 내용의 전자세금계산서를 발행후 국세청으로 즉시 발송하시겠습니까?",
                                     "전자계산서 즉시발행 및 국세청전송이 완료되었습니다."}));
  ExpectRunOver();

  const QString key = StoredKey(id);
  // The clock's second and a number drawn from the company database.
  EXPECT_TRUE(QRegularExpression("^VRT20240315100000\\d{6}$").match(key).hasMatch()) << key.toStdString();
  EXPECT_EQ(gCompanyDb->Scalar("select 연동일자 from 세금계산서 where ID = ?", {id}).text(), "2024-03-15 10:00:00");
  EXPECT_EQ(w->sp->GetText(col::등록번호, row), key);
  EXPECT_EQ(w->sp->GetText(col::발행상태, row), "미개봉");
  EXPECT_EQ(w->sp->GetText(col::발생일자, row), "03-15 10:00");
  EXPECT_FALSE(w->CountCheckedRows());

  ASSERT_EQ(Registrations().size(), 1);
  const QDomElement invoice = Registrations()[0].Argument("Invoice");
  EXPECT_EQ(Registrations()[0].values.mid(0, 2), QStringList({etax::BaroCertKey(), "2208162517"}));
  const QMap<QString, QString> fields = {{"IssueDirection", "1"}, {"TaxInvoiceType", "1"}, {"TaxType", "1"},
                                         {"TaxCalcType", "1"},    {"PurposeType", "1"},    {"SerialNum", ""},
                                         {"AmountTotal", "1234500"}, {"TaxTotal", "123450"}, {"TotalAmount", "1357950"},
                                         {"WriteDate", "20240310"}, {"Remark1", "3월분"}};
  for (auto it = fields.begin(); it != fields.end(); ++it) EXPECT_EQ(Field(invoice, it.key()), it.value()) << it.key().toStdString();
  const QDomElement invoicer = invoice.firstChildElement("InvoicerParty");
  const QMap<QString, QString> issuer = {{"MgtNum", key},          {"CorpNum", "2208162517"}, {"CorpName", "한빛물류"},
                                         {"CEOName", "김한빛"},     {"Addr", "서울 중구 세종대로 1"}, {"BizType", "운수업"},
                                         {"BizClass", "화물주선"},  {"ContactID", "hanbit01"}, {"ContactName", "한빛물류"},
                                         {"Email", "office@hanbit.kr"}, {"TEL", "02-123-4567"}, {"HP", ""}};
  for (auto it = issuer.begin(); it != issuer.end(); ++it) EXPECT_EQ(Field(invoicer, it.key()), it.value()) << it.key().toStdString();
  const QDomElement buyer = invoice.firstChildElement("InvoiceeParty");
  const QMap<QString, QString> invoicee = {{"MgtNum", ""},           {"CorpNum", "1234567890"}, {"CorpName", "대성상사"},
                                          {"CEOName", "박대성"},     {"Addr", "부산 중구 중앙대로 2"}, {"BizType", "도소매"},
                                          {"BizClass", "잡화"},      {"ContactID", ""},          {"ContactName", "김갑"},
                                          {"Email", "a@x.kr"},       {"TEL", ""},               {"HP", ""}};
  for (auto it = invoicee.begin(); it != invoicee.end(); ++it) EXPECT_EQ(Field(buyer, it.key()), it.value()) << it.key().toStdString();
  // The first item without a count or a unit price; an empty position is not sent.
  QList<QDomElement> items;
  const QDomElement list = invoice.firstChildElement("TaxInvoiceTradeLineItems");
  for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) items << e;
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(Field(items[0], "Name"), "운송료");
  EXPECT_EQ(Field(items[0], "PurchaseExpiry"), "20240310");
  EXPECT_EQ(Field(items[0], "ChargeableUnit"), "");
  EXPECT_EQ(Field(items[0], "UnitPrice"), "");
  EXPECT_EQ(Field(items[0], "Amount"), "150000");
  EXPECT_EQ(Field(items[0], "Tax"), "15000");
  EXPECT_EQ(Field(items[1], "Name"), "보관료");
  EXPECT_EQ(Field(items[1], "ChargeableUnit"), "2");
  EXPECT_EQ(Field(items[1], "UnitPrice"), "5000");

  // The issue: sent on to the tax office, forced, with a text message and the service's own mail title.
  EXPECT_EQ(CallsOf("IssueTaxInvoice"),
            (QList<QStringList>{{etax::BaroCertKey(), "2208162517", key, "true", "1", "true", ""}}));
  // The further addresses get the mail one by one, as written.
  EXPECT_EQ(CallsOf("ReSendEmail"), QList<QStringList>({{etax::BaroCertKey(), "2208162517", key, "b@y.kr"},
                                                        {etax::BaroCertKey(), "2208162517", key, " c@z.kr"}}));

  // In the record itself the item list keeps its positions: three, the second empty.
  const auto record = etax::BuildInvoiceFromRow(*w->sp, row, "K", {});
  ASSERT_TRUE(record->TaxInvoiceTradeLineItems.has_value());
  ASSERT_EQ(record->TaxInvoiceTradeLineItems->size(), 3);
  EXPECT_EQ(record->TaxInvoiceTradeLineItems->at(1), nullptr);
  EXPECT_EQ(record->TaxInvoiceTradeLineItems->at(2)->Name, "보관료");
}

TEST_P(Issue, APreIssueSendsTheBuyersNumberWithoutDashesAndItsOwnCall) {
  const int id = Invoice({{"spart", "청구"}, {"item1", ""}});
  frm전자세금계산서* w = OpenTicked({id});
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 12);
  EXPECT_EQ(Messages(), QStringList({"선택한 내용의 전자세금계산서를 발행예정으로 등록하시겠습니까?",
                                     "전자계산서 발행예정 등록이 완료되었습니다."}));
  const QString key = StoredKey(id);
  EXPECT_TRUE(key.startsWith("AVS")) << key.toStdString();
  ASSERT_EQ(Registrations().size(), 1);
  const QDomElement invoice = Registrations()[0].Argument("Invoice");
  EXPECT_EQ(Field(invoice, "PurposeType"), "2");
  EXPECT_EQ(Field(invoice.firstChildElement("InvoiceeParty"), "CorpNum"), "1234567890");
  EXPECT_TRUE(invoice.firstChildElement("TaxInvoiceTradeLineItems").firstChildElement().isNull()) << "no item named";
  EXPECT_EQ(CallsOf("PreIssueTaxInvoice"), (QList<QStringList>{{etax::BaroCertKey(), "2208162517", key, "true", ""}}));
  EXPECT_TRUE(CallsOf("IssueTaxInvoice").isEmpty());
  EXPECT_TRUE(CallsOf("ReSendEmail").isEmpty()) << "one address: no further mail";
  EXPECT_EQ(w->sp->GetText(col::발행상태, RowOf(w, id)), "미개봉");
}

TEST_P(Issue, ARunOfThreeWhereTheSecondFailsGoesOnAndSaysSo) {
  const int a = Invoice({{"rightCompname", "가"}}), b = Invoice({{"rightCompname", "나"}, {"담당이메일", "b@x.kr;b2@x.kr"}}),
            c = Invoice({{"rightCompname", "다"}});
  service.AnswerEach("RegistTaxInvoice", [](const SoapCall& call, QString*) {
    const QString buyer = call.Argument("Invoice").firstChildElement("InvoiceeParty").firstChildElement("CorpName").text();
    return QByteArray(buyer == "나" ? "-11010" : "1");
  });
  frm전자세금계산서* w = OpenTicked({a, b, c});
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 0);
  EXPECT_EQ(Messages(), QStringList({"선택한 내용의 전자세금계산서를 발행후 국세청으로 즉시 발송하시겠습니까?",
                                     "-11010\r\n\r\n등록 오류",
                                     "에러가 발생하였습니다.\r\n\r\n일부내용은 발행되지 않았을 수 있습니다."}));
  EXPECT_EQ(dialogs->shown[1].style, ui::vbOKOnly);
  EXPECT_EQ(dialogs->shown[1].title, ui::kTitle);
  ExpectRunOver();
  EXPECT_EQ(CallsOf("GetErrString"), (QList<QStringList>{{etax::BaroCertKey(), "-11010"}}));
  EXPECT_EQ(Registrations().size(), 3);
  EXPECT_EQ(CallsOf("IssueTaxInvoice").size(), 2);
  EXPECT_TRUE(CallsOf("ReSendEmail").isEmpty()) << "an invoice the service does not hold is not mailed";
  for (int id : {a, c}) {
    EXPECT_FALSE(StoredKey(id).isEmpty());
    EXPECT_EQ(w->sp->GetText(col::발행상태, RowOf(w, id)), "미개봉");
    EXPECT_EQ(w->sp->GetText(col::선택, RowOf(w, id)), "0");
  }
  // The failed row keeps the key it was registered under, in the record and in its last cell, and stays
  // ticked; the three keys differ.
  QStringList keys;
  for (const SoapCall& r : Registrations())
    keys << r.Argument("Invoice").firstChildElement("InvoicerParty").firstChildElement("MgtNum").text();
  EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 3);
  EXPECT_EQ(StoredKey(b), keys.value(1));
  EXPECT_TRUE(StoredKey(b).startsWith("VRT"));
  EXPECT_EQ(gCompanyDb->Scalar("select 연동일자 from 세금계산서 where ID = ?", {b}).text(), "2024-03-15 10:00:00");
  EXPECT_EQ(w->sp->GetText(col::등록번호, RowOf(w, b)), keys.value(1));
  EXPECT_EQ(w->sp->GetText(col::선택, RowOf(w, b)), "1");
  EXPECT_EQ(w->sp->GetText(col::발행상태, RowOf(w, b)), "");

  // A pre-issue that the service refuses for a row reports the real outcome; that row stays registered.
  service.Answer("RegistTaxInvoice", "1");
  service.Answer("PreIssueTaxInvoice", "-31000");
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 12);
  EXPECT_EQ(Messages(), QStringList({"선택한 내용의 전자세금계산서를 발행예정으로 등록하시겠습니까?", "-31000\r\n\r\n등록 오류",
                                     "에러가 발생하였습니다.\r\n\r\n일부내용은 발행되지 않았을 수 있습니다."}));
  EXPECT_TRUE(StoredKey(b).startsWith("AVS"));
  EXPECT_EQ(CallsOf("ReSendEmail"), (QList<QStringList>{{etax::BaroCertKey(), "2208162517", StoredKey(b), "b2@x.kr"}}));
}

TEST_P(Issue, TheChecksComeInOrderAndStopBeforeAnythingIsWritten) {
  const int id = Invoice({{"eday", "240229"}, {"바로빌코드", "VRT2024022910000001"}});
  Invoice({{"eday", "240229"}});
  service.Answer("GetBalanceCostAmount", "5000");
  gBaroCorpNum.clear();
  frm전자세금계산서* w = Open();
  w->fndEday[0]->SetValue(QDate(2024, 2, 1));
  ClickButton(w, 4);
  dialogs->shown.clear();
  // Not a member: only that, even with nothing ticked (and the balance says it once more).
  ClickButton(w, 0);
  EXPECT_EQ(Messages(), QStringList(2, "바로빌 서비스에 가입되어있지 않습니다."));
  Member();
  dialogs->shown.clear();
  ClickButton(w, 12);
  EXPECT_EQ(Messages(), QStringList{"선택된 내용이 없습니다."});

  // Without the right nothing is asked at all.
  gCompanyDb->Execute("update 메뉴권한설정 set 저장 = 0 where 메뉴아이디 = 'frm전자세금계산서'");
  Tick(w, RowOf(w, id));
  dialogs->shown.clear();
  ClickButton(w, 12);
  EXPECT_TRUE(dialogs->shown.isEmpty());
  gCompanyDb->Execute("update 메뉴권한설정 set 저장 = 1 where 메뉴아이디 = 'frm전자세금계산서'");

  // A key the service holds as registered stops the run.
  States({{"VRT2024022910000001", {0, 3011}}});
  ClickButton(w, 12);
  EXPECT_EQ(Messages(), QStringList{"이미 발송한 내용입니다.\r\n다시 발송하시면 중복발행되므로 발송하실 수 없습니다."});
  // At 1000 or below it passes; the invoice of last month is late on the 15th: "no" ends it.
  States({{"VRT2024022910000001", {0, 1000}}});
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbNo};
  ClickButton(w, 12);
  EXPECT_EQ(Messages(), QStringList{"선택하신 내용중 가산세에 해당하는 내용이 있습니다.\r\n계속하시겠습니까?"});
  // On the 10th the same invoice is not late; "no" to the confirmation ends it.
  sys::SetClock([] { return QDateTime(QDate(2024, 3, 10), QTime(9, 0)); });
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbNo};
  ClickButton(w, 12);
  EXPECT_EQ(Messages(), QStringList{"선택한 내용의 전자세금계산서를 발행예정으로 등록하시겠습니까?"});

  // An attachment goes with one invoice only; a cancelled file choice is a failed upload.
  w->chk파일첨부->setChecked(true);
  Tick(w, RowOf(w, id + 1));
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 12);
  EXPECT_EQ(Messages(), QStringList({"선택한 내용의 전자세금계산서를 발행예정으로 등록하시겠습니까?",
                                     "파일첨부에 체크할때에는 하나의 내용만 선택가능합니다."}));
  Tick(w, RowOf(w, id + 1));
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 12);
  EXPECT_EQ(Messages(), QStringList({"선택한 내용의 전자세금계산서를 발행예정으로 등록하시겠습니까?", "파일 업로드에 실패했습니다."}));
  EXPECT_TRUE(Registrations().isEmpty());
  EXPECT_EQ(StoredKey(id), "VRT2024022910000001");

  // A registration under a new key that fails keeps the key it tried, in the record and in the row.
  w->chk파일첨부->setChecked(false);
  service.Answer("RegistTaxInvoice", "-11010");
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 12);
  ASSERT_EQ(Registrations().size(), 1);
  const QString tried =
      Registrations()[0].Argument("Invoice").firstChildElement("InvoicerParty").firstChildElement("MgtNum").text();
  EXPECT_TRUE(tried.startsWith("AVS")) << tried.toStdString();
  EXPECT_EQ(StoredKey(id), tried);
  EXPECT_EQ(w->sp->GetText(col::등록번호, RowOf(w, id)), tried);
}

TEST_P(Issue, ALateIssueRefusalStopsTheRunAndAFaultEndsItWithTheMainWindowBack) {
  const int a = Invoice(), b = Invoice();
  service.Answer("IssueTaxInvoice", "-26012");
  frm전자세금계산서* w = OpenTicked({a, b});
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 0);
  EXPECT_EQ(Messages(), QStringList({"선택한 내용의 전자세금계산서를 발행후 국세청으로 즉시 발송하시겠습니까?",
                                     "가산세가 부가되는 계산서입니다.\r\n발행이 가능하도록 설정되어있는지 확인해주세요."}));
  ExpectRunOver();
  EXPECT_EQ(Registrations().size(), 1) << "no further row";
  EXPECT_FALSE(StoredKey(a).isEmpty()) << "registered: it keeps its key";
  EXPECT_EQ(w->sp->GetText(col::선택, RowOf(w, a)), "1");

  // For a pre-issue the same answer is an ordinary refusal.
  service.Answer("PreIssueTaxInvoice", "-26012");
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 12);
  EXPECT_EQ(Registrations().size(), 3);
  EXPECT_EQ(Messages().last(), "에러가 발생하였습니다.\r\n\r\n일부내용은 발행되지 않았을 수 있습니다.");

  // A fault ends the run through the error rule; the main window takes input again.
  service.Fault("RegistTaxInvoice", "서비스 점검중");
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 0);
  EXPECT_EQ(Messages().last(), "에러번호 : -2147221504\r\n에러내용 : 서비스 점검중");
  ExpectRunOver();
}

// Four workstations issuing in the same second, three invoices each, make twelve different keys: the
// number in the key is drawn from the company database they share.
TEST_P(Issue, WorkstationsIssuingInTheSameSecondMakeDifferentKeys) {
  sys::SetClock([] { return QDateTime(QDate(2031, 7, 9), QTime(14, 7, 9, 870)); });
  const QString company = gCompanyDb->description();
  QStringList keys[4];
  std::vector<std::thread> workstations;
  for (int w = 0; w < 4; ++w)
    workstations.emplace_back([&, w] {
      auto own = db::Connection::Open(company);
      for (int row = 1; row <= 3; ++row)
        keys[w] << etax::MakeManagementKey(row == 3 ? etax::IssueKind::PreIssue : etax::IssueKind::Now, *own);
    });
  for (std::thread& t : workstations) t.join();
  QSet<QString> distinct;
  for (const QStringList& k : keys) {
    ASSERT_EQ(k.size(), 3);
    for (const QString& key : k) {
      EXPECT_TRUE(QRegularExpression("^(VRT|AVS)20310709140709\\d{6}$").match(key).hasMatch()) << key.toStdString();
      distinct << key.mid(3);
    }
  }
  EXPECT_EQ(distinct.size(), 12);
}

// A ticked row that holds more than an amount can be (older data, or another program's) is refused before
// anything goes to the service, naming the row; the rows beside it are not sent either.
TEST_P(Issue, ARowWithAnAmountBeyondTheBoundIsRefusedNamingIt) {
  // 2^63: more than PostgreSQL's BIGINT holds, so there the largest it holds stands for it.
  const QVariant huge = GetParam() == TestEngine::SQLite ? QVariant(9223372036854775808.0)
                                                         : QVariant(std::numeric_limits<qint64>::max());
  const struct {
    const char* column;
    const char* named;
  } cases[] = {{"stotal", "공급가"}, {"money2", "2번째 품목의 공급가액"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    gCompanyDb->Execute("delete from 세금계산서");
    const int fine = Invoice();
    const int big = Invoice({{"rightCompname", "큰손상사"}, {"item2", "보관료"}, {QString::fromUtf8(c.column), huge}});
    frm전자세금계산서* w = OpenTicked({fine, big});
    dialogs->msgAnswers = {ui::vbYes};
    ClickButton(w, 0);
    ASSERT_EQ(Messages().size(), 1) << Messages().join(" | ").toStdString();
    const QString prefix = QStringLiteral("%1번째 줄(2024-03-10 큰손상사)의 %2 ").arg(RowOf(w, big)).arg(QString::fromUtf8(c.named));
    EXPECT_TRUE(Messages()[0].startsWith(prefix)) << Messages()[0].toStdString();
    EXPECT_TRUE(Messages()[0].endsWith("금액은 999,999,999,999,999원까지 발행할 수 있습니다.")) << Messages()[0].toStdString();
    EXPECT_TRUE(Registrations().isEmpty());
    EXPECT_TRUE(StoredKey(fine).isEmpty() && StoredKey(big).isEmpty());
    w->Unload();
  }
}

TEST_P(Issue, TheAttachmentIsUploadedUnderItsNameAndAttachedToTheRegisteredInvoice) {
  QTemporaryDir ftpRoot, files;
  testing_support::FtpServer ftp(ftpRoot.path(), "hanbit01", "pw'1");
  if (!ftp.up) GTEST_SKIP() << "no FTP server (python3-pyftpdlib)";
  WriteIni("서버", "바로빌FTP서버", "127.0.0.1", gSettingsPath);
  WriteIni("서버", "바로빌FTP포트", QString::number(ftp.port), gSettingsPath);
  const QString local = files.filePath("명세서.xls");
  QFile f(local);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("statement");
  f.close();
  service.Answer("AttachFileByFTP", "1");
  const int id = Invoice();
  frm전자세금계산서* w = OpenTicked({id});
  w->chk파일첨부->setChecked(true);
  dialogs->msgAnswers = {ui::vbYes};
  dialogs->fileAnswers = {local};
  ClickButton(w, 0);
  EXPECT_EQ(Messages().last(), "전자계산서 즉시발행 및 국세청전송이 완료되었습니다.");
  // File names travel to the server in the program's code page.
  EXPECT_EQ(testing_support::StoredAsSent(ftpRoot.path(), QStringLiteral("_명세서.xls")), "statement");
  testing_support::RemoveAsSent(ftpRoot.path(), QStringLiteral("_명세서.xls"));
  EXPECT_EQ(CallsOf("AttachFileByFTP"),
            (QList<QStringList>{{etax::BaroCertKey(), "2208162517", StoredKey(id), "_명세서.xls", ""}}));
  EXPECT_EQ(service.Operations().filter(QRegularExpression("Regist|Attach|Issue")),
            QStringList({"RegistTaxInvoice", "AttachFileByFTP", "IssueTaxInvoice"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, Issue, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
