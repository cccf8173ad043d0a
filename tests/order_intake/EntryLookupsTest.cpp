// The intake panel's look-ups driven as a user drives them: the search lists of the parties, places,
// goods and the vehicle, what a pick brings in, the VAT, the entry lists, the date and the settlement
// date fields.
#include "IntakeFixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "dispatch/DatePicker.h"
#include "platform/grid/Spread.h"
#include "shell/SearchList.h"
#include "support/LoadedMachine.h"
#include "support/Typing.h"

using testing_support::EngineName;
using testing_support::TestEngine;
using testing_support::TypeText;

namespace {

class IntakeLookups : public intake_testing::IntakeFixture {
 protected:
  void SetUp() override {
    IntakeFixture::SetUp();
    if (IsSkipped()) return;
    gCompanyDb->Execute(
        "insert into 거래처정보 (거래처명, 거래처구분, 부가세사용, 상차지, 품목) values "
        "('대한물류', 0, 0, '부산항', '철강'), ('대한통운', 1, 1, NULL, NULL), ('한진', 1, 2, '인천', '잡화'),"
        "('서울12가3456', 1, 0, NULL, NULL)");
    gCompanyDb->Execute(
        "insert into 차량정보 (차량번호, 톤수, 차종, 전화번호, 부가세사용) values "
        "('서울12가3456', '5t', '카고', '01012345678', 1), ('경기34나7890', '1t', '탑차', '0315551234', 0)");
    // Names with no client are offered too: the lists match the names themselves.
    gCompanyDb->Execute(
        "insert into 발지착지품목 (구분, 명칭, 거래처명) values (1, '부산항', ''), (1, '부산역', '대한물류'),"
        "(2, '부산신항', '한진'), (1, '50%할인창고', ''), (3, '철강', '')");
    gCentralDb->Execute("insert into 물류차종 (번호, 차종) values (2, '윙바디'), (1, '카고'), (3, '탑차')");
    gCentralDb->Execute("insert into 물류톤수 (번호, 톤수) values (1, '전차종'), (3, '5t'), (2, '1t')");
  }
  // The screen as the active window, so that the focus moves as it does for a user.
  frm화물오더* Open() {
    IntakeFixture::Open();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f, testing_support::kPatienceMs));
    return f;
  }
  static void Type(rTextBox* box, const QString& text) {
    box->MyText1->setFocus();
    TypeText(box->MyText1, text);
  }
  static void Press(rTextBox* box, Qt::Key key) { QTest::keyClick(box->MyText1, key); }
  static QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }
};

TEST_P(IntakeLookups, ASalesClientPickBringsItsPlaceGoodsAndVat) {
  Open();
  Type(f->매출처, "대한");
  ASSERT_TRUE(f->lst매출처->isVisible());
  EXPECT_EQ(Items(f->lst매출처), (QStringList{"대한물류", "대한통운"}));
  Press(f->매출처, Qt::Key_Up);  // nothing highlighted: nothing moves
  EXPECT_EQ(f->lst매출처->currentRow(), -1);
  for (int i = 0; i < 3; ++i) Press(f->매출처, Qt::Key_Down);  // the last row stays
  EXPECT_EQ(f->lst매출처->currentRow(), 1);
  Press(f->매출처, Qt::Key_Up);
  Press(f->매출처, Qt::Key_Return);
  EXPECT_FALSE(f->lst매출처->isVisible());
  EXPECT_EQ(f->매출처->Text(), "대한물류");
  EXPECT_EQ(f->상차지->Text(), "부산항");
  EXPECT_EQ(f->품목->Text(), "철강");
  // The client's place and goods come in without opening their lists.
  EXPECT_FALSE(f->lst상차지->isVisible());
  EXPECT_FALSE(f->lst품목->isVisible());
  EXPECT_FALSE(f->salesVat);
  EXPECT_TRUE(f->매입처->MyText1->hasFocus());
  EXPECT_EQ(f->매출금액->Text(), "");  // no amount comes from a rate table

  // Without VAT the hidden VAT field keeps what it held.
  f->매출부가세->SetText("7");
  f->매출금액->SetText("12345");
  EXPECT_EQ(f->매출부가세->TextVal(), "7");

  // A client with VAT and no place or goods: both are emptied, the VAT follows the amount.
  f->매출처->SetText("");
  Type(f->매출처, "통운");
  Press(f->매출처, Qt::Key_Return);  // nothing highlighted: the first row
  EXPECT_EQ(f->매출처->Text(), "대한통운");
  EXPECT_EQ(f->상차지->Text(), "");
  EXPECT_EQ(f->품목->Text(), "");
  EXPECT_TRUE(f->salesVat);
  const struct {
    const char* amount;
    const char* vat;
  } cases[] = {{"12345", "1235"}, {"4", ""}, {"5", "1"}, {"", ""}};
  for (const auto& c : cases) {
    f->매출금액->SetText(c.amount);
    EXPECT_EQ(f->매출부가세->TextVal(), c.vat) << c.amount;
  }
  // 부가세사용 other than 1 counts as no VAT.
  f->매출처->SetText("");
  Type(f->매출처, "한진");
  Press(f->매출처, Qt::Key_Return);
  EXPECT_FALSE(f->salesVat);

  // A name that is no client is erased when the field is left; Escape closes the list.
  f->매출처->SetText("");
  Type(f->매출처, "대한물");
  Press(f->매출처, Qt::Key_Escape);
  EXPECT_FALSE(f->lst매출처->isVisible());
  f->중량->MyText1->setFocus();
  EXPECT_EQ(f->매출처->Text(), "");
}

