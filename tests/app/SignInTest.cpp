// The demo account of the embedded default signs in: the program's own first window brings up the main
// window with its title, menus and status bar, and the shipper order screen in front of it with its lists
// filled. VEROTAN_SCREENSHOT_DIR keeps pictures of both.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <algorithm>

#include "ShippedProgram.h"
#include "controls/rTextBox.h"
#include "shipper_orders/frm화주오더등록.h"

namespace app_test {
namespace {

using SignIn = ShippedProgram;

TEST_F(SignIn, DemoAccountReachesTheMainWindowAndTheShipperOrderScreen) {
  EXPECT_EQ(main->windowTitle(), "베로탄 도르벤  [사용자 : 데모화주]");
  // The nine menus, then the exit command at the right end after its separator.
  EXPECT_EQ(main->menuBar()->actions().size(), 11);
  EXPECT_EQ(main->menuBar()->actions().last(), main->ExitCommand());
  EXPECT_TRUE(main->statusBar()->isVisible());
  EXPECT_EQ(main->Pane(101)->text(), "CID 꺼짐");
  EXPECT_EQ(ended, 0);
  testing_support::KeepScreenshot(main, "main-window-after-sign-in.png");

  auto* screen = ui::Forms::FindLoaded<frm화주오더등록>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_TRUE(screen->isWindow()) << "the first working window stands on its own, in front of the main window";
  screen->resize(1600, 900);
  QCoreApplication::processEvents();
  EXPECT_EQ(screen->거래처명->Text(), gUserName);
  EXPECT_EQ(screen->아이디->currentText(), "demo");
  EXPECT_EQ(screen->상차시각->count(), 24);
  EXPECT_EQ(screen->sp->MaxCols(), 29);
  // Besides the first-password prompts, at most one message (the notice of the day).
  const auto messages = std::count_if(dialogs.shown.begin(), dialogs.shown.end(),
                                      [](const auto& s) { return s.kind != "password"; });
  EXPECT_LE(messages, 1) << dialogs.Texts().join(" | ").toStdString();
  testing_support::KeepScreenshot(screen, "shipper-order-screen.png");

  main->CommandBars_Execute(1001);
  EXPECT_EQ(main->ClientArea()->subWindowList().size(), 1);
  testing_support::KeepScreenshot(main, "main-window-screen-tab.png");
}

}  // namespace
}  // namespace app_test
