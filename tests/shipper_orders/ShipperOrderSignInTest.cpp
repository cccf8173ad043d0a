// The demo account of the embedded default signs in and the shipper order screen comes up in front of
// the main window with its lists filled. VEROTAN_SCREENSHOT_DIR keeps a picture of it.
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
#include "support/ScriptedDialogs.h"

namespace {

QImage WithTitle(QWidget* w) {
  const QPixmap body = w->grab();
  QImage img(body.width(), body.height() + 28, QImage::Format_RGB32);
  img.fill(QColor(52, 74, 110));
  QPainter p(&img);
  p.setPen(Qt::white);
  p.drawText(QRect(10, 0, img.width() - 20, 28), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
  p.drawPixmap(0, 28, body);
  return img;
}

TEST(ShipperOrderSignIn, DemoAccountReachesTheShipperOrderScreen) {
  QTemporaryDir home;
  qputenv("VEROTAN_HOME", home.path().toUtf8());
  gSettingsPath = QDir(home.path()).filePath("Setting.ini");
  EnsureSettingsFile(gSettingsPath);
  PrepareEmbeddedDefault();
  short attempts = 0;
  ReconnectDatabase(attempts);
  ASSERT_TRUE(gConnected);

  testing_support::ScriptedDialogs dialogs;
  dialogs.inputAnswers = {"demo1234"};
  frmMain* main = nullptr;
  gOpenFirstWindow = [&] {
    main = new frmMain();
    main->endProgram = [] {};
    main->Load();
    OpenMainWindow();
    ui::Forms::Get<frm화주오더등록>()->Show();
  };
  auto* login = new frmLogin();
  login->Load();
  login->txtID->SetText("demo");
  login->txtpass->SetText("x");
  login->DoLogin();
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
  EXPECT_TRUE(dialogs.Texts().size() <= 1) << dialogs.Texts().join(" | ").toStdString();
  const QString dir = qEnvironmentVariable("VEROTAN_SCREENSHOT_DIR");
  if (!dir.isEmpty()) EXPECT_TRUE(WithTitle(screen).save(QDir(dir).filePath("shipper-order-screen.png")));

  ui::Forms::UnloadAll();
  delete main;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  gOpenFirstWindow = nullptr;
  gCentralDb.reset();
  gVacsDb.reset();
  gCompanyDb.reset();
  gSettingsPath.clear();
  gLoginId.clear();
  gUserName.clear();
  qunsetenv("VEROTAN_HOME");
}

}  // namespace
