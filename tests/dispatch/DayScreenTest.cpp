// The daily dispatch report driven as a user drives it: the day list, its keys, the entry panel's
// amounts and dates, save and delete, the memo and the layout write-back.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "DispatchFixture.h"
#include "dispatch/frm배차일보.h"
#include "printing/pop양식변경.h"
#include "shell/Screens.h"
#include "shell/frmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownMainWindow.h"
#include "support/ShownScreen.h"
#include "support/Typing.h"

using dispatch_test::DispatchDb;
using testing_support::EngineName;
using testing_support::ScriptedDialogs;
using testing_support::TestEngine;
using testing_support::TypeText;

namespace {

// Each test runs once per engine. DispatchDb supplies the company database and the Count and At
// query helpers.
class DayScreen : public testing::TestWithParam<TestEngine>, public DispatchDb {
 protected:
  void SetUp() override {
    // The test is skipped when the engine's database cannot be set up.
    if (!SetUpDb(GetParam())) GTEST_SKIP() << "no PostgreSQL server";
    GrantAll();
    // The default layout for kim has six column ids and six widths, each list ending with a comma.
    Layout("kim", "1,2,15,13,21,23,", "1200,2000,1500,900,1100,1300,");
  }
  void TearDown() override {
    // gNoErrorTrap is reset in case a test left it on, and the forms are unloaded and pending
    // events handled before the database goes away.
    gNoErrorTrap = false;
    ui::Forms::UnloadAll();
    QCoreApplication::processEvents();
    TearDownDb();
  }
  void Layout(const QString& user, const QString& order, const QString& widths) {
    // The user's old row is deleted first, so each user keeps a single layout row.
    gCompanyDb->Execute("delete from 출력폼 where 사용자 = ?", {user});
    gCompanyDb->Execute("insert into 출력폼 (사용자, 구분, 제목, 순서배열, 길이배열) values (?, '배차일보', '배차일보', ?, ?)",
                        {user, order, widths});
  }
  // Every record gets the deposit date 2024-03-20 and the deposit amount 7, and the plate goes
  // into 비고.
  void Record(const QString& key, const QString& date, const QString& client, qint64 sales, const QString& plate = "") {
    gCompanyDb->Execute(
        "insert into 배차일보 (일련번호, 날짜, 매출처, 매출금액, 비고, 입금일, 입금액) values (?, ?, ?, ?, ?, '2024-03-20', 7)",
        {key, date, client, sales, plate});
  }
  // The screen is kept in f for Row, Key and the tests.
  frm배차일보* Open() { return f = testing_support::ShowScreen<frm배차일보>(1600, 900); }
  QStringList Row(int row) {
    QStringList cells;
    // Columns count from 1; row 0 holds the headers.
    for (int c = 1; c <= f->sp->MaxCols(); ++c) cells << f->sp->GetText(c, row);
    return cells;
  }
  void Type(rTextBox* box, const QString& text) {
    // Focus goes to the inner edit first, so the typed keys land in it.
    box->MyText1->setFocus();
    TypeText(box->MyText1, text);
  }
  // Page keys and other keys are sent through the 매출처 edit.
  void Key(int key) { QTest::keyClick(f->매출처->MyText1, static_cast<Qt::Key>(key)); }

