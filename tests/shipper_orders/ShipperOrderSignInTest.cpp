// The demo account of the embedded default signs in and the shipper order screen comes up in front of
// the main window with its lists filled. VEROTAN_SCREENSHOT_DIR keeps a picture of it.
#include <algorithm>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shell/Startup.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "shipper_orders/frm화주오더등록.h"
#include "support/DemoSignIn.h"

namespace {

TEST(ShipperOrderSignIn, DemoAccountReachesTheShipperOrderScreen) {
  QTemporaryDir home;
  testing_support::ScriptedDialogs dialogs;
  frmMain* main = nullptr;
  ASSERT_TRUE(testing_support::SignInDemo(home, dialogs, [&] {
    main = new frmMain();
    main->endProgram = [] {};
    main->Load();
    OpenMainWindow();
    ui::Forms::Get<frm화주오더등록>()->Show();
  }));
  ASSERT_NE(main, nullptr) << dialogs.Texts().join(" | ").toStdString();
  auto* screen = ui::Forms::FindLoaded<frm화주오더등록>();
  ASSERT_NE(screen, nullptr);
  screen->resize(1600, 900);
  QCoreApplication::processEvents();
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(screen->거래처명->Text(), gUserName);
  EXPECT_EQ(screen->아이디->currentText(), "demo");
  EXPECT_EQ(screen->상차시각->count(), 24);
  EXPECT_EQ(screen->sp->MaxCols(), 29);
  // Besides the first-password prompts, at most one message (the notice of the day).
  const auto messages = std::count_if(dialogs.shown.begin(), dialogs.shown.end(),
                                      [](const auto& s) { return s.kind != "password"; });
  EXPECT_LE(messages, 1) << dialogs.Texts().join(" | ").toStdString();
  testing_support::KeepScreenshot(screen, "shipper-order-screen.png");

  testing_support::SignOutDemo(main);
}

}  // namespace
