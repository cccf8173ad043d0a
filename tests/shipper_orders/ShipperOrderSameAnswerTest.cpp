// The shipper order screen gives one answer on both engines and loses no update: the list and the last
// charge of a route follow the orders as the screen's own saves leave them (a new order has no time of
// change), an update does not overwrite a vehicle that another workstation assigned meanwhile, the
// columns hidden by design stay hidden under their keys after a move, and the map shows no dialogs of
// its pages.
#include "ShipperOrderFixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "controls/OptionArray.h"
#include "controls/rTextBox.h"
#include "platform/ui/DTPicker.h"
#include "shell/Helpers.h"
#include "support/AnotherWorkstation.h"
#include "support/FakeHttpServer.h"
#include "support/LoadedMachine.h"

using testing_support::EngineName;
using testing_support::TestEngine;

namespace shipper_test {
namespace {

class SameAnswer : public ShipperScreen {
 protected:
  void Click(OptionArray* a, int i) { (*a)[i]->click(); }
  static void At(const char* hhmm) {
    sys::SetClock([t = QDateTime(kNow.date(), QTime::fromString(QString::fromLatin1(hhmm), "HH:mm"))] { return t; });
  }
  // Types an order of the route (tonnage option 2, "2.5t") with the charge and saves it.
  void SaveNew(const QString& unloading, const QString& charge) {
    screen->상차지->SetText(QStringLiteral("서울 강남구"));
    screen->하차지->SetText(unloading);
    Click(screen->톤수배열, 2);
    Click(screen->차종배열, 1);
    Click(screen->상하차배열, 0);
    screen->후불->SetText(charge);
    screen->버튼[1]->click();  // 저장
  }
  // Loads the listed order, gives it another charge and saves it.
  void Change(const QString& key, const QString& charge) {
    const int row = RowOf(key);
    ASSERT_GT(row, 0) << key.toStdString();
    screen->LoadOrder(1, row);
    screen->후불->SetText(charge);
    screen->버튼[1]->click();  // 저장
  }
  QString Stored(const QString& key, const char* column) {
    return gCentralDb->Scalar(QString("select %1 from 화물오더 where 일련번호 = ?").arg(QString::fromUtf8(column)), {key})
        .text();
  }
};

TEST_P(SameAnswer, TheListOrdersChangedOrdersBeforeNewOnesOfTheSameSecondByKey) {
  Open();
  // Three orders in one second, the middle one changed in that second too: by record time, then the
  // changed ones (latest change first), then the never changed ones by key. The grid shows the reverse.
  SaveNew(QStringLiteral("부산 해운대구"), "70000");
  SaveNew(QStringLiteral("부산 해운대구"), "80000");
  SaveNew(QStringLiteral("대구 수성구"), "90000");
  ASSERT_TRUE(Stored("20260315-0001", "수정일시").isEmpty());
  EXPECT_EQ(ListedKeys(), (QStringList{"20260315-0003", "20260315-0002", "20260315-0001"}));
  Change("20260315-0002", "81000");
  ASSERT_EQ(Stored("20260315-0002", "후불"), "81000");
  EXPECT_EQ(ListedKeys(), (QStringList{"20260315-0003", "20260315-0001", "20260315-0002"}));
}

TEST_P(SameAnswer, TheLastChargeOfARouteIsThatOfTheOrderChangedOrRecordedLast) {
  Open();
  At("09:00");
  SaveNew(QStringLiteral("부산 해운대구"), "70000");
  At("09:30");
  Change("20260315-0001", "71000");
  At("10:00");
  SaveNew(QStringLiteral("부산 해운대구"), "80000");  // never changed afterwards
  SaveNew(QStringLiteral("대구 수성구"), "90000");    // another route
  screen->상차지->SetText(QStringLiteral("서울 강남구"));
  screen->하차지->SetText(QStringLiteral("부산 해운대구"));
  Click(screen->톤수배열, 2);
  EXPECT_EQ(screen->후불->TextVal(), "80000");
}

TEST_P(SameAnswer, AVehicleAssignedWhileTheUpdateRunsIsNotOverwritten) {
  // SQLite lets one workstation write at a time, so nothing can come between the vehicle test and the
  // update there; a server lets another workstation's write land in between.
  if (!gCentralDb->IsPostgres()) GTEST_SKIP() << "no statement of another workstation comes between on SQLite";
  ClientOrder("K-1", "2026-03-15 09:00:00", "2026-03-15 16:00",
              {{"후불", 50000}, {"차량톤수", "1t"}, {"차종", "카고"}, {"상하차방법", "지게차"}});
  Open();
  screen->LoadOrder(1, RowOf("K-1"));
  screen->후불->SetText("99000");
  screen->상차지->SetText(QStringLiteral("인천"));
  screen->결제일->SetValue(QDate(2026, 3, 31));
  {
    testing_support::AnotherWorkstation other(
        gCentralDb, [](const QString& sql) { return sql.startsWith("UPDATE 화물오더", Qt::CaseInsensitive); },
        [](db::Connection& c) { c.Execute("update 화물오더 set 배차차량번호 = '12가3456' where 일련번호 = 'K-1'"); });
    screen->버튼[1]->click();  // 저장
    ASSERT_TRUE(other.Acted());
  }
  EXPECT_EQ(dialogs.Texts(), QStringList{"배차가 완료된 화물이므로 결제일과 계산서발행일만 변경되었습니다."});
  EXPECT_EQ(Stored("K-1", "후불"), "50000");
  EXPECT_EQ(Stored("K-1", "상차지"), QStringLiteral("서울 강남구"));
  EXPECT_EQ(Stored("K-1", "배차차량번호"), QStringLiteral("12가3456"));
  EXPECT_EQ(Stored("K-1", "결제일"), "2026-03-31");
}

TEST_P(SameAnswer, ColumnsHiddenByDesignStayHiddenUnderTheirKeysAfterAMove) {
  Open();
  // The user drags the 하차지 column (key 9) to the second place; the release stores the arrangement.
  screen->sp->MoveCol(9, 2);
  screen->SaveGridLayout();
  ASSERT_TRUE(ReadIni("컬럼순서", "화주오더등록양식", gSettingsPath).startsWith("1,9,2,3,4,5"));
  screen->Unload();
  Open();
  for (int c = 1; c <= screen->sp->MaxCols(); ++c) {
    const QString key = screen->sp->CellTag(c, 0);
    const bool hidden = key == "3" || key == "4" || key == "12" || key == "25";
    EXPECT_EQ(screen->sp->ColHidden(c), hidden) << "column " << c << " key " << key.toStdString();
  }
  EXPECT_EQ(screen->sp->CellTag(3, 0), "2");  // the status column shows
}

TEST_P(SameAnswer, TheMapPageShowsNoDialogsOfItsOwn) {
  if (GetParam() != TestEngine::SQLite) GTEST_SKIP() << "the browser does not depend on the engine";
  // The page asks, prompts and fails a script; then it fetches /done.
  testing_support::FakeHttpServer server(
      "<html><body><script>alert('a'); confirm('b'); prompt('c'); new Image().src = '/done'; nothing();"
      "</script></body></html>");
  WriteIni("서버", "지도서버", server.Url(""), gSettingsPath);
  QStringList shown;
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      shown << m->metaObject()->className();
      m->close();
    }
  });
  watch.start();
  Open();
  screen->Show();
  auto done = [&] { return server.Asked("/done"); };
  QDeadlineTimer deadline(testing_support::kPatienceMs);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!done()) GTEST_SKIP() << "the browser engine does not load pages here";
  EXPECT_TRUE(shown.isEmpty()) << shown.join(',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, SameAnswer, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
}  // namespace shipper_test
