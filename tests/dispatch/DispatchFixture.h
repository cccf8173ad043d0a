#pragma once
// A company database and a central catalog on one engine, signed in as "kim" of company "C01" on
// workstation 0f1e...; the clock stands at 2024-03-15 10:00.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "dispatch/DispatchRecord.h"
#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/TestDatabases.h"

namespace dispatch_test {

using testing_support::TestDatabases;
using testing_support::TestEngine;

inline const QString kWorkstation = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
inline const QString kProvisional = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

// A trip as an entry makes it: a client, a vehicle, a route and goods, both amounts.
inline DispatchRecord Trip(const QString& date = "2024-03-15") {
  DispatchRecord r;
  r.날짜 = date;
  r.매출처 = "대한물류";
  r.매입처 = "";
  r.차량번호 = "서울12가3456";
  r.상차지 = "부산";
  r.하차지 = "서울";
  r.품목 = "철강";
  r.매출금액 = "150000";
  r.매입금액 = "120000";
  r.입력자 = "김배차";
  return r;
}

class DispatchDb {
 protected:
  bool SetUpDb(TestEngine engine) {
    if (engine == TestEngine::PostgreSQL && !testing_support::PostgresAvailable()) return false;
    dbs = std::make_unique<TestDatabases>(engine);
    companyDescription = dbs->Create("company");
    gCompanyDb = db::Connection::Open(companyDescription);
    CreateCatalog(*gCompanyDb, "company");
    gCentralDb = db::Connection::Open(dbs->Create("central"));
    CreateCatalog(*gCentralDb, "central");
    gLoginId = "kim";
    gUserName = QStringLiteral("김배차");
    gCompanyId = "C01";
    gWorkstationId = kWorkstation;
    sys::SetClock([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    return true;
  }
  void TearDownDb() {
    sys::SetClock({});
    gCompanyDb.reset();
    gCentralDb.reset();
    gLoginId.clear();
    gUserName.clear();
    gCompanyId.clear();
    gWorkstationId = QString();
    dbs.reset();
  }
  // Every right of the screens of this subsystem for the signed-in user.
  void GrantAll() {
    for (const char* menu : {"frm배차일보", "frm거래대금처리"})
      gCompanyDb->Execute("insert into 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력) values (?, ?, 1, 1, 1, 1)",
                          {gLoginId, QString::fromUtf8(menu)});
  }
  db::Value At(const QString& sql, const QVariantList& p = {}) { return gCompanyDb->Scalar(sql, p); }
  int Count(const QString& sql, const QVariantList& p = {}) { return static_cast<int>(At(sql, p).num()); }
  // The follow-ups of dispatch saves that nobody has written yet.
  int PendingFollowUps() { return Count("select count(*) from 배차후속 where 반영 < 순번"); }

  std::unique_ptr<TestDatabases> dbs;
  QString companyDescription;
};

}  // namespace dispatch_test
