// The sign-in window driven as a user would, on both engines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QUrl>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

#include "platform/ui/Form.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/Password.h"
#include "shell/Provision.h"
#include "shell/SharedState.h"
#include "shell/Startup.h"
#include "shell/frmLogin.h"
#include "support/CatalogSettings.h"
#include "support/LoadedMachine.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

using namespace testing_support;

namespace {

// Prompt expected on the first masked box when the account has no password yet; the second masked
// box asks for the same word again.
const QString kNewPasswordPrompt = "비밀번호를 새로 설정합니다.\r\n새로 사용될 비밀번호를 입력하고 엔터를 눌러주세요.";
// Refusal expected when the new password is under four characters: the tests show three letters,
// four blanks and two emoji (four UTF-16 code units) all refused, so blanks do not count and
// length is counted in characters.
const QString kTooShort = "비밀번호의 자릿수가 너무 적습니다.\r\n4자리 이상의 문자 혹은 숫자로 구성해 주십시오.";

// The registry row of a company database: its address and name from its connection description.
// The registry row's address (with the options of the description) and database name.
void SplitDescription(const QString& description, QString* address, QString* name) {
  const QString options = description.contains('?') ? description.mid(description.indexOf('?')) : QString();
  const QString path = description.left(description.size() - options.size());
  // Split at the last slash, so the address keeps every earlier slash. With no slash, Qt returns
  // the whole path for both address and name.
  int slash = path.lastIndexOf('/');
  *address = path.left(slash) + options;
  *name = path.mid(slash + 1);
  // Only a ".db" suffix is removed: "dir/company.db" gives address "dir" and name "company", so
  // sign-in must rebuild the file name from the bare name.
  if (name->endsWith(".db")) name->chop(3);
}

// One hash of "pass1234" for every test (a hash takes a noticeable part of a second by design).
const QString& KimsHash() {
  // A function-local static is computed once, on first use, and then shared by every test and both
  // engine instances.
  static const QString hash = password::Hash("pass1234");
  return hash;
}

}  // namespace

// Each test gets fresh central and company databases on the engine it is instantiated with, plus a
// fresh settings file and a freshly loaded sign-in window.
class SignIn : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    // The skip comes before anything is created; gtest still runs TearDown, which then only clears
    // empty globals.
    if (GetParam() == TestEngine::PostgreSQL && !PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL";
    dbs = std::make_unique<TestDatabases>(GetParam());
    // The central catalog must exist before the company is registered, since registration writes
    // its rows there.
    gCentralDb = db::Connection::Open(dbs->Create("central"));
    CreateCatalog(*gCentralDb, "central");
    companyDescription = dbs->Create("company");
    auto company = db::Connection::Open(companyDescription);
    company_ = MemberCompany{};
    company_.companyId = "c1";
    company_.companyName = "한빛물류";
    // The registry row keeps the address and the name apart, so sign-in must join them again to
    // find this database.
    SplitDescription(companyDescription, &company_.dbAddress, &company_.dbName);
    company_.accountId = "shipper1";
    company_.clientName = "한빛상사";
    // Padded with blanks on purpose: a successful sign-in expects gBusinessAddress trimmed.
    company_.businessAddress = "  부산광역시 해운대구 센텀로 1  ";
    // Registration leaves "shipper1" without a password and gives it every right; later tests rely
    // on both.
    RegisterMemberCompany(*gCentralDb, *company, company_);
    // The bank field holds bank and holder joined by '/'; sign-in splits it into gOwnBankName and
    // gOwnAccountHolder.
    company->Execute("update 주선사정보 set 은행 = ?, 계좌번호 = ? where 기본사용자 = 1", {"국민은행/홍길동", "123-45"});
    // No where clause: this updates every registry row, and the fixture has only the one just
    // registered.
    gCentralDb->Execute("update 거래처 set 가상계좌 = ?, 바로빌사업자 = ?, 바로빌아이디 = ?, 바로빌비밀번호 = ?",
                        {"9001234", "1234567890", "baro", "secret"});
    // A second account whose password is already set.
    gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명, 화주비밀번호, 휴대폰) values (?, ?, ?, ?, ?)",
                        {"kim", "c1", "한빛상사", KimsHash(), "010-1111-2222"});
    // The settings file lives in the per-test temporary directory, so a remembered id never
    // carries into the next test.
    gSettingsPath = dir.filePath("Setting.ini");
    EnsureSettingsFile(gSettingsPath);
    // Both hooks only count calls, so a test can tell a sign-in or a program end happened without
    // a main window opening or the process exiting.
    gOpenFirstWindow = [this] { ++firstWindows; };
    frmLogin::EndProgram = [this] { ++ended; };
    // Not deleted here: TearDown unloads every form and then flushes deferred deletes.
    login = new frmLogin();
    login->Load();
  }
  void TearDown() override {
    // Forms are unloaded first, then deferred deletes are delivered, so no window still holds a
    // connection when the connections are reset below.
    ui::Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gOpenFirstWindow = nullptr;
    frmLogin::EndProgram = nullptr;
    gCentralDb.reset();
    gCompanyDb.reset();
    // Every global that a sign-in fills is cleared, so the next test cannot pass on values left
    // from this one.
    for (QString* s : {&gUserName, &gUserPhone, &gCompanyId, &gLoginId, &gBusinessAddress, &gCompanyName,
                       &gVirtualAccount, &gBaroCorpNum, &gBaroUserId, &gBaroPassword, &gOwnBankName,
                       &gOwnAccountHolder, &gOwnAccountNumber, &gSettingsPath})
      s->clear();
    gLoggedIn = false;
  }
  // Fills both boxes without clicking; each test chooses between clicking the button and calling
  // DoLogin directly.
  void Type(const QString& id, const QString& pass) {
    login->txtID->SetText(id);
    login->txtpass->SetText(pass);
  }
  // Reads the raw stored value: an empty result means the first password was never set, otherwise
  // it is a hash or legacy text.
  QString StoredPassword(const QString& id) {
    return gCentralDb->Scalar("select 화주비밀번호 from 화주아이디 where 화주아이디 = ?", {id}).text();
  }

  // Declared first, so it is destroyed last, after the databases and the recorder.
  QTemporaryDir dir;
  std::unique_ptr<TestDatabases> dbs;
  QString companyDescription;
  MemberCompany company_;
  // Records every box shown, with its kind, text, title and style, and answers masked boxes from
  // passwordAnswers in order.
  ScriptedDialogs dialogs;
  frmLogin* login = nullptr;
  int firstWindows = 0;
  int ended = 0;
};

