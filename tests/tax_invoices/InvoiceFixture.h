#pragma once
// A registered member company on the engine under test, signed in as its first account "boss" (every
// right of the catalogue it was provisioned with), its main window up with the screens the program
// registers, and the paper tax-invoice screen opened by the main window's command 1301. The clock stands
// on 2024-03-15; the company's default entity carries business details; a client, a forwarder and two
// vehicles are registered.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/ProgramScreens.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "shell/Database.h"
#include "shell/Provision.h"
#include "shell/SharedState.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"
#include "tax_invoices/PaperForm.h"
#include "tax_invoices/frm세금계산서.h"
#include "users_company/CompanyFixture.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tax_test {

using testing_support::TestEngine;
using namespace tax::form;

class CompanyCatalogs : public users_test::CompanyFixture {
 protected:
  void SetUp() override {
    CompanyFixture::SetUp();
    if (IsSkipped()) return;
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    gSettingsPath = QDir(home.path()).filePath("Setting.ini");
    sys::SetClock([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    gCompanyDb->Execute(
        "update 주선사정보 set 사업자번호 = '1048612345', 사업자명 = '한빛물류(주)', 대표자명 = '김한빛', 주소1 = "
        "'서울 중구 세종대로 1', 업태 = '운수', 종목 = '화물주선' where 기본사용자 = 1");
    gCompanyDb->Execute(
        "insert into 거래처정보 (거래처명, 사업자번호, 사업자명, 대표자명, 업태, 종목, 사업장주소1, 사업장주소2, 담당자명, "
        "이메일주소, 거래처구분) values ('대성상사', '2208100001', '대성상사(주)', '박대성', '도매', '철강', '인천 남동구', "
        "'논현동 1', '이담당', 'lee@daesung.kr', 0)");
    gCompanyDb->Execute(
        "insert into 거래처정보 (거래처명, 사업자명, 거래처구분) values ('동방주선', '', 1)");
    gCompanyDb->Execute(
        "insert into 차량정보 (차량번호, 기사명, 사업자번호, 사업자명, 대표자명, 업태, 종목, 주소번, 이메일주소, 차량구분) "
        "values ('경기12가3456', '최기사', '123456789', '최운송', '최기사', '운수', '화물', '수원시 팔달구', "
        "'choi@truck.kr', 0)");
    gCompanyDb->Execute("insert into 차량정보 (차량번호, 사업자명, 차량구분) values ('서울99바9999', '', 1)");
  }
  void TearDown() override {
    gSettingsPath.clear();
    sys::SetClock({});
    qunsetenv("VEROTAN_HOME");
    CompanyFixture::TearDown();
  }
  void Dispatch(const QString& date, const QString& sales, qint64 salesAmount, const QString& purchase,
                const QString& vehicle, qint64 purchaseAmount, qint64 commission = 0, qint64 storage = 0) {
    static int n = 0;
    gCompanyDb->Execute(
        "insert into 배차일보 (일련번호, 날짜, 매출처, 매입처, 차량번호, 매출금액, 매입금액, 수수료, 보관료) values (?, ?, ?, "
        "?, ?, ?, ?, ?, ?)",
        {QString("20240301-%1").arg(++n, 4, 10, QChar('0')), date, sales, purchase, vehicle, salesAmount,
         purchaseAmount, commission, storage});
  }

  QTemporaryDir home;
};

class InvoiceScreen : public CompanyCatalogs {
 protected:
  void SetUp() override {
    CompanyCatalogs::SetUp();
    if (IsSkipped()) return;
    RegisterProgramScreens();
    main = new frmMain();
    main->endProgram = [] {};
    main->Load();
    main->resize(1500, 950);
    main->show();
    gFormLoading = false;
    QCoreApplication::processEvents();
    main->CommandBars_Execute(1301);
    QCoreApplication::processEvents();
    w = ui::Forms::FindLoaded<frm세금계산서>();
    ASSERT_NE(w, nullptr);
  }
  void TearDown() override {
    ui::Forms::UnloadAll();
    delete main;
    main = nullptr;
    gOpenFirstWindow = nullptr;
    CompanyCatalogs::TearDown();
  }
  // A click on a button of the screen's button array.
  void Press(int index) {
    QTest::mouseClick(w->버튼배열[index]->isButton1(), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  QString At(tax::form::Cell c) const { return w->tsp->GetText(c.col, c.row); }
  void Put(tax::form::Cell c, const QString& text) { w->tsp->SetText(c.col, c.row, text); }
  // The digits of a row-9 box range, blanks as '.', e.g. "....1234500".
  QString Boxes(int first, int count) const {
    QString s;
    for (int c = first; c < first + count; ++c) {
      const QString t = w->tsp->GetText(c, kDigitRow);
      s += t.isEmpty() ? QString(".") : t;
    }
    return s;
  }
  // Totals as UpdateInvoiceTotals leaves them, written straight into the boxes.
  void PutTotals(qint64 supply, qint64 tax) {
    const tax::DigitBoxes s = tax::SpreadIntoBoxes(double(supply), tax::kSupplyBoxes);
    const tax::DigitBoxes t = tax::SpreadIntoBoxes(double(tax), tax::kTaxBoxes);
    for (int i = 0; i < tax::kSupplyBoxes; ++i) w->tsp->SetText(kSupplyFirstCol + i, kDigitRow, s.boxes[i]);
    for (int i = 0; i < tax::kTaxBoxes; ++i) w->tsp->SetText(kTaxFirstCol + i, kDigitRow, t.boxes[i]);
    w->tsp->SetText(kBlankCount.col, kBlankCount.row, QString::number(tax::BlankCount(double(supply))));
  }
  // A 매출 invoice to 대성상사 with one line.
  void FillSalesInvoice(qint64 price = 1000000) {
    Put(kBuyer.number, "2208100001");
    Put(kBuyer.name, "대성상사(주)");
    Put(kBuyer.representative, "박대성");
    Put(kBuyer.address, "인천 남동구 논현동 1");
    Put({kLineMonthCol, LineRow(1)}, "03");
    Put({kLineDayCol, LineRow(1)}, "10");
    Put({kLineItemCol, LineRow(1)}, "운송료");
    Put({kLineQtyCol, LineRow(1)}, "1");
    Put({kLinePriceCol, LineRow(1)}, QString::number(price));
    Put(kPerson, "이담당");
    Put(kEmail, "lee@daesung.kr");
    PutTotals(price, price / 10);
  }
  int ListRowOf(qint64 id) const {
    for (int r = 1; r <= w->sp->MaxRows(); ++r)
      if (w->sp->GetText(13, r) == QString::number(id)) return r;
    return 0;
  }

  frmMain* main = nullptr;
  frm세금계산서* w = nullptr;
};

}  // namespace tax_test
