// The daily dispatch report, opened from the main window, saving a record whose shared rows (the
// vehicle, the rate, the member vehicle) cannot follow its commit at once: the record is told saved with
// its key, the rows are written afterwards, and saving the record again makes no second one.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <future>
#include <thread>

#include "DispatchFixture.h"
#include "clients_vehicles/Vehicles.h"
#include "dispatch/FollowUpWriter.h"
#include "dispatch/frm배차일보.h"
#include "shell/Screens.h"
#include "shell/frmMain.h"
#include "support/AnotherWorkstation.h"
#include "support/LoadedMachine.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownMainWindow.h"
#include "support/Typing.h"

using dispatch_test::DispatchDb;
using testing_support::ScriptedDialogs;
using testing_support::TestEngine;

namespace {

const QString kPlate = QStringLiteral("경기65가0001");
const QString kKey = QStringLiteral("20240315-0001");

class FollowUpsOnScreen : public testing::Test, public DispatchDb {
 protected:
  void SetUp() override {
    if (!SetUpDb(TestEngine::PostgreSQL)) GTEST_SKIP() << "no PostgreSQL server";
    // The program's queue outlives a test: what an earlier test left in it would take turns in this one.
    dispatch::PendingFollowUps() = dispatch::FollowUpQueue();
    // A short statement limit: a save that waited for a held row the whole limit shows it quickly.
    db::SetTimeouts({5, 2});
    gCompanyDb = db::Connection::Open(companyDescription);
    gCentralDb = db::Connection::Open(gCentralDb->description());
    GrantAll();
    gCompanyDb->Execute(
        "insert into 출력폼 (사용자, 구분, 제목, 순서배열, 길이배열) values ('kim', '배차일보', '배차일보', '1,2,4,15,', "
        "'1200,1500,1500,1200,')");
    gCompanyDb->Execute("insert into 차량정보 (차량번호, 전화번호, 부가세사용, 차량구분) values (?, '010-0000-0000', 1, 1)",
                        {kPlate});
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    gSettingsPath = home.filePath("Setting.ini");
    shell::RegisterScreen("frm배차일보", [] { return ui::Forms::Get<frm배차일보>(); });
    main = testing_support::ShowMainWindow();
    main->CommandBars_Execute(1001);
    f = ui::Forms::FindLoaded<frm배차일보>();
    ASSERT_NE(f, nullptr);
  }
  void TearDown() override {
    if (main) testing_support::CloseMainWindow(main);
    shell::UnregisterScreen("frm배차일보");
    db::SetTimeouts({});
    TearDownDb();
  }

