/*
 * Prepares the order entry screen tests on top of the catalogs the base fixture builds. SetUp
 * opens a separate vacs database on the same engine, signs in a broker and fills the shared
 * globals for company name, virtual account and workstation id. TearDown clears them again so no
 * test inherits another's sign-in or account. Tests seed 화물오더 rows with Order, open the screen
 * with Open, then read back either the stored row (Stored, OrderCount) or the grid (RowOf, Cell,
 * Listed). The grid helpers dereference screen, so Open must run before any of them.
 */
#pragma once
// The broker's order entry screen on fresh central, company and VACS catalogs, signed in as a broker of
// the company "acme" with a virtual account; orders are written straight into 화물오더.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>

#include "freight_entry/FreightOrder.h"
#include "freight_entry/OrderRows.h"
#include "freight_entry/frm화물정보입력.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/ListGrid.h"
#include "support/OrderCatalogs.h"
#include "support/ScriptedDialogs.h"

namespace entry_testing {

using testing_support::TestEngine;

// Fixed clock handed to the catalogs; saved times are expected as "2026-03-15 14:07:30" and dates
// are derived from it, so tomorrow is 2026-03-16.
inline const QDateTime kNow(QDate(2026, 3, 15), QTime(14, 7, 30));

class OrderEntryFixture : public testing_support::OrderCatalogs {
 protected:
  OrderEntryFixture() : OrderCatalogs(kNow) {}
  void SetUp() override {
    OrderCatalogs::SetUp();
    // When the base setup skipped the test, nothing else is prepared and the globals stay unset.
    if (IsSkipped()) return;
    // Created through the same dbs_ as the other catalogs, so the vacs tables live on the engine
    // of the current test instance.
    gVacsDb = db::Connection::Open(dbs_->Create("vacs"));
    CreateCatalog(*gVacsDb, "vacs");
    SignIn("broker1", QStringLiteral("김주선"), "010-2222-3333");
    gCompanyName = QStringLiteral("에이크미물류");
    gVirtualAccount = "56211000123456";
    gWorkstationId = QString("0f8fad5b-d9cb-469f-a165-70867728950e");
  }
  void TearDown() override {
    OrderCatalogs::TearDown();
    // The vacs connection goes after the base teardown; tests that reset it themselves leave
    // nothing here to drop.
    gVacsDb.reset();
    gCompanyName.clear();
    gVirtualAccount.clear();
    gWorkstationId = QString();
  }
  // Inserts a minimal row whose record and modify times are both `recorded` and whose loading and
  // unloading requests are both `loading`; `more` replaces any of these columns or adds new ones,
  // as {"하차요청일시", ...} does in the tests.
  void Order(const QString& key, const QString& company, const QString& author, const QString& recorded,
             const QString& loading, const freight::OrderValues& more = {}) {
    freight_test::InsertOrderRow(*gCentralDb,
                                 {{"일련번호", key},
                                  {"작성회사아이디", company},
                                  {"작성아이디", author},
                                  {"기록시간", recorded},
                                  {"수정일시", recorded},
                                  {"상차요청일시", loading},
                                  {"하차요청일시", loading},
                                  {"상차지", "서울 강남구"},
                                  {"하차지", "부산 해운대구"}},
                                 more);
  }
  // Every column of an order as text ("<null>" for NULL); empty when no row has the key.
  QMap<QString, QString> Stored(const QString& key) const {
    QMap<QString, QString> row;
    // The key is bound as a parameter, so keys holding quotes or blanks are looked up as given.
    db::Recordset rs = gCentralDb->Query("select * from 화물오더 where 일련번호 = ?", {key});
    if (rs.IsEOF()) return row;
    for (int i = 0; i < rs.FieldCount(); ++i)
      row.insert(rs.FieldNames()[i], rs.Field(i).isNull() ? QStringLiteral("<null>") : rs.Field(i).text());
    return row;
  }
  qint64 OrderCount() const { return gCentralDb->Scalar("select count(*) from 화물오더").toInt64(); }
  // Load runs before returning, so the list, counts and entry fields are already filled when a
  // test reads them.
  frm화물정보입력* Open() {
    screen = new frm화물정보입력();
    screen->Load();
    return screen;
  }
  // Relies on each grid row carrying its order key as the tag of its cells; returns a value of 0
  // or less when no row has it, which tests assert against.
  int RowOf(const QString& key) const { return testing_support::RowOfTag(*screen->sp, key); }
  QString Cell(int row, int columnKey) const { return testing_support::CellOfColumnKey(*screen->sp, row, columnKey); }
  QStringList Listed() const { return testing_support::RowTags(*screen->sp); }

  // Collects every message the screen shows (Texts, shown) and supplies scripted answers through
  // msgAnswers and whileShown.
  testing_support::ScriptedDialogs dialogs;
  frm화물정보입력* screen = nullptr;
};

}  // namespace entry_testing
