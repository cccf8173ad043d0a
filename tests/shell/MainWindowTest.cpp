/*
 * Tests the main window's pure helpers (placement beside the taskbar in twips, background choice,
 * row height, title and version texts, upload figures), then the window itself through
 * MainWindowFixture on each database engine. The window cases seed the company database and
 * Setting.ini, call OpenMain, and read the shared globals such as gUserName, gGridRowHeight and
 * gUploadState. The relayout cases depend on gFormLoading: while it is set, a resize records the
 * new size but fits no screen.
 */
#include <gtest/gtest.h>

#include <QDir>
#include "platform/grid/Spread.h"
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QMdiArea>
#include <QSettings>

#include "MainWindowFixture.h"
#include "shell/MainWindowLayout.h"
#include "shell/frmProg.h"

using mainwin_test::MainWindowFixture;
using testing_support::TestEngine;

namespace {

// ---- placement beside the taskbar ----

struct PlacementCase {
  const char* name;
  QRect available;  // the screen is 1920 x 1080 pixels at 0, 0
  TwipsRect expected;
};

// The screen is 1920 px against 28800 twips, so 15 twips per pixel: a 40 px bottom bar takes 600
// twips off the height (15600), and a 60 px left bar moves x to 900.
TEST(MainWindowPlacement, FollowsTheTaskbarEdge) {
  const QRect screen(0, 0, 1920, 1080);
  const PlacementCase cases[] = {
      {"bottom, 40 px", QRect(0, 0, 1920, 1040), {0, 0, 28800, 15600}},
      {"left, 60 px", QRect(60, 0, 1860, 1080), {900, 0, 28800 - 900, 16200}},
      {"top, 30 px", QRect(0, 30, 1920, 1050), {0, 450, 28800, 16200 - 450}},
      {"right, 50 px", QRect(0, 0, 1870, 1080), {0, 0, 28800 - 750, 16200}},
      {"no taskbar", QRect(0, 0, 1920, 1080), {0, 0, 28800, 16200}},
  };
  for (const auto& c : cases) {
    const QRect bar = TaskbarRect(screen, c.available);
    EXPECT_EQ(PlaceBesideTaskbar(bar, 28800, 16200), c.expected) << c.name;
  }
}

TEST(MainWindowPlacement, ScreenOffsetDoesNotMoveTheBar) {
  // A second monitor to the right of the first: its rectangles are relative to its own corner.
  const QRect screen(1920, 0, 1280, 1024), available(1920, 0, 1280, 984);
  // The second monitor's 40 px bar costs 600 twips of height (19200 / 1280 = 15 per pixel), and
  // its 1920 px offset leaves x at 0.
  EXPECT_EQ(PlaceBesideTaskbar(TaskbarRect(screen, available), 19200, 15360), (TwipsRect{0, 0, 19200, 15360 - 600}));
}

// ---- background ----

TEST(MainWindowBackground, PictureByAspectRatio) {
  // Ratios 1.6 and about 1.78 give picture 102; 1.5 itself and 1.25 give 103.
  EXPECT_EQ(BackgroundPictureFor(1920, 1200), 102);
  EXPECT_EQ(BackgroundPictureFor(1920, 1080), 102);
  EXPECT_EQ(BackgroundPictureFor(1680, 1120), 103);  // exactly 1.5
  EXPECT_EQ(BackgroundPictureFor(1280, 1024), 103);
  EXPECT_EQ(BuiltInBackground(102).size(), QSize(1680, 935));
  EXPECT_EQ(BuiltInBackground(103).size(), QSize(1280, 915));
}

TEST(MainWindowBackground, ModeSetting) {
  const struct {
    const char* text;
    bool stretch;
  } cases[] = {{"True", true}, {"true", true}, {"FALSE", false}, {"False", false}, {"0", false},
               {"-1", true},   {"2", true},    {"", true},         {"zz", true}};
  // Only "false" in any case and "0" turn stretching off; empty, negative and unreadable texts all
  // stretch.
  for (const auto& c : cases) EXPECT_EQ(ParseBackgroundMode(c.text), c.stretch) << c.text;
  // Unstretched, the block is centred only where the client area is the larger.
  EXPECT_EQ(CentredOffset(QSize(1200, 600), QSize(1024, 768)), QPoint(88, 0));
  EXPECT_EQ(CentredOffset(QSize(800, 900), QSize(1024, 768)), QPoint(0, 66));
}

// ---- row height, title, version ----

TEST(MainWindowSettings, GridRowHeight) {
  const struct {
    const char* text;
    int height;
  } cases[] = {{"0", 18}, {"20", 20}, {"", 18}, {"abc", 18}, {" 22 ", 22}, {"18.5", 18}, {"19.5", 20}, {"0.4", 18}};
  // The text is trimmed and rounded with halves going to the even neighbour (18.5 → 18, 19.5 →
  // 20); 0, empty or unreadable input, and 0.4 rounding to 0, all fall back to 18.
  for (const auto& c : cases) EXPECT_EQ(GridRowHeightFromSetting(c.text), c.height) << c.text;
}

TEST(MainWindowSettings, TitleAndVersionTexts) {
  EXPECT_EQ(MainWindowTitle("홍길동"), "베로탄 도르벤  [사용자 : 홍길동]");
  EXPECT_EQ(VersionPaneText("1.0.31"), " 베로탄 도르벤 프로그램 버전 1.0.31");
  // Each part of the version loses its leading zeros, so "01.02.003" shows as 1.2.3.
  EXPECT_EQ(VersionPaneText("01.02.003"), " 베로탄 도르벤 프로그램 버전 1.2.3");
}

// ---- upload progress ----

TEST(MainWindowProgress, FiguresOfOneEvent) {
  // 409600 bytes in 2000 ms is 204 whole bytes per ms; 204 × 1000 / 1024 = 199.21875, rounded to
  // 199.22. The 614400 bytes left at that speed take about 3 s.
  ProgressFigures f = UploadProgress(409600, 1024000, 2000, 0);
  EXPECT_DOUBLE_EQ(f.speedKbps, 199.22);
  EXPECT_EQ(f.total, "1,024,000 Bytes");
  EXPECT_EQ(f.done, "409,600 Bytes");
  EXPECT_EQ(f.left, "614,400 Bytes");
  EXPECT_EQ(f.speed, "199.22 Kbps");
  EXPECT_EQ(f.time, "2 초");
  EXPECT_EQ(f.timeLeft, "3 초");
}

TEST(MainWindowProgress, NoElapsedTimeOrNoSpeedDividesByNothing) {
  // At the very first block no time has passed: the previous speed stays.
  ProgressFigures f = UploadProgress(40960, 1024000, 0, 12.5);
  EXPECT_DOUBLE_EQ(f.speedKbps, 12.5);
  EXPECT_EQ(f.speed, "12.50 Kbps");
  // Fewer bytes than milliseconds give a speed of 0: no time left is shown rather than a division by it.
  f = UploadProgress(100, 1024000, 5000, 0);
  EXPECT_DOUBLE_EQ(f.speedKbps, 0);
  EXPECT_EQ(f.timeLeft, " 초");
  // Below 1 no leading zero is written.
  EXPECT_EQ(FormatSpeed(0.5), ".50");
  EXPECT_EQ(FormatSpeed(199.21875), "199.219");
}

// ---- the window itself ----

class MainWindowScreen : public ::testing::TestWithParam<TestEngine>, public MainWindowFixture {
 protected:
  void SetUp() override {
    // The parameter names the database engine that the case runs on.
    SKIP_WITHOUT_ENGINE(GetParam());
    SetUpMain(GetParam());
  }
  void TearDown() override { TearDownMain(); }
};

TEST_P(MainWindowScreen, LoadSetsTitleUserAndRowHeight) {
  gCompanyDb->Execute("INSERT INTO 로그인 (아이디, 사용자명, 연락처) VALUES ('kim', '김배차', '010-1234-5678')");
  // A row height of "0" falls back to 18.
  WriteIni("옵션", "표높이설정", "0", gSettingsPath);
  OpenMain();
  // The title keeps the sign-in's name: it is set before the users table is read.
  EXPECT_EQ(main->windowTitle(), "베로탄 도르벤  [사용자 : 화주상사]");
  EXPECT_EQ(main->objectName(), "frmMain");
  EXPECT_EQ(gUserName, "김배차");
  EXPECT_EQ(gUserPhone, "010-1234-5678");
  EXPECT_EQ(gGridRowHeight, 18);
  // Hidden objects other screens use are there and never visible.
  ASSERT_NE(main->spp, nullptr);
  EXPECT_FALSE(main->spp->isVisible());
  EXPECT_EQ(main->txtCallback->text(), "12345");
  EXPECT_EQ(main->사업자번호필터->Maxlength(), 13);
  EXPECT_EQ(main->우편번호필터->Maxlength(), 8);
  EXPECT_EQ(main->전화번호필터->TextType(), ui::kTextPhone);
}

// With no 로그인 row for the user, the sign-in's name and phone stay as they were.
TEST_P(MainWindowScreen, UserWithoutRowKeepsSignInValues) {
  gUserPhone = "02-000-0000";
  WriteIni("옵션", "표높이설정", "20", gSettingsPath);
  OpenMain();
  EXPECT_EQ(gUserName, "화주상사");
  EXPECT_EQ(gUserPhone, "02-000-0000");
  EXPECT_EQ(gGridRowHeight, 20);
}

TEST_P(MainWindowScreen, NoCompanyDatabaseStillOpens) {
  gCompanyDb.reset();
  OpenMain();
  EXPECT_EQ(main->windowTitle(), "베로탄 도르벤  [사용자 : 화주상사]");
  EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_P(MainWindowScreen, ClosingEndsTheProgramWithoutAsking) {
  OpenMain();
  // Closing must call the program's end exactly once and show no confirmation.
  main->close();
  EXPECT_EQ(endCalls, 1);
  EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_P(MainWindowScreen, BackgroundFillsTheClientArea) {
  OpenMain();
  const QBrush bg = main->ClientArea()->background();
  EXPECT_EQ(bg.texture().size(), main->ClientArea()->viewport()->size());
  main->resize(900, 650);
  // The viewport only takes its new size once the resize event is processed; only then is the
  // texture rebuilt to match.
  QApplication::processEvents();
  EXPECT_EQ(main->ClientArea()->background().texture().size(), main->ClientArea()->viewport()->size());
}

// A screen that counts the relayout's calls.
class CountingScreen : public ui::Form {
 public:
  explicit CountingScreen(const QString& name) : ui::Form(name) {}
  void Form_Resize() override { ++calls; }
  int calls = 0;
};

TEST_P(MainWindowScreen, RelayoutFitsOpenScreensOnlyWhenSizeChangedAndNothingLoads) {
  OpenMain();
  auto* a = new CountingScreen("frmA");
  auto* b = new CountingScreen("frmB");
  a->Load();
  b->Load();
  main->resize(900, 600);
  QApplication::processEvents();
  EXPECT_EQ(a->calls, 1);
  EXPECT_EQ(b->calls, 1);
  // Same size again: nothing to fit.
  main->RelayoutScreens();
  EXPECT_EQ(a->calls, 1);
  // While a screen loads nothing is fitted, and the size is recorded all the same.
  gFormLoading = true;
  main->resize(850, 600);
  QApplication::processEvents();
  EXPECT_EQ(a->calls, 1);
  gFormLoading = false;
  main->RelayoutScreens();
  EXPECT_EQ(a->calls, 1);
  main->resize(820, 600);
  QApplication::processEvents();
  EXPECT_EQ(a->calls, 2);
  EXPECT_EQ(b->calls, 2);
}

// A screen that loads and activates as the client-area screens do.
class ActivatingScreen : public CountingScreen {
 public:
  using CountingScreen::CountingScreen;
  int activations = 0;

 protected:
  // Only Form_Activate clears the flag. If PlaceScreen did not activate the screen, gFormLoading
  // would stay set and block every later relayout.
  void Form_Load() override { gFormLoading = true; }
  void Form_Activate() override {
    ++activations;
    gFormLoading = false;
  }
};

TEST_P(MainWindowScreen, ScreenPlacedInTheClientAreaIsActivatedSoTheRelayoutGoesOn) {
  OpenMain();
  main->show();
  auto* a = new ActivatingScreen("frmA");
  main->PlaceScreen(a);
  QApplication::processEvents();
  EXPECT_EQ(a->activations, 1);
  EXPECT_FALSE(gFormLoading);
  const int before = a->calls;
  // The window shrinks so its size differs from the recorded one and a fit is due.
  main->resize(main->width() - 40, main->height() - 30);
  QApplication::processEvents();
  EXPECT_GT(a->calls, before);
  // A second screen, then back to the first: each activation is told to its own screen.
  auto* b = new ActivatingScreen("frmB");
  main->PlaceScreen(b);
  QApplication::processEvents();
  EXPECT_EQ(b->activations, 1);
  // Bringing a back activates it a second time; b's count is untouched.
  main->PlaceScreen(a);
  QApplication::processEvents();
  EXPECT_EQ(a->activations, 2);
  a->Unload();
  b->Unload();
}

TEST_P(MainWindowScreen, CallerIdPaneToggles) {
  Grant({"frm배차일보"});
  OpenMain();
  // Builds the menus and status bar, with frm배차일보 granted; pane 101 is the caller-id pane.
  main->메뉴설정신형();
  QLabel* cid = main->Pane(101);
  ASSERT_NE(cid, nullptr);
  EXPECT_EQ(cid->text(), "CID 꺼짐");
  // A click on another pane leaves the caller-id text alone; each click on 101 toggles it between
  // off and getting ready.
  main->StatusBar_PaneClick(0);
  EXPECT_EQ(cid->text(), "CID 꺼짐");
  main->StatusBar_PaneClick(101);
  EXPECT_EQ(cid->text(), "CID 작동 준비중");
  main->StatusBar_PaneClick(101);
  EXPECT_EQ(cid->text(), "CID 꺼짐");
}

TEST_P(MainWindowScreen, ProgressWindowShowsTheTransfer) {
  OpenMain();
  // The start is set 2000 ms back, as in FiguresOfOneEvent; the real elapsed time varies, so only
  // the speed's unit is checked.
  gUploadStartTime = double(TickCount() - 2000);
  main->mFTP_FileTransferProgress(409600, 1024000);
  frmProg* p = main->ProgressWindow();
  EXPECT_EQ(p->ProgressBar1->maximum(), 1024000);
  EXPECT_EQ(p->ProgressBar1->value(), 409600);
  EXPECT_EQ(p->lbCelkem->text(), "1,024,000 Bytes");
  EXPECT_EQ(p->lbFar->text(), "409,600 Bytes");
  EXPECT_EQ(p->lbLeft->text(), "614,400 Bytes");
  EXPECT_TRUE(p->lbSpeed->text().endsWith(" Kbps"));
  gUploadState = 0;
  // The progress window's button sets gUploadState to 2.
  p->Command1->click();
  EXPECT_EQ(gUploadState, 2);
}

// Each TEST_P above runs once on SQLite and once on PostgreSQL, and EngineName labels the two
// runs.
INSTANTIATE_TEST_SUITE_P(Engines, MainWindowScreen, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