TEST_P(IntakeLookups, ThePurchasePartyListOffersForwardersAndBringsTheVehicleOfTheSameName) {
  Open();
  Type(f->매입처, "대한");
  EXPECT_EQ(Items(f->lst매입처), QStringList{"대한통운"});
  Press(f->매입처, Qt::Key_Return);
  EXPECT_EQ(f->매입처->Text(), "대한통운");
  EXPECT_TRUE(f->purchaseVat);
  EXPECT_TRUE(f->상차지->MyText1->hasFocus());  // past the vehicle

  // A forwarder named by a vehicle number brings that vehicle and keeps the party taken.
  f->매입처->SetText("");
  Type(f->매입처, "서울");
  ASSERT_EQ(Items(f->lst매입처), QStringList{"서울12가3456"});
  // The mouse takes the row it last went over.
  emit f->lst매입처->itemEntered(f->lst매입처->item(0));
  emit f->lst매입처->itemPressed(f->lst매입처->item(0));
  EXPECT_EQ(f->매입처->Text(), "서울12가3456");
  EXPECT_EQ(f->차량번호->Text(), "서울12가3456");
  EXPECT_FALSE(f->purchaseVat);
  EXPECT_FALSE(f->lst매입처->isVisible());

  // Enter without a list: a named party goes to 상차지, an empty one to the next input.
  f->매입처->MyText1->setFocus();
  Press(f->매입처, Qt::Key_Return);
  EXPECT_TRUE(f->상차지->MyText1->hasFocus());
}

TEST_P(IntakeLookups, AVehiclePickBringsItsDetailsAndAnUnregisteredNumberEndsAsTheTripsNumber) {
  Open();
  f->매입처->SetText("한진");
  Type(f->차량번호, "3456");
  EXPECT_EQ(f->매입처->Text(), "");  // the two exclude each other
  ASSERT_EQ(Items(f->lst차량번호), QStringList{"서울12가3456"});
  Press(f->차량번호, Qt::Key_Return);  // nothing highlighted: the first row
  EXPECT_EQ(f->차량번호->Text(), "서울12가3456");
  EXPECT_EQ(f->비고->Text(), "서울12가3456");
  EXPECT_EQ(f->차량톤수->Text(), "5t");
  EXPECT_EQ(f->차종->Text(), "카고");
  EXPECT_EQ(f->차량연락처->TextVal(), "01012345678");
  EXPECT_TRUE(f->purchaseVat);
  EXPECT_FALSE(f->lst차량번호->isVisible());
  EXPECT_FALSE(f->차량번호->MyText1->hasFocus());

  // Deleting the number down to nothing leaves the party alone and, on leaving, the trip's number too.
  f->매입처->SetText("한진");
  f->차량번호->MyText1->setFocus();
  f->차량번호->SetText("");
  EXPECT_EQ(f->매입처->Text(), "한진");
  f->중량->MyText1->setFocus();
  EXPECT_EQ(f->비고->Text(), "서울12가3456");

  // A number of no vehicle: Enter without a list only moves on; leaving moves it to the trip's number.
  Type(f->차량번호, "99");
  EXPECT_FALSE(f->lst차량번호->isVisible());
  Press(f->차량번호, Qt::Key_Return);
  EXPECT_FALSE(f->차량번호->MyText1->hasFocus());
  EXPECT_EQ(f->비고->Text(), "99");
  EXPECT_EQ(f->차량번호->Text(), "");
  EXPECT_EQ(f->차량톤수->Text(), "5t");  // nothing was looked up
  EXPECT_TRUE(f->purchaseVat);

  // A highlighted row is taken as it stands.
  Type(f->차량번호, "7890");
  Press(f->차량번호, Qt::Key_Down);
  Press(f->차량번호, Qt::Key_Return);
  EXPECT_EQ(f->비고->Text(), "경기34나7890");
  EXPECT_EQ(f->차종->Text(), "탑차");
  EXPECT_FALSE(f->purchaseVat);
}

