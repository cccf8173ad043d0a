#pragma once
// The period report screens as a user reaches them: a registered member company on the engine under
// test with its first user signed in (every right of the provisioned catalogue), the program's screens
// registered, the main window shown and the screens opened through its commands, the clock at a fixed
// day. Rows are written as the program's own saves leave them.
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/ProgramScreens.h"
#include "clients_vehicles/Clients.h"
#include "clients_vehicles/Vehicles.h"
#include "controls/OptionArray.h"
#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "dispatch/DispatchStore.h"
#include "platform/grid/Spread.h"
#include "platform/print/Printer.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "printing/GridPrintPreview.h"
#include "printing/pop인쇄미리보기.h"
#include "receipts_payments/ReceiptsPayments.h"
#include "receipts_payments/ReportFrame.h"
#include "shell/Helpers.h"
#include "shell/SearchList.h"
#include "shell/frmMain.h"
#include "support/ShownMainWindow.h"
#include "users_company/CompanyFixture.h"

namespace report_test {

class ReportScreens : public users_test::CompanyFixture {
 protected:
  void SetUp() override {
    CompanyFixture::SetUp();
    if (IsSkipped()) return;
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    gSettingsPath = home.filePath("Setting.ini");
    sys::SetClock([] { return QDateTime(QDate(2024, 5, 31), QTime(10, 0)); });
    RegisterProgramScreens();
    main = testing_support::ShowMainWindow(1400, 900);
  }
  void TearDown() override {
    if (IsSkipped()) return;
    HideSearchList(nullptr);
    ui::Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete main;
    main = nullptr;
    gTransportClientView.clear();
    gTransportForwarderView.clear();
    gTransportVehicleView.clear();
    gTransportOtherView.clear();
    gPrintGrid = nullptr;
    sys::SetClock({});
    gSettingsPath.clear();
    qunsetenv("VEROTAN_HOME");
    CompanyFixture::TearDown();
  }

  template <class T>
  T* Open(int command) {
    main->CommandBars_Execute(command);
    QCoreApplication::processEvents();
    return dynamic_cast<T*>(FrontScreen());
  }
  ui::Form* FrontScreen() const {
    QMdiSubWindow* sub = main->ClientArea()->activeSubWindow();
    return sub ? dynamic_cast<ui::Form*>(sub->widget()) : nullptr;
  }

  // Parties and rows as the registration screens and the program's saves write them.
  void Client(const QString& name, int kind, const QString& bank = {}, const QString& holder = {},
              const QString& account = {}) {
    clients::ClientRecord c;
    c.거래처명 = name;
    c.거래처구분 = kind;
    c.은행명 = bank;
    c.예금주 = holder;
    c.계좌번호 = account;
    clients::InsertClient(*gCompanyDb, c, "2024-01-01");
  }
  void Vehicle(const QString& plate, int kind) {
    vehicles::VehicleRecord v;
    v.차량번호 = plate;
    v.차량구분 = kind;
    vehicles::InsertVehicle(*gCompanyDb, v, "2024-01-01");
  }
  // A trip as the daily dispatch report saves it.
  void Trip(const QString& date, const QString& sales, const QString& purchase, const QString& vehicle,
            qint64 salesAmount, qint64 purchaseAmount, qint64 fee = 0, qint64 storage = 0,
            const std::function<void(DispatchRecord&)>& more = {}) {
    dispatch::SaveInput in;
    in.record.날짜 = date;
    in.record.매출처 = sales;
    in.record.매입처 = purchase;
    in.record.차량번호 = vehicle;
    in.record.매출금액 = QString::number(salesAmount);
    in.record.매입금액 = QString::number(purchaseAmount);
    in.record.수수료 = QString::number(fee);
    in.record.보관료 = QString::number(storage);
    if (more) more(in.record);
    dispatch::SaveDispatchRecord(*gCompanyDb, in, dispatch::SaveContext::Current());
  }
  qint64 Money(const QString& date, int kind, const QString& party, qint64 amount, const QString& memo = {},
               const QString& month = {}) {
    receipts::Entry e;
    e.date = date;
    e.month = month.isEmpty() ? date.left(7) : month;
    e.kind = kind;
    e.party = party;
    e.amount = amount;
    e.memo = memo;
    return receipts::SaveReceiptPayment(*gCompanyDb, e, "boss", "김담당");
  }

  static QStringList Row(const grid::Spread& g, int row, int from = 1, int to = -1) {
    QStringList cells;
    if (to < 0) to = g.MaxCols();
    for (int c = from; c <= to; ++c) cells << g.GetText(c, row);
    return cells;
  }
  static void SetPeriod(PeriodReportScreen* s, const QDate& from, const QDate& to) {
    s->fndEday[0]->SetValue(from);
    s->fndEday[1]->SetValue(to);
  }
  // Runs the steps inside the modal window that the next call opens, then lets the call return.
  template <class Steps>
  static void WhileModal(Steps steps) {
    QTimer::singleShot(0, [steps] { steps(); });
  }

  QTemporaryDir home;
  frmMain* main = nullptr;
};

}  // namespace report_test