  // dialogs records each message shown and answers questions from msgAnswers.
  ScriptedDialogs dialogs;
  frm배차일보* f = nullptr;
};

TEST_P(DayScreen, ListsTheDaysRecordsInTheLayoutsColumnsAndFormats) {
  Record("20240315-0002", "2024-03-15", "한진", 0, "3456");
  Record("20240315-0001", "2024-03-15", "대한물류", 1500000);
  Record("20240316-0001", "2024-03-16", "다른날", 5);
  gCompanyDb->Execute("insert into 하루메모 (날짜, 메모) values ('2024-03-15', '  오늘 메모  ')");
  Open();
  EXPECT_EQ(f->날짜->Value(), "2024-03-15");
  QStringList headers;
  for (int c = 1; c <= f->sp->MaxCols(); ++c) headers << f->sp->GetText(c, 0);
  // The six ids in the default layout map to these headers, and the widths follow the same order.
  EXPECT_EQ(headers, (QStringList{"날짜", "매출업체", "매출금액", "차량번호", "입금일", "입금액"}));
  EXPECT_EQ(f->sp->ColWidth(2), 2000);
  // The record for 03-16 is not listed, and rows come in key order, so -0001 is row 1 even though
  // it was inserted second.
  ASSERT_EQ(f->sp->MaxRows(), 2);
  EXPECT_EQ(f->sp->CellTag(1, 1), "20240315-0001");
  EXPECT_EQ(f->sp->CellTag(1, 2), "20240315-0002");
  EXPECT_EQ(Row(2)[2], "");  // a zero amount shows empty
  EXPECT_EQ(f->sp->Format(3, 1).hAlign, grid::HAlign::Right);
  EXPECT_EQ(f->sp->Format(3, 1).cellType, grid::CellType::Number);
  EXPECT_TRUE(f->sp->Format(3, 1).separator);
  EXPECT_EQ(f->sp->Format(1, 1).hAlign, grid::HAlign::Center);
  EXPECT_EQ(f->sp->Format(2, 1).hAlign, grid::HAlign::Left);
  EXPECT_EQ(f->sp->GetText(3, 1), "1,500,000");
  // The stored memo is shown trimmed.
  EXPECT_EQ(f->하루메모->toPlainText(), "오늘 메모");
  // A screenshot is saved only when DISPATCH_SHOT names a file.
  if (!qEnvironmentVariableIsEmpty("DISPATCH_SHOT")) f->grab().save(qEnvironmentVariable("DISPATCH_SHOT"));
}

TEST_P(DayScreen, ALayoutWithoutItsLastCommaDropsItsLastColumn) {
  // Without the final comma, the last entry "13" is dropped, leaving two columns.
  Layout("kim", "1,15,13", "1000,1000,1000,");
  Open();
  EXPECT_EQ(f->sp->MaxCols(), 2);
}

TEST_P(DayScreen, PageKeysMoveADayAcrossMonthEnds) {
  Record("20240201-0001", "2024-02-01", "이월", 1);
  Open();
  f->날짜->SetValue("2024-01-31");
  // PageUp moves a day forward (01-31 to 02-01) and PageDown a day back (03-01 to 02-29, as 2024
  // is a leap year); the list reloads each time.
  Key(Qt::Key_PageUp);
  EXPECT_EQ(f->날짜->Value(), "2024-02-01");
  EXPECT_EQ(f->sp->MaxRows(), 1);
  f->날짜->SetValue("2024-03-01");
  Key(Qt::Key_PageDown);
  EXPECT_EQ(f->날짜->Value(), "2024-02-29");
  EXPECT_EQ(f->sp->MaxRows(), 0);
}

TEST_P(DayScreen, ATypedRecordSavedWithF2AppearsInTheListAndThePanelEmpties) {
  Open();
  Type(f->매출처, "대한물류");
  Type(f->매출금액, "150000");
  // F2 saves the panel. The key is the date plus sequence 0001, the panel empties, and 입력자 shows
  // 김배차 for kim.
  QTest::keyClick(f->매출금액->MyText1, Qt::Key_F2);
  ASSERT_EQ(f->sp->MaxRows(), 1);
  EXPECT_EQ(f->sp->CellTag(1, 1), "20240315-0001");
  EXPECT_EQ(Row(1).mid(0, 3), (QStringList{"2024-03-15", "대한물류", "150,000"}));
  EXPECT_EQ(f->sp->ActiveRow(), 1);
  EXPECT_EQ(f->매출처->Text(), "");
  EXPECT_EQ(f->txtSel->text(), "");
  EXPECT_EQ(f->입력자->Text(), QStringLiteral("김배차"));
  EXPECT_EQ(Count("select count(*) from 배차일보 where 매출처 = '대한물류' and 매출금액 = 150000"), 1);
}

// The rights check that cannot read the database (another program holds the file, or the table, for
// longer than a statement may wait) tells the user through the error rule; the save does not run
// in silence, and once the hold is gone the same save goes through.
TEST_P(DayScreen, ARightsCheckThatCannotReadTheDatabaseSaysSo) {
  // Short timeouts are set, and the company connection is reopened so it uses them.
  db::SetTimeouts({5, 1});
  gCompanyDb = db::Connection::Open(companyDescription);
  Open();
  Type(f->매출처, "대한물류");
  Type(f->매출금액, "150000");
  auto holder = db::Connection::Open(companyDescription);
  // On PostgreSQL the rights table is locked; on SQLite an exclusive transaction holds the file.
  if (holder->IsPostgres()) {
    holder->Begin();
    holder->Execute("LOCK TABLE 메뉴권한설정 IN ACCESS EXCLUSIVE MODE");
  } else {
    holder->Execute("BEGIN EXCLUSIVE");
  }
  QTest::keyClick(f->매출금액->MyText1, Qt::Key_F2);
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.LastText(), LostConnectionMessage(1));
  // With the hold released and the timeouts reset, the failed save has stored nothing, the panel
  // still holds the typed client, and a second F2 saves.
  holder.reset();
  db::SetTimeouts({});
  EXPECT_EQ(Count("select count(*) from 배차일보"), 0);
  EXPECT_EQ(f->매출처->Text(), "대한물류");
  QTest::keyClick(f->매출금액->MyText1, Qt::Key_F2);
  EXPECT_EQ(Count("select count(*) from 배차일보 where 매출처 = '대한물류'"), 1);
}