  void Type(rTextBox* box, const QString& text) {
    box->MyText1->setFocus();
    testing_support::TypeText(box->MyText1, text);
  }
  // The trip as the user types it, saved with F2.
  void EnterAndSave(const QString& bank = {}, const QString& account = {}, const QString& phone = "01065650001",
                    const QString& sales = "500000", const QString& purchase = "450000") {
    Type(f->매출처, QStringLiteral("화주무"));
    Type(f->차량번호, kPlate);
    Type(f->상차지, QStringLiteral("인천 남동구"));
    Type(f->하차지, QStringLiteral("대전 유성구"));
    Type(f->차량톤수, "5t");
    Type(f->차종, QStringLiteral("카고"));
    Type(f->품목, QStringLiteral("철강"));
    Type(f->차량연락처, phone);
    Type(f->매출금액, sales);
    Type(f->매입금액, purchase);
    if (!bank.isEmpty()) Type(f->예금주, bank);
    if (!account.isEmpty()) Type(f->계좌번호, account);
    QTest::keyClick(f->매입금액->MyText1, Qt::Key_F2);
  }
  // The record as it stands in the list, loaded into the panel and saved again.
  void LoadAndSaveAgain() {
    ASSERT_EQ(f->sp->MaxRows(), 1);
    emit f->sp->Click(2, 1);
    ASSERT_EQ(f->txtSel->text(), kKey);
    QTest::keyClick(f->매출처->MyText1, Qt::Key_F2);
  }
  // The message of the save: the key, and each row not updated yet.
  void ExpectToldSavedWithout(const QStringList& rows) {
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.Texts().join("\n").toStdString();
    const QString told = dialogs.shown[0].text;
    EXPECT_TRUE(told.contains(kKey)) << told.toStdString();
    for (const QString& row : rows) EXPECT_TRUE(told.contains(row)) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("다시 해 주십시오"))) << told.toStdString();
    // listed, and the panel is ready for the next record
    ASSERT_EQ(f->sp->MaxRows(), 1);
    EXPECT_EQ(f->sp->CellTag(1, 1), kKey);
    EXPECT_EQ(f->txtSel->text(), "");
    EXPECT_EQ(Count("select count(*) from 배차일보"), 1);
  }
  // The same trip as another workstation saves it, with its own connection and workstation key.
  static dispatch::SaveResult SaveElsewhere(const QString& description, const QString& phone, const QString& bank,
                                            const QString& account, const QString& sales, const QString& purchase) {
    DispatchRecord r;
    r.날짜 = "2024-03-15";
    r.매출처 = QStringLiteral("화주무");
    r.차량번호 = kPlate;
    r.상차지 = QStringLiteral("인천 남동구");
    r.하차지 = QStringLiteral("대전 유성구");
    r.품목 = QStringLiteral("철강");
    r.차량연락처 = phone;
    r.매출금액 = sales;
    r.매입금액 = purchase;
    r.예금주 = bank;
    r.계좌번호 = account;
    auto c = db::Connection::Open(description);
    dispatch::SaveContext workstation = dispatch::SaveContext::Current();
    workstation.provisionalKey = QString(32, 'b');
    return dispatch::SaveDispatchRecord(*c, {r, {}, 0, 0}, workstation);
  }
  QString Phone() { return At("select 전화번호 from 차량정보 where 차량번호 = ?", {kPlate}).text(); }
  QString Account() {
    return At("select 은행명 || ' ' || 계좌번호 from 차량정보 where 차량번호 = ?", {kPlate}).text();
  }
  QString Rate() {
    return At("select string_agg(매출금액 || '/' || 매입금액, ',') from 단가표 where 거래처명 = '화주무' "
              "and 상차지 = '인천 남동구' and 하차지 = '대전 유성구' and 품목 = '철강'")
        .text();
  }
  // Until the window's writer has nothing left in the company database.
  bool AllWritten() {
    return Eventually([&] {
      return DispatchDb::PendingFollowUps() == 0 && dispatch::PendingFollowUps().IsEmpty();
    });
  }
  int Rates() {
    return Count("select count(*) from 단가표 where 거래처명 = '화주무' and 상차지 = '인천 남동구' and 하차지 = '대전 유성구' "
                 "and 품목 = '철강' and 매출금액 = 500000 and 매입금액 = 450000");
  }
  int Members() {
    return static_cast<int>(
        gCentralDb->Scalar("select count(*) from 차량관리 where 전화번호 = '01065650001' and 소속회사 = 'C01'").num());
  }
  // Lets the window run until the condition holds (the retries go on a timer).
  static bool Eventually(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, testing_support::kPatienceMs); }

  QTemporaryDir home;
  ScriptedDialogs dialogs;
  frmMain* main = nullptr;
  frm배차일보* f = nullptr;
};

const QString kVehicleWords = QStringLiteral("차량 경기65가0001의 전화번호");
const QString kRateWords = QStringLiteral("단가표의 단가(화주무 / 인천 남동구 → 대전 유성구 / 철강)");
const QString kMemberWords = QStringLiteral("회원차량 010-6565-0001");

