// The freight order record: numbering a new order, and the display status the order lists derive.
#include <gtest/gtest.h>

#include <QSet>
#include <optional>
#include <thread>

#include "freight_entry/FreightOrder.h"
#include "shell/DayNumbers.h"
#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "support/OwnLogin.h"
#include "support/OwnPostgres.h"
#include "support/RoundTripTap.h"
#include "support/TestDatabases.h"

using testing_support::EngineName;
using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

freight::OrderValues Order(const QString& client, const QString& stamp) {
  return {{"작성회사아이디", "acme"}, {"거래처명", client}, {"상차지", "서울 강남구"}, {"하차지", "부산 해운대구"},
          {"기록시간", stamp},      {"후불", 120000}};
}

class Numbering : public testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "no PostgreSQL server";
    dbs_ = std::make_unique<TestDatabases>(GetParam());
    description_ = dbs_->Create("central");
    central_ = db::Connection::Open(description_);
    CreateCatalog(*central_, "central");
    sys::SetClock([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); });
  }
  void TearDown() override {
    sys::SetClock({});
    central_.reset();
    dbs_.reset();
  }
  int Rows(const QString& where = "1=1") {
    return central_->Scalar("select count(*) from 화물오더 where " + where).toInt64();
  }
  std::unique_ptr<TestDatabases> dbs_;
  QString description_;
  db::ConnectionPtr central_;
};

TEST_P(Numbering, KeysFollowTheRecordDateWithAFourDigitSequence) {
  const QString key = freight::ProvisionalKey("12345678-9abc-def0-1234-56789abcdef0");
  EXPECT_EQ(key, "123456789abcdef0123456789abcdef0");
  EXPECT_EQ(freight::InsertNumberedOrder(*central_, key, Order("대한상사", "2026-03-15 09:10:11")), "20260315-0001");
  EXPECT_EQ(freight::InsertNumberedOrder(*central_, key, Order("대한상사", "2026-03-15 09:12:00")), "20260315-0002");
  // Another day starts its own sequence; a row without a record time takes today's date.
  EXPECT_EQ(freight::InsertNumberedOrder(*central_, key, Order("대한상사", "2026-03-16 08:00:00")), "20260316-0001");
  EXPECT_EQ(freight::InsertNumberedOrder(*central_, key, {{"거래처명", "x"}}), "20260315-0003");
  EXPECT_EQ(Rows(), 4);
  EXPECT_EQ(Rows("일련번호 = '" + key + "'"), 0);
  EXPECT_EQ(central_->Scalar("select 후불 from 화물오더 where 일련번호 = '20260315-0001'").toInt64(), 120000);
  // A row left under the workstation's key by a crash does not block the next save.
  central_->Execute("insert into 화물오더 (일련번호, 거래처명) values (?, '잔여')", {key});
  EXPECT_EQ(freight::InsertNumberedOrder(*central_, key, Order("대한상사", "2026-03-15 11:00:00")), "20260315-0004");
  EXPECT_EQ(Rows("거래처명 = '잔여'"), 0);
  // A key the table already holds (written by another program) is passed over.
  central_->Execute("insert into 화물오더 (일련번호, 거래처명) values ('20260315-0009', 'y')");
  EXPECT_EQ(freight::InsertNumberedOrder(*central_, key, Order("대한상사", "2026-03-15 11:00:00")), "20260315-0010");
}

TEST_P(Numbering, AFailedInsertLeavesNothingBehind) {
  const QString key = freight::ProvisionalKey("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");
  EXPECT_THROW(freight::InsertNumberedOrder(*central_, key, {{"없는열", 1}}), db::Error);
  EXPECT_THROW(freight::InsertNumberedOrder(*central_, key, {{"거래처명", QVariant()}}), db::Error);
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(central_->Scalar("select count(*) from 화물오더순번").toInt64(), 0);
}

