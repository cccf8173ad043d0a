// The backup window against a local fake of the backup file server (its text protocol over TCP) and of the
// member password page: the list as it arrives in pieces, the password confirmed only by "OKK", the download
// complete by its listed size, the restore that reopens the company database on the unpacked file, and the
// restores that fail and leave every old file as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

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
#include "support/Ports.h"
#include "support/LoadedMachine.h"
#include "support/ModalWindows.h"
#include "support/ScriptedDialogs.h"

using testing_support::FakeHttpServer;
using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::kPatienceMs;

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
  // A company database as the program makes it, with one row that tells it apart.
  static void CompanyFile(const QString& path, const QString& mark) {
    auto c = db::Connection::Open("sqlite:" + path);
    CreateCatalog(*c, "company");
    c->Execute("create table 표시 (이름 varchar(20))");
    c->Execute("insert into 표시 values (?)", {mark});
  }
  static void PostcodeFile(const QString& path) {
    auto c = db::Connection::Open("sqlite:" + path);
    c->Execute("create table 우편 (번호 varchar(10))");
  }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A backup as the server keeps it: the entries in this order, "local.db" a company database and "post.db"
  // a postcode database unless other bytes are given.
  QByteArray BackupArchive(const QList<QPair<QString, QByteArray>>& entries = {{"local.db", {}}, {"post.db", {}}}) {
    QTemporaryDir made;
    messaging::CGZipFiles zip;
    zip.SetRootDirectory(made.path());
    for (const auto& [name, bytes] : entries) {
      const QString path = made.filePath(name);
      QDir().mkpath(QFileInfo(path).absolutePath());
      if (bytes.isEmpty() && name == "local.db") {
        CompanyFile(path, "백업");
      } else if (bytes.isEmpty() && name == "post.db") {
        PostcodeFile(path);
      } else {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
      }
      zip.AddFile(name);
    }
    zip.SetZipFileName(made.filePath("b.zip"));
    EXPECT_EQ(zip.MakeZipFile(), 0);
    return Bytes(made.filePath("b.zip"));
  }
  // An archive made by Python's zipfile, which keeps the entries' folders: `namesAndFiles` pairs an entry's
  // name with the file it holds; a non-zero `lastListedAs` is the size the archive lists for the last entry.
  QByteArray PythonArchive(const QStringList& namesAndFiles, qint64 lastListedAs = 0) {
    QTemporaryDir made;
    QProcess py;
    py.start("python3", QStringList{"-c",
                                    "import sys, zipfile\n"
                                    "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                                    "for name, path in zip(sys.argv[3::2], sys.argv[4::2]): z.write(path, name)\n"
                                    "if int(sys.argv[2]): z.filelist[-1].file_size = int(sys.argv[2])\n"
                                    "z.close()\n",
                                    made.filePath("p.zip"), QString::number(lastListedAs)} +
                            namesAndFiles);
    EXPECT_TRUE(py.waitForFinished(kPatienceMs) && py.exitCode() == 0) << py.readAllStandardError().toStdString();
    return Bytes(made.filePath("p.zip"));
  }
  static QStringList Entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
  }
  // Runs the whole path: list, password, download, the answer to the restore's question; returns when the
  // window is gone.
  void DownloadAndAnswer(int answer) {
    backup.list = {QByteArray("sList:b.zip:") + QByteArray::number(backup.archive.size())};
    frmFTPDOWN* w = Open();
    QTRY_COMPARE_WITH_TIMEOUT(w->sp->MaxRows(), 1, kPatienceMs);
    ConfirmWith("secret");
    dialogs.msgAnswers = {answer};
    QPointer<frmFTPDOWN> alive(w);
    w->btnload_Click();
    QTRY_VERIFY_WITH_TIMEOUT(!alive || !alive->IsLoaded(), kPatienceMs);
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
  QTRY_COMPARE_WITH_TIMEOUT(Rows(w), (QStringList{"back1.zip|123", "back 2.zip|2,048.6"}), kPatienceMs);
  EXPECT_EQ(backup.received.value(0), "sendlist:kim");
  // A later reply replaces the list; "sList" alone and stray bytes leave it.
  backup.list = {"sList:only.zip:9"};
  w->Sock_Connect();
  QTRY_COMPARE_WITH_TIMEOUT(Rows(w), (QStringList{"only.zip|9"}), kPatienceMs);
  backup.list = {"sList"};
  w->Sock_Connect();
  QTest::qWait(200);
  EXPECT_EQ(Rows(w), (QStringList{"only.zip|9"}));
}

