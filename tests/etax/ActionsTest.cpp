// The service's steps on the ticked invoices (delete, the cancels, the send to the tax office, the mail)
// and the service's pages for the company's account.
#include <QDesktopServices>

#include "EtaxScreenFixture.h"
#include "etax/popWeb.h"
#include "support/UrlCatcher.h"

using testing_support::EngineName;
using testing_support::SoapCall;
using testing_support::TestEngine;
using testing_support::WhenShown;
namespace col = etax_col;

namespace {

// The two registration keys. RefuseB and the mail test match them against the third SOAP argument
// (index 2), which follows the certificate key and the business number.
const QString kA = "VRT2024031010000001", kB = "VRT2024031010000002";

// SetUp makes the company a member and gives answers for the balance and error-string operations.
// That way each step's closing balance query and any error text get a reply.
class Actions : public etax_test::EtaxScreenFixture {
 protected:
  void SetUp() override {
    EtaxScreenFixture::SetUp();
    if (IsSkipped()) return;
    Member();
    service.Answer("GetBalanceCostAmount", "5000");
    service.Answer("GetErrString", "서비스 오류");
    States({});
  }
  // Three ticked invoices: a and b registered under kA and kB, c never registered.
  frm전자세금계산서* OpenThree() {
    a = Invoice({{"바로빌코드", kA}, {"담당이메일", "a@x.kr"}});
    b = Invoice({{"바로빌코드", kB}, {"담당이메일", "b@x.kr"}});
    c = Invoice();
    frm전자세금계산서* w = Open();
    for (int id : {a, b, c}) Tick(w, RowOf(w, id));
    dialogs->shown.clear();
    return w;
  }
  // The service accepts every invoice but kB's, which it refuses with -1.
  void RefuseB(const QString& op) {
    // The answer is chosen per call from the key it carries: "-1" for kB and "1" for every other
    // key.
    service.AnswerEach(op, [](const SoapCall& call, QString*) {
      return QByteArray(call.values.value(2) == kB ? "-1" : "1");
    });
  }
  // The row is looked up by id on every call, because the list is read again between steps.
  QString Cell(frm전자세금계산서* w, int column, int id) { return w->sp->GetText(column, RowOf(w, id)); }
  int a = 0, b = 0, c = 0;
};

TEST_P(Actions, EachStepGoesByKeyAndShowsTheRowsTheServiceCarriedOut) {
  const QString skipped = "\r\n\r\n바로빌에 등록되지 않은 1건은 제외하였습니다.";
  const struct {
    int button;
    const char* operation;
    // The arguments each call carries after the certificate key, the business number and the
    // invoice key.
    QStringList fixed;  // the arguments after the key
    const char* question;
    const char* state;
    const char* completion;
  } actions[] = {
      {1, "ProcTaxInvoice", {"CANCEL", ""}, "선택한 내용의 발행예정을 취소하시겠습니까?", "자체취소", "발행예정취소가 완료되었습니다."},
      {2, "ProcTaxInvoice", {"ISSUE_CANCEL", "발행완료취소"}, "선택한 내용의 즉시발행을 취소하시겠습니까?", "발행취소",
       "취소요청 하였습니다."},
      {5, "ProcTaxInvoice", {"UNDO_CANCELREQ", "연동취소-취소"}, "선택한 취소요청된 내용을 취소하시겠습니까?",
       "발행후 자체취소", "취소요청을 취소하였습니다."},
      {6, "SendToNTS", {}, "선택하신 내용을 국세청으로 즉시 전송하시겠습니까?", "국세청 전송완료",
       "국세청 즉시전송이 완료되었습니다."},
  };
  frm전자세금계산서* w = OpenThree();
  for (const auto& act : actions) {
    SCOPED_TRACE(act.button);
    // The list read afresh, the three ticked again.
    ClickButton(w, 4);
    for (int id : {a, b, c}) Tick(w, RowOf(w, id));
    RefuseB(act.operation);
    const QString stateB = Cell(w, col::발행상태, b);
    // from marks where this step's calls begin, so CallsOf counts only the calls made by this
    // button.
    const int from = int(service.Calls().size());
    dialogs->shown.clear();
    dialogs->msgAnswers = {ui::vbYes};
    ClickButton(w, act.button);
    // The completion message has the note about c appended: one row without a key was left out.
    EXPECT_EQ(Messages(), QStringList({act.question, QString(act.completion) + skipped}));
    // a and b are each sent once, in list order, with their own key; c makes no call at all.
    EXPECT_EQ(CallsOf(act.operation, from),
              (QList<QStringList>{QStringList({etax::BaroCertKey(), "2208162517", kA}) + act.fixed,
                                  QStringList({etax::BaroCertKey(), "2208162517", kB}) + act.fixed}));
    EXPECT_EQ(Cell(w, col::발행상태, a), act.state);
    EXPECT_EQ(Cell(w, col::선택, a), "0");
    // Refused: still ticked, as it was; without a key: not sent, still ticked.
    EXPECT_EQ(Cell(w, col::발행상태, b), stateB);
    EXPECT_EQ(Cell(w, col::선택, b), "1");
    EXPECT_EQ(Cell(w, col::선택, c), "1");
    // The balance follows these four.
    EXPECT_EQ(service.Operations().last(), "GetBalanceCostAmount");

    // "No" to the question sends nothing.
    const int asked = int(service.Calls().size());
    dialogs->msgAnswers = {ui::vbNo};
    ClickButton(w, act.button);
    EXPECT_TRUE(CallsOf(act.operation, asked).isEmpty());
  }
}

TEST_P(Actions, NotAMemberOrNothingTickedStopsEveryStepBeforeTheService) {
  Invoice({{"바로빌코드", kA}});
  frm전자세금계산서* w = Open();
  // Buttons 1, 2, 5, 6, 7 and 11 are the six steps; with no row ticked, each one stops at the same
  // message.
  for (int button : {1, 2, 5, 6, 7, 11}) {
    SCOPED_TRACE(button);
    dialogs->shown.clear();
    ClickButton(w, button);
    EXPECT_EQ(Messages().value(0), "선택된 내용이 없습니다.");
  }
  gBaroCorpNum.clear();
  const int from = int(service.Calls().size());
  Tick(w, 1);
  for (int button : {1, 2, 5, 6, 7, 11}) {
    SCOPED_TRACE(button);
    dialogs->shown.clear();
    ClickButton(w, button);
    // The balance shown after some of them says it once more.
    EXPECT_EQ(Messages().value(0), "바로빌 서비스에 가입되어있지 않습니다.");
    // Steps 1, 2, 5 and 6 repeat the membership message through the balance shown after them, so
    // they show two messages; delete (7) and mail (11) show one.
    EXPECT_EQ(Messages().size(), button == 7 || button == 11 ? 1 : 2);
  }
  EXPECT_EQ(service.Calls().size(), from);

  // Without the right nothing is asked at all.
  Member();
  // With the delete right taken away for this screen, button 7 shows no question and makes no
  // call.
  gCompanyDb->Execute("update 메뉴권한설정 set 삭제 = 0 where 메뉴아이디 = 'frm전자세금계산서'");
  dialogs->shown.clear();
  ClickButton(w, 7);
  EXPECT_TRUE(dialogs->shown.isEmpty());
  EXPECT_TRUE(CallsOf("DeleteTaxInvoice").isEmpty());
}

// Rows 900 and 901 of Formain_TBL carry the same keys as a and b. A delete that the service
// accepts clears the link on both tables; a refused one changes neither.
TEST_P(Actions, ADeleteUnlinksTheInvoiceByItsOwnKey) {
  gCompanyDb->Execute("insert into Formain_TBL (Num, baroCode, baroEday) values (?, ?, ?)", {900, kA, "2024-03-10 10:00:00"});
  gCompanyDb->Execute("insert into Formain_TBL (Num, baroCode, baroEday) values (?, ?, ?)", {901, kB, "2024-03-10 10:00:00"});
  frm전자세금계산서* w = OpenThree();
  // 연동일자 is set only after the screen has opened, so the values checked below come from the
  // database, not from the grid.
  gCompanyDb->Execute("update 세금계산서 set 연동일자 = ? where ID in (?, ?)", {"2024-03-10 10:00:00", a, b});
  RefuseB("DeleteTaxInvoice");
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 7);
  EXPECT_EQ(Messages(), QStringList({"선택한 내용을 삭제하시겠습니까?\r\n취소나 거부된 문서만 삭제됩니다.",
                                     "삭제를 완료하였습니다.\r\n\r\n바로빌에 등록되지 않은 1건은 제외하였습니다."}));
  EXPECT_EQ(CallsOf("DeleteTaxInvoice"), (QList<QStringList>{{etax::BaroCertKey(), "2208162517", kA},
                                                             {etax::BaroCertKey(), "2208162517", kB}}));
  auto stored = [](int id) {
    db::Recordset rs = gCompanyDb->Query("select 바로빌코드, 연동일자 from 세금계산서 where ID = ?", {id});
    return QStringList({rs["바로빌코드"].text(), rs["연동일자"].text()});
  };
  auto linked = [](int num) {
    db::Recordset rs = gCompanyDb->Query("select baroCode, baroEday from Formain_TBL where Num = ?", {num});
    return QStringList({rs["baroCode"].text(), rs["baroEday"].text()});
  };
  EXPECT_EQ(stored(a), QStringList({"", ""}));
  EXPECT_EQ(linked(900), QStringList({"", ""}));
  EXPECT_EQ(Cell(w, col::등록번호, a), "");
  EXPECT_EQ(Cell(w, col::발행상태, a), "");
  EXPECT_EQ(Cell(w, col::발생일자, a), "");
  // The refused one keeps every link.
  EXPECT_EQ(stored(b), QStringList({kB, "2024-03-10 10:00:00"}));
  EXPECT_EQ(linked(901), QStringList({kB, "2024-03-10 10:00:00"}));
  EXPECT_EQ(Cell(w, col::등록번호, b), kB);
}

