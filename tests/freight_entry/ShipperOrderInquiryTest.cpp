// The broker's list of the orders its shippers wrote: filters, order of rows, cells by column key.
#include <gtest/gtest.h>

#include "freight_entry/FreightOrder.h"
#include "freight_entry/ShipperOrderInquiry.h"
#include "platform/grid/Spread.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "freight_entry/OrderRows.h"
#include "support/ListGrid.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

using testing_support::EngineName;
using testing_support::TestEngine;

namespace {

// Fixed clock. List uses its date for both ends of the period when a filter gives none.
const QDateTime kNow(QDate(2026, 3, 15), QTime(14, 0));

// Each engine gets a new central database with its catalog, company "acme" and a grid set up with
// the inquiry columns. PostgreSQL runs are skipped when no server is reachable.
class Inquiry : public testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "no PostgreSQL server";
    dbs_ = std::make_unique<testing_support::TestDatabases>(GetParam());
    gCentralDb = db::Connection::Open(dbs_->Create("central"));
    CreateCatalog(*gCentralDb, "central");
    gCompanyId = "acme";
    freight::SetUpInquiryColumns(sp);
  }
  void TearDown() override {
    // The connection is released before the databases it points into, and the company id is
    // cleared so that nothing carries over into the next test.
    gCentralDb.reset();
    gCompanyId.clear();
    dbs_.reset();
  }
  void Shipper(const QString& id, const QString& company, const QString& client) {
    gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명, 휴대폰) values (?, ?, ?, '01012345678')",
                        {id, company, client});
  }
  void Order(const QString& key, const QString& writer, const QString& recorded, const QString& loading,
             freight::OrderValues more = {}) {
    freight::OrderValues v{{"일련번호", key},        {"작성회사아이디", "acme"}, {"작성아이디", writer},
                           {"거래처명", "거래처"},   {"기록시간", recorded},     {"수정일시", recorded},
                           {"상차요청일시", loading}, {"하차요청일시", loading}};
    freight_test::InsertOrderRow(*gCentralDb, v, more);
  }
  QStringList List(freight::InquiryFilter f) {
    // An invalid from-date stands for "today" at both ends.
    if (!f.from.isValid()) f.from = f.to = kNow.date();
    EXPECT_TRUE(freight::ListShipperOrders(sp, f, kNow));
    return testing_support::RowTags(sp);
  }
  QString Cell(int row, int key) const { return testing_support::CellOfColumnKey(sp, row, key); }

  std::unique_ptr<testing_support::TestDatabases> dbs_;
  testing_support::ScriptedDialogs dialogs;
  grid::Spread sp;
};

TEST_P(Inquiry, FiltersByConfirmationPeriodAndClientName) {
  Order("A", "s1", "2026-03-15 09:00:00", "2026-03-20 10:00");
  // A lists only once its writer has a shipper account.
  EXPECT_TRUE(List({freight::Confirmation::All}).isEmpty());  // no shipper account: nothing read
  Shipper("s1", "acme", "대한상사");
  Shipper("s2", "acme", "50%상회");
  Order("B", "s2", "2026-03-10 09:00:00", "2026-03-15 10:00", {{"주선사확인", 1}});
  Order("C", "s1", "2026-03-10 09:00:00", "2026-03-12 10:00");
  Order("D", "s1", "2026-03-15 08:00:00", "2026-03-15 09:00", {{"작성회사아이디", "other"}});
  using freight::Confirmation;
  // D belongs to another company and C is outside the period. A order falls in the period by its
  // record date or its loading date: A by record (15th), B by loading (15th). For the 10th, both B
  // and C come in by record date.
  EXPECT_EQ(List({Confirmation::All}), (QStringList{"A", "B"}));  // the last read on top
  EXPECT_EQ(List({Confirmation::Confirmed}), QStringList{"B"});
  EXPECT_EQ(List({Confirmation::Unconfirmed}), QStringList{"A"});
  EXPECT_EQ(List({Confirmation::All, QDate(2026, 3, 10), QDate(2026, 3, 10)}), (QStringList{"C", "B"}));
  // A period whose from-date is after its to-date matches nothing.
  EXPECT_TRUE(List({Confirmation::All, QDate(2026, 3, 16), QDate(2026, 3, 1)}).isEmpty());
  EXPECT_EQ(List({Confirmation::All, {}, {}, "대한"}), QStringList{"A"});
  EXPECT_EQ(List({Confirmation::All, {}, {}, "0%"}), QStringList{"B"});  // % is typed text
  // A quote in the name neither fails the listing nor matches anything.
  EXPECT_EQ(List({Confirmation::All, {}, {}, "x'"}), QStringList{});
  EXPECT_EQ(sp.GetText(0, 1), "");
  List({Confirmation::All});
  // The row header numbers from the bottom: with two rows, the top one shows 2.
  EXPECT_EQ(sp.GetText(0, 1), "2");
  EXPECT_EQ(sp.GetText(0, 2), "1");
}

TEST_P(Inquiry, CellsFollowTheirColumnKeys) {
  Shipper("s1", "acme", "대한상사");
  Order("A", "s1", "2026-03-15 09:00:00", "2026-03-15 10:30",
        {{"하차요청일시", "2026-03-16 08:00"}, {"후불", 1250000}, {"수수료", 0}, {"선착", 1}, {"인수", 1},
         {"적재구분", 2}, {"화물정보1", "파렛트"}, {"메모", " 조심 "}});
  Order("B", "s1", "2026-03-15 10:00:00", "2026-03-15 12:00", {{"배차차량번호", "12가3456"}, {"화물취소", 1}});
  List({freight::Confirmation::All});
  ASSERT_EQ(sp.MaxRows(), 2);
  // Row 2 is A, because B was recorded later. Its status is "보류" and its fee of 0 shows empty.
  // 적재구분 2 gives "왕복", and unloading the next day gives "낼착".
  EXPECT_EQ(Cell(2, 6), "보류");
  EXPECT_EQ(Cell(2, 9), "1,250,000");
  EXPECT_EQ(Cell(2, 10), "");
  EXPECT_EQ(Cell(2, 11), "인수");
  EXPECT_EQ(Cell(2, 14), "왕복");
  EXPECT_EQ(Cell(2, 15), "낼착");
  // The memo joins the cargo text, and its trailing space is dropped.
  EXPECT_EQ(Cell(2, 16), "파렛트  조심");
  EXPECT_EQ(Cell(1, 6), "취소");
  EXPECT_EQ(Cell(1, 11), "");
  EXPECT_EQ(Cell(1, 14), "독차");
  EXPECT_EQ(sp.Format(3, 1).foreColor, QColor(255, 0, 0));
  // A moved column keeps its content; the row key stays in the first position.
  sp.MoveCol(6, 1);
  List({freight::Confirmation::All});
  EXPECT_EQ(sp.GetText(1, 1), "취소");
  EXPECT_EQ(sp.CellTag(1, 1), "B");
}

INSTANTIATE_TEST_SUITE_P(Engines, Inquiry, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
