// The embedded default on a first start, the failure report of start-up, and verotan-admin on PostgreSQL.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "shell/Admin.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/Password.h"
#include "shell/Provision.h"
#include "shell/SharedState.h"
#include "shell/Startup.h"
#include "shell/frmLogin.h"
#include "support/LoadedMachine.h"
#include "support/OwnPostgres.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

using namespace testing_support;

namespace {

class ProgramHome : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    // No update server answers here.
    WriteIni("서버", "업데이트서버", "http://127.0.0.1:1", home.filePath("Setting.ini"));
    gOpenFirstWindow = [this] { ++firstWindows; };
  }
  void TearDown() override {
    ui::Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("VEROTAN_HOME");
    gOpenFirstWindow = nullptr;
    gCentralDb.reset();
    gVacsDb.reset();
    gCompanyDb.reset();
    gConnected = false;
    gSettingsPath.clear();
  }
  // Makes the catalogs on the server with verotan-admin create-catalogs and writes the Setting.ini lines it
  // prints into the program folder's file; those lines by key.
  QHash<QString, QString> CatalogsOn(const OwnPostgres& pg) {
    QString o, e;
    QTextStream out(&o), err(&e);
    EXPECT_EQ(RunAdmin({"create-catalogs", "--server", pg.Uri(QString()).chopped(1)}, out, err), 0) << e.toStdString();
    out.flush();
    QHash<QString, QString> lines;
    for (const QString& line : o.split('\n'))
      if (line.startsWith("중앙DB") || line.startsWith("VACSDB")) {
        lines.insert(line.section('=', 0, 0), line.section('=', 1));
        WriteIni("서버", line.section('=', 0, 0), line.section('=', 1), home.filePath("Setting.ini"));
      }
    EXPECT_TRUE(lines.contains("중앙DB") && lines.contains("VACSDB")) << o.toStdString();
    return lines;
  }
  // Starts the program on the catalogs of `lines`, the address of `key` with `options`; whether it started.
  bool StartWith(const QHash<QString, QString>& lines, const QString& key, const QString& options) {
    for (const QString k : {"중앙DB", "VACSDB"})
      WriteIni("서버", k, lines.value(k) + (k == key ? "?" + options : QString()), home.filePath("Setting.ini"));
    gCentralDb.reset();
    gVacsDb.reset();
    ui::Forms::UnloadAll();
    dialogs.shown.clear();
    return Main();
  }
  // The sessions the cases open (application_name vt_case), or those of them with TLS.
  static qint64 CaseSessions(db::Connection& admin, bool tls) {
    return admin
        .Scalar(tls ? "select count(*) from pg_stat_activity a join pg_stat_ssl s on s.pid = a.pid "
                      "where a.application_name = 'vt_case' and s.ssl"
                    : "select count(*) from pg_stat_activity where application_name = 'vt_case'")
        .toInt64();
  }

  QTemporaryDir home;
  ScriptedDialogs dialogs;
  int firstWindows = 0;
};

}  // namespace

TEST_F(ProgramHome, CatalogOfANewerProgramStopsStartUpWithItsMessage) {
  QDir(home.path()).mkpath("data");
  {
    auto c = db::Connection::Open("sqlite:" + home.filePath("data/VEROTAN.db"));
    CreateCatalog(*c, "central");
    c->Execute("insert into schema_steps (step, files, applied_at) values (9999, 'x', '2030-01-01 00:00:00')");
  }
  EXPECT_FALSE(Main());
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_TRUE(dialogs.LastText().contains(QStringLiteral("더 새로운 프로그램"))) << dialogs.LastText().toStdString();
  EXPECT_FALSE(ui::Forms::FindLoaded<frmLogin>());
  EXPECT_FALSE(QFileInfo::exists(home.filePath("data/DEMO.db")));
}

TEST_F(ProgramHome, FirstStartCreatesTheCatalogsAndTheDemoCompanyThatSignsIn) {
  // This program carries the catalog templates: the first start makes its catalogs from them.
  ASSERT_FALSE(CatalogTemplate("company").isEmpty());
  const QString started = sys::Now().toString("yyyy-MM-dd HH:mm:ss");
  ASSERT_TRUE(Main()) << dialogs.LastText().toStdString();
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.LastText().toStdString();
  for (const char* f : {"data/VEROTAN.db", "data/VACS.db", "data/DEMO.db"}) {
    EXPECT_TRUE(QFileInfo::exists(home.filePath(f))) << f;
    EXPECT_FALSE(QFileInfo::exists(home.filePath(f) + ".new")) << f;
    // Its steps count from this start, not from when the build prepared the template.
    auto c = db::Connection::Open("sqlite:" + home.filePath(f));
    EXPECT_GE(c->Scalar("select min(applied_at) from schema_steps").text(), started) << f;
  }
  auto* login = ui::Forms::FindLoaded<frmLogin>();
  ASSERT_TRUE(login);
  EXPECT_TRUE(login->isVisible());
  EXPECT_EQ(login->size(), QSize(459, 315));

  // The demo account has no password yet: the first sign-in sets one.
  dialogs.passwordAnswers = {QString("demo1234"), QString("demo1234")};
  login->txtID->SetText("demo");
  login->txtpass->SetText("1234");
  login->DoLogin();
  ASSERT_EQ(dialogs.shown.size(), 2);
  EXPECT_EQ(dialogs.shown[0].kind, "password");
  EXPECT_EQ(dialogs.shown[1].kind, "password");
  EXPECT_EQ(firstWindows, 1);
  ASSERT_TRUE(gCompanyDb);
  EXPECT_FALSE(gBusinessAddress.isEmpty());
  // The demo company has an account, so that its orders can be saved.
  EXPECT_EQ(gVirtualAccount, "99900000000001");
  EXPECT_EQ(gOwnBankName, "국민은행");
  EXPECT_EQ(gOwnAccountHolder, "베로탄 데모물류");
  EXPECT_EQ(gOwnAccountNumber, "000-00-0000-000");
  // And a sample of the regions, every province among them.
  EXPECT_EQ(gCentralDb->Scalar("select count(distinct SIDO) from 우편주소").toInt64(), 17);

  // A second start keeps what the first made.
  ui::Forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  gCompanyDb.reset();
  ASSERT_TRUE(Main());
  EXPECT_EQ(gCentralDb->Scalar("select count(*) from 화주아이디").toInt64(), 1);
  EXPECT_FALSE(gCentralDb->Scalar("select 화주비밀번호 from 화주아이디 where 화주아이디 = 'demo'").text().isEmpty());
}

// A start on catalogs that are at the program's version writes nothing to them, sign-in included.
TEST_F(ProgramHome, CatalogsAtTheirVersionAreOpenedWithoutAWrite) {
  auto signIn = [&](const QString& typed) {
    auto* login = ui::Forms::FindLoaded<frmLogin>();
    ASSERT_TRUE(login);
    login->txtID->SetText("demo");
    login->txtpass->SetText(typed);
    login->DoLogin();
  };
  ASSERT_TRUE(Main()) << dialogs.LastText().toStdString();
  dialogs.passwordAnswers = {QString("demo1234"), QString("demo1234")};  // the first password, typed twice
  signIn("x");
  ASSERT_EQ(firstWindows, 1);
  ui::Forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CloseDatabases();

  auto snapshot = [&] {
    QStringList out;
    for (const QFileInfo& f : QDir(home.filePath("data")).entryInfoList(QDir::Files, QDir::Name)) {
      QFile file(f.filePath());
      EXPECT_TRUE(file.open(QIODevice::ReadOnly));
      out << f.fileName() + " " + QString::number(f.lastModified().toMSecsSinceEpoch()) + " " +
                 QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    }
    return out;
  };
  const QStringList before = snapshot();
  ASSERT_EQ(before.size(), 3) << before.join(", ").toStdString();
  ASSERT_TRUE(Main()) << dialogs.LastText().toStdString();
  signIn("demo1234");
  EXPECT_EQ(firstWindows, 2) << dialogs.LastText().toStdString();
  CloseDatabases();
  EXPECT_EQ(snapshot(), before);
}

