#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include "shell/Database.h"
#include "shell/DayNumbers.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "support/LoadedMachine.h"
#include "support/OwnLogin.h"
#include "support/OwnPostgres.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

using testing_support::ScriptedDialogs;
using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

// A program folder with Setting.ini pointing the catalogs at fresh databases of the engine under test.
class ShellDatabase : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "VEROTAN_TEST_PG not set";
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    gSettingsPath = home.filePath("Setting.ini");
    dbs = std::make_unique<TestDatabases>(GetParam());
    central = dbs->Create("central");
    vacs = dbs->Create("vacs");
    company = dbs->Create("company");
    {
      auto c = db::Connection::Open(central);
      CreateCatalog(*c, "central");
      c->Execute("INSERT INTO 올레인증키 (인증키, 플래그, 사용여부) VALUES (?, ?, 1)", {"k", "f"});
      auto v = db::Connection::Open(vacs);
      CreateCatalog(*v, "vacs");
    }
    WriteIni("서버", "중앙DB", central, gSettingsPath);
    WriteIni("서버", "VACSDB", vacs, gSettingsPath);
    gNoErrorTrap = false;
  }
  void TearDown() override {
    gCentralDb.reset();
    gVacsDb.reset();
    gCompanyDb.reset();
    gLocalDb.reset();
    gNoErrorTrap = false;
    db::SetTimeouts({});
    qunsetenv("VEROTAN_HOME");
  }
  void Connect() {
    short counter = 0;
    ReconnectDatabase(counter);
    ASSERT_TRUE(gConnected);
    ASSERT_EQ(counter, 0);
    gCompanyDb = db::Connection::Open(company);
  }

  QTemporaryDir home;
  std::unique_ptr<TestDatabases> dbs;
  QString central, vacs, company;
  ScriptedDialogs dialogs;
};

TEST_P(ShellDatabase, ReconnectOpensBothCatalogs) {
  Connect();
  EXPECT_TRUE(gCentralDb->IsOpen());
  EXPECT_TRUE(gVacsDb->IsOpen());
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_P(ShellDatabase, ReconnectTakesTheConnectionTheStartKeptOnceAndDropsTheRest) {
  auto kept = OpenExistingCatalog(CentralCatalog());
  auto unused = db::Connection::Open(vacs);
  CatalogLocation elsewhere = VacsCatalog();
  elsewhere.description += "-elsewhere";
  KeepPreparedConnection(CentralCatalog(), kept);
  KeepPreparedConnection(elsewhere, unused);
  Connect();
  EXPECT_EQ(gCentralDb, kept);
  EXPECT_NE(gVacsDb, unused);
  EXPECT_EQ(unused.use_count(), 1);  // no longer kept
  short counter = 0;
  ReconnectDatabase(counter);
  ASSERT_TRUE(gConnected);
  EXPECT_NE(gCentralDb, kept);  // taken once only
}

TEST_P(ShellDatabase, UnreachableServerGivesExactlyThreeAttempts) {
  for (const char* key : {"중앙DB", "VACSDB"}) {
    WriteIni("서버", QString::fromUtf8(key), dbs->Unreachable(), gSettingsPath);
    int before = ReconnectAttempts();
    short counter = 0;
    ReconnectDatabase(counter);
    EXPECT_FALSE(gConnected) << key;
    EXPECT_EQ(counter, 3) << key;
    EXPECT_EQ(ReconnectAttempts() - before, 3) << key;
    EXPECT_TRUE(dialogs.shown.isEmpty());
    WriteIni("서버", QString::fromUtf8(key), QString::fromUtf8(key) == QString("중앙DB") ? central : vacs, gSettingsPath);
  }
}

TEST_P(ShellDatabase, CatalogWithoutAuthTableFailsTheAttempt) {
  QString empty = dbs->Create("emptycentral");
  db::Connection::Open(empty);  // creates the SQLite file; the table is missing in both engines
  WriteIni("서버", "중앙DB", empty, gSettingsPath);
  short counter = 0;
  ReconnectDatabase(counter);
  EXPECT_FALSE(gConnected);
  EXPECT_EQ(counter, 3);
}

TEST_P(ShellDatabase, LostConnectionReopensCentralAndVacsButNotCompanyAndStops) {
  Connect();
  // Held so that a new connection cannot be made at the address of the one it replaces.
  db::ConnectionPtr oldCentral = gCentralDb;
  db::ConnectionPtr oldVacs = gVacsDb;
  db::ConnectionPtr oldCompany = gCompanyDb;
  bool after = false;
  bool done = RunWithErrorRule([&] {
    if (GetParam() == TestEngine::PostgreSQL) {
      dbs->KillSessions(company);  // a real broken connection
      gCompanyDb->Query("SELECT 1");
    } else {
      throw db::ConnectionLost("연결이 끊어졌습니다.");
    }
    after = true;
  });
  EXPECT_FALSE(done);
  EXPECT_FALSE(after);
  EXPECT_TRUE(gConnected);
  EXPECT_NE(gCentralDb, oldCentral);
  EXPECT_NE(gVacsDb, oldVacs);
  EXPECT_EQ(gCompanyDb, oldCompany);
  // The action was not done, and the user is told so.
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].text, LostConnectionMessage(0));
  EXPECT_TRUE(dialogs.shown[0].text.startsWith("데이터베이스 연결이 끊어졌다가 다시 연결되었습니다."));
  // The company connection that broke opens again on its next statement.
  EXPECT_EQ(gCompanyDb->Scalar("SELECT 1").toInt64(), 1);
}

