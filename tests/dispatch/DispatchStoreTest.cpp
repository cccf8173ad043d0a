// The database work of a dispatch save and delete, on SQLite and PostgreSQL.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "DispatchFixture.h"
#include "clients_vehicles/Vehicles.h"
#include "dispatch/DispatchStore.h"
#include "support/AnotherWorkstation.h"
#include "support/LoadedMachine.h"
#include "support/OwnPostgres.h"
#include "support/RoundTripTap.h"
#include "support/ScriptedDialogs.h"

using namespace dispatch;
using dispatch_test::DispatchDb;
using dispatch_test::kProvisional;
using dispatch_test::Trip;
using testing_support::EngineName;
using testing_support::TestEngine;

namespace {

class DispatchStore : public testing::TestWithParam<TestEngine>, public DispatchDb {
 protected:
  void SetUp() override {
    if (!SetUpDb(GetParam())) GTEST_SKIP() << "no PostgreSQL server";
  }
  void TearDown() override { TearDownDb(); }

  SaveResult Save(const DispatchRecord& r, const QString& key = {}, qint64 receipt = 0, qint64 payment = 0) {
    return SaveDispatchRecord(*gCompanyDb, {r, key, receipt, payment}, SaveContext::Current());
  }
  db::Recordset Row(const QString& key) { return gCompanyDb->Query("select * from 배차일보 where 일련번호 = ?", {key}); }
  qint64 Link(const QString& key, const char* col) { return Row(key)[QString::fromUtf8(col)].toInt64(); }
  db::Recordset Money(qint64 n) { return gCompanyDb->Query("select * from 수불자료 where 일련번호 = ?", {n}); }
};

TEST_P(DispatchStore, KeysRunPerDateFromOne) {
  EXPECT_EQ(Save(Trip()).key, "20240315-0001");
  EXPECT_EQ(Save(Trip()).key, "20240315-0002");
  EXPECT_EQ(Save(Trip("2024-03-16")).key, "20240316-0001");
  EXPECT_EQ(Save(Trip()).key, "20240315-0003");
  // A number that came by another way is never handed out again.
  gCompanyDb->Execute("insert into 배차일보 (일련번호, 날짜) values ('20240316-0007', '2024-03-16')");
  EXPECT_EQ(Save(Trip("2024-03-16")).key, "20240316-0008");
  EXPECT_EQ(Count("select count(*) from 배차일보 where length(일련번호) <> 13"), 0);
}

TEST_P(DispatchStore, ConcurrentSavesOnOneDateGetDistinctKeys) {
  constexpr int kThreads = 8, kEach = 50;
  // Eight writers of one SQLite file take turns at its lock, and on a busy machine one of them may be
  // passed over for longer than a user's limit: they wait as long as the test may run, so that only a
  // lost save or a key given twice fails it, never the machine's speed.
  const db::Timeouts usual = db::CurrentTimeouts();
  db::SetTimeouts({usual.connectSeconds, 240});
  struct Restore {
    db::Timeouts usual;
    ~Restore() { db::SetTimeouts(usual); }
  } restore{usual};
  std::mutex m;
  QStringList keys, failures;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      try {
        db::ConnectionPtr c = db::Connection::Open(companyDescription);
        // Each thread is a workstation of its own.
        SaveContext ctx{QString("%1").arg(t, 32, 16, QChar('a')), "kim", "김", "2024-03-15 10:00:00"};
        DispatchRecord r = Trip();
        for (int i = 0; i < kEach; ++i) {
          QString key = SaveDispatchRecord(*c, {r, {}, 0, 0}, ctx).key;
          std::lock_guard<std::mutex> g(m);
          keys << key;
        }
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> g(m);
        failures << QString::fromUtf8(e.what());
      }
    });
  }
  for (auto& th : threads) th.join();
  ASSERT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
  EXPECT_EQ(keys.size(), kThreads * kEach);
  EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), kThreads * kEach);
  EXPECT_EQ(Count("select count(*) from 배차일보"), kThreads * kEach);
  EXPECT_EQ(At("select max(일련번호) from 배차일보").text(), "20240315-0400");
}

// A new record goes to the server one round trip a statement, and takes its date's counter only with its
// last statement, which goes with the COMMIT: the workstations numbering on that date wait for each other
// only while the server commits.
TEST_P(DispatchStore, ANewRecordIsNumberedByTheStatementThatGoesWithItsCommit) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "round trips to a server";
  testing_support::RoundTripTap tap(companyDescription);
  auto c = db::Connection::Open(tap.Description());
  const SaveContext ctx = SaveContext::Current();
  DispatchRecord r = Trip();
  r.입금일 = r.날짜;
  r.입금액 = "150000";
  SaveDispatchRecord(*c, {r, {}, 0, 0}, ctx);  // the names, the rate and the tables' columns are known after it
  QStringList statements;
  db::SetStatementHook([&](const QString& sql) { statements << sql.simplified(); });
  tap.Reset();
  EXPECT_EQ(SaveDispatchRecord(*c, {r, {}, 0, 0}, ctx).key, "20240315-0002");
  db::SetStatementHook({});
  const std::string all = statements.join("\n").toStdString();
  EXPECT_LE(statements.size(), 15) << all;
  // The unit ends with its numbering and COMMIT, and nothing follows it. The rate and the vehicle, which
  // other saves share, are written by the statement that counts the save among the saves of their rows,
  // without waiting for a row another session holds; that statement, the look at the day's keys and the
  // numbering are the unit's last three.
  ASSERT_GE(statements.size(), 5);
  const qsizetype numbering = statements.size() - 2;
  EXPECT_TRUE(statements[numbering].startsWith("WITH p AS (SELECT 1 FROM 배차일보")) << all;
  EXPECT_TRUE(statements[numbering + 1].contains("COMMIT")) << all;
  const QString& counting = statements[numbering - 2];
  EXPECT_TRUE(counting.contains("counted as (insert into 배차후속") && counting.contains("for update skip locked") &&
              counting.contains("update 차량정보 set") && counting.contains("update 단가표 set"))
      << all;
  for (const QString& s : statements.mid(0, numbering - 2) + statements.mid(numbering - 1))
    EXPECT_FALSE(s.contains("배차일보번호") && s != statements[numbering]) << s.toStdString();
  for (const QString& s : statements.mid(0, numbering - 2) + statements.mid(numbering))
    EXPECT_FALSE(s.contains("update 단가표") || s.contains("into 단가표") || s.contains("update 차량정보") ||
                 s.contains("into 차량정보"))
        << s.toStdString();
  EXPECT_EQ(tap.RoundTrips(), statements.size() - 1);
}

// A save of the same client's trip with the same vehicle goes through while another such save is still
// running, its record written: the other one takes the rate and the vehicle only with its follow-ups, its
// last statement before the numbering. Of the two, the one that commits later stands, though it began first.
TEST_P(DispatchStore, ASaveDoesNotQueueBehindTheRateAndVehicleOfAnotherRunningSave) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "one workstation at a time writes an embedded file";
  Save(Trip());  // the client, the places, the vehicle and the rate are known
  DispatchRecord mine = Trip(), theirs = Trip();
  mine.매출금액 = "170000";
  mine.매입금액 = "140000";
  mine.차량연락처 = "010-1111-0000";
  theirs.매출금액 = "160000";
  theirs.매입금액 = "130000";
  theirs.차량연락처 = "010-9999-0000";
  QString otherKey, otherFailure;
  const db::Timeouts usual = db::CurrentTimeouts();
  db::SetTimeouts({usual.connectSeconds, 2});  // the other workstation gives up a wait of 2 s
  {
    // The other saves whole while this save, its record written, is about to record its follow-ups.
    testing_support::AnotherWorkstation other(
        gCompanyDb, [](const QString& sql) { return sql.contains("counted as (insert into 배차후속"); },
        [&](db::Connection& c) {
          try {
            const SaveContext ctx{QString(32, u'e'), "lee", QStringLiteral("이배차"), "2024-03-15 10:00:00"};
            otherKey = SaveDispatchRecord(c, {theirs, {}, 0, 0}, ctx).key;
          } catch (const db::Error& e) {
            otherFailure = e.description();
          }
        });
    db::SetTimeouts(usual);
    const SaveResult saved = Save(mine);
    EXPECT_EQ(saved.key, "20240315-0003");
    EXPECT_TRUE(saved.unfinished.isEmpty());
    EXPECT_TRUE(other.Acted());
  }
  EXPECT_EQ(otherFailure.toStdString(), "");
  EXPECT_EQ(otherKey.toStdString(), "20240315-0002");
  // This save committed after the other one had written the rate and the vehicle: this one's stand, and
  // the key keeps one row.
  EXPECT_EQ(Count("select count(*) from 단가표"), 1);
  EXPECT_EQ(Count("select count(*) from 단가표 where 매출금액 = 170000 and 매입금액 = 140000"), 1);
  EXPECT_EQ(At("select 전화번호 from 차량정보 where 차량번호 = ?", {mine.차량번호}).text(), "010-1111-0000");
  EXPECT_EQ(PendingFollowUps(), 0);
}