// A 0-byte or damaged catalog file is reported by name and left as it is, never made anew.
TEST_F(ProgramHome, EmptyOrDamagedCatalogIsReportedAndNotRemade) {
  ASSERT_TRUE(Main());
  ui::Forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CloseDatabases();
  for (const char* content : {"", "this is no database at all, just some words to fill a page"}) {
    for (const char* name : {"VEROTAN.db", "VACS.db"}) {
      const QString path = home.filePath(QString("data/") + name);
      QFile original(path);
      ASSERT_TRUE(original.open(QIODevice::ReadOnly));
      const QByteArray kept = original.readAll();
      original.close();
      {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
      }
      dialogs.shown.clear();
      EXPECT_FALSE(Main()) << name;
      EXPECT_EQ(StartupExitCode(), 1);
      ASSERT_EQ(dialogs.shown.size(), 1) << name;
      EXPECT_TRUE(dialogs.shown[0].text.contains(QDir::toNativeSeparators(path))) << dialogs.shown[0].text.toStdString();
      EXPECT_EQ(QFileInfo(path).size(), qstrlen(content)) << name;
      EXPECT_FALSE(ui::Forms::FindLoaded<frmLogin>());
      QFile back(path);
      ASSERT_TRUE(back.open(QIODevice::WriteOnly | QIODevice::Truncate));
      back.write(kept);
    }
  }
  // The company file of the demo account, cut to nothing: the sign-in says so and leaves it.
  const QString company = home.filePath("data/DEMO.db");
  QFile(company).resize(0);
  ASSERT_TRUE(Main()) << dialogs.LastText().toStdString();
  dialogs.shown.clear();
  dialogs.passwordAnswers = {QString("demo1234"), QString("demo1234")};  // the first password, typed twice
  auto* login = ui::Forms::FindLoaded<frmLogin>();
  login->txtID->SetText("demo");
  login->txtpass->SetText("x");
  login->DoLogin();
  EXPECT_EQ(firstWindows, 0);
  EXPECT_EQ(dialogs.LastText(),
            "회사 데이터베이스를 열 수 없습니다.\r\n" + QDir::toNativeSeparators(company) + "\r\n데이터베이스 파일이 비어 있습니다.");
  EXPECT_EQ(QFileInfo(company).size(), 0);
}

TEST_F(ProgramHome, UnreachableCatalogsShowTheTwoLineMessageAndNoSignIn) {
  WriteIni("서버", "중앙DB", "postgresql://postgres@127.0.0.1:1/nothing?connect_timeout=2", home.filePath("Setting.ini"));
  EXPECT_FALSE(Main());
  EXPECT_EQ(StartupExitCode(), 1);
  ASSERT_EQ(dialogs.shown.size(), 1);
  // The two lines, then which catalog failed, where, and the engine's reason.
  const QStringList lines = dialogs.shown[0].text.split("\r\n");
  ASSERT_GE(lines.size(), 5) << dialogs.shown[0].text.toStdString();
  EXPECT_EQ(lines[0], "데이터베이스에 접속할 수 없습니다.");
  EXPECT_EQ(lines[1], "접속상태를 확인해보세요.");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "중앙 카탈로그(VEROTAN) postgresql://postgres@127.0.0.1:1/nothing");
  EXPECT_FALSE(lines[4].isEmpty());
  EXPECT_EQ(dialogs.shown[0].style, ui::vbQuestion);
  EXPECT_EQ(dialogs.shown[0].title, "베로탄 도르벤");
  EXPECT_FALSE(ui::Forms::FindLoaded<frmLogin>());
}

// A company's row may add options to those of the workstation's central address and ask for more, never
// for less: a weaker TLS mode is refused naming the company's database, and so is a row that names an
// option twice (the driver would keep the last); the certificates the workstation checks servers with (and
// shows itself with) are its own whatever the row says, also where the central address names none.
TEST(CompanyAddress, TheRowAddsOrTightensTheCentralOptionsNeverWeakens) {
  const QString strict = "postgresql://central.example/verotan?sslmode=verify-full&sslrootcert=/etc/verotan/ca.pem";
  const QString twice = "의 주소에 연결 옵션 sslmode 이(가) 두 번 있습니다.";
  const struct {
    QString central, row;
    QString options;  // the company connection's options, sorted; empty: refused
    QString refusal;  // what the refusal says after naming the company's database
  } cases[] = {
      {strict, "db.example:5433", "sslmode=verify-full&sslrootcert=/etc/verotan/ca.pem"},
      {strict, "postgresql://db.example:5433?sslmode=disable", "", "의 주소가 sslmode=disable 을(를) 요구해"},
      {strict, "postgresql://db.example:5433?sslmode=require", "", "의 주소가 sslmode=require 을(를) 요구해"},
      {strict, "postgresql://db.example:5433?sslmode=verify-ca", "", "의 주소가 sslmode=verify-ca 을(를) 요구해"},
      {strict, "postgresql://db.example:5433?sslrootcert=/tmp/other.pem&sslkey=k.pem&application_name=own",
       "application_name=own&sslmode=verify-full&sslrootcert=/etc/verotan/ca.pem"},
      {"postgresql://c/verotan?sslmode=require&connect_timeout=5",
       "postgresql://db.example?sslmode=verify-ca&sslrootcert=own.pem&connect_timeout=9",
       "connect_timeout=9&sslmode=verify-ca"},
      {"postgresql://c/verotan?sslmode=require",
       "postgresql://db.example?sslcert=c.crt&sslkey=c.key&sslcrl=none.crl&sslrootcert=evil.pem&sslmode=verify-full",
       "sslmode=verify-full"},
      {"postgresql://c/verotan?sslmode=allow", "postgresql://db.example?sslmode=prefer", "sslmode=prefer"},
      // The driver tries TLS first where the central address asks nothing.
      {"postgresql://c/verotan", "postgresql://db.example?sslmode=disable", "", "의 주소가 sslmode=disable 을(를) 요구해"},
      {"postgresql://c/verotan", "postgresql://db.example?sslmode=allow", "", "의 주소가 sslmode=allow 을(를) 요구해"},
      {"postgresql://c/verotan", "postgresql://db.example?sslmode=require", "sslmode=require"},
      // The check would read one value and the driver take the other, in either order.
      {strict, "postgresql://db.example?sslmode=verify-full&sslmode=disable", "", twice},
      {strict, "postgresql://db.example?sslmode=disable&sslmode=verify-full", "", twice},
      {"postgresql://c/verotan?sslmode=require", "postgresql://db.example?sslmode=require&sslmode=allow", "", twice},
      {"postgresql://c/verotan?sslmode=require", "postgresql://db.example?sslmode=require&ssl%6Dode=allow", "", twice},
      {"postgresql://c/verotan", "postgresql://db.example?application_name=a&application_name=b", "",
       "의 주소에 연결 옵션 application_name 이(가) 두 번 있습니다."},
      {"postgresql://c/verotan", "postgresql://db.example?sslrootcert=a.pem&sslrootcert=b.pem", "",
       "의 주소에 연결 옵션 sslrootcert 이(가) 두 번 있습니다."},
      // An embedded central catalog asks nothing of a server, and gives no certificates either.
      {"sqlite:/x/VEROTAN.db", "postgresql://db.example?sslmode=disable", "sslmode=disable"},
      {"sqlite:/x/VEROTAN.db", "postgresql://db.example?sslmode=verify-ca&sslrootcert=own.pem", "sslmode=verify-ca"},
      {"sqlite:/x/VEROTAN.db", "postgresql://db.example?sslmode=allow&sslmode=verify-ca", "", "의 주소에 연결 옵션 sslmode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.central + " + " + c.row).toStdString());
    try {
      const QUrl url(CompanyDatabaseDescription(c.row, "verotan_acme", c.central));
      EXPECT_FALSE(c.options.isEmpty()) << "taken: " << url.toString().toStdString();
      EXPECT_EQ(url.host(), "db.example");
      EXPECT_EQ(url.path(), "/verotan_acme");
      QStringList items;
      for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) items << key + "=" + value;
      items.sort();
      EXPECT_EQ(items.join('&'), c.options);
    } catch (const db::Error& e) {
      EXPECT_TRUE(c.options.isEmpty()) << e.description().toStdString();
      EXPECT_TRUE(e.description().startsWith("회사 데이터베이스 verotan_acme (postgresql://db.example"))
          << e.description().toStdString();
      EXPECT_TRUE(e.description().contains(c.refusal)) << e.description().toStdString();
    }
  }
}

