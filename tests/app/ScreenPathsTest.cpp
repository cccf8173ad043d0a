// Paths from screen to screen as the shipped program wires them, opened through the main window's menu
// commands on the demo company, with keys and clicks sent to the widgets as a user's are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "ShippedProgram.h"
#include "clients_vehicles/Clients.h"
#include "clients_vehicles/frm거래처등록.h"
#include "controls/rTextBox.h"
#include "dispatch/DispatchStore.h"
#include "freight_entry/pop매출처별품목.h"
#include "freight_entry/pop발지착지.h"
#include "freight_entry/frm화물정보입력.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MyText.h"
#include "shell/SearchList.h"
#include "shipper_orders/frm화주오더등록.h"
#include "support/GridMouse.h"
#include "support/LoadedMachine.h"
#include "support/ModalWindows.h"
#include "support/Typing.h"
#include "transport/frm운송현황.h"

namespace app_test {
namespace {

// Fixture that adds, on top of the signed-in program, a forwarder client and one trip dated today,
// so that client double-clicks and party searches each have a row to list.
class ScreenPaths : public ShippedProgram {
 protected:
  void SetUp() override {
    ShippedProgram::SetUp();
    // If the base sign-in hit a fatal assertion, main and the company data may be missing, so
    // nothing more is set up.
    if (HasFatalFailure()) return;
    clients::ClientRecord forwarder;
    forwarder.거래처명 = QStringLiteral("한빛주선");
    forwarder.거래처구분 = 1;
    clients::InsertClient(*gCompanyDb, forwarder, sys::Today().toString("yyyy-MM-dd"));
    // A trip of this month, as the daily dispatch report saves it: for the demo shipper, carried by the
    // forwarder, with its goods name.
    dispatch::SaveInput trip;
    // Dated today, so the trip falls inside the month range that the transport view starts with
    // (from the 1st of the current month).
    trip.record.날짜 = sys::Today().toString("yyyy-MM-dd");
    // The demo account's own name as the sales party, so double-clicking the shipper's row lists
    // this trip.
    trip.record.매출처 = gUserName;
    trip.record.매입처 = QStringLiteral("한빛주선");
    trip.record.상차지 = QStringLiteral("서울 중구");
    trip.record.하차지 = QStringLiteral("부산 해운대구");
    trip.record.품목 = QStringLiteral("철근");
    trip.record.매출금액 = "110000";
    trip.record.매입금액 = "90000";
    dispatch::SaveDispatchRecord(*gCompanyDb, trip, dispatch::SaveContext::Current());
    // Key and mouse tests need the main window active. Clearing the recorded dialogs afterwards
    // leaves out the sign-in's messages, so later "no dialog" checks see only what the test
    // caused.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main, testing_support::kPatienceMs));
    dialogs.shown.clear();
  }

  // Runs a menu command and casts the screen now in front of the client area. The result is null
  // when nothing opened there or a different screen is in front, so callers assert on it.
  template <class T>
  T* Open(int command) {
    main->CommandBars_Execute(command);
    QCoreApplication::processEvents();
    return dynamic_cast<T*>(FrontScreen());
  }
  // Scans every cell with 1-based rows and columns and returns the first row where any column
  // equals name. It returns 0 when no row matches, which callers reject with ASSERT_GT.
  static int ClientRow(frm거래처등록* s, const QString& name) {
    for (int r = 1; r <= s->sp->MaxRows(); ++r)
      for (int c = 1; c <= s->sp->MaxCols(); ++c)
        if (s->sp->GetText(c, r) == name) return r;
    return 0;
  }
  static QWidget* Focused() { return QApplication::focusWidget(); }
};

TEST_F(ScreenPaths, AClientsDoubleClickListsItsTransportsInTheRealTransportWindow) {
  auto* clientsScreen = Open<frm거래처등록>(1002);
  ASSERT_NE(clientsScreen, nullptr);
  const int shipperRow = ClientRow(clientsScreen, gUserName);
  ASSERT_GT(shipperRow, 0);
  ASSERT_TRUE(testing_support::DoubleClickCell(*clientsScreen->sp, 1, shipperRow));
  QCoreApplication::processEvents();

  // The double-click returns nothing; the view it opened is read from the shared client-view
  // pointer.
  auto* view = dynamic_cast<frm운송현황*>(gTransportClientView.data());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Caption(), "거래처운송내역");
  EXPECT_EQ(FrontScreen(), view);
  EXPECT_EQ(view->compname->Text(), gUserName);
  const QDate today = sys::Today();
  EXPECT_EQ(view->fndEday[0]->Value(), QDate(today.year(), today.month(), 1));
  // The search ran at once: the trip is listed, the party's totals stand beside it, no look-up list.
  ASSERT_EQ(view->sp->MaxRows(), 1);
  EXPECT_GT(view->sp1->MaxRows(), 0);
  EXPECT_FALSE(view->lstCode->isVisible());
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join(" | ").toStdString();