TEST_P(DayScreen, SaveWithoutSalesClientAsksForIt) {
  Open();
  Type(f->매출금액, "100");
  // Button 1 saves.
  f->버튼_Click(1);
  EXPECT_EQ(dialogs.Texts(), QStringList{"매출처가 입력되지 않았습니다."});
  EXPECT_EQ(Count("select count(*) from 배차일보"), 0);
}

// A party of blanks alone is refused like an empty one (it would become a client of that name), and a
// pasted text longer than its column is kept at the column's length on both engines.
TEST_P(DayScreen, BlankPartiesAreRefusedAndPastedTextKeepsToItsColumn) {
  Open();
  // A client of blanks alone gets the same message as an empty one, while a purchaser of blanks
  // gets its own message; neither creates a 거래처정보 row.
  Type(f->매출처, "   ");
  f->버튼_Click(1);
  EXPECT_EQ(dialogs.LastText(), "매출처가 입력되지 않았습니다.");
  f->매출처->SetText(QStringLiteral("대한물류"));
  Type(f->매입처, "  ");
  f->버튼_Click(1);
  EXPECT_EQ(dialogs.LastText(), "매입처에 공백만 입력되었습니다.");
  EXPECT_EQ(Count("select count(*) from 배차일보"), 0);
  EXPECT_EQ(Count("select count(*) from 거래처정보"), 0);

  f->매입처->SetText(QString());
  // A thousand copies of one syllable are pasted, the save shows no dialog, and the stored text is
  // exactly the column's length.
  QApplication::clipboard()->setText(QString(1000, QChar(0xB098)));
  f->상차지->MyText1->setFocus();
  QTest::keyClick(f->상차지->MyText1, Qt::Key_V, Qt::ControlModifier);
  const int shown = dialogs.shown.size();
  f->버튼_Click(1);
  EXPECT_EQ(dialogs.shown.size(), shown) << dialogs.LastText().toStdString();
  EXPECT_EQ(At("select length(상차지) from 배차일보").toInt64(), gCompanyDb->TextColumnLengths("배차일보").value("상차지"));
}