// The refusals are checked in the order the sign-in tests them: id missing, password missing,
// unknown id, wrong password.
TEST_P(SignIn, EachRefusalShowsItsMessageInOrderAndKeepsTheWindow) {
  struct Step {
    QString id, pass, message;
  } steps[] = {
      {"", "", "아이디를 입력하세요."},
      {"kim", "", "비밀번호를 입력하세요."},
      {"nobody", "x", "존재하지 않는 아이디 입니다."},
      {"kim ", "pass1234", "존재하지 않는 아이디 입니다."},  // the typed id is not trimmed
      {"kim", "wrong", "비밀번호가 일치하지 않습니다."},
      {"kim", "pass1234 ", "비밀번호가 일치하지 않습니다."},
  };
  for (const auto& s : steps) {
    // Cleared each round, so exactly one box must follow each click.
    dialogs.shown.clear();
    Type(s.id, s.pass);
    // A real click on the button, so the button's connection to the sign-in is exercised as well.
    QTest::mouseClick(login->chameleonButton1, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1) << s.message.toStdString();
    EXPECT_EQ(dialogs.shown[0].text, s.message);
    EXPECT_EQ(dialogs.shown[0].title, "베로탄 도르벤");
    // Every refusal uses the question style, not the information style.
    EXPECT_EQ(dialogs.shown[0].style, ui::vbQuestion);
  }
  EXPECT_EQ(firstWindows, 0);
  EXPECT_FALSE(gLoggedIn);
  EXPECT_TRUE(login->IsLoaded());
  // A refused sign-in never opens the company database.
  EXPECT_FALSE(gCompanyDb);
}

TEST_P(SignIn, RightPasswordOpensTheCompanyDatabaseFromItsRegistryRowAndFillsTheCompanyValues) {
  Type("kim", "pass1234");
  QTest::mouseClick(login->chameleonButton1, Qt::LeftButton);
  // On failure this prints the text of the last unexpected box.
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.LastText().toStdString();
  EXPECT_EQ(firstWindows, 1);
  EXPECT_TRUE(gLoggedIn);
  EXPECT_FALSE(gNoErrorTrap);
  EXPECT_EQ(gLoginId, "kim");
  EXPECT_EQ(gUserName, "한빛상사");
  EXPECT_EQ(gUserPhone, "010-1111-2222");
  EXPECT_EQ(gCompanyId, "c1");
  ASSERT_TRUE(gCompanyDb);
  // The company's name is read from the company database just opened, proving sign-in reached it
  // through the registry row's address and name.
  EXPECT_EQ(gCompanyDb->Scalar("select 사용자상호 from 주선사정보 where 기본사용자 = 1").text(), "한빛물류");
  EXPECT_EQ(gBusinessAddress, "부산광역시 해운대구 센텀로 1");
  EXPECT_EQ(gCompanyName, "한빛물류");
  EXPECT_EQ(gVirtualAccount, "9001234");
  EXPECT_EQ(gBaroCorpNum, "1234567890");
  EXPECT_EQ(gBaroUserId, "baro");
  EXPECT_EQ(gBaroPassword, "secret");
  EXPECT_EQ(gOwnBankName, "국민은행");
  EXPECT_EQ(gOwnAccountHolder, "홍길동");
  EXPECT_EQ(gOwnAccountNumber, "123-45");
  // After a successful sign-in the window is unloaded.
  EXPECT_FALSE(login->IsLoaded());
}

