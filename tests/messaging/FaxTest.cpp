// The message-gate account and the fax window against a stand-in of the gate's library that records every
// call: the account read from codeuser, bind, status, user information and unbind with their log; the
// pages submitted one job each, their subjects, destination and send times; the page-file contract; and
// the preparation that prints a document into the page files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "messaging/Fax.h"
#include "messaging/MessageGate.h"
#include "messaging/frmFaxReady.h"
#include "messaging/xroshotMain.h"
#include "platform/print/Printer.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/MyText.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/LoadedMachine.h"
#include "support/ModalWindows.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

// Fixture for the fax tests. Start builds a fresh home folder, loads the gate library from it,
// creates a company catalog and pins the clock and fax globals; TearDown undoes each of these.
// Every test reads what the gate library saw through the fake_gate_* functions that the library
// exports.
class Fax : public testing::Test {
 protected:
  // Each step needs the one before it: the home folder has to be set before the library is copied
  // into it, and the catalog has to exist before the codeuser rows go in.
  void Start(TestEngine engine) {
    // The skip makes Start return at once, so nothing below is set up, and gtest then leaves out
    // the test body.
    if (engine == TestEngine::PostgreSQL && !testing_support::PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL server";
    // The missing-library test points this variable at a folder without the library, so the
    // program's lookup of x_msggate_d goes by this home.
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    gSettingsPath = home.filePath("Setting.ini");
    ASSERT_TRUE(QFile::copy(FAKE_MSGGATE_PATH, home.filePath("x_msggate_d.so")));
    // No suffix is given: QLibrary adds the platform's suffix itself, which finds the
    // x_msggate_d.so copied just above.
    fake.setFileName(home.filePath("x_msggate_d"));
    ASSERT_TRUE(fake.load()) << fake.errorString().toStdString();
    // A failed resolve returns null, and this call would then crash instead of failing the test.
    reinterpret_cast<void (*)()>(fake.resolve("fake_gate_reset"))();
    dbs = std::make_unique<TestDatabases>(engine);
    gCompanyDb = db::Connection::Open(dbs->Create("company"));
    CreateCatalog(*gCompanyDb, "company");
    // Only the row with defuser 1 should become the account. The 'other' row is there so that
    // picking the wrong row shows up as x_user_id "other".
    gCompanyDb->Execute("insert into codeuser (compname, defuser, xroshotid, xroshotpw) values ('본사', 0, 'other', 'x')");
    gCompanyDb->Execute("insert into codeuser (compname, defuser, xroshotid, xroshotpw) values ('베로탄물류', 1, 'faxid', 'faxpw')");
    // Gate() returns shared state that outlives each test, so it is put back to a
    // default-constructed account before every test.
    messaging::Gate() = {};
    // With the clock pinned, the first submit's send time is always the fixed string the tests
    // expect, and the second page's time is exactly 30 seconds later.
    sys::SetClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7)); });
    gFaxRecipientName = "대한물산";
    gFaxDocumentKind = "운송현황";
    // The fax window shows this number in txtDestAddr. The recipient name and document kind end up
    // in each submit's destination and subject fields.
    gFaxNumber = "(02)555-1234";
  }
  void SetUp() override { Start(TestEngine::SQLite); }
  // The forms are unloaded first, and pending events are processed, before the clock, database and
  // globals they may still use are reset.
  void TearDown() override {
    ui::Forms::UnloadAll();
    QCoreApplication::processEvents();
    sys::SetClock({});
    gCompanyDb.reset();
    dbs.reset();
    gSettingsPath.clear();
    gFaxRecipientName.clear();
    gFaxDocumentKind.clear();
    gFaxNumber.clear();
    qunsetenv("VEROTAN_HOME");
  }

  // Resolves an export of the loaded library by name and casts it to the given function type. The
  // caller must pick the right signature; a missing name yields a null pointer.
  template <class F>
  F Fn(const char* name) {
    return reinterpret_cast<F>(fake.resolve(name));
  }
  // The calls the library saw, each as its name and arguments.
  QList<QStringList> Calls() {
    // The library keeps each call as one CP949 string with its fields separated by tabs. Field 0
    // is the call name, as in {"bind", "1", "faxid", ...}.
    QList<QStringList> out;
    const int n = Fn<int (*)()>("fake_gate_call_count")();
    for (int i = 0; i < n; ++i) out << text::FromCp949(Fn<const char* (*)(int)>("fake_gate_call")(i)).split('\t');
    return out;
  }
  QList<QStringList> Submits() {
    QList<QStringList> out;
    for (const QStringList& c : Calls())
      if (c[0] == "submit") out << c;
    return out;
  }
  // Writes a small placeholder file for each page number given. Gaps are allowed, so the
  // page-count rule can be tested, e.g. {1, 2, 4} counts as 2 pages.
  void Pages(const QList<int>& numbers) {
    for (int n : numbers) {
      QFile f(messaging::FaxPageFile(n));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("page");
    }
  }
  // The MorvikFax_ prefix matches the names FaxPageFile produces, such as MorvikFax_1.jpg. Files
  // of any extension count.
  QStringList PageFilesLeft() {
    return QDir(messaging::FaxPageFolder()).entryList({"MorvikFax_*"}, QDir::Files);
  }
  // The window's pause is set to zero before Load. Activated is what makes the window ask the gate
  // for the account, so the account calls come before any click. The window is left for TearDown's
  // UnloadAll.
  xroshotMain* OpenWindow() {
    auto* w = new xroshotMain();
    w->pauseMs = 0;
    w->Load();
    w->show();
    w->Activated();
    return w;
  }

  QTemporaryDir home;
  QLibrary fake;
  std::unique_ptr<TestDatabases> dbs;
  // Records every message box instead of showing it, so tests can read its text and title through
  // LastText and shown.
  testing_support::ScriptedDialogs dialogs;
};

