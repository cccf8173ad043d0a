/*
 * These tests drive the main window's command dispatcher by calling CommandBars_Execute with a
 * command id, then check which forms load, where they sit (a tab in the MDI client area, a window
 * of their own, or an owned popup), which dialogs appear, and whether the main window stays
 * enabled. The Dispatch fixture opens the main window over SQLite with every right granted.
 * OnDemandUpdate adds a fake HTTP server that publishes an updater, its checksum file and a
 * signature. Its tests check that only a signed, matching download is saved and started, and that
 * the program then ends.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "MainWindowFixture.h"
#include "UpdateSigner.h"
#include "support/UrlCatcher.h"
#include "shell/Screens.h"
#include "shell/Updater.h"
#include "support/FakeHttpServer.h"

using mainwin_test::MainWindowFixture;
using testing_support::FakeHttpServer;
using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::TestEngine;

namespace {

class Dispatch : public ::testing::Test, public MainWindowFixture {
 protected:
  // Rights are granted before the main window opens. The permission test later revokes some of
  // them in the company database, and the commands honor that revocation when they run.
  void SetUp() override {
    SetUpMain(TestEngine::SQLite);
    GrantAll();
    OpenMain();
  }
  void TearDown() override { TearDownMain(); }

  // True when the screen fills the client area at its top-left corner and is the active tab.
  ::testing::AssertionResult PlacedOverClientArea(const QString& name) {
    // The checks run in order and the first one that fails is reported: loaded, hosted in a
    // subwindow, placed over the client area, in front, visible. Both rectangles must match. With
    // an 800x600 viewport, the subwindow and the form must each be exactly (0,0,800,600).
    ui::Form* s = ui::Forms::Find(name);
    if (!s) return ::testing::AssertionFailure() << name.toStdString() << " is not loaded";
    QMdiSubWindow* sub = main->SubWindowOf(s);
    if (!sub) return ::testing::AssertionFailure() << name.toStdString() << " is not in the client area";
    const QSize client = main->ClientArea()->viewport()->size();
    if (sub->geometry() != QRect(QPoint(0, 0), client) || s->geometry() != QRect(QPoint(0, 0), client))
      return ::testing::AssertionFailure() << name.toStdString() << " at " << sub->geometry().x() << "," << sub->geometry().y()
                                           << " size " << s->width() << "x" << s->height() << ", client "
                                           << client.width() << "x" << client.height();
    if (main->ClientArea()->activeSubWindow() != sub) return ::testing::AssertionFailure() << name.toStdString() << " is not in front";
    if (!s->isVisible()) return ::testing::AssertionFailure() << name.toStdString() << " is hidden";
    return ::testing::AssertionSuccess();
  }

  // Several transport views share the frm운송현황 form and differ only by caption, so counting by
  // caption tells one view's windows from another's.
  int WindowsCaptioned(const QString& caption) {
    int n = 0;
    for (ui::Form* f : ui::Forms::Loaded())
      if (f->objectName() == "frm운송현황" && f->Caption() == caption) ++n;
    return n;
  }
};

TEST_F(Dispatch, ScreenCommandsPlaceTheirScreenOverTheClientArea) {
  const struct {
    int id;
    const char* screen;
  } cases[] = {{1001, "frm배차일보"},     {1002, "frm거래처등록"},   {1003, "frm차량등록"},
               {1201, "frm거래명세서"},   {1202, "frm거래관리대장"}, {1301, "frm세금계산서"},
               {1302, "frm전자세금계산서"}, {1401, "frm거래대금처리"}, {1402, "frm거래대금조회"},
               {1403, "frm수불현황"},     {1404, "frm일일재무현황"}, {1701, "frm주선사등록"},
               {1702, "frm사용자등록"},   {1801, "frm화물정보입력"}, {1802, "frm회원차량등록"},
               {1805, "frm화주오더조회"}, {1807, "frm적립금관리"},   {1808, "frm포인트조회"}};
  // No screen is closed between commands, so every screen stays loaded and the client area ends up
  // with one tab per case.
  for (const auto& c : cases) {
    main->CommandBars_Execute(c.id);
    EXPECT_TRUE(PlacedOverClientArea(c.screen)) << c.id;
  }
  // Choosing a command again re-places its screen, brought back to the front, without a second window.
  ui::Form* report = ui::Forms::Find("frm배차일보");
  // The tab is moved and shrunk first, so the next command must restore the full client-area
  // geometry rather than find it already in place.
  main->SubWindowOf(report)->setGeometry(40, 30, 200, 100);
  main->CommandBars_Execute(1001);
  EXPECT_TRUE(PlacedOverClientArea("frm배차일보"));
  EXPECT_EQ(ui::Forms::Find("frm배차일보"), report);
  // The count still equals the number of cases, so running 1001 a second time reused the existing
  // tab.
  EXPECT_EQ(main->ClientArea()->subWindowList().size(), int(std::size(cases)));
  EXPECT_EQ(report->windowTitle(), "배차일보");
  // Closing its tab unloads the screen; the command loads it anew.
  main->SubWindowOf(report)->close();
  // Closing defers the widget's deletion; flushing DeferredDelete lets the unload finish before
  // Find is asked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ui::Forms::Find("frm배차일보"), nullptr);
  main->CommandBars_Execute(1001);
  EXPECT_TRUE(PlacedOverClientArea("frm배차일보"));
}

TEST_F(Dispatch, ARegisteredScreenReplacesThePlaceholder) {
  struct Report : ui::Form {
    Report() : ui::Form("frm배차일보", "배차일보") {}
  };
  // Registering a factory under the screen's name makes the command build that class instead of
  // the placeholder. The registration is removed at the end of the test.
  shell::RegisterScreen("frm배차일보", [] { return new Report; });
  main->CommandBars_Execute(1001);
  EXPECT_NE(dynamic_cast<Report*>(ui::Forms::Find("frm배차일보")), nullptr);
  shell::UnregisterScreen("frm배차일보");
}

// Command 1101 keeps a single window: a second run only brings it forward, and gTransportAllView
// holds it until it is unloaded.
TEST_F(Dispatch, AllTransportsViewOpensOnce) {
  main->CommandBars_Execute(1101);
  main->CommandBars_Execute(1101);
  EXPECT_EQ(WindowsCaptioned("전체운송내역조회"), 1);
  ASSERT_TRUE(gTransportAllView);
  // The holder is typed as a QWidget (see data() below), so it is cast to reach the form.
  auto* view = dynamic_cast<ui::Form*>(gTransportAllView.data());
  EXPECT_TRUE(PlacedOverClientArea("frm운송현황"));
  // Once closed, the command opens a new one.
  view->Unload();
  EXPECT_FALSE(gTransportAllView);
  main->CommandBars_Execute(1101);
  EXPECT_EQ(WindowsCaptioned("전체운송내역조회"), 1);
  EXPECT_TRUE(gTransportAllView);
  EXPECT_NE(gTransportAllView.data(), view);
}

// Command 1103 opens a fresh window on each run, and gTransportForwarderView points at the newest
// one.
TEST_F(Dispatch, ForwarderViewOpensANewWindowEachTime) {
  main->CommandBars_Execute(1103);
  QWidget* first = gTransportForwarderView.data();
  main->CommandBars_Execute(1103);
  QWidget* second = gTransportForwarderView.data();
  EXPECT_EQ(WindowsCaptioned("주선사운송내역"), 2);
  EXPECT_NE(first, second);
  // Closing the older window leaves the holder with the newer one.
  dynamic_cast<ui::Form*>(first)->Unload();
  EXPECT_EQ(gTransportForwarderView.data(), second);
  dynamic_cast<ui::Form*>(second)->Unload();
  EXPECT_FALSE(gTransportForwarderView);
  // Each of the other transport commands opens one window and fills its own holder.
  main->CommandBars_Execute(1102);
  main->CommandBars_Execute(1104);
  main->CommandBars_Execute(1105);
  EXPECT_EQ(WindowsCaptioned("거래처운송내역"), 1);
  EXPECT_EQ(WindowsCaptioned("등록차량운송내역"), 1);
  EXPECT_EQ(WindowsCaptioned("기타차량운송내역"), 1);
  EXPECT_TRUE(gTransportClientView && gTransportVehicleView && gTransportOtherView);
}

TEST_F(Dispatch, ExitAsksFirst) {
  // msgAnswers supplies the fake dialog's answers. endCalls counts calls to the program's end
  // routine, which is reached only after a Yes.
  dialogs->msgAnswers = {ui::vbNo};
  main->CommandBars_Execute(999);
  ASSERT_EQ(dialogs->shown.size(), 1);
  EXPECT_EQ(dialogs->shown[0].text, "프로그램을 종료하시겠습니까?");
  EXPECT_EQ(dialogs->shown[0].style, ui::vbYesNo | ui::vbQuestion);
  EXPECT_EQ(dialogs->shown[0].title, "베로탄 도르벤");
  EXPECT_EQ(endCalls, 0);
  EXPECT_TRUE(main->isVisible());
  dialogs->msgAnswers = {ui::vbYes};
  main->CommandBars_Execute(999);
  EXPECT_EQ(endCalls, 1);
}

TEST_F(Dispatch, CommandsWithoutAnEntryChangeNothing) {
  // Each of these ids is run with nothing mapped to it. Afterwards no form may be loaded, no
  // dialog shown, and the main window must stay enabled.
  for (int id : {0, 1, 2, 3, 4, 6, 7, 8, 9, 901, 1406, 1503, 1504, 1505, 1601, 1602, 1603, 1700, 1803, 1804})
    main->CommandBars_Execute(id);
  EXPECT_TRUE(ui::Forms::Loaded().isEmpty());
  EXPECT_TRUE(dialogs->shown.isEmpty());
  EXPECT_TRUE(main->isEnabled());
}

TEST_F(Dispatch, SettingsWindowsDisableTheMainWindowUntilTheyClose) {
  struct Settings : ui::Form {
    explicit Settings(const QString& name) : ui::Form(name, QStringLiteral("설정")) {}
  };
  // The lambda captures name by value, so each factory builds a form with its own name.
  for (const QString name : {"frm회선관리", "pop전자세금계산서관리"})
    shell::RegisterScreen(name, [name] { return new Settings(name); });
  // Commands 1501 and 5 both open frm회선관리, and 1703 opens the e-tax popup. A registered settings
  // form is a top-level window that disables the main window until it closes.
  for (int id : {1501, 5, 1703}) {
    main->CommandBars_Execute(id);
    const QString name = id == 1703 ? "pop전자세금계산서관리" : "frm회선관리";
    ui::Form* popup = ui::Forms::Find(name);
    ASSERT_NE(popup, nullptr) << id;
    EXPECT_FALSE(main->isEnabled()) << id;
    EXPECT_TRUE(popup->isVisible() && popup->isEnabled()) << id;
    EXPECT_TRUE(popup->isWindow()) << id;
    popup->close();
    EXPECT_TRUE(main->isEnabled()) << id;
  }
  for (const QString name : {"frm회선관리", "pop전자세금계산서관리"}) shell::UnregisterScreen(name);
  // The caller-id console is shown owned, without disabling anything.
  main->CommandBars_Execute(1502);
  ASSERT_NE(ui::Forms::Find("popCID큰창"), nullptr);
  EXPECT_TRUE(main->isEnabled());
}

// With no factory registered, the same settings commands load a PlaceholderScreen. A placeholder
// never disables the main window, and each case closes it one way: the cmd닫기 button, Escape, or
// the window frame.
TEST_F(Dispatch, PlaceholdersNeverDisableTheMainWindowAndAlwaysClose) {
  // Owned windows (the settings not built yet) and a screen over the client area, closed each way.
  const struct {
    int id;
    const char* name;
    const char* how;
  } cases[] = {{1501, "frm회선관리", "button"}, {5, "frm회선관리", "escape"},
               {1703, "pop전자세금계산서관리", "frame"}, {1202, "frm거래관리대장", "escape"},
               {1202, "frm거래관리대장", "button"}};
  for (const auto& c : cases) {
    main->CommandBars_Execute(c.id);
    auto* placeholder = dynamic_cast<shell::PlaceholderScreen*>(ui::Forms::Find(c.name));
    ASSERT_NE(placeholder, nullptr) << c.id;
    EXPECT_TRUE(main->isEnabled()) << c.id;
    EXPECT_TRUE(placeholder->isVisible()) << c.id;
    const QString how = c.how;
    if (how == "button") {
      auto* close = placeholder->findChild<QPushButton*>("cmd닫기");
      ASSERT_NE(close, nullptr);
      EXPECT_EQ(close->text(), "닫기");
      QTest::mouseClick(close, Qt::LeftButton);
    } else if (how == "escape") {
      // Escape goes to the focused child if there is one, so the key is sent where a user's key
      // press would land.
      QTest::keyClick(placeholder->focusWidget() ? placeholder->focusWidget() : placeholder, Qt::Key_Escape);
    } else {
      placeholder->close();
    }
    EXPECT_EQ(ui::Forms::Find(c.name), nullptr) << c.id << " " << c.how;
    EXPECT_TRUE(main->isEnabled()) << c.id;
    // Pending deletions are flushed before the next case, which may open the same screen again;
    // 1202 appears twice.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(Dispatch, ShipperOrderScreenIsAWindowOfItsOwnOverTheClientArea) {
  // Command 1806 opens a top-level window, not an MDI tab, sized like the client area's viewport.
  main->CommandBars_Execute(1806);
  ui::Form* s = ui::Forms::Find("frm화주오더등록");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isWindow());
  EXPECT_EQ(main->SubWindowOf(s), nullptr);
  EXPECT_EQ(s->size(), main->ClientArea()->viewport()->size());
}

TEST_F(Dispatch, HomePageOpensInTheDefaultBrowser) {
  UrlCatcher catcher;
  // UrlCatcher takes over the http scheme, so the URL is recorded instead of opening a browser.
  // The handler is removed before the assertions.
  QDesktopServices::setUrlHandler("http", &catcher, "open");
  // Without a home page set there is nothing to open.
  main->CommandBars_Execute(1706);
  // With no home page in the settings, the command shows only a failure message.
  EXPECT_EQ(dialogs->Texts(), (QStringList{"웹 페이지를 열지 못했습니다."}));
  WriteIni("서버", "홈페이지", "http://127.0.0.1:9/home", gSettingsPath);
  main->CommandBars_Execute(1706);
  QDesktopServices::unsetUrlHandler("http");
  EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl("http://127.0.0.1:9/home")}));
  // Still one dialog in total: the second run opened the URL without another message.
  EXPECT_EQ(dialogs->shown.size(), 1);
}

TEST_F(Dispatch, CommandWithoutTheViewRightOpensNothing) {
  // This revokes the view right for the menus behind 1001, 1705, 1501 and 5, and 1101. The update
  // command checks the right before it asks its question, so no dialog appears at all.
  gCompanyDb->Execute("UPDATE 메뉴권한설정 SET 조회 = 0 WHERE 메뉴아이디 IN ('frm배차일보', 'frm업데이트', 'frm회선관리', "
                      "'frm기간별운송현황')");
  for (int id : {1001, 1705, 1501, 5, 1101}) main->CommandBars_Execute(id);
  EXPECT_EQ(ui::Forms::Find("frm배차일보"), nullptr);
  EXPECT_EQ(ui::Forms::Find("frm회선관리"), nullptr);
  EXPECT_TRUE(gTransportAllView.isNull());
  EXPECT_TRUE(main->ClientArea()->subWindowList().isEmpty());
  EXPECT_TRUE(dialogs->shown.isEmpty());  // not even the update question
  EXPECT_TRUE(main->isEnabled());
  // Another user's right does not count; the right given back opens the screen.
  gCompanyDb->Execute("UPDATE 메뉴권한설정 SET 아이디 = 'lee' WHERE 메뉴아이디 = 'frm차량등록'");
  main->CommandBars_Execute(1003);
  EXPECT_EQ(ui::Forms::Find("frm차량등록"), nullptr);
  gCompanyDb->Execute("UPDATE 메뉴권한설정 SET 조회 = 1 WHERE 메뉴아이디 = 'frm배차일보'");
  main->CommandBars_Execute(1001);
  EXPECT_TRUE(PlacedOverClientArea("frm배차일보"));
  // The exit command carries no right of its own.
  dialogs->msgAnswers = {ui::vbNo};
  main->CommandBars_Execute(999);
  EXPECT_EQ(dialogs->LastText(), "프로그램을 종료하시겠습니까?");
}

// ---- the on-demand update ----

class OnDemandUpdate : public Dispatch {
 protected:
  // The update folder with the updater, its checksum file and that file's signature (a null array is
  // not published); the signing key is set in Setting.ini.
  void Serve(const QByteArray& updater, const QByteArray& checksum, const QByteArray& signature) {
    // Files are matched by the end of the path. A null array yields a 404, while an empty but
    // non-null body such as "" is served as an empty file.
    server = std::make_unique<FakeHttpServer>([updater, checksum, signature](const HttpRequest& r) {
      HttpResponse res;
      QByteArray body;
      if (r.path.endsWith(".exe")) body = updater;
      else if (r.path.endsWith(".exe.sha256")) body = checksum;
      else if (r.path.endsWith(".exe.sha256.sig")) body = signature;
      if (body.isNull()) res.status = 404;
      res.body = body;
      return res;
    });
    // The server, the public key and the updater's name and argument are set here, as if the
    // start-up check had provided them.
    WriteIni("서버", "업데이트서버", server->Url(""), gSettingsPath);
    WriteIni("서버", "업데이트서명키", signer.PublicKeyText(), gSettingsPath);
    gUpdaterFileName = "up.exe";
    gUpdaterArgument = "x";
  }
  // This overload signs the checksum with the fixture's own key, so the signature is valid.
  void Serve(const QByteArray& updater, const QByteArray& checksum) { Serve(updater, checksum, signer.Sign(checksum)); }
  // Nothing ran if no process was started, the end routine was not called, and neither the saved
  // updater nor its partial .download file exists in the home folder.
  bool NothingRan() {
    return started.isEmpty() && endCalls == 0 && !QFile::exists(QDir(home.path()).filePath("up.exe")) &&
           !QFile::exists(QDir(home.path()).filePath("up.exe.download"));
  }
  UpdateSigner signer;
  std::unique_ptr<FakeHttpServer> server;
};

TEST_F(OnDemandUpdate, SignedMatchingChecksumStartsTheUpdaterAndEnds) {
  const QByteArray body = "updater program";
  Serve(body, UpdateSigner::ChecksumFile(body, "up.exe"));
  main->CommandBars_Execute(1705);
  EXPECT_EQ(dialogs->Texts(), (QStringList{"도르벤을 최신 버전으로 업데이트 하시겠습니까?"}));
  const QString folder = server->Url("/autoup/%EB%B2%A0%EB%A1%9C%ED%83%84%EB%B0%B0%EC%B0%A8/");
  // The updater is started from the home folder, with the update folder's URL followed by the
  // argument, and with the program's executable name.
  EXPECT_EQ(started, (QStringList{QDir(home.path()).filePath("up.exe"), folder + "x", "도르벤.exe"}));
  QFile f(QDir(home.path()).filePath("up.exe"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), body);
  EXPECT_EQ(endCalls, 1);
  QStringList paths;
  for (const auto& r : server->Requests()) paths << QString::fromUtf8(r.path);
  // The updater was fetched from the server's update folder.
  EXPECT_TRUE(paths.contains("/autoup/%EB%B2%A0%EB%A1%9C%ED%83%84%EB%B0%B0%EC%B0%A8/up.exe"));
}

// Every case is refused after the question, so each case shows exactly two dialogs: the question,
// then the reason.
TEST_F(OnDemandUpdate, MissingKeyMissingOrForeignSignatureAndBadChecksumAreRefusedAndTold) {
  const QByteArray body = "tampered program";
  const QByteArray good = UpdateSigner::ChecksumFile(body, "up.exe");
  const QByteArray wrong = UpdateSigner::ChecksumFile("the real program", "up.exe");
  UpdateSigner other;
  const QString refused = "업데이트 파일을 확인할 수 없어 업데이트하지 않았습니다.\r\n관리자에게 문의하세요.";
  const struct {
    const char* what;
    QByteArray checksum, signature;
    bool key;
    QString message;
  } cases[] = {
      {"no key", good, signer.Sign(good), false,
       "업데이트 서명키가 설정되어 있지 않아 업데이트하지 않았습니다.\r\n관리자에게 문의하세요."},
      {"no signature", good, QByteArray(), true, refused},
      {"another key's signature", good, other.Sign(good), true, refused},
      {"file that does not match its checksum", wrong, signer.Sign(wrong), true, refused},
  };
  for (const auto& c : cases) {
    // Each Serve call replaces the previous server and rewrites the key. The no-key case then
    // blanks the key after Serve has written it.
    Serve(body, c.checksum, c.signature);
    if (!c.key) WriteIni("서버", "업데이트서명키", "", gSettingsPath);
    dialogs->shown.clear();
    main->CommandBars_Execute(1705);
    ASSERT_EQ(dialogs->shown.size(), 2) << c.what;
    EXPECT_EQ(dialogs->shown[1].text, c.message) << c.what;
    EXPECT_TRUE(NothingRan()) << c.what;
  }
}

TEST_F(OnDemandUpdate, NoAnswerOrNoFileNameFetchNothing) {
  // The checksum file is empty but still published, so no request failing with a 404 can explain
  // the outcome.
  Serve("program", "");
  // "No" stops before anything is fetched.
  dialogs->msgAnswers = {ui::vbNo};
  main->CommandBars_Execute(1705);
  EXPECT_TRUE(server->Requests().isEmpty());
  // Without an updater name from the start-up check nothing is fetched.
  gUpdaterFileName.clear();
  main->CommandBars_Execute(1705);
  EXPECT_TRUE(server->Requests().isEmpty());
  EXPECT_EQ(dialogs->LastText(), "업데이트 정보를 받지 못했습니다.\r\n잠시 후 다시 시도하세요.");
  // A name that tries to leave the program folder is refused.
  gUpdaterFileName = "../evil.exe";
  main->CommandBars_Execute(1705);
  EXPECT_TRUE(server->Requests().isEmpty());
  EXPECT_EQ(dialogs->LastText(), "업데이트 파일 이름이 올바르지 않습니다.");
  EXPECT_TRUE(NothingRan());
}

}  // namespace