TEST_P(SignIn, TheAccountsComeFromTheCompanysRegistryRow) {
  // The row's bank details win over the entity's (the entity screen copies its default into the row).
  gCentralDb->Execute("update 거래처 set 가상계좌 = ?, 가상계좌은행 = ?, 은행 = ?, 계좌번호 = ? where 회사아이디 = 'c1'",
                      {"56211000999999", "기업은행", "신한은행/김철수", "110-999"});
  Type("kim", "pass1234");
  // DoLogin is called directly; the button is not needed to test where the values come from.
  login->DoLogin();
  ASSERT_EQ(firstWindows, 1) << dialogs.LastText().toStdString();
  EXPECT_EQ(gVirtualAccount, "56211000999999");
  EXPECT_EQ(gOwnBankName, "신한은행");
  EXPECT_EQ(gOwnAccountHolder, "김철수");
  EXPECT_EQ(gOwnAccountNumber, "110-999");
}

// When no password is stored, whatever was typed is ignored and the masked boxes set the first
// one; a refusal at any point must leave the stored value empty.
TEST_P(SignIn, FirstPasswordIsAskedTwiceMaskedAndRefusalsWriteNothing) {
  const QString differ = "두 번 입력한 비밀번호가 서로 다릅니다.\r\n다시 시도해 주십시오.";
  struct Attempt {
    // std::nullopt stands for Cancel on that box.
    QList<std::optional<QString>> answers;
    QStringList messages;  // after the masked boxes
    // How many masked boxes precede the messages; the total expected is boxes plus messages.
    int boxes;
  } attempts[] = {
      {{std::nullopt}, {}, 1},                                // Cancel on the first box: no word
      {{QString("abcd"), std::nullopt}, {}, 2},               // Cancel on the second box: no word
      {{QString("abc")}, {kTooShort}, 1},
      {{QString("    ")}, {kTooShort}, 1},                    // blanks alone
      {{QString::fromUtf8("😀😀")}, {kTooShort}, 1},          // two characters, four code units
      {{QString("abcd"), QString("abce")}, {differ}, 2},
  };
  for (const Attempt& a : attempts) {
    dialogs.shown.clear();
    // Answers are used in order, one for each masked box.
    dialogs.passwordAnswers = a.answers;
    Type("shipper1", "anything");
    login->DoLogin();
    // Cancel shows no message at all, so boxes plus messages is the whole record.
    ASSERT_EQ(dialogs.shown.size(), a.boxes + a.messages.size());
    EXPECT_EQ(dialogs.shown[0].kind, "password");
    EXPECT_EQ(dialogs.shown[0].text, kNewPasswordPrompt);
    EXPECT_EQ(dialogs.shown[0].title, "베로탄 도르벤");
    if (a.boxes == 2) {
      EXPECT_EQ(dialogs.shown[1].kind, "password");
    }
    for (int i = 0; i < a.messages.size(); ++i) {
      EXPECT_EQ(dialogs.shown[a.boxes + i].text, a.messages[i]);
      EXPECT_EQ(dialogs.shown[a.boxes + i].style, ui::vbInformation);
    }
    // Checked after every attempt, so no refusal writes even partly.
    EXPECT_TRUE(StoredPassword("shipper1").isEmpty());
  }
  EXPECT_EQ(firstWindows, 0);

  dialogs.shown.clear();
  // Both boxes agree, and the word contains an emoji, checking that characters outside the basic
  // plane survive hashing.
  dialogs.passwordAnswers = {QString::fromUtf8("새비번😀"), QString::fromUtf8("새비번😀")};
  Type("shipper1", "anything");
  login->DoLogin();
  ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.LastText().toStdString();
  EXPECT_EQ(firstWindows, 1);
  QString stored = StoredPassword("shipper1");
  EXPECT_TRUE(password::IsHash(stored));
  EXPECT_TRUE(password::Verify(QString::fromUtf8("새비번😀"), stored));
  // Setting the first password continues straight into a full sign-in that fills the company
  // values.
  EXPECT_EQ(gBusinessAddress, "부산광역시 해운대구 센텀로 1");

  // The next sign-in takes the new password and refuses the text typed the first time.
  ui::Forms::UnloadAll();
  gCompanyDb.reset();
  dialogs.shown.clear();
  auto* again = new frmLogin();
  again->Load();
  again->txtID->SetText("shipper1");
  again->txtpass->SetText("anything");
  again->DoLogin();
  // The text typed before the first password existed is now refused like any wrong password.
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].text, "비밀번호가 일치하지 않습니다.");
  dialogs.shown.clear();
  again->txtpass->SetText(QString::fromUtf8("새비번😀"));
  again->DoLogin();
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_EQ(firstWindows, 2);
}