// Runs the account tests once for each database engine. The PostgreSQL run skips itself when no
// server is available.
class FaxAccount : public Fax, public testing::WithParamInterface<TestEngine> {
 protected:
  void SetUp() override { Start(GetParam()); }
};

TEST_P(FaxAccount, TheDefaultRowIsReadAndTheGateAsked) {
  // A padding of 5 makes the library pad the user name. The expected "ABC" shows that the account
  // trims the NULs and blanks.
  Fn<void (*)(int)>("fake_gate_set_user_padding")(5);
  messaging::크로샷로그인();
  const messaging::GateAccount& g = messaging::Gate();
  EXPECT_EQ(g.x_user_id, "faxid");
  EXPECT_EQ(g.x_pro_status, 0);
  EXPECT_EQ(g.x_avail_money, 5000);
  EXPECT_EQ(g.x_user_name, "ABC") << "NULs and blanks trimmed";
  EXPECT_EQ(g.msg_id, 1);
  EXPECT_EQ(g.txtCallback, "01012345678");
  EXPECT_EQ(g.txtUserID, "faxid");
  const QList<QStringList> calls = Calls();
  ASSERT_EQ(calls.size(), 4);
  EXPECT_EQ(calls[0], (QStringList{"bind", "1", "faxid", "faxpw", "xroshot.com", "1", "0", "cb", "cb"}));
  EXPECT_EQ(calls[1], (QStringList{"money_status", "faxid", "xroshot.com", "03030xxxxxxx", "0.0.0.0"}));
  EXPECT_EQ(calls[2], (QStringList{"user_info", "faxid", "xroshot.com", "03030xxxxxxx", "0.0.0.0"}));
  EXPECT_EQ(calls[3], (QStringList{"unbind", "faxid", "faxpw"}));
  EXPECT_EQ(g.txtResult,
            "BIND=faxid BIND 성공\r\n"
            "가입자 프로/파트너 상태조회 성공\r\n"
            "    MAIN_CODE= [100]\r\n    SUB_CODE = [200]\r\n    PRO_STAT = [0]\r\n    AVAIL    = [5000]\r\n"
            "    RESERVED = [300]\r\n"
            "가입자 정보조회 성공\r\n"
            "    PHONE_ID = [0303012345]\r\n    USER_NAME= [ABC]\r\n    NICK_NAME= [nick]\r\n"
            "    MOBILE   = [01012345678]\r\n"
            "UNBIND=faxid UNBIND 성공\r\n");
}

