/*
 * Sets up, for each engine parameter, a throwaway company database and a central database, each
 * given its catalog, and points the shared globals gCompanyDb, gCentralDb, gLoginId and gCompanyId
 * at them for the login kim of company acme. The fixture grants 저장 and 삭제 on the client screen and
 * fixes the clock at 2026-03-15 10:00. Helpers insert client rows, open the screen, and read list
 * columns by their header tags. TearDown unloads the screens before it drops the connections and
 * the databases.
 */
#pragma once
// A signed-in company with its own database and the central catalog, on either engine, and the client
// screen loaded on it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>

#include "clients_vehicles/frm거래처등록.h"
#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

namespace testing_support {

class ClientFixture : public testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    // The PostgreSQL run is skipped, not failed, when no server answers; the SQLite run is never
    // skipped here.
    if (GetParam() == TestEngine::PostgreSQL && !PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL server";
    dbs = std::make_unique<TestDatabases>(GetParam());
    companyDescription = dbs->Create("company");
    gCompanyDb = db::Connection::Open(companyDescription);
    CreateCatalog(*gCompanyDb, "company");
    gCentralDb = db::Connection::Open(dbs->Create("central"));
    CreateCatalog(*gCentralDb, "central");
    gLoginId = "kim";
    gCompanyId = "acme";
    Grant("저장");
    Grant("삭제");
    // The clock is fixed so that dates the screen writes, such as 설치일자 on save, compare against a
    // known day.
    sys::SetClock([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); });
  }
  void TearDown() override {
    // Screens are unloaded and their pending events run while the connections still exist; the
    // globals and databases go afterwards.
    ui::Forms::UnloadAll();
    QCoreApplication::processEvents();
    sys::SetClock({});
    gCompanyDb.reset();
    gCentralDb.reset();
    gLoginId.clear();
    gCompanyId.clear();
    gTransportClientView.clear();
    gTransportForwarderView.clear();
    dbs.reset();
  }
  void Grant(const char* action, const char* screen = "frm거래처등록") {
    gCompanyDb->Execute(QString("insert into 메뉴권한설정 (아이디, 메뉴아이디, %1) values ('kim', ?, 1)")
                            .arg(QString::fromUtf8(action)),
                        {QString::fromUtf8(screen)});
  }
  void AddClient(const QString& name, QVariant kind = 0, const QString& business = {}, QVariant app = 0,
                 QVariant registered = "2025-01-02") {
    gCompanyDb->Execute(
        "insert into 거래처정보 (거래처명, 거래처구분, 사업자번호, 화주사용여부, 설치일자, 전화번호) values (?, ?, ?, ?, ?, '02-111-2222')",
        {name, kind, business, app, registered});
  }
  frm거래처등록* OpenScreen() {
    auto* s = ui::Forms::Get<frm거래처등록>();
    s->resize(1400, 800);
    s->Show();
    QCoreApplication::processEvents();
    return s;
  }
  // The list column of an item number, by the header tags.
  static int ColumnOf(grid::Spread* sp, int item) {
    // Row 0 is the header, whose cell tags hold item numbers, so an item is found even after
    // columns are moved; 0 comes back when no tag matches, and ListItem then reads column 0.
    for (int c = 1; c <= sp->MaxCols(); ++c)
      if (sp->CellTag(c, 0) == QString::number(item)) return c;
    return 0;
  }
  static QStringList ListItem(grid::Spread* sp, int item) {
    QStringList out;
    const int c = ColumnOf(sp, item);
    for (int r = 1; r <= sp->MaxRows(); ++r) out << sp->GetText(c, r);
    return out;
  }
  QString Scalar(const QString& sql, const QVariantList& params = {}) { return gCompanyDb->Scalar(sql, params).text(); }

  std::unique_ptr<TestDatabases> dbs;
  QString companyDescription;
  ScriptedDialogs dialogs;
};

}  // namespace testing_support