// Another session holds the vehicle's row: the vehicle and its member copy are told not updated; once the
// session lets the row go, both are written while the window runs.
TEST_F(FollowUpsOnScreen, AVehicleRowHeldElsewhereIsWrittenOnceItIsFree) {
  auto other = db::Connection::Open(companyDescription);
  other->Begin();
  other->Query("select 1 from 차량정보 where 차량번호 = ? for update", {kPlate});
  EnterAndSave();
  ExpectToldSavedWithout({kVehicleWords, kMemberWords});
  EXPECT_EQ(Rates(), 1);
  EXPECT_EQ(Members(), 0);
  other->Commit();
  EXPECT_TRUE(Eventually([&] { return Phone() == "01065650001" && Members() == 1; }));
  LoadAndSaveAgain();
  EXPECT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 1);
  EXPECT_EQ(Phone(), "01065650001");
}

// Another session holds the trip's rate: the rate is told not updated and goes in once it is free.
TEST_F(FollowUpsOnScreen, ARateHeldElsewhereGetsTheRateOnceItIsFree) {
  gCompanyDb->Execute("insert into 단가표 (거래처명, 상차지, 하차지, 품목, 매출금액, 매입금액) "
                      "values ('화주무', '인천 남동구', '대전 유성구', '철강', 100000, 90000)");
  auto other = db::Connection::Open(companyDescription);
  other->Begin();
  other->Query("select 1 from 단가표 where 거래처명 = '화주무' for update");
  EnterAndSave();
  ExpectToldSavedWithout({kRateWords});
  EXPECT_EQ(Phone(), "01065650001");
  EXPECT_EQ(Members(), 1);
  other->Rollback();
  EXPECT_TRUE(Eventually([&] { return Rates() == 1; }));
  LoadAndSaveAgain();
  EXPECT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 1);
  EXPECT_EQ(Count("select count(*) from 단가표"), 1);
}

// The session ends between the record's commit and its follow-ups: the record is told saved with its key,
// and the next save of it writes what is missing.
TEST_F(FollowUpsOnScreen, ASessionEndedAfterTheCommitLeavesTheRecordSavedAndTheNextSaveWritesTheRest) {
  const qint64 pid = gCompanyDb->Scalar("select pg_backend_pid()").toInt64();
  {
    testing_support::AnotherWorkstation admin(
        gCompanyDb, [](const QString& sql) { return sql.contains("rows0 as (select 1 from"); },
        [&](db::Connection& c) { c.Query("select pg_terminate_backend(?, 5000)", {pid}); });
    EnterAndSave();
    EXPECT_TRUE(admin.Acted());
  }
  ExpectToldSavedWithout({kVehicleWords, kRateWords, kMemberWords});
  EXPECT_EQ(Phone(), "010-0000-0000");
  EXPECT_EQ(Rates(), 0);
  LoadAndSaveAgain();
  EXPECT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 1);
  EXPECT_EQ(Phone(), "01065650001");
  EXPECT_EQ(Rates(), 1);
  EXPECT_EQ(Members(), 1);
}

// Another session holds the vehicle's row and the trip's rate while this window saves; a moment after it
// lets them go another workstation saves the same vehicle and trip with other values. Those stand: what
// this window was told it would write later never comes back over them.
TEST_F(FollowUpsOnScreen, AnotherWorkstationsLaterSaveStandsOverThisWindowsEarlierOne) {
  gCompanyDb->Execute("insert into 단가표 (거래처명, 상차지, 하차지, 품목, 매출금액, 매입금액) "
                      "values ('화주무', '인천 남동구', '대전 유성구', '철강', 100000, 90000)");
  auto other = db::Connection::Open(companyDescription);
  other->Begin();
  other->Query("select 1 from 차량정보 where 차량번호 = ? for update", {kPlate});
  other->Query("select 1 from 단가표 where 거래처명 = '화주무' for update");
  EnterAndSave(QStringLiteral("농협"), "111-111");
  ExpectToldSavedWithout({kVehicleWords, kRateWords, kMemberWords});
  other->Commit();
  // the other workstation, with its own connection and workstation key, saves the same trip
  const dispatch::SaveResult saved = SaveElsewhere(companyDescription, "01099990001", QStringLiteral("신한"),
                                                   "222-222", "600000", "550000");
  EXPECT_TRUE(saved.unfinished.isEmpty());
  ASSERT_TRUE(AllWritten());
  EXPECT_EQ(Phone(), "01099990001");
  EXPECT_EQ(Account(), QStringLiteral("신한 222-222"));
  EXPECT_EQ(Rate(), "600000/550000");
  // this window's member copy, a row of its own, went in
  EXPECT_EQ(Members(), 1);
  EXPECT_EQ(dialogs.shown.size(), 1);
}

