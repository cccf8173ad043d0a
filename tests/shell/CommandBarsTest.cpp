/*
 * Checks how the main window builds its menu bar with 메뉴설정신형, once per database engine. Each test
 * grants rights first, then opens the window, then builds the bar, because the bar is made from
 * the current login's rights rows. MainWindowFixture supplies the window, the rights grants, the
 * recorded dialogs and a count of calls that end the program. The tests cover which menus and
 * commands each set of rights shows, that a rebuild duplicates neither menus nor status panes, and
 * that having no rights ends the program after a message. They also check that a failed rights
 * read keeps the previous bar, and that the exit command works through dispatch, the accessibility
 * tree and the keyboard.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QApplication>
#include <QTest>

#include "MainWindowFixture.h"
#include "shell/CommandCatalogue.h"

using mainwin_test::MainWindowFixture;
using testing_support::TestEngine;

namespace {

// Runs once per engine. The engine check in SetUp comes before SetUpMain, so a skipped engine
// never builds a main window.
class CommandBars : public ::testing::TestWithParam<TestEngine>, public MainWindowFixture {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_ENGINE(GetParam());
    SetUpMain(GetParam());
  }
  void TearDown() override { TearDownMain(); }

  // The menus of the bar as a user reads them: "menu: command, command" per menu.
  QStringList Bar() const {
    QStringList out;
    for (QAction* a : main->menuBar()->actions()) {
      // The exit command sits on the bar as a plain action with no menu, so it is left out here.
      // That is why a full bar reads as nine entries, not ten.
      if (!a->menu()) continue;
      QStringList cmds;
      for (QAction* c : a->menu()->actions()) cmds << c->text();
      out << a->text() + ": " + cmds.join(", ");
    }
    return out;
  }

  // The accessible objects under `from` whose name, trimmed, is `name` (a depth-first walk of the tree
  // assistive technology sees).
  static QAccessibleInterface* FindAccessible(QAccessibleInterface* from, const QString& name) {
    if (!from) return nullptr;
    // The name is trimmed before comparing, so a command whose text is padded with blanks, like "
    // 프로그램종료 ", is found by its bare name.
    if (from->text(QAccessible::Name).trimmed() == name) return from;
    // The walk is depth first, and the first match found is returned.
    for (int i = 0; i < from->childCount(); ++i)
      if (QAccessibleInterface* found = FindAccessible(from->child(i), name)) return found;
    return nullptr;
  }
};

TEST_P(CommandBars, AllRightsShowEveryMenuInCatalogueOrder) {
  GrantAll();
  OpenMain();
  main->메뉴설정신형();
  const QStringList bar = Bar();
  ASSERT_EQ(bar.size(), 9);
  EXPECT_EQ(bar[0], "배차관리: 배차일보, 거래처등록, 차량등록, 오더접수");
  EXPECT_EQ(bar[1], "운송내역조회: 전체운송내역, 거래처운송내역, 주선사운송내역, 등록차량운송내역, 기타차량운송내역");
  EXPECT_EQ(bar[2], "거래관리: 거래명세서, 거래관리대장, 매출/매입현황, 운송료손익계산");
  EXPECT_EQ(bar[3], "세금계산서: 세금계산서, 전자세금계산서");
  EXPECT_EQ(bar[4], "회계관리: 거래대금처리, 거래대금조회, 적립금관리");
  EXPECT_EQ(bar[5], "자료전송관리: 문자내역, 팩스내역, 포인트관리");
  EXPECT_EQ(bar[6], "경영관리: 경영실적추세, 매출실적추세, 매입실적추세");
  EXPECT_EQ(bar[7], "기초정보: 공지사항, 자사등록, 사용자등록, 전자세금계산서 설정, 원격지원, 프로그램 업데이트, "
                    "베로탄 홈페이지, 환경설정(CID등록), CID수신목록");
  EXPECT_EQ(bar[8], "화물오더: 오더등록, 화주오더등록, 화주오더조회, 포인트관리, 포인트조회, 회원모집, 지도검색, 차량관제");
  // The menus hold 4+5+4+2+3+3+3+9+8 = 41 actions, the same as the commands listed above. So no
  // separator or hidden action sits among them.
  int commands = 0;
  for (QAction* a : main->menuBar()->actions())
    if (a->menu()) commands += a->menu()->actions().size();
  EXPECT_EQ(commands, 41);
  // The exit command is the bar's last entry, with its blanks, at the right end of the bar.
  ASSERT_TRUE(main->ExitCommand());
  EXPECT_EQ(main->menuBar()->actions().last(), main->ExitCommand());
  EXPECT_EQ(main->ExitCommand()->text(), " 프로그램종료 ");
  const QRect exitRect = main->menuBar()->actionGeometry(main->ExitCommand());
  // The exit command must end within 20 pixels of the bar's right edge and start after the ninth
  // menu. Being last in the list is not enough; it must also be placed at the far end of the bar.
  EXPECT_GE(exitRect.right(), main->menuBar()->width() - 20);
  EXPECT_GT(exitRect.left(), main->menuBar()->actionGeometry(main->menuBar()->actions()[8]).right());
  // Status bar: the version pane and the caller-id pane, blue and centred.
  EXPECT_EQ(main->PaneIds(), (QList<int>{0, 101}));
  EXPECT_TRUE(main->Pane(0)->text().startsWith(" 베로탄 도르벤 프로그램 버전 "));
  EXPECT_EQ(main->Pane(101)->text(), "CID 꺼짐");
  EXPECT_TRUE(main->Pane(101)->alignment() & Qt::AlignHCenter);
  EXPECT_TRUE(main->StatusBar && main->StatusBar->isVisible());
  EXPECT_EQ(main->ClientArea()->viewMode(), QMdiArea::TabbedView);
  // No end call means the build left the program running with the full rights.
  EXPECT_EQ(endCalls, 0);
  EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_P(CommandBars, RebuildGivesTheSameBarWithoutDuplicates) {
  GrantAll();
  OpenMain();
  main->메뉴설정신형();
  const QStringList first = Bar();
  main->메뉴설정신형();
  EXPECT_EQ(Bar(), first);
  EXPECT_EQ(main->PaneIds(), (QList<int>{0, 101}));
  // Only one label named pane101 may exist after two builds, so the rebuild replaces the pane
  // rather than adding a second one.
  EXPECT_EQ(main->StatusBar->findChildren<QLabel*>("pane101").size(), 1);
  // Deferred deletions are flushed so that any menu the rebuild scheduled for deletion is gone
  // before the bar's direct children are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  int menus = 0;
  for (QMenu* m : main->menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
    menus += m->objectName().startsWith("menu");
  EXPECT_EQ(menus, 9);
}

TEST_P(CommandBars, PartialRightsShowExactlyTheGrantedCommands) {
  // Shared keys bring every command that uses them; menus without a granted command are left out.
  Grant({"frm차량등록", "frm적립금관리", "frm회원차량등록", "frm원격지원"});
  OpenMain();
  main->메뉴설정신형();
  EXPECT_EQ(Bar(), (QStringList{"배차관리: 차량등록", "회계관리: 적립금관리", "기초정보: 원격지원",
                                "화물오더: 포인트관리, 회원모집, 지도검색, 차량관제"}));
  // A rights row with 조회 off grants nothing.
  gCompanyDb->Execute("UPDATE 메뉴권한설정 SET 조회 = 0 WHERE 메뉴아이디 = 'frm원격지원'");
  // 원격지원 was the only command shown under 기초정보, so switching its 조회 off drops that whole menu:
  // four menus become three.
  main->메뉴설정신형();
  EXPECT_EQ(Bar().size(), 3);
  EXPECT_EQ(endCalls, 0);
}

TEST_P(CommandBars, RightsOfAnotherUserDoNotCount) {
  // Each Grant writes rows for whichever login is current at the time it is called. Only kim's
  // single right shows once kim is the login.
  gLoginId = "lee";
  Grant({"frm배차일보"});
  gLoginId = "kim";
  Grant({"frm차량등록"});
  OpenMain();
  main->메뉴설정신형();
  EXPECT_EQ(Bar(), (QStringList{"배차관리: 차량등록"}));
}

// Nothing is granted here, so the build finds no menu. It shows one OK-only question box and calls
// end exactly once.
TEST_P(CommandBars, NoMenuEndsTheProgramWithTheMessage) {
  OpenMain();
  main->메뉴설정신형();
  ASSERT_EQ(dialogs->shown.size(), 1);
  EXPECT_EQ(dialogs->shown[0].text, "설정된 메뉴가 없습니다.\r\n관리자에게 문의하세요.\r\n\r\n프로그램을 종료합니다.");
  EXPECT_EQ(dialogs->shown[0].title, "베로탄 도르벤");
  EXPECT_EQ(dialogs->shown[0].style, ui::vbOKOnly | ui::vbQuestion);
  EXPECT_EQ(endCalls, 1);
}

TEST_P(CommandBars, ManyRightsRowsAndNullsDoNotStopTheBuild) {
  GrantAll();
  QStringList extra;
  // These 120 keys match no command. The build must still show the same nine menus and raise no
  // dialog.
  for (int i = 0; i < 120; ++i) extra << QString("frm기타%1").arg(i);
  Grant(extra);
  // The shipped table keeps a right from being NULL.
  EXPECT_THROW(gCompanyDb->Execute("INSERT INTO 메뉴권한설정 (아이디, 메뉴아이디, 조회) VALUES ('kim', 'frm기타0', NULL)"),
               db::Error);
  OpenMain();
  main->메뉴설정신형();
  EXPECT_EQ(Bar().size(), 9);
  EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_P(CommandBars, FailedRightsReadReportsAndKeepsThePreviousBar) {
  Grant({"frm배차일보"});
  OpenMain();
  main->메뉴설정신형();
  // The first build succeeded, so this drop only makes the second build fail. That failure gives
  // one error box starting with "에러번호 : ", leaves the first bar in place and does not end the
  // program.
  gCompanyDb->Execute("DROP TABLE 메뉴구성신형");
  main->메뉴설정신형();
  ASSERT_EQ(dialogs->shown.size(), 1);
  EXPECT_TRUE(dialogs->shown[0].text.startsWith("에러번호 : "));
  EXPECT_EQ(Bar(), (QStringList{"배차관리: 배차일보"}));
  EXPECT_EQ(endCalls, 0);
}

TEST_P(CommandBars, ChoosingACommandReachesTheDispatch) {
  Grant({"frm배차일보"});
  OpenMain();
  main->메뉴설정신형();
  QAction* cmd = main->menuBar()->actions()[0]->menu()->actions()[0];
  // The command carries its dispatch id in data(); triggering it opens the form registered as
  // frm배차일보.
  EXPECT_EQ(cmd->data().toInt(), 1001);
  cmd->trigger();
  EXPECT_NE(ui::Forms::Find("frm배차일보"), nullptr);
  // Answering No to the exit question keeps the program running, which endCalls of 0 confirms.
  dialogs->msgAnswers = {ui::vbNo};
  main->ExitCommand()->trigger();
  EXPECT_EQ(dialogs->LastText(), "프로그램을 종료하시겠습니까?");
  EXPECT_EQ(endCalls, 0);
}

TEST_P(CommandBars, ExitIsReachedThroughTheAccessibilityTreeAndTheKeyboard) {
  GrantAll();
  OpenMain();
  main->메뉴설정신형();
  // Assistive technology walks from the window down to the command and presses it.
  QAccessibleInterface* exit = FindAccessible(QAccessible::queryAccessibleInterface(main), "프로그램종료");
  ASSERT_TRUE(exit);
  ASSERT_TRUE(exit->actionInterface());
  // Two No answers are queued, one for the accessibility press and one for the keyboard press, so
  // neither press ends the program.
  dialogs->msgAnswers = {ui::vbNo, ui::vbNo};
  exit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(dialogs->shown.size(), 1);
  EXPECT_EQ(dialogs->LastText(), "프로그램을 종료하시겠습니까?");
  // The keyboard: Alt enters the bar at its first menu, Left goes round to the exit at its right end.
  main->activateWindow();
  QApplication::setActiveWindow(main);
  QTest::keyClick(main, Qt::Key_Alt);
  // Alt puts the bar at its first menu. Left from there wraps to the last entry, the exit command.
  QTest::keyClick(main->menuBar(), Qt::Key_Left);
  EXPECT_EQ(main->menuBar()->activeAction(), main->ExitCommand());
  QTest::keyClick(main->menuBar(), Qt::Key_Return);
  EXPECT_EQ(dialogs->shown.size(), 2);
  EXPECT_EQ(dialogs->LastText(), "프로그램을 종료하시겠습니까?");
  EXPECT_EQ(endCalls, 0);
}

// Every CommandBars test runs for both SQLite and PostgreSQL, and EngineName labels each run.
INSTANTIATE_TEST_SUITE_P(Engines, CommandBars, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
