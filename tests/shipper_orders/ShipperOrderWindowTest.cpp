// What the sign-in and the formatting helpers need of the shipper order screen.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "shell/SharedState.h"
#include "shipper_orders/frm화주오더등록.h"

TEST(ShipperOrderWindow, IsItsOwnTopLevelWindowHoldingTheThreeTypedFormatters) {
  auto* w = ui::Forms::Get<frm화주오더등록>();
  w->Show();
  EXPECT_TRUE(w->isWindow());
  EXPECT_FALSE(w->parentWidget());
  EXPECT_EQ(gGridRowHeight, 17);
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
}
