// The point screens as the main window's commands 1807 and 1808 open them: the payout requests with the
// payout date and note saved from the list, and one account's point ledger with its running balance.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/ProgramScreens.h"
#include "controls/rTextBox.h"
#include "platform/sys/Sys.h"
#include "shell/Helpers.h"
#include "shell/frmMain.h"
#include "support/GridMouse.h"
#include "support/ListGrid.h"
#include "support/ShownMainWindow.h"
#include "support/Typing.h"
#include "users_company/CompanyFixture.h"
#include "virtual_accounts/frm적립금관리.h"
#include "virtual_accounts/frm포인트조회.h"

using testing_support::CellOfColumnKey;
using testing_support::EngineName;
using testing_support::RowOfTag;
using testing_support::TestEngine;

namespace {

class Points : public users_test::CompanyFixture {
 protected:
  void SetUp() override {
    CompanyFixture::SetUp();
    if (IsSkipped()) return;
    gSettingsPath = home.filePath("Setting.ini");
    gUserName = "김담당";
    sys::SetClock([] { return QDateTime(QDate(2026, 3, 20), QTime(10, 30, 15)); });
    RegisterProgramScreens();
    for (const auto& [id, client, mobile] : {std::tuple{"kim1", "대한상사", "010-1111-2222"},
                                             std::tuple{"kim2", "대한상사", "010-3333-4444"},
                                             std::tuple{"lee1", "민국상사", "010-5555-6666"}})
      gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명, 휴대폰) values (?, 'c1', ?, ?)",
                          {id, client, mobile});
    for (const auto& [name, shipper] : {std::pair{"대한상사", 1}, std::pair{"민국상사", 1}, std::pair{"대륙운수", 0}})
      gCompanyDb->Execute("insert into 거래처정보 (거래처명, 화주사용여부) values (?, ?)", {name, shipper});
    main = testing_support::ShowMainWindow();
    gUserName = "김담당";  // the signed-in user's name, as the main window's load leaves it
  }
  void TearDown() override {
    testing_support::CloseMainWindow(main);
    CompanyFixture::TearDown();
  }
  qint64 Request(const QString& day, const QString& id, qint64 points, const QString& content) {
    gCentralDb->Execute(
        "insert into 포인트 (날짜, 아이디, 내용, 포인트, 은행명, 계좌번호, 예금주) values (?, ?, ?, ?, '농협', '302-1234', '김철수')",
        {day, id, content, points});
    return gCentralDb->LastInsertId();
  }
  void Order(const QString& key, const QString& when, const QString& id, qint64 points, qint64 charge) {
    gCentralDb->Execute(
        "insert into 화물오더 (일련번호, 작성아이디, 기록시간, 상차지, 하차지, 차량톤수, 후불, 포인트) values (?, ?, ?, '서울', '부산', '5톤', ?, ?)",
        {key, id, when, charge, points});
  }
  // Types into a list cell as a user does: a click on it, the text, Enter.
  static void TypeInCell(grid::Spread& sp, int col, int row, const QString& text) {
    ASSERT_TRUE(testing_support::ClickCell(sp, col, row));
    sp.view()->setFocus();
    QTest::keyClicks(sp.view(), text.left(1));
    QLineEdit* ed = nullptr;
    for (QLineEdit* e : sp.view()->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) ed = e;
    ASSERT_NE(ed, nullptr) << "the cell opened no editor";
    QTest::keyClicks(ed, text.mid(1));
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QTemporaryDir home;
  frmMain* main = nullptr;
};