// The three cases run one after another on the same Gate() state, which is why msg_id is set to 7
// beforehand: it proves that a failed bind leaves msg_id alone.
TEST_P(FaxAccount, WhatTheAccountKeepsWhenTheGateSaysNo) {
  // No password on the default row: nothing is asked, nothing logged.
  gCompanyDb->Execute("update codeuser set xroshotpw = '' where defuser = 1");
  messaging::크로샷로그인();
  EXPECT_EQ(messaging::Gate().x_user_id, "");
  EXPECT_EQ(messaging::Gate().x_pro_status, 3);
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_EQ(messaging::Gate().txtResult, "");

  // A bind that fails: its line alone, no unbind, msg_id as it was.
  gCompanyDb->Execute("update codeuser set xroshotpw = 'faxpw' where defuser = 1");
  // With the first flag 0 the bind fails, and the login stops after that single call.
  Fn<void (*)(int, int, int, int)>("fake_gate_set_results")(0, 1, 1, 1);
  messaging::Gate().msg_id = 7;
  messaging::크로샷로그인();
  EXPECT_EQ(messaging::Gate().txtResult, "BIND=faxid BIND 에러\r\n");
  EXPECT_EQ(Calls().size(), 1);
  EXPECT_EQ(messaging::Gate().x_pro_status, 3);
  EXPECT_EQ(messaging::Gate().msg_id, 7);

  // Pro status 2: the boxes stay, msg_id is 1 all the same.
  Fn<void (*)(int, int, int, int)>("fake_gate_set_results")(1, 0, 1, 1);
  Fn<void (*)(int)>("fake_gate_set_pro_status")(2);
  messaging::크로샷로그인();
  EXPECT_EQ(messaging::Gate().x_pro_status, 2);
  EXPECT_EQ(messaging::Gate().txtCallback, "12345");
  EXPECT_EQ(messaging::Gate().txtUserID, "");
  EXPECT_EQ(messaging::Gate().msg_id, 1);
  EXPECT_TRUE(messaging::Gate().txtResult.endsWith("UNBIND=faxid UNBIND 에러\r\n")) << "a failed unbind still sets msg_id";
}

// EngineName gives each instantiation a readable suffix in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, FaxAccount, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

// Page 3 is missing, so the count stops at 2. Both pages are submitted even though the first one
// fails, and the window still reports completion.
TEST_F(Fax, PagesOneTwoAndFourGiveTwoJobs) {
  Pages({1, 2, 4});
  const int results[] = {0, 1};  // the first page fails, the second goes
  Fn<void (*)(const int*, int)>("fake_gate_set_submit_results")(results, 2);
  xroshotMain* w = OpenWindow();
  EXPECT_EQ(w->txtDestAddr->Text(), "(02)555-1234");
  w->cmdSubmit->click();
  const QList<QStringList> submits = Submits();
  ASSERT_EQ(submits.size(), 2);
  EXPECT_EQ(submits[0], (QStringList{"submit", "5", "faxid", "xroshot.com", "03030xxxxxxx", "", "1", "운송현황_페이지1",
                                     "20240305090807", "", "1", "대한물산:(025551234;", "쿠벤도 팩스전송", "1",
                                     messaging::FaxPageFile(1)}));
  EXPECT_EQ(submits[1][6], "2") << "each page its own message number";
  EXPECT_EQ(submits[1][7], "운송현황_페이지2");
  EXPECT_EQ(submits[1][8], "20240305090837") << "30 seconds later, whatever the first page gave";
  EXPECT_EQ(submits[1][14], messaging::FaxPageFile(2));
  EXPECT_EQ(Calls().last()[0], "unbind");
  EXPECT_EQ(w->lblStatus->text(), "팩스전송 완료");
  EXPECT_TRUE(w->cmdSubmit->isEnabled());
  EXPECT_TRUE(PageFilesLeft().isEmpty());
  // The return code kept afterwards is the last submit's, 1, even though an earlier page failed.
  EXPECT_EQ(messaging::Gate().func_Ret_Code, 1);
  // The gate's acknowledgement of the accepted page came from the library's thread to this one.
  QTRY_COMPARE_WITH_TIMEOUT(messaging::GateAcknowledgements().size(), 1, testing_support::kPatienceMs);

  // A second run binds and unbinds again and sends nothing.
  const int before = Calls().size();
  w->cmdSubmit->click();
  const QList<QStringList> calls = Calls().mid(before);
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0][0], "bind");
  EXPECT_EQ(calls[1][0], "unbind");
  EXPECT_EQ(w->lblStatus->text(), "팩스전송 완료");
}

