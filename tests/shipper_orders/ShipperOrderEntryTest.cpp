// The entry panel of the shipper order screen: a new order typed and saved, the checks, loading an
// order back, the update of a dispatched order, the memo of the day and the fields' reactions.
#include "ShipperOrderFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "controls/OptionArray.h"
#include "freight_entry/popCID추가.h"
#include "controls/rTextBox.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/TextBoxes.h"
#include "support/CatalogSettings.h"
#include "support/GridMouse.h"
#include "support/LoadedMachine.h"
#include "support/Typing.h"

using testing_support::EngineName;
using testing_support::TestEngine;

namespace shipper_test {
namespace {

// Adds helpers that type a standard order, choose combo entries as a user would, and read stored
// orders and the day memo back from the central catalog.
class Entry : public ShipperScreen {
 protected:
  void Click(OptionArray* a, int i) { (*a)[i]->click(); }
  // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the signal
  // is sent by hand to make the screen react. A text that is not in the list gives index -1 and
  // clears the choice.
  void Pick(QComboBox* c, const QString& text) {
    c->setCurrentIndex(c->findText(text));
    emit c->activated(c->currentIndex());
  }
  // The usual order: places, 1.5t, 윙, 지게차.
  void TypeOrder() {
    // These places, together with the three option clicks below, are what the required-field test
    // breaks one at a time. 적재구분 is not touched here and keeps whatever the screen set.
    screen->상차지->SetText(QStringLiteral("서울 강남구"));
    screen->하차지->SetText(QStringLiteral("부산 해운대구"));
    // Indexes are positions in each option array. The first test shows they store as 1.5t, 윙 and
    // 지게차.
    Click(screen->톤수배열, 1);
    Click(screen->차종배열, 1);
    Click(screen->상하차배열, 0);
  }
  db::Recordset Stored(const QString& key) {
    return gCentralDb->Query("select * from 화물오더 where 일련번호 = ?", {key});
  }
  // Counts every row of 화물오더 whatever the company, so the expectations of zero rely on the
  // fixture's fresh catalogs.
  int Orders() { return gCentralDb->Scalar("select count(*) from 화물오더").toInt64(); }
  // Reads only shipper1's memo for the fixture's fixed date 2026-03-15.
  QString DayMemo() {
    return gCentralDb->Scalar("select 메모 from 하루메모 where 화주아이디 = 'shipper1' and 날짜 = '2026-03-15'").text();
  }
};

TEST_P(Entry, ANewOrderTypedAndSavedIsListedUnderItsFinalKeyWithEveryColumn) {
  Open();
  screen->Show();
  TypeOrder();
  Pick(screen->상차시각, "09");
  Pick(screen->상차분, "30");
  screen->하차희망일->SetValue(QDate(2026, 3, 16));
  Pick(screen->하차시각, "14");
  // The text goes in as typed keystrokes into the inner box. The thousands separator is dropped on
  // save, so "120,000" is stored as 120000.
  screen->후불->MyText1->SetTextAsTyped("120,000");
  // Non-numeric text in 착불 is stored as 0.
  screen->착불->SetText("abc");
  screen->수수료->SetText("5000");
  screen->화물중량->SetText("3톤");
  screen->품목->SetText(QStringLiteral("기계부품"));
  screen->메모2->SetText(QStringLiteral(" 오늘 메모 "));
  // The summary joins the loading day and time, the loading method and the unloading day and time
  // with commas.
  EXPECT_EQ(screen->화물정보1->Text(), "15일09:30상,지게차,16일14:00착");
  // F2 pressed in the loading place box saves the order.
  QTest::keyClick(screen->상차지->MyText1, Qt::Key_F2);
  // The key is kNow's date plus a four-digit daily count starting at 0001. If the check fails, the
  // dialog texts are printed.
  ASSERT_EQ(ListedKeys(), (QStringList{"20260315-0001"})) << dialogs.Texts().join('|').toStdString();
  db::Recordset o = Stored("20260315-0001");
  ASSERT_FALSE(o.IsEOF());
  // 메모 still holds only its hint, so it is stored empty. 메모2 keeps its spaces in the order row but
  // is trimmed in the day memo. 포인트 is 1000 for the 1.5t option.
  const QList<QPair<const char*, QString>> expected{
      {"작성회사아이디", "acme"},      {"작성회사명", "대한상사"},         {"작성구분", "2"},
      {"작성아이디", "shipper1"},      {"작성회사연락처", "010-1234-5678"}, {"주선사명", "대한상사"},
      {"기록시간", "2026-03-15 14:07:30"}, {"상차지", "서울 강남구"},      {"하차지", "부산 해운대구"},
      {"상차지주소", "서울 중구 세종대로 1"}, {"상차요청일시", "2026-03-15 09:30"},
      {"하차요청일시", "2026-03-16 14:00"}, {"차량톤수", "1.5t"},         {"차종", "윙"},
      {"상하차방법", "지게차"},         {"중량", "3톤"},                    {"품목", "기계부품"},
      {"화물정보1", "15일09:30상,지게차,16일14:00착"}, {"적재구분", "0"}, {"후불", "120000"},
      {"착불", "0"},                    {"수수료", "0"},                    {"포인트", "1000"},
      {"메모", ""},                     {"메모2", " 오늘 메모 "},           {"인수", "1"},
      {"선착", "0"},                    {"거래처명", "대한상사"},           {"입력자명", "대한상사"},
      {"연락처", "010-1234-5678"},      {"화물취소", "0"}};
  // Each column is compared as text, and the column name is printed on a mismatch.
  for (const auto& [column, value] : expected) EXPECT_EQ(o[QString::fromUtf8(column)].text(), value) << column;
  // The two dates must be NULL, not empty strings.
  EXPECT_TRUE(o["결제일"].isNull());
  EXPECT_TRUE(o["계산서발행일"].isNull());
  EXPECT_EQ(DayMemo(), "오늘 메모");
  // The panel is ready for the next order, with the day's memo.
  EXPECT_EQ(screen->일련번호->text(), "");
  EXPECT_EQ(screen->상차지->Text(), "");
  EXPECT_EQ(screen->메모2->Text(), "오늘 메모");
  EXPECT_EQ(screen->메모->Text(), "추가 화물정보 입력");
}

// Each case gives: a tonnage option index, the typed 착불, the typed memo, then the expected 포인트,
// stored 착불, 인수, 선착 and stored memo.
TEST_P(Entry, ChargesTimesAndTonnageAreStoredByTheirRules) {
  struct Case {
    int tonnage;
    const char* cod;
    const char* memo;
    qint64 points;
    qint64 storedCod;
    int 인수, 선착;
    const char* storedMemo;
  };
  // Tonnage index 12 gives 0 points, 3 gives 2000 and 10 gives 3000. A 착불 of 30000 flips 인수/선착
  // from 1/0 to 0/1, while empty or "0" keeps 1/0. A memo equal to the hint is stored empty.
  const Case cases[] = {
      {12, "", "", 0, 0, 1, 0, ""},                         // 다마스, no cash on delivery
      {3, "30000", "파손주의", 2000, 30000, 0, 1, "파손주의"},
      {10, "0", "추가 화물정보 입력", 3000, 0, 1, 0, ""},
  };
  Open();
  int n = 0;
  for (const Case& c : cases) {
    TypeOrder();
    // Clicking another tonnage replaces TypeOrder's index 1, because only one tonnage option is
    // selected at a time.
    Click(screen->톤수배열, c.tonnage);
    screen->착불->SetText(QString::fromUtf8(c.cod));
    // An empty memo in a case leaves 메모 as the last save left it, which is its hint.
    if (*c.memo) screen->메모->SetText(QString::fromUtf8(c.memo));
    // The screen is not shown here; clicking 버튼 1 saves. Keys follow the daily count: ++n
    // formatted to four digits gives 20260315-0001, then -0002, then -0003.
    screen->버튼_Click(1);
    const QString key = QString("20260315-%1").arg(++n, 4, 10, QChar('0'));
    db::Recordset o = Stored(key);
    ASSERT_FALSE(o.IsEOF()) << key.toStdString() << dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(o["포인트"].toInt64(), c.points) << key.toStdString();
    EXPECT_EQ(o["착불"].toInt64(), c.storedCod) << key.toStdString();
    EXPECT_EQ(o["인수"].toInt64(), c.인수) << key.toStdString();
    EXPECT_EQ(o["선착"].toInt64(), c.선착) << key.toStdString();
    EXPECT_EQ(o["메모"].text(), QString::fromUtf8(c.storedMemo)) << key.toStdString();
    // No time chosen: the time part is 00:00.
    EXPECT_EQ(o["상차요청일시"].text(), "2026-03-15 00:00");
    // 차량톤수 stores the clicked option's caption.
    EXPECT_EQ(o["차량톤수"].text(), (*screen->톤수배열)[c.tonnage]->text());
  }
}

// Validation must finish before anything is written. Neither the order nor the day memo row may
// appear while one required field is missing.
TEST_P(Entry, EachMissingRequiredFieldIsNamedAndNothingIsWritten) {
  struct Case {
    const char* message;
    std::function<void(frm화주오더등록*)> undo;
  };
  // A 상차지 of only spaces counts as missing.
  const Case cases[] = {
      {"상차지를 입력해 주십시오.", [](frm화주오더등록* s) { s->상차지->SetText("   "); }},
      {"하차지를 입력해 주십시오.", [](frm화주오더등록* s) { s->하차지->SetText(""); }},
      {"차량톤수를 선택하세요.", [](frm화주오더등록* s) { s->톤수배열->ClearAll(); }},
      {"차종을 선택하세요.", [](frm화주오더등록* s) { s->차종배열->ClearAll(); }},
      {"상,하차구분을 선택하세요.", [](frm화주오더등록* s) { s->상하차배열->ClearAll(); }},
      {"적재구분을 선택하세요.", [](frm화주오더등록* s) { s->적재구분->ClearAll(); }},
  };
  Open();
  for (const Case& c : cases) {
    // Typing the order again restores the field that the previous case broke. 적재구분 is not set by
    // TypeOrder, which is why its case comes last.
    TypeOrder();
    c.undo(screen);
    // Old dialogs are cleared so that exactly one message, from this save, is compared.
    dialogs.shown.clear();
    screen->버튼_Click(1);
    EXPECT_EQ(dialogs.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Orders(), 0);
    EXPECT_EQ(DayMemo(), "");
  }
  // A save without the right to save does nothing at all.
  gCompanyDb->Execute("delete from 메뉴권한설정");
  TypeOrder();
  dialogs.shown.clear();
  screen->버튼_Click(1);
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_EQ(Orders(), 0);
}

TEST_P(Entry, AFailedSaveKeepsThePanelAndTheDayMemo) {
  // A memo of the day already stored for shipper1 and the fixed date.
  gCentralDb->Execute("insert into 하루메모 (화주아이디, 날짜, 메모) values ('shipper1', '2026-03-15', '아침 메모')");
  Open();
  // Open loads that stored memo into 메모2.
  EXPECT_EQ(screen->메모2->Text(), "아침 메모");
  TypeOrder();
  screen->메모2->SetText(QStringLiteral("바뀐 메모"));
  // Dropping 화물오더순번 makes the save fail inside the database. The save must not leave a
  // half-written order or a changed day memo.
  gCentralDb->Execute("DROP TABLE 화물오더순번");
  screen->버튼_Click(1);
  ASSERT_EQ(dialogs.shown.size(), 1);
  // The single dialog is the database error, which starts with the error-number prefix.
  EXPECT_TRUE(dialogs.LastText().startsWith("에러번호 : "));
  EXPECT_EQ(Orders(), 0);
  EXPECT_EQ(DayMemo(), "아침 메모");
  // After the failure, the typed entry and the edited 메모2 stay on the panel.
  EXPECT_EQ(screen->상차지->Text(), "서울 강남구");
  EXPECT_EQ(screen->메모2->Text(), "바뀐 메모");
}

// Another program holds the catalog the orders are saved in for longer than a statement may wait: F2
// gives the time-out message within the limit (the catalogs are not opened again behind the same lock,
// attempt after attempt), nothing is stored, and the same entry saves once the catalog is free.
TEST_P(Entry, ASaveOnACatalogAnotherProgramHoldsStopsAtTheLimitAndSavesOnceItIsFree) {
  // The catalogs are named in the settings and given a 2 second response limit. These apply only
  // through ApplyDatabaseSettings, so gCentralDb is opened again afterwards.
  const QString central = gCentralDb->description();
  testing_support::NameCatalogsInSettings(*dbs_, central);
  WriteIni("서버", "DB응답제한시간", "2", gSettingsPath);
  // The destructor resets the timeouts and gConnected even when an ASSERT leaves the test early,
  // so later tests start without the limit.
  struct Limits {
    ~Limits() {
      db::SetTimeouts({});
      gConnected = false;
    }
  } limits;
  ApplyDatabaseSettings();
  gConnected = true;  // as after the sign-in
  gCentralDb = db::Connection::Open(central);
  Open();
  TypeOrder();
  // A second connection holds the order table. PostgreSQL takes an ACCESS EXCLUSIVE table lock
  // inside a transaction; SQLite takes BEGIN EXCLUSIVE, which locks the whole database file.
  auto holder = db::Connection::Open(central);
  if (holder->IsPostgres()) {
    holder->Begin();
    holder->Execute("LOCK TABLE 화물오더 IN ACCESS EXCLUSIVE MODE");
  } else {
    holder->Execute("BEGIN EXCLUSIVE");
  }
  // The reconnect count is read before the save, so the save must add no reconnect attempts.
  const int attempts = ReconnectAttempts();
  QElapsedTimer clock;
  clock.start();
  QTest::keyClick(screen->상차지->MyText1, Qt::Key_F2);
  // took covers only the blocked save, measured from the key press until it returns.
  const qint64 took = clock.elapsed();
  EXPECT_EQ(ReconnectAttempts(), attempts);
  EXPECT_EQ(dialogs.Texts(), QStringList{"데이터베이스가 2초 안에 응답하지 않아 작업을 멈췄습니다.\r\n잠시 후 다시 해 주십시오."});
  // A time-out does not mark the program as disconnected.
  EXPECT_TRUE(gConnected);
  // Resetting the holder releases the catalog before the stored rows are counted and the entry is
  // saved again.
  holder.reset();
  EXPECT_EQ(Orders(), 0);
  EXPECT_EQ(screen->상차지->Text(), "서울 강남구");
  // The same save without the wait measures the machine as it is now.
  const qint64 save = testing_support::MsOf([&] { QTest::keyClick(screen->상차지->MyText1, Qt::Key_F2); });
  EXPECT_EQ(ListedKeys(), (QStringList{"20260315-0001"})) << dialogs.Texts().join('|').toStdString();
  // The timeout dialog is still the only one, so the successful save showed none.
  EXPECT_EQ(dialogs.shown.size(), 1);
  // EndedInTime judges took against the 2000 ms limit, taking into account save, the time of an
  // unblocked save on this machine.
  EXPECT_TRUE(testing_support::EndedInTime(took, 2000, save));
}

TEST_P(Entry, LoadingAnOrderFillsEveryFieldAndOption) {
  // The loading time is 14:30, while the unloading value is a date only, so its hour loads as 00.
  // The values in the extra list replace the fixture defaults.
  ClientOrder("20260301-0007", "2026-03-15 09:00:00", "2026-03-05 14:30",
              {{"하차요청일시", "2026-03-06"}, {"상차권역", "서울"}, {"하차권역", "부산"},
               {"상차지주소", "서울 강남구 1"}, {"차량톤수", "라보"}, {"차종", "탑"}, {"상하차방법", "크레인"},
               {"적재구분", 2}, {"인수", 0}, {"선착", 1}, {"후불", 85000}, {"착불", 0}, {"중량", "2t"},
               {"메모", ""}, {"메모2", "그날 메모"}, {"화물정보1", "저장된 요약"}, {"결제일", "2026-04-30"},
               {"품목", "철근"}, {"길이", "6m"}});
  ClientOrder("20260301-0008", "2026-03-15 08:00:00", "2026-03-05", {{"차량톤수", "8t"}, {"배차차량번호", "12가3456"}});
  // A second account under the same client name; with it, 아이디 lists 3 entries.
  gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명, 휴대폰) values ('shipper0', 'acme', ?, '010-0')",
                      {gUserName});
  Open();
  // This choice, made before loading, must be replaced by the loaded order's tonnage.
  Click(screen->톤수배열, 3);
  const int row = RowOf("20260301-0007");
  screen->LoadOrder(1, row);
  // The loading flag is down once LoadOrder returns.
  EXPECT_FALSE(screen->LoadingOrder());
  EXPECT_EQ(screen->일련번호->text(), "20260301-0007");
  EXPECT_EQ(screen->상차권역->Text(), "서울");
  EXPECT_EQ(screen->상차지주소->Text(), "서울 강남구 1");
  EXPECT_EQ(screen->상차희망일->Value(), QDate(2026, 3, 5));
  EXPECT_EQ(screen->상차시각->currentText(), "14");
  EXPECT_EQ(screen->상차분->currentText(), "30");
  EXPECT_EQ(screen->하차희망일->Value(), QDate(2026, 3, 6));
  EXPECT_EQ(screen->하차시각->currentText(), "00");
  // 라보 is tonnage option 11, 탑 is 차종 option 4, 크레인 is 상하차 option 3, and the stored 적재구분 2 becomes
  // option 2.
  EXPECT_EQ(screen->톤수배열->Selected(), 11);
  EXPECT_FALSE(screen->톤수배열->Value(3));
  EXPECT_EQ(screen->차종배열->Selected(), 4);
  EXPECT_EQ(screen->상하차배열->Selected(), 3);
  EXPECT_EQ(screen->적재구분->Selected(), 2);
  // 인수 0 with 선착 1 selects 결제구분 1. Unloading the day after loading (03-05 to 03-06) selects 당착구분
  // 1.
  EXPECT_EQ(screen->결제구분->Selected(), 1);
  EXPECT_EQ(screen->당착구분->Selected(), 1);
  EXPECT_EQ(screen->후불->TextVal(), "85000");
  // A stored 착불 of 0 shows as an empty box, while 후불 keeps its plain number.
  EXPECT_EQ(screen->착불->Text(), "");
  EXPECT_EQ(screen->화물정보1->Text(), "저장된 요약");
  // An empty stored 메모 loads as empty black text rather than the hint.
  EXPECT_EQ(screen->메모->Text(), "");
  EXPECT_EQ(screen->메모->ForeColor(), QColor(Qt::black));
  EXPECT_EQ(screen->메모2->Text(), "그날 메모");
  EXPECT_EQ(screen->결제일->Value(), QDate(2026, 4, 30));
  EXPECT_FALSE(screen->계산서발행일->HasDate());
  // 결제일 shows its stored date but stays disabled while no vehicle is dispatched.
  EXPECT_FALSE(screen->결제일->isEnabled());
  EXPECT_EQ(screen->품목->Text(), "철근");
  EXPECT_EQ(screen->길이->Text(), "6m");
  EXPECT_EQ(screen->아이디->count(), 3);
  EXPECT_EQ(screen->아이디->currentText(), "shipper1");
  EXPECT_EQ(screen->휴대폰->currentText(), "010-1234-5678");
  // A dispatched order enables its dates; a tonnage that matches no option clears the choice.
  screen->LoadOrder(1, RowOf("20260301-0008"));
  EXPECT_TRUE(screen->결제일->isEnabled());
  EXPECT_EQ(screen->톤수배열->Selected(), -1);
  EXPECT_EQ(screen->차량번호->Text(), "12가3456");
  // The header row loads nothing.
  screen->LoadOrder(1, 0);
  EXPECT_EQ(screen->일련번호->text(), "20260301-0008");
  // A new entry clears the order and disables the dates again.
  screen->버튼_Click(0);
  EXPECT_EQ(screen->일련번호->text(), "");
  EXPECT_FALSE(screen->결제일->isEnabled());
  EXPECT_FALSE(screen->결제일->HasDate());
  EXPECT_EQ(screen->아이디->currentText(), "shipper0");
}