TEST_P(Numbering, TwoWorkstationsSavingAtOnceGetDistinctConsecutiveKeys) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "concurrency is measured on the server";
  constexpr int kEach = 200;
  QStringList keys[2];
  std::string failures[2];
  auto save = [this, &keys, &failures](int w) {
    try {
      auto c = db::Connection::Open(description_);
      const QString provisional = freight::ProvisionalKey(QString("%1%1%1%1%1%1%1%1-0000-0000-0000-000000000000").arg(w));
      for (int i = 0; i < kEach; ++i) {
        const QString k = freight::InsertNumberedOrder(*c, provisional, Order("동시", "2026-03-15 10:00:00"));
        if (k.isEmpty()) failures[w] += "no key; ";
        keys[w] << k;
      }
    } catch (const std::exception& e) {
      failures[w] += e.what();
    }
  };
  std::thread a(save, 0), b(save, 1);
  a.join();
  b.join();
  EXPECT_EQ(failures[0], "");
  EXPECT_EQ(failures[1], "");
  QSet<QString> all;
  for (const QStringList& k : keys)
    for (const QString& s : k) all.insert(s);
  EXPECT_EQ(all.size(), 2 * kEach);
  for (int i = 1; i <= 2 * kEach; ++i)
    EXPECT_TRUE(all.contains(QString("20260315-%1").arg(i, 4, 10, QChar('0')))) << i;
  EXPECT_EQ(Rows(), 2 * kEach);
  EXPECT_EQ(Rows("length(일련번호) <> 13"), 0);
}

// A new order goes to the server in five round trips: the transaction, the provisional row (after any
// left under the key), the day's highest key, and the numbering sent with the commit, so that the day's
// counter, shared by the whole service, is held only while the server commits.
TEST_P(Numbering, ANewOrderTakesFiveRoundTrips) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "round trips to a server";
  testing_support::RoundTripTap tap(description_);
  auto c = db::Connection::Open(tap.Description());
  const QString key = freight::ProvisionalKey("12345678-9abc-def0-1234-56789abcdef0");
  EXPECT_EQ(freight::InsertNumberedOrder(*c, key, Order("대한상사", "2026-03-15 09:10:11")), "20260315-0001");
  QStringList statements;
  db::SetStatementHook([&](const QString& sql) {
    statements << (sql.contains(QLatin1String("COMMIT")) ? QStringLiteral("COMMIT") : sql.section(' ', 0, 1));
  });
  tap.Reset();
  EXPECT_EQ(freight::InsertNumberedOrder(*c, key, Order("대한상사", "2026-03-15 09:10:12")), "20260315-0002");
  db::SetStatementHook({});
  EXPECT_EQ(statements,
            QStringList({"BEGIN", "delete from", "INSERT INTO", "select 일련번호", "WITH p", "COMMIT"}));
  EXPECT_EQ(tap.RoundTrips(), 5);
}

// The answer to the save's COMMIT lost on the way: the save is told as the server has it. Lost before the
// server saw the COMMIT, the save failed and its number is not used; lost after, the save is done with
// its number; when the server cannot be asked afterwards, the user is told that it is not known.
TEST_P(Numbering, AnOrderWhoseCommitAnswerIsLostIsToldAsTheServerHasIt) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server's lost answer";
  using Cut = testing_support::RoundTripTap::Cut;
  testing_support::RoundTripTap tap(description_);
  const db::Timeouts before = db::CurrentTimeouts();
  db::SetTimeouts({2, 3});  // the server that cannot be asked is given up soon
  auto c = db::Connection::Open(tap.Description());
  db::SetTimeouts(before);
  const QString key = freight::ProvisionalKey("12345678-9abc-def0-1234-56789abcdef0");
  struct Case {
    Cut cut;
    bool unreachable;
    QString told;  // the key, or what failed
    QString stored;
  };
  const Case cases[] = {{Cut::Request, false, "lost", ""},
                        {Cut::Answer, false, "20260315-0001", "20260315-0001"},
                        {Cut::Answer, true, "unknown", "20260315-0002"},
                        {Cut::Nothing, false, "20260315-0003", "20260315-0003"}};
  int stored = 0;
  for (const Case& k : cases) {
    bool armed = false;
    db::SetStatementHook([&](const QString& sql) {
      if (armed || !sql.contains(QLatin1String("COMMIT"))) return;
      armed = true;
      tap.CutNext(k.cut);
      tap.Refuse(k.unreachable);
    });
    QString told;
    try {
      told = freight::InsertNumberedOrder(*c, key, Order("대한상사", "2026-03-15 09:10:11"));
    } catch (const db::CommitOutcomeUnknown& e) {
      told = "unknown";
      EXPECT_TRUE(e.description().contains("저장되었는지 확인하지 못했습니다")) << e.description().toStdString();
    } catch (const db::ConnectionLost&) {
      told = "lost";
    }
    db::SetStatementHook({});
    tap.Refuse(false);
    EXPECT_EQ(told, k.told) << int(k.cut);
    if (!k.stored.isEmpty()) ++stored;
    EXPECT_EQ(Rows(), stored) << int(k.cut);  // nothing left under the provisional key
    if (!k.stored.isEmpty()) {
      EXPECT_EQ(Rows("일련번호 = '" + k.stored + "'"), 1) << k.stored.toStdString();
    }
  }
}

