// The entry panel's look-up lists, the record editor popup and the consignment receipt, driven as a
// user drives them.
#include <QCheckBox>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "DispatchFixture.h"
#include "consignment/pop수탁증.h"
#include "platform/print/Printer.h"
#include "dispatch/frm배차일보.h"
#include "dispatch/pop배차일보.h"
#include "shell/SearchList.h"
#include "support/ScriptedDialogs.h"
#include "support/Typing.h"

using dispatch_test::DispatchDb;
using testing_support::EngineName;
using testing_support::ScriptedDialogs;
using testing_support::TestEngine;
using testing_support::TypeText;

namespace {

// Fixture for the entry panel, editor popup and receipt tests; each test runs once per engine
// listed at the bottom of the file, and every test starts from the rows inserted in SetUp.
class Editor : public testing::TestWithParam<TestEngine>, public DispatchDb {
 protected:
  void SetUp() override {
    // When SetUpDb reports failure the test is skipped rather than failed, so neither the seed
    // rows below nor the test body run.
    if (!SetUpDb(GetParam())) GTEST_SKIP() << "no PostgreSQL server";
    GrantAll();
    gCompanyDb->Execute("insert into 출력폼 (사용자, 구분, 제목, 순서배열, 길이배열) values ('kim', '배차일보', '배차일보', '1,2,', '900,900,')");
    // 대한물류 has 거래처구분 0 and the other two have 1: the sales lookup on "대한" lists 대한물류 and 대한통운,
    // while the purchase list offers only 대한통운 and 한진. 대한물류's 상차지, 품목 and 부가세사용 0 are what the
    // panel copies on selection.
    gCompanyDb->Execute(
        "insert into 거래처정보 (거래처명, 거래처구분, 부가세사용, 상차지, 품목, 사업자번호, 사업장주소1, 사업장주소2) values "
        "('대한물류', 0, 0, '부산항', '철강', '222-22-22222', '부산시', '중구'),"
        "('대한통운', 1, 1, NULL, NULL, '333-33-33333', '서울시', NULL),"
        "('한진', 1, 1, NULL, NULL, NULL, NULL, NULL)");
    // The only vehicle; its plate ends in "3456", so typing those four characters finds it and the
    // remark receives them.
    gCompanyDb->Execute(
        "insert into 차량정보 (차량번호, 톤수, 차종, 전화번호, 은행명, 계좌번호, 부가세사용, 기사명, 사업자번호, 주소1, 주소2)"
        " values ('서울12가3456', '5톤', '카고', '01012345678', '국민/홍길동', '123-45', 0, '홍길동', '444-44-44444', '인천시', '')");
    // The 상차지 lookup on "부산" lists both 구분 1 names, and the 품목 lookup on "철" finds the 구분 3 name
    // 철강.
    gCompanyDb->Execute("insert into 발지착지품목 (구분, 명칭) values (1, '부산항'), (1, '부산역'), (2, '부산역'), (3, '철강')");
  }
  void TearDown() override {
    // Forms are unloaded and pending events run before the database goes, so deferred closes and
    // deletions still find it.
    ui::Forms::UnloadAll();
    QCoreApplication::processEvents();
    TearDownDb();
  }
  // Focus moves to the inner editor first, so the typed keys reach it as a user's would.
  void Type(rTextBox* box, const QString& text) {
    box->MyText1->setFocus();
    TypeText(box->MyText1, text);
  }
  static void Press(rTextBox* box, Qt::Key key) { QTest::keyClick(box->MyText1, key); }
  // Rows come back in display order, and the tests compare that order.
  static QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }
  frm배차일보* OpenDay() {
    auto* f = new frm배차일보();
    f->Load();
    f->resize(1600, 900);
    f->show();
    f->activateWindow();
    // EXPECT rather than ASSERT, so the form is still returned when activation times out.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    return f;
  }
  // One record with a fixed key, purchase 48500 and sales 60000; the save test expects the payment
  // to take this 48500.
  QString Saved(const QString& sales) {
    gCompanyDb->Execute("insert into 배차일보 (일련번호, 날짜, 매출처, 매입금액, 매출금액) values ('20240301-0001', '2024-03-01', ?, 48500, 60000)",
                        {sales});
    return "20240301-0001";
  }
  // Runs the test's steps inside the modal window that the call opens, then lets the call return.
  template <class Steps>
  void WhileModal(Steps steps) {
    // The zero-delay timer runs the steps only once an event loop turns, which is inside the modal
    // loop that Edit opens; the steps may capture the test's locals by reference because Edit has
    // not returned when they run.
    QTimer::singleShot(0, [steps] { steps(); });
  }

