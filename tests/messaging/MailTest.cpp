// Mail with attachments through a real FTP server and a fake mail page on 127.0.0.1, the cancel button of the
// progress window during an upload, the invoice attachment upload, the address dialog, and the encoders of
// the mail pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include "messaging/Mail.h"
#include "messaging/Push.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "shell/frmProg.h"
#include "support/DemoSignIn.h"
#include "support/FakeHttpServer.h"
#include "support/FtpServer.h"
#include "support/Ports.h"
#include "support/ModalWindows.h"
#include "support/ScriptedDialogs.h"

using testing_support::FakeHttpServer;
using testing_support::FtpServer;
using testing_support::HttpRequest;
using testing_support::HttpResponse;

namespace {

// The FTP account of the mail server; each user's files land in a folder below it named after the
// company and login, here C01_kim.
const char kAccount[] = "Morvik2004_mail_user";

// Each test gets a real FTP server over temporary folders, a fake mail page that answers with
// whatever answer holds, and a settings file that points the mail code at both; the test is
// skipped when no FTP server can be started.
class Mail : public testing::Test {
 protected:
  void SetUp() override {
    // Only the account's own folder is made here; the user's folder below it is left for the code
    // under test to create.
    QDir().mkpath(ftpRoot.filePath(kAccount));
    ftp = std::make_unique<FtpServer>(ftpRoot.path(), kAccount, "plumtreebox");
    if (!ftp->up) GTEST_SKIP() << "no FTP server (python3-pyftpdlib)";
    gSettingsPath = home.filePath("Setting.ini");
    // The server, port and page address are read from the settings file whose path is in
    // gSettingsPath.
    WriteIni("서버", "메일서버", "127.0.0.1", gSettingsPath);
    WriteIni("서버", "메일FTP포트", QString::number(ftp->port), gSettingsPath);
    WriteIni("서버", "메일페이지주소", page.Url(""), gSettingsPath);
    // The company and login give the upload folder and the txtid value C01_kim, and the title goes
    // out as the title value.
    gCompanyId = "C01";
    gLoginId = "kim";
    gMailTitle = "거래명세서 [2024-03]";
  }
  // The shared globals are cleared so that no later test inherits them, and any form still loaded,
  // such as a progress window, is closed.
  void TearDown() override {
    gSettingsPath.clear();
    gCompanyId.clear();
    gLoginId.clear();
    gMailTitle.clear();
    ui::Forms::UnloadAll();
  }
  // Writes size bytes of a single letter picked by size mod 26, so 100 bytes are all 'w' ('a' +
  // 22), and returns the file's full path.
  QString Page(const QString& name, qint64 size) {
    QFile f(pages.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(int(size), char('a' + size % 26)));
    return f.fileName();
  }
  // Reads the uploaded copy from the user's folder on the FTP side, or returns the marker
  // "<missing>" when that file is not there.
  QByteArray Uploaded(const QString& name) {
    QFile f(ftpRoot.filePath(QString(kAccount) + "/C01_kim/" + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // The path and query of the last request to the page, or empty if none was made.
  QString LastPath() const { return page.Requests().isEmpty() ? QString() : QString::fromUtf8(page.Requests().last().path); }

  QTemporaryDir home, ftpRoot, pages;
  std::unique_ptr<FtpServer> ftp;
  // The page's body is read from this member each time a request arrives, so a test can change it
  // between calls; it is declared before page, so it is initialised first.
  QByteArray answer = "OK";
  FakeHttpServer page{[this](const HttpRequest&) { return HttpResponse{200, "text/html", answer}; }};
  // Catches the message boxes instead of showing them and records their texts and styles.
  testing_support::ScriptedDialogs dialogs;
};

TEST_F(Mail, OneFileGoesUpAndThePageSendsIt) {
  const QString file = Page("email.csv", 100);
  messaging::MailOneAttachment("email.csv", file, "boss@client.test", "kim@verotan.co.kr", "김 대리", "2024-03-01",
                               "2024-03-31", "대한물산");
  // On success the upload is complete and the local file is deleted.
  EXPECT_EQ(dialogs.LastText(), "메일발송이 성공했습니다.");
  EXPECT_EQ(Uploaded("email.csv").size(), 100);
  EXPECT_FALSE(QFile::exists(file));
  ASSERT_EQ(page.Requests().size(), 1);
  // The company_login id, the sender, the sender's name and the title go through EncodeUrlText,
  // while the recipient is percent-encoded ('@' becomes %40).
  EXPECT_EQ(LastPath(), "/cs/send_mail_verotan.asp?txtid=" + messaging::EncodeUrlText("C01_kim") +
                            "&mailto=boss%40client.test&mailfrom=" + messaging::EncodeUrlText("kim@verotan.co.kr") +
                            "&mailfromName=" + messaging::EncodeUrlText("김 대리") +
                            "&eday1=2024-03-01&eday2=2024-03-31&mailFile=email.csv&title=" +
                            messaging::EncodeUrlText("거래명세서 [2024-03]"));
  EXPECT_EQ(ui::Forms::FindLoaded<frmProg>(), nullptr) << "the progress window goes with the upload";
  EXPECT_EQ(frmMain::mFTP, nullptr);

  // The user's folder is there now: the next mail goes out the same way.
  messaging::MailOneAttachment("email.csv", Page("email.csv", 50), "a&b=c@x.test", "", "", "", "", "");
  EXPECT_EQ(dialogs.LastText(), "메일발송이 성공했습니다.");
  EXPECT_EQ(Uploaded("email.csv").size(), 50);
  EXPECT_TRUE(LastPath().contains("&mailto=a%26b%3Dc%40x.test&")) << "every value of the query is encoded";
}

// Only the exact answer "OK" counts as sent: a trailing newline or an empty body is a failure, so
// the answer is not trimmed.
TEST_F(Mail, ThreeFilesAndWhatThePageAnswers) {
  const struct {
    QByteArray answer;
    bool sent;
  } cases[] = {{"OK", true}, {"OK\n", false}, {"", false}};
  for (const auto& c : cases) {
    answer = c.answer;
    // Cleared on each round so that Texts() holds only this round's messages.
    dialogs.shown.clear();
    // The pages are written again on each round, because a successful send deletes them.
    for (const char* name : {"print_1.jpg", "print_2.jpg", "print_3.jpg"}) Page(name, 50000);
    messaging::MailAttachments("print_1.jpg;print_2.jpg;print_3.jpg", pages.path(), "boss@client.test", "kim@x.test",
                               "김", "2024-03-01", "2024-03-31");
    EXPECT_EQ(Uploaded("print_3.jpg").size(), 50000);
    // With several files a different page is asked, and the list is passed with its semicolons
    // encoded as %3B.
    EXPECT_TRUE(LastPath().startsWith("/cs/send_mail_fax_decode2.asp?txtid="));
    EXPECT_TRUE(LastPath().contains("&mailFile=print_1.jpg%3Bprint_2.jpg%3Bprint_3.jpg&title="));
    if (c.sent) {
      EXPECT_EQ(dialogs.Texts(), QStringList{"메일발송이 성공했습니다."});
      EXPECT_TRUE(QDir(pages.path()).isEmpty());
    } else {
      // The page's own answer first, in a plain box, then the failure; the pages stay for another try.
      ASSERT_EQ(dialogs.shown.size(), 2) << c.answer.toStdString();
      EXPECT_EQ(dialogs.shown[0].text, QString::fromLatin1(c.answer));
      EXPECT_EQ(dialogs.shown[0].style, ui::vbOKOnly);
      EXPECT_EQ(dialogs.shown[1].text, "메일발송이 실패했습니다.\r\n잠시후 다시 시도해 보십시오.");
      EXPECT_EQ(QDir(pages.path()).entryList(QDir::Files).size(), 3);
    }
  }
}

TEST_F(Mail, CancelDuringTheSecondOfThreePages) {
  Page("print_1.jpg", 100000);
  Page("print_2.jpg", 120000);
  Page("print_3.jpg", 100000);
  // The cancel button of the progress window, pressed while the second page goes up.
  QTimer press;
  bool pressed = false;
  QObject::connect(&press, &QTimer::timeout, [&] {
    auto* p = ui::Forms::FindLoaded<frmProg>();
    // The second page is told apart by the progress bar's maximum, which equals its 120000-byte
    // size; the other two pages are 100000 bytes, so the click can only land during that upload,
    // and only once.
    if (pressed || !p || p->ProgressBar1->maximum() != 120000) return;
    pressed = true;
    QTest::mouseClick(p->Command1, Qt::LeftButton);
  });
  // A zero interval fires on every pass of the event loop, so the click comes while the upload is
  // processing events.
  press.start(0);
  messaging::MailAttachments("print_1.jpg;print_2.jpg;print_3.jpg", pages.path(), "boss@client.test", "", "", "", "");
  EXPECT_TRUE(pressed);
  // After a cancel the upload state is 2; after a failed login it is 1, as the next test expects.
  EXPECT_EQ(gUploadState, 2);
  EXPECT_EQ(dialogs.LastText(), "첨부파일 전송을 취소하셨습니다.");
  EXPECT_TRUE(page.Requests().isEmpty());
  // The first page went up whole and the third was never started, and since nothing was mailed the
  // page was never asked.
  EXPECT_EQ(Uploaded("print_1.jpg").size(), 100000);
  EXPECT_EQ(Uploaded("print_3.jpg"), "<missing>");
  EXPECT_EQ(QDir(pages.path()).entryList(QDir::Files).size(), 3) << "nothing was mailed: the pages stay";
}

TEST_F(Mail, AFailedUploadAsksNoPage) {
  // A wrong password in the settings makes the FTP login fail.
  WriteIni("서버", "메일FTP비밀번호", "wrong", gSettingsPath);
  const QString file = Page("email.csv", 10);
  messaging::MailOneAttachment("email.csv", file, "boss@client.test", "", "", "", "", "");
  EXPECT_EQ(dialogs.LastText(), "첨부파일전송이 실패했습니다.\r\n잠시후 다시 시도해 보십시오.");
  EXPECT_EQ(gUploadState, 1);
  EXPECT_TRUE(page.Requests().isEmpty());
  // After a failed upload the local file is kept for another try.
  EXPECT_TRUE(QFile::exists(file));
}

TEST_F(Mail, InvoiceAttachmentUpload) {
  QTemporaryDir baroRoot;
  // A second FTP server stands for the invoice service; its user and password come from the
  // globals, and its host and port from their own settings keys.
  FtpServer baro(baroRoot.path(), "baro-user", "baro-pw");
  // The fixture has already skipped when no FTP server can start, so this only fails if the second
  // server does not come up.
  ASSERT_TRUE(baro.up);
  gBaroUserId = "baro-user";
  gBaroPassword = "baro-pw";
  WriteIni("서버", "바로빌FTP서버", "127.0.0.1", gSettingsPath);
  WriteIni("서버", "바로빌FTP포트", QString::number(baro.port), gSettingsPath);
  const QString file = Page("계약서.pdf", 45000);
  // The file goes to the root of that account under the remote name given, not under a per-user
  // folder.
  EXPECT_TRUE(frmMain::Upload_BaroBillFile("20240301_a.pdf", file));
  QFile up(baroRoot.filePath("20240301_a.pdf"));
  EXPECT_EQ(up.size(), 45000);
  EXPECT_TRUE(QFile::exists(file)) << "the local file stays";
  // A port on which nothing listens makes the connection fail; that failure is reported only by
  // the return value, with no message box.
  const testing_support::PortWithNobody nobody;
  WriteIni("서버", "바로빌FTP포트", QString::number(nobody.port()), gSettingsPath);
  EXPECT_FALSE(frmMain::Upload_BaroBillFile("20240301_b.pdf", file));
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_TRUE(QFile::exists(file));
  gBaroUserId.clear();
  gBaroPassword.clear();
}

// The address dialog as an opener meets it: what the user does with the proposal, and what is read back.
TEST(MailDialog, WhatTheOpenerReadsBack) {
  testing_support::ScriptedDialogs dialogs;
  // The proposal in the order of gMailTo, gMailFromName, gMailFrom and gMailTitle, the order used
  // by values.
  const QStringList proposed{"to@client.test", "김 대리", "kim@verotan.co.kr", "[2024-03-01~2024-03-31] 운송내역 입니다."};
  const struct {
    const char* what;
    // Runs inside the show callback, while Confirm is still waiting for the dialog to close.
    std::function<void(ConfirmMailAddr*)> steps;
    bool sent;
    QStringList values;  // gMailTo, gMailFromName, gMailFrom, gMailTitle
    QStringList messages;
  } cases[] = {
      {"as proposed", [](ConfirmMailAddr* d) { d->Command1->click(); }, true, proposed, {}},
      {"the recipient typed over the selected proposal, the title after two tabs",
       [](ConfirmMailAddr* d) {
         // Keys go to whatever has the focus; the recipient starts with its whole text selected,
         // so the typing replaces the proposal.
         QTest::keyClicks(QApplication::focusWidget(), "boss@client.test");
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         QTest::keyClicks(QApplication::focusWidget(), "March");
         d->Command1->click();
       },
       true, {"boss@client.test", "김 대리", "kim@verotan.co.kr", "March"}, {}},
      {"blanks around the entries go, blanks inside stay",
       [](ConfirmMailAddr* d) {
         // Blanks are trimmed only at the ends, and an empty sender address is accepted.
         d->txtEmail->setText("  a b@x.test ");
         d->txtSender->setText(" 이 대리 ");
         d->txtSendemail->setText("");
         d->Command1->click();
       },
       true, {"a b@x.test", "이 대리", "", proposed[3]}, {}},
      {"closed after edits",
       [](ConfirmMailAddr* d) {
         d->txtEmail->setText("other@x.test");
         d->txtTitle->setText("다른 제목");
         // Command2 closes without sending: gMailTo becomes NOTSEND and the edits to the other
         // fields are thrown away.
         d->Command2->click();
       },
       false, {"NOTSEND", proposed[1], proposed[2], proposed[3]}, {}},
      {"a blank recipient is refused and the dialog stays",
       [](ConfirmMailAddr* d) {
         d->txtTitle->setText("남는 제목");
         d->txtEmail->setText("   ");
         // A recipient of blanks only is refused with a message; the dialog stays open with the
         // other fields kept and the recipient selected for retyping.
         d->Command1->click();
         EXPECT_TRUE(d->isVisible());
         EXPECT_EQ(d->txtTitle->text(), "남는 제목");
         EXPECT_EQ(d->txtEmail->selectedText(), "   ");
         d->txtEmail->setText("late@x.test");
         d->Command1->click();
       },
       true, {"late@x.test", proposed[1], proposed[2], "남는 제목"}, {"받는 메일주소를 입력해 주세요."}},
      {"an address typed as NOTSEND is sent like any other",
       [](ConfirmMailAddr* d) {
         d->txtEmail->setText("NOTSEND");
         // Confirm's result, not the value of gMailTo, is what tells a send from a cancel.
         d->Command1->click();
       },
       true, {"NOTSEND", proposed[1], proposed[2], proposed[3]}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.shown.clear();
    // The dialog writes these globals back, so they are set to the proposal again before each
    // case.
    gMailTo = proposed[0];
    gMailFromName = proposed[1];
    gMailFrom = proposed[2];
    gMailTitle = proposed[3];
    QStringList shown;
    // The callback runs once the dialog is shown; processing events first lets the focus and the
    // selection settle before they are checked.
    testing_support::WhenShown<ConfirmMailAddr>([&](ConfirmMailAddr* d) {
      QCoreApplication::processEvents();
      shown = {d->txtEmail->text(), d->txtSender->text(), d->txtSendemail->text(), d->txtTitle->text()};
      // The recipient has the focus, its whole text selected.
      EXPECT_EQ(QApplication::focusWidget(), d->txtEmail);
      EXPECT_EQ(d->txtEmail->selectedText(), proposed[0]);
      c.steps(d);
    });
    // Confirm blocks until the dialog closes and returns whether to send; the dialog is unloaded
    // after either button.
    EXPECT_EQ(ConfirmMailAddr::Confirm(), c.sent);
    EXPECT_EQ(shown, proposed);
    EXPECT_EQ((QStringList{gMailTo, gMailFromName, gMailFrom, gMailTitle}), c.values);
    EXPECT_EQ(dialogs.Texts(), c.messages);
    EXPECT_EQ(ui::Forms::FindLoaded<ConfirmMailAddr>(), nullptr);
  }
  gMailTo = gMailFromName = gMailFrom = gMailTitle = "";
}

TEST(MailDialog, AnEmptyProposalAndTheFixedParts) {
  testing_support::ScriptedDialogs dialogs;
  // An empty gMailTo leaves the recipient field empty; the other globals keep whatever they held
  // before.
  gMailTo.clear();
  testing_support::WhenShown<ConfirmMailAddr>([](ConfirmMailAddr* d) {
    QCoreApplication::processEvents();
    EXPECT_EQ(d->txtEmail->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), d->txtEmail);
    EXPECT_EQ(d->windowTitle(), "받는 메일주소 확인");
    // With no close button, only the two buttons can end the dialog.
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d->Text1->isEnabled());
    EXPECT_TRUE(d->Text1->toPlainText().contains("보내는 사람(메일) 도메인을 @verotan.co.kr 로 하지 "));
    // All six lines of the notice stand inside its box, one line each, its last one too: the disabled box
    // cannot be scrolled.
    QTextDocument* notice = d->Text1->document();
    ASSERT_EQ(notice->blockCount(), 6);
    // The viewport rectangle is in the same widget-local coordinates that cursorRect returns.
    const QRect inside = d->Text1->viewport()->rect();
    EXPECT_TRUE(d->rect().contains(d->Text1->geometry()));
    for (QTextBlock b = notice->begin(); b.isValid(); b = b.next()) {
      SCOPED_TRACE(b.text().trimmed().toStdString());
      EXPECT_EQ(b.layout()->lineCount(), 1);
      QTextCursor at(b);
      const QRect first = d->Text1->cursorRect(at);
      at.movePosition(QTextCursor::EndOfBlock);
      const QRect last = d->Text1->cursorRect(at);
      EXPECT_TRUE(inside.contains(first)) << first.y() << "+" << first.height() << " in " << inside.height();
      // The end of an empty line sits at its start, so only lines that carry text have their end
      // position checked.
      if (!b.text().trimmed().isEmpty()) {
        EXPECT_TRUE(inside.contains(last)) << last.x() << " in " << inside.width();
      }
    }
    EXPECT_EQ(d->Text1->verticalScrollBar()->maximum(), 0);
    testing_support::KeepScreenshot(d, "mail-address-dialog.png");
    // The sender's name is reached by Tab from the title (round the buttons), selected whole.
    d->txtSender->setText("베로탄");
    d->txtTitle->setFocus();
    // The loop is capped at eight Tabs, so a broken tab order fails the check below instead of
    // looping forever.
    for (int i = 0; i < 8 && QApplication::focusWidget() != d->txtSender; ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d->txtSender);
    EXPECT_EQ(d->txtSender->selectedText(), "베로탄");
    d->Command2->click();
  });
  EXPECT_FALSE(ConfirmMailAddr::Confirm());
  EXPECT_EQ(gMailTo, "NOTSEND");
  gMailTo.clear();
}

TEST(MailEncoding, TheEncodersOnATable) {
  const struct {
    // A plain function pointer; the lambdas capture nothing, so they convert to it and can fix the
    // second argument of PercentEncodeUtf8.
    QString (*encode)(const QString&);
    QString in, out;
  } cases[] = {
      {messaging::EncodeUrlText, "abc", "006300620061"},
      {messaging::EncodeUrlText, "가", "B0A1"},
      {messaging::EncodeUrlText, "a가", "B0A10061"},
      {messaging::EncodeUrlText, "", ""},
      {messaging::EncodeUrlText, "\u00e9", "003F"},  // not in code page 949
      {messaging::UrlEncodeAnsi, "a b-가", "a+b%2D%B0%A1"},
      {messaging::UrlEncodeAnsi, "\t", "%09"},
      {[](const QString& t) { return messaging::PercentEncodeUtf8(t); }, "가", "%EA%B0%80"},
      {[](const QString& t) { return messaging::PercentEncodeUtf8(t, false); }, "A", "%41%00"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.encode(c.in), c.out) << c.in.toStdString();
  // A long title is encoded whole.
  EXPECT_EQ(messaging::EncodeUrlText(QString(300, 'x')).size(), 1200);
}

}  // namespace