// An administrator took from the logins the right to write a message to the server's log, by which a
// save waits for the disk after its COMMIT: the order the server stored is told saved with its number,
// and the next order, of this workstation or another, gets the next number.
TEST_P(Numbering, AnOrderOfALoginThatMayNotWriteToTheLogIsToldSavedAndItsNumberIsNotGivenAgain) {
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server's rights";
  testing_support::OwnLogin login(description_);
  login.Grant(description_);
  testing_support::RevokeLogMessages(description_);
  auto c = db::Connection::Open(login.As(description_));
  const QString key = freight::ProvisionalKey("12345678-9abc-def0-1234-56789abcdef0");
  const QString other = freight::ProvisionalKey("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");
  EXPECT_EQ(freight::InsertNumberedOrder(*c, key, Order("대한상사", "2026-03-15 09:10:11")), "20260315-0001");
  EXPECT_EQ(freight::InsertNumberedOrder(*central_, other, Order("민국상사", "2026-03-15 09:10:12")), "20260315-0002");
  EXPECT_EQ(freight::InsertNumberedOrder(*c, key, Order("대한상사", "2026-03-15 09:10:13")), "20260315-0003");
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(Rows("일련번호 in ('20260315-0001', '20260315-0003') and 거래처명 = '대한상사'"), 2);
}

// Who saves the order: the administrator, or a login of its own from which an administrator took the right
// to write a message to the server's log, or that and the right to make temporary objects as well.
enum class Saver { Administrator, NoLogMessages, NoLogMessagesNorTemporaryObjects };

// Saves an order, crashes the server, starts it again and saves the next order: the first was told saved
// with its number and nothing more, is there, and the next gets the next number.
void SaveCrashAndSaveAgain(testing_support::OwnPostgres& server, Saver saver) {
  sys::SetClock([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); });
  QString central = server.Create("central");
  CreateCatalog(*db::Connection::Open(central), "central");
  std::optional<testing_support::OwnLogin> login;
  if (saver != Saver::Administrator) {
    login.emplace(server.Uri());
    login->Grant(central);
    testing_support::RevokeLogMessages(central);
    if (saver == Saver::NoLogMessagesNorTemporaryObjects)
      db::Connection::Open(central)->Execute("REVOKE TEMPORARY ON DATABASE central FROM PUBLIC, " + login->name());
    central = login->As(central);
  }
  QStringList notices;
  db::SetNotOnDiskHook([&](const QString& message) { notices << message; });
  const QString key = freight::ProvisionalKey("12345678-9abc-def0-1234-56789abcdef0");
  {
    auto c = db::Connection::Open(central);
    EXPECT_EQ(freight::InsertNumberedOrder(*c, key, Order("대한상사", "2026-03-15 09:10:11")), "20260315-0001");
    // Every session cut and nothing written on the way out.
    ASSERT_TRUE(server.Stop("immediate")) << server.Failure().toStdString();
  }
  db::SetNotOnDiskHook({});
  EXPECT_TRUE(notices.isEmpty()) << notices.join('|').toStdString();
  ASSERT_TRUE(server.Start()) << server.Failure().toStdString();
  auto c = db::Connection::Open(central);
  EXPECT_EQ(c->Scalar("select count(*) from 화물오더 where 일련번호 = '20260315-0001'").toInt64(), 1);
  EXPECT_EQ(freight::InsertNumberedOrder(*c, key, Order("대한상사", "2026-03-15 09:12:00")), "20260315-0002");
  sys::SetClock({});
}

// A save told done is on the server's disk by then: the server crashing right after it keeps the order
// with its number, and the next order gets the next number. The server flushes its log to the disk as
// usual, and its own log writer waits long, so only what the save itself waited for is on the disk.
TEST(NumberingOnItsOwnServer, AnOrderToldSavedOutlivesACrashAndItsNumberIsNotGivenAgain) {
  testing_support::OwnPostgres server({"fsync=on", "synchronous_commit=on", "wal_writer_delay=10000"});
  if (!testing_support::OwnPostgres::Installed()) GTEST_SKIP() << "no PostgreSQL server binaries";
  ASSERT_TRUE(server.Running()) << server.Failure().toStdString();
  SaveCrashAndSaveAgain(server, Saver::Administrator);
}