TEST_P(IntakeLookups, PlaceAndGoodsListsMatchTheNamesOfTheirKind) {
  Open();
  Type(f->상차지, "부산");
  EXPECT_EQ(Items(f->lst상차지), (QStringList{"부산역", "부산항"}));
  Press(f->상차지, Qt::Key_Return);  // nothing highlighted: the typed text stays
  EXPECT_EQ(f->상차지->Text(), "부산");
  EXPECT_FALSE(f->lst상차지->isVisible());
  EXPECT_FALSE(f->상차지->MyText1->hasFocus());

  Type(f->하차지, "부산");
  EXPECT_EQ(Items(f->lst하차지), QStringList{"부산신항"});
  Press(f->하차지, Qt::Key_Down);
  Press(f->하차지, Qt::Key_Return);
  EXPECT_EQ(f->하차지->Text(), "부산신항");
  EXPECT_FALSE(f->lst하차지->isVisible());

  // A typed % is a character, a bare jamo leaves the list alone, an empty text hides it.
  f->상차지->SetText("");
  Type(f->상차지, "0%");
  EXPECT_EQ(Items(f->lst상차지), QStringList{"50%할인창고"});
  f->상차지->SetText("ㅂ");
  EXPECT_TRUE(f->lst상차지->isVisible());
  f->상차지->SetText("");
  EXPECT_FALSE(f->lst상차지->isVisible());

  Type(f->품목, "철");
  EXPECT_EQ(Items(f->lst품목), QStringList{"철강"});
  f->중량->MyText1->setFocus();  // leaving hides the list and keeps the text
  EXPECT_FALSE(f->lst품목->isVisible());
  EXPECT_EQ(f->품목->Text(), "철");

  // A list that floated once goes with the screen.
  QPointer<QListWidget> floating = f->lst품목;
  ASSERT_TRUE(floating->isWindow());
  f->Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(floating.isNull());
}

TEST_P(IntakeLookups, TheEntryListsComeFromTheServiceTablesAndALoadedRecordSelectsItsEntry) {
  gCompanyDb->Execute(
      "insert into 화주배차일보 (일련번호, 날짜, 매출처, 상차지, 하차지, 차량톤수, 차종, 매출금액) values "
      "('20240315-0001', '2024-03-15', '대한물류', '부산', '대구', '5t', '윙바디', 85000)");
  Open();
  auto items = [](const rComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->ListCount(); ++i) l << c->List1->item(i)->text();
    return l;
  };
  EXPECT_EQ(items(f->차종), (QStringList{"카고", "윙바디", "탑차"}));
  EXPECT_EQ(items(f->차량톤수), (QStringList{"전차종", "1t", "5t"}));
  EXPECT_EQ(f->차량대수->ListCount(), 11);
  EXPECT_EQ(f->상차시각->count(), 25);
  EXPECT_EQ(f->상차시각->currentText(), "00");
  EXPECT_EQ(f->하차분->count(), 2);
  // Loading a record quietly: no VAT is worked out and no list opens.
  f->salesVat = true;
  f->PickIntakeRow(1);
  EXPECT_EQ(f->차량톤수->ListIndex(), 2);
  EXPECT_EQ(f->차종->ListIndex(), 1);
  EXPECT_EQ(f->매출부가세->TextVal(), "");
  EXPECT_FALSE(f->lst매출처->isVisible());
}