TEST_P(Actions, TheSendWarnsOfALateInvoiceAndShiftForcesIt) {
  const int late = Invoice({{"eday", "240229"}, {"바로빌코드", kA}});
  frm전자세금계산서* w = Open();
  w->fndEday[0]->SetValue(QDate(2024, 2, 1));
  ClickButton(w, 4);
  // Only the late invoice is ticked, so the warning comes from this row alone.
  Tick(w, RowOf(w, late));
  service.Answer("SendToNTS", "1");
  service.Answer("ForceSendToNTS", "1");
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbNo};
  ClickButton(w, 6);
  // Answering No to the late-invoice warning ends the step before any question about sending, and
  // before any call.
  EXPECT_EQ(Messages().value(0), "선택하신 내용중 가산세에 해당하는 내용이 있습니다.\r\n계속하시겠습니까?");
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_TRUE(CallsOf("SendToNTS").isEmpty());

  // On the 10th last month's invoice is not late; Shift held asks for the forced send.
  sys::SetClock([] { return QDateTime(QDate(2024, 3, 10), QTime(9, 0)); });
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  // The click goes straight to the button with Shift held, so the step takes the forced send and
  // its own question.
  QTest::mouseClick(w->cmdArr[6]->isButton1(), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Messages().value(0),
            "선택하신 내용을 국세청으로 즉시 전송하시겠습니까?\r\n현재 상태에 관계없이 무조건 전송됩니다.");
  EXPECT_EQ(CallsOf("ForceSendToNTS"), (QList<QStringList>{{etax::BaroCertKey(), "2208162517", kA}}));
  EXPECT_TRUE(CallsOf("SendToNTS").isEmpty());
  // The next press without Shift is an ordinary send.
  Tick(w, RowOf(w, late));
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 6);
  EXPECT_EQ(Messages().value(0), "선택하신 내용을 국세청으로 즉시 전송하시겠습니까?");
  EXPECT_EQ(CallsOf("SendToNTS").size(), 1);
}