// The 100 files are contiguous, yet FaxPageCount stops at 99, so page 100 is never sent. It is
// still deleted along with the others.
TEST_F(Fax, AHundredPagesGiveNinetyNineJobs) {
  QList<int> all;
  for (int n = 1; n <= 100; ++n) all << n;
  Pages(all);
  EXPECT_EQ(messaging::FaxPageCount(), 99);
  // The ':' and ';' in the name would break the destination list. They become spaces, so
  // "대한:물산;본사" is sent as "대한 물산 본사".
  gFaxRecipientName = "대한:물산;본사";
  OpenWindow()->cmdSubmit->click();
  const QList<QStringList> submits = Submits();
  ASSERT_EQ(submits.size(), 99);
  EXPECT_EQ(submits.last()[7], "운송현황_페이지99");
  EXPECT_EQ(submits.last()[11], "대한 물산 본사:(025551234;") << "the destination list stays well-formed";
  EXPECT_TRUE(PageFilesLeft().isEmpty());
}

// The account reads pro status 2 when the window opens. The click then sends nothing, shows the
// status dialog, and still deletes the pages and sets the completion label.
TEST_F(Fax, NothingIsSubmittedWithoutTheGatesLeave) {
  Pages({1, 2});
  Fn<void (*)(int)>("fake_gate_set_pro_status")(2);
  xroshotMain* w = OpenWindow();
  const int asked = Calls().size();  // the account asked when the window opened
  w->cmdSubmit->click();
  EXPECT_EQ(Calls().size(), asked);
  ASSERT_FALSE(dialogs.shown.isEmpty());
  EXPECT_EQ(dialogs.LastText(), "크로샷 인증과정을 거쳐야 합니다.");
  EXPECT_EQ(dialogs.shown.last().title, "크로샷 프로/파트너 상태");
  EXPECT_TRUE(PageFilesLeft().isEmpty());
  EXPECT_EQ(w->lblStatus->text(), "팩스전송 완료");
}

// The number box filters keystrokes. From "02-55a5)1.2" the '-', 'a' and ')' are dropped, leaving
// "025551.2". The button then checks for a blank number first and the account second, and both
// checks leave the pages in place.
TEST_F(Fax, TheNumberBoxAndTheAccountAreChecked) {
  Pages({1});
  xroshotMain* w = OpenWindow();
  w->txtDestAddr->setFocus();
  w->txtDestAddr->clear();
  QTest::keyClicks(w->txtDestAddr, "02-55a5)1.2");
  EXPECT_EQ(w->txtDestAddr->Text(), "025551.2") << "digits, backspace and '.' only";
  w->txtDestAddr->SetText("   ");
  w->cmdSubmit->click();
  EXPECT_EQ(dialogs.LastText(), "받으시는 분의 팩스번호를 입력해 주세요.");
  messaging::Gate().x_user_pwd.clear();
  w->txtDestAddr->SetText("0255512");
  w->cmdSubmit->click();
  EXPECT_EQ(dialogs.LastText(),
            "크로샷아이디와 비밀번호를 설정하지 않았습니다.\r\n\r\n기초정보의 사용자등록에서 크로샷아이디와 비밀번호를 설정하시기 바랍니다.");
  EXPECT_TRUE(Submits().isEmpty());
  EXPECT_EQ(PageFilesLeft().size(), 1) << "the pages stay for another try";
  w->btnClose->click();
  EXPECT_TRUE(PageFilesLeft().isEmpty()) << "closing the window takes them";
}