// Two workstations saving records with the same new client and vehicle at the same moment both save: the
// other one registers them between this one's look and its write.
TEST_P(DispatchStore, TwoWorkstationsRegisteringTheSameNewNamesBothSave) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "one workstation at a time writes an embedded file";
  DispatchRecord r = Trip();
  r.매출처 = QStringLiteral("새화주");
  r.매입처 = QStringLiteral("새주선");
  r.차량번호 = QStringLiteral("인천99바1234");
  QString otherKey;
  testing_support::AnotherWorkstation other(
      gCompanyDb, [](const QString& sql) { return sql.startsWith("insert into 거래처정보"); },
      [&](db::Connection& c) {
        const SaveContext ctx{QString(32, u'e'), "lee", QStringLiteral("이배차"), "2024-03-15 10:00:00"};
        otherKey = SaveDispatchRecord(c, {r, {}, 0, 0}, ctx).key;
      });
  EXPECT_EQ(Save(r).key, "20240315-0002");
  EXPECT_TRUE(other.Acted());
  EXPECT_EQ(otherKey, "20240315-0001");
  EXPECT_EQ(Count("select count(*) from 배차일보"), 2);
  EXPECT_EQ(Count("select count(*) from 거래처정보"), 2);
  EXPECT_EQ(Count("select count(*) from 차량정보 where 차량번호 = ?", {r.차량번호}), 1);
}

TEST_P(DispatchStore, RecordWriteStoresThePanelValues) {
  struct Case {
    QString amountText;
    qint64 stored;
  } cases[] = {{"", 0}, {"15500", 15500}, {"12abc", 12}, {"abc", 0}, {"-300", -300}};
  for (const Case& c : cases) {
    DispatchRecord r = Trip();
    r.매출금액 = c.amountText;
    r.입금일 = "";
    r.인수증 = "2024-03-17";
    const QString key = Save(r).key;
    db::Recordset row = Row(key);
    EXPECT_EQ(row["매출금액"].toInt64(), c.stored) << c.amountText.toStdString();
    EXPECT_EQ(row["입금일"].text(), "");
    EXPECT_EQ(row["인수증"].text(), "2024-03-17");
    EXPECT_EQ(row["매출부가세"].num(), 0);
    EXPECT_EQ(row["완결여부"].num(), 0);
    EXPECT_EQ(row["작성자"].text(), "kim");
    EXPECT_EQ(row["작성시각"].text(), "2024-03-15 10:00:00");
    EXPECT_TRUE(row["수정자"].isNull());
    EXPECT_TRUE(row["입금일련번호"].isNull());
  }
}

TEST_P(DispatchStore, PurchaseSideIsAVehicleWhenItNamesARegisteredVehicle) {
  gCompanyDb->Execute("insert into 차량정보 (차량번호, 차량구분) values ('경기88바1234', 0)");
  DispatchRecord r = Trip();
  r.매입처 = "경기88바1234";
  EXPECT_TRUE(Save(r).purchaseIsVehicle);
  r.매입처 = "";
  SaveResult s = Save(r);
  EXPECT_FALSE(s.purchaseIsVehicle);
  EXPECT_EQ(Row(s.key)["차량여부"].num(), 0);
}

TEST_P(DispatchStore, EditKeepsNumberAuthorAndSettledFlagAndUpdatesIntakeRows) {
  const QString key = Save(Trip()).key;
  gCompanyDb->Execute("update 배차일보 set 완결여부 = 1 where 일련번호 = ?", {key});
  for (const char* k : {"A1", "A2", "A3"})
    gCompanyDb->Execute("insert into 화주배차일보 (일련번호, 배차전표) values (?, ?)",
                        {QString(k), QString(k) == "A3" ? QString("20240315-0099") : key});
  gLoginId = "lee";
  sys::SetClock([] { return QDateTime(QDate(2024, 3, 16), QTime(9, 30)); });
  DispatchRecord r = Trip();
  r.하차지 = "대전";
  r.매출금액 = "99000";
  SaveResult s = Save(r, " " + key + " ");
  EXPECT_FALSE(s.isNew);
  EXPECT_EQ(s.key, key);
  db::Recordset row = Row(key);
  EXPECT_EQ(row["하차지"].text(), "대전");
  EXPECT_EQ(row["완결여부"].num(), 1);
  EXPECT_EQ(row["작성자"].text(), "kim");
  EXPECT_EQ(row["작성시각"].text(), "2024-03-15 10:00:00");
  EXPECT_EQ(row["수정자"].text(), "lee");
  EXPECT_EQ(row["수정시각"].text(), "2024-03-16 09:30:00");
  EXPECT_EQ(Count("select count(*) from 배차일보"), 1);
  EXPECT_EQ(Count("select count(*) from 화주배차일보 where 하차지 = '대전' and 매출금액 = 99000 and 작성자 = 'lee'"), 2);
  EXPECT_EQ(Count("select count(*) from 화주배차일보 where 일련번호 = 'A3' and 하차지 is null"), 1);
}

TEST_P(DispatchStore, EditOfARecordDeletedElsewhereFailsAndWritesNothing) {
  const QString key = Save(Trip()).key;
  gCompanyDb->Execute("delete from 배차일보");
  DispatchRecord r = Trip();
  r.매출금액 = "777";
  EXPECT_THROW(Save(r, key), db::Error);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 0);
  EXPECT_EQ(Count("select count(*) from 단가표 where 매출금액 = 777"), 0);
}

TEST_P(DispatchStore, AFailedSaveLeavesNoProvisionalRow) {
  DispatchRecord r = Trip("2024-02-30");  // no such date: the numbering refuses it
  EXPECT_THROW(Save(r), db::Error);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 0);
  EXPECT_EQ(Count("select count(*) from 거래처정보"), 0);
  EXPECT_EQ(Save(Trip()).key, "20240315-0001");
  EXPECT_EQ(Count("select count(*) from 배차일보 where 일련번호 = ?", {kProvisional}), 0);
}

TEST_P(DispatchStore, MasterDataIsAddedOnlyWhenNew) {
  gCompanyDb->Execute("insert into 거래처정보 (거래처명, 거래처구분, 부가세사용) values ('한진', 0, 0)");
  gCompanyDb->Execute(
      "insert into 차량정보 (차량번호, 전화번호, 차량구분, 부가세사용, 은행명) values ('경기1', '010-1', 0, 0, '국민')");
  DispatchRecord r = Trip();
  r.매입처 = "한진";       // already a client (as shipper): stays as it is
  r.차량번호 = "경기1";     // known vehicle: phone, bank and account rewritten, even emptied
  r.상차지 = "철강";
  r.품목 = "철강";          // the same name as a place is still listed as goods
  Save(r);
  Save(r);
  EXPECT_EQ(Count("select count(*) from 거래처정보"), 2);
  EXPECT_EQ(Count("select count(*) from 거래처정보 where 거래처명 = '대한물류' and 거래처구분 = 0 and 부가세사용 = 1"), 1);
  EXPECT_EQ(Count("select count(*) from 거래처정보 where 거래처명 = '한진' and 거래처구분 = 0 and 부가세사용 = 0"), 1);
  db::Recordset v = gCompanyDb->Query("select * from 차량정보 where 차량번호 = '경기1'");
  EXPECT_EQ(v["전화번호"].text(), "");
  EXPECT_EQ(v["은행명"].text(), "");
  EXPECT_EQ(v["차량구분"].num(), 0);
  EXPECT_EQ(Count("select count(*) from 발지착지품목"), 3);
  EXPECT_EQ(Count("select count(*) from 발지착지품목 where 명칭 = '철강'"), 2);

  r.매입처 = "새운송";
  r.차량번호 = "부산9";
  r.차량연락처 = "010-9";
  r.예금주 = "농협/홍길동";
  r.계좌번호 = "123";
  r.하차지 = "";
  Save(r);
  EXPECT_EQ(Count("select count(*) from 거래처정보 where 거래처명 = '새운송' and 거래처구분 = 1 and 부가세사용 = 1"), 1);
  EXPECT_EQ(Count("select count(*) from 차량정보 where 차량번호 = '부산9' and 전화번호 = '010-9' and 은행명 = '농협/홍길동'"
                  " and 계좌번호 = '123' and 차량구분 = 1 and 부가세사용 = 1"),
            1);
  EXPECT_EQ(Count("select count(*) from 발지착지품목"), 3);  // empty unloading place: skipped
}

TEST_P(DispatchStore, RateIsWrittenOnlyWhenBothAmountsAreSet) {
  DispatchRecord r = Trip();
  r.매입금액 = "0";
  Save(r);
  EXPECT_EQ(Count("select count(*) from 단가표"), 0);
  r.매입금액 = "120000";
  r.품목 = "";
  Save(r);
  r.매출금액 = "160000";
  r.매입금액 = "130000";
  Save(r);
  EXPECT_EQ(Count("select count(*) from 단가표"), 1);
  EXPECT_EQ(Count("select count(*) from 단가표 where 거래처명 = '대한물류' and 품목 = '' and 매출금액 = 160000"
                  " and 매입금액 = 130000"),
            1);
  r.품목 = "철강";
  Save(r);
  EXPECT_EQ(Count("select count(*) from 단가표"), 2);
}

