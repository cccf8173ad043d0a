// The paper form as a user works it, over a registered company of the engine under test: the period's
// freight per counterparty and the invoice a summary row makes, the party fills from the client and
// vehicle registrations, the client list under a company-name cell, Enter through the form, the date
// cells that move on, and the totals kept in step with the item lines. Keys and clicks are real events.
#include <QApplication>
#include <QTest>

#include "shell/SearchList.h"
#include "support/GridMouse.h"
#include "support/LoadedMachine.h"
#include "support/Typing.h"
#include "tax_invoices/InvoiceFixture.h"

using namespace tax_test;
using testing_support::ClickCell;

// A cell in a failure message, found by gtest beside its type.
namespace tax::form {
inline void PrintTo(const Cell& c, std::ostream* os) { *os << "(" << c.col << "," << c.row << ")"; }
}  // namespace tax::form

namespace {

class WorkedForm : public InvoiceScreen {
 protected:
  void SetUp() override {
    InvoiceScreen::SetUp();
    if (IsSkipped()) return;
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main, testing_support::kPatienceMs));
  }
  QWidget* Focused() const {
    QWidget* f = QApplication::focusWidget();
    return f ? f : w->tsp->view();
  }
  void Key(Qt::Key k) {
    QTest::keyClick(Focused(), k);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  void Type(const QString& text) {
    QCoreApplication::processEvents();
    testing_support::TypeText(Focused(), text);
    QCoreApplication::processEvents();
  }
  void Click(tax::form::Cell c) {
    ASSERT_TRUE(ClickCell(*w->tsp, c.col, c.row));
    QCoreApplication::processEvents();
  }
  tax::form::Cell Active() const { return {w->tsp->ActiveCol(), w->tsp->ActiveRow()}; }
  QStringList SummaryRow(int row) const {
    QStringList out;
    for (int c = 1; c <= 7; ++c) out << w->sp2->GetText(c, row);
    return out;
  }
  int SummaryRowOf(const QString& name) const {
    for (int r = 1; r <= w->sp2->MaxRows(); ++r)
      if (w->sp2->GetText(1, r) == name) return r;
    return 0;
  }
  void ChooseSummaryKind(int option) {
    QTest::mouseClick((*w->거래처구분)[option], Qt::LeftButton);
    QCoreApplication::processEvents();
  }
};

