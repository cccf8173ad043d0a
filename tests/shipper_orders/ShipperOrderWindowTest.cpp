// The shipper order screen as a window: its own top-level window holding the three typed formatters,
// its controls, and what it does without its databases.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>

#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "shell/SharedState.h"
#include "shipper_orders/frm화주오더등록.h"
#include "support/ScriptedDialogs.h"

TEST(ShipperOrderWindow, IsItsOwnTopLevelWindowAndComesUpWithoutItsDatabases) {
  testing_support::ScriptedDialogs dialogs;
  gGridRowHeight = 18;
  auto* w = ui::Forms::Get<frm화주오더등록>();
  w->Show();
  EXPECT_TRUE(w->isWindow());
  EXPECT_FALSE(w->parentWidget());
  EXPECT_EQ(w->windowTitle(), "화주오더등록");
  // The screen's rows are 17 high; other screens keep the shared height.
  EXPECT_EQ(w->RowHeight(), 17);
  EXPECT_EQ(gGridRowHeight, 18);
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join('|').toStdString();
  EXPECT_EQ(w->sp->MaxCols(), 29);
  EXPECT_EQ(w->SSTab1->count(), 3);
  EXPECT_EQ(w->버튼[1]->text(), "저장[F2]");
  EXPECT_FALSE(w->버튼[6]->isVisible());
  w->전화번호필터->SetText("0212345678");
  EXPECT_EQ(w->전화번호필터->Text(), "02-1234-5678");
  w->사업자번호필터->SetText("1234567890");
  EXPECT_EQ(w->사업자번호필터->Text(), "123-45-67890");
  w->우편번호필터->SetText("123456");
  EXPECT_EQ(w->우편번호필터->Text(), "123-456");
  EXPECT_FALSE(w->전화번호필터->isVisible());
  EXPECT_EQ(ui::Forms::Get<frm화주오더등록>(), w);  // a single instance
  ui::Forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  gGridRowHeight = 0;
}