// Each row gets its own result message. kA fails with -24005, which is shown with its code, and
// its row stays ticked. b and d succeed and are unticked, and the skipped-row note comes last,
// alone.
TEST_P(Actions, TheMailIsSentAgainRowByRowWithItsOwnReport) {
  frm전자세금계산서* w = OpenThree();
  service.AnswerEach("ReSendEmail", [](const SoapCall& call, QString*) {
    return QByteArray(call.values.value(2) == kA ? "-24005" : "1");
  });
  // d's address has spaces around it; the call below carries it trimmed.
  const int d = Invoice({{"바로빌코드", "VRT2024031010000003"}, {"담당이메일", " d@x.kr "}});
  ClickButton(w, 4);
  for (int id : {a, b, c, d}) Tick(w, RowOf(w, id));
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 11);
  EXPECT_EQ(Messages(), QStringList({"선택한 내용의 이메일을 재전송하시겠습니까?", "전송실패입니다.\r\n에러코드:-24005",
                                     "이메일 전송 성공", "이메일 전송 성공", "바로빌에 등록되지 않은 1건은 제외하였습니다."}));
  EXPECT_EQ(CallsOf("ReSendEmail"), (QList<QStringList>{{etax::BaroCertKey(), "2208162517", kA, "a@x.kr"},
                                                        {etax::BaroCertKey(), "2208162517", kB, "b@x.kr"},
                                                        {etax::BaroCertKey(), "2208162517", "VRT2024031010000003", "d@x.kr"}}));
  EXPECT_EQ(Cell(w, col::선택, a), "1");
  EXPECT_EQ(Cell(w, col::선택, b), "0");
}