TEST_P(DayScreen, ClickingARowLoadsTheRecordAndSavingKeepsItsStoredAmounts) {
  Record("20240315-0001", "2024-03-15", "대한물류", 120500);
  // 부가세사용 is 1 for this client, so its VAT is one tenth: 120500 gives 12050.
  gCompanyDb->Execute("insert into 거래처정보 (거래처명, 부가세사용) values ('대한물류', 1)");
  Open();
  emit f->sp->Click(2, 1);
  EXPECT_EQ(f->txtSel->text(), "20240315-0001");
  EXPECT_EQ(f->매출처->Text(), "대한물류");
  EXPECT_EQ(f->매출금액->TextVal(), "120500");
  EXPECT_EQ(f->입금액->TextVal(), "7");  // as stored, not sales amount plus VAT
  EXPECT_EQ(f->입금일->Value(), "2024-03-20");
  EXPECT_EQ(f->매입금액->Text(), "");
  EXPECT_EQ(f->매출부가세->TextVal(), "12050");
  // Saving a loaded record updates it in place, so the count stays at 1.
  f->버튼_Click(1);
  EXPECT_EQ(Count("select count(*) from 배차일보 where 매출금액 = 120500 and 입금액 = 7 and 입금일 = '2024-03-20'"), 1);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 1);
  // the next new record starts without that VAT
  EXPECT_EQ(f->매출부가세->Text(), "");
}

TEST_P(DayScreen, AKeyWithoutARecordIsDropped) {
  Open();
  Type(f->매출처, "남은값");
  // A key with no record behind it is cleared, and the panel keeps what was typed.
  f->txtSel->setText("20990101-0001");
  EXPECT_EQ(f->txtSel->text(), "");
  EXPECT_EQ(f->매출처->Text(), "남은값");
}

TEST_P(DayScreen, ARecordLoadThatFailsWithTrappingOffLeavesThePanelUsable) {
  Record("20240315-0001", "2024-03-15", "대한물류", 1500);
  Open();
  // The company database is one without tables while the record loads, and the error goes to the caller.
  db::ConnectionPtr company = gCompanyDb;
  // The company database is swapped for one without tables, and with trapping off LoadRecord
  // throws db::Error to the test. noEvents around setText stops the key from loading the record by
  // itself.
  gCompanyDb = db::Connection::Open(dbs->Create("empty"));
  gNoErrorTrap = true;
  f->noEvents = true;
  f->txtSel->setText("20240315-0001");
  f->noEvents = false;
  EXPECT_THROW(f->LoadRecord(), db::Error);
  gNoErrorTrap = false;
  gCompanyDb = company;
  EXPECT_FALSE(f->noEvents);
  EXPECT_TRUE(f->updatesEnabled());
  // The panel reacts to typing again, and the next click loads the record.
  Type(f->매출금액, "15");
  // Typing 15 still fills the VAT with 2, which shows the panel's handlers run again.
  EXPECT_EQ(f->매출부가세->TextVal(), "2");
  emit f->sp->Click(2, 1);
  EXPECT_EQ(f->매출처->Text(), "대한물류");
  EXPECT_EQ(f->매출금액->TextVal(), "1500");
}

TEST_P(DayScreen, VatFollowsTheTypedAmount) {
  Open();
  const struct {
    const char* typed;
    const char* vat;
  } cases[] = {{"15", "2"}, {"14", "1"}, {"5", "1"}, {"4", ""}, {"12345", "1235"}, {"-15", "-1"}};
  for (const auto& c : cases) {
    f->매출금액->SetText("");
    Type(f->매출금액, c.typed);
    EXPECT_EQ(f->매출부가세->TextVal(), QString(c.vat)) << c.typed;
  }
  // a side that carries no VAT leaves its VAT field alone
  f->매입부가세사용 = false;
  f->매입부가세->SetText("99");
  Type(f->매입금액, "1000");
  EXPECT_EQ(f->매입부가세->TextVal(), "99");
}