  // Answers message boxes from msgAnswers and records their texts for Texts().
  ScriptedDialogs dialogs;
};

TEST_P(Editor, SalesClientLookupWalksTheListAndCarriesTheClientsPlaceAndGoods) {
  frm배차일보* f = OpenDay();
  Type(f->매출처, "대한");
  ASSERT_TRUE(f->lst매출처->isVisible());
  EXPECT_EQ(Items(f->lst매출처), (QStringList{"대한물류", "대한통운"}));
  Press(f->매출처, Qt::Key_Up);  // no highlight: stays none
  EXPECT_EQ(f->lst매출처->currentRow(), -1);
  // From no highlight (-1), Down goes to 0 and then 1; the third Down stays on 1 because there are
  // two rows, so the Up lands on 0.
  Press(f->매출처, Qt::Key_Down);
  Press(f->매출처, Qt::Key_Down);
  Press(f->매출처, Qt::Key_Down);  // the last row stays
  Press(f->매출처, Qt::Key_Up);
  EXPECT_EQ(f->lst매출처->currentRow(), 0);
  Press(f->매출처, Qt::Key_Return);
  EXPECT_FALSE(f->lst매출처->isVisible());
  EXPECT_EQ(f->매출처->Text(), "대한물류");
  EXPECT_EQ(f->상차지->Text(), "부산항");
  EXPECT_EQ(f->품목->Text(), "철강");
  // 대한물류's 부가세사용 is 0, so the sales VAT flag is off.
  EXPECT_FALSE(f->매출부가세사용);
  EXPECT_EQ(f->매출금액->Text(), "");  // amounts are the user's
  // a new record closes a list left open
  f->매출처->SetText("");
  Type(f->매출처, "대한");
  ASSERT_TRUE(f->lst매출처->isVisible());
  // F5 starts a new record, which hides the open list and clears the client.
  QTest::keyClick(f->매출처->MyText1, Qt::Key_F5);
  EXPECT_FALSE(f->lst매출처->isVisible());
  EXPECT_EQ(f->매출처->Text(), "");
}

TEST_P(Editor, PurchasePartyListOffersForwardersOnlyAndTheFullListByMouse) {
  frm배차일보* f = OpenDay();
  Type(f->매입처, "대한");
  // Only 대한통운 matches, because the purchase list holds only 거래처구분 1 clients.
  EXPECT_EQ(Items(f->lst매입처), QStringList{"대한통운"});
  HideSearchList(f->lst매입처);
  f->매입처->SetText("");
  int button = 1, shift = 0;
  float x = 0, y = 0;
  // A mouse press on the empty field opens the list unfiltered.
  f->매입처->MouseDown(button, shift, x, y);
  EXPECT_EQ(Items(f->lst매입처), (QStringList{"대한통운", "한진"}));
  // a press on the list takes the row last pointed at, and the focus goes to 상차지
  emit f->lst매입처->itemEntered(f->lst매입처->item(1));
  emit f->lst매입처->itemPressed(f->lst매입처->item(1));
  EXPECT_EQ(f->매입처->Text(), "한진");
  EXPECT_FALSE(f->lst매입처->isVisible());
  EXPECT_TRUE(f->상차지->MyText1->hasFocus());
}