// Another workstation sets the first password of the same account while this one is asking for it.
class RacingDialogs : public ScriptedDialogs {
 public:
  // Runs between the two masked boxes, standing in for the other workstation's write.
  std::function<void()> beforeConfirmation;
  std::optional<QString> PasswordBox(const QString& prompt, const QString& title) override {
    // At the second masked box the first is already recorded, so one recorded box marks the moment
    // before the confirmation is answered.
    if (shown.size() == 1 && beforeConfirmation) beforeConfirmation();
    return ScriptedDialogs::PasswordBox(prompt, title);
  }
};

TEST_P(SignIn, SecondWorkstationSettingTheFirstPasswordIsRefused) {
  // The fixture's recorder is unhooked first, so the boxes go to the racing recorder made next.
  ui::SetDialogService(nullptr);
  RacingDialogs racing;
  const QString theirs = password::Hash("theirs1234");
  racing.beforeConfirmation = [&] {
    gCentralDb->Execute("update 화주아이디 set 화주비밀번호 = ? where 화주아이디 = ?", {theirs, "shipper1"});
  };
  racing.passwordAnswers = {QString("mine1234"), QString("mine1234")};
  Type("shipper1", "anything");
  login->DoLogin();
  // Two masked boxes, then the refusal message.
  ASSERT_EQ(racing.shown.size(), 3);
  EXPECT_EQ(racing.shown[2].text,
            "이 아이디의 비밀번호가 다른 곳에서 먼저 설정되었습니다.\r\n설정된 비밀번호로 로그인하세요.");
  EXPECT_EQ(firstWindows, 0);
  EXPECT_FALSE(gLoggedIn);
  // The other workstation's hash stays, so the first-password write only lands while the stored
  // value is still empty.
  EXPECT_EQ(StoredPassword("shipper1"), theirs);
  EXPECT_TRUE(login->IsLoaded());
}

TEST_P(SignIn, RememberedIdIsSavedAndFilledButThePasswordNeverIs) {
  // Check1 asks for the id to be remembered and Check2 for the password; only the id is ever
  // written.
  login->Check1->setChecked(true);
  login->Check2->setChecked(true);
  Type("kim", "pass1234");
  login->DoLogin();
  EXPECT_EQ(ReadIni("로그인", "아이디", gSettingsPath), "kim");
  EXPECT_EQ(ReadIni("로그인", "비밀번호", gSettingsPath), "");
  EXPECT_EQ(ReadIni("로그인", "정보저장", gSettingsPath), "예");

  // A password left in the file by hand is not read back.
  WriteIni("로그인", "비밀번호", "leaked", gSettingsPath);
  auto* next = new frmLogin();
  next->Load();
  // Form_Activate is where the remembered values are read back into the window.
  next->Form_Activate();
  EXPECT_TRUE(next->Check1->isChecked());
  EXPECT_EQ(next->txtID->Text(), "kim");
  EXPECT_FALSE(next->Check2->isChecked());
  EXPECT_EQ(next->txtpass->Text(), "");
  next->Unload();

  // Both boxes unticked: nothing remembered.
  auto* third = new frmLogin();
  third->Load();
  third->txtID->SetText("kim");
  third->txtpass->SetText("pass1234");
  third->DoLogin();
  EXPECT_EQ(ReadIni("로그인", "아이디", gSettingsPath), "");
  EXPECT_EQ(ReadIni("로그인", "정보저장", gSettingsPath), "아니오");
}