// A save the server stored but could not be brought to confirm on its disk (an administrator took from
// its login every way the program takes a commit there while the program ran) is told saved with its key;
// once the action has ended, the user reads that the disk was not confirmed and whom to tell.
TEST_P(ShellDatabase, ASaveNotConfirmedOnTheDiskIsToldSavedAndTheUserReadsWhyAfterwards) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server's rights";
  Connect();
  testing_support::OwnLogin login(central);
  login.Grant(central);
  auto c = db::Connection::Open(login.As(central));
  testing_support::RevokeLogMessages(central);
  db::Connection::Open(central)->Execute("REVOKE TEMPORARY ON DATABASE " + QUrl(central).path().mid(1) +
                                         " FROM PUBLIC, " + login.name());
  const numbering::DayCounter orders{"화물오더", "화물오더순번", "순번", true, true};
  QString key;
  EXPECT_TRUE(RunWithErrorRule([&] {
    db::Transaction t(*c);
    c->Execute("insert into 화물오더 (일련번호, 거래처명) values ('provisional', '대한상사')");
    key = numbering::NumberOnDayAndCommit(*c, t, orders, "provisional", QDate(2026, 3, 15));
  }));
  EXPECT_EQ(key, "20260315-0001");
  EXPECT_TRUE(dialogs.shown.isEmpty()) << "told in the middle of the action";
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].text, "방금 작업은 저장되었으나, 서버가 디스크에 기록했는지 확인하지 못했습니다.\r\n"
                                   "서버가 곧 비정상적으로 멈추면 잃을 수 있으니 서버 관리자에게 알려 주십시오.");
  EXPECT_EQ(db::Connection::Open(central)->Scalar("select count(*) from 화물오더 where 일련번호 = ?", {key}).toInt64(), 1);
}