TEST_P(Editor, VehicleConfirmationCarriesTheVehiclesDetailsAndLastFourCharacters) {
  frm배차일보* f = OpenDay();
  Type(f->매입처, "한진");
  Type(f->차량번호, "3456");
  // Typing a vehicle clears the purchase party typed just before.
  EXPECT_EQ(f->매입처->Text(), "");  // the two exclude each other
  ASSERT_EQ(Items(f->lst차량번호), QStringList{"서울12가3456"});
  Press(f->차량번호, Qt::Key_Return);  // no highlight: the first row
  EXPECT_EQ(f->차량번호->Text(), "서울12가3456");
  // The remark receives the plate's last four characters: "서울12가3456" gives "3456".
  EXPECT_EQ(f->비고->Text(), "3456");
  EXPECT_EQ(f->차량톤수->Text(), "5톤");
  EXPECT_EQ(f->차종->Text(), "카고");
  EXPECT_EQ(f->차량연락처->TextVal(), "01012345678");
  EXPECT_EQ(f->예금주->Text(), "국민/홍길동");
  EXPECT_EQ(f->계좌번호->Text(), "123-45");
  EXPECT_FALSE(f->매입부가세사용);
  EXPECT_FALSE(f->lst차량번호->isVisible());
  // emptying the vehicle empties its remark and phone
  f->차량번호->SetText("");
  EXPECT_EQ(f->비고->Text(), "");
  EXPECT_EQ(f->차량연락처->Text(), "");
}

TEST_P(Editor, PlaceAndGoodsListsMatchTheRegisteredNames) {
  frm배차일보* f = OpenDay();
  Type(f->상차지, "부산");
  EXPECT_EQ(Items(f->lst상차지), (QStringList{"부산역", "부산항"}));
  Press(f->상차지, Qt::Key_Escape);
  EXPECT_FALSE(f->lst상차지->isVisible());
  Type(f->품목, "철");
  EXPECT_EQ(Items(f->lst품목), QStringList{"철강"});
  // no highlight: the typed text stays
  Press(f->품목, Qt::Key_Return);
  EXPECT_EQ(f->품목->Text(), "철");
  // a typed % is a character, not a pattern
  f->하차지->SetText("%");
  EXPECT_FALSE(f->lst하차지->isVisible());
}

// No steps are queued here: a key of only spaces returns NotOpened without any modal loop.
TEST_P(Editor, AnEmptyKeyOpensNothing) { EXPECT_EQ(pop배차일보::Edit(" "), pop배차일보::Outcome::NotOpened); }

TEST_P(Editor, CloseButtonCancelsAndEscapeAsksForARefresh) {
  const QString key = Saved("대한물류");
  QString shown;
  WhileModal([&] {
    auto* p = ui::Forms::FindLoaded<pop배차일보>();
    shown = p->매출처->Text();
    // A screenshot of the popup is saved only when DISPATCH_SHOT is set.
    if (!qEnvironmentVariableIsEmpty("DISPATCH_SHOT")) p->grab().save(qEnvironmentVariable("DISPATCH_SHOT"));
    QTest::keyClick(p->매출처->MyText1, Qt::Key_F9);
  });
  EXPECT_EQ(pop배차일보::Edit(key), pop배차일보::Outcome::Cancelled);
  EXPECT_EQ(shown, "대한물류");
  // Escape, unlike the F9 close, reports Refresh, and so does closing the window.
  WhileModal([] { QTest::keyClick(ui::Forms::FindLoaded<pop배차일보>()->매출처->MyText1, Qt::Key_Escape); });
  EXPECT_EQ(pop배차일보::Edit(key), pop배차일보::Outcome::Refresh);
  WhileModal([] { ui::Forms::FindLoaded<pop배차일보>()->close(); });
  EXPECT_EQ(pop배차일보::Edit(key), pop배차일보::Outcome::Refresh);
}

