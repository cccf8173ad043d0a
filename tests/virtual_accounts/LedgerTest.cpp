// The company's virtual account: its balance over the movements of 뷰_거래내역 and the ledger screen that
// lists a period with the balance brought forward.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>

#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"
#include "virtual_accounts/VacsCatalog.h"
#include "virtual_accounts/VirtualAccount.h"
#include "virtual_accounts/frm가상계좌출금.h"

using testing_support::EngineName;
using testing_support::TestEngine;

namespace {

using vacs_test::kAccount;

class Ledger : public vacs_test::VacsCatalog {
 protected:
  void Move(const QString& day, const QString& time, const QVariant& from, const QVariant& to, qint64 amount,
            const QString& remark = {}) {
    gVacsDb->Execute(
        "insert into vacs_transfer (tr_il, tr_si, iacct_from, iacct_to, tr_amt, v_start, cont) values (?, ?, ?, ?, ?, ?, ?)",
        {day, time, from, to, amount, QStringLiteral("서울"), remark});
  }
};

TEST_P(Ledger, BalanceIsWhatCameInLessWhatWentOut) {
  EXPECT_EQ(vacs::Balance(*gVacsDb, kAccount), 0);  // no movement: the sums are NULL
  EXPECT_EQ(vacs::BalanceText(), "");
  Move("20260301", "090000", "OTHER", kAccount, 50000);
  Move("20260302", "090000", kAccount, QVariant(), 12000);
  Move("20260303", "090000", "OTHER", "ELSEWHERE", 99999);  // not the company's
  EXPECT_EQ(vacs::Balance(*gVacsDb, kAccount), 38000);
  EXPECT_EQ(vacs::BalanceText(), "38000");
  // To itself: counted as sent.
  Move("20260304", "090000", kAccount, kAccount, 1000);
  EXPECT_EQ(vacs::Balance(*gVacsDb, kAccount), 37000);
  EXPECT_EQ(vacs::Balance(*gVacsDb, kAccount, "20260302"), 50000);
  Move("20260305", "090000", kAccount, QVariant(), 100000);
  EXPECT_EQ(vacs::BalanceText(), "-63000");
  // An apostrophe in an account number is only a character.
  EXPECT_EQ(vacs::Balance(*gVacsDb, "x' or '1'='1"), 0);
  gVirtualAccount.clear();
  EXPECT_EQ(vacs::BalanceText(), "");
}

TEST_P(Ledger, ListsThePeriodAfterTheBalanceBroughtForward) {
  Move("20260228", "235959", "OTHER", kAccount, 10000);                 // before the period
  Move("20260301", "080000", "OTHER", kAccount, 5000, "입금");          // first day
  Move("20260310", "120000", kAccount, kAccount, 700, "자기이체");      // to itself: a withdrawal
  Move("20260315", "133000", kAccount, QVariant(), 2350, "계좌이체");   // last day
  Move("20260316", "000000", "OTHER", kAccount, 1);                     // after the period
  vacs::OpenLedger(12000, 9000);
  auto* ledger = ui::Forms::FindLoaded<frm가상계좌출금>();
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->fndEday[0]->Value(), QDate(2026, 3, 1));
  EXPECT_EQ(ledger->fndEday[1]->Value(), QDate(2026, 3, 15));
  grid::Spread& sp = *ledger->sp;
  ASSERT_EQ(sp.MaxRows(), 4) << dialogs.Texts().join('|').toStdString();
  EXPECT_EQ(sp.GetText(10, 1), "10,000.00");
  EXPECT_EQ(sp.GetText(1, 1), "");
  EXPECT_EQ(sp.GetText(1, 2), "2026-03-01 08:00:00");
  EXPECT_EQ(sp.GetText(2, 2), "서울");
  EXPECT_EQ(sp.GetText(8, 2), "5,000");
  EXPECT_EQ(sp.GetText(9, 2), "");
  EXPECT_EQ(sp.GetText(10, 2), "15,000.00");
  EXPECT_EQ(sp.GetText(11, 2), "입금");
  EXPECT_EQ(sp.GetText(8, 3), "");
  EXPECT_EQ(sp.GetText(9, 3), "700");
  EXPECT_EQ(sp.GetText(10, 3), "14,300.00");
  EXPECT_EQ(sp.GetText(9, 4), "2,350");
  EXPECT_EQ(sp.GetText(10, 4), "11,950.00");

  // A later start: what came before it is brought forward; an empty account lists nothing.
  ledger->fndEday[0]->SetValue(QDate(2026, 3, 11));
  ledger->조회();
  ASSERT_EQ(sp.MaxRows(), 2);
  EXPECT_EQ(sp.GetText(10, 1), "14,300.00");
  gVirtualAccount.clear();
  ledger->조회();
  EXPECT_EQ(sp.MaxRows(), 0);
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  // Without an account the ledger is not opened.
  ledger->Unload();
  vacs::OpenLedger(12000, 9000);
  EXPECT_EQ(dialogs.LastText(), "등록된 가상계좌가 없습니다.");
  EXPECT_EQ(ui::Forms::FindLoaded<frm가상계좌출금>(), nullptr);
}

TEST_P(Ledger, TheRelayoutGivesThePlacesAndTheRemarkWhatTheGridSparesOrLacks) {
  vacs::OpenLedger(15000, 9000);
  auto* ledger = ui::Forms::FindLoaded<frm가상계좌출금>();
  ASSERT_NE(ledger, nullptr);
  grid::Spread& sp = *ledger->sp;
  auto relayout = [&](int widthTwips) {
    ledger->resize(ui::Px(widthTwips), ui::Px(9000));
    ledger->Form_Resize();
  };
  auto total = [&] {
    int t = 0;
    for (int c = 0; c <= sp.MaxCols(); ++c) t += sp.ColWidth(c);
    return t;
  };
  relayout(25000);
  EXPECT_NEAR(total() + 400, ui::Twips(sp.width()), 45);
  const int place = sp.ColWidth(2), remark = sp.ColWidth(11), info = sp.ColWidth(4);
  relayout(22000);  // 3,000 twips narrower: a third off each of the three
  EXPECT_NEAR(sp.ColWidth(2), place - 1000, 30);
  EXPECT_NEAR(sp.ColWidth(3), place - 1000, 30);
  EXPECT_NEAR(sp.ColWidth(11), remark - 1000, 30);
  EXPECT_EQ(sp.ColWidth(4), info);
  // The buttons keep to the right end of the bar.
  const int bar = ui::Twips(ledger->SSPanel2->width());
  EXPECT_NEAR(ui::Twips(ledger->버튼배열[3]->x()), bar - 1245, 15);
  EXPECT_NEAR(ui::Twips(ledger->버튼배열[1]->x()), bar - 2385, 15);
  EXPECT_NEAR(ui::Twips(ledger->버튼배열[0]->x()), bar - 3555, 15);
}

INSTANTIATE_TEST_SUITE_P(Engines, Ledger, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