TEST_P(SignIn, EnterInThePasswordBoxSignsInAndEscapeEndsTheProgram) {
  // The window is shown and made active so the key clicks reach a focused widget.
  login->show();
  QApplication::setActiveWindow(login);
  Type("kim", "pass1234");
  login->txtpass->setFocus();
  // Return in the password box signs in just as the button does.
  QTest::keyClick(login->txtpass, Qt::Key_Return);
  EXPECT_EQ(firstWindows, 1);

  auto* other = new frmLogin();
  other->Load();
  other->show();
  // Escape calls the EndProgram hook, counted here instead of exiting.
  QTest::keyClick(other->txtID, Qt::Key_Escape);
  EXPECT_EQ(ended, 1);
  // Shift held on the window does not switch the error rule off.
  other->txtID->SetText("kim");
  other->txtpass->SetText("pass1234");
  // The window tracks Shift being held, yet the sign-in below still leaves gNoErrorTrap off.
  QTest::keyClick(other->txtID, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_TRUE(other->ShiftHeld());
  other->DoLogin();
  EXPECT_FALSE(gNoErrorTrap);
}

TEST_P(SignIn, CompanyWithoutRegistryRowIsToldSoAndNoScreenOpens) {
  // With the registry row gone the sign-in has no address for the company database.
  gCentralDb->Execute("delete from 거래처 where 회사아이디 = ?", {"c1"});
  Type("kim", "pass1234");
  login->DoLogin();
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].text, "회사 정보가 등록되어 있지 않아 회사 데이터베이스를 열 수 없습니다.\r\n관리자에게 문의하세요.");
  EXPECT_EQ(firstWindows, 0);
  // The message comes before any attempt to open, so no company connection is left set.
  EXPECT_FALSE(gCompanyDb);
  EXPECT_TRUE(login->IsLoaded());
}

TEST_P(SignIn, UnreachableCompanyDatabaseIsReportedAndTheWindowStays) {
  QString address, name;
  // The unreachable description is split the way registration stores it, so the row points at a
  // database that cannot be opened.
  SplitDescription(dbs->Unreachable(), &address, &name);
  gCentralDb->Execute("update 거래처 set 디비주소 = ?, 디비명 = ? where 회사아이디 = ?", {address, name, "c1"});
  Type("kim", "pass1234");
  login->DoLogin();
  ASSERT_EQ(dialogs.shown.size(), 1);
  // The message names the database and gives the engine's reason.
  const QString text = dialogs.shown[0].text;
  // The first line is fixed, the second is the shown location of the database, and the engine's
  // reason follows.
  EXPECT_TRUE(text.startsWith("회사 데이터베이스를 열 수 없습니다.\r\n" + ShownLocation(dbs->Unreachable()) + "\r\n"))
      << text.toStdString();
  // section("\r\n", 2) is everything from the third line on, i.e. the engine's reason, which must
  // not be empty.
  EXPECT_GT(text.section("\r\n", 2).size(), 0) << text.toStdString();
  EXPECT_EQ(firstWindows, 0);
  EXPECT_TRUE(login->IsLoaded());
}

// The central catalog goes away while the sign-in window is open, then comes back: each click while it
// is away says so (naming it), nothing crashes, and the first click after it is back signs in.
TEST_P(SignIn, CentralCatalogLostThenBackFirstTellsThenSignsIn) {
  const QString central = gCentralDb->description();
  // Names the catalogs in the settings so the refusal can name the central one and its location.
  testing_support::NameCatalogsInSettings(*dbs, central);
  QByteArray saved;
  std::function<void()> restore;
  if (GetParam() == TestEngine::SQLite) {
    // The file is overwritten with what is no database, then given back.
    QFile f(central.mid(7));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    saved = f.readAll();
    f.seek(0);
    // Same length, all 'x', so the file is still there but is no longer a database.
    f.write(QByteArray(saved.size(), 'x'));
    f.close();
    // Captures by reference; saved lives until the end of the test, after restore runs.
    restore = [&] {
      QFile back(central.mid(7));
      ASSERT_TRUE(back.open(QIODevice::WriteOnly));
      back.write(saved);
    };
  } else {
    // The database name is the URL path without its leading slash.
    const QString name = QUrl(central).path().mid(1);
    auto admin = db::Connection::Open(qEnvironmentVariable("VEROTAN_TEST_PG"));
    // New connections are refused and the existing sessions are killed, so the open central
    // connection breaks too.
    admin->Execute("ALTER DATABASE " + name + " WITH ALLOW_CONNECTIONS false");
    dbs->KillSessions(central);
    restore = [admin, name] { admin->Execute("ALTER DATABASE " + name + " WITH ALLOW_CONNECTIONS true"); };
  }
  Type("kim", "pass1234");
  // Two clicks while the catalog is away: each adds exactly one box, and gCentralDb stays set
  // rather than being dropped.
  for (int click = 1; click <= 2; ++click) {
    login->DoLogin();
    ASSERT_EQ(dialogs.shown.size(), click);
    EXPECT_TRUE(dialogs.shown.last().text.startsWith("데이터베이스에 접속할 수 없습니다.\r\n접속상태를 확인해보세요.\r\n\r\n"
                                                     "중앙 카탈로그(VEROTAN) " + ShownLocation(central) + "\r\n"))
        << dialogs.shown.last().text.toStdString();
    EXPECT_TRUE(gCentralDb);
    EXPECT_EQ(firstWindows, 0);
    EXPECT_TRUE(login->IsLoaded());
  }
  restore();
  // Same typed values; no new box appears, so the broken connection is replaced on this click.
  login->DoLogin();
  EXPECT_EQ(dialogs.shown.size(), 2) << dialogs.LastText().toStdString();
  EXPECT_EQ(firstWindows, 1);
  EXPECT_EQ(gCompanyId, "c1");
}

