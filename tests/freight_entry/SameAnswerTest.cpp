// The broker's order list and the shipper-order inquiry list the same orders in the same order on both
// engines, for orders as the program's own saves leave them (a new order has no time of change until it
// is changed); and the status boxes and input boxes of the entry screen show their colours and counts.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "OrderEntryFixture.h"
#include "controls/OptionArray.h"
#include "controls/rTextBox.h"
#include "freight_entry/ShipperOrderInquiry.h"

using entry_testing::kNow;
using testing_support::EngineName;
using testing_support::TestEngine;

namespace {

class SameAnswer : public entry_testing::OrderEntryFixture {
 protected:
  static void At(const char* hhmm) {
    sys::SetClock([t = QDateTime(kNow.date(), QTime::fromString(QString::fromLatin1(hhmm), "HH:mm"))] { return t; });
  }
  // Types a valid order with the charge and saves it.
  void SaveNew(const QString& charge) {
    screen->상차지->SetText(QStringLiteral("서울 강남구"));
    screen->하차지->SetText(QStringLiteral("부산 해운대구"));
    screen->톤수배열->SetValue(4, true);
    screen->차종배열->SetValue(1, true);
    screen->상하차배열->SetValue(0, true);
    screen->후불->SetText(charge);
    screen->버튼[1]->click();  // 저장
  }
  void Change(const QString& key, const QString& charge) {
    const int row = RowOf(key);
    ASSERT_GT(row, 0) << key.toStdString();
    screen->sp->Click(1, row);
    screen->후불->SetText(charge);
    screen->버튼[1]->click();  // 저장
  }
  QString Changed(const QString& key) const {
    return gCentralDb->Scalar("select 수정일시 from 화물오더 where 일련번호 = ?", {key}).text();
  }
};

TEST_P(SameAnswer, TheOrderListPutsNeverChangedOrdersFirstThenByChangeWithTheKeyLast) {
  gCompanyDb->Execute(
      "insert into 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력) values ('broker1', 'frm화물정보입력', 1, 1, 1, 1)");
  Open();
  At("09:00");
  SaveNew("10000");
  At("09:10");
  SaveNew("20000");
  At("09:20");
  SaveNew("30000");
  At("09:40");
  SaveNew("40000");  // two orders of one second
  SaveNew("50000");
  At("09:50");
  Change("20260315-0001", "11000");
  ASSERT_EQ(Changed("20260315-0001"), "2026-03-15 09:50:00");
  ASSERT_EQ(Changed("20260315-0002"), "");
  // Read: the never changed ones by record time and key, then the changed one; shown last read on top.
  EXPECT_EQ(Listed(), (QStringList{"20260315-0001", "20260315-0005", "20260315-0004", "20260315-0003",
                                   "20260315-0002"}));
}

TEST_P(SameAnswer, TheInquiryListsTheShippersOrdersInTheSameOrder) {
  gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명) values ('ship1', 'acme', '대한상사')");
  // The orders as the shipper's screen saves them: numbered new ones, one changed afterwards.
  auto save = [](const char* hhmm) {
    At(hhmm);
    const QString stamp = sys::Now().toString("yyyy-MM-dd HH:mm:ss");
    return freight::InsertNumberedOrder(*gCentralDb, "0f0e0d0c0b0a09080706050403020100",
                                        {{"작성회사아이디", "acme"}, {"작성아이디", "ship1"}, {"작성구분", 2},
                                         {"기록시간", stamp}, {"상차요청일시", "2026-03-16 09:00"},
                                         {"거래처명", QStringLiteral("대한상사")}});
  };
  const QString a = save("09:00"), b = save("09:10"), c = save("09:10");
  At("09:30");
  ASSERT_EQ(freight::UpdateOrder(*gCentralDb, a, {{"후불", 5000}, {"수정일시", sys::Now().toString("yyyy-MM-dd HH:mm:ss")}}), 1);
  grid::Spread sp;
  freight::SetUpInquiryColumns(sp);
  freight::InquiryFilter f;
  f.state = freight::Confirmation::All;
  f.from = f.to = kNow.date();
  ASSERT_TRUE(freight::ListShipperOrders(sp, f, kNow));
  EXPECT_EQ(testing_support::RowTags(sp), (QStringList{a, c, b}));
}

TEST_P(SameAnswer, StatusBoxesShowTheirCountsInTheirColoursAndInputBoxesAreLightYellow) {
  Open();
  // The member counts show 0; the order counts stay empty then.
  EXPECT_EQ(screen->상태판[0]->Text(), "0");
  EXPECT_EQ(screen->상태판[1]->Text(), "0");
  EXPECT_EQ(screen->상태판[4]->Text(), "");
  // The colours are the inner edits', where the user sees them.
  auto shown = [](rTextBox* b, QPalette::ColorRole role) { return b->MyText1->palette().color(role); };
  EXPECT_EQ(shown(screen->상태판[4], QPalette::Base), QColor(0, 128, 0));
  EXPECT_EQ(shown(screen->상태판[4], QPalette::Text), QColor(Qt::white));
  EXPECT_EQ(shown(screen->상태판[5], QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(shown(screen->상태판[5], QPalette::Text), QColor(Qt::white));
  EXPECT_EQ(shown(screen->상차지, QPalette::Base), QColor(255, 255, 213));
  EXPECT_EQ(shown(screen->후불, QPalette::Base), QColor(255, 255, 213));
  EXPECT_EQ(shown(screen->상차권역, QPalette::Base), QColor(192, 192, 192));  // disabled
  // A box the user clicks into turns light cyan and goes back when the focus moves on.
  screen->Show();
  QApplication::setActiveWindow(screen);
  QTest::mouseClick(screen->상차지->MyText1, Qt::LeftButton);
  EXPECT_EQ(shown(screen->상차지, QPalette::Base), QColor(192, 255, 255));
  QTest::mouseClick(screen->하차지->MyText1, Qt::LeftButton);
  EXPECT_EQ(shown(screen->상차지, QPalette::Base), QColor(255, 255, 213));
}

INSTANTIATE_TEST_SUITE_P(Engines, SameAnswer, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