TEST_F(Backup, OnlyOKKConfirmsThePassword) {
  backup.list = {QByteArray("sList:b.zip:") + QByteArray::number(backup.archive.size())};
  frmFTPDOWN* w = Open();
  QTRY_COMPARE_WITH_TIMEOUT(w->sp->MaxRows(), 1, kPatienceMs);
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
  QTRY_COMPARE_WITH_TIMEOUT(w->sp->MaxRows(), 2, kPatienceMs);
  w->sp->SetActiveCell(1, 2);
  ConfirmWith("secret");
  dialogs.msgAnswers = {ui::vbYes};
  QPointer<frmFTPDOWN> alive(w);
  w->btnload_Click();
  EXPECT_EQ(w->FileSize, backup.archive.size());
  QTRY_COMPARE_WITH_TIMEOUT(backup.received.value(1), QByteArray("upload:kim:b.zip"), kPatienceMs);
  QTRY_VERIFY_WITH_TIMEOUT(!alive || !alive->IsLoaded(), kPatienceMs);
  ASSERT_FALSE(dialogs.shown.isEmpty());
  EXPECT_EQ(dialogs.shown.last().text, "다운로드가 완료되었습니다.\r\n\r\nDB를 바꾸시겠습니까?");
  ASSERT_TRUE(gCompanyDb);
  EXPECT_EQ(gCompanyDb->Scalar("select 이름 from 표시").text(), "백업") << "the company database is the restored file";
  EXPECT_TRUE(gLocalDb);
  EXPECT_FALSE(QFile::exists(frmFTPDOWN::ArchivePath()));
  EXPECT_EQ(QDir(home.filePath("restore")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"local.db", "post.db"}))
      << "the unpacked files moved into place, the staging folder is gone";
}

TEST_F(Backup, NoKeepsTheDatabaseAndAStoppedServerIsTold) {
  DownloadAndAnswer(ui::vbNo);
  EXPECT_EQ(gCompanyDb->Scalar("select 이름 from 표시").text(), "회사");
  EXPECT_FALSE(QFile::exists(frmFTPDOWN::ArchivePath()));

  const testing_support::PortWithNobody nobody;
  WriteIni("서버", "백업포트", QString::number(nobody.port()), gSettingsPath);
  QPointer<frmFTPDOWN> refused(Open());
  QTRY_VERIFY_WITH_TIMEOUT(!refused || !refused->IsLoaded(), kPatienceMs);
  EXPECT_EQ(dialogs.LastText(), "파일서버프로그램이 실행되어있지 않습니다.\r\n\r\n토르빅(고객센터)에 문의하여 주십시오.");
}

