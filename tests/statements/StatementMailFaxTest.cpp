// The statement out as pages: the mail of its JPEG page images through a real FTP server and a fake mail
// page on 127.0.0.1, and its fax through the preparation window to the message gate's stand-in library.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>

#include "messaging/Fax.h"
#include "messaging/Mail.h"
#include "messaging/MessageGate.h"
#include "messaging/xroshotMain.h"
#include "platform/print/Printer.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MyText.h"
#include "statements/StatementFixture.h"
#include "support/FakeHttpServer.h"
#include "support/FtpServer.h"
#include "support/ModalWindows.h"

using namespace statements_test;
using testing_support::EngineName;
using testing_support::FakeHttpServer;
using testing_support::FtpServer;
using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::WhenShown;

namespace {

// The FTP account: SetUp makes its folder under ftpRoot, and uploads land in its c1_boss subfolder
// (see Uploaded).
const char kAccount[] = "Morvik2004_mail_user";
// The mail title expected for a list from 2024-03-01 to the default last day, the 31st.
const QString kTitle = "[2024-03-01~2024-03-31] 운송내역 입니다.";

class StatementPages : public StatementFixture {
 protected:
  // The layout "명세" shows columns 1, 5 and 15, and the two addresses are what the mail dialog
  // offers as recipient and sender.
  void SetUp() override {
    StatementFixture::SetUp();
    if (IsSkipped()) return;
    Layout("boss", "명세", "1,5,15,", "1200,2200,1400,");
    gCompanyDb->Execute("update 거래처정보 set 이메일주소 = 'hanbit@client.test' where 거래처명 = '한빛상사'");
    gCompanyDb->Execute("update 주선사정보 set 이메일주소 = 'office@hanbit.test' where 기본사용자 = 1");
  }
  void TearDown() override {
    // Cleared so that a value such as NOTSEND left by one test is not seen by the next.
    gMailTo = gMailFrom = gMailFromName = gMailTitle = "";
    StatementFixture::TearDown();
  }
  // `count` trips of 1,000 won of 한빛상사, on March 1 and, from the 28th on, March 2.
  void Trips(int count) {
    // Trips(28) gives 27 trips on March 1 and one on March 2, enough for a second page.
    for (int i = 0; i < count; ++i) Save({i < 27 ? "2024-03-01" : "2024-03-02", "한빛상사", 1000, 0, 0, "1"});
  }
  // The first call opens the screen, and picking the client lists it; later calls keep the client
  // and press 조회 to list again with the new last day.
  void Listed(int lastDay = 31) {
    const bool again = f != nullptr;
    if (!again) Open();
    Choose("명세");
    f->fndEday[1]->SetValue(QDate(2024, 3, lastDay));
    if (again) Press(0);  // 조회
    else PickClient("한빛상사");
  }
  void Press(int button) { QTest::mouseClick(f->버튼배열[button]->isButton1(), Qt::LeftButton); }
  QStringList FilesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files); }
  QString TempFolder() const { return home.filePath("temp"); }
};

// ---- mail ----

class StatementMail : public StatementPages {
 protected:
  void SetUp() override {
    StatementPages::SetUp();
    if (IsSkipped()) return;
    QDir().mkpath(ftpRoot.filePath(kAccount));
    ftp = std::make_unique<FtpServer>(ftpRoot.path(), kAccount, "plumtreebox");
    if (!ftp->up) GTEST_SKIP() << "no FTP server (python3-pyftpdlib)";
    WriteIni("서버", "메일서버", "127.0.0.1", gSettingsPath);
    WriteIni("서버", "메일FTP포트", QString::number(ftp->port), gSettingsPath);
    WriteIni("서버", "메일페이지주소", page.Url(""), gSettingsPath);
  }
  QString Uploaded(const QString& name) const { return ftpRoot.filePath(QString(kAccount) + "/c1_boss/" + name); }