// The company database gone while signed in (renamed, or its login no longer let in): each action says
// that the company database cannot be opened, naming it as sign-in does, never that the connection came
// back; once the database is back, the next action works.
TEST_P(ShellDatabase, CompanyDatabaseGoneIsToldByNameUntilItIsBack) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a database on a server";
  Connect();
  auto admin = db::Connection::Open(qEnvironmentVariable("VEROTAN_TEST_PG"));
  const QString name = QUrl(company).path().mid(1);
  const QString login = QString("verotan_gone_%1").arg(QCoreApplication::applicationPid());
  admin->Execute("CREATE ROLE " + login + " LOGIN");
  struct DropLogin {
    db::ConnectionPtr admin;
    QString login;
    ~DropLogin() {
      gCompanyDb.reset();
      admin->Execute("DROP ROLE IF EXISTS " + login);
    }
  } dropLogin{admin, login};
  QUrl asLogin(company);
  asLogin.setUserName(login);
  struct Case {
    const char* what;
    QString description;
    QStringList gone, back;
  };
  const Case cases[] = {
      {"renamed", company,
       {"ALTER DATABASE " + name + " RENAME TO " + name + "_away"},
       {"ALTER DATABASE " + name + "_away RENAME TO " + name}},
      {"its login refused", asLogin.toString(), {"ALTER ROLE " + login + " NOLOGIN"}, {"ALTER ROLE " + login + " LOGIN"}},
  };
  int value = 0;
  const auto action = [&] { return RunWithErrorRule([&] { value = int(gCompanyDb->Scalar("SELECT 5").toInt64()); }); };
  for (const Case& c : cases) {
    gCompanyDb = db::Connection::Open(c.description);
    dbs->KillSessions(company);
    for (const QString& sql : c.gone) admin->Execute(sql);
    for (int i = 0; i < 2; ++i) {
      dialogs.shown.clear();
      EXPECT_FALSE(action()) << c.what;
      ASSERT_EQ(dialogs.shown.size(), 1) << c.what;
      const QString text = dialogs.shown[0].text;
      EXPECT_TRUE(text.startsWith("회사 데이터베이스를 열 수 없습니다.\r\n" + ShownLocation(c.description) + "\r\n"))
          << c.what << ": " << text.toStdString();
      EXPECT_FALSE(text.contains("다시 연결되었습니다")) << c.what;
    }
    for (const QString& sql : c.back) admin->Execute(sql);
    dialogs.shown.clear();
    EXPECT_TRUE(action()) << c.what;
    EXPECT_EQ(value, 5) << c.what;
    EXPECT_TRUE(dialogs.shown.isEmpty()) << c.what;
  }
}

// A lock held too long ends the procedure through the rule like a lost connection, with the seconds.
TEST_P(ShellDatabase, TimeOutIsReportedThroughTheRuleWithItsSeconds) {
  WriteIni("서버", "DB응답제한시간", "1", gSettingsPath);
  Connect();
  gCompanyDb->Execute("CREATE TABLE t (n INTEGER)");
  auto holder = db::Connection::Open(company);
  QSqlQuery hold(holder->raw());
  ASSERT_TRUE(hold.exec(GetParam() == TestEngine::SQLite ? "BEGIN EXCLUSIVE" : "BEGIN"));
  if (GetParam() == TestEngine::PostgreSQL) {
    ASSERT_TRUE(hold.exec("LOCK TABLE t IN ACCESS EXCLUSIVE MODE"));
  }
  bool after = false;
  const int attempts = ReconnectAttempts();
  QElapsedTimer clock;
  clock.start();
  const auto insert = [&] {
    return RunWithErrorRule([&] {
      gCompanyDb->Execute("INSERT INTO t (n) VALUES (1)");
      after = true;
    });
  };
  EXPECT_FALSE(insert());
  const qint64 took = clock.elapsed();
  EXPECT_EQ(ReconnectAttempts(), attempts);
  EXPECT_FALSE(after);
  hold.exec("ROLLBACK");
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].text, "데이터베이스가 1초 안에 응답하지 않아 작업을 멈췄습니다.\r\n잠시 후 다시 해 주십시오.");
  EXPECT_TRUE(gConnected);
  // Once, at the limit: the catalogs are not opened again behind the same lock. The same insert without
  // the wait measures the machine as it is now.
  bool done = false;
  const qint64 same = testing_support::MsOf([&] { done = insert(); });
  EXPECT_TRUE(done);
  EXPECT_EQ(dialogs.shown.size(), 1);
  EXPECT_TRUE(testing_support::EndedInTime(took, 1000, same));
  WriteIni("서버", "DB응답제한시간", "", gSettingsPath);
  ApplyDatabaseSettings();
}