// The dispatched order K-D keeps 후불 and 상차지 and takes only the new 결제일. The open order K-O takes
// every edit and is stamped with gUserName and kNow. Both are updated in place, so the count stays
// at 2.
TEST_P(Entry, ADispatchedOrderChangesOnlyItsDatesAndAnOpenOneChangesInFull) {
  ClientOrder("K-D", "2026-03-15 09:00:00", "2026-03-15 10:00",
              {{"배차차량번호", "12가3456"}, {"후불", 50000}, {"차량톤수", "1t"}, {"차종", "카고"}, {"상하차방법", "지게차"}});
  ClientOrder("K-O", "2026-03-15 08:00:00", "2026-03-15 10:00",
              {{"후불", 50000}, {"차량톤수", "1t"}, {"차종", "카고"}, {"상하차방법", "지게차"}});
  Open();
  screen->LoadOrder(1, RowOf("K-D"));
  screen->후불->SetText("99000");
  screen->상차지->SetText(QStringLiteral("인천"));
  screen->결제일->SetValue(QDate(2026, 3, 31));
  screen->버튼_Click(1);
  EXPECT_EQ(dialogs.Texts(), QStringList{"배차가 완료된 화물이므로 결제일과 계산서발행일만 변경되었습니다."});
  db::Recordset d = Stored("K-D");
  EXPECT_EQ(d["후불"].toInt64(), 50000);
  EXPECT_EQ(d["상차지"].text(), "서울 강남구");
  EXPECT_EQ(d["결제일"].text(), "2026-03-31");
  screen->LoadOrder(1, RowOf("K-O"));
  screen->후불->SetText("99000");
  screen->상차지->SetText(QStringLiteral("인천"));
  screen->버튼_Click(1);
  db::Recordset o = Stored("K-O");
  EXPECT_EQ(o["후불"].toInt64(), 99000);
  EXPECT_EQ(o["상차지"].text(), "인천");
  EXPECT_EQ(o["수정자명"].text(), gUserName);
  EXPECT_EQ(o["수정일시"].text(), "2026-03-15 14:07:30");
  EXPECT_EQ(Orders(), 2);
}