  QTemporaryDir ftpRoot;
  std::unique_ptr<FtpServer> ftp;
  // Answers every request with 200 and records it, so a test can check for the one mail request or
  // for none.
  FakeHttpServer page{[](const HttpRequest&) { return HttpResponse{200, "text/html", "OK"}; }};
};

TEST_P(StatementMail, TwoPagesGoUpAsGreyscaleJpegsAndThePageSendsThem) {
  Trips(28);
  Listed();
  ASSERT_EQ(f->sp->MaxRows(), 28);
  QStringList shown, waiting;
  // Captures the dialog's fields and the pages waiting in the temp folder while the dialog is up,
  // then sends with Command1.
  WhenShown<ConfirmMailAddr>([&](ConfirmMailAddr* d) {
    shown = {d->txtEmail->text(), d->txtSender->text(), d->txtSendemail->text(), d->txtTitle->text()};
    waiting = FilesIn(TempFolder());
    d->Command1->click();
  });
  Press(6);
  EXPECT_EQ(shown, (QStringList{"hanbit@client.test", "한빛물류", "office@hanbit.test", kTitle}));
  EXPECT_EQ(waiting, (QStringList{"print_1.jpg", "print_2.jpg"}));
  EXPECT_EQ(f->StatementPageFiles, "print_1.jpg;print_2.jpg");
  EXPECT_EQ(dialogs->LastText(), "메일발송이 성공했습니다.");
  // Each uploaded page has the size of the main window's pb and is greyscale.
  for (const char* name : {"print_1.jpg", "print_2.jpg"}) {
    const QImage uploaded(Uploaded(name));
    EXPECT_EQ(uploaded.size(), frmMain::Instance()->pb->size()) << name;
    EXPECT_TRUE(uploaded.isGrayscale()) << name;
  }
  ASSERT_EQ(page.Requests().size(), 1);
  EXPECT_EQ(QString::fromUtf8(page.Requests().first().path),
            "/cs/send_mail_fax_decode2.asp?txtid=" + messaging::EncodeUrlText("c1_boss") +
                "&mailto=hanbit%40client.test&mailfrom=" + messaging::EncodeUrlText("office@hanbit.test") +
                "&mailfromName=" + messaging::EncodeUrlText("한빛물류") +
                "&eday1=2024-03-01&eday2=2024-03-31&mailFile=print_1.jpg%3Bprint_2.jpg&title=" +
                messaging::EncodeUrlText(kTitle));
  // After sending, no page stays in the temp folder, and group and others cannot read the folder.
  EXPECT_TRUE(FilesIn(TempFolder()).isEmpty());
  EXPECT_EQ(QFile::permissions(TempFolder()) & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_P(StatementMail, PagesPerRowCountAndNothingSentWhenClosed) {
  // The days end the list after 27, 28, 62 and 63 rows.
  const int perDay[] = {27, 1, 34, 1};
  for (int d = 0; d < 4; ++d)
    for (int i = 0; i < perDay[d]; ++i) Save({QString("2024-03-0%1").arg(d + 1), "한빛상사", 1000, 0, 0, "1"});
  const struct {
    int lastDay, rows;
    QString files;
  } cases[] = {{1, 27, "print_1.jpg"},
               {2, 28, "print_1.jpg;print_2.jpg"},
               {3, 62, "print_1.jpg;print_2.jpg"},
               {4, 63, "print_1.jpg;print_2.jpg;print_3.jpg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    Listed(c.lastDay);
    ASSERT_EQ(f->sp->MaxRows(), c.rows);
    QStringList waiting;
    // Command2 closes the dialog without sending, so the pages must be gone at once.
    WhenShown<ConfirmMailAddr>([&](ConfirmMailAddr* d) {
      waiting = FilesIn(TempFolder());
      d->Command2->click();
    });
    Press(6);
    EXPECT_EQ(f->StatementPageFiles, c.files);
    EXPECT_EQ(waiting.join(';'), c.files);
    EXPECT_TRUE(FilesIn(TempFolder()).isEmpty()) << "a closed dialog leaves no page behind";
  }
  // After four closed dialogs there is no request to the mail page, no upload and no message, and
  // gMailTo is NOTSEND.
  EXPECT_TRUE(page.Requests().isEmpty());
  EXPECT_FALSE(QFile::exists(Uploaded("print_1.jpg")));
  EXPECT_TRUE(dialogs->shown.isEmpty());
  EXPECT_EQ(gMailTo, "NOTSEND");

  // No address of the client and no default entity: empty boxes (not what the closed dialog left), and
  // the sign-in id at the service's domain as the sender.
  gCompanyDb->Execute("update 거래처정보 set 이메일주소 = '' where 거래처명 = '한빛상사'");
  // Without a default entity the sender name falls back to 미지정.
  gCompanyDb->Execute("update 주선사정보 set 기본사용자 = 0");
  QStringList shown;
  WhenShown<ConfirmMailAddr>([&](ConfirmMailAddr* d) {
    shown = {d->txtEmail->text(), d->txtSender->text(), d->txtSendemail->text()};
    d->Command2->click();
  });
  Press(6);
  EXPECT_EQ(shown, (QStringList{"", "미지정", "boss@verotan.co.kr"}));
}

TEST_P(StatementMail, AnEmptyListOrAFailedUploadSendsNothing) {
  Trips(2);
  Open();
  Choose("명세");
  // Before a client is picked the list is empty, so the mail stops with 자료가 없습니다.
  Press(6);
  EXPECT_EQ(dialogs->LastText(), "자료가 없습니다.");
  PickClient("한빛상사");
  ASSERT_EQ(f->sp->MaxRows(), 2);
  // An upload that fails mails nothing, and the pages go all the same.
  WriteIni("서버", "메일FTP비밀번호", "wrong", gSettingsPath);
  // The wrong password makes the upload fail after the dialog is confirmed.
  WhenShown<ConfirmMailAddr>([](ConfirmMailAddr* d) { d->Command1->click(); });
  Press(6);
  EXPECT_EQ(dialogs->LastText(), "첨부파일전송이 실패했습니다.\r\n잠시후 다시 시도해 보십시오.");
  EXPECT_TRUE(page.Requests().isEmpty());
  EXPECT_TRUE(FilesIn(TempFolder()).isEmpty());
  // Without the print right the mail stops before anything is drawn or asked.
  gCompanyDb->Execute("update 메뉴권한설정 set 출력 = 0 where 메뉴아이디 = 'frm거래명세서'");
  // Earlier messages and page names are cleared so that the checks see only what this press
  // produces.
  dialogs->shown.clear();
  f->StatementPageFiles.clear();
  Press(6);
  EXPECT_TRUE(dialogs->shown.isEmpty());
  EXPECT_EQ(f->StatementPageFiles, "");
  EXPECT_EQ(ui::Forms::FindLoaded<ConfirmMailAddr>(), nullptr);
}

// Every mail test runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, StatementMail, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

// ---- fax ----

class StatementFax : public StatementPages {
 protected:
  void SetUp() override {
    StatementPages::SetUp();
    if (IsSkipped()) return;
    // The fake gate library is copied into home and loaded by its base name, with QLibrary adding
    // the suffix; its call log is reset and the program's gate state cleared, so each test counts
    // from zero.
    ASSERT_TRUE(QFile::copy(FAKE_MSGGATE_PATH, home.filePath("x_msggate_d.so")));
    fake.setFileName(home.filePath("x_msggate_d"));
    ASSERT_TRUE(fake.load()) << fake.errorString().toStdString();
    reinterpret_cast<void (*)()>(fake.resolve("fake_gate_reset"))();
    messaging::Gate() = {};
    // A fax account for the default entity 한빛물류 and the fax number of 한빛상사, which the preparation
    // window shows as the destination.
    gCompanyDb->Execute("insert into codeuser (compname, defuser, xroshotid, xroshotpw) values ('한빛물류', 1, 'faxid', 'faxpw')");
    gCompanyDb->Execute("insert into codecomp (compname, fax) values ('한빛상사', '051-123-4567')");
    // Whatever is printed on the program's printer shows here.
    print::SetCurrentPrinterForTest(recording.get());
  }
  void TearDown() override {
    // Restores the program's printer and clears the fax globals that the send sets.
    print::SetCurrentPrinterForTest(nullptr);
    gFaxRecipientName.clear();
    gFaxDocumentKind.clear();
    gFaxNumber.clear();
    StatementPages::TearDown();
  }
  // The submissions the library saw, each as its arguments.
  QList<QStringList> Submits() {
    QList<QStringList> out;
    // Each call the fake logged comes back as CP949 tab-separated text; only those whose first
    // field is submit are kept.
    const int n = reinterpret_cast<int (*)()>(fake.resolve("fake_gate_call_count"))();
    for (int i = 0; i < n; ++i) {
      const QStringList call =
          text::FromCp949(reinterpret_cast<const char* (*)(int)>(fake.resolve("fake_gate_call"))(i)).split('\t');
      if (call[0] == "submit") out << call;
    }
    return out;
  }

  QLibrary fake;
  // Records what is printed on it instead of printing; the fax test checks that it stays empty.
  std::unique_ptr<print::Printer> recording = print::Printer::Recording();
};

TEST_P(StatementFax, ThePagesGoToTheGateOneJobEach) {
  Trips(28);
  Listed();
  QList<QImage> pages;
  QString number;
  // While the preparation window is up, this reads the page images and the destination, drops the
  // pause between jobs, submits and closes.
  WhenShown<xroshotMain>([&](xroshotMain* w) {
    for (int n = 1; n <= messaging::FaxPageCount(); ++n) pages << QImage(messaging::FaxPageFile(n));
    number = w->txtDestAddr->Text();
    w->pauseMs = 0;
    w->cmdSubmit->click();
    w->btnClose->click();
  });
  f->버튼배열_Click(7);
  EXPECT_EQ(gFaxRecipientName, "한빛상사");
  EXPECT_EQ(gFaxDocumentKind, "거래명세서");
  EXPECT_EQ(number, "051-123-4567");
  ASSERT_EQ(pages.size(), 2);
  for (const QImage& p : pages) {
    EXPECT_EQ(p.size(), QSize(1654, 2339)) << "an upright A4 sheet at 200 dpi";
    EXPECT_TRUE(p.isGrayscale());
  }
  EXPECT_TRUE(recording->Calls().isEmpty()) << "printed into the fax's pages, not on the printer";
  const QList<QStringList> submits = Submits();
  ASSERT_EQ(submits.size(), 2);
  // Fields 7, 11 and 14 of a submission are its title, its recipient as the name with the number's
  // digits, and its page file.
  EXPECT_EQ(submits[0][7], "거래명세서_페이지1");
  EXPECT_EQ(submits[0][11], "한빛상사:0511234567;");
  EXPECT_EQ(submits[0][14], messaging::FaxPageFile(1));
  EXPECT_EQ(submits[1][7], "거래명세서_페이지2");
  EXPECT_EQ(submits[1][14], messaging::FaxPageFile(2));
  // The page images are removed once the jobs are handed over.
  EXPECT_TRUE(QDir(messaging::FaxPageFolder()).entryList(QDir::Files).isEmpty());

  // An empty list has nothing to fax.
  f->sp->SetMaxRows(0);
  f->버튼배열_Click(7);
  EXPECT_EQ(dialogs->LastText(), "팩스로 보낼 내용이 없습니다.");
  EXPECT_EQ(Submits().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, StatementFax, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