// The library file is removed and the home is repointed, so loading fails on submit. The account
// is filled in by hand so that the earlier checks pass, and the button is enabled again
// afterwards.
TEST_F(Fax, AMissingLibraryIsToldPlainly) {
  QFile::remove(home.filePath("x_msggate_d.so"));
  const QString other = home.filePath("elsewhere");
  QDir().mkpath(other);
  qputenv("VEROTAN_HOME", other.toUtf8());
  messaging::Gate().x_user_id = "faxid";
  messaging::Gate().x_user_pwd = "faxpw";
  messaging::Gate().x_pro_status = 0;
  Pages({1});
  xroshotMain* w = OpenWindow();
  w->cmdSubmit->click();
  EXPECT_TRUE(dialogs.LastText().startsWith("팩스 전송 라이브러리(x_msggate_d)를 불러올 수 없습니다.")) << dialogs.LastText().toStdString();
  EXPECT_EQ(PageFilesLeft().size(), 1);
  EXPECT_TRUE(w->cmdSubmit->isEnabled());
}

// ---- the preparation ----

// An opener's print on the current printer: a sheet per entry (landscape when true), each with a black
// inch square in its top-left corner.
void PrintSheets(const QList<bool>& landscape) {
  // In twips 1440 units make one inch, so LineBox(0, 0, 1440, 1440, true) fills a one-inch black
  // square.
  print::Printer& p = print::CurrentPrinter();
  p.SetScaleMode(print::vbTwips);
  for (int i = 0; i < landscape.size(); ++i) {
    // The orientation is set before NewPage, so each new sheet takes its own entry, while the
    // first sheet takes the orientation of entry 0.
    p.SetOrientation(landscape[i] ? print::vbPRORLandscape : print::vbPRORPortrait);
    if (i) p.NewPage();
    p.LineBox(0, 0, 1440, 1440, true);
  }
  p.EndDoc();
}

// A pixel counts as dark when its grey level is below 64 of 255, which separates the black square
// from a white page.
bool Dark(const QImage& page, int x, int y) { return qGray(page.pixel(x, y)) < 64; }

class FaxReady : public Fax {
 protected:
  // The preparation of what `print` prints; the fax window, once up, is read (its page files) and closed,
  // after submitting them when `submit`.
  QList<QImage> Prepare(std::function<void()> print, bool submit = false) {
    QList<QImage> pages;
    senderShown = false;
    // The handler is registered before Open because the window appears during Open. The page files
    // must be read inside the handler, since closing the window deletes them.
    testing_support::WhenShown<xroshotMain>([&](xroshotMain* w) {
      senderShown = true;
      for (int n = 1; n <= messaging::FaxPageCount(); ++n) pages << QImage(messaging::FaxPageFile(n));
      // Checks that no file past kMaxFaxPages was written.
      pastLast = QFile::exists(messaging::FaxPageFile(messaging::kMaxFaxPages + 1));
      EXPECT_EQ(w->txtDestAddr->Text(), "(02)555-1234");
      w->pauseMs = 0;
      if (submit) w->cmdSubmit->click();
      w->btnClose->click();
    });
    frmFaxReady::Open([&](const QString& mode) {
      EXPECT_EQ(mode, "fax");
      print();
    });
    EXPECT_TRUE(senderShown);
    EXPECT_TRUE(PageFilesLeft().isEmpty()) << "the fax window takes the pages along";
    EXPECT_EQ(ui::Forms::FindLoaded<frmFaxReady>(), nullptr);
    return pages;
  }
  bool senderShown = false;
  bool pastLast = false;
};

// Example: for sheets {true, false} both files are 1654x2339 and upright, and only the first is
// turned, so its square lies near its top-right corner.
TEST_F(FaxReady, PagesBecomeGreyscaleFilesTurnedWhenTheFirstIsLandscape) {
  // A4 at the fax's 200 dpi.
  const QSize upright(1654, 2339), lying(2339, 1654);
  const struct {
    QList<bool> sheets;
    QList<QSize> files;
    bool turned;
  } cases[] = {
      {{false, false}, {upright, upright}, false},
      {{true, true}, {upright, upright}, true},
      {{true, false}, {upright, upright}, true},  // each on the first page's canvas
      {{false, true}, {upright, lying}, false},   // the first page decides
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheets.first() ? "landscape first" : "upright first");
    const QList<QImage> pages = Prepare([&] { PrintSheets(c.sheets); });
    ASSERT_EQ(pages.size(), c.files.size());
    for (int i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(pages[i].size(), c.files[i]) << i;
      EXPECT_TRUE(pages[i].isGrayscale()) << i;
    }
    const QImage& first = pages.first();
    // The top edge of a turned page is its right edge: the corner square comes to the top right.
    EXPECT_EQ(Dark(first, 100, 100), !c.turned);
    EXPECT_EQ(Dark(first, first.width() - 100, 100), c.turned);
    EXPECT_FALSE(Dark(first, first.width() / 2, first.height() / 2));
  }
}