// The company database is the local file of an earlier restore; each archive below fails somewhere on the
// way, and every old file stays as it was, byte for byte, with the company database open on it.
TEST_F(Backup, ARestoreThatFailsAnywhereLeavesTheOldFilesAsTheyWere) {
  const QString folder = home.filePath("restore");
  QDir().mkpath(folder);
  CompanyFile(QDir(folder).filePath("local.db"), "회사");
  PostcodeFile(QDir(folder).filePath("post.db"));
  const qint64 localSize = QFileInfo(QDir(folder).filePath("local.db")).size();
  const QByteArray oldLocal = Bytes(QDir(folder).filePath("local.db")), oldPost = Bytes(QDir(folder).filePath("post.db"));
  QByteArray text;
  while (text.size() < 2300) text += "이것은 데이터베이스가 아닌 글입니다.\n";

  // A database whose listed size no disk beside the target has room for (its bytes are never read), and a
  // postcode database in a folder where the target has a file of that name (the postcode file is taken from
  // that folder for the case).
  QTemporaryDir made;
  CompanyFile(made.filePath("local.db"), "백업");
  PostcodeFile(made.filePath("post.db"));
  QFile small(made.filePath("small.bin"));
  small.open(QIODevice::WriteOnly);
  small.write(QByteArray(4096, '\0'));
  small.close();
  const qint64 beyond = QStorageInfo(folder).bytesAvailable() + (qint64(1) << 30);
  const QByteArray tooBig =
      PythonArchive({"post.db", made.filePath("post.db"), "local.db", made.filePath("small.bin")}, beyond);
  const QByteArray withFolder =
      PythonArchive({"local.db", made.filePath("local.db"), "사진/post.db", made.filePath("post.db")});

  const struct Case {
    const char* what;
    QByteArray archive;
    const char* told;  // the message's first line
    qint64 fileLimit;  // bytes any one file may take while the restore runs (0: no limit)
    const char* inTheWay;  // a file where the archive wants a folder
  } cases[] = {
      {"the second entry cannot be written",
       BackupArchive({{"local.db", {}}, {"post.db", QByteArray(localSize + (2 << 20), '\0')}}),
       "백업 파일을 풀 수 없습니다.", localSize + (1 << 20), nullptr},
      {"the database is a text", BackupArchive({{"local.db", text}, {"post.db", {}}}),
       "백업 파일의 DB(local.db)가 올바르지 않습니다.", 0, nullptr},
      {"the entries do not fit", tooBig, "디스크 공간이 부족하여 백업 파일을 풀 수 없습니다.", 0, nullptr},
      {"a file stands where a folder goes", withFolder, "백업 파일로 바꾸지 못했습니다.", 0, "사진"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gCompanyDb = db::Connection::Open("sqlite:" + QDir(folder).filePath("local.db"));
    if (c.inTheWay) {
      QFile way(QDir(folder).filePath(QString::fromUtf8(c.inTheWay)));
      way.open(QIODevice::WriteOnly);
      way.write("a file");
      WriteIni("데이타", "우편번호", "./restore/" + QString::fromUtf8(c.inTheWay) + "/post.db", gSettingsPath);
    }
    backup.archive = c.archive;
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    if (c.fileLimit > 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limited = before;
      limited.rlim_cur = rlim_t(c.fileLimit);
      setrlimit(RLIMIT_FSIZE, &limited);
    }
    DownloadAndAnswer(ui::vbYes);
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_TRUE(dialogs.LastText().startsWith(QString::fromUtf8(c.told))) << dialogs.LastText().toStdString();
    EXPECT_TRUE(dialogs.LastText().endsWith("지금의 DB는 바뀌지 않았습니다.")) << dialogs.LastText().toStdString();
    EXPECT_EQ(Bytes(QDir(folder).filePath("local.db")), oldLocal);
    EXPECT_EQ(Bytes(QDir(folder).filePath("post.db")), oldPost);
    ASSERT_TRUE(gCompanyDb);
    EXPECT_EQ(gCompanyDb->Scalar("select 이름 from 표시").text(), "회사");
    QStringList left;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); it.hasNext();)
      left << QFileInfo(it.next()).fileName();
    left.sort();
    QStringList expected{"local.db", "post.db"};
    if (c.inTheWay) expected << QString::fromUtf8(c.inTheWay);
    EXPECT_EQ(left, expected) << "nothing of the archive stays";
    EXPECT_FALSE(QFile::exists(frmFTPDOWN::ArchivePath()));
    if (c.inTheWay) {
      QFile::remove(QDir(folder).filePath(QString::fromUtf8(c.inTheWay)));
      WriteIni("데이타", "우편번호", "./restore/post.db", gSettingsPath);
    }
    gCompanyDb.reset();
    dialogs.shown.clear();
  }
}