// The same for a login that may not write the message to the server's log that a save waits for the
// disk by: it waits by another way, and the order told saved outlives the crash.
TEST(NumberingOnItsOwnServer, AnOrderOfALoginThatMayNotWriteToTheLogOutlivesACrashToo) {
  testing_support::OwnPostgres server({"fsync=on", "synchronous_commit=on", "wal_writer_delay=10000"});
  if (!testing_support::OwnPostgres::Installed()) GTEST_SKIP() << "no PostgreSQL server binaries";
  ASSERT_TRUE(server.Running()) << server.Failure().toStdString();
  SaveCrashAndSaveAgain(server, Saver::NoLogMessages);
}

// The same for a login that may use none of the ways a save that frees the day's counter before its flush
// waits for the disk after its COMMIT: known when the connection opens, its first save already waits for
// the disk with its COMMIT, and outlives the crash.
TEST(NumberingOnItsOwnServer, AnOrderOfALoginThatMayUseNoWayToTheDiskAfterItsCommitOutlivesACrashToo) {
  testing_support::OwnPostgres server({"fsync=on", "synchronous_commit=on", "wal_writer_delay=10000"});
  if (!testing_support::OwnPostgres::Installed()) GTEST_SKIP() << "no PostgreSQL server binaries";
  ASSERT_TRUE(server.Running()) << server.Failure().toStdString();
  SaveCrashAndSaveAgain(server, Saver::NoLogMessagesNorTemporaryObjects);
}