TEST_P(WorkedForm, SummaryBalancesPerCounterpartyAndTheInvoiceARowMakes) {
  Dispatch("2024-03-05", "대성상사", 100000, "동방주선", "경기12가3456", 60000, 5000);
  Dispatch("2024-03-06", "대성상사", 50000, "", "경기12가3456", 30000, 0, 2000);
  Dispatch("2024-03-07", "동방주선", 0, "", "서울99바9999", 10000);
  Dispatch("2024-04-02", "대성상사", 999, "", "", 0);  // outside the period
  // Two invoices of the counterparty: the one saved last gives the date, whatever its own date.
  gCompanyDb->Execute("insert into 세금계산서 (eday, gubun, 거래처명, stotal, svat) values ('240320', '매출', '대성상사', 1, 1)");
  gCompanyDb->Execute("insert into 세금계산서 (eday, gubun, 거래처명, stotal, svat) values ('240101', '매출', '대성상사', 1, 1)");
  Press(4);

  // Under every counterparty a purchase counts once, for its purchase counterparty when it has one.
  ASSERT_EQ(w->sp2->MaxRows(), 4);
  EXPECT_EQ(SummaryRow(1), (QStringList{"경기12가3456", "", "0", "30,000", "0", "0", "-30,000"}));
  EXPECT_EQ(SummaryRow(2), (QStringList{"대성상사", "24-01-01", "150,000", "0", "0", "2,000", "148,000"}));
  EXPECT_EQ(SummaryRow(3), (QStringList{"동방주선", "", "0", "60,000", "5,000", "0", "-55,000"}));
  EXPECT_EQ(SummaryRow(4), (QStringList{"서울99바9999", "", "0", "10,000", "0", "0", "-10,000"}));
  EXPECT_EQ(w->sp2b->GetText(3, 1), "150,000");
  EXPECT_EQ(w->sp2b->GetText(4, 1), "100,000");
  EXPECT_EQ(w->sp2b->GetText(7, 1), "53,000");

  // The kinds: registered vehicles (with every purchase they ran), shippers, forwarders.
  ChooseSummaryKind(3);
  ASSERT_EQ(w->sp2->MaxRows(), 1);
  EXPECT_EQ(SummaryRow(1), (QStringList{"경기12가3456", "", "0", "90,000", "5,000", "0", "-85,000"}));
  ChooseSummaryKind(1);
  ASSERT_EQ(w->sp2->MaxRows(), 1);
  EXPECT_EQ(w->sp2->GetText(1, 1), "대성상사");
  ChooseSummaryKind(2);
  ASSERT_EQ(w->sp2->MaxRows(), 1);
  EXPECT_EQ(w->sp2->GetText(1, 1), "동방주선");
  ChooseSummaryKind(0);

  // A positive balance makes a sales invoice to the client, its balance the unit price of 운송료.
  ASSERT_TRUE(ClickCell(*w->sp2, 3, SummaryRowOf("대성상사")));
  EXPECT_EQ(w->세금계산서구분->text(), "매출");
  EXPECT_EQ(At(kSupplier.name), "한빛물류(주)");
  EXPECT_EQ(At(kBuyer.name), "대성상사(주)");
  EXPECT_EQ(At(kBuyer.number), "220-81-00001");
  EXPECT_EQ(At(kBuyer.address), "인천 남동구 논현동 1");
  EXPECT_EQ(At(kPerson), "이담당");
  EXPECT_EQ(At(kEmail), "lee@daesung.kr");
  const int line = LineRow(1);
  EXPECT_EQ(At({kLineMonthCol, line}) + At({kLineDayCol, line}), "0331");
  EXPECT_EQ(At({kLineItemCol, line}), "운송료");
  EXPECT_EQ(At({kLinePriceCol, line}), "148,000");
  EXPECT_EQ(At({kLineSupplyCol, line}), "148,000");
  EXPECT_EQ(At({kLineTaxCol, line}), "14,800");
  EXPECT_EQ(At(kTotal), "162,800");
  EXPECT_EQ(Boxes(kSupplyFirstCol, 11), ".....148000");
  EXPECT_EQ(Boxes(kTaxFirstCol, 10), ".....14800");
  EXPECT_EQ(At(kBlankCount), "5");

  // Saved, it is the client's latest invoice in the summary.
  Press(1);
  EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
  EXPECT_EQ(gCompanyDb->Scalar("select 거래처명 from 세금계산서 where stotal = 148000").text(), "대성상사");
  EXPECT_EQ(w->sp2->GetText(2, SummaryRowOf("대성상사")), "24-03-31");

  // A negative balance makes a purchase invoice from the vehicle's owner, for the balance without sign.
  ASSERT_TRUE(ClickCell(*w->sp2, 1, SummaryRowOf("경기12가3456")));
  EXPECT_EQ(w->세금계산서구분->text(), "매입");
  EXPECT_EQ(At(kBuyer.name), "한빛물류(주)");
  EXPECT_EQ(At(kSupplier.name), "최운송");
  EXPECT_EQ(At(kSupplier.number), "012-34-56789");  // nine digits take a leading zero
  EXPECT_EQ(At(kSupplier.address), "수원시 팔달구");
  EXPECT_EQ(At(kPerson), "최기사");
  EXPECT_EQ(At({kLinePriceCol, line}), "30,000");
  EXPECT_EQ(Boxes(kSupplyFirstCol, 11), "......30000");
  EXPECT_EQ(At(kBlankCount), "6");
  EXPECT_TRUE(w->unsavedEdits);
}

TEST_P(WorkedForm, PartiesFromTheRegistrations) {
  // A client without a business name shows the name it was looked up by; an unknown name empties the side.
  w->FillCounterparty("동방주선");
  EXPECT_EQ(At(kBuyer.name), "동방주선");
  Put(kPerson, "누구");
  w->FillCounterparty("없는거래처");
  for (tax::form::Cell c : {kBuyer.number, kBuyer.name, kBuyer.representative, kBuyer.address, kBuyer.type,
                            kBuyer.item, kPerson, kEmail})
    EXPECT_EQ(At(c), "") << c.col << "," << c.row;
  // A client's ten digits go as they are to the buyer, grouped to the supplier of a purchase.
  gCompanyDb->Execute("update 거래처정보 set 사업자번호 = '2208100001' where 거래처명 = '대성상사'");
  QTest::mouseClick(w->세금계산서구분, Qt::LeftButton);
  w->FillCounterparty("대성상사");
  EXPECT_EQ(At(kSupplier.number), "220-81-00001");
  EXPECT_EQ(w->tsp->Value(kSupplier.number.col, kSupplier.number.row), "2208100001");
  // A default entity with an empty column fills that cell empty, without a message.
  gCompanyDb->Execute("update 주선사정보 set 업태 = NULL where 기본사용자 = 1");
  w->FillOwnParty();
  EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
  EXPECT_EQ(At(kBuyer.type), "");
  EXPECT_EQ(At(kBuyer.item), "화물주선");
  EXPECT_EQ(At(kSupplier.name), "");
}

