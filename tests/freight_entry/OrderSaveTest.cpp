// The broker's order entry screen writing orders: the checks of a save, the stored row of a new order and
// of an update, the refusal of a dispatched order, and the copy, cancel and dispatch cancel.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "OrderEntryFixture.h"
#include "controls/OptionArray.h"
#include "controls/rTextBox.h"
#include "platform/ui/Form.h"
#include "freight_entry/EntryScreenParts.h"
#include "platform/ui/DTPicker.h"

using entry_testing::kNow;
using testing_support::EngineName;
using testing_support::TestEngine;

namespace {

// Expected whenever a save finds the order already carrying a vehicle number, at load time or by
// the time of the save.
const QString kDispatchedMessage = QStringLiteral("이미 차량이 지정된 내용이므로 수정하실 수 없습니다.");

class OrderSave : public entry_testing::OrderEntryFixture {
 protected:
  // A panel every check accepts.
  void FillValid() {
    screen->상차지->SetText("서울 강남구");
    screen->하차지->SetText("부산 해운대구");
    screen->후불->SetText("120000");
    screen->톤수배열->SetValue(4, true);
    screen->차종배열->SetValue(1, true);
    screen->상하차배열->SetValue(0, true);
  }
  // Joining with '|' lets a sequence of dialogs compare as one string, as in question + "|" +
  // dispatched.
  QString Shown() const { return dialogs.Texts().join('|'); }
  // Adds a default (기본사용자 = 1) business entity to the company catalog; a new order takes the
  // author's company name and phone from it, trimmed of blanks.
  void Entity(const QString& name, const QString& phone) {
    gCompanyDb->Execute("insert into 주선사정보 (사용자상호, 전화번호, 기본사용자) values (?, ?, 1)", {name, phone});
  }
  // Loads the listed order of the key into the panel.
  void Load(const QString& key) {
    // Reads the list again first, so rows inserted after Open can be found.
    screen->불러오기(true);
    const int row = RowOf(key);
    // A failing ASSERT returns from Load only; the calling test carries on.
    ASSERT_GT(row, 0) << key.toStdString();
    screen->sp->Click(1, row);
    ASSERT_EQ(screen->일련번호->text(), key);
  }
  // Takes the row by value and drops the columns a comparison expects to differ.
  static QMap<QString, QString> Without(QMap<QString, QString> row, const QStringList& columns) {
    for (const QString& c : columns) row.remove(c);
    return row;
  }
};

// Each pass starts a clean entry, fills a valid panel, spoils exactly one thing and expects
// exactly that message and no row; the second case shows the virtual account check comes before
// the field checks.
TEST_P(OrderSave, EachCheckStopsWithItsMessageAndWritesNothing) {
  Open();
  struct Check {
    const char* what;
    std::function<void(frm화물정보입력*)> spoil;
    QString message;
  };
  const Check checks[] = {
      {"no virtual account", [](frm화물정보입력*) { gVirtualAccount = ""; },
       QStringLiteral("가상계좌가 등록되지 않았습니다.\r\n가상계좌를 먼저 등록하고 화물오더를 올려주세요.")},
      {"no virtual account comes first",
       [](frm화물정보입력* s) {
         gVirtualAccount = "";
         s->상차지->SetText("");
         s->톤수배열->ClearAll();
       },
       QStringLiteral("가상계좌가 등록되지 않았습니다.\r\n가상계좌를 먼저 등록하고 화물오더를 올려주세요.")},
      {"loading place of blanks", [](frm화물정보입력* s) { s->상차지->SetText("   "); }, "상차지를 입력해 주십시오."},
      {"no unloading place", [](frm화물정보입력* s) { s->하차지->SetText(""); }, "하차지를 입력해 주십시오."},
      {"charge 0", [](frm화물정보입력* s) { s->후불->SetText("0"); }, "운송료를 입력하세요."},
      {"no charge", [](frm화물정보입력* s) { s->후불->SetText(""); }, "운송료를 입력하세요."},
      {"charge not a number", [](frm화물정보입력* s) { s->후불->SetTextVal("원"); }, "운송료를 입력하세요."},
      {"no tonnage", [](frm화물정보입력* s) { s->톤수배열->ClearAll(); }, "차량톤수를 선택하세요."},
      {"no vehicle type", [](frm화물정보입력* s) { s->차종배열->ClearAll(); }, "차종을 선택하세요."},
      {"no loading method", [](frm화물정보입력* s) { s->상하차배열->ClearAll(); }, "상,하차구분을 선택하세요."},
      {"no load kind", [](frm화물정보입력* s) { s->적재구분->ClearAll(); }, "적재구분을 선택하세요."},
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(c.what);
    // Restored every pass because the first two cases clear it.
    gVirtualAccount = "56211000123456";
    screen->신규(false, true);
    FillValid();
    c.spoil(screen);
    // Drops messages from 신규 or the previous pass so only the save's message is compared.
    dialogs.shown.clear();
    screen->SaveOrder();
    EXPECT_EQ(Shown(), c.message);
    EXPECT_EQ(OrderCount(), 0);
  }
  // The panel stays as typed.
  EXPECT_EQ(screen->상차지->Text(), "서울 강남구");
  EXPECT_EQ(screen->후불->TextVal(), "120000");
}

// Keys are expected as kNow's date plus a running number: -0001, -0002, then -0003 after the
// entity is removed.
TEST_P(OrderSave, NewOrdersAreNumberedAndStoredAsEntered) {
  // Name and phone padded with blanks; the stored 작성회사명, 주선사명 and 작성회사연락처 are expected trimmed,
  // while the loading place keeps its leading blanks.
  Entity(QStringLiteral(" 에이크미물류(주) "), " 02-555-1234 ");
  Open();
  struct Case {
    std::function<void(frm화물정보입력*)> enter;
    QMap<QString, QString> stored;
  };
  const Case cases[] = {
      {[](frm화물정보입력* s) {
         s->상차권역->SetText("서울");
         s->상차지->SetText("  서울 강남구");
         s->하차권역->SetText("부산");
         s->하차지->SetText("부산 해운대구");
         s->상차시각->setCurrentText("09");
         s->상차분->setCurrentText("30");
         s->하차희망일->SetValue(kNow.date().addDays(1));
         // Tonnage option 6 is stored as "5t축", type 2 as "카/윙" and loading method 3 as "크레인".
         s->톤수배열->SetValue(6, true);
         s->차종배열->SetValue(2, true);
         s->상하차배열->SetValue(3, true);
         s->적재구분->SetValue(1, true);
         s->후불->SetText("120000");
         s->수수료->SetText("3000");  // a fee chooses 선/착
         s->거래처명->SetText(QStringLiteral("대한상사"));
         s->연락처->SetText("02-123-4567");
         s->ComposeCargoSummary();  // what the user's choices of time and method do
       },
       {{"일련번호", "20260315-0001"},
        {"작성회사아이디", "acme"},
        {"작성회사명", "에이크미물류(주)"},
        {"작성아이디", "broker1"},
        {"작성회사연락처", "02-555-1234"},
        {"주선사아이디", "acme"},
        {"주선사명", "에이크미물류(주)"},
        {"기록시간", "2026-03-15 14:07:30"},
        {"상차권역", "서울"},
        {"상차지", "  서울 강남구"},
        {"하차권역", "부산"},
        {"하차지", "부산 해운대구"},
        {"상차요청일시", "2026-03-15 09:30"},
        {"하차요청일시", "2026-03-16 00:00"},
        {"차량톤수", "5t축"},
        {"차종", "카/윙"},
        {"적재구분", "1"},
        {"상하차방법", "크레인"},
        {"화물정보1", "15일09:30상,크레인"},
        {"화물정보2", ""},
        {"운임구분", "0"},
        {"후불", "120000"},
        {"수수료", "3000"},
        {"메모", ""},
        {"인수", "0"},
        {"선착", "1"},
        {"거래처명", "대한상사"},
        {"입력자명", "김주선"},
        {"연락처", "02-123-4567"},
        {"화물취소", "0"},
        {"배차차량번호", "<null>"},
        {"수정자명", "<null>"}}},
      {[](frm화물정보입력* s) {
         s->상차지->SetText("인천");
         s->하차지->SetText("대전");
         s->톤수배열->SetValue(0, true);
         s->차종배열->SetValue(0, true);
         s->상하차배열->SetValue(0, true);
         s->적재구분->SetValue(2, true);
         // Only 0, an empty field or a non-number are refused, so a negative charge is saved as
         // "-5000".
         s->후불->SetText("-5000");  // a negative charge passes
         // The memo hint is stored as an empty memo.
         s->메모->SetText(freight::kMemoHint);
       },
       {{"일련번호", "20260315-0002"},
        {"상차지", "인천"},
        {"하차지", "대전"},
        {"상차요청일시", "2026-03-15 00:00"},
        {"차량톤수", "1t"},
        {"차종", "카고"},
        {"적재구분", "2"},
        {"상하차방법", "지게차"},
        {"후불", "-5000"},
        {"수수료", "0"},
        {"메모", ""},
        {"인수", "1"},
        {"선착", "0"},
        {"거래처명", "에이크미물류"},
        {"연락처", "010-2222-3333"}}},
  };
  for (const Case& c : cases) {
    const QString key = c.stored["일련번호"];
    SCOPED_TRACE(key.toStdString());
    c.enter(screen);
    screen->SaveOrder();
    EXPECT_EQ(Shown(), "");
    const QMap<QString, QString> row = Stored(key);
    ASSERT_FALSE(row.isEmpty());
    // Only the listed columns are compared; others may hold anything.
    for (auto it = c.stored.begin(); it != c.stored.end(); ++it) EXPECT_EQ(row.value(it.key()), it.value()) << it.key().toStdString();
    // Listed, and the panel holds a new order with the previous choices.
    EXPECT_GT(RowOf(key), 0);
    EXPECT_EQ(screen->일련번호->text(), "");
    EXPECT_EQ(screen->상차지->Text(), "");
    EXPECT_EQ(screen->후불->Text(), "");
    EXPECT_TRUE(screen->적재구분->Value(0));
    // The tonnage choice survives the save, like the other kept choices of 신규.
    EXPECT_GE(screen->톤수배열->Selected(), 0);
  }
  EXPECT_EQ(OrderCount(), 2);
  // No default business entity: the author's names stay empty.
  gCompanyDb->Execute("delete from 주선사정보");
  // The panel was cleared by the previous save, so it is filled again before the third order.
  FillValid();
  screen->SaveOrder();
  const QMap<QString, QString> third = Stored("20260315-0003");
  EXPECT_EQ(third.value("작성회사명"), "");
  EXPECT_EQ(third.value("주선사명"), "");
  EXPECT_EQ(third.value("작성회사연락처"), "");
}

TEST_P(OrderSave, AFailedWriteKeepsThePanelAndLeavesNoRow) {
  Open();
  FillValid();
  // The numbering cannot run: the insert is rolled back with it.
  gCentralDb->Execute("drop table 화물오더순번");
  screen->SaveOrder();
  EXPECT_TRUE(Shown().startsWith("에러번호 : ")) << Shown().toStdString();
  EXPECT_EQ(OrderCount(), 0);
  EXPECT_EQ(screen->상차지->Text(), "서울 강남구");
  EXPECT_EQ(screen->후불->TextVal(), "120000");
}

TEST_P(OrderSave, ALoadedOrderIsUpdatedInTheColumnsTheScreenOwns) {
  Order("20260315-0007", "acme", "broker1", "2026-03-15 08:00:00", "2026-03-15 10:00",
        {{"차량톤수", "5t"}, {"차종", "윙"}, {"상하차방법", "지게차"}, {"후불", 50000}, {"입력자명", "박입력"},
         {"작성회사명", "옛상호"}, {"화물취소", 1}, {"메모", "원래메모"}});
  Open();
  Load("20260315-0007");
  const QMap<QString, QString> before = Stored("20260315-0007");
  // Edits a place, the charge, tonnage (option 7 stored as "11t"), the memo hint and the person
  // who entered it.
  screen->하차지->SetText("대구");
  screen->후불->SetText("70000");
  screen->톤수배열->SetValue(7, true);
  screen->메모->SetText(freight::kMemoHint);
  screen->입력자->SetText("다른사람");
  screen->SaveOrder();
  EXPECT_EQ(Shown(), "");
  const QMap<QString, QString> after = Stored("20260315-0007");
  EXPECT_EQ(after["하차지"], "대구");
  EXPECT_EQ(after["후불"], "70000");
  EXPECT_EQ(after["차량톤수"], "11t");
  EXPECT_EQ(after["메모"], "");
  // The editor name and time come from the signed-in user and kNow, not from the 입력자 field typed
  // above.
  EXPECT_EQ(after["수정자명"], "김주선");
  EXPECT_EQ(after["수정일시"], "2026-03-15 14:07:30");
  // What the update leaves: the author, the person who entered it, the cancel mark.
  for (const char* kept : {"입력자명", "작성회사명", "작성아이디", "화물취소", "기록시간", "화물정보2", "운임구분"})
    EXPECT_EQ(after[kept], before[kept]) << kept;
  EXPECT_EQ(OrderCount(), 1);
  EXPECT_EQ(screen->일련번호->text(), "");
}

TEST_P(OrderSave, ADispatchedOrderIsNotUpdated) {
  // D1 has a vehicle before loading; D2's blanks count as none at load, so its refusal can only
  // come from reading the row again at save time.
  Order("D1", "acme", "broker1", "2026-03-15 08:00:00", "2026-03-15 10:00",
        {{"차량톤수", "5t"}, {"차종", "윙"}, {"상하차방법", "지게차"}, {"후불", 50000}, {"배차차량번호", "12가3456"}});
  Order("D2", "acme", "broker1", "2026-03-15 08:01:00", "2026-03-15 10:00",
        {{"차량톤수", "5t"}, {"차종", "윙"}, {"상하차방법", "지게차"}, {"후불", 50000}, {"배차차량번호", "  "}});
  Open();
  for (const char* key : {"D1", "D2"}) {
    SCOPED_TRACE(key);
    Load(key);
    const QMap<QString, QString> before = Stored(key);
    // D2 (a vehicle number of blanks is none) gets its vehicle while the user edits.
    if (QString(key) == "D2") gCentralDb->Execute("update 화물오더 set 배차차량번호 = '34나5678' where 일련번호 = 'D2'");
    screen->후불->SetText("99000");
    dialogs.shown.clear();
    screen->SaveOrder();
    EXPECT_EQ(Shown(), kDispatchedMessage);
    // Nothing but the vehicle number, changed by the test for D2, may differ after the refused
    // save.
    EXPECT_EQ(Without(Stored(key), {"배차차량번호"}), Without(before, {"배차차량번호"}));
    // The list is read again and the panel cleared all the same.
    EXPECT_EQ(screen->일련번호->text(), "");
  }
  // A key that no row carries any more passes: nothing is changed, nothing said.
  Load("D1");
  // The row vanishes after loading; the expected count of 1 (D2 only) shows the save inserted no
  // new row either.
  gCentralDb->Execute("delete from 화물오더 where 일련번호 = 'D1'");
  dialogs.shown.clear();
  screen->SaveOrder();
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(OrderCount(), 1);
}

TEST_P(OrderSave, CopyMakesANewOrderWithTheSameValues) {
  Order("20260315-0003", "acme", "broker1", "2026-03-15 08:00:00", "2026-03-16 09:30",
        {{"하차요청일시", "2026-03-17 00:00"}, {"상차권역", "서울"}, {"하차권역", "부산"}, {"차량톤수", "5t"},
         {"차종", "윙"}, {"상하차방법", "크레인"}, {"적재구분", 1}, {"후불", 80000}, {"수수료", 2000},
         {"인수", 0}, {"선착", 1}, {"화물정보1", "16일09:30상,크레인"}, {"메모", "주의"},
         {"거래처명", "대한상사"}, {"연락처", "02-1"}, {"배차차량번호", "12가3456"}, {"화물취소", 1}});
  Open();
  // Nothing selected, then a row without its key.
  screen->CopyOrder();
  EXPECT_EQ(Shown(), "선택된 내용이 없습니다.");
  const int row = RowOf("20260315-0003");
  screen->sp->SetActiveCell(1, row);
  // A tag of only blanks counts as no key, giving the second message and no copy.
  screen->sp->SetCellTag(1, row, " ");
  dialogs.shown.clear();
  screen->CopyOrder();
  EXPECT_EQ(Shown(), "화물복사 할 내용이 없습니다.");
  EXPECT_EQ(OrderCount(), 1);

  screen->sp->SetCellTag(1, row, "20260315-0003");
  dialogs.shown.clear();
  const QMap<QString, QString> source = Stored("20260315-0003");
  screen->CopyOrder();
  EXPECT_EQ(Shown(), "");
  ASSERT_EQ(OrderCount(), 2);
  // The copy is expected under 20260315-0004, the number after the source's.
  const QMap<QString, QString> copy = Stored("20260315-0004");
  ASSERT_FALSE(copy.isEmpty());
  for (const char* same : {"상차권역", "상차지", "하차권역", "하차지", "상차요청일시", "하차요청일시", "차량톤수", "차종",
                           "상하차방법", "적재구분", "후불", "수수료", "인수", "선착", "화물정보1", "메모", "거래처명", "연락처"})
    EXPECT_EQ(copy[same], source[same]) << same;
  // A new order: no vehicle, no cancel mark; the source is unchanged.
  EXPECT_EQ(copy["배차차량번호"], "<null>");
  EXPECT_EQ(copy["화물취소"], "0");
  EXPECT_EQ(Stored("20260315-0003"), source);
}

// Checks run in order: a selection, then a vehicle, then the question, then the vehicle again
// after the answer.
TEST_P(OrderSave, CancelMarksOnlyAnUndispatchedOrder) {
  Order("C1", "acme", "broker1", "2026-03-15 08:00:00", "2026-03-15 10:00");
  Order("C2", "acme", "broker1", "2026-03-15 08:01:00", "2026-03-15 10:00", {{"배차차량번호", "12가3456"}});
  Open();
  const QString dispatched = QStringLiteral("이미 배차완료 되었습니다.\r\n배차취소를 먼저 하신 후 다시 시도해보세요.");
  const QString question = QStringLiteral("선택하신 내용을 화물취소하시겠습니까?");
  screen->CancelOrder();
  EXPECT_EQ(Shown(), "화물취소하려는 자료가 선택되지 않았습니다.");

  // A dispatched order: told, nothing asked, nothing changed.
  Load("C2");
  const QMap<QString, QString> c2 = Stored("C2");
  dialogs.shown.clear();
  screen->CancelOrder();
  EXPECT_EQ(Shown(), dispatched);
  EXPECT_EQ(Stored("C2"), c2);
  // A refused cancel keeps the loaded order in the panel.
  EXPECT_EQ(screen->일련번호->text(), "C2");

  // Answered no: the order and the panel stay.
  Load("C1");
  const QMap<QString, QString> c1 = Stored("C1");
  dialogs.shown.clear();
  // The scripted answer to the confirmation question.
  dialogs.msgAnswers = {ui::vbNo};
  screen->CancelOrder();
  EXPECT_EQ(Shown(), question);
  EXPECT_EQ(Stored("C1"), c1);
  EXPECT_EQ(screen->일련번호->text(), "C1");

  // A vehicle takes the order while the question is up: the cancel does not go through.
  dialogs.shown.clear();
  // Runs while the question is up, so the vehicle appears after the first check but before the
  // answer; the second message shows the row is checked again before the cancel mark is written.
  dialogs.whileShown = [](const QString& text) {
    if (text == QStringLiteral("선택하신 내용을 화물취소하시겠습니까?"))
      gCentralDb->Execute("update 화물오더 set 배차차량번호 = '99다9999' where 일련번호 = 'C1'");
  };
  screen->CancelOrder();
  dialogs.whileShown = nullptr;
  EXPECT_EQ(Shown(), question + "|" + dispatched);
  EXPECT_EQ(Stored("C1")["화물취소"], "0");

  // Yes: exactly the cancel mark changes; the list shows it and the panel is new.
  gCentralDb->Execute("update 화물오더 set 배차차량번호 = NULL where 일련번호 = 'C1'");
  const QMap<QString, QString> before = Stored("C1");
  dialogs.shown.clear();
  screen->CancelOrder();
  EXPECT_EQ(Shown(), question);
  EXPECT_EQ(Without(Stored("C1"), {"화물취소"}), Without(before, {"화물취소"}));
  EXPECT_EQ(Stored("C1")["화물취소"], "1");
  // The list is read again after the cancel and shows the new status.
  EXPECT_EQ(Cell(RowOf("C1"), 2), "취소");
  EXPECT_EQ(screen->일련번호->text(), "");
}

TEST_P(OrderSave, DispatchCancelClearsTheVehicleAndTheTransferRequest) {
  Order("V1", "acme", "broker1", "2026-03-15 08:00:00", "2026-03-15 10:00",
        {{"배차차량번호", "12가3456"}, {"배차차주명", "홍길동"}, {"배차차주연락번호", "010-1"}, {"배차차종", "윙"},
         {"배차차량톤수", "5t"}, {"배차시간", "2026-03-15 11:00:00"}, {"화물취소", 1}, {"후불", 50000}});
  Order("V2", "acme", "broker1", "2026-03-15 08:01:00", "2026-03-15 10:00", {{"배차차주명", ""}});
  // Two transfer requests for V1 and one each for V2 and another key, all from the signed-in
  // virtual account.
  for (const char* key : {"V1", "V1", "V2", "OTHER"})
    gVacsDb->Execute("insert into vacs_transfer (일련번호, tr_il, tr_si, iacct_from, tr_amt) values (?, '20260315', '110000', ?, 350)",
                     {QString(key), gVirtualAccount});
  Open();
  const QString question = QStringLiteral("선택하신 내용의 배차를 취소하시겠습니까?");
  auto transfers = [](const QString& key) {
    return gVacsDb->Scalar("select count(*) from vacs_transfer where 일련번호 = ?", {key}).toInt64();
  };
  const QStringList dispatchColumns = {"배차차량번호", "배차차주명", "배차차주연락번호", "배차차종", "배차차량톤수", "배차시간"};

  screen->CancelDispatch();
  EXPECT_EQ(Shown(), "배차취소하려는 자료가 선택되지 않았습니다.");

  Load("V1");
  const QMap<QString, QString> before = Stored("V1");
  dialogs.shown.clear();
  dialogs.msgAnswers = {ui::vbNo};
  screen->CancelDispatch();
  EXPECT_EQ(Shown(), question);
  EXPECT_EQ(Stored("V1"), before);
  // Answering no keeps both V1 requests.
  EXPECT_EQ(transfers("V1"), 2);

  dialogs.shown.clear();
  screen->CancelDispatch();
  EXPECT_EQ(Shown(), question);
  const QMap<QString, QString> after = Stored("V1");
  for (const QString& c : dispatchColumns) EXPECT_EQ(after[c], "<null>") << c.toStdString();
  EXPECT_EQ(Without(after, dispatchColumns), Without(before, dispatchColumns));  // 화물취소 stays 1
  // Both V1 requests are removed while the other key's request stays.
  EXPECT_EQ(transfers("V1"), 0);
  EXPECT_EQ(transfers("OTHER"), 1);
  EXPECT_EQ(screen->일련번호->text(), "");
  // Column key 14 of V1's row is empty once the list is read again.
  EXPECT_EQ(Cell(RowOf("V1"), 14), "");

  // An order without a vehicle goes through the same; an empty text becomes NULL too. When the
  // transfer request cannot be deleted the user is told, and the order stays released.
  Load("V2");
  // With no vacs connection the request deletion fails; the order is still expected released, with
  // the question and then the failure message shown.
  gVacsDb.reset();
  dialogs.shown.clear();
  screen->CancelDispatch();
  ASSERT_EQ(dialogs.Texts().size(), 2);
  EXPECT_TRUE(dialogs.Texts()[1].startsWith(QStringLiteral("배차는 취소되었으나 가상계좌 이체요청을 지우지 못했습니다.")))
      << Shown().toStdString();
  // V2's empty 배차차주명 is stored as NULL like the other dispatch columns.
  EXPECT_EQ(Stored("V2")["배차차주명"], "<null>");
}

TEST_P(OrderSave, TheBalanceIsShownOnceAtLoadAndTheLedgerNeedsAnAccount) {
  auto move = [](const QVariant& from, const QVariant& to, qint64 amount) {
    gVacsDb->Execute("insert into vacs_transfer (tr_il, tr_si, iacct_from, iacct_to, tr_amt) values ('20260301', '090000', ?, ?, ?)",
                     {from, to, amount});
  };
  // 50000 in and 12000 out give a balance of 38000, shown as "38,000".
  move("OTHER", gVirtualAccount, 50000);
  move(gVirtualAccount, QVariant(), 12000);
  Open();
  EXPECT_EQ(screen->가상계좌잔액->TextVal(), "38000");
  EXPECT_EQ(screen->가상계좌잔액->Text(), "38,000");
  // A withdrawal later does not change the field until the screen loads again.
  move(gVirtualAccount, QVariant(), 8000);
  // Reading the list again does not recompute the balance; only a new load of the screen does.
  screen->불러오기(false);
  EXPECT_EQ(screen->가상계좌잔액->TextVal(), "38000");
  screen->Unload();
  // With the account cleared before the next load, the balance field stays empty and button 4
  // reports that no account is registered.
  gVirtualAccount.clear();
  Open();
  EXPECT_EQ(screen->가상계좌잔액->Text(), "");
  screen->cmdArr_Click(4);
  EXPECT_EQ(Shown(), "등록된 가상계좌가 없습니다.");
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderSave, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