// The five states of a record's receipt row (the payment row runs the same steps).
TEST_P(DispatchStore, ReceiptRowFollowsTheFiveStates) {
  DispatchRecord r = Trip();
  // no row, amount 0: no row
  QString key = Save(r).key;
  EXPECT_EQ(Count("select count(*) from 수불자료"), 0);
  // no row, amount without a date: row inserted (empty date) and linked
  r.입금액 = "50000";
  Save(r, key);
  const qint64 n = Link(key, "입금일련번호");
  ASSERT_GT(n, 0);
  db::Recordset m = Money(n);
  EXPECT_EQ(m["날짜"].text(), "");
  EXPECT_EQ(m["구분"].num(), 0);
  EXPECT_EQ(m["거래처명"].text(), "대한물류");
  EXPECT_EQ(m["배차월"].text(), "2024-03");
  EXPECT_EQ(m["메모"].text(), "2024-03-15(배차일보)");
  EXPECT_EQ(m["처리자아이디"].text(), "kim");
  // row, date and amount: rewritten (the receipt rewrite keeps who wrote it)
  gLoginId = "lee";
  r.입금일 = "2024-03-20";
  r.입금액 = "55000";
  Save(r, key, n);
  m = Money(n);
  EXPECT_EQ(m["날짜"].text(), "2024-03-20");
  EXPECT_EQ(m["금액"].num(), 55000);
  EXPECT_EQ(m["처리자아이디"].text(), "kim");
  // row, date, amount 0: unchanged
  r.입금액 = "";
  Save(r, key, n);
  EXPECT_EQ(Money(n)["금액"].num(), 55000);
  EXPECT_EQ(Link(key, "입금일련번호"), n);
  // row, no date: deleted and unlinked
  r.입금일 = "";
  r.입금액 = "55000";
  Save(r, key, n);
  EXPECT_TRUE(Money(n).IsEOF());
  EXPECT_TRUE(Row(key)["입금일련번호"].isNull());
}

TEST_P(DispatchStore, PaymentRowNamesTheVehicleAndTakesTheCurrentUserOnRewrite) {
  DispatchRecord r = Trip();
  r.차량번호 = "";
  r.비고 = "야간";
  r.예금주 = "홍길동";
  r.출금일 = "2024-03-18";
  r.출금액 = "120000";
  r.입금액 = "150000";
  r.입금일 = "2024-03-18";
  const QString key = Save(r).key;
  const qint64 pay = Link(key, "출금일련번호"), rec = Link(key, "입금일련번호");
  ASSERT_GT(pay, 0);
  EXPECT_NE(pay, rec);  // each insert links its own row
  db::Recordset m = Money(pay);
  EXPECT_EQ(m["구분"].num(), 1);
  EXPECT_EQ(m["거래처명"].text(), "");  // neither 매입처 nor 차량번호
  EXPECT_EQ(m["메모"].text(), "2024-03-15(배차일보) 야간/홍길동");
  r.차량번호 = "서울1";
  r.날짜 = "2024-04-02";
  gLoginId = "lee";
  // the receipt is cleared and the payment rewritten in the same save
  r.입금일 = "";
  const QString moved = Save(r, key, rec, pay).key;
  m = Money(pay);
  EXPECT_EQ(m["거래처명"].text(), "서울1");
  EXPECT_EQ(m["배차월"].text(), "2024-04");
  EXPECT_EQ(m["처리자아이디"].text(), "lee");
  EXPECT_EQ(m["메모"].text(), "2024-04-02(배차일보)");
  EXPECT_TRUE(Money(rec).IsEOF());
  EXPECT_EQ(moved, key);
}

TEST_P(DispatchStore, ASettlementRowSharedByRecordsIsLeftAlone) {
  DispatchRecord r = Trip();
  const QString a = Save(r).key, b = Save(r).key;
  gCompanyDb->Execute("insert into 수불자료 (날짜, 배차월, 구분, 거래처명, 금액) values ('2024-03-31', '2024-03', 0, '대한물류', 300000)");
  const qint64 shared = gCompanyDb->Scalar("select max(일련번호) from 수불자료").toInt64();
  gCompanyDb->Execute("update 배차일보 set 입금일련번호 = ?, 입금일 = '2024-03-31', 입금액 = 150000", {shared});
  // a rewrite would put one record's amount over the batch total
  r.입금일 = "2024-03-31";
  r.입금액 = "150000";
  Save(r, a, shared);
  EXPECT_EQ(Money(shared)["금액"].num(), 300000);
  // clearing the date detaches this record only
  r.입금일 = "";
  Save(r, a, shared);
  EXPECT_FALSE(Money(shared).IsEOF());
  EXPECT_TRUE(Row(a)["입금일련번호"].isNull());
  EXPECT_EQ(Link(b, "입금일련번호"), shared);
  // deleting the last record that links it deletes it
  DeleteDispatchRecord(*gCompanyDb, b, shared, 0, kProvisional);
  EXPECT_TRUE(Money(shared).IsEOF());
}

TEST_P(DispatchStore, DeleteFreesIntakeLinksAndTheRecordsOwnMoneyRows) {
  DispatchRecord r = Trip();
  r.입금일 = "2024-03-20";
  r.입금액 = "1000";
  r.출금일 = "2024-03-20";
  r.출금액 = "900";
  const QString key = Save(r).key, other = Save(r).key;
  const qint64 rec = Link(key, "입금일련번호"), pay = Link(key, "출금일련번호");
  gCompanyDb->Execute("insert into 화주배차일보 (일련번호, 배차전표) values ('A1', ?), ('A2', ?), ('A3', ?)", {key, key, other});
  DeleteDispatchRecord(*gCompanyDb, "" + key, rec, pay, kProvisional);
  EXPECT_TRUE(Row(key).IsEOF());
  EXPECT_TRUE(Money(rec).IsEOF());
  EXPECT_TRUE(Money(pay).IsEOF());
  EXPECT_EQ(Count("select count(*) from 화주배차일보 where 배차전표 is null"), 2);
  EXPECT_EQ(Count("select count(*) from 화주배차일보 where 배차전표 = ?", {other}), 1);
  EXPECT_EQ(Count("select count(*) from 수불자료"), 2);
}

TEST_P(DispatchStore, MemberVehicleCopyTouchesOnlyTheSignedInCompanysRows) {
  gCompanyDb->Execute("insert into 차량정보 (차량번호, 차량구분) values ('기타1', 1), ('등록1', 0)");
  DispatchRecord r = Trip();
  r.차량번호 = "기타1";
  r.차량연락처 = "(02)123-4567";
  r.예금주 = "국민";
  r.계좌번호 = "111";
  UpsertMemberVehicle(*gCentralDb, *gCompanyDb, r, "C01");
  db::Recordset m = gCentralDb->Query("select * from 차량관리");
  ASSERT_EQ(m.RecordCount(), 1);
  EXPECT_EQ(m["전화번호"].text(), "(021234567");
  EXPECT_EQ(m["소속회사"].text(), "C01");
  // complete: left as it is
  r.계좌번호 = "222";
  UpsertMemberVehicle(*gCentralDb, *gCompanyDb, r, "C01");
  EXPECT_EQ(gCentralDb->Scalar("select 계좌번호 from 차량관리").text(), "111");
  // incomplete: filled from the entry
  gCentralDb->Execute("update 차량관리 set 은행명 = ' '");
  UpsertMemberVehicle(*gCentralDb, *gCompanyDb, r, "C01");
  EXPECT_EQ(gCentralDb->Scalar("select 계좌번호 from 차량관리").text(), "222");
  // another company's incomplete member is not ours to change
  gCentralDb->Execute("update 차량관리 set 소속회사 = 'C02', 은행명 = ''");
  r.계좌번호 = "333";
  UpsertMemberVehicle(*gCentralDb, *gCompanyDb, r, "C01");
  EXPECT_EQ(gCentralDb->Scalar("select 계좌번호 from 차량관리").text(), "222");
  // a registered vehicle, or no phone: nothing
  gCentralDb->Execute("delete from 차량관리");
  r.차량번호 = "등록1";
  UpsertMemberVehicle(*gCentralDb, *gCompanyDb, r, "C01");
  r.차량번호 = "기타1";
  r.차량연락처 = "";
  UpsertMemberVehicle(*gCentralDb, *gCompanyDb, r, "C01");
  EXPECT_EQ(gCentralDb->Scalar("select count(*) from 차량관리").num(), 0);
}

// Two workstations copying the same new member vehicle at the same moment: the other one copies it
// between this one's look and its write. Both go through and the member stands once.
TEST_P(DispatchStore, TwoWorkstationsCopyingTheSameNewMemberVehicleBothGoThrough) {
  gCompanyDb->Execute("insert into 차량정보 (차량번호, 차량구분) values ('경기32가0001', 1)");
  DispatchRecord r = Trip();
  r.차량번호 = QStringLiteral("경기32가0001");
  r.차량연락처 = "010-3232-0001";
  r.예금주 = QStringLiteral("국민");
  r.계좌번호 = "111";
  testing_support::AnotherWorkstation other(
      gCentralDb, [](const QString& sql) { return sql.startsWith("INSERT INTO 차량관리"); },
      [&](db::Connection& central) { UpsertMemberVehicle(central, *gCompanyDb, r, "C02"); });
  EXPECT_NO_THROW(UpsertMemberVehicle(*gCentralDb, *gCompanyDb, r, "C01"));
  EXPECT_TRUE(other.Acted());
  db::Recordset m = gCentralDb->Query("select * from 차량관리");
  ASSERT_EQ(m.RecordCount(), 1);
  EXPECT_EQ(m["전화번호"].text(), "01032320001");
  EXPECT_EQ(m["소속회사"].text(), "C02");
  EXPECT_EQ(m["계좌번호"].text(), "111");
}