// A company database that takes no writes (a file the system will not let anyone change, a server
// database in read-only mode) signs in when it is at the program's version: opening it writes nothing.
TEST_P(SignIn, ReadOnlyCompanyDatabaseAtItsVersionSignsIn) {
  std::function<void()> undo;
  if (GetParam() == TestEngine::SQLite) {
    const QString file = companyDescription.mid(7);
    // chattr +i makes the file immutable; if the command fails here the test is skipped before any
    // undo is set.
    if (QProcess::execute("chattr", {"+i", file}) != 0) GTEST_SKIP() << "no immutable files here";
    undo = [file] { QProcess::execute("chattr", {"-i", file}); };
  } else {
    const QString name = QUrl(companyDescription).path().mid(1);
    auto admin = db::Connection::Open(qEnvironmentVariable("VEROTAN_TEST_PG"));
    // Each new session on this database starts read-only, so writes fail while reads and opening
    // still work.
    admin->Execute("ALTER DATABASE " + name + " SET default_transaction_read_only = on");
    undo = [admin, name] { admin->Execute("ALTER DATABASE " + name + " RESET default_transaction_read_only"); };
  }
  // The destructor runs the undo even when an ASSERT returns from the test early.
  struct Undo {
    std::function<void()>& f;
    ~Undo() { f(); }
  } undoAtEnd{undo};
  Type("kim", "pass1234");
  login->DoLogin();
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.LastText().toStdString();
  EXPECT_EQ(firstWindows, 1);
  ASSERT_TRUE(gCompanyDb);
  EXPECT_EQ(gBusinessAddress, "부산광역시 해운대구 센텀로 1");
  // Proves the database really refuses writes, so the sign-in above wrote nothing on opening.
  EXPECT_THROW(gCompanyDb->Execute("insert into 로그인 (아이디) values ('x')"), db::Error);
  // The company connection is closed before the undo runs at the end of the scope.
  gCompanyDb.reset();
}

