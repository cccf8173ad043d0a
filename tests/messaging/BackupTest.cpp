// The backup window against a local fake of the backup file server (its text protocol over TCP) and of the
// member password page: the list as it arrives in pieces, the password confirmed only by "OKK", the download
// complete by its listed size, and the restore that reopens the company database on the unpacked file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "messaging/Zip.h"
#include "messaging/frmConfirmPass.h"
#include "messaging/frmFTPDOWN.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "support/FakeHttpServer.h"
#include "support/FtpServer.h"
#include "support/ModalWindows.h"
#include "support/ScriptedDialogs.h"

using testing_support::FakeHttpServer;
using testing_support::HttpRequest;
using testing_support::HttpResponse;

namespace {

// The backup file server: answers "sendlist:" with `list` (in the pieces given, one write each, a little
// apart) and "upload:" with the archive's bytes in pieces.
class BackupServer {
 public:
  BackupServer() {
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      QTcpSocket* s = server.nextPendingConnection();
      QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
        const QByteArray request = s->readAll();
        received << request;
        if (request.startsWith("sendlist:")) Send(s, list);
        if (request.startsWith("upload:")) {
          QList<QByteArray> pieces;
          for (int at = 0; at < archive.size(); at += 7000) pieces << archive.mid(at, 7000);
          Send(s, pieces);
        }
      });
    });
  }
  void Send(QTcpSocket* s, const QList<QByteArray>& pieces) {
    int delay = 0;
    for (const QByteArray& p : pieces) {
      QTimer::singleShot(delay, s, [s, p] {
        s->write(p);
        s->flush();
      });
      delay += 30;
    }
  }
  QTcpServer server;
  QList<QByteArray> list;
  QByteArray archive;
  QList<QByteArray> received;
};

