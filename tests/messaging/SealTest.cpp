// The seal window against the local FTP server of the seal account and a fake stamp web server that
// publishes what was uploaded: the size check on the picture that goes up, the upload with the file's own
// extension, the member row in the central catalog, the preview and the removal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "messaging/frmRegStamp.h"
#include "platform/ui/MyText.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "support/FakeHttpServer.h"
#include "support/FtpServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

using testing_support::FakeHttpServer;
using testing_support::FtpServer;
using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

// The FTP account of the seal server; a user's seal goes into a folder named after the login, here
// kim.
const char kAccount[] = "Morvik2004_stampuser";

class Seal : public testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    // The PostgreSQL run is skipped when there is no server to create its database on.
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL server";
    QDir().mkpath(ftpRoot.filePath(kAccount));
    ftp = std::make_unique<FtpServer>(ftpRoot.path(), kAccount, "plumtreebox");
    if (!ftp->up) GTEST_SKIP() << "no FTP server (python3-pyftpdlib)";
    // The home folder is the one the downloaded preview is saved into, as the upload test checks.
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    dbs = std::make_unique<TestDatabases>(GetParam());
    // The central catalog holds kim with no seal and lee with one, so every test on kim starts
    // with nothing registered.
    const QString central = dbs->Create("central");
    {
      // The connection lives only inside the braces, so it is closed before the window opens its
      // own.
      auto c = db::Connection::Open(central);
      CreateCatalog(*c, "central");
      c->Execute("insert into 회원정보 (아이디) values ('kim')");
      c->Execute("insert into 회원정보 (아이디, 도장이미지) values ('lee', 'stamp.gif')");
    }
    gSettingsPath = home.filePath("Setting.ini");
    WriteIni("서버", "중앙DB", central, gSettingsPath);
    WriteIni("서버", "도장FTP서버", "127.0.0.1", gSettingsPath);
    WriteIni("서버", "도장FTP포트", QString::number(ftp->port), gSettingsPath);
    WriteIni("서버", "도장웹서버", web.Url(""), gSettingsPath);
    gLoginId = "kim";
  }
  void TearDown() override {
    ui::Forms::UnloadAll();
    // The window goes now, not inside the next test's first event pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    gLoginId.clear();
    gSettingsPath.clear();
    dbs.reset();
    qunsetenv("VEROTAN_HOME");
  }
  // Saves a white JPG of w by h pixels with one red pixel and returns its path.
  QString Picture(const QString& name, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(10, 10, qRgb(200, 0, 0));
    const QString path = pictures.filePath(name);
    EXPECT_TRUE(img.save(path, "JPG"));
    return path;
  }
  // Opens the central database named in the settings each time and reads kim's stored seal name.
  QString Stored() {
    auto c = db::Connection::Open(ServerSetting("중앙DB"));
    return c->Scalar("select 도장이미지 from 회원정보 where 아이디 = 'kim'").text();
  }
  // Goes through the form's steps in order: Load, then show, then Activated.
  frmRegStamp* Open() {
    auto* w = new frmRegStamp();
    w->Load();
    w->show();
    w->Activated();
    return w;
  }

  QTemporaryDir home, ftpRoot, pictures;
  std::unique_ptr<FtpServer> ftp;
  std::unique_ptr<TestDatabases> dbs;
  // The stamp web server publishes the seal account's folders.
  FakeHttpServer web{[this](const HttpRequest& r) {
    QFile f(ftpRoot.filePath(QString(kAccount) + QString::fromUtf8(r.path)));
    if (!f.open(QIODevice::ReadOnly)) return HttpResponse{404, "text/html", "missing"};
    return HttpResponse{200, "image/jpeg", f.readAll()};
  }};
  testing_support::ScriptedDialogs dialogs;
};