TEST_P(SignIn, OlderPlainAndPbkdf2PasswordsSignInOnceAndAreThenKeptAsArgon2id) {
  // RFC 7914, section 11: PBKDF2-HMAC-SHA256("Password", "NaCl", 80000, 64), as the earlier version kept it.
  const QString pbkdf2 = "pbkdf2-sha256$80000$" + QString::fromLatin1(QByteArray("NaCl").toBase64()) + "$" +
                         QString::fromLatin1(QByteArray::fromHex("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                                                                 "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d")
                                                 .toBase64());
  const struct {
    QString stored, typed;
  } cases[] = {{"7259  ", "7259"}, {pbkdf2, "Password"}};
  for (const auto& c : cases) {
    gCentralDb->Execute("update 화주아이디 set 화주비밀번호 = ? where 화주아이디 = ?", {c.stored, "kim"});
    // A fresh window for each case, so each one is a separate sign-in.
    auto* w = new frmLogin();
    w->Load();
    w->txtID->SetText("kim");
    w->txtpass->SetText(c.typed);
    w->DoLogin();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.LastText().toStdString();
    const QString now = StoredPassword("kim");
    EXPECT_TRUE(password::IsHash(now)) << now.toStdString();
    // After a legacy match the stored value is replaced by an Argon2id hash of the typed text.
    EXPECT_TRUE(now.startsWith("$argon2id$"));
    EXPECT_TRUE(password::Verify(c.typed, now));
  }
  // One sign-in for each case.
  EXPECT_EQ(firstWindows, 2);
}

TEST_P(SignIn, FailedRehashIsReportedButNeverRefusesTheRightPassword) {
  // A plain stored value makes the sign-in try to rewrite it as a hash.
  gCentralDb->Execute("update 화주아이디 set 화주비밀번호 = ? where 화주아이디 = ?", {"7259", "kim"});
  // The account's row cannot be written, as when another workstation holds the database locked.
  if (GetParam() == TestEngine::SQLite) {
    // Every update on the accounts table now aborts with a locking message, so the rehash write
    // fails.
    gCentralDb->Execute("CREATE TRIGGER 잠김 BEFORE UPDATE ON 화주아이디 BEGIN SELECT RAISE(ABORT, 'database is locked'); END");
  } else {
    // PostgreSQL needs a trigger function, which the trigger below calls for each row.
    gCentralDb->Execute("CREATE FUNCTION 잠김() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'database is locked'; END $$ "
                        "LANGUAGE plpgsql");
    gCentralDb->Execute("CREATE TRIGGER 잠김 BEFORE UPDATE ON 화주아이디 FOR EACH ROW EXECUTE FUNCTION 잠김()");
  }
  Type("kim", "7259");
  login->DoLogin();
  ASSERT_EQ(dialogs.shown.size(), 1);
  // The failed rewrite is shown as one error box carrying the engine's message, yet the user is
  // still signed in.
  EXPECT_TRUE(dialogs.shown[0].text.startsWith("에러번호 : ")) << dialogs.LastText().toStdString();
  EXPECT_TRUE(dialogs.shown[0].text.contains("database is locked"));
  EXPECT_TRUE(gLoggedIn);
  EXPECT_EQ(firstWindows, 1);
  // The plain value stays, so the next sign-in will try the rewrite again.
  EXPECT_EQ(StoredPassword("kim"), "7259");
}

TEST_P(SignIn, SavedIdsComeBackUnchanged) {
  // A character outside the basic plane, surrounding blanks, quotes and a 600-character id all
  // must survive the settings file unchanged.
  const QString ids[] = {QString::fromUtf8("𠜎ship"), " spaced ", "\"quoted\"", QString(600, QChar(0xD55C))};
  for (const QString& id : ids) {
    login->Check1->setChecked(true);
    login->txtID->SetText(id);
    // Saves the options without signing in, so only the settings round trip is tested.
    login->SaveLoginOptions();
    auto* next = new frmLogin();
    next->Load();
    next->Form_Activate();
    // Only the first twenty characters are printed, keeping the failure message short.
    EXPECT_EQ(next->txtID->Text(), id) << id.left(20).toStdString();
    EXPECT_TRUE(next->Check1->isChecked());
    next->Unload();
  }
  // The prefilled id signs in.
  gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명, 화주비밀번호) values (?, ?, ?, ?)",
                      {" spaced ", "c1", "한빛상사", "7259"});
  login->txtID->SetText(" spaced ");
  login->SaveLoginOptions();
  auto* next = new frmLogin();
  next->Load();
  next->Form_Activate();
  next->txtpass->SetText("7259");
  next->DoLogin();
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.LastText().toStdString();
  EXPECT_EQ(firstWindows, 1);
  // The id keeps its blanks all the way into gLoginId.
  EXPECT_EQ(gLoginId, " spaced ");
}

TEST_P(SignIn, Utf8SettingsFileIsReadAndStaysUtf8AfterTheSignIn) {
  // The UTF-8 byte-order mark.
  const QByteArray bom("\xEF\xBB\xBF");
  // The file is read both with and without the mark, and the rewrite must keep whichever form it
  // found.
  for (bool withMark : {false, true}) {
    QFile f(gSettingsPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    if (withMark) f.write(bom);
    // The extra section must survive the rewrite made at sign-in.
    f.write(QStringLiteral("[로그인]\r\n아이디=kim\r\n정보저장=예\r\n[옵션]\r\n표높이설정=18\r\n").toUtf8());
    f.close();
    auto* w = new frmLogin();
    w->Load();
    w->Form_Activate();
    EXPECT_EQ(w->txtID->Text(), "kim");
    EXPECT_TRUE(w->Check1->isChecked());
    w->txtpass->SetText("pass1234");
    w->DoLogin();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.LastText().toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // The mark is present afterwards only if it was present before.
    EXPECT_EQ(bytes.startsWith(bom), withMark);
    EXPECT_TRUE(bytes.contains(QStringLiteral("[로그인]\r\n아이디=kim\r\n").toUtf8()));
    EXPECT_TRUE(bytes.contains(QStringLiteral("표높이설정=18").toUtf8()));
    EXPECT_EQ(ReadIni("옵션", "표높이설정", gSettingsPath), "18");
  }
}

TEST_P(SignIn, BlankOnlyStoredPasswordNeverMatchesAndAsksForNothing) {
  // A stored value of blanks only is not treated as "no password": no masked box appears and typed
  // blanks do not match it.
  gCentralDb->Execute("update 화주아이디 set 화주비밀번호 = ? where 화주아이디 = ?", {"   ", "kim"});
  Type("kim", " ");
  login->DoLogin();
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].text, "비밀번호가 일치하지 않습니다.");
}