  // One client view at a time; a forwarder opens a window of its own each time.
  main->CommandBars_Execute(1002);
  ASSERT_TRUE(testing_support::DoubleClickCell(*clientsScreen->sp, 1, shipperRow));
  EXPECT_EQ(gTransportClientView.data(), view);
  // Starts null. On the second pass it holds the first forwarder window, so each window opened
  // must differ from the previous one.
  QPointer<frm운송현황> forwarder;
  for (int i = 0; i < 2; ++i) {
    main->CommandBars_Execute(1002);
    const int row = ClientRow(clientsScreen, QStringLiteral("한빛주선"));
    ASSERT_GT(row, 0);
    ASSERT_TRUE(testing_support::DoubleClickCell(*clientsScreen->sp, 1, row));
    auto* opened = dynamic_cast<frm운송현황*>(gTransportForwarderView.data());
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, forwarder.data());
    EXPECT_EQ(opened->Caption(), "주선사운송내역");
    // One row, because the trip's purchase party is this forwarder.
    EXPECT_EQ(opened->sp->MaxRows(), 1);
    forwarder = opened;
  }
}

TEST_F(ScreenPaths, TheTransportPartyBoxTakesItsListByEnterAndByTheMouse) {
  auto* view = Open<frm운송현황>(1101);
  ASSERT_NE(view, nullptr);
  view->chk전체->setChecked(false);
  QLineEdit* box = view->compname->MyText1;
  box->setFocus();
  ASSERT_EQ(Focused(), box);

  // "한빛" matches only the forwarder added in SetUp, hence one list entry. Down then Return takes
  // it.
  testing_support::TypeText(box, QStringLiteral("한빛"));
  ASSERT_TRUE(view->lstCode->isVisible());
  ASSERT_EQ(view->lstCode->count(), 1);
  QTest::keyClick(box, Qt::Key_Down);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(view->compname->Text(), "한빛주선");
  EXPECT_FALSE(view->lstCode->isVisible());
  EXPECT_NE(Focused(), box) << "Enter moves on to the next input";
  EXPECT_EQ(view->sp->MaxRows(), 1) << "the choice lists the party's transports";
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join(" | ").toStdString();

  // Pressing on the empty box offers every party; a click on a row takes it as Enter does.
  view->compname->SetText("");
  view->sp->SetMaxRows(0);
  box->setFocus();
  QTest::mouseClick(box, Qt::LeftButton);
  ASSERT_TRUE(view->lstCode->isVisible());
  int row = -1;
  // The row is found by its text, since the list order is not fixed; the last match wins.
  for (int i = 0; i < view->lstCode->count(); ++i)
    if (view->lstCode->item(i)->text() == gUserName) row = i;
  ASSERT_GE(row, 0);
  const QPoint at = view->lstCode->visualItemRect(view->lstCode->item(row)).center();
  QTest::mouseMove(view->lstCode->viewport(), at);
  QTest::mouseClick(view->lstCode->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(view->compname->Text(), gUserName);
  EXPECT_FALSE(view->lstCode->isVisible());
  EXPECT_EQ(view->sp->MaxRows(), 1);
}

TEST_F(ScreenPaths, TheBrokersOrderScreenOpensTheGoodsNamesWhichEscapeCloses) {
  auto* entry = Open<frm화물정보입력>(1801);
  ASSERT_NE(entry, nullptr) << "command 1801 opens the broker's order entry";
  bool listed = false;
  // The handler is registered before the button click that shows the popup. It checks the popup's
  // contents and closes it with Escape.
  testing_support::WhenShown<pop매출처별품목>([&](pop매출처별품목* popup) {
    // The single goods name is the 품목 of the trip saved in SetUp.
    listed = popup->sp->MaxRows() == 1 && popup->sp->GetText(1, 1) == QStringLiteral("철근");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  entry->버튼배열_Click(11);
  EXPECT_TRUE(listed);
  EXPECT_EQ(ui::Forms::FindLoaded<pop매출처별품목>(), nullptr);
}

TEST_F(ScreenPaths, TheShipperOrderScreenOpensTheGoodsNamesToo) {
  // No command is run: the shipper order screen is already loaded by the sign-in.
  auto* shipper = ui::Forms::FindLoaded<frm화주오더등록>();
  ASSERT_NE(shipper, nullptr);
  bool shown = false;
  testing_support::WhenShown<pop매출처별품목>([&](pop매출처별품목* popup) {
    shown = popup->sp->MaxRows() == 1;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  shipper->버튼배열_Click(11);
  EXPECT_TRUE(shown);
  EXPECT_EQ(ui::Forms::FindLoaded<pop매출처별품목>(), nullptr);
}

TEST_F(ScreenPaths, EscapeInThePlacePickerEmptiesTheEntryScreensPlace) {
  auto* entry = Open<frm화물정보입력>(1801);
  ASSERT_NE(entry, nullptr);
  entry->상차지->SetText(QStringLiteral("서울"));
  // The picker is built directly rather than through the entry screen, with 상차지 filled beforehand
  // so that emptying it can be seen.
  auto* picker = new pop발지착지();
  picker->vGubun = QStringLiteral("발지");
  picker->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(picker, testing_support::kPatienceMs));
  QWidget* focused = Focused();
  ASSERT_NE(focused, nullptr);
  ASSERT_TRUE(focused == picker || picker->isAncestorOf(focused));
  // Escape may delete the picker, so a guarded pointer is used. Afterwards either deletion or an
  // unloaded form passes.
  QPointer<pop발지착지> guard(picker);
  QTest::keyClick(focused, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_TRUE(guard.isNull() || !guard->IsLoaded());
  EXPECT_EQ(entry->상차지->Text(), "");
}

}  // namespace
}  // namespace app_test
