// The helpers that read the company database: titles, a client's balance and the rights check.
#include <gtest/gtest.h>

#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"
#include "platform/sys/Sys.h"
#include "shell/Catalogue.h"
#include "shell/Database.h"
#include "shell/Ledger.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"

using testing_support::EngineName;
using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

// Each test gets a fresh company database with its catalog created, held in gCompanyDb. The clock
// is fixed so that "today" and "yesterday" in the ledger rows are known days.
class CompanyQueries : public testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    // PostgreSQL runs are skipped when no server is available; SQLite always runs.
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "no PostgreSQL server";
    dbs_ = std::make_unique<TestDatabases>(GetParam());
    gCompanyDb = db::Connection::Open(dbs_->Create("company"));
    CreateCatalog(*gCompanyDb, "company");
    sys::SetClock([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); });
  }
  // gCompanyDb is reset before dbs_, so the global holds no connection into test databases that
  // are being removed. The login is cleared so a later test does not start as kim or lee.
  void TearDown() override {
    sys::SetClock({});
    gCompanyDb.reset();
    gLoginId.clear();
    dbs_.reset();
  }
  // The date, name and amounts are bound as parameters, so a name with an apostrophe is stored as
  // it is.
  void Ledger(const char* date, const QString& name, qint64 debit, qint64 credit) {
    gCompanyDb->Execute("insert into 거래처원장 (날짜, 거래처명, 차변, 대변) values (?, ?, ?, ?)",
                        {QString::fromUtf8(date), name, debit, credit});
  }
  void Right(const char* id, const char* menu, int view, int save, int del, int print) {
    gCompanyDb->Execute("insert into 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력) values (?, ?, ?, ?, ?, ?)",
                        {QString::fromUtf8(id), QString::fromUtf8(menu), view, save, del, print});
  }
  std::unique_ptr<TestDatabases> dbs_;
};

// Counted rows are the 1900-01-01 opening rows, plus every row from the first day of 2009 up to
// the day before the fixed clock's day. Each counted row adds its debit and subtracts its credit.
TEST_P(CompanyQueries, BalanceCountsFrom2009ToYesterdayPlusOpeningRows) {
  const QString client = QStringLiteral("대한물류");
  Ledger("1900-01-01", client, 500000, 0);      // opening balance: always counted
  Ledger("1900-01-01", client, 0, 20000);
  Ledger("2008-12-31", client, 7777777, 0);     // before 2009: not counted
  Ledger("1900-01-02", client, 88888, 0);       // not an opening row: not counted
  Ledger("2009-01-01", client, 100000, 30000);  // first counted day
  Ledger("2026-03-14", client, 4000, 1000);     // yesterday
  Ledger("2026-03-15", client, 999999, 0);      // today: not counted
  Ledger("2026-04-01", client, 555555, 0);      // later: not counted
  Ledger("2026-03-14", QStringLiteral("다른거래처"), 123, 0);
  // Worked through: 500000 - 20000 for the opening rows, plus 100000 - 30000 = 70000, plus 4000 -
  // 1000 = 3000, giving 553000. The other client's row is not counted.
  EXPECT_DOUBLE_EQ(ClientBalance(client), 500000 - 20000 + 70000 + 3000);
  // A client with no rows gets 0, not an error.
  EXPECT_DOUBLE_EQ(ClientBalance(QStringLiteral("없는거래처")), 0);
}

TEST_P(CompanyQueries, BalanceOfANameWithAnApostrophe) {
  const QString client = QStringLiteral("O'Neil 운수");
  Ledger("2010-05-05", client, 12345, 345);
  Ledger("1900-01-01", client, 1000, 0);
  // 12345 - 345 = 12000, plus the 1000 opening row, gives 13000.
  EXPECT_DOUBLE_EQ(ClientBalance(client), 13000);
  // The name is matched exactly, not as a pattern or a piece of the statement.
  EXPECT_DOUBLE_EQ(ClientBalance(QStringLiteral("x' or '1'='1")), 0);
}