TEST_P(DispatchStore, RowLoadReadsNullsAsEmptyAndAmountsPlain) {
  gCompanyDb->Execute("insert into 배차일보 (일련번호, 날짜, 매출금액, 차량연락처) values ('20240315-0001', '2024-03-15', 12500, '01012345678')");
  DispatchRecord r;
  r.메모 = "old";
  LoadDispatchRow(Row("20240315-0001"), r);
  EXPECT_EQ(r.날짜, "2024-03-15");
  EXPECT_EQ(r.매출금액, "12500");
  EXPECT_EQ(r.매입금액, "0");
  EXPECT_EQ(r.메모, "");
  EXPECT_EQ(r.입금액, "");
  EXPECT_EQ(DispatchItemText(r, 14), "010-1234-5678");
  EXPECT_EQ(r.차량연락처, "01012345678");
  EXPECT_EQ(DispatchItemText(r, 15), "12500");
}

// ---- what follows a record's commit ----

// Another session that holds a row the follow-ups write, until it is let go.
class Holder {
 public:
  Holder(const QString& description, const QString& statement, const QVariantList& params = {})
      : c_(db::Connection::Open(description)) {
    if (c_->IsPostgres()) {
      c_->Begin();
      c_->Execute(statement, params);
    } else {
      c_->Execute("BEGIN EXCLUSIVE");
    }
  }
  ~Holder() { LetGo(); }
  void LetGo() {
    if (!c_) return;
    if (c_->IsPostgres()) c_->Commit();
    else c_->Execute("COMMIT");
    c_.reset();
  }

 private:
  db::ConnectionPtr c_;
};

// The clock of the follow-up queues below: a test moves it on by hand.
qint64 fakeMs = 0;
qint64 FakeClock() { return fakeMs; }

// Another workstation saving a record at the same time, on a connection and in a thread of its own.
class SavingElsewhere {
 public:
  SavingElsewhere(const QString& description, const DispatchRecord& r, QChar workstation)
      : thread_([this, description, r, workstation] {
          try {
            auto c = db::Connection::Open(description);
            pid_ = c->Scalar("select pg_backend_pid()").toInt64();
            SaveContext ctx = SaveContext::Current();
            ctx.provisionalKey = QString(32, workstation);
            FollowUpQueue own;
            saved_ = SaveDispatchRecord(*c, {r, {}, 0, 0}, ctx, &own);
          } catch (const std::exception& e) {
            failure_ = QString::fromUtf8(e.what());
          }
        }) {}
  ~SavingElsewhere() { Join(); }
  SavingElsewhere(const SavingElsewhere&) = delete;
  SavingElsewhere& operator=(const SavingElsewhere&) = delete;

  // Until its session waits for a lock in a statement that `pattern` matches (LIKE; other tests' sessions
  // on the same server may wait too); false when it never did.
  bool WaitsIn(db::Connection& c, const QString& pattern) {
    return QTest::qWaitFor(
        [&] {
          return c.Scalar("select count(*) from pg_stat_activity where pid = ? and wait_event_type = 'Lock' and "
                          "query like ?",
                          {pid_.load(), pattern})
                     .toInt64() > 0;
        },
        testing_support::kPatienceMs);
  }
  // Its save, once it has ended.
  const SaveResult& Saved() {
    Join();
    return saved_;
  }
  const QString& Failure() {
    Join();
    return failure_;
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<qint64> pid_{0};
  SaveResult saved_;
  QString failure_;
  std::thread thread_;
};

class DispatchFollowUps : public DispatchStore {
 protected:
  void SetUp() override {
    DispatchStore::SetUp();
    db::SetTimeouts({5, 2});
    gCompanyDb = db::Connection::Open(companyDescription);
    centralDescription = gCentralDb->description();
    gCentralDb = db::Connection::Open(centralDescription);
  }
  void TearDown() override {
    db::SetTimeouts({});
    DispatchStore::TearDown();
  }
  SaveResult SaveQueued(const DispatchRecord& r, const QString& key = {}) {
    SaveInput in{r, key, 0, 0};
    in.central = gCentralDb.get();
    in.companyId = "C01";
    return SaveDispatchRecord(*gCompanyDb, in, SaveContext::Current(), &queue);
  }
  static QStringList Kinds(const QList<FollowUp>& list) {
    QStringList out;
    for (const FollowUp& f : list) out << f.Words();
    return out;
  }
  QString Phone(const QString& plate) {
    return At("select 전화번호 from 차량정보 where 차량번호 = ?", {plate}).text();
  }
  int Members(const QString& phone) {
    return static_cast<int>(gCentralDb->Scalar("select count(*) from 차량관리 where 전화번호 = ?", {phone}).num());
  }
  // How long the connection waits for another session's lock.
  static QString LockWaitOf(db::Connection& c) {
    return c.Scalar(c.IsPostgres() ? "select current_setting('lock_timeout')" : "PRAGMA busy_timeout").text();
  }
  // The queue's turn once a failed follow-up is due again.
  void WriteLater() {
    fakeMs += 60000;
    queue.Write(*gCompanyDb, gCentralDb.get());
  }
  FollowUpQueue queue{&FakeClock};
  QString centralDescription;
};

// A member vehicle that lacks nothing, or is another company's, or lacks only what the entry lacks too,
// is left as it is by every copy: a save of it records no member follow-up and sends no copy. One of this
// company that the entry fills is copied.
TEST_P(DispatchFollowUps, OnlyAMemberVehicleACopyCouldChangeCostsTheSaveAFollowUp) {
  DispatchRecord r = Trip();
  r.차량번호 = QStringLiteral("경기21가2121");
  r.차량연락처 = "010-2121-0001";
  r.예금주 = QStringLiteral("농협");
  r.계좌번호 = "212-121";
  ASSERT_TRUE(SaveQueued(r).unfinished.isEmpty());
  ASSERT_EQ(Members("01021210001"), 1);
  const auto memberTurn = [this] { return Count("select coalesce(max(순번), 0) from 배차후속 where 종류 = 2"); };
  const auto copies = [&](const std::function<void()>& save) {
    int sent = 0;
    db::SetStatementHook([&](const QString& sql) { sent += sql.startsWith("INSERT INTO 차량관리") ? 1 : 0; });
    save();
    db::SetStatementHook({});
    return sent;
  };
  ASSERT_GE(memberTurn(), 1);
  struct Case {
    const char* member;  // how the member stands before the save
    const char* bank;    // the entry's
    const char* account;
    bool copied;
  } cases[] = {{"", "농협", "212-122", false},
               {"update 차량관리 set 소속회사 = 'C02', 은행명 = ''", "농협", "212-122", false},
               {"update 차량관리 set 소속회사 = 'C01'", "", "212-121", false},
               {"", "농협", "212-123", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 / %2 %3").arg(c.member, c.bank, c.account).toStdString());
    if (*c.member) gCentralDb->Execute(c.member);
    r.예금주 = c.bank;
    r.계좌번호 = c.account;
    const int turn = memberTurn();
    bool done = false;
    EXPECT_EQ(copies([&] { done = SaveQueued(r).unfinished.isEmpty(); }), c.copied ? 1 : 0);
    EXPECT_TRUE(done);
    EXPECT_EQ(memberTurn(), c.copied ? turn + 1 : turn);
  }
  // the last copy filled this company's member from the save
  EXPECT_EQ(gCentralDb->Scalar("select 은행명 || ' ' || 계좌번호 from 차량관리").text(), QStringLiteral("농협 212-123"));
  EXPECT_TRUE(queue.IsEmpty());
}

// Another workstation of the company copies the same new member vehicle between the save's look at the
// central catalog and its copy, so the copy meets a member it may have nothing to give. It writes only
// where it changes this company's member lacking something: otherwise the member is not written, nor on a
// server so much as locked.
TEST_P(DispatchFollowUps, AMemberVehicleCopyThatWouldChangeNothingWritesNothing) {
  const bool server = GetParam() == TestEngine::PostgreSQL;
  // On a server the row's version and lock, which a write or a lock of it changes; on the embedded engine
  // the rows that this workstation's connection has changed.
  const auto stamp = [server](db::Connection& c, const QString& phone) {
    return server ? c.Scalar("select xmin::text || ' ' || xmax::text from 차량관리 where 전화번호 = ?", {phone}).text()
                  : c.Scalar("select total_changes()").text();
  };
  struct Case {
    const char *theirBank, *theirAccount;  // the other workstation's copy
    const char *bank, *account;            // this save's entry
    bool written;
  } cases[] = {{"국민", "111", "국민", "111", false},  // complete, the same values
               {"국민", "111", "농협", "222", false},  // complete: other values do not replace it
               {"", "111", "", "111", false},          // lacks its bank, and the entry has none either
               {"", "111", "농협", "111", true}};      // lacks its bank, and the entry fills it
  for (int n = 0; n < int(std::size(cases)); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(n);
    DispatchRecord r = Trip();
    r.차량번호 = QStringLiteral("경기77가%1").arg(7000 + n);
    r.차량연락처 = QStringLiteral("010-7777-%1").arg(7000 + n);
    const QString phone = QStringLiteral("0107777%1").arg(7000 + n);
    DispatchRecord theirs = r;
    theirs.예금주 = c.theirBank;
    theirs.계좌번호 = c.theirAccount;
    r.예금주 = c.bank;
    r.계좌번호 = c.account;
    QString before = server ? QString() : stamp(*gCentralDb, phone);
    SaveResult saved;
    {
      testing_support::AnotherWorkstation other(
          gCentralDb, [](const QString& sql) { return sql.startsWith("INSERT INTO 차량관리"); },
          [&](db::Connection& central) {
            CopyMemberVehicle(central, theirs, "C01");
            if (server) before = stamp(central, phone);
          });
      saved = SaveQueued(r);
      ASSERT_TRUE(other.Acted());
    }
    EXPECT_TRUE(saved.unfinished.isEmpty());
    EXPECT_EQ(stamp(*gCentralDb, phone) != before, c.written);
    const DispatchRecord& stands = c.written ? r : theirs;
    EXPECT_EQ(gCentralDb->Scalar("select 은행명 || ' ' || 계좌번호 from 차량관리 where 전화번호 = ?", {phone}).text(),
              stands.예금주 + " " + stands.계좌번호);
  }
  EXPECT_TRUE(queue.IsEmpty());
}

// A save of the same vehicle that comes after one whose vehicle row was held stands: the earlier save's
// values, still queued, never come back over it.
TEST_P(DispatchFollowUps, ALaterSaveOfTheVehicleIsNotUndoneByAnEarlierOnesRetry) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "the vehicle is written inside the save";
  gCompanyDb->Execute("insert into 차량정보 (차량번호, 전화번호, 차량구분) values ('경기65가0001', '010-0000-0000', 1)");
  DispatchRecord r = Trip();
  r.차량번호 = QStringLiteral("경기65가0001");
  r.차량연락처 = "010-1111-0001";
  SaveResult first;
  {
    Holder other(companyDescription, "update 차량정보 set 전화번호 = '010-9999-9999' where 차량번호 = '경기65가0001'");
    first = SaveQueued(r);
  }
  EXPECT_EQ(first.key, "20240315-0001");
  // the member copy waits for its vehicle
  EXPECT_EQ(Kinds(first.unfinished), (QStringList{QStringLiteral("차량 경기65가0001의 전화번호와 은행·계좌번호"),
                                                  QStringLiteral("회원차량 010-1111-0001의 차량번호와 은행·계좌번호")}));
  EXPECT_EQ(Phone(r.차량번호), "010-9999-9999");
  r.차량연락처 = "010-2222-0002";
  const SaveResult second = SaveQueued(r, first.key);
  EXPECT_TRUE(second.unfinished.isEmpty());
  EXPECT_TRUE(queue.IsEmpty());
  WriteLater();
  EXPECT_EQ(Phone(r.차량번호), "010-2222-0002");
  // each phone the vehicle was saved with is a member, as without the held row
  EXPECT_EQ(Members("01011110001"), 1);
  EXPECT_EQ(Members("01022220002"), 1);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 1);
}