TEST_P(Entry, ANewEntryTakesThePaymentOfTheLastOrderAndTheDayMemo) {
  // The client's latest own order has 인수 0 and 선착 1, which the new entry must turn into 결제구분 1.
  ClientOrder("20260310-0001", "2026-03-10 09:00:00", "2026-03-10 09:00", {{"인수", 0}, {"선착", 1}});
  // Another company's later order of the same client name does not count.
  Order("20260314-0001", {{"작성회사아이디", "other"}, {"거래처명", gUserName}, {"인수", 1}});
  // The day memo is shown trimmed.
  gCentralDb->Execute("insert into 하루메모 (화주아이디, 날짜, 메모) values ('shipper1', '2026-03-15', '  배차 많음 ')");
  Open();
  EXPECT_EQ(screen->결제구분->Selected(), 1);
  EXPECT_EQ(screen->메모2->Text(), "배차 많음");
  EXPECT_EQ(screen->상차지주소->Text(), gBusinessAddress);
  EXPECT_EQ(screen->거래처명->Text(), gUserName);
  EXPECT_EQ(screen->아이디->currentText(), "shipper1");
  // The unloading date defaults to the day after kNow, with 당착구분 1.
  EXPECT_EQ(screen->하차희망일->Value(), QDate(2026, 3, 16));
  EXPECT_EQ(screen->당착구분->Selected(), 1);
}

