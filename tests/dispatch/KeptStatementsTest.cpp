// The dispatch save on a server whose schema changes under the statements a signed-in workstation keeps
// prepared.
#include "DispatchFixture.h"
#include "dispatch/DispatchStore.h"

using namespace dispatch;
using dispatch_test::DispatchDb;
using testing_support::EngineName;
using testing_support::TestEngine;

namespace {

class FollowUpStatements : public testing::TestWithParam<TestEngine>, public DispatchDb {
 protected:
  void SetUp() override {
    if (!SetUpDb(GetParam())) GTEST_SKIP() << "no PostgreSQL server";
  }
  void TearDown() override { TearDownDb(); }
};

// A schema step widens a column of 배차후속 that the save's statements return, while the workstation is
// signed in: its next saves go through, and the vehicle, the rate and the member follow them.
TEST_P(FollowUpStatements, SavesGoOnThroughAColumnWidenedWhileTheWorkstationIsSignedIn) {
  gCompanyDb->Execute("insert into 차량정보 (차량번호, 차량구분) values (?, 1)", {QStringLiteral("경기11가1111")});
  DispatchRecord r = dispatch_test::Trip();
  r.차량번호 = QStringLiteral("경기11가1111");
  const auto save = [&](const QString& phone, const QString& sale, const QString& purchase) {
    r.차량연락처 = phone;
    r.매출금액 = sale;
    r.매입금액 = purchase;
    SaveInput in{r};
    in.central = gCentralDb.get();
    in.companyId = "C01";
    SaveResult saved;
    EXPECT_NO_THROW(saved = SaveDispatchRecord(*gCompanyDb, in, SaveContext::Current()));
    EXPECT_TRUE(saved.unfinished.isEmpty());
    return saved.key;
  };
  EXPECT_EQ(save("010-1000-0001", "150000", "120000"), "20240315-0001");
  db::Connection::Open(companyDescription)->Execute("ALTER TABLE 배차후속 ALTER COLUMN 단말 TYPE VARCHAR(100)");
  EXPECT_EQ(save("010-2000-0002", "200000", "170000"), "20240315-0002");
  EXPECT_EQ(At("select 전화번호 from 차량정보 where 차량번호 = ?", {r.차량번호}).text(), "010-2000-0002");
  EXPECT_EQ(At("select 매출금액 from 단가표 where 거래처명 = ?", {r.매출처}).num(), 200000);
  EXPECT_EQ(gCentralDb->Scalar("select 차량번호 from 차량관리 where 전화번호 = ?", {"01020000002"}).text(), r.차량번호);
  EXPECT_EQ(save("010-3000-0003", "210000", "180000"), "20240315-0003");
  EXPECT_EQ(At("select 매입금액 from 단가표 where 거래처명 = ?", {r.매출처}).num(), 180000);
  EXPECT_EQ(PendingFollowUps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Server, FollowUpStatements, testing::Values(TestEngine::PostgreSQL), EngineName);

}  // namespace