TEST_P(CompanyQueries, BalanceIsZeroWhenTheLedgerCannotBeRead) {
  // The view is dropped first because PostgreSQL refuses to drop a table that a view still depends
  // on.
  gCompanyDb->Execute("DROP VIEW 거래처수불기초");  // the view that reads it
  gCompanyDb->Execute("DROP TABLE 거래처원장");
  EXPECT_DOUBLE_EQ(ClientBalance(QStringLiteral("대한물류")), 0);
  // With no company connection at all, the balance is still 0 rather than a failure.
  gCompanyDb.reset();
  EXPECT_DOUBLE_EQ(ClientBalance(QStringLiteral("대한물류")), 0);
}

TEST_P(CompanyQueries, UserColumnTitleReadsTheFirstRowAndAcceptsOnlyNumbers) {
  EXPECT_EQ(UserColumnTitle(2), QStringLiteral("거래처명"));  // a new company's titles are the items' captions
  // With 주선사타이틀 emptied there is no first row to read, so any title is empty.
  gCompanyDb->Execute("delete from 주선사타이틀");
  EXPECT_EQ(UserColumnTitle(3), QString());  // no row
  gCompanyDb->Execute("insert into 주선사타이틀 (T1, T3, T25) values (?, ?, ?)",
                      {QStringLiteral("일자"), QStringLiteral("화주명"), QStringLiteral("메모란")});
  EXPECT_EQ(UserColumnTitle(1), "일자");
  // Blanks around the number are trimmed, so " 3 " reads T3.
  EXPECT_EQ(UserColumnTitle(QStringLiteral(" 3 ")), "화주명");
  EXPECT_EQ(UserColumnTitle(25), "메모란");
  // T2 was not set by the insert above, so it is NULL and reads as an empty string.
  EXPECT_EQ(UserColumnTitle(2), QString());   // NULL title
  EXPECT_EQ(UserColumnTitle(99), QString());  // no such column
  // Text that is not a plain column number gives an empty title rather than some other value. That
  // includes a statement fragment, a list, a negative number and letters.
  for (const char* bad : {"", "1 from 주선사타이틀; --", "1,T2", "-1", "x"})
    EXPECT_EQ(UserColumnTitle(QString::fromUtf8(bad)), QString()) << bad;
}

// kim has two rows with different rights, and lee has one row that kim must never get through.
TEST_P(CompanyQueries, HasRightGrantsOnlyWhatTheUsersRowsGrant) {
  Right("kim", "frm배차일보", 1, 1, 0, 1);
  Right("kim", "frm거래처등록", 1, 0, 0, 0);
  Right("lee", "frm차량등록", 1, 1, 1, 1);
  gLoginId = "kim";
  EXPECT_TRUE(HasRight("frm배차일보", "조회", true));
  EXPECT_TRUE(HasRight("frm배차일보", "저장"));
  EXPECT_FALSE(HasRight("frm배차일보", "삭제"));
  EXPECT_TRUE(HasRight("frm배차일보", "출력"));
  EXPECT_TRUE(HasRight("frm거래처등록", "조회"));
  EXPECT_FALSE(HasRight("frm거래처등록", "저장"));
  EXPECT_FALSE(HasRight("frm차량등록", "조회"));   // another user's row
  EXPECT_FALSE(HasRight("frm세금계산서", "조회"));  // no row
  // 수정 is not one of the four rights columns, so it grants nothing.
  EXPECT_FALSE(HasRight("frm배차일보", "수정"));    // no such right
  // A right name with statement text appended grants nothing either.
  EXPECT_FALSE(HasRight("frm배차일보", "조회 from 메뉴권한설정 --"));
  gLoginId = "lee";
  EXPECT_TRUE(HasRight("frm차량등록", "삭제"));
  EXPECT_FALSE(HasRight("frm배차일보", "조회"));
  // With no login, no row matches, so even a right kim holds is refused.
  gLoginId.clear();
  EXPECT_FALSE(HasRight("frm배차일보", "조회"));
  gLoginId = "kim";
  gCompanyDb->Execute("DROP TABLE 메뉴권한설정");
  // A rights table that cannot be read grants nothing, and the user hears why.
  testing_support::ScriptedDialogs dialogs;
  // The recorder is created only after the drop, so its one entry is the box from this call. That
  // box names the unreadable table.
  EXPECT_FALSE(HasRight("frm배차일보", "조회"));
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_TRUE(dialogs.LastText().contains(QStringLiteral("메뉴권한설정"))) << dialogs.LastText().toStdString();
}

// Every CompanyQueries test runs for both SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, CompanyQueries, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         EngineName);

}  // namespace