TEST_P(Entry, FieldsReactAsTheUserWorks) {
  ClientOrder("P1", "2026-03-14 09:00:00", "2026-03-14 09:00",
              {{"차량톤수", "2.5t"}, {"후불", 77000}, {"수정일시", "2026-03-14 09:00:00"}});
  Open();
  screen->Show();
  QApplication::setActiveWindow(screen);
  // Tonnage: one option across both rows; the route's last charge is fetched.
  screen->상차지->SetText(QStringLiteral("서울 강남구"));
  screen->하차지->SetText(QStringLiteral("부산 해운대구"));
  // Option 12 is cleared by the click on option 2, so only one option is selected across both
  // rows. Option 2 matches P1's 2.5t on the same places, so 77000 is filled in. Option 0 has no
  // past order on the route, so 후불 empties.
  Click(screen->톤수배열, 12);
  Click(screen->톤수배열, 2);
  EXPECT_EQ(screen->톤수배열->Selected(), 2);
  EXPECT_FALSE(screen->톤수배열->Value(12));
  EXPECT_EQ(screen->후불->TextVal(), "77000");
  Click(screen->톤수배열, 0);
  EXPECT_EQ(screen->후불->Text(), "");
  // Arrival kind: 낼착 moves the unloading date and the focus.
  screen->상차희망일->SetValue(QDate(2026, 1, 31));
  Click(screen->당착구분, 1);
  EXPECT_EQ(screen->하차희망일->Value(), QDate(2026, 2, 1));
  // The focus may land on 상차지 itself or on its inner text box.
  EXPECT_TRUE(screen->상차지->hasFocus() || screen->상차지->MyText1->hasFocus());
  // The kind follows the unloading date. A date other than the loading day or the next day gives
  // 2, no date gives -1, and the same day gives 0.
  screen->하차희망일->SetValue(QDate(2026, 2, 5));
  EXPECT_EQ(screen->당착구분->Selected(), 2);
  EXPECT_EQ(screen->하차희망일->Value(), QDate(2026, 2, 5));
  screen->하차희망일->SetNoDate();
  EXPECT_EQ(screen->당착구분->Selected(), -1);
  screen->하차희망일->SetValue(QDate(2026, 1, 31));
  EXPECT_EQ(screen->당착구분->Selected(), 0);
  // Choosing 내일착 sets the unloading date back to the next day.
  Pick(screen->하차기준, "내일착");
  EXPECT_EQ(screen->하차희망일->Value(), QDate(2026, 2, 1));
  // The cargo summary.
  screen->상하차배열->ClearAll();
  // Only the method is chosen, so the summary is just "수작업".
  Click(screen->상하차배열, 1);
  EXPECT_EQ(screen->화물정보1->Text(), "수작업");
  Pick(screen->하차시각, "08");
  // An unloading hour adds day 01 from 하차희망일 with minutes 00. A loading minute with no hour then
  // adds "31일00:30상" in front.
  EXPECT_EQ(screen->화물정보1->Text(), "수작업,01일08:00착");
  Pick(screen->상차분, "30");
  EXPECT_EQ(screen->화물정보1->Text(), "31일00:30상,수작업,01일08:00착");
  // The fee decides the payment option.
  screen->수수료->SetText("5000");
  // Any fee selects 결제구분 1; an empty fee selects 0.
  EXPECT_EQ(screen->결제구분->Selected(), 1);
  screen->수수료->SetText("");
  EXPECT_EQ(screen->결제구분->Selected(), 0);
  // The memo's hint.
  screen->메모->GotFocus();
  EXPECT_EQ(screen->메모->Text(), "");
  screen->메모->SetText("  ");
  screen->메모->LostFocus();
  EXPECT_EQ(screen->메모->Text(), "추가 화물정보 입력");
  // Emptying a place empties its province.
  screen->상차권역->SetText(QStringLiteral("서울"));
  screen->상차지->SetText("");
  EXPECT_EQ(screen->상차권역->Text(), "");
  // The accounts' two lists move together.
  screen->휴대폰->setCurrentIndex(0);
  // activated is sent by hand, as in Pick, so the linked 아이디 list follows 휴대폰.
  emit screen->휴대폰->activated(0);
  EXPECT_EQ(screen->아이디->currentIndex(), 0);
}