TEST_P(DayScreen, SettlementDatesFillTheirAmounts) {
  Open();
  Type(f->매출금액, "120500");
  // Checking the deposit date fills in sales plus VAT, 120500 + 12050 = 132550, and unchecking it
  // empties the amount again.
  f->입금일->check()->setChecked(true);
  EXPECT_EQ(f->입금액->TextVal(), "132550");
  f->입금일->check()->setChecked(false);
  EXPECT_EQ(f->입금액->Text(), "");
  // nothing to pay: the typed amount stays
  Type(f->출금액, "300");
  f->출금일->check()->setChecked(true);
  EXPECT_EQ(f->출금액->TextVal(), "300");
}

TEST_P(DayScreen, DeleteAsksThenRemovesTheRowAndEmptiesThePanel) {
  Record("20240315-0001", "2024-03-15", "대한물류", 1);
  Open();
  // Button 2 deletes. With nothing selected it only warns; after a row is clicked, vbNo keeps the
  // record and vbYes removes it, its row and its key.
  f->버튼_Click(2);
  EXPECT_EQ(dialogs.LastText(), "삭제할 자료를 선택하세요.");
  emit f->sp->Click(1, 1);
  dialogs.msgAnswers = {ui::vbNo};
  f->버튼_Click(2);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 1);
  dialogs.msgAnswers = {ui::vbYes};
  f->버튼_Click(2);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 0);
  EXPECT_EQ(f->sp->MaxRows(), 0);
  EXPECT_EQ(f->txtSel->text(), "");
}

TEST_P(DayScreen, MemoIsOneTrimmedRowPerDay) {
  Open();
  f->하루메모->setPlainText("  첫 메모 ");
  // Button 6 saves the memo. Each day keeps one row, so the second save replaces the first, and
  // blanks are saved as empty text.
  f->버튼_Click(6);
  f->하루메모->setPlainText("둘째");
  f->버튼_Click(6);
  EXPECT_EQ(Count("select count(*) from 하루메모"), 1);
  EXPECT_EQ(At("select 메모 from 하루메모 where 날짜 = '2024-03-15'").text(), "둘째");
  f->하루메모->setPlainText("   ");
  f->버튼_Click(6);
  EXPECT_EQ(At("select 메모 from 하루메모").text(), "");
}

TEST_P(DayScreen, AnotherUsersLayoutStandsInAndAMovedColumnMakesTheUsersOwn) {
  // kim has no layout, so the one with the lowest user id, abe, is used. Moving its second column
  // first then writes kim's own row, with the widths moved alongside.
  gCompanyDb->Execute("delete from 출력폼");
  Layout("zed", "2,", "900,");
  Layout("abe", "1,15,", "1000,1100,");
  Open();
  EXPECT_EQ(f->sp->GetText(1, 0), "날짜");  // the lowest user id's
  f->sp->MoveCol(2, 1);
  emit f->sp->ColumnMoved(2, 1);
  db::Recordset own = gCompanyDb->Query("select 순서배열, 길이배열 from 출력폼 where 사용자 = 'kim'");
  ASSERT_FALSE(own.IsEOF());
  EXPECT_EQ(own["순서배열"].text(), "15,1,");
  EXPECT_EQ(own["길이배열"].text(), "1100,1000,");
}

