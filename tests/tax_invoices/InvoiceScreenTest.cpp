// The paper tax-invoice screen opened by the main window's command 1301 over a registered company of the
// engine under test: the period and the new invoice it opens on, the checks before a save with their
// messages and cells, save, reload from the list, change and delete, and the search that asks before it
// drops unsaved input.
#include <QTest>

#include "support/DemoSignIn.h"
#include "support/GridMouse.h"
#include "tax_invoices/InvoiceFixture.h"

using namespace tax_test;
using testing_support::ClickCell;

namespace {

TEST_P(InvoiceScreen, OpensOnTheMonthWithANewSalesInvoiceOfTheOwnEntity) {
  EXPECT_EQ(main->ClientArea()->activeSubWindow()->widget(), w);
  EXPECT_EQ(w->fndEday[0]->Value(), QDate(2024, 3, 1));
  EXPECT_EQ(w->fndEday[1]->Value(), QDate(2024, 3, 31));
  EXPECT_EQ(w->세금계산서구분->text(), "매출");
  EXPECT_EQ(w->청구여부->text(), "청구");
  // The date of a new invoice is the period's last day, not today.
  EXPECT_EQ(At(kYear) + At(kMonth) + At(kDay), "240331");
  EXPECT_EQ(At(kSupplier.name), "한빛물류(주)");
  EXPECT_EQ(At(kSupplier.number), "104-86-12345");
  EXPECT_EQ(At(kSupplier.representative), "김한빛");
  EXPECT_EQ(At(kBuyer.name), "");
  EXPECT_EQ(w->tsp->ActiveCol(), kBuyer.name.col);
  EXPECT_EQ(w->tsp->ActiveRow(), kBuyer.name.row);
  EXPECT_FALSE(w->버튼배열[8]->isHidden());  // the print offsets editor is reachable
  EXPECT_TRUE(w->버튼배열[9]->isHidden());
  EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
  testing_support::KeepScreenshot(main, "tax-invoice-screen.png");

  // The kind toggle moves the own entity to the buyer side; twice brings it back.
  w->세금계산서구분->setFocus();
  QTest::mouseClick(w->세금계산서구분, Qt::LeftButton);
  EXPECT_EQ(w->세금계산서구분->text(), "매입");
  EXPECT_EQ(w->세금계산서구분->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(At(kBuyer.name), "한빛물류(주)");
  EXPECT_EQ(At(kSupplier.name), "");
  QTest::mouseClick(w->세금계산서구분, Qt::LeftButton);
  EXPECT_EQ(At(kSupplier.name), "한빛물류(주)");
  QTest::mouseClick(w->청구여부, Qt::LeftButton);
  EXPECT_EQ(w->청구여부->text(), "영수");

  // The month buttons move the period and list it.
  Press(5);
  EXPECT_EQ(w->fndEday[0]->Value(), QDate(2024, 2, 1));
  EXPECT_EQ(w->fndEday[1]->Value(), QDate(2024, 2, 29));
  EXPECT_EQ(At(kYear) + At(kMonth) + At(kDay), "240229");
}

TEST_P(InvoiceScreen, ChecksComeInOrderWithTheirMessagesAndCells) {
  struct Step {
    std::function<void()> change;
    QString message;
    tax::form::Cell active;  // {0, 0}: the active cell is not moved
  };
  Put(kSupplier.name, "");
  const Step steps[] = {
      {[] {}, "공급자 상호가 없습니다.", kSupplier.name},  // both names empty: the supplier's message only
      {[this] { Put(kSupplier.name, "한빛물류(주)"); }, "받는자 상호가 없습니다.", kBuyer.name},
      {[this] {
         Put(kBuyer.name, "대성상사(주)");
         Put(kDay, "");
       },
       "작성일자가 올바르게 기입되지 않았습니다.", kYear},
      {[this] {
         Put(kDay, "31");
         PutTotals(1000000, 0);  // a supply total without tax
       },
       "공급가액이나 세액이 없습니다.\r\n내용을 제대로 기입했는지 확인해주십시오.", {0, 0}},
      // Lines whose total has more digits than the boxes: the boxes stay empty, and the message says why.
      {[this] {
         Put({kLineQtyCol, LineRow(1)}, "2");
         Put({kLinePriceCol, LineRow(1)}, "999999999999999");
         PutTotals(0, 0);
       },
       "공급가액이나 세액이 계산서의 칸보다 큽니다.\r\n공급가액은 11자리, 세액은 10자리까지 적을 수 있습니다.", {0, 0}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.message.toStdString());
    s.change();
    w->tsp->SetActiveCell(30, 17);
    dialogs->shown.clear();
    Press(1);
    ASSERT_EQ(dialogs->Texts(), QStringList{s.message});
    const tax::form::Cell expected = s.active.col == 0 ? tax::form::Cell{30, 17} : s.active;
    EXPECT_EQ(w->tsp->ActiveCol(), expected.col);
    EXPECT_EQ(w->tsp->ActiveRow(), expected.row);
  }
  EXPECT_EQ(Count("select count(*) from 세금계산서"), 0);
  Put({kLineQtyCol, LineRow(1)}, "");
  Put({kLinePriceCol, LineRow(1)}, "");
  // A date of six characters that is no date passes.
  PutTotals(1000000, 100000);
  Put(kMonth, "13");
  dialogs->shown.clear();
  Press(1);
  EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
  EXPECT_EQ(Count("select count(*) from 세금계산서 where eday = '241331'"), 1);
}

TEST_P(InvoiceScreen, SaveListReloadChangeAndDelete) {
  FillSalesInvoice();
  Press(1);
  ASSERT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
  ASSERT_EQ(Count("select count(*) from 세금계산서"), 1);
  const qint64 id = gCompanyDb->Scalar("select ID from 세금계산서").toInt64();
  db::Recordset rs = gCompanyDb->Query("select * from 세금계산서");
  EXPECT_EQ(rs["eday"].text(), "240331");
  EXPECT_EQ(rs["gubun"].text(), "매출");
  EXPECT_EQ(rs["leftNumber"].text(), "104-86-12345");
  EXPECT_EQ(rs["rightNumber"].text(), "220-81-00001");
  EXPECT_EQ(rs["거래처명"].text(), "대성상사");  // found by the buyer's business name
  EXPECT_EQ(rs["stotal"].toInt64(), 1000000);
  EXPECT_EQ(rs["svat"].toInt64(), 100000);
  EXPECT_EQ(rs["gongran"].num(), 4);
  EXPECT_EQ(rs["day1"].text(), "0310");
  EXPECT_EQ(rs["money1"].toInt64(), 1000000);  // the grid's formula: quantity x price
  EXPECT_EQ(rs["vat1"].toInt64(), 100000);
  EXPECT_EQ(rs["hmoney1"].toInt64(), 1100000);
  EXPECT_EQ(rs["계산서담당"].text(), "이담당");

  // The saved invoice joins the list; the form is a new invoice again.
  const int row = ListRowOf(id);
  ASSERT_GT(row, 0);
  EXPECT_EQ(w->sp->GetText(1, row), "2024-03-31");
  EXPECT_EQ(w->sp->GetText(2, row), "대성상사");
  EXPECT_EQ(w->sp->GetText(3, row), "대성상사(주)");
  EXPECT_EQ(w->sp->GetText(12, row), "1,100,000");
  EXPECT_EQ(w->txtSel->text(), "");
  EXPECT_EQ(At(kBuyer.name), "");
  EXPECT_EQ(w->청구여부->text(), "청구");

  // A click on the row loads it; a change rewrites the row and its list line in place.
  ASSERT_TRUE(ClickCell(*w->sp, 3, row));
  EXPECT_EQ(w->txtSel->text(), QString::number(id));
  EXPECT_EQ(At(kBuyer.name), "대성상사(주)");
  EXPECT_EQ(Boxes(kSupplyFirstCol, 11), "....1000000");
  EXPECT_EQ(Boxes(kTaxFirstCol, 10), "....100000");
  EXPECT_EQ(w->tsp->GetText(kLineSupplyCol, LineRow(1)), "1,000,000");
  EXPECT_EQ(w->tsp->GetText(kTotal.col, kTotal.row), "1,100,000");
  Put({kLinePriceCol, LineRow(1)}, "2000000");
  PutTotals(2000000, 200000);
  Press(1);
  EXPECT_EQ(Count("select count(*) from 세금계산서"), 1);
  EXPECT_EQ(gCompanyDb->Scalar("select stotal from 세금계산서").toInt64(), 2000000);
  EXPECT_EQ(w->sp->GetText(10, row), "2,000,000");
  EXPECT_EQ(w->sp->GetText(13, row), QString::number(id));

  // Delete: asked, the row and its list line go, the sums follow.
  Press(4);
  EXPECT_EQ(w->spb->GetText(12, 1), "2,200,000");
  ASSERT_TRUE(ClickCell(*w->sp, 1, ListRowOf(id)));
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbNo};
  Press(2);
  EXPECT_EQ(dialogs->Texts(), QStringList{"정말로 삭제하시겠습니까?"});
  EXPECT_EQ(Count("select count(*) from 세금계산서"), 1);
  EXPECT_EQ(w->txtSel->text(), QString::number(id));
  dialogs->msgAnswers = {ui::vbYes};
  Press(2);
  EXPECT_EQ(Count("select count(*) from 세금계산서"), 0);
  EXPECT_EQ(ListRowOf(id), 0);
  EXPECT_EQ(w->spb->GetText(12, 1), "");
  EXPECT_EQ(w->txtSel->text(), "");
  dialogs->shown.clear();
  Press(2);
  EXPECT_EQ(dialogs->Texts(), QStringList{"삭제할 자료를 선택하세요."});
}

TEST_P(InvoiceScreen, ListShowsTheCounterpartyOfEachKindAndOldRowsLoadWhole) {
  // A purchase row of an older program: NULL texts, a 1999 date.
  gCompanyDb->Execute(
      "insert into 세금계산서 (eday, gubun, spart, gongran, stotal, svat, leftCompname, leftNumber, rightCompname, "
      "item1, money1, vat1) values ('991231', '매입', '영수', 6, 50000, 5000, '최운송', '123-45-67890', '한빛물류(주)', "
      "'기름값', 50000, 5000)");
  w->fndEday[0]->SetValue(QDate(1999, 12, 1));
  w->fndEday[1]->SetValue(QDate(1999, 12, 31));
  Press(4);
  ASSERT_EQ(w->sp->MaxRows(), 1);
  EXPECT_EQ(w->sp->GetText(1, 1), "1999-12-31");
  EXPECT_EQ(w->sp->GetText(3, 1), "최운송");  // a purchase shows its supplier
  EXPECT_EQ(w->sp->GetText(4, 1), "123-45-67890");
  EXPECT_EQ(w->sp->GetText(9, 1), "매입");
  EXPECT_EQ(w->spb->GetText(11, 1), "5,000");
  ASSERT_TRUE(ClickCell(*w->sp, 2, 1));
  EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
  EXPECT_EQ(w->세금계산서구분->text(), "매입");
  EXPECT_EQ(w->청구여부->text(), "영수");
  EXPECT_EQ(At(kSupplier.name), "최운송");
  EXPECT_EQ(At(kRemark), "");
  EXPECT_EQ(At(kPerson), "");
  EXPECT_EQ(Boxes(kSupplyFirstCol, 11), "......50000");
  EXPECT_EQ(Boxes(kTaxFirstCol, 10), "......5000");
}

TEST_P(InvoiceScreen, SearchAsksBeforeItDropsUnsavedInput) {
  FillSalesInvoice();
  // The user types a remark.
  ASSERT_TRUE(ClickCell(*w->tsp, kRemark.col, kRemark.row));
  QTest::keyClicks(w->tsp->view(), "x");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(w->unsavedEdits);
  dialogs->msgAnswers = {ui::vbNo};
  Press(4);
  ASSERT_EQ(dialogs->shown.size(), 1);
  EXPECT_TRUE(dialogs->shown[0].text.startsWith("저장하지 않은 계산서 내용이 있습니다.")) << dialogs->LastText().toStdString();
  EXPECT_EQ(At(kBuyer.name), "대성상사(주)");
  dialogs->msgAnswers = {ui::vbYes};
  Press(4);
  EXPECT_EQ(At(kBuyer.name), "");
  EXPECT_FALSE(w->unsavedEdits);
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceScreen, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