// The vehicle and the rate of a saved trip are deleted afterwards (the vehicle on the vehicle screen): the
// next saves of the record register them again, each with its own values.
TEST_P(DispatchFollowUps, AVehicleAndARateDeletedAfterASaveAreRegisteredByItsNextSaves) {
  DispatchRecord r = Trip();
  r.차량번호 = QStringLiteral("경기11가1111");
  r.차량연락처 = "010-1000-0001";
  const SaveResult first = SaveQueued(r);
  ASSERT_TRUE(first.unfinished.isEmpty());
  ASSERT_EQ(Phone(r.차량번호), "010-1000-0001");
  ASSERT_EQ(vehicles::DeleteVehicle(*gCompanyDb, r.차량번호), 1);
  gCompanyDb->Execute("delete from 단가표 where 거래처명 = ?", {r.매출처});
  r.매출금액 = "200000";
  r.매입금액 = "170000";
  for (const char* phone : {"010-2000-0002", "010-2000-0003"}) {
    SCOPED_TRACE(phone);
    r.차량연락처 = phone;
    EXPECT_TRUE(SaveQueued(r, first.key).unfinished.isEmpty());
    EXPECT_EQ(Phone(r.차량번호).toStdString(), phone);
    EXPECT_EQ(Count("select count(*) from 단가표"), 1);
    EXPECT_EQ(Count("select count(*) from 단가표 where 매출금액 = 200000 and 매입금액 = 170000"), 1);
    EXPECT_EQ(PendingFollowUps(), 0);
  }
}

// A rate key may hold several rows: a save gives each of them its amounts. On a server, where a row of the
// key held by another session leaves the rate to follow the commit, each row is then written by the same
// rule: one changed since the save, before its follow-up came to it, keeps the change.
TEST_P(DispatchFollowUps, EveryRowOfARateKeyIsWrittenByTheSaveOfTheKey) {
  for (const auto& [sales, purchase] : {std::pair(100000, 90000), std::pair(110000, 95000)})
    gCompanyDb->Execute("insert into 단가표 (거래처명, 상차지, 하차지, 품목, 매출금액, 매입금액) values (?, ?, ?, ?, ?, ?)",
                        {QStringLiteral("대한물류"), QStringLiteral("부산"), QStringLiteral("서울"),
                         QStringLiteral("철강"), sales, purchase});
  const auto rates = [&] {
    QStringList out;
    for (db::Recordset rs = gCompanyDb->Query("select 매출금액, 매입금액 from 단가표 order by 일련번호"); !rs.IsEOF();
         rs.MoveNext())
      out << rs.Field(0).text() + "/" + rs.Field(1).text();
    return out.join(", ").toStdString();
  };
  DispatchRecord r = Trip();
  EXPECT_TRUE(SaveQueued(r).unfinished.isEmpty());
  EXPECT_EQ(rates(), "150000/120000, 150000/120000");
  if (GetParam() != TestEngine::PostgreSQL) return;
  r.매출금액 = "160000";
  r.매입금액 = "130000";
  auto holder = db::Connection::Open(companyDescription);
  holder->Begin();
  holder->Query("select 1 from 단가표 where 일련번호 = (select max(일련번호) from 단가표) for update");
  testing_support::AnotherWorkstation other(
      gCompanyDb, [](const QString& sql) { return sql.contains("rows0 as (select 1 from"); },
      [&](db::Connection& c) {
        holder->Commit();
        c.Execute("update 단가표 set 매출금액 = 155000 where 일련번호 = (select max(일련번호) from 단가표)");
      });
  EXPECT_TRUE(SaveQueued(r).unfinished.isEmpty());
  EXPECT_TRUE(other.Acted());
  EXPECT_EQ(rates(), "160000/130000, 155000/120000");
  EXPECT_EQ(PendingFollowUps(), 0);
}

// A row of the rate key added while a save waits for the save before it of the same rate: the save's
// statement began before the row was there and does not see it, yet the rate is every row of the key as
// it stands then, so the new row takes the save's amounts too.
TEST_P(DispatchFollowUps, ARateRowAddedWhileASaveWaitsForTheRateTakesTheSavesAmounts) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "one workstation at a time writes an embedded file";
  const auto addRate = [](int sales, int purchase) {
    gCompanyDb->Execute("insert into 단가표 (거래처명, 상차지, 하차지, 품목, 매출금액, 매입금액) values (?, ?, ?, ?, ?, ?)",
                        {QStringLiteral("대한물류"), QStringLiteral("부산"), QStringLiteral("서울"),
                         QStringLiteral("철강"), sales, purchase});
  };
  addRate(100000, 90000);
  Save(Trip());
  auto numbering = db::Connection::Open(companyDescription);
  numbering->Begin();
  numbering->Execute("update 배차일보번호 set 마지막번호 = 마지막번호 where 날짜 = '2024-03-15'");
  DispatchRecord first = Trip(), second = Trip();
  first.매출금액 = "160000";
  second.매출금액 = "170000";
  second.매입금액 = "140000";
  SavingElsewhere a(companyDescription, first, 'a');
  ASSERT_TRUE(a.WaitsIn(*gCompanyDb, "WITH p AS (SELECT 1 FROM 배차일보%"));
  SavingElsewhere b(companyDescription, second, 'b');
  const bool waiting = b.WaitsIn(*gCompanyDb, "%counted as (insert into 배차후속%");
  addRate(110000, 95000);
  numbering->Commit();
  ASSERT_TRUE(waiting);
  ASSERT_EQ(a.Failure().toStdString(), "");
  ASSERT_EQ(b.Failure().toStdString(), "");
  EXPECT_TRUE(b.Saved().unfinished.isEmpty());
  EXPECT_EQ(Count("select count(*) from 단가표"), 2);
  EXPECT_EQ(Count("select count(*) from 단가표 where 매출금액 = 170000 and 매입금액 = 140000"), 2);
  EXPECT_EQ(PendingFollowUps(), 0);
}