TEST_P(Seal, ThePictureThatGoesUpIsChecked) {
  frmRegStamp* w = Open();
  EXPECT_FALSE(w->btnDelIMG->isEnabled()) << "nothing registered";
  // One pixel too wide, so the size check must refuse it.
  const QString wide = Picture("wide.jpg", 71, 70);
  dialogs.fileAnswers = {wide};
  w->IMG_Upload();
  EXPECT_EQ(dialogs.LastText(),
            "선택하신 이미지의 사이즈가 70 × 70이 아닙니다.\r\n선택하신 이미지는 71 × 70사이즈 입니다.\r\n\r\n"
            "그림 사이즈를 70 × 70으로 맞추어서 업로드하셔야 합니다.");
  EXPECT_EQ(w->Upload_imgFile->Text(), wide) << "the path stays in the box";
  // A fitting picture chosen, then the box edited to the wide one: the wide one is what would go up.
  dialogs.shown.clear();
  dialogs.fileAnswers = {Picture("seal.JPG", 70, 70)};
  w->IMG_Upload();
  for (const auto& shown : dialogs.shown) EXPECT_NE(shown.kind, "msgbox") << shown.text.toStdString();
  // The upload step checks the file named in the box again, so a path edited after the choice is
  // checked too; the wide picture is refused before any folder is made for kim.
  w->Upload_imgFile->SetText(wide);
  w->IMG_Upload_Proc();
  EXPECT_TRUE(dialogs.LastText().contains("71 × 70사이즈"));
  EXPECT_FALSE(QDir(ftpRoot.filePath(QString(kAccount) + "/kim")).exists());
  w->Upload_imgFile->SetText("");
  w->IMG_Upload_Proc();
  EXPECT_EQ(dialogs.LastText(), "업로드 할 파일을 선택하지 않으셨습니다.\r\n\r\n[찾아보기]를 눌러서 파일을 선택해 주세요.");
}

TEST_P(Seal, UploadRecordPreviewAndRemove) {
  frmRegStamp* w = Open();
  // With two dots in the name, only the part after the last one is kept as the extension, in its
  // own case, so the seal is stored as stamp.JPG.
  const QString seal = Picture("my.seal.JPG", 70, 70);
  w->Upload_imgFile->SetText(seal);
  w->IMG_Upload_Proc();
  QFile up(ftpRoot.filePath(QString(kAccount) + "/kim/stamp.JPG"));
  EXPECT_TRUE(up.exists()) << dialogs.LastText().toStdString();
  EXPECT_EQ(up.size(), QFileInfo(seal).size());
  EXPECT_EQ(Stored(), "stamp.JPG") << "the extension after the last dot, its case kept";
  EXPECT_TRUE(w->btnDelIMG->isEnabled());
  // The preview is fetched back from the stamp web server, and a copy of it is saved in the home
  // folder.
  EXPECT_EQ(w->sImage->pixmap().size(), QSize(70, 70)) << "the preview from the stamp web server";
  ASSERT_FALSE(web.Requests().isEmpty());
  EXPECT_EQ(web.Requests().last().path, "/kim/stamp.JPG");
  EXPECT_TRUE(QFile::exists(home.filePath("stamp.JPG")));

  // Answering No to the question keeps the stored name.
  dialogs.msgAnswers = {ui::vbNo};
  w->btnDelIMG->click();
  EXPECT_EQ(Stored(), "stamp.JPG");
  dialogs.msgAnswers = {ui::vbYes};
  w->btnDelIMG->click();
  EXPECT_EQ(dialogs.LastText(), "등록된 도장 이미지를 삭제하시겠습니까?");
  EXPECT_EQ(Stored(), "");
  EXPECT_FALSE(w->btnDelIMG->isEnabled());
  // Removal clears only the catalog entry; the uploaded file stays on the server.
  EXPECT_TRUE(up.exists()) << "the file on the server stays";

  // An account the server refuses: told, the row untouched.
  WriteIni("서버", "도장FTP비밀번호", "wrong", gSettingsPath);
  w->IMG_Upload_Proc();
  EXPECT_EQ(dialogs.LastText(), "첨부파일전송이 실패했습니다.\r\n잠시후 다시 시도해 보십시오.");
  EXPECT_EQ(Stored(), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, Seal, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
