/*
 * Tests the remote-support web view, a spare web child window and the recalculation panel, each
 * shown inside a main window opened over SQLite with every right granted. Each test builds a form,
 * places it in the main window's MDI client area, then checks its address, its layout and its
 * closing. Layout is checked in pixels converted from twips with ui::Px. The support address is
 * read from the update server entry of the settings file, so tests write that entry before
 * creating the view. The fixture's dialogs record every message, and the one test that runs
 * JavaScript in a page is skipped where the browser engine cannot load pages.
 */
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "MainWindowFixture.h"
#include "shell/WebViews.h"
#include "support/LoadedMachine.h"

using mainwin_test::MainWindowFixture;
using testing_support::TestEngine;

namespace {

// SetUp opens the main window over SQLite after granting every right; TearDown closes it.
class WebViews : public ::testing::Test, public MainWindowFixture {
 protected:
  void SetUp() override {
    SetUpMain(TestEngine::SQLite);
    GrantAll();
    OpenMain();
  }
  void TearDown() override { TearDownMain(); }
};

// Without a server setting the view loads with an empty address and a message that has no error
// number; a server value with a trailing slash is joined to support/default.html without a doubled
// slash.
TEST_F(WebViews, SupportPageAddressFollowsTheServerSetting) {
  // No server set: the view stays without a page and says that no server is set (no error number).
  auto* web = new frmWebBrowser();
  main->PlaceScreen(web);
  ASSERT_EQ(dialogs->shown.size(), 1);
  EXPECT_TRUE(dialogs->shown[0].text.startsWith("원격지원 서버가 설정되어 있지 않습니다.")) << dialogs->LastText().toStdString();
  EXPECT_FALSE(dialogs->shown[0].text.contains("에러번호"));
  EXPECT_TRUE(web->WB->url().isEmpty());
  EXPECT_TRUE(web->IsLoaded());
  WriteIni("서버", "업데이트서버", "http://127.0.0.1:8080/", gSettingsPath);
  EXPECT_EQ(SupportPageUrl(), QUrl("http://127.0.0.1:8080/support/default.html"));
}

// A view created with false gets its caption, the support address, no context menu and the
// noMenuNoSelect script; the layout then tracks the client area after a resize.
TEST_F(WebViews, SupportViewFillsTheClientAreaWithCloseButtonAtItsPlace) {
  WriteIni("서버", "업데이트서버", "http://127.0.0.1:9", gSettingsPath);
  auto* web = new frmWebBrowser(false);
  main->PlaceScreen(web);
  EXPECT_EQ(web->Caption(), "원격지원요청");
  EXPECT_EQ(web->requestedUrl, QUrl("http://127.0.0.1:9/support/default.html"));
  EXPECT_EQ(web->WB->contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_FALSE(web->WB->page()->scripts().find("noMenuNoSelect").isEmpty());
  // After the main window shrinks, the relayout fits the view and the button keeps 400 twips to the right
  // edge and 160 twips from the top.
  main->resize(760, 520);
  // Lets the relayout triggered by the resize run before sizes are read.
  QApplication::processEvents();
  const QSize client = main->ClientArea()->viewport()->size();
  EXPECT_EQ(web->size(), client);
  EXPECT_EQ(web->SSPanel1->size(), client);
  QPushButton* close = web->cmdArr[3];
  EXPECT_EQ(close->text(), "  닫기");
  EXPECT_EQ(close->x(), client.width() - close->width() - ui::Px(400));
  EXPECT_EQ(close->y(), ui::Px(160));
  // The browser's own frame lies outside the panel.
  EXPECT_EQ(web->WB->geometry(), QRect(-2, -2, client.width() + 4, client.height() + 4));
  // Other elements of the button array do nothing; element 3 closes the view.
  web->cmdArr_Click(0);
  // Button elements other than 3 leave the view open.
  EXPECT_TRUE(web->IsLoaded());
  close->click();
  // Once closed, the form is no longer found by name.
  EXPECT_EQ(ui::Forms::Find("frmWebBrowser"), nullptr);
}

// Command 1704 opens the support view; running it again activates the same view instead of making
// a second one, and after the view is closed it opens a new view.
TEST_F(WebViews, RemoteSupportCommandOpensOneViewAndAgainAfterClosing) {
  WriteIni("서버", "업데이트서버", "http://127.0.0.1:9", gSettingsPath);
  main->CommandBars_Execute(1704);
  auto* web = dynamic_cast<frmWebBrowser*>(ui::Forms::Find("frmWebBrowser"));
  ASSERT_NE(web, nullptr);
  main->CommandBars_Execute(1704);
  EXPECT_EQ(ui::Forms::Find("frmWebBrowser"), web);
  EXPECT_EQ(main->ClientArea()->activeSubWindow(), main->SubWindowOf(web));
  EXPECT_EQ(web->WB->url(), QUrl("http://127.0.0.1:9/support/default.html"));
  web->cmdArr[3]->click();
  // Flushes pending deferred deletions so that the closed view is gone before the command runs
  // again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  main->CommandBars_Execute(1704);
  auto* again = dynamic_cast<frmWebBrowser*>(ui::Forms::Find("frmWebBrowser"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->WB->url(), QUrl("http://127.0.0.1:9/support/default.html"));
}

// Loads a small page and dispatches cancellable contextmenu and selectstart events to show that
// the page's handlers cancel both.
TEST_F(WebViews, PageGetsNoContextMenuAndNoSelection) {
  auto* web = new frmWebBrowser(false);
  main->PlaceScreen(web);
  QSignalSpy loaded(web->WB, &QWebEngineView::loadFinished);
  web->WB->setHtml("<html><body><p id='t'>운송료 안내</p></body></html>");
  // Skipped rather than failed where the engine cannot load a page.
  if (!loaded.wait(testing_support::kPatienceMs)) GTEST_SKIP() << "the browser engine does not load pages here";
  // runJavaScript answers asynchronously, so the loop spins in 50 ms slices until the callback
  // runs or the deadline passes; on a timeout an invalid QVariant comes back, which does not equal
  // false.
  auto run = [&](const QString& js) -> QVariant {
    QVariant result;
    bool done = false;
    web->WB->page()->runJavaScript(js, [&](const QVariant& v) {
      result = v;
      done = true;
    });
    QDeadlineTimer deadline(testing_support::kPatienceMs);
    while (!done && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return result;
  };
  // dispatchEvent answers false when a handler cancelled the event.
  EXPECT_EQ(run("document.getElementById('t').dispatchEvent(new Event('contextmenu', {bubbles: true, cancelable: "
                "true}))"),
            QVariant(false));
  EXPECT_EQ(run("document.getElementById('t').dispatchEvent(new Event('selectstart', {bubbles: true, cancelable: "
                "true}))"),
            QVariant(false));
}

// The browser sits under a 435-twip band and the close button sits 1185 twips from the right edge;
// a window lower than the band leaves the browser at height 0; clicking the button unloads the
// child.
TEST_F(WebViews, SpareWebChildKeepsItsBandAndButton) {
  auto* child = new frmWebMDIChild();
  child->Show();
  child->resize(ui::Px(15270), ui::Px(10800));
  QApplication::processEvents();
  EXPECT_EQ(child->WebBrowser->geometry(), QRect(0, ui::Px(435), ui::Px(15270), ui::Px(10800) - ui::Px(435)));
  EXPECT_EQ(child->종료버튼->x(), ui::Px(15270) - ui::Px(1185));
  EXPECT_EQ(child->SSPanel4->width(), ui::Px(15270) - ui::Px(1185));
  // Lower than its band: the browser has no height, not a negative one.
  child->resize(300, 10);
  QApplication::processEvents();
  EXPECT_EQ(child->WebBrowser->height(), 0);
  child->종료버튼->click();
  EXPECT_FALSE(child->IsLoaded());
}

// The panel is 4905 by 825 twips, and while it is open the main window is disabled but the panel
// is not; closing it enables the main window again and unloads the panel.
TEST_F(WebViews, RecalculationPanelDisablesTheMainWindowWhileOpen) {
  auto* panel = new pop재계산판넬();
  panel->Show();
  EXPECT_EQ(panel->size(), QSize(ui::Px(4905), ui::Px(825)));
  EXPECT_EQ(panel->SSPanel7->text(), "재계산 진행표시");
  EXPECT_FALSE(main->isEnabled());
  EXPECT_TRUE(panel->isEnabled());
  panel->close();
  EXPECT_TRUE(main->isEnabled());
  EXPECT_EQ(ui::Forms::Find("pop재계산판넬"), nullptr);
}

}  // namespace