// After three failed attempts the connections in use stay (no caller finds none) and the user is told
// which catalog failed and why.
TEST_P(ShellDatabase, FailedReconnectKeepsTheConnectionsAndSaysWhy) {
  Connect();
  db::ConnectionPtr oldCentral = gCentralDb, oldVacs = gVacsDb;
  WriteIni("서버", "VACSDB", dbs->Unreachable(), gSettingsPath);
  EXPECT_FALSE(RunWithErrorRule([] { throw db::ConnectionLost("끊어짐"); }));
  EXPECT_FALSE(gConnected);
  EXPECT_EQ(gCentralDb, oldCentral);
  EXPECT_EQ(gVacsDb, oldVacs);
  ASSERT_EQ(dialogs.shown.size(), 1);
  const QString text = dialogs.shown[0].text;
  EXPECT_TRUE(text.startsWith("데이터베이스에 접속할 수 없습니다.\r\n접속상태를 확인해보세요.\r\n\r\n가상계좌 카탈로그(VACS) " +
                              ShownLocation(dbs->Unreachable()) + "\r\n"))
      << text.toStdString();
  EXPECT_EQ(LastConnectFailure().catalog, "가상계좌 카탈로그(VACS)");
  EXPECT_FALSE(LastConnectFailure().reason.isEmpty());
}