// A correction of the vehicle on the vehicle screen that commits before a save of the vehicle commits is
// the older value: the save's phone stands, when the correction came while the save waited for its day's
// number (another workstation numbering on that day) with its vehicle left to follow the commit (held by
// another session when the save counted), or just before an edit counted. A correction that commits after
// the save stands over it.
TEST_P(DispatchFollowUps, AVehicleCorrectedBeforeASaveCommitsTakesTheSavesPhoneAndOneCorrectedAfterKeepsItsOwn) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "the vehicle is written inside the save";
  const QString plate = QStringLiteral("경기22가2222");
  DispatchRecord r = Trip();
  r.차량번호 = plate;
  r.차량연락처 = "010-2222-0000";
  const SaveResult first = SaveQueued(r);
  ASSERT_EQ(Phone(plate), "010-2222-0000");
  const auto correct = [&](db::Connection& c, const QString& phone) {
    vehicles::VehicleRecord v = vehicles::RecordOf(vehicles::ReadVehicle(c, plate));
    v.전화번호 = phone;
    vehicles::UpdateVehicle(c, v);
  };
  {
    SCOPED_TRACE("a new record waiting for its number");
    auto holder = db::Connection::Open(companyDescription);
    holder->Begin();
    holder->Query("select 1 from 차량정보 where 차량번호 = ? for update", {plate});
    auto numbering = db::Connection::Open(companyDescription);
    numbering->Begin();
    numbering->Execute("update 배차일보번호 set 마지막번호 = 마지막번호 where 날짜 = '2024-03-15'");
    r.차량연락처 = "010-2222-0001";
    SavingElsewhere other(companyDescription, r, 'c');
    const bool waiting = other.WaitsIn(*gCompanyDb, "WITH p AS (SELECT 1 FROM 배차일보%");
    holder->Commit();
    if (waiting) correct(*gCompanyDb, "010-2222-9991");
    numbering->Commit();
    ASSERT_TRUE(waiting);
    ASSERT_EQ(other.Failure().toStdString(), "");
    EXPECT_EQ(other.Saved().key, "20240315-0002");
    EXPECT_TRUE(other.Saved().unfinished.isEmpty());
    EXPECT_EQ(Phone(plate).toStdString(), "010-2222-0001");
  }
  {
    SCOPED_TRACE("an edit, corrected just before it counted");
    testing_support::AnotherWorkstation other(
        gCompanyDb, [&](const QString& sql) { return sql.contains("counted as (insert into 배차후속"); },
        [&](db::Connection& c) { correct(c, "010-2222-9992"); });
    r.차량연락처 = "010-2222-0002";
    EXPECT_TRUE(SaveQueued(r, first.key).unfinished.isEmpty());
    EXPECT_TRUE(other.Acted());
    EXPECT_EQ(Phone(plate).toStdString(), "010-2222-0002");
  }
  {
    SCOPED_TRACE("an edit, corrected after its commit");
    r.차량연락처 = "010-2222-0003";
    EXPECT_TRUE(SaveQueued(r, first.key).unfinished.isEmpty());
    correct(*gCompanyDb, "010-2222-9993");
    WriteLater();
    EXPECT_EQ(Phone(plate).toStdString(), "010-2222-9993");
  }
  EXPECT_EQ(PendingFollowUps(), 0);
}

// Another session holds the vehicle and the rate of a trip. Workstation A saves the trip, and its writer
// waits for the rows; meanwhile workstation B saves the same vehicle and trip and commits later. The rows
// go free just before B's writer comes to them, so A's writer runs first, or only once A's writer has
// given up. B's phone, account and rate stand either way, and neither user is told that anything is still
// to be written.
TEST_P(DispatchFollowUps, OfTwoSavesOfOneRowTheOneCommittedLaterStandsWhicheverWriterRunsFirst) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "the vehicle and the rate are written inside the save";
  for (const bool afterAGaveUp : {false, true}) {
    SCOPED_TRACE(afterAGaveUp ? "the rows go free after A's writer gave up" : "A's writer runs first");
    const QString plate = afterAGaveUp ? QStringLiteral("경기78가002") : QStringLiteral("경기78가001");
    const QString client = afterAGaveUp ? QStringLiteral("한국물류") : QStringLiteral("대한물류");
    gCompanyDb->Execute("insert into 차량정보 (차량번호, 전화번호, 차량구분) values (?, '010-0000-0000', 0)", {plate});
    gCompanyDb->Execute("insert into 단가표 (거래처명, 상차지, 하차지, 품목, 매출금액, 매입금액) "
                        "values (?, '부산', '서울', '철강', 100000, 90000)",
                        {client});
    DispatchRecord a = Trip(), b = Trip();
    a.매출처 = b.매출처 = client;
    a.차량번호 = b.차량번호 = plate;
    a.차량연락처 = "010-7878-0001";
    a.예금주 = QStringLiteral("농협");
    a.계좌번호 = "111-111";
    a.매출금액 = "500000";
    a.매입금액 = "450000";
    b.차량연락처 = "010-7878-0002";
    b.예금주 = QStringLiteral("신한");
    b.계좌번호 = "222-222";
    b.매출금액 = "600000";
    b.매입금액 = "550000";
    auto holder = db::Connection::Open(companyDescription);
    holder->Begin();
    holder->Query("select 1 from 차량정보 where 차량번호 = ? for update", {plate});
    holder->Query("select 1 from 단가표 where 거래처명 = ? for update", {client});
    SavingElsewhere workstationA(companyDescription, a, 'a');
    // A's writer waits for the held rows.
    const bool waiting = workstationA.WaitsIn(*gCompanyDb, "%rows0 as (select 1 from%");
    // The rows go free as B's writer is about to write, or once A's save has ended.
    const auto me = std::this_thread::get_id();
    db::SetStatementHook([&](const QString& sql) {
      if (std::this_thread::get_id() != me || !holder->InTransaction() || !sql.contains("rows0 as (select 1 from")) return;
      if (afterAGaveUp) workstationA.Join();
      holder->Commit();
    });
    const SaveResult savedB = SaveDispatchRecord(*gCompanyDb, {b, {}, 0, 0}, SaveContext::Current(), &queue);
    db::SetStatementHook({});
    ASSERT_TRUE(waiting);
    ASSERT_EQ(workstationA.Failure().toStdString(), "");
    EXPECT_EQ(Kinds(workstationA.Saved().unfinished).join(", ").toStdString(), "");
    EXPECT_EQ(Kinds(savedB.unfinished).join(", ").toStdString(), "");
    EXPECT_EQ(At("select 전화번호 || ' ' || 은행명 || ' ' || 계좌번호 from 차량정보 where 차량번호 = ?", {plate})
                  .text()
                  .toStdString(),
              "010-7878-0002 신한 222-222");
    EXPECT_EQ(At("select 매출금액 || '/' || 매입금액 from 단가표 where 거래처명 = ?", {client}).text().toStdString(),
              "600000/550000");
    EXPECT_EQ(PendingFollowUps(), 0);
  }
}

// While a save's writer runs, another session holds the trip's 배차후속 rows, as the save of a newer value
// does up to its commit. The writer leaves them to it and the user is told nothing; that save then does
// not commit, and the earlier save's values are written all the same at the queue's next turn.
TEST_P(DispatchFollowUps, FollowUpsLeftToANewerSaveThatNeverCommitsAreWrittenLater) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "the vehicle and the rate are written inside the save";
  gCompanyDb->Execute("insert into 차량정보 (차량번호, 전화번호, 차량구분) values ('경기65가0003', '010-0000-0000', 1)");
  DispatchRecord r = Trip();
  r.차량번호 = QStringLiteral("경기65가0003");
  r.차량연락처 = "010-3333-0003";
  auto newer = db::Connection::Open(companyDescription);
  const auto me = std::this_thread::get_id();
  db::SetStatementHook([&](const QString& sql) {
    if (std::this_thread::get_id() != me || newer->InTransaction() || !sql.contains("rows0 as (select 1 from")) return;
    newer->Begin();
    newer->Query("select 1 from 배차후속 for update");
  });
  const SaveResult saved = SaveQueued(r);
  db::SetStatementHook({});
  ASSERT_TRUE(newer->InTransaction());
  EXPECT_EQ(Kinds(saved.unfinished).join(", ").toStdString(), "");
  EXPECT_EQ(Phone(r.차량번호), "010-0000-0000");
  EXPECT_EQ(Count("select count(*) from 단가표"), 0);
  EXPECT_EQ(PendingFollowUps(), 3);
  EXPECT_FALSE(queue.IsEmpty());
  newer->Rollback();
  WriteLater();
  EXPECT_EQ(Phone(r.차량번호), "010-3333-0003");
  EXPECT_EQ(Count("select count(*) from 단가표 where 매출금액 = ?", {Amount(r.매출금액)}), 1);
  EXPECT_EQ(Members("01033330003"), 1);
  EXPECT_EQ(PendingFollowUps(), 0);
  EXPECT_TRUE(queue.IsEmpty());
}

// A new vehicle whose row cannot go in yet keeps its member copy waiting: the copy reads the vehicle's row,
// and without it would find nothing to copy and be taken for done.
TEST_P(DispatchFollowUps, AMemberVehicleWaitsForItsVehiclesRow) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "the vehicle is written inside the save";
  DispatchRecord r = Trip();
  r.차량번호 = QStringLiteral("인천77아7777");
  r.차량연락처 = "010-7777-7777";
  SaveResult saved;
  {
    // another session registering the same vehicle, not committed yet
    auto other = db::Connection::Open(companyDescription);
    other->Begin();
    other->Execute("insert into 차량정보 (차량번호) values (?)", {r.차량번호});
    saved = SaveQueued(r);
    other->Rollback();
  }
  EXPECT_EQ(Kinds(saved.unfinished), (QStringList{QStringLiteral("차량 인천77아7777의 전화번호와 은행·계좌번호"),
                                                  QStringLiteral("회원차량 010-7777-7777의 차량번호와 은행·계좌번호")}));
  EXPECT_EQ(Count("select count(*) from 단가표"), 1);
  EXPECT_EQ(Members("01077777777"), 0);
  WriteLater();
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(Phone(r.차량번호), "010-7777-7777");
  EXPECT_EQ(Members("01077777777"), 1);
}