// A central address of a megabyte, whatever it holds, is quoted cut short where start-up says it cannot
// be reached.
TEST_F(ProgramHome, AHugeCentralAddressIsQuotedCutShort) {
  const QString huge(1 << 20, QChar(u'가'));
  const struct {
    QString address;
    bool quoted;  // the message shows the value's beginning
  } cases[] = {
      {"sqlite:" + huge + "/VEROTAN.db", true},
      {"postgresql://127.0.0.1:1/verotan?" + huge + "=1", true},
      {huge, true},
      {"postgresql://" + huge + "/verotan", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address.left(30).toStdString());
    WriteIni("서버", "중앙DB", c.address, home.filePath("Setting.ini"));
    dialogs.shown.clear();
    EXPECT_FALSE(Main());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_LT(dialogs.LastText().size(), 1000) << dialogs.LastText().left(2000).toStdString();
    EXPECT_EQ(dialogs.LastText().contains(QString(20, QChar(u'가')) + "…"), c.quoted)
        << dialogs.LastText().left(2000).toStdString();
  }
}

TEST(Admin, HelpExplainsAndBadArgumentsAreRefused) {
  QString o, e;
  QTextStream out(&o), err(&e);
  EXPECT_EQ(RunAdmin({"--help"}, out, err), 0);
  EXPECT_TRUE(o.contains("create-catalogs"));
  EXPECT_TRUE(o.contains("add-company"));
  EXPECT_TRUE(o.contains("set-account"));
  EXPECT_EQ(RunAdmin({"add-company", "--server", "sqlite:x"}, out, err), 2);
  EXPECT_EQ(RunAdmin({"add-company", "--server", "postgresql://h", "--company-id", "a"}, out, err), 2);
  EXPECT_EQ(RunAdmin({"create-catalogs", "--server", "postgresql://h", "--central", "x; drop"}, out, err), 2);
}

// verotan-admin as an operator runs it: its help names every command with how the first account gets its
// password, and a mistyped catalog file is named and never made; the catalog that is there takes the file.
TEST(Admin, AsRunItListsEveryCommandAndMakesNoCatalogOfAMistypedPath) {
  QTemporaryDir dir;
  const auto run = [&](const QStringList& args, QString* said) {
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(VEROTAN_ADMIN_PATH), args);
    p.waitForFinished(60000);
    *said = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
  };
  QString said;
  ASSERT_EQ(run({"--help"}, &said), 0);
  for (const QString command : {"create-catalogs", "add-company", "set-account", "load-postcodes"})
    EXPECT_TRUE(said.contains("\n  " + command + " ")) << command.toStdString() << "\n" << said.toStdString();
  EXPECT_FALSE(said.contains("비밀번호 없이")) << said.toStdString();
  EXPECT_TRUE(said.contains("임의의 비밀번호를 만들어\n한 번만 출력합니다")) << said.toStdString();

  QDir(dir.path()).mkpath("data");
  QFile csv(dir.filePath("zipcode.csv"));
  ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
  csv.write("ZIPCODE,SIDO,GUGUN,DONG,RI,BLDG,BUNJI,SEQ\n34126,대전,유성구,궁동,,,,1\n");
  csv.close();
  EXPECT_EQ(run({"load-postcodes", "sqlite:data/NOPE.db", "zipcode.csv"}, &said), 1);
  EXPECT_TRUE(said.contains("data/NOPE.db: 데이터베이스 파일이 없습니다.")) << said.toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("data/NOPE.db")));

  CreateCatalog(*db::Connection::Open("sqlite:" + dir.filePath("data/VEROTAN.db")), "central");
  EXPECT_EQ(run({"load-postcodes", "sqlite:data/VEROTAN.db", "zipcode.csv"}, &said), 0) << said.toStdString();
  EXPECT_EQ(db::Connection::Open("sqlite:" + dir.filePath("data/VEROTAN.db"))->Scalar("select count(*) from 우편번호").toInt64(), 1);
}

// Every refusal comes before the server is reached (the server named here does not exist), with the
// usage where the command line itself is wrong.
TEST(Admin, CommandLineAndIdsAreCheckedBeforeAnythingIsMade) {
  const QString server = "postgresql://nobody@127.0.0.1:1";
  const QString longName(101, QChar(u'가'));
  struct Case {
    QStringList args;
    QString message;
    bool usage;
  } cases[] = {
      {{"frobnicate", "--server", server}, "알 수 없는 명령입니다: frobnicate", true},
      {{"add-company", "--server", server, "--colour", "red"}, "알 수 없는 옵션입니다: --colour", true},
      {{"add-company", "-x"}, "알 수 없는 옵션입니다: -x", true},
      {{"create-catalogs", "--server", server, "--account", "a"}, "--account 옵션은 add-company 에만 씁니다.", true},
      {{}, "", true},
      {{"add-company", "--server", server, "--company-id", "ACME", "--company-name", "n", "--account", "a"},
       "회사아이디는", false},
      {{"add-company", "--server", server, "--company-id", QString(41, 'a'), "--company-name", "n", "--account", "a"},
       "회사아이디는", false},
      {{"add-company", "--server", server, "--company-id", "a-b", "--company-name", "n", "--account", "a"},
       "회사아이디는", false},
      {{"add-company", "--server", server, "--company-id", "acme", "--company-name", "n", "--account", QString(51, 'a')},
       "화주 계정 아이디는", false},
      {{"add-company", "--server", server, "--company-id", "acme", "--company-name", "n", "--account", "a b"},
       "화주 계정 아이디는", false},
      {{"add-company", "--server", server, "--company-id", "acme", "--company-name", longName, "--account", "a"},
       "회사 이름과 거래처명은 100자", false},
      {{"add-company", "--server", server, "--company-id", "acme", "--company-name", "n", "--account", "a",
        "--company-db", "verotan"},
       "회사 데이터베이스 이름으로 쓸 수 없습니다", false},
      {{"add-company", "--server", server, "--company-id", "acme", "--company-name", "n", "--account", "a",
        "--virtual-account", QString(101, '1')},
       "--virtual-account 는 100자까지", false},
      {{"add-company", "--server", server, "--company-id", "acme", "--company-name", "n", "--account", "a",
        "--db-host", "postgresql://admin:pw@db.example:5432?sslmode=require"},
       "--db-host 는", false},
      {{"add-company", "--server", server, "--company-id", "acme", "--company-name", "n", "--account", "a",
        "--db-host", "db.example:5432/other"},
       "--db-host 는", false},
      {{"create-catalogs", "--server", server + "?sslmode=verify-full&sslmode=disable"},
       "--server 에 연결 옵션 sslmode 이(가) 두 번 있습니다.", false},
      {{"add-company", "--server", server, "--company-id", "acme", "--company-name", "n", "--account", "a",
        "--db-host", "postgresql://db.example:5432?sslmode=require&sslmode=allow"},
       "--db-host 에 연결 옵션 sslmode 이(가) 두 번 있습니다.", false},
      {{"add-company", "--server", server, "--company-id", "acme", "--company-name", "n", "--account", "a",
        "--db-host", "postgresql://db.example:5432?sslmode=verify-full&sslcrl=revoked.crl"},
       "--db-host 에는 sslcrl 을(를) 넣지 않습니다", false},
      {{"set-account", "--server", server, "--virtual-account", "1"}, "--company-id 는 꼭", false},
      {{"set-account", "--server", server, "--company-id", "acme"}, "바꿀 계좌 옵션", false},
      {{"set-account", "--server", server, "--company-id", "acme", "--account", "a"},
       "--account 옵션은 add-company 에만 씁니다.", true},
  };
  for (const Case& c : cases) {
    QString o, e;
    QTextStream out(&o), err(&e);
    EXPECT_EQ(RunAdmin(c.args, out, err), 2) << c.args.join(' ').toStdString();
    err.flush();
    EXPECT_TRUE(e.contains(c.message)) << e.toStdString();
    EXPECT_EQ(e.contains("사용법: verotan-admin"), c.usage) << e.toStdString();
    EXPECT_TRUE(o.isEmpty());
  }
}