// The fault comes on the third key (ending "03"). The step stops there: three calls in all, the
// first two rows cancelled and unticked, the rest left ticked, and no completion message.
TEST_P(Actions, AFaultEndsTheStepAtItsRowAndTheErrorRuleSpeaks) {
  QList<int> ids;
  for (int i = 1; i <= 5; ++i) ids << Invoice({{"바로빌코드", QString("VRT20240310100000%1").arg(i, 2, 10, QChar('0'))}});
  frm전자세금계산서* w = Open();
  for (int id : ids) Tick(w, RowOf(w, id));
  service.AnswerEach("ProcTaxInvoice", [](const SoapCall& call, QString* fault) {
    if (call.values.value(2).endsWith("03")) *fault = "서비스 점검중";
    return QByteArray("1");
  });
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  ClickButton(w, 1);
  EXPECT_EQ(Messages().value(1), "에러번호 : -2147221504\r\n에러내용 : 서비스 점검중");
  EXPECT_FALSE(Messages().join("|").contains("발행예정취소가 완료되었습니다."));
  EXPECT_EQ(CallsOf("ProcTaxInvoice").size(), 3);
  // Only rows 0 and 1 come before the faulted call, so only they reach 자체취소.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell(w, col::발행상태, ids[i]) == "자체취소", i < 2) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell(w, col::선택, ids[i]), i < 2 ? "0" : "1") << i;
}

TEST_P(Actions, ThePagesOpenTheAddressesTheServiceGives) {
  frm전자세금계산서* w = Open();
  dialogs->shown.clear();
  // The balance charge and the text-message history in the program's own window.
  const struct {
    int button;
    const char* operation;
    const char* caption;
  } pages[] = {{8, "GetCashChargeURL", "잔액 충전"}, {10, "GetSMSHistoryURL", "문자전송내역"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.button);
    service.Answer(p.operation, "https://127.0.0.1:9/page?a=1");
    QString caption, address;
    WhenShown<popWeb>([&](popWeb* page) {
      caption = page->windowTitle();
      address = page->NavigatedTo();
      page->close();
    });
    ClickButton(w, p.button);
    EXPECT_EQ(caption, p.caption);
    EXPECT_EQ(address, "https://127.0.0.1:9/page?a=1");
    // The page addresses are requested with the account name and password as well as the key and
    // the business number.
    EXPECT_EQ(CallsOf(p.operation).value(0), QStringList({etax::BaroCertKey(), "2208162517", "hanbit01", "pw'1"}));
    // An error code instead of an address (and for the history no address): nothing, and nothing said.
    for (const char* answer : {"-10002", ""}) {
      // An empty answer is tried only for the history page (button 10).
      if (!*answer && p.button == 8) continue;
      service.Answer(p.operation, answer);
      ClickButton(w, p.button);
      // An error code or an empty address opens no page window.
      EXPECT_EQ(ui::Forms::FindLoaded<popWeb>(), nullptr);
    }
    EXPECT_TRUE(dialogs->shown.isEmpty());
  }

  // The site's sales box in the browser; an error code is said, never opened.
  UrlCatcher browser;
  // QDesktopServices sends every https address opened to browser's open slot, so nothing is
  // launched and each address is recorded.
  QDesktopServices::setUrlHandler("https", &browser, "open");
  service.Answer("GetBaroBillURL", "https://127.0.0.1:9/salesbox?t=1");
  ClickButton(w, 9);
  EXPECT_EQ(CallsOf("GetBaroBillURL").value(0),
            QStringList({etax::BaroCertKey(), "2208162517", "hanbit01", "pw'1", "SALESBOX"}));
  service.Answer("GetBaroBillURL", "-10002");
  ClickButton(w, 9);
  // An error code is shown together with the text GetErrString returns, and no page is opened.
  EXPECT_EQ(Messages(), QStringList{"-10002\r\n\r\n서비스 오류"});

  // Not a member: the messages, and the sign-up page for the site.
  gBaroCorpNum.clear();
  dialogs->shown.clear();
  // For a non-member, buttons 8 and 10 show only the message, while 9 also opens the site's
  // sign-up page.
  for (int button : {8, 10, 9}) ClickButton(w, button);
  // The handler is removed before the checks, so a failed assertion cannot leave it registered.
  QDesktopServices::unsetUrlHandler("https");
  EXPECT_EQ(Messages(), QStringList({"바로빌 서비스에 가입되어있지 않습니다.", "바로빌 서비스에 가입되어있지 않습니다.",
                                     "바로빌 서비스에 가입되어있지 않습니다.\r\n바로빌 사이트로 이동합니다.\r\n연동회원으로 가입해주세요."}));
  ASSERT_EQ(browser.opened.size(), 2);
  EXPECT_EQ(browser.opened[0].toString(), "https://127.0.0.1:9/salesbox?t=1");
  EXPECT_EQ(browser.opened[1].toString(), "https://www.baroservice.com/baro/join/join_step1.asp");
}

// Every test in this suite runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, Actions, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