TEST_P(Entry, TheClientMemoIsSavedIntoTheClientRecord) {
  gCompanyDb->Execute("update 거래처정보 set 메모 = '처음 메모' where 거래처명 = ?", {gUserName});
  Open();
  // The 하루메모 box loads the client's 메모 from 거래처정보.
  EXPECT_EQ(screen->하루메모->toPlainText(), "처음 메모");
  screen->하루메모->setPlainText(QStringLiteral(" 새 메모 "));
  // 버튼 10 saves the box trimmed. After the client row is deleted, the same click reports that
  // nothing was saved.
  screen->버튼_Click(10);
  EXPECT_EQ(dialogs.Texts(), QStringList{"저장 되었습니다."});
  EXPECT_EQ(gCompanyDb->Scalar("select 메모 from 거래처정보 where 거래처명 = ?", {gUserName}).text(), "새 메모");
  gCompanyDb->Execute("delete from 거래처정보");
  screen->버튼_Click(10);
  EXPECT_EQ(dialogs.LastText(), "거래처 정보가 없어 저장하지 못했습니다.");
}

// Ctrl+V in the memo tab, pressed on the focused box: an empty clipboard, or one without text (a
// picture, a page's markup), pastes nothing and the program goes on; text goes in as plain text, as much
// as a memo box holds. The one-line memo of the day takes what its column holds.
TEST_P(Entry, PastingIntoTheMemoBoxesTakesOnlyTextAndOnlyWhatFits) {
  Open();
  screen->Show();
  screen->SSTab1->setCurrentIndex(2);
  QPlainTextEdit* memo = screen->하루메모;
  memo->setPlainText(QStringLiteral("메모"));
  // The cursor is placed at the end so that the pasted text is appended.
  memo->moveCursor(QTextCursor::End);
  memo->setFocus();
  // QClipboard::setMimeData takes ownership of the data, so the objects created with new are not
  // deleted here.
  auto paste = [](QWidget* box, QMimeData* data) {
    if (data) QApplication::clipboard()->setMimeData(data);
    else QApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  };
  paste(memo, nullptr);
  auto* picture = new QMimeData;
  picture->setImageData(QImage(8, 8, QImage::Format_RGB32));
  paste(memo, picture);
  auto* markup = new QMimeData;
  markup->setHtml(QStringLiteral("<b>굵게</b>"));
  paste(memo, markup);
  // The empty, picture and markup-only pastes leave the box unchanged.
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("메모"));
  auto* text = new QMimeData;
  text->setText(QStringLiteral(" 추가"));
  paste(memo, text);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("메모 추가"));
  QString endless;
  // 1000 lines of 80 characters make 80,000 characters, far over either box's limit.
  for (int i = 0; i < 1000; ++i) endless += QString(79, QChar('x')) + '\n';
  auto* huge = new QMimeData;
  huge->setText(endless);
  paste(memo, huge);
  // The whole box, including the existing "메모 추가", is cut to ui::kMemoLimit characters.
  EXPECT_EQ(memo->toPlainText().size(), ui::kMemoLimit);
  auto* again = new QMimeData;
  again->setText(endless);
  screen->메모2->MyText1->setFocus();
  paste(screen->메모2->MyText1, again);
  EXPECT_EQ(screen->메모2->Text().size(), 1000);  // 화물오더.메모2
}

