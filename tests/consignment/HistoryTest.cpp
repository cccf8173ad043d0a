/*
 * Tests the receipt history form against each database engine. Receipts are stored directly
 * through StoreReceipt with the clock moved to their day. The form is then opened, filled through
 * its first button or LoadReceiptHistory, and its grid is read back. The tests cover the period
 * filter, the order by day and then by id, and the fare total in spb. They also cover deleting
 * selected rows behind a yes/no question answered by the scripted dialogs, and reopening a receipt
 * in pop수탁증 by double-click, after which the list is read again.
 */
#include <QLineEdit>
#include <QTest>

#include "ConsignmentFixture.h"
#include "consignment/ReceiptStore.h"
#include "consignment/frm수탁증내역.h"
#include "consignment/pop수탁증.h"
#include "controls/rButton.h"
#include "support/GridMouse.h"
#include "support/ModalWindows.h"

using consignment_test::ConsignmentDb;
using testing_support::EngineName;
using testing_support::TestEngine;

namespace {

class History : public ConsignmentDb {
 protected:
  // A receipt as the popup's print keeps it.
  qint64 Keep(const QString& day, const QString& shipper, const QString& fare, const QString& mark = "") {
    // The clock is set to the receipt's day around the store and then put back to the fixture's
    // 2024-03-15, so later steps in the test still see that day.
    SetDay(QDate::fromString(day, "yyyy-MM-dd"));
    // Only slots 0, 3, 6, 10 and 18 are filled; the tests read slot 10 back in grid column 2, slot
    // 18 in column 7 and slot 6 in column 8.
    consignment::ReceiptTexts t;
    t[0] = "베로탄물류";
    t[3] = "대한통운";
    t[6] = fare;
    t[10] = shipper;
    t[18] = mark;
    const qint64 id = consignment::StoreReceipt(*gCompanyDb, 0, t, day);
    SetDay(QDate(2024, 3, 15));
    return id;
  }
  frm수탁증내역* Open() {
    auto* w = ui::Forms::Get<frm수탁증내역>();
    w->resize(1000, 500);
    w->Show();
    QCoreApplication::processEvents();
    return w;
  }
  // Reads column 2 of rows 1 through MaxRows, so an empty list means the grid has no rows.
  static QStringList Shippers(frm수탁증내역* w) {
    QStringList out;
    for (int r = 1; r <= w->sp->MaxRows(); ++r) out << w->sp->GetText(2, r);
    return out;
  }
  // The modifier decides the selection: none selects one row, Control adds a row and Shift extends
  // a range. ASSERT_TRUE here ends only this helper, not the test.
  static void Click(frm수탁증내역* w, int row, Qt::KeyboardModifiers keys) {
    QPoint local;
    QWidget* under = testing_support::UnderCell(*w->sp, 2, row, &local);
    ASSERT_TRUE(under);
    QTest::mouseClick(under, Qt::LeftButton, keys, local);
  }
};

// The 2024-02-29 receipt falls before the default start of 2024-03-01. The two 2024-03-02 receipts
// keep their store order by id, so 나중 comes before 둘째. The fare total is 2,000 + 1,000 + 500 =
// 3,500, which shows that "1,000" with its comma is read as a number.
TEST_P(History, ListsThePeriodInDayAndIdOrderWithTheFaresTotal) {
  Keep("2024-03-02", "나중", "1,000", "후불");
  Keep("2024-03-01", "첫째", "2000", "선불");
  Keep("2024-03-02", "둘째", "500");
  Keep("2024-02-29", "지난달", "9000");
  frm수탁증내역* w = Open();
  EXPECT_EQ(w->sp->MaxRows(), 0);  // nothing is read before 조회
  EXPECT_EQ(w->fndEday[0]->Value(), QDate(2024, 3, 1));
  EXPECT_EQ(w->fndEday[1]->Value(), QDate(2024, 3, 15));
  QTest::mouseClick(w->버튼배열[0]->isButton1(), Qt::LeftButton);
  EXPECT_EQ(Shippers(w), (QStringList{"첫째", "나중", "둘째"}));
  EXPECT_EQ(w->sp->GetText(7, 2), "후불");
  EXPECT_EQ(w->sp->GetText(8, 1), "2,000");
  EXPECT_EQ(w->spb->GetText(8, 1), "3,500");
  EXPECT_EQ(w->spb->GetText(9, 1), "");
  EXPECT_TRUE(w->sp->ColHidden(9));
  // A start later than the end yields no rows.
  w->fndEday[0]->SetValue(QDate(2024, 3, 10));
  w->fndEday[1]->SetValue(QDate(2024, 3, 1));
  w->LoadReceiptHistory();
  EXPECT_EQ(w->sp->MaxRows(), 0);
}

TEST_P(History, DeletesEverySelectedRowAfterAskingAndNothingOnNo) {
  for (const char* name : {"가", "나", "다", "라", "마", "바"}) Keep("2024-03-05", name, "100");
  frm수탁증내역* w = Open();
  w->LoadReceiptHistory();
  // With no row selected, only a notice is shown and nothing is asked.
  w->DeleteSelectedReceipts();
  EXPECT_EQ(dialogs.Texts(), QStringList{"선택하신 내용이 없습니다."});

  Click(w, 1, Qt::NoModifier);
  Click(w, 3, Qt::ControlModifier);
  // Rows 1 and 3 are selected, so the question counts 2; answering No leaves all six rows in
  // Sutag.
  dialogs.msgAnswers = {ui::vbNo};
  dialogs.shown.clear();
  QTest::mouseClick(w->버튼배열[2]->isButton1(), Qt::LeftButton);
  EXPECT_EQ(dialogs.Texts(), QStringList{"선택하신 2건의 자료를 삭제하시겠습니까?"});
  EXPECT_EQ(Count("select count(*) from Sutag"), 6);

  dialogs.msgAnswers = {ui::vbYes};
  // Yes removes 가 and 다, and the list is read again.
  w->DeleteSelectedReceipts();
  EXPECT_EQ(Shippers(w), (QStringList{"나", "라", "마", "바"}));

  // A Shift range counts and deletes every row in it.
  Click(w, 1, Qt::NoModifier);
  // The range from row 1 to row 3 covers 나, 라 and 마, leaving only 바.
  Click(w, 3, Qt::ShiftModifier);
  dialogs.msgAnswers = {ui::vbYes};
  dialogs.shown.clear();
  w->DeleteSelectedReceipts();
  EXPECT_EQ(dialogs.Texts(), QStringList{"선택하신 3건의 자료를 삭제하시겠습니까?"});
  EXPECT_EQ(Shippers(w), QStringList{"바"});
}

TEST_P(History, ADoubleClickReopensTheReceiptWhosePrintUpdatesItsRow) {
  const qint64 first = Keep("2024-03-04", "화주갑", "3000");
  Keep("2024-03-05", "화주을", "4000", "후불");
  frm수탁증내역* w = Open();
  w->LoadReceiptHistory();
  QString date, fare, sel, prepaid, postpaid;
  // The callback runs once the popup appears, while the double-click is still being handled. It
  // records what the popup shows, changes the shipper at (3, 9) and presses buttons 0 and 1. The
  // checks that follow show the same receipt updated in place and the popup closed.
  testing_support::WhenShown<pop수탁증>([&](pop수탁증* p) {
    date = p->tsp->GetText(6, 1);
    fare = p->tsp->GetText(3, 7);
    sel = p->txtSel->text();
    prepaid = p->tsp->GetText(6, 13);
    postpaid = p->tsp->GetText(6, 14);
    p->tsp->SetText(3, 9, "화주병");
    p->버튼배열_Click(0);
    p->버튼배열_Click(1);
  });
  ASSERT_TRUE(testing_support::DoubleClickCell(*w->sp, 2, 1));
  EXPECT_EQ(date, "2024-03-04");
  EXPECT_EQ(fare, "3000");
  EXPECT_EQ(sel, QString::number(first));
  EXPECT_NE(prepaid, "1");  // kept without a mark, reopened without one
  EXPECT_NE(postpaid, "1");
  EXPECT_EQ(Count("select count(*) from Sutag"), 2);
  EXPECT_EQ(At("select Dates from Sutag where ID = ?", {first}).text(), "2024-03-04");
  EXPECT_EQ(Shippers(w), (QStringList{"화주병", "화주을"}));  // read again after the popup closed
  // Row 0 is the heading, so no popup is opened.
  w->ReprintReceipt(0);  // the heading row
  EXPECT_EQ(ui::Forms::FindLoaded<pop수탁증>(), nullptr);
}

// On the PostgreSQL run, every test is skipped by the fixture when no server is available.
INSTANTIATE_TEST_SUITE_P(Engines, History, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