// Page 1 is read-only and page 3 is left over from earlier. Only the two freshly printed pages are
// read and submitted, so the stale page 3 is removed before printing.
TEST_F(FaxReady, TheFilesGoToTheGateAndStaleOnesDoNot) {
  Pages({1, 2, 3});
  QFile::setPermissions(messaging::FaxPageFile(1), QFile::ReadOwner);
  gFaxDocumentKind = "거래명세서";
  const QList<QImage> pages = Prepare([] { PrintSheets({false, false}); }, true);
  EXPECT_EQ(pages.size(), 2) << "page 3 of an earlier fax went before printing";
  const QList<QStringList> submits = Submits();
  ASSERT_EQ(submits.size(), 2);
  EXPECT_EQ(submits[0][7], "거래명세서_페이지1");
  EXPECT_EQ(submits[1][14], messaging::FaxPageFile(2));
  EXPECT_EQ(submits[1][11], "대한물산:(025551234;");
}

// 120 printed sheets give exactly 99 files, and the file for page 100 never exists.
TEST_F(FaxReady, ADocumentOf120PagesGives99Files) {
  EXPECT_EQ(Prepare([] { PrintSheets(QList<bool>(120, false)); }).size(), 99);
  EXPECT_FALSE(pastLast);
}

// A print that draws nothing gives no pages, yet the fax window still appears. The recording
// printer then gets no calls during the preparation and is the current printer again once it is
// over.
TEST_F(FaxReady, NothingPrintedStillOpensTheFaxWindow) {
  QList<QImage> pages = Prepare([] {});
  EXPECT_TRUE(pages.isEmpty());
  // The current printer the opener finds afterwards is the program's own again.
  auto recording = print::Printer::Recording();
  print::SetCurrentPrinterForTest(recording.get());
  Prepare([] { PrintSheets({false}); });
  EXPECT_EQ(&print::CurrentPrinter(), recording.get());
  EXPECT_TRUE(recording->Calls().isEmpty());
  print::SetCurrentPrinterForTest(nullptr);
}

// A password of blanks is treated like an empty one. The opener's print is never called, the
// existing page file stays, and no fax window loads.
TEST_F(FaxReady, WithoutAnAccountNothingIsPrinted) {
  for (const char* password : {"   ", ""}) {
    gCompanyDb->Execute("update codeuser set xroshotpw = ? where defuser = 1", {QString(password)});
    Pages({1});
    bool printed = false;
    frmFaxReady::Open([&](const QString&) { printed = true; });
    EXPECT_FALSE(printed);
    EXPECT_EQ(dialogs.LastText(), "팩스를 보내시려면 먼저 크로샷에 가입하신 후 가입하신 아이디를\r\n"
                                  "[코드관리]-[사용자관리]에서 저장해 주셔야 합니다.");
    EXPECT_EQ(PageFilesLeft(), QStringList{"MorvikFax_1.jpg"}) << "no file is touched";
    EXPECT_EQ(ui::Forms::FindLoaded<xroshotMain>(), nullptr);
  }
}

TEST_F(Fax, PageFilesFollowEachOtherFromOne) {
  Pages({1, 2, 3, 5});
  EXPECT_EQ(messaging::FaxPageCount(), 3);
  QFile gif(messaging::FaxPageFile(1, "gif"));
  ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
  gif.close();
  QFile::setPermissions(messaging::FaxPageFile(2), QFile::ReadOwner);  // read-only goes too
  messaging::DeleteFaxPageFiles();
  EXPECT_TRUE(PageFilesLeft().isEmpty());
  EXPECT_EQ(QFile::permissions(messaging::FaxPageFolder()) & (QFile::ReadOther | QFile::ReadGroup), 0);
}

}  // namespace