TEST_P(WorkedForm, EnterWalksThePartyBlockThenTheGridTakesIt) {
  Click(kSupplier.number);
  const tax::form::Cell path[] = {kSupplier.name,        kSupplier.representative, kSupplier.address, kSupplier.type,
                                  kSupplier.item,        {kLineMonthCol, LineRow(1)}};
  for (tax::form::Cell next : path) {
    Key(Qt::Key_Return);
    EXPECT_EQ(Active(), next);
  }
  // Outside the party blocks the grid moves on by itself, over merged fields, and from then on also in them.
  Key(Qt::Key_Return);
  EXPECT_EQ(Active(), (tax::form::Cell{kLineDayCol, LineRow(1)}));
  Key(Qt::Key_Return);
  EXPECT_EQ(Active(), (tax::form::Cell{kLineItemCol, LineRow(1)}));
  // A click gives Enter back to the form.
  Click(kBuyer.number);
  Key(Qt::Key_Return);
  EXPECT_EQ(Active(), kBuyer.name);

  // Two digits in a date cell move on at once; one does not.
  Click({kLineMonthCol, LineRow(2)});
  Type("0");
  EXPECT_EQ(Active(), (tax::form::Cell{kLineMonthCol, LineRow(2)}));
  Type("7");
  EXPECT_EQ(Active(), (tax::form::Cell{kLineDayCol, LineRow(2)}));
  EXPECT_EQ(At({kLineMonthCol, LineRow(2)}), "07");
  Click(kYear);
  Type("25");
  EXPECT_EQ(Active(), kMonth);
  // A click on the second column of a field lands on the field.
  ASSERT_TRUE(ClickCell(*w->tsp, kLinePriceCol + 3, LineRow(1)));
  EXPECT_EQ(Active(), (tax::form::Cell{kLinePriceCol, LineRow(1)}));
}

TEST_P(WorkedForm, TheClientListUnderACompanyNameCell) {
  Click(kBuyer.name);
  Type("대");
  ASSERT_TRUE(gSearchListShown);
  ASSERT_EQ(w->lstCode->count(), 1);
  EXPECT_EQ(w->lstCode->item(0)->text(), "대성상사");
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);
  EXPECT_FALSE(gSearchListShown);
  EXPECT_EQ(At(kBuyer.name), "대성상사(주)");
  EXPECT_EQ(At(kBuyer.number), "220-81-00001");
  EXPECT_EQ(At(kPerson), "이담당");
  EXPECT_EQ(Active(), kBuyer.representative);  // the field after the one the list served

  // Escape puts the list away; leaving the grid does too.
  Click(kBuyer.name);
  Type("동");
  ASSERT_TRUE(gSearchListShown);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(gSearchListShown);
  Click(kBuyer.name);
  Type("동방");
  ASSERT_TRUE(gSearchListShown);
  w->sp->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(gSearchListShown);
}

TEST_P(WorkedForm, TotalsFollowTheLinesAndAZeroLeavesItsCellEmpty) {
  Click({kLineQtyCol, LineRow(1)});
  Type("2");
  Key(Qt::Key_Return);  // hands Enter to the grid: on to the unit price
  EXPECT_EQ(Active(), (tax::form::Cell{kLinePriceCol, LineRow(1)}));
  Type("50000");
  Key(Qt::Key_Return);  // from the unit price to the supply: the totals follow
  EXPECT_EQ(At({kLineSupplyCol, LineRow(1)}), "100,000");
  EXPECT_EQ(At({kLineTaxCol, LineRow(1)}), "10,000");
  EXPECT_EQ(At(kTotal), "110,000");
  EXPECT_EQ(Boxes(kSupplyFirstCol, 11), ".....100000");
  EXPECT_EQ(Boxes(kTaxFirstCol, 10), ".....10000");
  EXPECT_EQ(At(kBlankCount), "5");
  // A changed quantity alone leaves the boxes until the next move out of a price or supply.
  Click({kLineQtyCol, LineRow(1)});
  Type("1");
  Key(Qt::Key_Return);
  EXPECT_EQ(Boxes(kSupplyFirstCol, 11), ".....100000");
  Key(Qt::Key_Return);
  EXPECT_EQ(Boxes(kSupplyFirstCol, 11), "......50000");
  EXPECT_EQ(Boxes(kTaxFirstCol, 10), "......5000");

  Click(kRemark);
  Type("0");
  Click(kPerson);
  EXPECT_EQ(At(kRemark), "");
  Click(kRemark);
  Type("00");
  Click(kPerson);
  EXPECT_EQ(At(kRemark), "00");
  // The boxes the program fills keep their 0.
  Click({27, kDigitRow});
  Click(kPerson);
  EXPECT_EQ(Boxes(kTaxFirstCol, 10), "......5000");
}

INSTANTIATE_TEST_SUITE_P(Engines, WorkedForm, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