TEST_P(Editor, SaveAndDeleteCloseTheEditorAndTheOpenerRefreshes) {
  const QString key = Saved("대한물류");
  bool disabled = false;
  WhileModal([&] {
    auto* p = ui::Forms::FindLoaded<pop배차일보>();
    p->하차지->SetText("대전");
    // Ticking the payment date copies the purchase amount 48500 into 출금액 and disables both
    // controls.
    p->출금일->check()->setChecked(true);  // the payment takes the purchase amount and locks
    disabled = !p->출금액->isEnabled() && !p->출금일->isEnabled();
    p->버튼배열_Click(1);
  });
  EXPECT_EQ(pop배차일보::Edit(key), pop배차일보::Outcome::Refresh);
  EXPECT_TRUE(disabled);
  EXPECT_EQ(Count("select count(*) from 배차일보 where 하차지 = '대전' and 출금액 = 48500 and 출금일 = '2024-03-15'"), 1);
  // The save also writes one 수불자료 row of 구분 1 for the 48500 payment.
  EXPECT_EQ(Count("select count(*) from 수불자료 where 구분 = 1 and 금액 = 48500"), 1);
  EXPECT_EQ(gCentralDb->Scalar("select count(*) from 차량관리").num(), 0);  // the editor never copies members

  // Answers the delete confirmation with Yes; the deletion then removes the record and its 수불자료
  // row.
  dialogs.msgAnswers = {ui::vbYes};
  WhileModal([] { ui::Forms::FindLoaded<pop배차일보>()->버튼배열_Click(2); });
  EXPECT_EQ(pop배차일보::Edit(key), pop배차일보::Outcome::Refresh);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 0);
  EXPECT_EQ(Count("select count(*) from 수불자료"), 0);
}

TEST_P(Editor, NewRecordInTheEditorAndItsRightsCheck) {
  const QString key = Saved("대한물류");
  // With the save right off, button 1 leaves the popup open and writes nothing.
  gCompanyDb->Execute("update 메뉴권한설정 set 저장 = 0 where 메뉴아이디 = 'frm배차일보'");
  bool stillOpen = false;
  WhileModal([&] {
    auto* p = ui::Forms::FindLoaded<pop배차일보>();
    p->버튼배열_Click(1);  // no right: nothing happens
    stillOpen = ui::Forms::FindLoaded<pop배차일보>() == p;
    gCompanyDb->Execute("update 메뉴권한설정 set 저장 = 1");
    // F5 starts a new record and F2 saves it under the next serial of the day, 20240301-0002,
    // beside the existing 0001.
    QTest::keyClick(p->매출처->MyText1, Qt::Key_F5);
    p->매출처->SetText("신규화주");
    QTest::keyClick(p->매출처->MyText1, Qt::Key_F2);
  });
  EXPECT_EQ(pop배차일보::Edit(key), pop배차일보::Outcome::Refresh);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 2);
  EXPECT_EQ(Count("select count(*) from 배차일보 where 일련번호 = '20240301-0002' and 매출처 = '신규화주'"), 1);
}

// The receipt's cells, read while the form is open.
struct ReceiptCells {
  QMap<QPair<int, int>, QString> cells;
  QString at(int c, int r) const { return cells.value({c, r}); }
};