TEST_P(SignIn, FirstAccountOfTheCompanyHoldsEveryRightOnEveryScreen) {
  auto company = db::Connection::Open(companyDescription);
  // Counts the screens in the catalogue the company was provisioned with; at least thirty are
  // expected.
  int screens = company->Scalar("select count(distinct 메뉴아이디) from 메뉴구성신형").toInt64();
  EXPECT_GE(screens, 30);
  // One row per screen with all four rights set, so the first account lacks none.
  EXPECT_EQ(company->Scalar("select count(*) from 메뉴권한설정 where 아이디 = ? and 조회 = 1 and 저장 = 1 and 삭제 = 1 and 출력 = 1",
                            {"shipper1"}).toInt64(),
            screens);
  EXPECT_EQ(company->Scalar("select 비고 from 로그인 where 아이디 = ?", {"shipper1"}).text(), "초기등록 사용자");
}

TEST_P(SignIn, UnreadNoticesOpenOnePopupEachAndReadOnesStayHidden) {
  // The notice query reads the company id from this global, which the fixture does not set.
  gCompanyId = "c1";
  // Three notices; the third has a different sender, so only two are expected.
  for (int i = 1; i <= 3; ++i)
    gCentralDb->Execute("insert into NOTICE_PRIVATE (SENDERID, EDAY, EDAY2, TITLE, CONT) values (?, ?, ?, ?, ?)",
                        {i == 3 ? "OTHER" : "VEROTAN", "20261201", "2026-12-01", QString("공지 %1").arg(i), "내용"});
  // The lowest INO is the oldest notice, the one marked read below.
  qint64 first = gCentralDb->Scalar("select min(INO) from NOTICE_PRIVATE").toInt64();
  gNoticePopups.clear();
  login->ShowUnreadNotices();
  ASSERT_EQ(gNoticePopups.size(), 2);
  // Popups come newest first.
  EXPECT_EQ(gNoticePopups[0]->공지제목->text(), "공지 2");  // newest first
  EXPECT_EQ(gNoticePopups[1]->공지일자->text(), "2026-12-01");
  EXPECT_TRUE(gNoticePopups[0]->windowFlags() & Qt::WindowStaysOnTopHint);
  pop공지사항* oldest = gNoticePopups[1];
  EXPECT_EQ(oldest->vIno, QString::number(first));
  // Ticking the read box and clicking the menu button records the notice as read.
  oldest->공지읽음->setChecked(true);
  QTest::mouseClick(oldest->menuButton, Qt::LeftButton);
  for (auto* p : gNoticePopups) p->Unload();
  gNoticePopups.clear();
  // Asked again, only the unread notice comes back.
  login->ShowUnreadNotices();
  ASSERT_EQ(gNoticePopups.size(), 1);
  EXPECT_EQ(gNoticePopups[0]->공지제목->text(), "공지 2");
  // The shared popup list is left empty for the tests that follow.
  gNoticePopups.clear();
}

// Every SignIn test runs once on SQLite and once on PostgreSQL, named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, SignIn, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

// A shown window made topmost and normal again keeps its native window, shown and active as it was: the
// window system never sees it go and come back.
TEST(OnTop, AShownWindowChangesInPlace) {
  QWidget w;
  w.setWindowTitle("앞에");
  w.show();
  w.activateWindow();
  // The window must be active before the changes, so the check below can show activation survives
  // them.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, testing_support::kPatienceMs));
  QWindow* native = w.windowHandle();
  // Each step is a member function of clsOnTop paired with the stay-on-top state it should leave.
  const struct {
    void (clsOnTop::*change)(QWidget*);
    bool onTop;
  } steps[] = {{&clsOnTop::MakeTopMost, true}, {&clsOnTop::MakeNormal, false}};
  for (const auto& step : steps) {
    (clsOnTop().*step.change)(&w);
    EXPECT_EQ(bool(w.windowFlags() & Qt::WindowStaysOnTopHint), step.onTop);
    EXPECT_EQ(bool(native->flags() & Qt::WindowStaysOnTopHint), step.onTop);
    // The native window handle is the same object, so the window was not recreated.
    EXPECT_EQ(w.windowHandle(), native);
    EXPECT_TRUE(w.isVisible());
    // Pending events are delivered before checking that the window is still active.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &w);
  }
  // Not shown yet: the flag is there when the window is made.
  QWidget later;
  // Before show there is no native window; the flag set now must reach it when show creates one.
  clsOnTop().MakeTopMost(&later);
  later.show();
  EXPECT_TRUE(later.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}