TEST_P(Points, PayoutDatesAndNotesOfTwoRowsAreSaved) {
  const qint64 a = Request("2026-03-02", "kim1", 5000, "적립금 지급요청");
  const qint64 b = Request("2026-03-10", "lee1", 12000, "지급요청");
  const qint64 c = Request("2026-03-15", "kim2", 700, "소액");
  Request("2026-03-11", "nobody", 100, "계정 없음");   // no shipper account: not listed
  Request("2026-02-28", "kim1", 100, "지난달");          // before the period
  main->CommandBars_Execute(1807);
  auto* screen = ui::Forms::FindLoaded<frm적립금관리>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->windowTitle(), "포인트관리");
  QApplication::processEvents();
  // The activation lists an empty screen.
  grid::Spread& sp = *screen->sp;
  ASSERT_EQ(testing_support::RowTags(sp), (QStringList{QString::number(a), QString::number(b), QString::number(c)}));
  EXPECT_EQ(CellOfColumnKey(sp, 1, 2), "대한상사");
  EXPECT_EQ(CellOfColumnKey(sp, 2, 5), "12,000");
  EXPECT_FALSE(screen->cmdArr[1]->isVisible());
  EXPECT_FALSE(screen->cmdArr[6]->isVisible());

  // Nothing changed: nothing to save.
  QTest::mouseClick(screen->cmdArr[2], Qt::LeftButton);
  EXPECT_EQ(dialogs->LastText(), "저장할 내용이 없습니다.");

  // Another column opens no cell for typing; the payout date and the note do.
  testing_support::ClickCell(sp, 4, 1);
  QTest::keyClicks(sp.view(), "x");
  QApplication::processEvents();
  EXPECT_EQ(sp.GetText(4, 1), "적립금 지급요청");
  TypeInCell(sp, 9, 1, "2026-03-20");
  TypeInCell(sp, 10, 3, "it's paid");
  EXPECT_EQ(sp.CellTag(11, 1), "1");
  EXPECT_EQ(sp.CellTag(11, 2), "");
  EXPECT_EQ(sp.CellTag(11, 3), "1");

  dialogs->shown.clear();
  QTest::mouseClick(screen->cmdArr[2], Qt::LeftButton);
  EXPECT_EQ(dialogs->Texts(), (QStringList{"2개의 자료를 저장하시겠습니까?", "저장되었습니다."}));
  db::Recordset rs = gCentralDb->Query("select * from 포인트 where ID = ?", {a});
  EXPECT_EQ(rs["지급일자"].text(), "2026-03-20");
  EXPECT_EQ(rs["비고"].text(), "");
  EXPECT_EQ(rs["처리자"].text(), "김담당");
  EXPECT_EQ(rs["기록일자"].text(), "2026-03-20 10:30:15");
  rs = gCentralDb->Query("select * from 포인트 where ID = ?", {c});
  EXPECT_EQ(rs["지급일자"].text(), "");
  EXPECT_EQ(rs["비고"].text(), "it's paid");  // an apostrophe is only a character
  EXPECT_TRUE(gCentralDb->Query("select * from 포인트 where ID = ?", {b})["처리자"].isNull());
  // Saved rows are no longer marked.
  EXPECT_EQ(sp.CellTag(11, 1), "");
  dialogs->shown.clear();
  QTest::mouseClick(screen->cmdArr[2], Qt::LeftButton);
  EXPECT_EQ(dialogs->LastText(), "저장할 내용이 없습니다.");

  // A payout date that is no date is not written.
  TypeInCell(sp, 9, 2, "2026-13-01");
  dialogs->shown.clear();
  QTest::mouseClick(screen->cmdArr[2], Qt::LeftButton);
  EXPECT_EQ(dialogs->LastText(), "지급일자는 yyyy-mm-dd 형식의 날짜로 입력하세요.");
  EXPECT_TRUE(gCentralDb->Query("select * from 포인트 where ID = ?", {b})["지급일자"].isNull());
}

TEST_P(Points, AStoredColumnOrderMovesTheItemsAndTheSaveReadsThemByItem) {
  const qint64 a = Request("2026-03-02", "kim1", 5000, "요청");
  WriteIni("컬럼순서", "적립금관리", "1,2,3,4,5,6,7,8,10,9,11", gSettingsPath);
  main->CommandBars_Execute(1807);
  auto* screen = ui::Forms::FindLoaded<frm적립금관리>();
  ASSERT_NE(screen, nullptr);
  QApplication::processEvents();
  grid::Spread& sp = *screen->sp;
  ASSERT_EQ(sp.MaxRows(), 1);
  TypeInCell(sp, 9, 1, "note");         // item 10 stands in column 9
  TypeInCell(sp, 10, 1, "2026-03-21");  // item 9 in column 10
  QTest::mouseClick(screen->cmdArr[2], Qt::LeftButton);
  EXPECT_EQ(dialogs->Texts(), (QStringList{"1개의 자료를 저장하시겠습니까?", "저장되었습니다."}));
  db::Recordset rs = gCentralDb->Query("select * from 포인트 where ID = ?", {a});
  EXPECT_EQ(rs["지급일자"].text(), "2026-03-21");
  EXPECT_EQ(rs["비고"].text(), "note");
  // A click into the list keeps the arrangement.
  testing_support::ClickCell(sp, 1, 1);
  EXPECT_EQ(ReadIni("컬럼순서", "적립금관리", gSettingsPath), "1,2,3,4,5,6,7,8,10,9,11");
  EXPECT_FALSE(ReadIni("컬럼폭", "적립금관리", gSettingsPath).isEmpty());
}