TEST_P(DayScreen, MovingTheDateDropsTheLoadedRecordAndShowsTheNewDay) {
  Record("20240315-0001", "2024-03-15", "대한물류", 1);
  Record("20240316-0001", "2024-03-16", "한진", 2);
  Open();
  emit f->sp->Click(1, 1);
  ASSERT_EQ(f->매출처->Text(), "대한물류");
  // Changing the date as a user would drops the loaded key, empties the panel and lists the 16th,
  // and the 15th's record stays in the database.
  f->날짜->edit()->setDate(QDate(2024, 3, 16));  // as the user picks it
  EXPECT_EQ(f->txtSel->text(), "");
  EXPECT_EQ(f->매출처->Text(), "");
  ASSERT_EQ(f->sp->MaxRows(), 1);
  EXPECT_EQ(f->sp->CellTag(1, 1), "20240316-0001");
  EXPECT_EQ(Count("select count(*) from 배차일보 where 매출처 = '대한물류'"), 1);
}

TEST_P(DayScreen, TheLayoutEditorWorksOnTheListAndTheListIsRebuiltAfterIt) {
  Record("20240315-0001", "2024-03-15", "대한물류", 1500);
  Layout("kim", "1,2,", "900,900,");
  Open();
  emit f->sp->Click(1, 1);
  // The queued call acts on the layout editor opened by button 8: title 14 adds column id 15, and
  // unloading the editor rebuilds the list and clears the key.
  QTimer::singleShot(0, [] {
    auto* editor = ui::Forms::FindLoaded<pop양식변경>();
    ASSERT_NE(editor, nullptr);
    editor->제목_Click(14);  // 매출금액
    editor->Unload();
  });
  f->버튼_Click(8);
  EXPECT_EQ(At("select 순서배열 from 출력폼 where 사용자 = 'kim'").text(), "1,2,15,");
  ASSERT_EQ(f->sp->MaxCols(), 3);
  EXPECT_EQ(f->sp->GetText(3, 0), "매출금액");
  EXPECT_EQ(f->sp->GetText(3, 1), "1,500");
  EXPECT_EQ(f->txtSel->text(), "");
}

TEST_P(DayScreen, Command1001PlacesTheScreenOverTheMainWindowsClientAreaAndItFollows) {
  QTemporaryDir home;
  // A temporary home and settings path keep the main window's settings out of real files.
  qputenv("VEROTAN_HOME", home.path().toUtf8());
  gSettingsPath = home.filePath("Setting.ini");
  shell::RegisterScreen("frm배차일보", [] { return ui::Forms::Get<frm배차일보>(); });
  auto* main = testing_support::ShowMainWindow();
  // Command 1001 opens the registered screen sized to the main window's client area, with the grid
  // 7425 twips narrower.
  main->CommandBars_Execute(1001);
  f = ui::Forms::FindLoaded<frm배차일보>();
  ASSERT_NE(f, nullptr);
  QSize client = main->ClientArea()->viewport()->size();
  EXPECT_EQ(f->size(), client);
  EXPECT_NEAR(f->sp->width(), client.width() - ui::Px(7425), 1);
  EXPECT_FALSE(gFormLoading);  // shown: the main window fits its screens again
  main->resize(1500, 1000);
  QCoreApplication::processEvents();
  // After the main window is resized, RelayoutScreens fits the screen to the new client area.
  main->RelayoutScreens();
  client = main->ClientArea()->viewport()->size();
  EXPECT_EQ(f->size(), client);
  EXPECT_NEAR(f->sp->height(), client.height() - ui::Px(1200), 1);
  ui::Forms::UnloadAll();
  delete main;
  shell::UnregisterScreen("frm배차일보");
  gSettingsPath.clear();
}

TEST_P(DayScreen, ResizeFollowsTheClientArea) {
  Open();
  // Sizes are in twips: the grid is 7425 narrower and 1200 shorter, and the memo is 7305 shorter,
  // each within 15 twips.
  f->resize(ui::Px(16020), ui::Px(12660));
  EXPECT_NEAR(ui::Twips(f->sp->width()), 16020 - 7425, 15);
  EXPECT_NEAR(ui::Twips(f->sp->height()), 12660 - 1200, 15);
  EXPECT_NEAR(ui::Twips(f->하루메모->height()), 12660 - 7305, 15);
}

// Every DayScreen test runs on both SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, DayScreen, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