// Another session holds the vehicle's row and the trip's rate for a moment, as a save on the vehicle
// screen or another follow-up does. This window saves the trip; 0.2 s after its writer began to wait,
// another workstation saves the same vehicle and trip and commits later; the rows go free 0.3 s after
// that. The later save's phone, account and rate stand, and this window's user is told nothing. The
// timing varies from run to run on a busy machine: it is tried several times.
TEST_F(FollowUpsOnScreen, OfTwoSavesCloseTogetherWhileTheRowsAreHeldTheLaterStandsAndTheEarlierIsToldNothing) {
  gCompanyDb->Execute("insert into 단가표 (거래처명, 상차지, 하차지, 품목, 매출금액, 매입금액) "
                      "values ('화주무', '인천 남동구', '대전 유성구', '철강', 100000, 90000)");
  const auto me = std::this_thread::get_id();
  for (int run = 1; run <= 6; ++run) {
    SCOPED_TRACE(run);
    const QString a = QString::number(run * 2 - 1), b = QString::number(run * 2);
    std::promise<void> held, writing, laterSaved;
    std::atomic<bool> waiting{false};
    // When this window's writer began to wait, and when the later save was seen committed.
    std::atomic<qint64> writingAt{0}, laterAt{0};
    const auto now = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
    };
    // the session holding the rows
    std::thread holder([&] {
      auto c = db::Connection::Open(companyDescription);
      c->Begin();
      c->Query("select 1 from 차량정보 where 차량번호 = ? for update", {kPlate});
      c->Query("select 1 from 단가표 where 거래처명 = '화주무' for update");
      held.set_value();
      laterSaved.get_future().wait();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      c->Commit();
    });
    held.get_future().wait();
    // the other workstation, 0.2 s after this window's writer began
    dispatch::SaveResult other;
    std::thread later([&] {
      writing.get_future().wait_for(std::chrono::milliseconds(testing_support::kPatienceMs));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      other = SaveElsewhere(companyDescription, "0107878000" + b, QStringLiteral("신한"), "222-" + b, "60000" + b,
                            "55000" + b);
    });
    std::thread freeing([&] {
      // the rows go free once the later save is in
      auto c = db::Connection::Open(companyDescription);
      for (int waited = 0; c->Scalar("select count(*) from 배차일보").num() < run * 2 &&
                           waited < testing_support::kPatienceMs;
           waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      laterAt = now();
      laterSaved.set_value();
    });
    db::SetStatementHook([&](const QString& sql) {
      if (std::this_thread::get_id() == me && sql.contains("rows0 as (select 1 from") && !waiting.exchange(true)) {
        writingAt = now();
        writing.set_value();
      }
    });
    EnterAndSave(QStringLiteral("농협"), "111-" + a, "0107878000" + a, "50000" + a, "45000" + a);
    later.join();
    freeing.join();
    holder.join();
    db::SetStatementHook({});
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(other.unfinished.isEmpty());
    ASSERT_TRUE(AllWritten());
    EXPECT_EQ(Phone().toStdString(), ("0107878000" + b).toStdString());
    EXPECT_EQ(Account().toStdString(), QStringLiteral("신한 222-%1").arg(b).toStdString());
    EXPECT_EQ(Rate().toStdString(), QString("60000%1/55000%1").arg(b).toStdString());
    // A machine so busy that the later save came in only after this window's writer had given up its
    // wait (a second) is another story: this window's follow-up was then still the last, and is told.
    if (laterAt - writingAt < 900) {
      EXPECT_EQ(dialogs.Texts().join("\n").toStdString(), "");
    }
    dialogs.shown.clear();
  }
}