// The central catalog held by another session (another program on the embedded file): the record stands
// with its key after a short wait, the member copy stays queued and goes in once the catalog is free.
TEST_P(DispatchFollowUps, AHeldCentralCatalogLeavesTheRecordSavedAndTheMemberQueued) {
  gCompanyDb->Execute("insert into 차량정보 (차량번호, 차량구분) values ('경기32가0001', 1)");
  DispatchRecord r = Trip();
  r.차량번호 = QStringLiteral("경기32가0001");
  r.차량연락처 = "010-3232-0001";
  const QString companyWait = LockWaitOf(*gCompanyDb), centralWait = LockWaitOf(*gCentralDb);
  ASSERT_FALSE(companyWait.isEmpty() || centralWait.isEmpty());
  SaveResult saved;
  {
    Holder other(centralDescription, "lock table 차량관리 in exclusive mode");
    saved = SaveQueued(r);
  }
  EXPECT_EQ(saved.key, "20240315-0001");
  // the short wait was the follow-ups' alone
  EXPECT_EQ(LockWaitOf(*gCompanyDb), companyWait);
  EXPECT_EQ(LockWaitOf(*gCentralDb), centralWait);
  ASSERT_EQ(saved.unfinished.size(), 1);
  EXPECT_EQ(saved.unfinished[0].kind, FollowUp::Kind::MemberVehicle);
  EXPECT_FALSE(saved.unfinished[0].failure.isEmpty());
  const QString told = UnfinishedFollowUpsMessage(saved);
  EXPECT_TRUE(told.contains("20240315-0001")) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("회원차량 010-3232-0001"))) << told.toStdString();
  EXPECT_EQ(Count("select count(*) from 배차일보 where 일련번호 = '20240315-0001'"), 1);
  EXPECT_EQ(Members("01032320001"), 0);
  WriteLater();
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(Members("01032320001"), 1);
}

// A row held for minutes: its follow-up is tried after 2, 4, 8, 16, 32 s, then every minute, and this
// workstation's user is told once, after the fifth failure, naming the row.
TEST_P(DispatchFollowUps, AFollowUpThatKeepsFailingBacksOffAndIsToldOnce) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "the vehicle is written inside the save";
  gCompanyDb->Execute("insert into 차량정보 (차량번호, 전화번호, 차량구분) values ('경기65가0001', '010-0000-0000', 0)");
  fakeMs = 0;
  FollowUpQueue slow(&FakeClock);
  DispatchRecord r = Trip();
  r.차량번호 = QStringLiteral("경기65가0001");
  r.차량연락처 = "010-1111-0001";
  Holder other(companyDescription, "select 1 from 차량정보 where 차량번호 = '경기65가0001' for update");
  const SaveResult saved = SaveDispatchRecord(*gCompanyDb, {r, {}, 0, 0}, SaveContext::Current(), &slow);
  ASSERT_EQ(saved.unfinished.size(), 1);
  const qint64 id = saved.unfinished[0].id;
  QList<qint64> triedAt{0}, toldAt;
  QString told;
  for (fakeMs = 1000; fakeMs <= 130000; fakeMs += 1000) {
    const int before = slow.Find(id)->tries;
    slow.Write(*gCompanyDb, nullptr);
    ASSERT_NE(slow.Find(id), nullptr);
    if (slow.Find(id)->tries > before) triedAt << fakeMs;
    const QList<FollowUp> failing = slow.TakeLongFailing();
    if (!failing.isEmpty()) {
      toldAt << fakeMs;
      told = LongFailingFollowUpsMessage(failing);
    }
  }
  EXPECT_EQ(triedAt, (QList<qint64>{0, 2000, 6000, 14000, 30000, 62000, 122000}));
  EXPECT_EQ(toldAt, (QList<qint64>{30000}));
  EXPECT_TRUE(told.contains(QStringLiteral("차량 경기65가0001의 전화번호와 은행·계좌번호"))) << told.toStdString();
  other.LetGo();
  fakeMs = 200000;
  slow.Write(*gCompanyDb, nullptr);
  EXPECT_TRUE(slow.IsEmpty());
  EXPECT_EQ(Phone(r.차량번호), "010-1111-0001");
}

// The follow-ups are kept with their record, not in the program that saved: after that program is gone
// (its queue with it), another workstation's start writes them at once, and its saves a turn after
// finding them (the saving workstation writes its own right after its commit).
TEST_P(DispatchFollowUps, AFollowUpOutlivesItsProgramAndAnyWorkstationWritesIt) {
  gCompanyDb->Execute("insert into 차량정보 (차량번호, 전화번호, 차량구분) values ('경기32가0001', '010-0000-0000', 1)");
  DispatchRecord r = Trip();
  r.차량번호 = QStringLiteral("경기32가0001");
  r.차량연락처 = "010-3232-0001";
  SaveContext elsewhere = SaveContext::Current();
  elsewhere.provisionalKey = QString(32, 'a');
  {
    Holder other(centralDescription, "lock table 차량관리 in exclusive mode");
    FollowUpQueue gone;
    SaveInput in{r, {}, 0, 0};
    in.central = gCentralDb.get();
    in.companyId = "C01";
    ASSERT_EQ(SaveDispatchRecord(*gCompanyDb, in, elsewhere, &gone).unfinished.size(), 1);
  }
  EXPECT_EQ(PendingFollowUps(), 1);
  fakeMs = 0;
  FollowUpQueue saving(&FakeClock);
  saving.Write(*gCompanyDb, gCentralDb.get());
  EXPECT_EQ(Members("01032320001"), 0);
  fakeMs = 2000;
  saving.Write(*gCompanyDb, gCentralDb.get());
  EXPECT_EQ(Members("01032320001"), 1);
  EXPECT_TRUE(saving.IsEmpty());

  {
    Holder other(centralDescription, "lock table 차량관리 in exclusive mode");
    FollowUpQueue gone;
    SaveInput in{r, {}, 0, 0};
    in.central = gCentralDb.get();
    in.companyId = "C01";
    r.차량연락처 = "010-3232-0002";
    in.record = r;
    ASSERT_EQ(SaveDispatchRecord(*gCompanyDb, in, elsewhere, &gone).unfinished.size(), 1);
  }
  FollowUpQueue starting;
  starting.Write(*gCompanyDb, gCentralDb.get(), true);
  EXPECT_EQ(Members("01032320002"), 1);
  EXPECT_EQ(PendingFollowUps(), 0);
}

