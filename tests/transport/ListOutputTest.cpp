// The list out of the program: the print's title block and pages on the recording printer, the CSV read
// back, the mail through a local FTP server and mail page, and the fax values.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/MyText.h"

#include "messaging/Fax.h"
#include "messaging/Mail.h"
#include "messaging/frmFaxReady.h"
#include "messaging/xroshotMain.h"
#include "platform/print/GridPrint.h"
#include "platform/print/Printer.h"
#include "printing/GridPrintPreview.h"
#include "printing/pop인쇄미리보기.h"
#include "support/FakeHttpServer.h"
#include "support/FtpServer.h"
#include "support/ModalWindows.h"
#include "support/PrintedTexts.h"
#include "transport/TransportScreenFixture.h"

using namespace transport_test;
using testing_support::FakeHttpServer;
using testing_support::FtpServer;
using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::PrintedTexts;

namespace {

// Counts the recorded pages: it starts at one and adds one for each NewPage call, so a recording
// with two NewPage calls gives 3, and one with no calls at all still gives 1.
int Pages(const print::Printer& p) {
  int pages = 1;
  for (const print::Call& c : p.Calls()) pages += c.kind == print::Call::NewPage;
  return pages;
}

// Gives an empty string when the file cannot be opened, so a missing export fails the comparison
// instead of stopping the test. The CSV checks below expect the leading byte-order mark to be
// kept.
QString ReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// Sends every print to a recording printer and seeds the sender and the client's business name and
// address that the title block reads.
class ListOutput : public TransportScreen {
 protected:
  void SetUp() override {
    TransportScreen::SetUp();
    // A skipped engine has no database, so nothing below may run.
    if (IsSkipped()) return;
    recording = print::Printer::Recording();
    print::SetCurrentPrinterForTest(recording.get());
    // The trailing blank in the sender's name must be trimmed, since the title block expects "발신:
    // 베로탄물류,".
    gCompanyDb->Execute("insert into 주선사정보 (사용자상호, 이메일주소, 기본사용자) values ('베로탄물류 ', 'office@verotan.test', 1)");
    // With a 사업자명 set, the recipient shows that name instead of the party's name.
    gCompanyDb->Execute("update 거래처정보 set 사업자명 = '(주)대한물산', 이메일주소 = 'daehan@client.test' where 거래처명 = '대한물산'");
  }
  void TearDown() override {
    // Clears the global printer and grid before the fixture's recording is destroyed, so no later
    // test can reach them.
    print::SetCurrentPrinterForTest(nullptr);
    gPrintGrid = nullptr;
    TransportScreen::TearDown();
  }
  std::unique_ptr<print::Printer> recording;
};

TEST_P(ListOutput, ThePrintCarriesTheTitleBlockAndPagesDownTheList) {
  // Seventy extra rows on top of the three listed rows make 73, enough to run past one page.
  for (int i = 1; i <= 70; ++i)
    Record(QString("20240302-%1").arg(i, 4, 10, QChar('0')), "2024-03-02", "대한물산", "", "", 1000, 0, 0, 0, "", "", "", "",
           "kim");
  Open("거래처운송내역", "대한물산");
  f->show();
  ASSERT_EQ(f->sp->MaxRows(), 73);
  f->인쇄("fax");  // straight to the printer
  const QStringList texts = PrintedTexts(*recording);
  EXPECT_TRUE(texts.contains("운 송 현 황"));
  EXPECT_TRUE(texts.contains("(2024-03-01 - 2024-03-31)"));
  EXPECT_TRUE(texts.filter("【발신: 베로탄물류, 수신: (주)대한물산, 거래잔액: 209,000원】").size() >= 1) << texts.join("\n").toStdString();
  EXPECT_TRUE(texts.contains("합  계"));
  EXPECT_TRUE(texts.contains("240,000"));  // the totals of 매출금액 in the closing row
  // The page count worked out from the sheet must match the NewPage calls the printer actually
  // received.
  const int pages = print::PrintPageCount(SharedPrintSheet(), *recording);
  EXPECT_GE(pages, 2);
  EXPECT_EQ(Pages(*recording), pages);
  EXPECT_EQ(texts.count("운 송 현 황"), pages);  // the title block on every page
  // Optional: when TRANSPORT_SHOT is set, the first page is also rendered to an image and saved at
  // that path.
  if (!qEnvironmentVariableIsEmpty("TRANSPORT_SHOT")) {
    auto page = print::Printer::ForImages(100);
    print::PrintSheet(SharedPrintSheet(), *page);
    if (!page->Pages().isEmpty()) page->Pages().first().save(qEnvironmentVariable("TRANSPORT_SHOT"));
  }

  // Any other mode goes through the preview, with the page footer and the whole sheet.
  for (const char* mode : {"", "FAX"}) {
    QString header, footer;
    // Starts as true, so the EXPECT_FALSE below shows that the preview really cleared it.
    bool dataMax = true;
    // Runs while the preview is modal. It reads the grid's print settings and then unloads the
    // preview so that 인쇄 can return.
    WhileModal([&] {
      auto* p = ui::Forms::FindLoaded<pop인쇄미리보기>();
      ASSERT_NE(p, nullptr);
      header = gPrintGrid->Print().header;
      footer = gPrintGrid->Print().footer;
      dataMax = gPrintGrid->Print().useDataMax;
      p->Unload();
    });
    f->인쇄(QString::fromUtf8(mode));
    EXPECT_TRUE(header.startsWith("/c/fn\"굴림체\"/fz\"20\"/n/n/n/n/n/c/fb0운 송 현 황/fz\"12\"/n/c")) << mode;
    EXPECT_TRUE(header.endsWith("거래잔액: 209,000원】 ")) << mode;
    EXPECT_EQ(footer, "/c/p // /pc");
    EXPECT_FALSE(dataMax);
  }
}

TEST_P(ListOutput, TheRecipientAndSenderOfTheTitleBlock) {
  struct Case {
    const char* caption;
    const char* party;
    const char* line;
  } cases[] = {
      {"거래처운송내역", "대성상사", "【발신: 베로탄물류, 수신: 대성상사, 거래잔액: 50,000원】 "},  // no 사업자명: the name
      {"전체운송내역조회", "", "【발신: 베로탄물류, 수신: , 거래잔액: 0원】 "},
      {"등록차량운송내역", "서울12가3456", "【발신: 베로탄물류, 수신: , 거래잔액: -75,000원】 "},  // no client row
  };
  for (const Case& c : cases) {
    Open(QString::fromUtf8(c.caption), QString::fromUtf8(c.party));
    // The views without a party fill their list only after they are shown and searched.
    if (QString::fromUtf8(c.party).isEmpty()) {
      f->show();
      Search();
    }
    EXPECT_TRUE(f->PrintHeader().endsWith(QString::fromUtf8(c.line))) << f->PrintHeader().toStdString();
    // Each view is unloaded before the next Open replaces f.
    f->Unload();
  }
  // With no sender row left, the 발신 part of the title block comes out empty.
  gCompanyDb->Execute("delete from 주선사정보");
  Open("거래처운송내역", "대한물산");
  // The print test's 209,000 is 70,000 above this balance. That difference is its seventy extra
  // records of 1,000.
  EXPECT_TRUE(f->PrintHeader().endsWith("【발신: , 수신: (주)대한물산, 거래잔액: 139,000원】 "));
  // An empty list prints nothing.
  f->sp->SetMaxRows(0);
  f->인쇄("fax");
  EXPECT_EQ(dialogs.LastText(), "인쇄할 자료가 없습니다.");
  EXPECT_TRUE(PrintedTexts(*recording).isEmpty());
}

// The file name comes from the input answer. Amounts with thousands separators are quoted, empty
// amounts stay empty, and each line ends in CRLF.
TEST_P(ListOutput, CsvExportReadsBack) {
  Open("거래처운송내역", "대한물산");
  dialogs.inputAnswers = {"운송목록"};
  f->버튼배열_Click(2);
  ASSERT_FALSE(dialogs.shown.isEmpty());
  EXPECT_TRUE(dialogs.shown.first().text.contains("운송현황_20240301~20240331.csv화일이 생성됩니다!!"));
  EXPECT_EQ(dialogs.LastText(), "엑셀화일을 만들었습니다.");
  const QString csv = ReadText(home.filePath("excel/운송목록.csv"));
  EXPECT_EQ(csv, QString("\uFEFF날짜,매출업체,매입업체,매출금액,매입금액,수수료,보관료\r\n"
                         "2024-03-01,대한물산,한빛주선,\"100,000\",,,\"2,000\"\r\n"
                         "2024-03-05,대성상사,대한물산,,\"30,000\",\"1,000\",\r\n"
                         "2024-03-20,대한물산,,\"70,000\",,,\r\n"));
}

TEST_P(ListOutput, FaxGoesToThePartysFaxNumberWithThePrintedPages) {
  gCompanyDb->Execute("insert into codecomp (compname, fax) values ('대한물산', '02-555-1234')");
  Open("거래처운송내역", "대한물산");
  // Without a message-gate account nothing is printed.
  f->FaxList();
  EXPECT_EQ(dialogs.LastText(), "팩스를 보내시려면 먼저 크로샷에 가입하신 후 가입하신 아이디를\r\n"
                                "[코드관리]-[사용자관리]에서 저장해 주셔야 합니다.");
  EXPECT_TRUE(recording->Calls().isEmpty());
  EXPECT_EQ(ui::Forms::FindLoaded<frmFaxReady>(), nullptr);

  // A default user row with a message-gate id lets the fax go ahead.
  gCompanyDb->Execute("insert into codeuser (compname, defuser, xroshotid, xroshotpw) values ('본사', 1, 'faxid', 'faxpw')");
  QStringList pages;
  QSize first;
  // The page files are checked while the send window is open, because they are gone once it
  // closes.
  testing_support::WhenShown<xroshotMain>([&](xroshotMain* w) {
    pages = QDir(messaging::FaxPageFolder()).entryList({"MorvikFax_*"}, QDir::Files);
    first = QImage(messaging::FaxPageFile(1)).size();
    EXPECT_EQ(w->txtDestAddr->Text(), "02-555-1234");
    w->btnClose->click();
  });
  f->FaxList();
  EXPECT_EQ(gFaxRecipientName, "대한물산");
  EXPECT_EQ(gFaxDocumentKind, "운송현황");
  EXPECT_EQ(gFaxNumber, "02-555-1234");
  // The three listed rows fit on a single fax page.
  EXPECT_EQ(pages, QStringList{"MorvikFax_1.jpg"});
  EXPECT_LT(first.width(), first.height()) << "an upright sheet at the fax's resolution";
  EXPECT_GT(first.width(), 1500);
  EXPECT_TRUE(recording->Calls().isEmpty()) << "the pages went to images, not to the current printer";
  EXPECT_TRUE(QDir(messaging::FaxPageFolder()).entryList({"MorvikFax_*"}, QDir::Files).isEmpty());

  // The all view has no party, so the recipient is "모두" and no fax number is filled in.
  Open("전체운송내역조회");
  f->show();
  Search();
  testing_support::WhenShown<xroshotMain>([](xroshotMain* w) { w->btnClose->click(); });
  f->FaxList();
  EXPECT_EQ(gFaxRecipientName, "모두");
  EXPECT_EQ(gFaxNumber, "");
  // An empty list is refused with a message before anything is rendered.
  f->sp->SetMaxRows(0);
  f->FaxList();
  EXPECT_EQ(dialogs.LastText(), "팩스로 보낼 내용이 없습니다.");
}

INSTANTIATE_TEST_SUITE_P(Engines, ListOutput, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

// ---- mail ----

class Mail : public TransportScreen {
 protected:
  // Runs a local FTP server for the attachment and a fake page for the send request, then points
  // the settings at both.
  void SetUp() override {
    TransportScreen::SetUp();
    if (IsSkipped()) return;
    // The user's folder must exist before the server starts, since the upload lands under it in a
    // per-login folder.
    QDir().mkpath(ftpRoot.filePath("Morvik2004_mail_user"));
    ftp = std::make_unique<FtpServer>(ftpRoot.path(), "Morvik2004_mail_user", "plumtreebox");
    // The test is skipped, not failed, on machines without the FTP server.
    if (!ftp->up) GTEST_SKIP() << "no FTP server (python3-pyftpdlib)";
    WriteIni("서버", "메일서버", "127.0.0.1", gSettingsPath);
    WriteIni("서버", "메일FTP포트", QString::number(ftp->port), gSettingsPath);
    WriteIni("서버", "메일페이지주소", page.Url(""), gSettingsPath);
    gCompanyDb->Execute("update 거래처정보 set 이메일주소 = 'daehan@client.test' where 거래처명 = '대한물산'");
    // Clears the mail globals so that values from an earlier test cannot pass a check here.
    gMailTo = gMailFrom = gMailFromName = gMailTitle = "";
  }
  // Answers in the mail dialog: the recipient as given (nothing: as shown), then sends or closes.
  void InDialog(std::function<void(ConfirmMailAddr*)> steps) {
    // Runs the given steps once the address dialog is loaded and modal.
    WhileModal([steps] {
      auto* d = ui::Forms::FindLoaded<ConfirmMailAddr>();
      ASSERT_NE(d, nullptr);
      steps(d);
    });
  }
  QTemporaryDir ftpRoot;
  std::unique_ptr<FtpServer> ftp;
  // The fake page always answers 200 OK, so the tests check only the requests it received.
  FakeHttpServer page{[](const HttpRequest&) { return HttpResponse{200, "text/html", "OK"}; }};
};

TEST_P(Mail, TheListGoesAsCsvToThePartysAddress) {
  Open("거래처운송내역", "대한물산");
  QStringList shown;
  // Captures what the dialog first shows, then sends to an address padded with blanks.
  InDialog([&](ConfirmMailAddr* d) {
    shown = {d->txtSender->text(), d->txtSendemail->text(), d->txtEmail->text(), d->txtTitle->text()};
    d->txtEmail->setText(" boss@client.test ");
    d->Command1->click();
  });
  f->버튼배열_Click(6);
  // No default entity: the login at the service's domain, "미지정".
  EXPECT_EQ(shown, (QStringList{"미지정", "kim@verotan.co.kr", "daehan@client.test", "[2024-03-01~2024-03-31] 운송내역 입니다."}));
  EXPECT_EQ(dialogs.LastText(), "메일발송이 성공했습니다.");
  const QString uploaded = ReadText(ftpRoot.filePath("Morvik2004_mail_user/C01_kim/email.csv"));
  EXPECT_TRUE(uploaded.startsWith("\uFEFF날짜,매출업체")) << uploaded.toStdString();
  EXPECT_TRUE(uploaded.contains("2024-03-01,대한물산,한빛주선,\"100,000\""));
  // After a successful send, no copy of the attachment is left in the home folder.
  EXPECT_FALSE(QFile::exists(home.filePath("email.csv")));
  ASSERT_EQ(page.Requests().size(), 1);
  const QString path = QString::fromUtf8(page.Requests().first().path);
  // The padded address arrives trimmed and encoded as boss%40client.test.
  EXPECT_TRUE(path.startsWith("/cs/send_mail_verotan.asp?txtid=" + messaging::EncodeUrlText("C01_kim") +
                              "&mailto=boss%40client.test&mailfrom=" + messaging::EncodeUrlText("kim@verotan.co.kr")))
      << path.toStdString();
  EXPECT_TRUE(path.contains("&eday1=2024-03-01&eday2=2024-03-31&mailFile=email.csv&title=" +
                            messaging::EncodeUrlText("[2024-03-01~2024-03-31] 운송내역 입니다.")));
  // Fixes the encoder's output for a string that mixes Korean and Latin letters.
  EXPECT_EQ(messaging::EncodeUrlText("a가"), "B0A10061");
}

TEST_P(Mail, NothingIsSentWithoutAPartyARecipientOrAYes) {
  Open("전체운송내역조회");
  f->show();
  Search();
  f->버튼배열_Click(6);
  // Mail needs a party, so the all view refuses before any dialog opens.
  EXPECT_EQ(dialogs.LastText(), "거래처가 입력되지 않았습니다.\r\n이메일을 전송하시려면 거래처를 입력하셔야 합니다.");
  Open("거래처운송내역", "대한물산");
  InDialog([](ConfirmMailAddr* d) { d->Command2->click(); });
  f->버튼배열_Click(6);
  // Closing the dialog leaves this marker in gMailTo in place of an address.
  EXPECT_EQ(gMailTo, "NOTSEND");
  // The next mail starts from the party's address again, not from what the closed dialog left.
  QString shownTo;
  InDialog([&](ConfirmMailAddr* d) {
    shownTo = d->txtEmail->text();
    d->txtEmail->setText("  ");
    d->Command1->click();  // refused: the dialog stays
    EXPECT_EQ(ui::Forms::FindLoaded<ConfirmMailAddr>(), d);
    d->Command2->click();
  });
  f->버튼배열_Click(6);
  EXPECT_EQ(shownTo, "daehan@client.test");
  // The blank address was refused exactly once, with the prompt asking for an address.
  EXPECT_EQ(dialogs.Texts().filter("받는 메일주소를 입력해 주세요.").size(), 1);
  EXPECT_TRUE(page.Requests().isEmpty());
  EXPECT_FALSE(QFile::exists(home.filePath("email.csv")));
  // An upload that fails says so and asks no mail page.
  WriteIni("서버", "메일FTP비밀번호", "wrong", gSettingsPath);
  InDialog([](ConfirmMailAddr* d) { d->Command1->click(); });
  f->버튼배열_Click(6);
  EXPECT_EQ(dialogs.LastText(), "첨부파일전송이 실패했습니다.\r\n잠시후 다시 시도해 보십시오.");
  EXPECT_TRUE(page.Requests().isEmpty());
  EXPECT_TRUE(QFile::exists(home.filePath("email.csv"))) << "kept for another try";
}

// Each mail test runs once per engine, like the list tests above.
INSTANTIATE_TEST_SUITE_P(Engines, Mail, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