// The connection goes between the record's commit and its follow-ups; the user then corrects the
// vehicle's account on the vehicle screen. The follow-up, tried again, leaves the correction alone, and
// what nobody wrote since (the rate, the member copy) goes in.
TEST_F(FollowUpsOnScreen, AVehicleCorrectedAfterALostConnectionKeepsTheCorrection) {
  const qint64 pid = gCompanyDb->Scalar("select pg_backend_pid()").toInt64();
  {
    testing_support::AnotherWorkstation admin(
        gCompanyDb, [](const QString& sql) { return sql.contains("rows0 as (select 1 from"); },
        [&](db::Connection& c) { c.Query("select pg_terminate_backend(?, 5000)", {pid}); });
    EnterAndSave(QStringLiteral("농협"), "111-111");
    EXPECT_TRUE(admin.Acted());
  }
  ExpectToldSavedWithout({kVehicleWords, kRateWords, kMemberWords});
  vehicles::VehicleRecord v = vehicles::RecordOf(vehicles::ReadVehicle(*gCompanyDb, kPlate));
  v.은행명 = QStringLiteral("우리");
  v.계좌번호 = "333-333";
  vehicles::UpdateVehicle(*gCompanyDb, v);
  ASSERT_TRUE(AllWritten());
  EXPECT_EQ(Account(), QStringLiteral("우리 333-333"));
  EXPECT_EQ(Phone(), "010-0000-0000");
  EXPECT_EQ(Rates(), 1);
  EXPECT_EQ(Members(), 1);
}

// The program's start finds its connection in a unit of work, and then what is pending unreadable: its
// turn comes again after 2 s, then after 4 s, and writes what another workstation left.
TEST_F(FollowUpsOnScreen, TheStartsTurnThatCannotReadWhatIsPendingComesAgainAfterItsBackOff) {
  // another workstation's save, whose vehicle could not be written while its row was held
  DispatchRecord left;
  left.날짜 = "2024-03-15";
  left.매출처 = QStringLiteral("화주무");
  left.차량번호 = kPlate;
  left.차량연락처 = "01012340001";
  {
    auto other = db::Connection::Open(companyDescription);
    other->Begin();
    other->Query("select 1 from 차량정보 where 차량번호 = ? for update", {kPlate});
    auto b = db::Connection::Open(companyDescription);
    dispatch::SaveContext workstationB = dispatch::SaveContext::Current();
    workstationB.provisionalKey = QString(32, 'b');
    ASSERT_EQ(dispatch::SaveDispatchRecord(*b, {left, {}, 0, 0}, workstationB).unfinished.size(), 1);
    other->Commit();
  }
  auto admin = db::Connection::Open(companyDescription);
  QElapsedTimer clock;
  QList<qint64> reads;
  db::SetStatementHook([&](const QString& sql) {
    if (!sql.startsWith("select 일련번호, 종류, 내용, 회사아이디, 단말, 순번 from 배차후속")) return;
    reads << clock.elapsed();
    if (reads.size() == 2) admin->Execute("alter table 배차후속_보류 rename to 배차후속");
  });
  gCompanyDb->Begin();
  clock.start();
  dispatch::KeepWritingFollowUps(true);
  QTest::qWait(300);
  gCompanyDb->Rollback();
  admin->Execute("alter table 배차후속 rename to 배차후속_보류");
  const bool written = Eventually([&] { return Phone() == "01012340001"; });
  db::SetStatementHook({});
  ASSERT_TRUE(written);
  ASSERT_EQ(reads.size(), 2);
  // A coarse timer may fire up to a twentieth early.
  EXPECT_GE(reads[0], 1900);
  EXPECT_GE(reads[1] - reads[0], 3800);
  EXPECT_EQ(DispatchDb::PendingFollowUps(), 0);
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

}  // namespace