// On a real server: each refusal leaves it as it was (no database, no row), a failure after the
// company's database was made drops it again, and a new name for a registered company is said.
TEST_F(ProgramHome, AdminRefusalsAndFailuresLeaveTheServerAsItWas) {
  if (!PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL";
  QUrl url(qEnvironmentVariable("VEROTAN_TEST_PG"));
  url.setPath(QString());
  const QString server = url.toString();
  const QString tag = QString::number(QCoreApplication::applicationPid());
  const QString central = "vt_ref_central_" + tag, vacs = "vt_ref_vacs_" + tag;
  const QString acmeDb = "vt_ref_acme_" + tag, betaDb = "vt_ref_beta_" + tag, gammaDb = "vt_ref_gamma_" + tag;
  struct Drop {
    QString server;
    QStringList names;
    ~Drop() {
      try {
        auto admin = db::Connection::Open(server + "/postgres");
        for (const QString& n : names) admin->Execute("DROP DATABASE IF EXISTS " + n + " WITH (FORCE)");
      } catch (...) {
      }
    }
  } drop{server, {central, vacs, acmeDb, betaDb, gammaDb}};
  auto run = [&](QStringList args, QString* said = nullptr) {
    QString o, e;
    QTextStream out(&o), err(&e);
    args << "--server" << server << "--central" << central << "--vacs" << vacs;
    const int rc = RunAdmin(args, out, err);
    out.flush();
    err.flush();
    if (said) *said = o + e;
    return rc;
  };
  ASSERT_EQ(run({"create-catalogs"}), 0);
  ASSERT_EQ(run({"add-company", "--company-id", "acme", "--company-name", "에이스물류", "--account", "acme1",
                 "--company-db", acmeDb}),
            0);
  auto admin = db::Connection::Open(server + "/postgres");
  auto centralDb = db::Connection::Open(server + "/" + central);
  auto databases = [&] {
    return admin->Scalar("select count(*) from pg_database where datname like ?", {"vt\\_ref\\_%" + tag}).toInt64();
  };
  auto rows = [&] {
    return centralDb->Scalar("select (select count(*) from 거래처) * 1000 + (select count(*) from 화주아이디)").toInt64();
  };
  const qint64 databasesBefore = databases(), rowsBefore = rows();

  QString said;
  // A database that already belongs to another company.
  EXPECT_EQ(run({"add-company", "--company-id", "beta", "--company-name", "베타", "--account", "beta1", "--company-db", acmeDb},
                &said),
            1);
  EXPECT_TRUE(said.contains("데이터베이스 " + acmeDb + " 은(는) 회원사 acme 의 것입니다.")) << said.toStdString();
  // An account that another company owns.
  EXPECT_EQ(run({"add-company", "--company-id", "gamma", "--company-name", "감마", "--account", "acme1", "--company-db",
                 gammaDb},
                &said),
            1);
  EXPECT_TRUE(said.contains("화주 계정 acme1 은(는) 다른 회원사(acme)의 계정입니다.")) << said.toStdString();
  // The registered company under another database.
  EXPECT_EQ(run({"add-company", "--company-id", "acme", "--company-name", "에이스물류", "--account", "acme1",
                 "--company-db", betaDb},
                &said),
            1);
  EXPECT_EQ(databases(), databasesBefore);
  EXPECT_EQ(rows(), rowsBefore);

  // A failure after the company's database was made: it goes again, and no central row stays.
  centralDb->Execute(
      "CREATE FUNCTION vt_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$");
  centralDb->Execute("CREATE TRIGGER vt_refuse BEFORE INSERT ON 화주아이디 FOR EACH ROW EXECUTE FUNCTION vt_refuse()");
  EXPECT_EQ(run({"add-company", "--company-id", "beta", "--company-name", "베타", "--account", "beta1", "--company-db", betaDb},
                &said),
            1);
  EXPECT_TRUE(said.contains("refused")) << said.toStdString();
  EXPECT_EQ(databases(), databasesBefore);
  EXPECT_EQ(rows(), rowsBefore);
  centralDb->Execute("DROP TRIGGER vt_refuse ON 화주아이디");

  // Registering again under a new name renames the company and says so.
  EXPECT_EQ(run({"add-company", "--company-id", "acme", "--company-name", "에이스로지스", "--account", "acme1",
                 "--company-db", acmeDb},
                &said),
            0);
  EXPECT_TRUE(said.contains("회원사 이름을 바꿨습니다: 에이스물류 → 에이스로지스")) << said.toStdString();
  EXPECT_TRUE(said.contains("이미 등록됨")) << said.toStdString();
  EXPECT_EQ(centralDb->Scalar("select 거래처명 from 거래처 where 회사아이디 = 'acme'").text(), "에이스로지스");
  EXPECT_EQ(rows(), rowsBefore);

  // A registered company whose database is not on this server cannot sign in after an update: the update
  // names it and fails, and still brings up the others.
  const QString ghostDb = "vt_ref_ghost_" + tag;
  centralDb->Execute("insert into 거래처 (회사아이디, 거래처명, 디비명, 디비아이디) values ('ghost', '유령', ?, ?)",
                     {ghostDb, ghostDb});
  EXPECT_EQ(run({"create-catalogs"}, &said), 1);
  EXPECT_TRUE(said.contains("회원사 ghost 의 데이터베이스 " + ghostDb + " 를 올리지 못했습니다: 이 서버에 없습니다."))
      << said.toStdString();
  // One registered under a name no database can have is told as such, not as missing.
  centralDb->Execute("insert into 거래처 (회사아이디, 거래처명, 디비명, 디비아이디) values ('odd', '이상', 'Odd-Name', '')");
  EXPECT_EQ(run({"create-catalogs"}, &said), 1);
  EXPECT_TRUE(said.contains("회원사 odd 의 데이터베이스 Odd-Name 를 올리지 못했습니다: 이름이 올바르지 않습니다."))
      << said.toStdString();
  EXPECT_TRUE(said.contains("회원사 acme 의 데이터베이스: " + acmeDb)) << said.toStdString();
}

TEST_F(ProgramHome, AdminSetsUpAServerThatTheProgramSignsInTo) {
  if (!PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL";
  QUrl url(qEnvironmentVariable("VEROTAN_TEST_PG"));
  url.setPath(QString());
  const QString server = url.toString();
  const QString tag = QString::number(QCoreApplication::applicationPid());
  const QString central = "vt_adm_central_" + tag, vacs = "vt_adm_vacs_" + tag, company = "vt_adm_company_" + tag,
                company2 = "vt_adm_company2_" + tag, appUser = "vt_adm_app_" + tag;
  struct Drop {
    QString server;
    QStringList names, logins;
    ~Drop() {
      try {
        auto admin = db::Connection::Open(server + "/postgres");
        for (const QString& n : names) admin->Execute("DROP DATABASE IF EXISTS " + n + " WITH (FORCE)");
        for (const QString& n : logins) admin->Execute("DROP ROLE IF EXISTS " + n);
      } catch (...) {
      }
    }
  } drop{server, {central, vacs, company, company2}, {appUser, company, company2}};

  QString o, e;
  QTextStream out(&o), err(&e);
  ASSERT_EQ(RunAdmin({"create-catalogs", "--server", server, "--central", central, "--vacs", vacs, "--app-user", appUser},
                     out, err),
            0)
      << e.toStdString();
  out.flush();
  // Each catalog is named as the help text names it, then the printed Setting.ini lines name the application
  // login and its generated password.
  EXPECT_TRUE(o.startsWith(QStringLiteral("중앙 카탈로그: %1\n가상계좌 카탈로그: %2\n").arg(central, vacs))) << o.toStdString();
  EXPECT_TRUE(o.contains("중앙DB=postgresql://" + url.host() + ":" + QString::number(url.port()) + "/" + central + "\n"))
      << o.toStdString();
  EXPECT_TRUE(o.contains("VACSDB사용자=" + appUser + "\n")) << o.toStdString();
  EXPECT_TRUE(o.contains(QRegularExpression("중앙DB비밀번호=[A-Za-z0-9]{24}\n"))) << o.toStdString();
  o.clear();
  ASSERT_EQ(RunAdmin({"create-catalogs", "--server", server, "--central", central, "--vacs", vacs, "--app-user", appUser},
                     out, err),
            0)
      << "running it again changes nothing: " << e.toStdString();
  out.flush();
  // Run again it says the logins stand, and prints no password line an administrator could paste.
  EXPECT_TRUE(o.contains("프로그램용 로그인 " + appUser + " (이미 있음): 로그인과 비밀번호는 그대로입니다")) << o.toStdString();
  EXPECT_FALSE(o.contains("비밀번호=")) << o.toStdString();
  EXPECT_FALSE(o.contains("Setting.ini에 다음을 씁니다")) << o.toStdString();
  ASSERT_EQ(RunAdmin({"add-company", "--server", server, "--central", central, "--company-id", "acme", "--company-name",
                      "에이스물류", "--account", "acme1", "--client", "에이스상사", "--address", "대전광역시 유성구",
                      "--company-db", company, "--password", "acme-pass", "--virtual-account", "56211000123456",
                      "--virtual-account-bank", "기업은행"},
                     out, err),
            0)
      << e.toStdString();
  EXPECT_FALSE(o.contains("acme-pass"));
  // The bank details of a registered company are set afterwards; an unknown company is refused.
  ASSERT_EQ(RunAdmin({"set-account", "--server", server, "--central", central, "--company-id", "acme", "--bank",
                      "신한은행/에이스물류", "--account-number", "110-222-333"},
                     out, err),
            0)
      << e.toStdString();
  EXPECT_EQ(RunAdmin({"set-account", "--server", server, "--central", central, "--company-id", "nobody",
                      "--virtual-account", "1"},
                     out, err),
            1);
  // Without --password one is made and shown once; a too short one is refused before anything is made.
  o.clear();
  ASSERT_EQ(RunAdmin({"add-company", "--server", server, "--central", central, "--company-id", "beta", "--company-name",
                      "베타물류", "--account", "beta1", "--company-db", company2},
                     out, err),
            0)
      << e.toStdString();
  out.flush();
  const QRegularExpressionMatch shown = QRegularExpression("비밀번호: (\\S+)\n").match(o);
  ASSERT_TRUE(shown.hasMatch()) << o.toStdString();
  {
    auto centralDb = db::Connection::Open(server + "/" + central);
    const QString stored = centralDb->Scalar("select 화주비밀번호 from 화주아이디 where 화주아이디 = 'beta1'").text();
    EXPECT_TRUE(password::IsHash(stored));
    EXPECT_TRUE(password::Verify(shown.captured(1), stored));
  }
  o.clear();
  ASSERT_EQ(RunAdmin({"add-company", "--server", server, "--central", central, "--company-id", "beta", "--company-name",
                      "베타물류", "--account", "beta1", "--company-db", company2},
                     out, err),
            0);
  out.flush();
  EXPECT_FALSE(o.contains("비밀번호: ")) << "an existing account keeps its password";
  EXPECT_EQ(RunAdmin({"add-company", "--server", server, "--central", central, "--company-id", "gamma",
                      "--company-name", "감마", "--account", "g1", "--password", "   "},
                     out, err),
            2);

  // Each login reaches only its own databases.
  auto as = [&](const QString& login, const QString& database) {
    QUrl u(url);
    u.setUserName(login);
    u.setPath("/" + database);
    return db::Connection::Open(u.toString());
  };
  EXPECT_EQ(as(company, company)->Scalar("select count(*) from 로그인").toInt64(), 1);
  EXPECT_THROW(as(company, company2), db::ConnectionLost);
  EXPECT_THROW(as(company, central), db::ConnectionLost);
  EXPECT_THROW(as(appUser, company), db::ConnectionLost);
  auto app = as(appUser, central);
  EXPECT_EQ(app->Scalar("select count(*) from 거래처").toInt64(), 2);
  EXPECT_THROW(app->Execute("delete from schema_steps"), db::Error);
  EXPECT_THROW(app->Execute("create table vt_own (x integer)"), db::Error);
  // The virtual-account catalog has its tables, and the program's login works on them.
  auto appVacs = as(appUser, vacs);
  EXPECT_GE(appVacs->Scalar("select count(*) from schema_steps").toInt64(), 1);
  EXPECT_EQ(appVacs->Execute("insert into vacs_transfer (일련번호, tr_amt) values ('K', 350)"), 1);
  EXPECT_EQ(appVacs->Scalar("select sum(tr_amt) from 뷰_거래내역").toInt64(), 350);
  EXPECT_THROW(appVacs->Execute("delete from schema_steps"), db::Error);

  const QString ini = home.filePath("Setting.ini");
  WriteIni("서버", "중앙DB", server + "/" + central, ini);
  WriteIni("서버", "VACSDB", server + "/" + vacs, ini);
  ASSERT_TRUE(Main()) << dialogs.LastText().toStdString();
  auto row = gCentralDb->Query("select * from 거래처 where 회사아이디 = ?", {"acme"});
  ASSERT_FALSE(row.IsEOF());
  EXPECT_EQ(row["디비주소"].text(), url.host() + ":" + QString::number(url.port()));
  EXPECT_EQ(row["디비명"].text(), company);
  EXPECT_EQ(row["디비아이디"].text(), company);  // its own login, never the administrator's
  EXPECT_EQ(row["디비비밀번호"].text().size(), 24);
  EXPECT_FALSE(QFileInfo::exists(home.filePath("data/DEMO.db")));

  auto* login = ui::Forms::FindLoaded<frmLogin>();
  ASSERT_TRUE(login);
  login->txtID->SetText("acme1");
  login->txtpass->SetText("x");
  login->DoLogin();
  EXPECT_EQ(dialogs.LastText(), "비밀번호가 일치하지 않습니다.");
  EXPECT_EQ(firstWindows, 0);
  dialogs.shown.clear();
  login->txtpass->SetText("acme-pass");
  login->DoLogin();
  EXPECT_EQ(firstWindows, 1) << dialogs.LastText().toStdString();
  ASSERT_TRUE(gCompanyDb);
  EXPECT_TRUE(gCompanyDb->IsPostgres());
  EXPECT_EQ(gBusinessAddress, "대전광역시 유성구");
  EXPECT_EQ(gVirtualAccount, "56211000123456");
  EXPECT_EQ(gOwnBankName, "신한은행");
  EXPECT_EQ(gOwnAccountHolder, "에이스물류");
  EXPECT_EQ(gOwnAccountNumber, "110-222-333");
  // The default entity holds the bank details too: the own-company screen's next save keeps them.
  EXPECT_EQ(gCompanyDb->Scalar("select 계좌번호 from 주선사정보 where 기본사용자 = 1").text(), "110-222-333");
  EXPECT_EQ(gCompanyDb->Scalar("select count(*) from 메뉴권한설정 where 아이디 = 'acme1' and 저장 = 1").toInt64(),
            gCompanyDb->Scalar("select count(distinct 메뉴아이디) from 메뉴구성신형").toInt64());
}

// A workstation reaches the company's database with the options of the address it reached the central
// catalog through, and with those the company's row sets itself (taken apart, not appended to): the name a
// session gives, and the TLS it demands. The central catalog's server offers TLS; the shared test server
// does not, like a company address whose TLS someone on the way strips. A row asking for less TLS than the
// workstation is refused; a workstation checking the server's certificate by a file named without its
// folder finds it in the program folder, started from wherever, and the company connection checks it too.
TEST_F(ProgramHome, TheCompanyDatabaseIsReachedWithTheOptionsOfTheAddresses) {
  if (!PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL";
  OwnPostgres pg(true);
  if (!testing_support::OwnPostgres::Installed()) GTEST_SKIP() << "no PostgreSQL server binaries";
  ASSERT_TRUE(pg.Running()) << pg.Failure().toStdString();
  const QString server = pg.Uri(QString()).chopped(1) + "?application_name=probe";
  QString o, e;
  QTextStream out(&o), err(&e);
  ASSERT_EQ(RunAdmin({"create-catalogs", "--server", server}, out, err), 0) << e.toStdString();
  ASSERT_EQ(RunAdmin({"add-company", "--server", server, "--company-id", "acme", "--company-name", "에이스물류",
                      "--account", "acme1", "--password", "acme-pass"},
                     out, err),
            0)
      << e.toStdString();
  out.flush();
  // The workstation takes the printed lines, and asks for TLS on top.
  const QString ini = home.filePath("Setting.ini");
  QString central;
  for (const QString& line : o.split('\n')) {
    const QString key = line.section('=', 0, 0), value = line.section('=', 1);
    if (key == "중앙DB") central = value;
    if (key.startsWith("중앙DB") || key.startsWith("VACSDB"))
      WriteIni("서버", key, key == "중앙DB" ? value + "&sslmode=require" : value, ini);
  }
  ASSERT_TRUE(ReadIni("서버", "중앙DB", ini).endsWith("?application_name=probe&sslmode=require")) << o.toStdString();
  auto admin = db::Connection::Open(pg.Uri("verotan"));
  const QString port = QString::number(QUrl(pg.Uri()).port()), plainPort = QString::number(QUrl(qEnvironmentVariable("VEROTAN_TEST_PG")).port());
  EXPECT_EQ(admin->Scalar("select 디비주소 from 거래처 where 회사아이디 = 'acme'").text(), "127.0.0.1:" + port)
      << "the row keeps the address alone: each workstation's own options go with it";

  struct Case {
    QString address;      // the row's 디비주소
    QString application;  // the company session's name; empty: the sign-in is refused
    QString refusal;      // what the refusal says
  };
  const auto signIn = [&](const Case& c) {
    SCOPED_TRACE(c.address.toStdString());
    admin->Execute("update 거래처 set 디비주소 = ? where 회사아이디 = 'acme'", {c.address});
    ui::Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gCompanyDb.reset();
    dialogs.shown.clear();
    const int before = firstWindows;
    ASSERT_TRUE(Main()) << dialogs.LastText().toStdString();
    auto* login = ui::Forms::FindLoaded<frmLogin>();
    ASSERT_TRUE(login);
    login->txtID->SetText("acme1");
    login->txtpass->SetText("acme-pass");
    login->DoLogin();
    if (c.application.isEmpty()) {
      EXPECT_EQ(firstWindows, before);
      EXPECT_TRUE(dialogs.LastText().startsWith("회사 데이터베이스를 열 수 없습니다.")) << dialogs.LastText().toStdString();
      EXPECT_TRUE(dialogs.LastText().contains(c.refusal)) << dialogs.LastText().toStdString();
      EXPECT_FALSE(gCompanyDb);
      return;
    }
    EXPECT_EQ(firstWindows, before + 1) << dialogs.LastText().toStdString();
    ASSERT_TRUE(gCompanyDb);
    EXPECT_EQ(admin->Scalar("select count(*) from pg_stat_activity a join pg_stat_ssl s on s.pid = a.pid "
                            "where a.usename = 'verotan_acme' and a.application_name = ? and s.ssl",
                            {c.application})
                  .toInt64(),
              1);
  };
  const QString weaker = "회사 데이터베이스 verotan_acme (postgresql://127.0.0.1:" + port + ")";
  for (const Case& c : {
           Case{"127.0.0.1:" + port, "probe"},
           Case{"postgresql://127.0.0.1:" + port + "?application_name=own", "own"},
           Case{"postgresql://127.0.0.1:" + port + "/?connect_timeout=7&application_name=mine", "mine"},
           Case{"127.0.0.1:" + plainPort, "", "SSL"},
           Case{"postgresql://127.0.0.1:" + plainPort + "?application_name=own", "", "SSL"},
           Case{"postgresql://127.0.0.1:" + port + "?sslmode=disable&application_name=plain", "", weaker},
           Case{"postgresql://127.0.0.1:" + port + "?sslmode=prefer", "", "sslmode=prefer"},
           // The check would read one sslmode and the driver take the other: a plain connection.
           Case{"postgresql://127.0.0.1:" + port + "?sslmode=require&sslmode=allow&application_name=twice", "",
                weaker + "의 주소에 연결 옵션 sslmode 이(가) 두 번 있습니다."},
           Case{"postgresql://127.0.0.1:" + port + "?sslmode=disable&sslmode=require", "",
                weaker + "의 주소에 연결 옵션 sslmode 이(가) 두 번 있습니다."},
           Case{"postgresql://127.0.0.1:" + port + "?application_name=a&application_name=b", "",
                weaker + "의 주소에 연결 옵션 application_name 이(가) 두 번 있습니다."},
       })
    signIn(c);
  {
    // A row that brings its own root certificate where the central address names none is checked by the
    // workstation's own root certificate (here one that is not there), never by the row's.
    const QString ownRoot = home.filePath("no-root.crt");
    const QByteArray given = qgetenv("PGSSLROOTCERT");
    qputenv("PGSSLROOTCERT", ownRoot.toUtf8());
    signIn(Case{"postgresql://127.0.0.1:" + port + "?sslmode=verify-full&sslrootcert=" + pg.Certificate() +
                    "&application_name=rowca",
                "", ownRoot});
    if (given.isNull()) qunsetenv("PGSSLROOTCERT");
    else qputenv("PGSSLROOTCERT", given);
  }

  // The server's certificate beside the program, named without a folder; the program started elsewhere.
  ASSERT_TRUE(QFile::copy(pg.Certificate(), home.filePath("ca.pem")));
  QTemporaryDir elsewhere;
  struct BackHome {
    QString folder = QDir::currentPath();
    ~BackHome() { QDir::setCurrent(folder); }
  } backHome;
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  const QString revocations = pg.RevocationList();
  ASSERT_FALSE(revocations.isEmpty());
  ASSERT_TRUE(QFile::copy(revocations, home.filePath("revoked.crl")));
  WriteIni("서버", "중앙DB", central + "&sslmode=verify-full&sslrootcert=ca.pem&sslcrl=revoked.crl", ini);
  for (const Case& c : {
           Case{"127.0.0.1:" + port, "probe"},
           // The row's own files are left out, so files it names that are not there stop nothing.
           Case{"postgresql://127.0.0.1:" + port + "?sslrootcert=" + elsewhere.filePath("none.pem") +
                    "&sslcrl=none.crl&sslcert=none.crt&sslkey=none.key&application_name=own",
                "own"},
           Case{"postgresql://127.0.0.1:" + port + "?sslmode=require", "", weaker},
           Case{"postgresql://127.0.0.1:" + port + "?sslmode=verify-full&sslmode=disable&application_name=plain", "",
                weaker + "의 주소에 연결 옵션 sslmode 이(가) 두 번 있습니다."},
       })
    signIn(c);
  ASSERT_TRUE(gCentralDb);
  EXPECT_EQ(gCentralDb->Scalar("select count(*) from pg_stat_ssl where pid = pg_backend_pid() and ssl").toInt64(), 1);
}

// A workstation's own catalog addresses are opened only as they stand: one naming an option twice (the
// driver keeps the last), or a certificate, key or revocation list that is not there (the driver goes on
// without it), stops start-up with a message naming it, and no session is opened. The server offers TLS;
// on it each of these addresses would have connected, with less TLS or fewer checks than it asks.
TEST_F(ProgramHome, ACatalogAddressNamingAnOptionTwiceOrAMissingFileOpensNothing) {
  if (!PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL";
  OwnPostgres pg(true);
  if (!testing_support::OwnPostgres::Installed()) GTEST_SKIP() << "no PostgreSQL server binaries";
  ASSERT_TRUE(pg.Running()) << pg.Failure().toStdString();
  const QHash<QString, QString> lines = CatalogsOn(pg);
  ASSERT_FALSE(lines.isEmpty());
  ASSERT_TRUE(QFile::copy(pg.Certificate(), home.filePath("ca.pem")));
  const QString revocations = pg.RevocationList();
  ASSERT_FALSE(revocations.isEmpty());
  ASSERT_TRUE(QFile::copy(revocations, home.filePath("revoked.crl")));
  auto admin = db::Connection::Open(pg.Uri());
  const QString gone = QDir::toNativeSeparators(home.filePath("gone"));
  const QString twice = "연결 옵션이 주소에 두 번 있습니다: ";
  const struct {
    QString key, options;
    QString refusal;  // empty: start-up opens the catalogs, with TLS
  } cases[] = {
      {"중앙DB", "sslmode=require&sslmode=allow&application_name=vt_case", twice + "sslmode"},
      {"중앙DB", "sslmode=verify-full&sslrootcert=ca.pem&sslmode=disable&application_name=vt_case", twice + "sslmode"},
      {"VACSDB", "sslmode=disable&sslmode=require&application_name=vt_case", twice + "sslmode"},
      {"VACSDB", "application_name=vt_case&application_name=vt_case", twice + "application_name"},
      {"중앙DB", "sslmode=verify-full&sslrootcert=ca.pem&sslcrl=gone.crl&application_name=vt_case",
       "연결 옵션 sslcrl 의 파일이 없습니다: " + gone + ".crl"},
      {"중앙DB", "sslmode=require&sslrootcert=gone.pem&application_name=vt_case",
       "연결 옵션 sslrootcert 의 파일이 없습니다: " + gone + ".pem"},
      {"VACSDB", "sslmode=require&sslcert=gone.crt&application_name=vt_case",
       "연결 옵션 sslcert 의 파일이 없습니다: " + gone + ".crt"},
      {"VACSDB", "sslmode=require&sslkey=" + home.filePath("gone.key") + "&application_name=vt_case",
       "연결 옵션 sslkey 의 파일이 없습니다: " + gone + ".key"},
      {"중앙DB", "sslmode=verify-full&sslrootcert=ca.pem&sslcrl=revoked.crl&application_name=vt_case", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.key + " " + c.options).toStdString());
    const bool started = StartWith(lines, c.key, c.options);
    const qint64 sessions = CaseSessions(*admin, true);
    if (c.refusal.isEmpty()) {
      EXPECT_TRUE(started) << dialogs.LastText().toStdString();
      EXPECT_EQ(sessions, 1);
      continue;
    }
    EXPECT_FALSE(started);
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.LastText().startsWith("데이터베이스에 접속할 수 없습니다.")) << dialogs.LastText().toStdString();
    EXPECT_TRUE(dialogs.LastText().endsWith(c.refusal)) << dialogs.LastText().toStdString();
    EXPECT_EQ(CaseSessions(*admin, false), 0);
    EXPECT_EQ(sessions, 0);
  }
}

// A revocation list or root certificate file that the driver cannot read, named by a catalog address,
// stops start-up with a message naming it, and verotan-admin load-postcodes too, before any session is
// opened: the driver would have gone on without the list, and trusted the server whose certificate it
// revokes (here this server's), or, asked only to prefer encryption, without the root certificate, and
// without encryption. The real list in PEM form is taken, and the driver refuses the revoked server.
TEST_F(ProgramHome, ACatalogAddressNamingACertificateFileTheDriverCannotReadOpensNothing) {
  if (!PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL";
  OwnPostgres pg(true);
  if (!testing_support::OwnPostgres::Installed()) GTEST_SKIP() << "no PostgreSQL server binaries";
  ASSERT_TRUE(pg.Running()) << pg.Failure().toStdString();
  const QHash<QString, QString> lines = CatalogsOn(pg);
  ASSERT_FALSE(lines.isEmpty());
  // The files beside the program: the server's certificate, the list revoking it, in PEM and in DER form,
  // the certificate in DER form, and files that hold neither.
  const QString revocations = pg.RevocationList(true);
  ASSERT_FALSE(revocations.isEmpty()) << pg.Failure().toStdString();
  ASSERT_TRUE(QFile::copy(pg.Certificate(), home.filePath("ca.pem")));
  ASSERT_TRUE(QFile::copy(revocations, home.filePath("revoked.crl")));
  for (const QStringList& convert : {QStringList{"crl", "-in", home.filePath("revoked.crl"), "-outform", "DER", "-out",
                                                 home.filePath("revoked.der")},
                                     QStringList{"x509", "-in", home.filePath("ca.pem"), "-outform", "DER", "-out",
                                                 home.filePath("ca.der")}})
    ASSERT_EQ(QProcess::execute("/usr/bin/openssl", convert), 0) << convert.join(' ').toStdString();
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(home.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write("empty.crl", "");
  write("text.crl", "revoked: 127.0.0.1\n");
  ASSERT_TRUE(QDir(home.path()).mkdir("lists.crl"));
  const QString here = QDir::toNativeSeparators(home.path()) + QDir::separator();
  const QString noList = "연결 옵션 sslcrl 의 파일에 인증서 폐기 목록(CRL)이 없습니다: ";
  const QString noRoot = "연결 옵션 sslrootcert 의 파일에 인증서가 없습니다: ";
  const QString der = " 의 파일이 DER 형식입니다. PEM 형식으로 바꿔 주십시오: ";
  const QString checked = "sslmode=verify-full&sslrootcert=ca.pem&application_name=vt_case";
  const struct {
    QString key, options;
    QString refusal;  // what the message says; empty: start-up opens the catalogs, with TLS
  } cases[] = {
      {"중앙DB", checked + "&sslcrl=empty.crl", noList + here + "empty.crl"},
      {"VACSDB", checked + "&sslcrl=text.crl", noList + here + "text.crl"},
      {"중앙DB", checked + "&sslcrl=lists.crl", "연결 옵션 sslcrl 의 파일이 폴더입니다: " + here + "lists.crl"},
      {"VACSDB", checked + "&sslcrl=ca.pem", noList + here + "ca.pem"},
      {"중앙DB", checked + "&sslcrl=revoked.der", "연결 옵션 sslcrl" + der + here + "revoked.der"},
      {"VACSDB", "sslmode=prefer&sslrootcert=empty.crl&application_name=vt_case", noRoot + here + "empty.crl"},
      {"중앙DB", "sslmode=prefer&sslrootcert=revoked.crl&application_name=vt_case", noRoot + here + "revoked.crl"},
      {"VACSDB", "sslmode=prefer&sslrootcert=ca.der&application_name=vt_case", "연결 옵션 sslrootcert" + der + here + "ca.der"},
      {"중앙DB", checked + "&sslcrl=revoked.crl", "certificate verify failed"},
      {"VACSDB", checked, ""},
  };
  auto admin = db::Connection::Open(pg.Uri());
  QFile csv(home.filePath("zipcode.csv"));
  ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
  csv.write("ZIPCODE,SIDO,GUGUN,DONG,RI,BLDG,BUNJI,SEQ\n34126,대전,유성구,궁동,,,,1\n");
  csv.close();
  for (const auto& c : cases) {
    SCOPED_TRACE((c.key + " " + c.options).toStdString());
    const bool started = StartWith(lines, c.key, c.options);
    EXPECT_EQ(started, c.refusal.isEmpty()) << dialogs.LastText().toStdString();
    if (c.refusal.isEmpty()) {
      EXPECT_EQ(CaseSessions(*admin, true), 1);
    } else {
      EXPECT_EQ(dialogs.shown.size(), 1);
      EXPECT_TRUE(dialogs.LastText().startsWith("데이터베이스에 접속할 수 없습니다.")) << dialogs.LastText().toStdString();
      EXPECT_TRUE(dialogs.LastText().contains(c.refusal)) << dialogs.LastText().toStdString();
      EXPECT_EQ(CaseSessions(*admin, false), 0);
    }
    gCentralDb.reset();
    gVacsDb.reset();
    // verotan-admin, by the address of the central catalog with the same options.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(home.path());
    p.start(QStringLiteral(VEROTAN_ADMIN_PATH), {"load-postcodes", pg.Uri("verotan") + "?" + c.options, "zipcode.csv"});
    ASSERT_TRUE(p.waitForFinished(testing_support::kPatienceMs));
    const QString said = QString::fromUtf8(p.readAll()).trimmed();
    EXPECT_EQ(p.exitCode(), c.refusal.isEmpty() ? 0 : 1) << said.toStdString();
    if (!c.refusal.isEmpty()) {
      EXPECT_TRUE(said.contains(c.refusal)) << said.toStdString();
    }
  }
}

// The server stops while add-company runs (here: once the company's database is made and filled, while
// the central row waits for a lock another session holds). The command says that running it again
// completes the company; run again, it does: the account signs in to the central catalog and the
// company's own login reaches its database.
TEST(AdminInterrupted, RunningAddCompanyAgainCompletesIt) {
  OwnPostgres pg;
  if (!testing_support::OwnPostgres::Installed()) GTEST_SKIP() << "no PostgreSQL server binaries";
  ASSERT_TRUE(pg.Running()) << pg.Failure().toStdString();
  const QString server = pg.Uri(QString()).chopped(1);  // without a database
  auto run = [&](const QStringList& args, QString* said = nullptr) {
    QProcess p;
    p.start(QStringLiteral(VEROTAN_ADMIN_PATH), QStringList(args) << "--server" << server);
    p.waitForFinished(120000);
    if (said) *said = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
  };
  ASSERT_EQ(run({"create-catalogs"}), 0);
  const QStringList addAcme = {"add-company", "--company-id", "acme", "--company-name", "에이스물류", "--account", "acme1",
                               "--password", "acme-pass"};
  {
    auto holder = db::Connection::Open(pg.Uri("verotan"));
    holder->Begin();
    holder->Execute("LOCK TABLE 거래처 IN SHARE MODE");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VEROTAN_ADMIN_PATH), QStringList(addAcme) << "--server" << server);
    ASSERT_TRUE(p.waitForStarted());
    auto watcher = db::Connection::Open(pg.Uri());
    QElapsedTimer clock;
    clock.start();
    while (watcher->Scalar("select count(*) from pg_stat_activity where wait_event_type = 'Lock'").toInt64() == 0 &&
           clock.elapsed() < 60000)
      QThread::msleep(50);
    ASSERT_LT(clock.elapsed(), 60000) << "add-company never reached the central row";
    ASSERT_TRUE(pg.Stop("immediate")) << pg.Failure().toStdString();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString said = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("같은 명령을 다시 실행하십시오")) << said.toStdString();
  }
  ASSERT_TRUE(pg.Start()) << pg.Failure().toStdString();
  QString said;
  ASSERT_EQ(run(addAcme, &said), 0) << said.toStdString();
  auto central = db::Connection::Open(pg.Uri("verotan"));
  EXPECT_TRUE(password::Verify("acme-pass", central->Scalar("select 화주비밀번호 from 화주아이디 where 화주아이디 = 'acme1'").text()));
  db::Recordset row = central->Query("select 디비주소, 디비명, 디비아이디, 디비비밀번호 from 거래처 where 회사아이디 = 'acme'");
  ASSERT_FALSE(row.IsEOF());
  auto company = db::Connection::Open(CompanyDatabaseDescription(row["디비주소"].text(), row["디비명"].text()),
                                      row["디비아이디"].text(), row["디비비밀번호"].text());
  EXPECT_GT(company->Scalar("select count(*) from 메뉴권한설정 where 아이디 = 'acme1'").toInt64(), 0);
}

namespace {

// Takes a catalog back to the step before its newest, as the version before this one left it: the
// newest step's record goes, and the tables that step makes with it. The step's number.
int OneStepBehind(const QString& databaseUri, const QString& catalog) {
  auto c = db::Connection::Open(databaseUri);
  const db::Recordset newest = c->Query("select step, files from schema_steps order by step desc limit 1");
  // What the step made goes: its tables, and the columns it added to tables of earlier steps.
  static const QRegularExpression made(R"(CREATE\s+TABLE\s+(IF\s+NOT\s+EXISTS\s+)?([^\s(]+))",
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression added(R"(ALTER\s+TABLE\s+([^\s(]+)\s+ADD\s+COLUMN\s+([^\s(]+))",
                                        QRegularExpression::CaseInsensitiveOption);
  for (const QString& file : newest["files"].text().split(' ')) {
    QFile f(":/schema/" + catalog + "/" + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    for (auto it = made.globalMatch(text); it.hasNext();) c->Execute("DROP TABLE IF EXISTS " + it.next().captured(2));
    for (auto it = added.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      c->Execute("ALTER TABLE " + m.captured(1) + " DROP COLUMN IF EXISTS " + m.captured(2));
    }
  }
  const int step = int(newest["step"].toInt64());
  c->Execute("delete from schema_steps where step = ?", {step});
  return step;
}

}  // namespace

// After an update of the program, catalogs that verotan-admin made for the version before lack its newest
// step, which the program's logins may not take: the user reads in plain words that the administrator must
// first bring the database up, and the command to run on the server, and nothing of the step is taken; the
// company database at the sign-in, the central catalog at the start. Once the administrator ran that
// command, the program starts and signs in.
TEST_F(ProgramHome, ACatalogOneStepBehindNamesWhatTheAdministratorRunsFirst) {
  OwnPostgres pg;
  if (!testing_support::OwnPostgres::Installed()) GTEST_SKIP() << "no PostgreSQL server binaries";
  ASSERT_TRUE(pg.Running()) << pg.Failure().toStdString();
  const QHash<QString, QString> lines = CatalogsOn(pg);
  QString o, e;
  QTextStream out(&o), err(&e);
  ASSERT_EQ(RunAdmin({"add-company", "--server", pg.Uri(QString()).chopped(1), "--company-id", "acme", "--company-name",
                      "에이스물류", "--account", "acme1", "--password", "acme-pass"},
                     out, err),
            0)
      << e.toStdString();
  auto steps = [&](const QString& database) { return db::AppliedSchemaSteps(*db::Connection::Open(pg.Uri(database))); };
  const QString command = "verotan-admin create-catalogs --server postgresql://<관리자>@127.0.0.1:" +
                          QString::number(QUrl(pg.Uri()).port());
  auto signIn = [&] {
    auto* login = ui::Forms::FindLoaded<frmLogin>();
    if (!login) return false;
    login->txtID->SetText("acme1");
    login->txtpass->SetText("acme-pass");
    login->DoLogin();
    return firstWindows == 1;
  };

  const int companyStep = OneStepBehind(pg.Uri("verotan_acme"), "company");
  const QList<int> companyBefore = steps("verotan_acme");
  ASSERT_TRUE(StartWith(lines, {}, {})) << dialogs.LastText().toStdString();
  EXPECT_FALSE(signIn());
  const QString told = dialogs.LastText();
  EXPECT_TRUE(told.startsWith("데이터베이스를 이 버전의 프로그램에 맞게 먼저 올려야 합니다.\r\n관리자에게 서버에서 다음 명령을 "
                              "실행해 달라고 한 뒤 다시 로그인하십시오:\r\n" +
                              command + "\r\n\r\n회사 데이터베이스 "))
      << told.toStdString();
  EXPECT_TRUE(told.contains(QString("(단계 %1)").arg(companyStep))) << told.toStdString();
  EXPECT_EQ(steps("verotan_acme"), companyBefore);

  const int centralStep = OneStepBehind(pg.Uri("verotan"), "central");
  const QList<int> centralBefore = steps("verotan");
  EXPECT_FALSE(StartWith(lines, {}, {}));
  EXPECT_EQ(StartupExitCode(), 1);
  EXPECT_FALSE(ui::Forms::FindLoaded<frmLogin>());
  EXPECT_TRUE(dialogs.LastText().contains("다시 시작하십시오:\r\n" + command + "\r\n\r\n중앙 카탈로그(VEROTAN) "))
      << dialogs.LastText().toStdString();
  EXPECT_TRUE(dialogs.LastText().contains(QString("(단계 %1)").arg(centralStep))) << dialogs.LastText().toStdString();
  EXPECT_EQ(steps("verotan"), centralBefore);

  // The administrator runs the command as the message gives it, with an administrator's login.
  QProcess admin;
  admin.setProcessChannelMode(QProcess::MergedChannels);
  QStringList args = command.split(' ').mid(1);
  args.last().replace("<관리자>", "postgres");
  admin.start(QStringLiteral(VEROTAN_ADMIN_PATH), args);
  ASSERT_TRUE(admin.waitForFinished(120000));
  ASSERT_EQ(admin.exitCode(), 0) << admin.readAll().toStdString();
  EXPECT_TRUE(steps("verotan").contains(centralStep));
  EXPECT_TRUE(steps("verotan_acme").contains(companyStep));
  ASSERT_TRUE(StartWith(lines, {}, {})) << dialogs.LastText().toStdString();
  EXPECT_TRUE(signIn()) << dialogs.LastText().toStdString();
  EXPECT_EQ(gCompanyDb->Scalar("select count(*) from schema_steps").toInt64(), steps("verotan_acme").size());
}