// An archive that holds more than the databases: the databases are restored, nothing else of it lands beside
// them (the settings stay, no library is planted where the program loads from), and the user is told what
// stayed out.
TEST_F(Backup, OnlyTheDatabasesAreRestoredAndTheRestIsNamed) {
  WriteIni("데이타", "파일위치", "./local.db", gSettingsPath);
  WriteIni("데이타", "우편번호", "./post.db", gSettingsPath);
  const QByteArray settings = Bytes(gSettingsPath);
  const QStringList before = Entries(home.path());
  QTemporaryDir made;
  CompanyFile(made.filePath("local.db"), "백업");
  PostcodeFile(made.filePath("post.db"));
  QFile foreign(made.filePath("foreign"));
  foreign.open(QIODevice::WriteOnly);
  foreign.write("[서버]\r\n중앙DB=sqlite:elsewhere.db\r\n");
  foreign.close();
  backup.archive = PythonArchive({"local.db", made.filePath("local.db"), "Setting.ini", made.filePath("foreign"),
                                  "x_msggate_d.so", made.filePath("foreign"), "lib/verotan_webengine.so",
                                  made.filePath("foreign"), "post.db", made.filePath("post.db")});
  DownloadAndAnswer(ui::vbYes);
  ASSERT_TRUE(gCompanyDb);
  EXPECT_EQ(gCompanyDb->Scalar("select 이름 from 표시").text(), "백업");
  EXPECT_EQ(Bytes(gSettingsPath), settings);
  QStringList expected = before + QStringList{"local.db", "post.db"};
  expected.sort();
  EXPECT_EQ(Entries(home.path()), expected);
  EXPECT_EQ(dialogs.LastText(), "백업 파일에서 DB 파일만 바꾸었습니다.\r\n\r\n넣지 않은 파일:\r\nSetting.ini\r\n"
                                "x_msggate_d.so\r\nlib/verotan_webengine.so");
}

// A restore stopped while it unpacked (the program killed) left its hidden staging folder and the archive;
// the next restore clears them, and only them.
TEST_F(Backup, TheNextRestoreClearsWhatAStoppedOneLeft) {
  const QString folder = home.filePath("restore");
  const QDir target(folder);
  for (const char* left : {".restore-Ab12Cd/new/local.db", ".restore-x9Y8z7/new/사진/1.jpg"}) {
    QDir().mkpath(QFileInfo(target.filePath(left)).absolutePath());
    QFile f(target.filePath(left));
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(100000, 'l'));
  }
  // Not what a restore leaves: a folder of the user's, and old files a stopped swap had set aside.
  for (const char* kept : {".restore-mine/note.txt", ".restore-Qq1Qq1/old/local.db"}) {
    QDir().mkpath(QFileInfo(target.filePath(kept)).absolutePath());
    QFile f(target.filePath(kept));
    f.open(QIODevice::WriteOnly);
    f.write("kept");
  }
  QFile stale(frmFTPDOWN::ArchivePath());
  stale.open(QIODevice::WriteOnly);
  stale.write(QByteArray(300000, 'z'));
  stale.close();
  DownloadAndAnswer(ui::vbYes);
  ASSERT_TRUE(gCompanyDb);
  EXPECT_EQ(gCompanyDb->Scalar("select 이름 from 표시").text(), "백업");
  EXPECT_EQ(Entries(folder), (QStringList{".restore-Qq1Qq1", ".restore-mine", "local.db", "post.db"}));
  EXPECT_EQ(Bytes(target.filePath(".restore-Qq1Qq1/old/local.db")), "kept");
  EXPECT_FALSE(QFile::exists(frmFTPDOWN::ArchivePath()));
}

}  // namespace
