// Money counted once across the screens a forwarder works a month with: a receipt typed on the daily
// dispatch report's panel, the settlement of the transport window, a second save of the panel, a second
// settlement and the cancel, each followed by the rows the database keeps and the party's totals.
#include <QCheckBox>
#include <QTimer>
#include <functional>

#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "dispatch/DispatchStore.h"
#include "dispatch/frm배차일보.h"
#include "receipts_payments/ReceiptsPayments.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownScreen.h"
#include "support/Typing.h"
#include "transport/Settlement.h"
#include "transport/TransportFixture.h"
#include "transport/frm운송현황.h"
#include "transport/pop완결체크처리.h"

using testing_support::EngineName;
using testing_support::ScriptedDialogs;
using testing_support::TestEngine;
using transport_test::ClickRow;

namespace {

const QString kParty = QStringLiteral("대한물산");
const QString kAlready = QStringLiteral("선택하신 내용중에서 기존에 이미 처리된 내용이 있습니다.");

class MoneyOnce : public testing::TestWithParam<TestEngine>, public transport_test::TransportDb {
 protected:
  void SetUp() override {
    if (!SetUpTransportDb(GetParam())) GTEST_SKIP() << "no PostgreSQL server";
    gCompanyDb->Execute("insert into 출력폼 (사용자, 구분, 제목, 순서배열, 길이배열) values "
                        "('kim', '배차일보', '배차일보', '1,2,15,', '1200,1500,1100,'), "
                        "('kim', '거래처운송내역', '기본출력폼', '1,2,15,', '1200,1500,1100,'), "
                        "('kim', '차량운송내역', '기본출력폼', '1,4,16,', '1200,1500,1100,')");
    // A row kept from the older books under a key above any the table hands out now: the key of a new
    // row is the one its insert got, never the highest that stands.
    gCompanyDb->Execute("insert into 수불자료 (일련번호, 날짜, 배차월, 구분, 거래처명, 금액) "
                        "values (900000, '2023-12-01', '2023-12', 0, '옛거래처', 1)");
  }
  void TearDown() override { TearDownTransportDb(); }

  frm배차일보* OpenDay() { return day = testing_support::ShowScreen<frm배차일보>(1600, 900); }
  void OpenTransport(const QString& caption, const QString& party) {
    if (f) f->Unload();
    f = frm운송현황::OpenView(caption, party, "2024-03-01", "2024-03-31");
    f->resize(1600, 900);
    f->show();
    QCoreApplication::processEvents();
  }
  void Type(rTextBox* box, const QString& text) {
    box->MyText1->setFocus();
    testing_support::TypeText(box->MyText1, text);
  }
  // Settles the selected rows, confirming the prefilled amount (or closing the dialog); returns that
  // amount, "" when no dialog opened.
  QString SettleSelected(bool confirm = true) {
    QString prefilled;
    QTimer::singleShot(0, [&prefilled, confirm] {
      auto* d = ui::Forms::FindLoaded<pop완결체크처리>();
      if (!d) return;
      prefilled = d->금액->TextVal();
      if (confirm) d->버튼_Click(1);
      else d->close();
    });
    f->버튼배열[4]->Click();
    return prefilled;
  }
  QString Column(const QString& key, const QString& column) {
    return At("select " + column + " from 배차일보 where 일련번호 = ?", {key}).text();
  }
  qint64 Number(const QString& key, const QString& column) { return At("select " + column + " from 배차일보 where 일련번호 = ?", {key}).toInt64(); }
  // A money row by its key: 구분|거래처명|금액|날짜.
  QString MoneyRow(qint64 n) {
    db::Recordset rs = gCompanyDb->Query("select * from 수불자료 where 일련번호 = ?", {n});
    if (rs.IsEOF()) return "none";
    return QStringList{rs["구분"].text(), rs["거래처명"].text(), rs["금액"].text(), rs["날짜"].text()}.join("|");
  }
  qint64 Moved(const QString& party, int kind) {
    return At("select coalesce(sum(금액), 0) from 수불자료 where 거래처명 = ? and 구분 = ?", {party, kind}).toInt64();
  }
  // The settlement columns of a record: 입금일|입금일련번호|입금결제번호|완결여부.
  QString ReceiptSide(const QString& key) {
    return QStringList{Column(key, "입금일"), Column(key, "입금일련번호"), Column(key, "입금결제번호"),
                       Column(key, "완결여부")}
        .join("|");
  }
  // What the party's totals beside the list show: the receipts listed, and the last running balance.
  std::pair<qint64, qint64> ShownReceiptsAndBalance() {
    qint64 received = 0;
    for (int r = 6; r <= f->sp1->MaxRows(); ++r) received += f->sp1->GetText(3, r).remove(',').toLongLong();
    return {received, f->sp1->GetText(4, f->sp1->MaxRows()).remove(',').toLongLong()};
  }
  qint64 Outstanding(const QString& party) {
    return receipts::ComputeOutstandingAmount(*gCompanyDb, party, QDate(2024, 3, 1), QDate(2024, 3, 31));
  }