TEST_P(Entry, AnUnregisteredCallerOpensTheRegistrationPopup) {
  // The number is stored digits only. The grid below shows it with dashes, and this still counts
  // as registered.
  gCompanyDb->Execute("insert into cid사용자리스트 (수신번호, 업체명) values ('0212345678', '알던곳')");
  Open();
  screen->sp1->SetMaxRows(2);
  // SetText takes the column first: this fills column 2 with a registered number in row 1 and an
  // unknown one in row 2. The cell tags of row 2 hold the call's time and serial number.
  screen->sp1->SetText(2, 1, "02-1234-5678");
  screen->sp1->SetText(2, 2, "010-5555-6666");
  screen->sp1->SetCellTag(1, 2, "2026-03-15 14:00:00");
  screen->sp1->SetCellTag(2, 2, "77");
  screen->Show();
  // The form is sized and events are processed so the grid has its geometry before cells are
  // clicked.
  screen->resize(1600, 900);
  screen->SSTab1->setCurrentIndex(1);
  QCoreApplication::processEvents();
  ASSERT_TRUE(testing_support::ClickCell(*screen->sp1, 2, 0));
  // Clicking the header cell or the registered number opens no popup; only the unregistered number
  // does.
  ASSERT_TRUE(testing_support::ClickCell(*screen->sp1, 2, 1));
  EXPECT_EQ(ui::Forms::FindLoaded<popCID추가>(), nullptr);
  ASSERT_TRUE(testing_support::ClickCell(*screen->sp1, 2, 2));
  auto* popup = ui::Forms::FindLoaded<popCID추가>();
  ASSERT_NE(popup, nullptr);
  // The popup takes the clicked number and the row's two tags.
  EXPECT_EQ(popup->전화번호->text(), "010-5555-6666");
  EXPECT_EQ(popup->일련번호->text(), "77");
  EXPECT_EQ(popup->수신시각->text(), "2026-03-15 14:00:00");
  testing_support::TypeText(popup->업체명, QStringLiteral("새거래처"));
  testing_support::TypeText(popup->담당자, QStringLiteral("김과장"));
  testing_support::TypeText(popup->메모, QStringLiteral("오전 연락"));
  // 버튼배열[5] saves the registration under the number's digits.
  QTest::mouseClick(popup->버튼배열[5], Qt::LeftButton);
  EXPECT_EQ(gCompanyDb->Scalar("select 업체명 from cid사용자리스트 where 수신번호 = '01055556666'").text(), "새거래처");
  // The call's row of the screen's own caller-id list shows who called.
  EXPECT_EQ(screen->sp1->GetText(3, 2), "새거래처");
  EXPECT_EQ(screen->sp1->GetText(4, 2), "김과장");
  EXPECT_EQ(screen->sp1->GetText(5, 2), "오전 연락");
  // Row 1's column 3 stays empty, so only the clicked call's row is filled in.
  EXPECT_EQ(screen->sp1->GetText(3, 1), "");
}

// Every test runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, Entry, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
}  // namespace shipper_test
