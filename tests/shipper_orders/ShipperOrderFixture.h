/*
 * Sets up shipper order screen tests on fresh catalogs of either engine, with kNow passed to
 * OrderCatalogs; saved rows show it as 기록시간 and 수정일시. SetUp signs in shipper1 of 대한상사 and sets the
 * business address and workstation id. It also grants every right on frm화주오더등록 and adds the
 * matching 화주아이디 and 거래처정보 rows. Tests add orders with Order or ClientOrder before calling Open,
 * then read the screen's list through RowOf, Cell and ListedKeys. TearDown clears the globals that
 * SetUp sets.
 */
#pragma once
// The shipper order screen on fresh catalogs of either engine, signed in as a shipper of company acme.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "freight_entry/FreightOrder.h"
#include "freight_entry/OrderRows.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shipper_orders/frm화주오더등록.h"
#include "support/ListGrid.h"
#include "support/OrderCatalogs.h"
#include "support/ScriptedDialogs.h"

namespace shipper_test {

using testing_support::TestEngine;

inline const QDateTime kNow(QDate(2026, 3, 15), QTime(14, 7, 30));

class ShipperScreen : public testing_support::OrderCatalogs {
 protected:
  ShipperScreen() : OrderCatalogs(kNow) {}
  void SetUp() override {
    OrderCatalogs::SetUp();
    // When the base skips this engine, none of the sign-in rows are written.
    if (IsSkipped()) return;
    SignIn("shipper1", QStringLiteral("대한상사"), "010-1234-5678");
    gBusinessAddress = QStringLiteral("서울 중구 세종대로 1");
    gWorkstationId = QString("0f0e0d0c-0b0a-0908-0706-050403020100");
    gVirtualAccount.clear();
    GrantAll("shipper1");
    gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명, 휴대폰) values (?, ?, ?, ?)",
                        {"shipper1", "acme", gUserName, "010-1234-5678"});
    gCompanyDb->Execute("insert into 거래처정보 (거래처명) values (?)", {gUserName});
  }
  void TearDown() override {
    OrderCatalogs::TearDown();
    gVacsDb.reset();
    gBusinessAddress.clear();
    gVirtualAccount.clear();
  }
  // Inserts one row with all four rights. A test deletes these rows to check that a save without
  // rights does nothing.
  void GrantAll(const QString& id) {
    gCompanyDb->Execute(
        "insert into 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력) values (?, 'frm화주오더등록', 1, 1, 1, 1)", {id});
  }
  // One order row; values name columns of 화물오더.
  void Order(const QString& key, const freight::OrderValues& values) {
    freight_test::InsertOrderRow(*gCentralDb, {{"일련번호", key}}, values);
  }
  // An order of the signed-in client with the usual columns, read already.
  void ClientOrder(const QString& key, const QString& recorded, const QString& loading,
                   freight::OrderValues more = {}) {
    // The loading and unloading times are both set to loading. Values in more win over these
    // defaults; the loading test relies on this for 하차요청일시.
    freight::OrderValues v{{"일련번호", key},         {"작성회사아이디", "acme"}, {"작성아이디", "shipper1"},
                           {"거래처명", gUserName},   {"기록시간", recorded},     {"수정일시", recorded},
                           {"상차요청일시", loading}, {"하차요청일시", loading},  {"상차지", "서울 강남구"},
                           {"하차지", "부산 해운대구"}, {"읽음", 1}};
    freight_test::InsertOrderRow(*gCentralDb, v, more);
  }
  // The screen's Load runs here, so tests must insert their orders before calling Open.
  frm화주오더등록* Open() {
    screen = new frm화주오더등록();
    screen->Load();
    return screen;
  }
  int RowOf(const QString& key) const { return testing_support::RowOfTag(*screen->sp, key); }
  QString Cell(int row, int columnKey) const { return testing_support::CellOfColumnKey(*screen->sp, row, columnKey); }
  QStringList ListedKeys() const { return testing_support::RowTags(*screen->sp); }

  // Records every message the screen shows. Tests compare its texts, or clear it before the action
  // they check.
  testing_support::ScriptedDialogs dialogs;
  frm화주오더등록* screen = nullptr;
};

}  // namespace shipper_test