  ScriptedDialogs dialogs;
  frm배차일보* day = nullptr;
  frm운송현황* f = nullptr;
};

TEST_P(MoneyOnce, APanelReceiptThenASettlementCountOnceThroughSaveSecondSettlementAndCancel) {
  // The trip of 100,000 with 50,000 received on the panel, no date yet.
  OpenDay();
  Type(day->매출처, kParty);
  Type(day->매출금액, "100000");
  Type(day->입금액, "50000");
  day->버튼_Click(1);
  const QString key = "20240315-0001";
  ASSERT_EQ(day->sp->MaxRows(), 1);
  const qint64 own = Number(key, "입금일련번호");
  EXPECT_EQ(MoneyRow(own), "0|대한물산|50000|");
  EXPECT_EQ(ReceiptSide(key), "|" + QString::number(own) + "||0");

  // The day screen holds the record in its panel while the transport window settles it.
  emit day->sp->Click(2, 1);
  ASSERT_EQ(day->txtSel->text(), key);
  OpenTransport("거래처운송내역", kParty);
  ASSERT_EQ(f->sp->MaxRows(), 1);
  ClickRow(f->sp, 1);
  EXPECT_EQ(SettleSelected(), "50000");  // what is still owed
  const qint64 settlement = Number(key, "입금결제번호");
  EXPECT_EQ(MoneyRow(settlement), "0|대한물산|50000|2024-03-15");
  // The panel's row keeps its link: the settlement is named beside it.
  EXPECT_EQ(ReceiptSide(key), "2024-03-15|" + QString::number(own) + "|" + QString::number(settlement) + "|1");
  EXPECT_EQ(Moved(kParty, 0), 100000);
  EXPECT_EQ(ShownReceiptsAndBalance(), std::make_pair(qint64(100000), qint64(0)));
  EXPECT_EQ(Outstanding(kParty), 0);

  // The panel, loaded before the settlement, is saved with another loading place: the settlement stays.
  Type(day->상차지, "부산항");
  day->버튼_Click(1);
  EXPECT_EQ(day->txtSel->text(), "");
  EXPECT_EQ(Column(key, "상차지"), "부산항");
  EXPECT_EQ(ReceiptSide(key), "2024-03-15|" + QString::number(own) + "|" + QString::number(settlement) + "|1");
  EXPECT_EQ(MoneyRow(own), "0|대한물산|50000|");
  EXPECT_EQ(MoneyRow(settlement), "0|대한물산|50000|2024-03-15");

  // A change of the settled amounts is refused and writes nothing; the panel keeps what was typed.
  emit day->sp->Click(2, 1);
  day->매출금액->SetText("");
  Type(day->매출금액, "120000");
  day->버튼_Click(1);
  EXPECT_EQ(dialogs.LastText(), dispatch::kSettledRecordRefusal);
  EXPECT_EQ(Column(key, "매출금액"), "100000");
  EXPECT_EQ(day->매출금액->TextVal(), "120000");
  EXPECT_EQ(day->txtSel->text(), key);

  // A second settlement of the record is refused.
  f->버튼배열_Click(0);
  ClickRow(f->sp, 1);
  EXPECT_EQ(SettleSelected(false), "");
  EXPECT_EQ(dialogs.LastText(), kAlready);
  EXPECT_EQ(Moved(kParty, 0), 100000);

  // The cancel takes the settlement's row away and leaves the panel's receipt and its link.
  dialogs.msgAnswers = {ui::vbYes};
  f->버튼배열[8]->Click();
  EXPECT_EQ(MoneyRow(settlement), "none");
  EXPECT_EQ(MoneyRow(own), "0|대한물산|50000|");
  EXPECT_EQ(ReceiptSide(key), "|" + QString::number(own) + "||0");
  EXPECT_EQ(ShownReceiptsAndBalance(), std::make_pair(qint64(50000), qint64(50000)));

  // Unsettled again, the panel changes the amount and dates the receipt; the next settlement asks for the
  // rest.
  emit day->sp->Click(2, 1);
  day->매출금액->SetText("");
  Type(day->매출금액, "120000");
  day->입금일->check()->setChecked(true);
  day->입금액->SetText("");
  Type(day->입금액, "50000");
  day->버튼_Click(1);
  EXPECT_EQ(Column(key, "매출금액"), "120000");
  EXPECT_EQ(Number(key, "입금일련번호"), own);
  EXPECT_EQ(MoneyRow(own), "0|대한물산|50000|2024-03-15");
  // A dated receipt stands for the side's settlement already.
  f->버튼배열_Click(0);
  ClickRow(f->sp, 1);
  EXPECT_EQ(SettleSelected(false), "");
  EXPECT_EQ(dialogs.LastText(), kAlready);
  EXPECT_EQ(Outstanding(kParty), 70000);
}

TEST_P(MoneyOnce, ABatchLinksOnlyFreeSidesAndItsCancelAndTheRecordDeleteKeepEachRowOnce) {
  const QString vehicle = "서울12가3456";
  gCompanyDb->Execute("insert into 차량정보 (차량번호, 차량구분) values (?, 0)", {vehicle});
  // Two trips of the vehicle; the first was paid 30,000 on the panel, no date yet.
  OpenDay();
  for (const char* amount : {"80000", "20000"}) {
    Type(day->매출처, "대성상사");
    Type(day->차량번호, vehicle);
    Type(day->매입금액, QString::fromUtf8(amount));
    Type(day->수수료, QString::fromUtf8(amount) == "80000" ? "5000" : "");
    if (QString::fromUtf8(amount) == "80000") Type(day->출금액, "30000");
    day->버튼_Click(1);
  }
  const QString first = "20240315-0001", second = "20240315-0002";
  const qint64 paid = Number(first, "출금일련번호");
  ASSERT_EQ(MoneyRow(paid), "1|" + vehicle + "|30000|");
  ASSERT_EQ(Number(second, "출금일련번호"), 0);

  // The vehicle's batch: its charges less its commission, less what the panel paid already.
  OpenTransport("등록차량운송내역", vehicle);
  ASSERT_EQ(f->sp->MaxRows(), 2);
  ClickRow(f->sp, 1);
  ClickRow(f->sp, 2, Qt::ShiftModifier);
  EXPECT_EQ(SettleSelected(), "-65000");
  const qint64 batch = Number(second, "출금결제번호");
  EXPECT_EQ(MoneyRow(batch), "1|" + vehicle + "|65000|2024-03-15");
  EXPECT_EQ(Number(first, "출금결제번호"), batch);
  EXPECT_EQ(Number(first, "출금일련번호"), paid);   // the panel's payment keeps its link
  EXPECT_EQ(Number(second, "출금일련번호"), batch);  // a free side takes the settlement's row
  EXPECT_EQ(Moved(vehicle, 1), 95000);
  EXPECT_EQ(Outstanding(vehicle), 0);

  // The cancel of one record of the batch undoes the whole batch; the panel's payment stays.
  ClickRow(f->sp, 2);
  dialogs.msgAnswers = {ui::vbYes};
  f->버튼배열[8]->Click();
  EXPECT_EQ(MoneyRow(batch), "none");
  EXPECT_EQ(MoneyRow(paid), "1|" + vehicle + "|30000|");
  for (const QString& k : {first, second}) {
    EXPECT_EQ(Column(k, "출금일") + Column(k, "출금결제번호") + Column(k, "완결여부"), "0") << k.toStdString();
  }
  EXPECT_EQ(Number(first, "출금일련번호"), paid);
  EXPECT_EQ(Column(second, "출금일련번호"), "");

  // Settled alone and then deleted on the day screen: its own row and its settlement's row go with it.
  f->버튼배열_Click(0);
  ClickRow(f->sp, 1);
  EXPECT_EQ(SettleSelected(), "-45000");
  const qint64 alone = Number(first, "출금결제번호");
  emit day->sp->Click(2, 1);
  ASSERT_EQ(day->txtSel->text(), first);
  dialogs.msgAnswers = {ui::vbYes};
  day->버튼_Click(2);
  EXPECT_EQ(MoneyRow(paid), "none");
  EXPECT_EQ(MoneyRow(alone), "none");
  EXPECT_EQ(Moved(vehicle, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, MoneyOnce, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
