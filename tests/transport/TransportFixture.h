#pragma once
// The company database of the transport tests: signed in with every right of the five transport views,
// the settings file in a folder of its own, and no transport window left behind.
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "dispatch/DispatchFixture.h"
#include "platform/grid/Spread.h"
#include "shell/SharedState.h"
#include "platform/ui/Form.h"

namespace transport_test {

// A click on a list row of a shown window as a user makes it (with Shift or Ctrl to extend the selection).
inline void ClickRow(grid::Spread* list, int row, Qt::KeyboardModifiers m = {}) {
  const QPoint p = list->CellRect(1, row).center();
  QWidget* w = list->childAt(p);
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton, m, w->mapFrom(list, p));
}

class TransportDb : public dispatch_test::DispatchDb {
 protected:
  bool SetUpTransportDb(testing_support::TestEngine engine) {
    if (!SetUpDb(engine)) return false;
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    gSettingsPath = home.filePath("Setting.ini");
    GrantAll();
    for (const char* menu : {"frm기간별운송현황", "frm화주별운송현황", "frm주선사별운송현황", "frm차량별운송현황", "frm기타운송현황"})
      gCompanyDb->Execute("insert into 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력) values (?, ?, 1, 1, 1, 1)",
                          {gLoginId, QString::fromUtf8(menu)});
    return true;
  }
  void TearDownTransportDb() {
    ui::Forms::UnloadAll();
    QCoreApplication::processEvents();
    for (auto* h : {&gTransportAllView, &gTransportClientView, &gTransportForwarderView, &gTransportVehicleView,
                    &gTransportOtherView})
      h->clear();
    gTransportViewTitle.clear();
    gSavedSearchCriteria.clear();
    TearDownDb();
  }

  QTemporaryDir home;
};

}  // namespace transport_test