TEST_P(Editor, ReceiptOfARecordWithAVehicleAndWithACarrierClient) {
  gCompanyDb->Execute("insert into 주선사정보 (사용자상호, 사업자번호, 주소1, 기본사용자) values ('베로탄물류', '111-11-11111', '서울 본사', 1)");
  frm배차일보* f = OpenDay();
  ReceiptCells seen;
  // Copies columns 3 and 6 of rows 1 to 14 from the receipt's sheet, then button 1 closes the
  // receipt, letting 버튼_Click(4) return.
  auto read = [&seen] {
    pop수탁증* r = ui::Forms::FindLoaded<pop수탁증>();
    for (int row = 1; row <= 14; ++row)
      for (int col : {3, 6}) seen.cells[{col, row}] = r->tsp->GetText(col, row);
    r->버튼배열_Click(1);
  };
  f->날짜->SetValue("2024-03-01");
  f->매출처->SetText("대한물류");
  f->차량번호->SetText("서울12가3456");
  f->매입금액->SetText("48500");
  f->중량->SetText("10t");
  f->상차지->SetText("부산");
  f->하차지->SetText("서울");
  WhileModal(read);
  f->버튼_Click(4);
  EXPECT_EQ(seen.at(6, 1), "2024-03-01");
  EXPECT_EQ(seen.at(3, 3), "베로탄물류");
  EXPECT_EQ(seen.at(6, 3), "111-11-11111");
  EXPECT_EQ(seen.at(3, 4), "서울 본사");
  EXPECT_EQ(seen.at(3, 5), "홍길동");
  EXPECT_EQ(seen.at(6, 5), "444-44-44444");
  // 주소1 and 주소2 are joined with a space, so the empty 주소2 leaves "인천시 ".
  EXPECT_EQ(seen.at(3, 6), "인천시 ");
  EXPECT_EQ(seen.at(3, 7), "48500");
  // With a vehicle and no 착불금, row 14's box is ticked and row 13's is not; the second receipt,
  // with 착불금 50000, reverses them.
  EXPECT_NE(seen.at(6, 13), "1");  // an un-ticked box reads "0"
  EXPECT_EQ(seen.at(6, 14), "1");
  EXPECT_EQ(seen.at(3, 8), "부산");
  EXPECT_EQ(seen.at(6, 8), "서울");
  EXPECT_EQ(seen.at(3, 9), "대한물류");
  EXPECT_EQ(seen.at(3, 10), "부산시 중구");
  EXPECT_EQ(seen.at(3, 12), "10t");

  // Setting a purchase party clears the vehicle, so the carrier rows show 대한통운 and "서울시 " from its
  // NULL 주소2.
  f->매입처->SetText("대한통운");  // empties the vehicle
  f->착불금->SetText("50000");
  WhileModal(read);
  f->버튼_Click(4);
  EXPECT_EQ(seen.at(3, 5), "대한통운");
  EXPECT_EQ(seen.at(3, 6), "서울시 ");
  EXPECT_EQ(seen.at(3, 7), "50000");
  EXPECT_EQ(seen.at(6, 13), "1");
  EXPECT_NE(seen.at(6, 14), "1");
}

TEST_P(Editor, ReceiptNeedsAShipperAndACarrier) {
  frm배차일보* f = OpenDay();
  // With no shipper the first click shows the shipper message; once a shipper is set, the second
  // click shows the carrier message, and no receipt is ever loaded.
  f->버튼_Click(4);
  f->매출처->SetText("대한물류");
  f->버튼_Click(4);
  EXPECT_EQ(dialogs.Texts(), (QStringList{"매출처가 입력되지 않았습니다.", "매입업체나 매입차량이 입력되지 않았습니다."}));
  EXPECT_EQ(ui::Forms::FindLoaded<pop수탁증>(), nullptr);
}

TEST_P(Editor, EachReceiptPrintedFromTheDayIsKept) {
  // Prints go to a recording printer; the current printer is reset to null after the receipt
  // closes.
  auto recording = print::Printer::Recording();
  print::SetCurrentPrinterForTest(recording.get());
  frm배차일보* f = OpenDay();
  f->날짜->SetValue("2024-03-01");
  f->매출처->SetText("대한물류");
  f->차량번호->SetText("서울12가3456");
  f->매입금액->SetText("48500");
  WhileModal([] {
    pop수탁증* r = ui::Forms::FindLoaded<pop수탁증>();
    // Two prints, then button 1 closes the receipt; each print keeps one Sutag row.
    r->버튼배열_Click(0);
    r->버튼배열_Click(0);
    r->버튼배열_Click(1);
  });
  f->버튼_Click(4);
  print::SetCurrentPrinterForTest(nullptr);
  // Two prints of the new receipt: two issued copies, two rows.
  EXPECT_EQ(Count("select count(*) from Sutag"), 2);
  EXPECT_EQ(Count("select count(*) from Sutag where ustr4 = '홍길동' and ustr7 = '48500' and ustr19 = '후불' and "
                  "Dates = '2024-03-15'"),
            2);
}

// EngineName names each instantiation after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, Editor, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