TEST_P(IntakeLookups, ChangingTheDateClearsThePanelAndReadsTheDayAgain) {
  gCompanyDb->Execute(
      "insert into 화주배차일보 (일련번호, 날짜, 매출처, 상차지, 하차지) values "
      "('20240315-0001', '2024-03-15', '대한물류', '부산', '대구')");
  gCompanyDb->Execute("insert into 화주하루메모 (날짜, 작성자, 메모) values ('2024-03-16', 'kim', '내일 메모')");
  Open();
  f->PickIntakeRow(1);
  ASSERT_EQ(f->매출처->Text(), "대한물류");
  gCompanyDb->Execute("update 화주배차일보 set 매출처 = '바뀜'");
  f->날짜->edit()->setDate(QDate(2024, 3, 16));
  EXPECT_EQ(f->txtSel->text(), "");
  EXPECT_EQ(f->매출처->Text(), "");
  EXPECT_TRUE(f->매출처->MyText1->hasFocus());
  EXPECT_EQ(f->하루메모->toPlainText(), "내일 메모");
  // The list still shows the period, not the new day.
  ASSERT_EQ(f->sp->MaxRows(), 1);
  EXPECT_EQ(f->sp->GetText(5, 1), "바뀜");
}

TEST_P(IntakeLookups, SettlementDatesFillTheirAmountWithoutLockingForGood) {
  Open();
  f->salesVat = true;
  f->매출금액->SetText("100000");
  ASSERT_EQ(f->매출부가세->TextVal(), "10000");
  f->입금일->check()->setChecked(true);
  EXPECT_EQ(f->입금액->TextVal(), "110000");
  EXPECT_TRUE(f->입금액->Locked());
  EXPECT_TRUE(f->입금일->isEnabled());
  // Taking the date back empties the amount and frees it.
  f->입금일->check()->setChecked(false);
  EXPECT_EQ(f->입금액->TextVal(), "");
  EXPECT_FALSE(f->입금액->Locked());
  // A sum of 0 leaves the amount as it was.
  f->출금액->SetText("500");
  f->출금일->check()->setChecked(true);
  EXPECT_EQ(f->출금액->TextVal(), "500");
  EXPECT_TRUE(f->출금액->Locked());
}

TEST_P(IntakeLookups, CalendarsAndTheMemoColours) {
  gCompanyDb->Execute(
      "insert into 화주배차일보 (일련번호, 날짜, 매출처, 상차지, 하차지) values "
      "('20240315-0001', '2024-03-15', '대한물류', '부산', '대구')");
  Open();
  f->PickIntakeRow(1);
  f->ToggleCalendar();
  ASSERT_TRUE(f->EdayCal->isVisible());
  EXPECT_EQ(f->EdayCal->selectedDate(), QDate(2024, 3, 15));
  // A date picked there becomes the intake date and starts a new entry.
  f->EdayCal->setSelectedDate(QDate(2024, 3, 20));
  emit f->EdayCal->clicked(QDate(2024, 3, 20));
  EXPECT_FALSE(f->EdayCal->isVisible());
  EXPECT_EQ(f->날짜->Value(), "2024-03-20");
  EXPECT_EQ(f->txtSel->text(), "");
  EXPECT_EQ(f->sp->MaxRows(), 1);
  f->ToggleCalendar1();
  f->ToggleCalendar2();
  QTest::mouseClick(f->backPanel, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_FALSE(f->EdayCal1->isVisible());
  EXPECT_FALSE(f->EdayCal2->isVisible());

  EXPECT_EQ(f->하루메모->palette().color(QPalette::Base), QColor(255, 255, 213));
  f->하루메모->setFocus();
  EXPECT_EQ(f->하루메모->palette().color(QPalette::Base), QColor(192, 255, 255));
  f->중량->MyText1->setFocus();
  EXPECT_EQ(f->하루메모->palette().color(QPalette::Base), QColor(255, 255, 213));
}

INSTANTIATE_TEST_SUITE_P(Engines, IntakeLookups, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         EngineName);

}  // namespace