class Backup : public testing::Test {
 protected:
  void SetUp() override {
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    gSettingsPath = home.filePath("Setting.ini");
    WriteIni("서버", "백업서버", "127.0.0.1", gSettingsPath);
    WriteIni("서버", "백업포트", QString::number(backup.server.serverPort()), gSettingsPath);
    WriteIni("서버", "회원확인주소", page.Url(""), gSettingsPath);
    WriteIni("데이타", "파일위치", "./restore/local.db", gSettingsPath);
    WriteIni("데이타", "우편번호", "./restore/post.db", gSettingsPath);
    gLoginId = "kim";
    backup.archive = BackupArchive();
    gCompanyDb = db::Connection::Open("sqlite:" + home.filePath("company.db"));
    gCompanyDb->Execute("create table 표시 (이름 varchar(20))");
    gCompanyDb->Execute("insert into 표시 values ('회사')");
  }
  void TearDown() override {
    ui::Forms::UnloadAll();
    QCoreApplication::processEvents();
    gCompanyDb.reset();
    gLocalDb.reset();
    gLoginId.clear();
    gSettingsPath.clear();
    qunsetenv("VEROTAN_HOME");
  }
  // A backup as the server keeps it: the local database file (one row that tells it apart) and the postcode
  // file, zipped.
  QByteArray BackupArchive() {
    QTemporaryDir made;
    {
      auto local = db::Connection::Open("sqlite:" + made.filePath("local.db"));
      local->Execute("create table 표시 (이름 varchar(20))");
      local->Execute("insert into 표시 values ('백업')");
      auto post = db::Connection::Open("sqlite:" + made.filePath("post.db"));
      post->Execute("create table 우편 (번호 varchar(10))");
    }
    messaging::CGZipFiles zip;
    zip.SetRootDirectory(made.path());
    zip.AddFile("local.db");
    zip.AddFile("post.db");
    zip.SetZipFileName(made.filePath("b.zip"));
    EXPECT_EQ(zip.MakeZipFile(), 0);
    QFile f(made.filePath("b.zip"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  frmFTPDOWN* Open() {
    auto* w = new frmFTPDOWN();
    w->Load();
    w->show();
    return w;
  }
  QStringList Rows(frmFTPDOWN* w) {
    QStringList rows;
    for (int r = 1; r <= w->sp->MaxRows(); ++r) rows << w->sp->GetText(1, r) + "|" + w->sp->GetText(2, r);
    return rows;
  }
  // Types the password into the popup and confirms it.
  void ConfirmWith(const QString& password) {
    testing_support::WhenShown<frmConfirmPass>([password](frmConfirmPass* p) {
      p->txtpass->setText(password);
      QTest::keyClick(p->txtpass, Qt::Key_Return);
    });
  }

  QTemporaryDir home;
  BackupServer backup;
  QByteArray pageAnswer = "OKK";
  FakeHttpServer page{[this](const HttpRequest&) { return HttpResponse{200, "text/html", pageAnswer}; }};
  testing_support::ScriptedDialogs dialogs;
};

TEST_F(Backup, TheListIsCollectedWholeFromItsPieces) {
  backup.list = {"sList:back1.zip:1", "23:back 2.zip:2,048.6:half"};
  frmFTPDOWN* w = Open();
  QTRY_COMPARE(Rows(w), (QStringList{"back1.zip|123", "back 2.zip|2,048.6"}));
  EXPECT_EQ(backup.received.value(0), "sendlist:kim");
  // A later reply replaces the list; "sList" alone and stray bytes leave it.
  backup.list = {"sList:only.zip:9"};
  w->Sock_Connect();
  QTRY_COMPARE(Rows(w), (QStringList{"only.zip|9"}));
  backup.list = {"sList"};
  w->Sock_Connect();
  QTest::qWait(200);
  EXPECT_EQ(Rows(w), (QStringList{"only.zip|9"}));
}

TEST_F(Backup, OnlyOKKConfirmsThePassword) {
  backup.list = {QByteArray("sList:b.zip:") + QByteArray::number(backup.archive.size())};
  frmFTPDOWN* w = Open();
  QTRY_COMPARE(w->sp->MaxRows(), 1);
  for (const QByteArray& answer : {QByteArray("okk"), QByteArray("OKK\n"), QByteArray("")}) {
    pageAnswer = answer;
    ConfirmWith("p@ss w");
    w->btnload_Click();
    EXPECT_EQ(dialogs.LastText(), "비밀번호가 맞지 않아 다운로드를 할수 없습니다.\r\n\r\n비밀번호를 다시 확인해 주세요.");
  }
  EXPECT_EQ(QString::fromUtf8(page.Requests().last().path), "/cs/morvik_member.asp?userid=kim&userpw=p%40ss%20w");
  EXPECT_EQ(backup.received.size(), 1) << "nothing asked of the server";
  // An empty password is refused in the popup itself.
  testing_support::WhenShown<frmConfirmPass>([this](frmConfirmPass* p) {
    p->txtpass->setText("   ");
    p->Command1->click();
    EXPECT_EQ(dialogs.LastText(), "비밀번호를 입력하세요.");
    p->close();
  });
  w->btnload_Click();
  EXPECT_EQ(page.Requests().size(), 3);
}

TEST_F(Backup, ADownloadCompleteByItsSizeIsRestored) {
  const QByteArray size = QByteArray::number(backup.archive.size());
  backup.list = {"sList:old.zip:10:b.zip:" + size.left(size.size() - 3) + "," + size.right(3)};
  // What an earlier download left must not stay behind the new bytes.
  QFile stale(frmFTPDOWN::ArchivePath());
  stale.open(QIODevice::WriteOnly);
  stale.write(QByteArray(backup.archive.size() + 5000, 'x'));
  stale.close();
  frmFTPDOWN* w = Open();
  QTRY_COMPARE(w->sp->MaxRows(), 2);
  w->sp->SetActiveCell(1, 2);
  ConfirmWith("secret");
  dialogs.msgAnswers = {ui::vbYes};
  QPointer<frmFTPDOWN> alive(w);
  w->btnload_Click();
  EXPECT_EQ(w->FileSize, backup.archive.size());
  QTRY_COMPARE(backup.received.value(1), QByteArray("upload:kim:b.zip"));
  QTRY_VERIFY(!alive || !alive->IsLoaded());
  ASSERT_FALSE(dialogs.shown.isEmpty());
  EXPECT_EQ(dialogs.shown.last().text, "다운로드가 완료되었습니다.\r\n\r\nDB를 바꾸시겠습니까?");
  ASSERT_TRUE(gCompanyDb);
  EXPECT_EQ(gCompanyDb->Scalar("select 이름 from 표시").text(), "백업") << "the company database is the restored file";
  EXPECT_TRUE(gLocalDb);
  EXPECT_FALSE(QFile::exists(frmFTPDOWN::ArchivePath()));
}

TEST_F(Backup, NoKeepsTheDatabaseAndAStoppedServerIsTold) {
  backup.list = {QByteArray("sList:b.zip:") + QByteArray::number(backup.archive.size())};
  frmFTPDOWN* w = Open();
  QTRY_COMPARE(w->sp->MaxRows(), 1);
  ConfirmWith("secret");
  dialogs.msgAnswers = {ui::vbNo};
  QPointer<frmFTPDOWN> alive(w);
  w->btnload_Click();
  QTRY_VERIFY(!alive || !alive->IsLoaded());
  EXPECT_EQ(gCompanyDb->Scalar("select 이름 from 표시").text(), "회사");
  EXPECT_FALSE(QFile::exists(frmFTPDOWN::ArchivePath()));

  WriteIni("서버", "백업포트", QString::number(testing_support::UnusedPort()), gSettingsPath);
  QPointer<frmFTPDOWN> refused(Open());
  QTRY_VERIFY(!refused || !refused->IsLoaded());
  EXPECT_EQ(dialogs.LastText(), "파일서버프로그램이 실행되어있지 않습니다.\r\n\r\n토르빅(고객센터)에 문의하여 주십시오.");
}

}  // namespace