// A company database of the version that kept a row of 배차후속 for every save, each pending until its
// follow-up was written: brought to this version, each shared row keeps its latest save, pending, and the
// next start writes it.
TEST_P(DispatchFollowUps, ADatabaseOfThePreviousVersionKeepsTheLatestSaveOfEachRowPending) {
  const bool server = GetParam() == TestEngine::PostgreSQL;
  QTemporaryDir earlier;
  for (const QString& name : QDir(":/schema/company").entryList(QDir::Files))
    if (name.left(3).toInt() < 920) {
      ASSERT_TRUE(QFile::copy(":/schema/company/" + name, earlier.filePath(name)));
    }
  auto c = db::Connection::Open(dbs->Create("earlier"));
  db::ApplySchemaFolder(*c, earlier.path());
  c->Execute("insert into 차량정보 (차량번호, 전화번호, 차량구분) values ('경기65가0001', '010-0000-0000', 1)");
  // The rows that version's saves left: the record's 30 items, what the row held, who saved.
  const auto left = [&](int kind, const QString& key, const QString& phone) {
    DispatchRecord r = Trip();
    r.차량번호 = QStringLiteral("경기65가0001");
    r.차량연락처 = phone;
    QJsonArray items;
    for (int n = 1; n <= 30; ++n) items << *r.Item(n);
    c->Execute("insert into 배차후속 (종류, 열쇠, 내용, 이전, 회사아이디, 단말) values (?, ?, ?, ?, 'C01', ?)",
               {kind, key, QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact)),
                kind == 0 ? QVariant(R"(["010-0000-0000", null, null])") : QVariant(QMetaType(QMetaType::QString)),
                QString(32, 'a')});
  };
  if (server) {
    left(0, QStringLiteral("경기65가0001"), "010-1111-0001");
    left(0, QStringLiteral("경기65가0001"), "010-2222-0002");
  }
  const QString member = QStringLiteral("01033330003") + QChar(0x1f) + "C01";
  left(2, member, "010-3333-0003");
  left(2, member, "010-3333-0003");
  CreateCatalog(*c, "company");
  EXPECT_EQ(c->Scalar("select count(*) from 배차후속").num(), server ? 2 : 1);
  EXPECT_EQ(c->Scalar("select count(*) from 배차후속 where 반영 < 순번").num(), server ? 2 : 1);
  FollowUpQueue starting;
  EXPECT_TRUE(starting.Write(*c, gCentralDb.get(), true));
  EXPECT_TRUE(starting.IsEmpty());
  EXPECT_EQ(c->Scalar("select count(*) from 배차후속 where 반영 < 순번").num(), 0);
  if (server) {
    EXPECT_EQ(c->Scalar("select 전화번호 from 차량정보 where 차량번호 = '경기65가0001'").text().toStdString(),
              "010-2222-0002");
  }
  EXPECT_EQ(Members("01033330003"), 1);
  // The next save of the same row counts after the one that stood for the earlier ones (it brings the
  // member the bank it lacks).
  DispatchRecord r = Trip();
  r.차량번호 = QStringLiteral("경기65가0001");
  r.차량연락처 = "010-3333-0003";
  r.예금주 = QStringLiteral("농협");
  SaveInput in{r, {}, 0, 0};
  in.central = gCentralDb.get();
  in.companyId = "C01";
  EXPECT_TRUE(SaveDispatchRecord(*c, in, SaveContext::Current(), &starting).unfinished.isEmpty());
  EXPECT_EQ(c->Scalar("select 순번 from 배차후속 where 종류 = 2").num(), 2);
  EXPECT_EQ(c->Scalar("select count(*) from 배차후속 where 반영 < 순번").num(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, DispatchFollowUps, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         EngineName);

// ---- the disk ----

// How often the server has flushed its log to the disk, by its statistics (pg_stat_wal up to version
// 17, pg_stat_io from 18 on), once what the sessions that ended handed over has come in: read until it
// has stood still for a second.
qint64 LogFlushes(db::Connection& c) {
  const bool io = c.Scalar("select current_setting('server_version_num')::int >= 180000").variant().toBool();
  const QString flushes = io ? "select coalesce(sum(fsyncs), 0) from pg_stat_io where object = 'wal' and "
                               "context = 'normal'"
                             : "select wal_sync from pg_stat_wal";
  QElapsedTimer patience, still;
  patience.start();
  qint64 last = -1;
  for (;;) {
    c.Scalar("select pg_stat_clear_snapshot()");
    const qint64 n = c.Scalar(flushes).toInt64();
    if (n != last) {
      last = n;
      still.start();
    } else if (still.elapsed() >= 1000 || patience.elapsed() > testing_support::kPatienceMs) {
      return n;
    }
    QThread::msleep(100);
  }
}

// On a server whose commits wait for the disk, the saves of a trip whose member vehicle the copy would
// leave as it stands (it holds the trip's phone, bank and account already, or lacks only the bank that the
// trip lacks too): each takes the server's log to the disk once, for its record; the vehicle, the rate
// and the member need no flush of their own.
TEST(FollowUpsOnItsOwnServer, ASaveThatLeavesItsMemberVehicleAsItStandsFlushesTheLogOnce) {
  testing_support::OwnPostgres server(
      {"fsync=on", "synchronous_commit=on", "wal_writer_delay=10000", "autovacuum=off"});
  if (!testing_support::OwnPostgres::Installed()) GTEST_SKIP() << "no PostgreSQL server binaries";
  ASSERT_TRUE(server.Running()) << server.Failure().toStdString();
  const QString companyUri = server.Create("company"), centralUri = server.Create("central");
  CreateCatalog(*db::Connection::Open(companyUri), "company");
  CreateCatalog(*db::Connection::Open(centralUri), "central");
  gWorkstationId = dispatch_test::kWorkstation;
  gLoginId = "kim";
  DispatchRecord complete = Trip();
  complete.차량번호 = QStringLiteral("경기33가3333");
  complete.차량연락처 = "010-3333-0001";
  complete.예금주 = QStringLiteral("농협");
  complete.계좌번호 = "333-333";
  DispatchRecord noBank = complete;
  noBank.차량번호 = QStringLiteral("경기33가3334");
  noBank.차량연락처 = "010-3333-0002";
  noBank.예금주 = "";
  // Each run of saves on connections of its own, which hand their statistics over as they end.
  const auto save = [&](const DispatchRecord& r, int times) {
    auto company = db::Connection::Open(companyUri), central = db::Connection::Open(centralUri);
    FollowUpQueue queue;
    for (int n = 0; n < times; ++n) {
      SaveInput in{r, {}, 0, 0};
      in.central = central.get();
      in.companyId = "C01";
      ASSERT_TRUE(SaveDispatchRecord(*company, in, SaveContext::Current(), &queue).unfinished.isEmpty());
    }
  };
  auto statistics = db::Connection::Open(centralUri);
  for (const DispatchRecord& r : {complete, noBank}) {
    SCOPED_TRACE(r.차량연락처.toStdString());
    save(r, 1);  // the vehicle, the rate and the member go in
    ASSERT_EQ(statistics
                  ->Scalar("select count(*) from 차량관리 where 전화번호 = ? and 은행명 = ? and 계좌번호 = ?",
                           {QString(r.차량연락처).remove('-'), r.예금주, r.계좌번호})
                  .toInt64(),
              1);
    constexpr int kSaves = 20;
    const qint64 before = LogFlushes(*statistics);
    save(r, kSaves);
    const double perSave = double(LogFlushes(*statistics) - before) / kSaves;
    // the record's own flush is counted: the statistics see them
    EXPECT_GE(perSave, 0.8);
    EXPECT_LE(perSave, 1.3);
  }
  gWorkstationId = QString();
  gLoginId.clear();
}

// ---- a deadlock with another workstation ----

// Another workstation that writes a save's two new client names in the other order: just before the
// save writes its second name, it writes that one, then waits for the save's first. The server ends one
// of the two to break the deadlock; this side waits long before it looks for one, so the save is the one
// ended. It crosses the first `times` runs of the save, then leaves it alone.
class CrossingWorkstation {
 public:
  CrossingWorkstation(QString description, QString first, QString second, int times)
      : description_(std::move(description)), first_(std::move(first)), second_(std::move(second)), left_(times) {
    db::SetStatementHook([this, self = std::this_thread::get_id()](const QString& sql) {
      if (std::this_thread::get_id() != self) return;
      if (sql == "BEGIN") names_ = 0;
      if (!sql.startsWith("insert into 거래처정보") || ++names_ != 2 || left_ == 0) return;
      --left_;
      Finish();
      std::promise<void> holding;
      std::future<void> held = holding.get_future();
      other_ = std::thread([this, holding = std::move(holding)]() mutable {
        try {
          auto c = db::Connection::Open(description_);
          c->Execute("SET deadlock_timeout = '10s'");
          db::Transaction t(*c);
          c->Execute("insert into 거래처정보 (거래처명, 거래처구분, 부가세사용) values (?, 1, 1)", {second_});
          holding.set_value();
          c->Execute("insert into 거래처정보 (거래처명, 거래처구분, 부가세사용) values (?, 0, 1)", {first_});
        } catch (const std::exception&) {
        }
      });
      held.wait();
    });
  }
  ~CrossingWorkstation() {
    db::SetStatementHook({});
    Finish();
  }
  int Left() const { return left_; }

 private:
  void Finish() {
    if (other_.joinable()) other_.join();
  }
  QString description_, first_, second_;
  int left_;
  int names_ = 0;
  std::thread other_;
};

class DispatchDeadlock : public DispatchStore {};

TEST_P(DispatchDeadlock, ASaveEndedByADeadlockRunsAgainAndSaves) {
  DispatchRecord r = Trip();
  r.매출처 = QStringLiteral("가나상사");
  r.매입처 = QStringLiteral("다라물류");
  {
    CrossingWorkstation other(companyDescription, r.매출처, r.매입처, 1);
    EXPECT_EQ(Save(r).key, "20240315-0001");
    EXPECT_EQ(other.Left(), 0);
  }
  EXPECT_EQ(Count("select count(*) from 배차일보"), 1);
  EXPECT_EQ(Count("select count(*) from 거래처정보 where 거래처명 in ('가나상사', '다라물류')"), 2);
}

// When the other workstation crosses every run, the user is told that another workstation was saving at
// the same moment; nothing is reopened, and saving again saves.
TEST_P(DispatchDeadlock, ASaveEndedEveryTimeSaysAnotherWorkstationWasSaving) {
  testing_support::ScriptedDialogs dialogs;
  DispatchRecord r = Trip();
  r.매출처 = QStringLiteral("가나상사");
  r.매입처 = QStringLiteral("다라물류");
  const db::ConnectionPtr company = gCompanyDb, central = gCentralDb;
  const int attempts = ReconnectAttempts();
  {
    CrossingWorkstation other(companyDescription, r.매출처, r.매입처, 3);
    EXPECT_FALSE(RunWithErrorRule([&] { Save(r); }));
  }
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].text, ConcurrentWorkMessage());
  EXPECT_EQ(ReconnectAttempts(), attempts);
  EXPECT_EQ(gCompanyDb, company);
  EXPECT_EQ(gCentralDb, central);
  EXPECT_FALSE(gCompanyDb->IsLost());
  EXPECT_EQ(Count("select count(*) from 배차일보"), 0);
  EXPECT_EQ(Save(r).key, "20240315-0001");
}

INSTANTIATE_TEST_SUITE_P(Server, DispatchDeadlock, testing::Values(TestEngine::PostgreSQL), EngineName);

INSTANTIATE_TEST_SUITE_P(Engines, DispatchStore, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

TEST(DispatchItems, TextAndNumberByItem) {
  DispatchRecord r;
  r.비고 = "3456";
  r.은행명 = "메모2";
  r.차량번호 = "서울1";
  r.예금주 = "홍";
  EXPECT_EQ(DispatchItemText(r, 13), "3456");
  EXPECT_EQ(DispatchItemText(r, 27), "메모2");
  EXPECT_EQ(DispatchItemText(r, 4), "서울1");
  EXPECT_EQ(DispatchItemText(r, 26), "홍");
  for (int n : {0, 31, -1}) EXPECT_EQ(DispatchItemText(r, n), "");
  EXPECT_EQ(DispatchItemNumber("선,착불액"), 17);
  EXPECT_EQ(DispatchItemNumber("거래선"), 25);
  EXPECT_EQ(DispatchItemNumber("거래선", CaptionSet::Popup), 0);
  EXPECT_EQ(DispatchItemNumber("비고1", CaptionSet::Popup), 25);
  EXPECT_EQ(DispatchItemNumber("비고2", CaptionSet::Popup), 27);
  EXPECT_EQ(DispatchItemNumber("비고1"), 0);
  for (const char* c : {"착불금", "비고 ", "", "매출처"}) EXPECT_EQ(DispatchItemNumber(QString::fromUtf8(c)), 0);
}

TEST(DispatchAmounts, LeadingNumber) {
  EXPECT_EQ(Amount(""), 0);
  EXPECT_EQ(Amount("15500"), 15500);
  EXPECT_EQ(Amount("12abc"), 12);
  EXPECT_EQ(Amount("x12"), 0);
}

}  // namespace