TEST_P(ShellDatabase, MissingFieldReadsEmptyAndTheProcedureGoesOn) {
  Connect();
  QString value = "x";
  bool done = RunWithErrorRule([&] {
    db::Recordset rs = gCentralDb->Query("select * from 올레인증키 where 사용여부 = 1");
    value = rs["없는필드"].text();
    ResumeNext([] { throw db::Error(db::kErrItemNotFound, "Item cannot be found"); });
    value += "-next";
  });
  EXPECT_TRUE(done);
  EXPECT_EQ(value, "-next");
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_P(ShellDatabase, OtherErrorShowsNumberAndDescriptionAndStops) {
  Connect();
  bool after = false;
  bool done = RunWithErrorRule([&] {
    gCompanyDb->Query("select * from 없는테이블");
    after = true;
  });
  EXPECT_FALSE(done);
  EXPECT_FALSE(after);
  ASSERT_EQ(dialogs.shown.size(), 1);
  const auto& box = dialogs.shown[0];
  EXPECT_TRUE(box.text.startsWith(QString("에러번호 : %1\r\n에러내용 : ").arg(db::kErrCommand))) << box.text.toStdString();
  EXPECT_TRUE(box.text.contains(QStringLiteral("없는테이블")));
  EXPECT_EQ(box.title, QStringLiteral("베로탄 도르벤"));
  EXPECT_EQ(box.style, ui::vbQuestion);
}

TEST_P(ShellDatabase, RuleIsNotArmedWhileTrappingIsOffUnlessAlways) {
  Connect();
  gNoErrorTrap = true;
  EXPECT_THROW(RunWithErrorRule([] { gCompanyDb->Query("select * from 없는테이블"); }), db::Error);
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_FALSE(RunWithErrorRule([] { gCompanyDb->Query("select * from 없는테이블"); }, ErrorTrap::Always));
  EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_P(ShellDatabase, ResultOfAProcedureLeftThroughTheRuleIsTheDefault) {
  Connect();
  std::function<int()> ok = [] { return static_cast<int>(gCentralDb->Scalar("select count(*) from 올레인증키").toInt64()); };
  std::function<int()> bad = [] { return static_cast<int>(gCentralDb->Scalar("select count(*) from 없는테이블").toInt64()); };
  EXPECT_EQ(RunWithErrorRule(ok, -1), 1);
  EXPECT_EQ(RunWithErrorRule(bad, -1), -1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ShellDatabase, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

// ---- a server with no free connection ----

// A server whose connections are all taken refuses the next one, in the engine's words either "too many
// clients" or, for a login that is no administrator, "remaining connection slots are reserved": the user
// reads that the server has no free connection and whom to ask, under the catalog's name.
TEST(FullServer, SaysItHasNoFreeConnectionAndWhomToAsk) {
  testing_support::OwnPostgres server({"max_connections=4", "superuser_reserved_connections=2"});
  if (!testing_support::OwnPostgres::Installed()) GTEST_SKIP() << "no PostgreSQL server binaries";
  ASSERT_TRUE(server.Running()) << server.Failure().toStdString();
  QTemporaryDir home;
  qputenv("VEROTAN_HOME", home.path().toUtf8());
  gSettingsPath = home.filePath("Setting.ini");
  ScriptedDialogs dialogs;
  const QString central = server.Create("central");
  auto admin = db::Connection::Open(central);
  admin->Execute("CREATE ROLE workstation LOGIN");
  QUrl asWorkstation(central);
  asWorkstation.setUserName("workstation");
  auto first = db::Connection::Open(asWorkstation.toString());  // the last slot a workstation may take
  WriteIni("서버", "중앙DB", asWorkstation.toString(), gSettingsPath);
  EXPECT_FALSE(RunWithErrorRule([] { throw db::ConnectionLost("끊어짐"); }));
  ASSERT_EQ(dialogs.shown.size(), 1);
  const QString text = dialogs.shown[0].text;
  EXPECT_TRUE(text.startsWith("데이터베이스에 접속할 수 없습니다.\r\n접속상태를 확인해보세요.\r\n\r\n중앙 카탈로그(VEROTAN) "))
      << text.toStdString();
  EXPECT_TRUE(text.contains("데이터베이스 서버에 남은 연결이 없어 접속할 수 없습니다.\r\n서버 관리자에게 서버의 연결 수를 늘려 "
                            "달라고 하거나"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("remaining connection slots are reserved")) << text.toStdString();
  // The slots kept for the administrators taken as well: the server has none left for anyone.
  std::vector<db::ConnectionPtr> more;
  try {
    for (int i = 0; i < 4; ++i) more.push_back(db::Connection::Open(central));
    ADD_FAILURE() << "the server took every connection";
  } catch (const db::ServerFull& e) {
    EXPECT_TRUE(e.description().contains("too many clients")) << e.description().toStdString();
    EXPECT_EQ(e.number(), db::kEFail);
  }
  gCentralDb.reset();
  gVacsDb.reset();
  gSettingsPath.clear();
  qunsetenv("VEROTAN_HOME");
}

// ---- the local database of a restored backup (SQLite files only) ----

class LocalDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    gSettingsPath = home.filePath("Setting.ini");
  }
  void TearDown() override {
    gCompanyDb.reset();
    gLocalDb.reset();
    qunsetenv("VEROTAN_HOME");
  }
  void MakeDb(const QString& file) {
    auto c = db::Connection::Open("sqlite:" + home.filePath(file));
    c->Execute("CREATE TABLE 표식 (이름 VARCHAR(10))");
    c->Execute("INSERT INTO 표식 VALUES (?)", {file});
  }
  QTemporaryDir home;
  ScriptedDialogs dialogs;
};

TEST_F(LocalDatabase, DotPathOpensTheFileInTheProgramFolderInTheCompanyPlace) {
  MakeDb("backup.db");
  MakeDb("post.db");
  WriteIni("데이타", "파일위치", ".\\backup.db", gSettingsPath);
  WriteIni("데이타", "우편번호", "./post.db", gSettingsPath);
  OpenLocalDatabase();
  EXPECT_TRUE(gConnected);
  ASSERT_TRUE(gCompanyDb);
  EXPECT_EQ(gCompanyDb->Scalar("select 이름 from 표식").text(), "backup.db");
  EXPECT_EQ(gLocalDb->Scalar("select 이름 from 표식").text(), "post.db");
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(LocalDatabase, MissingFileShowsBothMessagesAndCreatesNothing) {
  WriteIni("데이타", "파일위치", ".\\nothing.db", gSettingsPath);
  OpenLocalDatabase();
  EXPECT_FALSE(gConnected);
  ASSERT_EQ(dialogs.shown.size(), 2);
  EXPECT_TRUE(dialogs.shown[0].text.contains("nothing.db"));
  EXPECT_EQ(dialogs.shown[0].style, ui::vbOKOnly);
  EXPECT_EQ(dialogs.shown[0].title, ui::AppTitle());
  EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("DB접속 실패입니다."));
  EXPECT_EQ(dialogs.shown[1].style, ui::vbQuestion);
  EXPECT_EQ(dialogs.shown[1].title, QStringLiteral("베로탄 도르벤"));
  EXPECT_FALSE(QFile::exists(home.filePath("nothing.db")));
}

}  // namespace
