/*
 * Sets up each statement test on top of the company fixture with a temporary home and settings
 * file, a clock fixed at 2024-03-15 10:00, the program's screens registered and the client 대한물산
 * added; TearDown undoes these in reverse. Tests save trips with Save, may settle them, and add
 * print layouts with Layout. Open must come before Choose, PickClient, Row and Totals, since those
 * read the opened form f. The main window is made on the first Open and reused, so a second Open
 * runs command 1201 again on the same window.
 */
#pragma once
// The statement screen as command 1201 of the main window opens it, on a provisioned member company
// (its first user "boss" with every right, the default entity "한빛물류") with a second client, on a
// fixed day; dispatch records as the daily report saves them.
#include <QComboBox>
#include <QTest>

#include "app/ProgramScreens.h"
#include "clients_vehicles/Clients.h"
#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "platform/text/Text.h"
#include "dispatch/DispatchStore.h"
#include "platform/sys/Sys.h"
#include "shell/Helpers.h"
#include "shell/frmMain.h"
#include "statements/frm거래명세서.h"
#include "support/ShownMainWindow.h"
#include "transport/Settlement.h"
#include "users_company/CompanyFixture.h"

namespace statements_test {

using testing_support::TestEngine;

// One dispatch record to save: the amounts start at zero and are stored as decimal text, and date
// is a yyyy-MM-dd day such as 2024-03-01.
struct Trip {
  QString date, client;
  qint64 sales = 0, purchase = 0, fee = 0;
  QString weight;
};

class StatementFixture : public users_test::CompanyFixture {
 protected:
  void SetUp() override {
    CompanyFixture::SetUp();
    if (IsSkipped()) return;
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    gSettingsPath = home.filePath("Setting.ini");
    sys::SetClock([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    RegisterProgramScreens();
    clients::ClientRecord other;
    other.거래처명 = QStringLiteral("대한물산");
    clients::InsertClient(*gCompanyDb, other, "2024-03-01");
  }
  // Forms are unloaded and their deferred deletions flushed before the main window is deleted; the
  // clock goes back to its default through an empty function.
  void TearDown() override {
    ui::Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete main;
    main = nullptr;
    sys::SetClock({});
    gSettingsPath.clear();
    qunsetenv("VEROTAN_HOME");
    CompanyFixture::TearDown();
  }
  // Every trip is bought from 대한물산 and loaded at 부산항, and is saved by boss at 09:00 of the fixed
  // day; the new record's key is returned for Settle.
  QString Save(const Trip& t) {
    dispatch::SaveInput in;
    in.record.날짜 = t.date;
    in.record.매출처 = t.client;
    in.record.매입처 = QStringLiteral("대한물산");
    in.record.상차지 = QStringLiteral("부산항");
    in.record.매출금액 = QString::number(t.sales);
    in.record.매입금액 = QString::number(t.purchase);
    in.record.수수료 = QString::number(t.fee);
    in.record.중량 = t.weight;
    return dispatch::SaveDispatchRecord(*gCompanyDb, in, {"0f0e0d0c0b0a09080706050403020100", "boss", "사장", "2024-03-15 09:00:00"})
        .key;
  }
  void Settle(const QString& client, const QString& key, qint64 amount) {
    transport::Settle(*gCompanyDb, client, {key}, {"2024-03-10", amount, "", ""}, "boss", "사장");
  }
  void Layout(const QString& user, const QString& title, const QString& order, const QString& widths) {
    gCompanyDb->Execute("insert into 출력폼 (사용자, 구분, 제목, 순서배열, 길이배열) values (?, '거래명세서', ?, ?, ?)",
                        {user, title, order, widths});
  }
  // Returns null when command 1201 left no loaded statement form.
  frm거래명세서* Open() {
    if (!main) main = testing_support::ShowMainWindow(1400, 900);
    main->CommandBars_Execute(1201);
    QCoreApplication::processEvents();
    f = ui::Forms::FindLoaded<frm거래명세서>();
    return f;
  }
  // A layout title that is not listed gives index -1, which leaves the box with no selection.
  void Choose(const QString& layout) { f->cboReport->setCurrentIndex(f->cboReport->findText(layout)); }
  // Picks the client from its search list as a user does: typed, then Enter.
  void PickClient(const QString& name) {
    f->compname->MyText1->setFocus();
    f->compname->SetText(name);
    QTest::keyClick(f->compname->MyText1, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  QStringList Row(int row) const {
    QStringList cells;
    for (int c = 1; c <= f->sp->MaxCols(); ++c) cells << f->sp->GetText(c, row);
    return cells;
  }
  QStringList Totals() const {
    QStringList cells;
    for (int c = 1; c <= f->spb->MaxCols(); ++c) cells << f->spb->GetText(c, 1);
    return cells;
  }

  QTemporaryDir home;
  frmMain* main = nullptr;
  frm거래명세서* f = nullptr;
};

}  // namespace statements_test