TEST_P(Points, TheLedgerOfOneAccountWithItsRunningBalance) {
  Order("20260301-0001", "2026-02-25 09:00:00", "kim1", 1000, 300000);   // before the period
  Order("20260301-0002", "2026-03-03 09:00:00", "kim1", 500, 150000);
  Order("20260301-0003", "2026-03-05 09:00:00", "kim2", 9999, 1);       // another account
  Request("2026-03-10", "kim1", 800, "지급요청");
  Order("20260301-0004", "2026-03-12 09:00:00", "kim1", 200, 60000);
  Order("20260301-0005", "2026-03-21 09:00:00", "kim1", 50, 1);         // after the period
  main->CommandBars_Execute(1808);
  auto* screen = ui::Forms::FindLoaded<frm포인트조회>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->windowTitle(), "포인트조회");
  grid::Spread& sp = *screen->sp;
  EXPECT_EQ(sp.MaxRows(), 0) << "the ledger lists nothing before an account is chosen";

  // Searching before an account is chosen.
  QTest::mouseClick(screen->cmdArr[0], Qt::LeftButton);
  EXPECT_EQ(dialogs->LastText(), "아이디를 선택하세요.");

  // The client is typed, the search list offers it, Enter picks it; it has two accounts, none chosen.
  screen->거래처명->MyText1->setFocus();
  testing_support::TypeText(screen->거래처명->MyText1, "대한");
  ASSERT_TRUE(screen->lstCode->isVisible());
  ASSERT_EQ(screen->lstCode->count(), 1);
  QTest::keyClick(screen->거래처명->MyText1, Qt::Key_Return);
  EXPECT_EQ(screen->거래처명->Text(), "대한상사");
  ASSERT_EQ(screen->아이디->count(), 3);
  EXPECT_EQ(screen->아이디->itemText(1), "kim1");
  EXPECT_EQ(screen->아이디->currentIndex(), 0);
  screen->아이디->setCurrentIndex(1);
  EXPECT_EQ(screen->휴대폰->currentText(), "010-1111-2222");
  QTest::mouseClick(screen->cmdArr[0], Qt::LeftButton);

  // Newest first; each balance counts the rows before it, also those before the period.
  ASSERT_EQ(sp.MaxRows(), 3);
  const QStringList dates{"2026-03-12", "2026-03-10", "2026-03-03"};
  const QStringList points{"200", "-800", "500"};
  const QStringList balances{"900", "700", "1,500"};
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(CellOfColumnKey(sp, r, 1), dates[r - 1]);
    EXPECT_EQ(CellOfColumnKey(sp, r, 6), points[r - 1]);
    EXPECT_EQ(CellOfColumnKey(sp, r, 7), balances[r - 1]);
  }
  EXPECT_EQ(CellOfColumnKey(sp, 1, 4), "60,000");
  EXPECT_EQ(CellOfColumnKey(sp, 2, 5), "지급");
  EXPECT_EQ(CellOfColumnKey(sp, 1, 5), "적립");
  // 포인트합계: the sum of the listed points.
  EXPECT_EQ(screen->rTextBox1->TextVal(), "-100");

  // A client with one account: it is chosen at once. Emptying the input clears the list.
  screen->거래처명->SetText(QString());
  EXPECT_EQ(sp.MaxRows(), 0);
  EXPECT_EQ(screen->아이디->count(), 0);
  testing_support::TypeText(screen->거래처명->MyText1, "민국");
  QTest::keyClick(screen->거래처명->MyText1, Qt::Key_Return);
  EXPECT_EQ(screen->아이디->currentText(), "lee1");
}

INSTANTIATE_TEST_SUITE_P(Engines, Points, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