// The whole service numbers its orders on one counter a day: past 9999 the keys go on in letters, still
// 13 characters, and sort after the four-digit ones in the order they were given.
TEST_P(Numbering, TheTenThousandthOrderOfADayGetsAKeyThatSortsAfterTheOthers) {
  const QString key = freight::ProvisionalKey("12345678-9abc-def0-1234-56789abcdef0");
  central_->Execute("insert into 화물오더 (일련번호, 거래처명) values ('20260315-9998', '앞')");
  central_->Execute("insert into 화물오더순번 (날짜, 순번) values ('20260315', 9998)");
  EXPECT_EQ(freight::InsertNumberedOrder(*central_, key, Order("대한상사", "2026-03-15 09:10:11")), "20260315-9999");
  EXPECT_EQ(freight::InsertNumberedOrder(*central_, key, Order("대한상사", "2026-03-15 09:10:12")), "20260315-A000");
  EXPECT_EQ(freight::InsertNumberedOrder(*central_, key, Order("대한상사", "2026-03-15 09:10:13")), "20260315-A001");
  // The millionth and the last key of a day.
  central_->Execute("update 화물오더순번 set 순번 = 999999 where 날짜 = '20260315'");
  EXPECT_EQ(freight::InsertNumberedOrder(*central_, key, Order("대한상사", "2026-03-15 23:00:00")), "20260315-V7W0");
  central_->Execute("update 화물오더순번 set 순번 = ? where 날짜 = '20260315'", {numbering::DayCapacity(true) - 1});
  EXPECT_EQ(freight::InsertNumberedOrder(*central_, key, Order("대한상사", "2026-03-15 23:59:58")), "20260315-ZZZZ");
  EXPECT_THROW(freight::InsertNumberedOrder(*central_, key, Order("대한상사", "2026-03-15 23:59:59")), db::Error);
  EXPECT_EQ(Rows("일련번호 = '" + key + "'"), 0);
  // Listed by key, the day's orders come in the order they were numbered, on either engine.
  QStringList listed;
  for (db::Recordset rs = central_->Query("select 일련번호 from 화물오더 order by 일련번호"); !rs.IsEOF(); rs.MoveNext())
    listed << rs["일련번호"].text();
  EXPECT_EQ(listed, QStringList({"20260315-9998", "20260315-9999", "20260315-A000", "20260315-A001", "20260315-V7W0",
                                 "20260315-ZZZZ"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, Numbering, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

// ---- the display status ----

// The four characters of a day's sequence: digits to 9999, then a letter and three places of base 36;
// each stands for one number only, and they sort as their numbers do.
TEST(DaySequence, DigitsThenLettersEachForOneNumberInOrder) {
  const struct {
    qint64 n;
    const char* text;
  } cases[] = {{1, "0001"},     {9999, "9999"},  {10000, "A000"},  {10009, "A009"},  {10010, "A00A"},
               {10035, "A00Z"}, {10036, "A010"}, {56655, "AZZZ"},  {56656, "B000"},  {1000000, "V7W0"},
               {1223055, "ZZZZ"}};
  QString previous;
  for (const auto& c : cases) {
    const QString text = numbering::SequenceText(c.n, true);
    EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.n;
    EXPECT_EQ(numbering::SequenceOf(text), c.n) << c.text;
    EXPECT_GT(text, previous) << c.n;
    previous = text;
  }
  EXPECT_EQ(numbering::DayCapacity(true), 1223055);
  EXPECT_EQ(numbering::SequenceText(1223056, true), "");
  EXPECT_EQ(numbering::SequenceText(0, true), "");
  // A table that keeps four digits stops at 9999.
  EXPECT_EQ(numbering::SequenceText(9999, false), "9999");
  EXPECT_EQ(numbering::SequenceText(10000, false), "");
  for (const char* junk : {"", "12", "a000", "A0a0", "-001", "0000", "12345"})
    EXPECT_EQ(numbering::SequenceOf(QString::fromLatin1(junk)), 0) << junk;
}

struct StatusCase {
  const char* what;
  const char* cancelled;
  const char* vehicle;
  const char* loading;
  const char* text;
  quint32 colour;
};

TEST(OrderStatus, RulesInTheirOrderWithColours) {
  const QDateTime now(QDate(2026, 3, 15), QTime(14, 7));
  const StatusCase cases[] = {
      {"cancelled, even with a vehicle", "1", "12가3456", "2026-03-15 09:00", "취소", 255},
      {"dispatched", "0", "12가3456", "2026-03-14 09:00", "완료", 0},
      {"blank vehicle is not dispatched", "0", "   ", "2026-03-20 09:00", "예약", 49407},
      {"past time, no vehicle", "0", "", "2026-03-15 14:00", "보류", 32768},
      {"past day", "", "", "2026-03-01 23:30", "보류", 32768},
      {"past with 00:00 means no time", "0", "", "2026-03-10 00:00", "오더", 16711680},
      {"later today", "0", "", "2026-03-15 14:30", "오더", 16711680},
      {"the present minute", "0", "", "2026-03-15 14:07", "오더", 16711680},
      {"tomorrow with a time", "0", "", "2026-03-16 08:00", "예약", 49407},
      {"future date without a time", "0", "", "2026-03-20", "오더", 16711680},
      {"no loading time at all", "0", "", "", "오더", 16711680},
  };
  for (const StatusCase& c : cases) {
    const auto s = freight::DeriveOrderStatus({c.cancelled, c.vehicle, c.loading}, now, true);
    EXPECT_EQ(freight::OrderStatusText(s), QString::fromUtf8(c.text)) << c.what;
    EXPECT_EQ(freight::OrderStatusColor(s), c.colour) << c.what;
  }
  // Without the reserved rule a future order with a time is an open one.
  EXPECT_EQ(freight::DeriveOrderStatus({"0", "", "2026-03-16 08:00"}, now, false), freight::OrderStatus::Open);
}

TEST(OrderStatus, ListTextsAndPoints) {
  EXPECT_EQ(freight::PaymentKindText("1", "1"), "인수");
  EXPECT_EQ(freight::PaymentKindText("0", "1"), "선/착");
  EXPECT_EQ(freight::PaymentKindText("", ""), "");
  EXPECT_EQ(freight::LoadKindText("1"), "혼적");
  EXPECT_EQ(freight::LoadKindText("2"), "왕복");
  EXPECT_EQ(freight::LoadKindText(""), "독차");
  EXPECT_EQ(freight::LoadKindText("7"), "독차");
  EXPECT_EQ(freight::ArrivalKindText("2026-01-31 09:00", "2026-01-31"), "당착");
  EXPECT_EQ(freight::ArrivalKindText("2026-01-31 09:00", "2026-02-01 10:00"), "낼착");
  EXPECT_EQ(freight::ArrivalKindText("2026-01-31", "2026-02-02"), "후착");
  EXPECT_EQ(freight::ArrivalKindText("", "2026-02-02"), "");
  EXPECT_EQ(freight::PointsForTonnage("1.5t"), 1000);
  EXPECT_EQ(freight::PointsForTonnage("3.5t"), 2000);
  EXPECT_EQ(freight::PointsForTonnage("츄레라"), 3000);
  EXPECT_EQ(freight::PointsForTonnage("라보"), 0);
  EXPECT_EQ(freight::PointsForTonnage(""), 0);
}

}  // namespace
