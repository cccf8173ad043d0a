// The client screen: its list, the panel of a selected client, save in its three modes, rename, delete.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "users_company/pop주소찾기.h"

#include "ClientFixture.h"
#include "clients_vehicles/Clients.h"
#include "clients_vehicles/RegistrationPanel.h"
#include "platform/ui/Dialogs.h"
#include "shell/Helpers.h"
#include "shell/Screens.h"
#include "shell/frmMain.h"
#include "support/LoadedMachine.h"
#include "support/OwnLogin.h"
#include "support/ShownMainWindow.h"

using testing_support::ClientFixture;
using testing_support::TestEngine;

namespace {

// Adds nothing to ClientFixture and only names the suite, which is instantiated for both engines
// at the end.
class ClientScreen : public ClientFixture {};

TEST_P(ClientScreen, ListFiltersByKindAndPrefixAndFillsColumnsByTheirItemTags) {
  AddClient("대한물류", 0, "1234567890", 1);
  AddClient("대한운송", 1, "", 0, QVariant());
  AddClient("한대상사", QVariant(), "", QVariant());
  AddClient("50%상사", 0);
  auto* s = OpenScreen();
  EXPECT_EQ(s->windowTitle(), QStringLiteral("거래처등록"));
  // Names sort with 50%상사 first; item 9 shows the business number with dashes, item 14 is empty
  // where 설치일자 was NULL (대한운송), and item 15 marks 화주사용여부 of 1 (대한물류).
  EXPECT_EQ(ListItem(s->sp, 1), QStringList({"50%상사", "대한물류", "대한운송", "한대상사"}));
  EXPECT_EQ(ListItem(s->sp, 9), QStringList({"", "123-45-67890", "", ""}));
  EXPECT_EQ(ListItem(s->sp, 14), QStringList({"2025-01-02", "2025-01-02", "", "2025-01-02"}));
  EXPECT_EQ(ListItem(s->sp, 15), QStringList({"", "○", "", ""}));

  // 주선사 lists kind 1 only; 화주 lists kind 0, and 한대상사, whose kind is NULL, appears under neither.
  s->조회조건->SetText("주선사");
  EXPECT_EQ(ListItem(s->sp, 1), QStringList({"대한운송"}));
  s->조회조건->SetText("화주");
  EXPECT_EQ(ListItem(s->sp, 1), QStringList({"50%상사", "대한물류"})) << "NULL kinds only under 전체";
  s->조회조건->SetText("전체");
  s->검색어->SetText("대한");
  // 13 is the Enter key code; Enter in the search box and button 0 both run the search.
  int enter = 13, shift = 0;
  s->검색어->KeyDown(enter, shift);
  EXPECT_EQ(ListItem(s->sp, 1), QStringList({"대한물류", "대한운송"})) << "a prefix, not anywhere";
  s->검색어->SetText("50%");
  s->버튼배열_Click(0);
  EXPECT_EQ(ListItem(s->sp, 1), QStringList({"50%상사"}));
  // The typed text is compared literally as a prefix, so a lone % matches no name while 50% still
  // finds 50%상사.
  s->검색어->SetText("%");
  s->버튼배열_Click(0);
  EXPECT_EQ(s->sp->MaxRows(), 0) << "typed text is no pattern";

  // With the business number moved to the front, the list still fills by the item tags and the row keys
  // are the names.
  s->검색어->SetText("");
  // With item 9 moved to column 1, row 2 is still 대한물류 by name order; its number sits in column 1
  // and its name in column 2, and selecting column 1 still picks the client by name.
  s->sp->MoveCol(9, 1);
  s->LoadClientList();
  EXPECT_EQ(s->sp->CellTag(1, 0), "9");
  EXPECT_EQ(s->sp->GetText(1, 2), "123-45-67890");
  EXPECT_EQ(s->sp->GetText(2, 2), QStringLiteral("대한물류"));
  s->SelectClientRow(1, 2);
  EXPECT_EQ(s->txtSel->text(), QStringLiteral("대한물류"));
}

// The main window's command opens the screen with every client listed, the list read once; a change of
// the condition afterwards reads it again, once.
TEST_P(ClientScreen, TheCommandOpensTheScreenReadingTheListOnce) {
  AddClient("대한물류", 0);
  AddClient("가나상사", 1);
  Grant("조회");
  QTemporaryDir home;
  qputenv("VEROTAN_HOME", home.path().toUtf8());
  gSettingsPath = home.filePath("Setting.ini");
  // The registration lets command 1002 of the main window build the screen; it is undone at the
  // end so later tests start without it.
  shell::RegisterScreen("frm거래처등록", [] { return ui::Forms::Get<frm거래처등록>(); });
  frmMain* main = testing_support::ShowMainWindow();
  int reads = 0;
  // Only the full list query is counted, so other statements run while opening add nothing.
  db::SetStatementHook([&reads](const QString& sql) { reads += sql.startsWith("select * from 거래처정보 where 1=1"); });
  main->CommandBars_Execute(1002);
  QCoreApplication::processEvents();
  const int opening = reads;
  auto* s = ui::Forms::FindLoaded<frm거래처등록>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->조회조건->Text(), QStringLiteral("전체"));
  EXPECT_EQ(ListItem(s->sp, 1), QStringList({"가나상사", "대한물류"}));
  // Changing the condition alone, with no button pressed, reloads the list: one more read, listing
  // only the kind 0 client 대한물류.
  s->조회조건->SetText("화주");
  const int changing = reads - opening;
  // The hook holds a reference to the local counter, so it is cleared before the checks and no
  // later statement reaches the counter.
  db::SetStatementHook({});
  EXPECT_EQ(opening, 1);
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(ListItem(s->sp, 1), QStringList({"대한물류"}));
  testing_support::CloseMainWindow(main);
  shell::UnregisterScreen("frm거래처등록");
}

TEST_P(ClientScreen, TheListsArrangementIsKeptInTheSettingsFile) {
  QTemporaryDir dir;
  gSettingsPath = dir.filePath("Setting.ini");
  // Reads the value the screen stored under the given name and 거래처등록 in the temporary settings
  // file.
  auto ini = [](const char* section) { return ReadIni(QString::fromUtf8(section), "거래처등록", gSettingsPath); };
  AddClient("대한물류", 0, "1234567890");
  auto* s = OpenScreen();
  // On first opening, column c carries tag c, the design order from 1 to 15.
  for (int c = 1; c <= 15; ++c) EXPECT_EQ(s->sp->CellTag(c, 0), QString::number(c));
  EXPECT_EQ(s->sp->GetText(1, 0), QStringLiteral("거래처명"));

  // The user drags the business number to the front and lets go of the mouse.
  s->sp->MoveCol(9, 1);
  // The mouse release on header row 0 stores the arrangement: the order as tags, the titles in
  // that order, and one width for each of the 15 columns.
  emit s->sp->MouseUp(1, 0, 0, 0);
  EXPECT_EQ(ini("컬럼순서"), "9,1,2,3,4,5,6,7,8,10,11,12,13,14,15");
  EXPECT_TRUE(ini("컬럼제목").startsWith(QStringLiteral("사업자번호,거래처명,전화번호")));
  EXPECT_EQ(ini("컬럼폭").split(',').size(), 15);
  // Widening a column stores the widths only.
  WriteIni("컬럼순서", "거래처등록", "9,1,2,3,4,5,6,7,8,10,11,12,13,14,15", gSettingsPath);
  s->sp->SetColWidthUnits(2, 30);
  // Column 2's width is the second entry, index 1, of the comma-separated width list, now 30
  // units.
  emit s->sp->ColWidthChange(2, 2);
  EXPECT_EQ(ini("컬럼폭").split(',')[1], "30");

  // The next opening lays the columns out by the stored arrangement, each formatted by its item.
  s->Unload();
  // Running the deferred deletes destroys the unloaded screen, so the next OpenScreen builds it
  // anew from the settings file.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  s = OpenScreen();
  EXPECT_EQ(s->sp->GetText(1, 0), QStringLiteral("사업자번호"));
  EXPECT_EQ(s->sp->GetText(1, 1), "123-45-67890");
  EXPECT_EQ(s->sp->Format(1, 1).hAlign, grid::HAlign::Left);
  // Item 7 lies in column 8 because item 9 moved in front and pushed items 1 to 8 one column
  // right; its cells are centered while the business number is left-aligned.
  const int email = ColumnOf(s->sp, 7);
  EXPECT_EQ(email, 8);
  EXPECT_EQ(s->sp->Format(email, 1).hAlign, grid::HAlign::Center);
  EXPECT_DOUBLE_EQ(s->sp->ColWidthUnits(2), 30);
  s->SelectClientRow(1, 1);
  EXPECT_EQ(s->txtSel->text(), QStringLiteral("대한물류"));

  // "표 초기화": "no" changes nothing; "yes" empties the stored values and brings the design back.
  dialogs.msgAnswers = {ui::vbNo};
  // Button 12 is 표 초기화; the scripted answer vbNo leaves the stored layout, so column 1 still shows
  // 사업자번호.
  s->버튼배열_Click(12);
  EXPECT_EQ(s->sp->GetText(1, 0), QStringLiteral("사업자번호"));
  dialogs.msgAnswers = {ui::vbYes};
  s->버튼배열_Click(12);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("표의 내용을 초기 상태로 설정하시겠습니까?"));
  for (const char* section : {"컬럼폭", "컬럼제목", "컬럼순서"}) EXPECT_TRUE(ini(section).isEmpty()) << section;
  EXPECT_EQ(s->sp->GetText(1, 0), QStringLiteral("거래처명"));
  EXPECT_EQ(s->sp->CellTag(9, 0), "9");
  EXPECT_EQ(ListItem(s->sp, 1), QStringList({"대한물류"})) << "the list is read again";
  // The settings path names a temporary directory that is removed when the test ends, so it is
  // cleared here.
  gSettingsPath.clear();
}

TEST_P(ClientScreen, SelectingAClientLoadsThePanel) {
  // The phone is stored without dashes and 상차지 with blanks around it: the panel shows the phone
  // formatted and 상차지 unchanged, while 메모 is shown trimmed.
  gCompanyDb->Execute(
      "insert into 거래처정보 (거래처명, 전화번호, 운송구분, 거래처구분, 부가세사용, 화주사용여부, 계약시작, 계약종료,"
      " 메모, 사업장주소1, 담당자명, 화주아이디, 상차지) values ('대한물류', '0212345678', 1, 1, 0, 1, '2026-01-01', '', "
      "'  메모 한 줄  ', '서울 강남구', '이경리', 'dh1', ' 인천항 ')");
  AddClient("한대상사", 7);
  // Only an account whose 회사아이디 is acme counts for this company; hd9 belongs to other, so 한대상사 has
  // no account.
  gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명) values ('dh1', 'acme', '대한물류')");
  gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명) values ('hd9', 'other', '한대상사')");
  // Two 주선사 numbers belong to 대한물류 and one 차량 number; the lower grid lists the two, 0212223333
  // first, shown as 02-1222-3333.
  gCompanyDb->Execute("insert into cid사용자리스트 (수신번호, 구분, 업체명, 담당자) values ('0311112222', '주선사', '대한물류', '박')");
  gCompanyDb->Execute("insert into cid사용자리스트 (수신번호, 구분, 업체명, 담당자) values ('0212223333', '주선사', '대한물류', '최')");
  gCompanyDb->Execute("insert into cid사용자리스트 (수신번호, 구분, 업체명) values ('01099998888', '차량', '대한물류')");
  auto* s = OpenScreen();
  // Row 0 is the header row.
  s->SelectClientRow(1, 0);  // the header selects nothing
  EXPECT_TRUE(s->txtSel->text().isEmpty());
  s->SelectClientRow(1, 1);
  EXPECT_EQ(s->거래처명->Text(), QStringLiteral("대한물류"));
  EXPECT_EQ(s->전화번호->Text(), "02-1234-5678");
  EXPECT_EQ(s->상차지->Text(), QStringLiteral(" 인천항 ")) << "values are shown with their blanks";
  EXPECT_TRUE(s->운송구분->Value(1));
  EXPECT_TRUE(s->거래처구분->Value(1));
  EXPECT_FALSE(s->chk부가세사용->isChecked());
  EXPECT_TRUE(s->chk모바일->isChecked());
  EXPECT_EQ(registration::DateText(s->계약시작), "2026-01-01");
  EXPECT_EQ(registration::DateText(s->계약종료), "");
  EXPECT_EQ(s->메모->toPlainText(), QStringLiteral("메모 한 줄"));
  EXPECT_EQ(s->주소번->Text(), QStringLiteral("서울 강남구"));
  EXPECT_EQ(s->담당자->Text(), QStringLiteral("이경리"));
  EXPECT_EQ(s->화주아이디->Text(), "dh1");
  // Button 9 follows the account: enabled for 대한물류, which has dh1 of acme, and disabled for 한대상사
  // below.
  EXPECT_TRUE(s->버튼[9]->Enabled());
  EXPECT_TRUE(s->버튼[7]->Enabled() && s->버튼[8]->Enabled() && s->화주아이디->Enabled());
  ASSERT_EQ(s->sp1->MaxRows(), 2) << "the client's own numbers, not a vehicle's";
  EXPECT_EQ(s->sp1->GetText(1, 1), "02-1222-3333");
  EXPECT_EQ(s->sp1->GetText(3, 2), QStringLiteral("박"));

  // Another kind value than 1 is a shipper; an account of another company does not count.
  s->SelectClientRow(1, 2);
  EXPECT_TRUE(s->거래처구분->Value(0));
  EXPECT_TRUE(s->chk부가세사용->isChecked()) << "a new row carries VAT by default";
  EXPECT_FALSE(s->버튼[9]->Enabled());
  EXPECT_EQ(s->sp1->MaxRows(), 0);

  // Arrow keys move the selection; up on the first row selects nothing new.
  s->sp->SetActiveCell(1, 1);
  // 40 and 38 are the down and up arrow key codes, set again before each call.
  int key = 40;
  s->sp_KeyDown(key, 0);
  EXPECT_EQ(s->txtSel->text(), QStringLiteral("한대상사"));
  // Row 2 is the last row, so down from it leaves 한대상사 selected.
  s->sp->SetActiveCell(1, 2);
  key = 40;
  s->sp_KeyDown(key, 0);
  EXPECT_EQ(s->txtSel->text(), QStringLiteral("한대상사")) << "down on the last row";
  // Up from row 1 finds no row above, so the selection stays on 한대상사 instead of moving to 대한물류.
  s->sp->SetActiveCell(1, 1);
  key = 38;
  s->sp_KeyDown(key, 0);
  EXPECT_EQ(s->txtSel->text(), QStringLiteral("한대상사")) << "up on the first row";

  // The new entry.
  s->운송구분->SetValue(1, true);
  // Button 0 starts a new entry: the panel empties, the kind returns to shipper, VAT is checked,
  // and only the transport kind keeps the choice made just before.
  s->버튼_Click(0);
  EXPECT_TRUE(s->txtSel->text().isEmpty());
  EXPECT_TRUE(s->거래처명->Text().isEmpty());
  EXPECT_TRUE(s->거래처구분->Value(0));
  EXPECT_TRUE(s->운송구분->Value(1)) << "the transport kind keeps its choice";
  EXPECT_TRUE(s->chk부가세사용->isChecked());
  EXPECT_FALSE(s->chk모바일->isChecked());
  EXPECT_EQ(registration::DateText(s->계약시작), "");
  EXPECT_FALSE(s->화주아이디->Enabled() || s->버튼[7]->Enabled() || s->버튼[8]->Enabled());
  EXPECT_EQ(s->sp1->MaxRows(), 0);
}

TEST_P(ClientScreen, SaveInsertsUpdatesAndRefusesTakenNames) {
  AddClient("대한물류");
  auto* s = OpenScreen();
  // Button 1 is save; with an empty name it only asks for one.
  s->버튼_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("거래처명을 입력하세요."));

  // The apostrophe checks that the name reaches the database intact and that ReadClient finds it.
  s->거래처명->SetText("O'Neil 운수");
  s->전화번호->SetText("0311234567");
  s->사업자번호->SetText("123-45-67890");
  s->거래처구분->SetValue(1, true);
  s->chk모바일->setChecked(true);
  registration::SetDate(s->계약종료, "2026-12-31");
  s->메모->setPlainText("  메모  ");
  // Expected after saving: the phone with dashes as shown, 부가세사용 1 from the new entry's default,
  // 계약시작 never set stored as NULL, the memo trimmed, and 설치일자 today by the fixture's clock.
  s->버튼_Click(1);
  db::Recordset rs = clients::ReadClient(*gCompanyDb, "O'Neil 운수");
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(rs["전화번호"].text(), "031-123-4567") << "typed boxes store what they show";
  EXPECT_EQ(rs["거래처구분"].num(), 1);
  EXPECT_EQ(rs["부가세사용"].num(), 1);
  EXPECT_TRUE(rs["계약시작"].isNull());
  EXPECT_EQ(rs["계약종료"].text(), "2026-12-31");
  EXPECT_EQ(rs["메모"].text(), QStringLiteral("메모"));
  EXPECT_EQ(rs["설치일자"].text(), "2026-03-15");
  EXPECT_EQ(ListItem(s->sp, 1).last(), "O'Neil 운수") << "appended at the end";
  EXPECT_EQ(ListItem(s->sp, 14).last(), "2026-03-15");
  EXPECT_EQ(ListItem(s->sp, 15).last(), QStringLiteral("○"));
  EXPECT_TRUE(s->txtSel->text().isEmpty()) << "ends on a new entry";

  // A new entry under a taken name is refused and keeps what was typed.
  dialogs.shown.clear();
  // With no client selected this is a new entry; the refusal keeps the typed 상차지 in the box and
  // leaves the existing 대한물류 row untouched.
  s->거래처명->SetText("대한물류");
  s->상차지->SetText("부산");
  s->버튼_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("입력하신 거래처명이 이미 존재합니다.\r\n다른 이름으로 저장해주세요."));
  EXPECT_EQ(s->상차지->Text(), QStringLiteral("부산"));
  EXPECT_EQ(Scalar("select coalesce(상차지, '') from 거래처정보 where 거래처명 = '대한물류'"), "");

  // The selected client under its own name: an update, no question.
  s->SelectClientRow(1, s->ListRowOf("O'Neil 운수"));
  s->팩스번호->SetText("0311112222");
  registration::SetDate(s->계약종료, "");
  dialogs.shown.clear();
  s->버튼_Click(1);
  EXPECT_TRUE(dialogs.shown.isEmpty());
  rs = clients::ReadClient(*gCompanyDb, "O'Neil 운수");
  EXPECT_EQ(rs["팩스번호"].text(), "031-111-2222");
  EXPECT_TRUE(rs["계약종료"].isNull());
  // Still two rows, so the update added none; the list row is changed in place, with item 3
  // showing the new fax and item 14 keeping the registration date.
  EXPECT_EQ(Scalar("select count(*) from 거래처정보"), "2");
  EXPECT_EQ(ListItem(s->sp, 3).last(), "031-111-2222");
  EXPECT_EQ(ListItem(s->sp, 14).last(), "2026-03-15");
}

TEST_P(ClientScreen, SavingUnderANewNameCarriesItIntoEveryRecord) {
  AddClient("대한물류");
  AddClient("한대상사");
  auto exec = [](const char* sql) { gCompanyDb->Execute(QString::fromUtf8(sql)); };
  // Each table that holds client names gets a row under 대한물류, with 한대상사 as the other party in 배차일보
  // so that other names can be seen to stay.
  exec("insert into 배차일보 (일련번호, 매출처, 매입처) values ('1', '대한물류', '한대상사')");
  exec("insert into 배차일보 (일련번호, 매출처, 매입처) values ('2', '한대상사', '대한물류')");
  exec("insert into 세금계산서 (거래처명) values ('대한물류')");
  exec("insert into 수불자료 (날짜, 거래처명, 금액) values ('2026-03-01', '대한물류', 1000)");
  exec("insert into 월별금액 (거래처명, 년월) values ('대한물류', '2026-03')");
  exec("insert into 화주배차일보 (일련번호, 매출처, 매입처) values ('a', '대한물류', '대한물류')");
  exec("insert into 단가표 (거래처명, 상차지) values ('대한물류', '인천')");
  exec("insert into 발지착지품목 (구분, 명칭, 거래처명) values (1, '인천', '대한물류')");
  // The 차량 row is a vehicle's number and is expected to keep the old name after the rename.
  exec("insert into cid사용자리스트 (수신번호, 구분, 업체명) values ('021112222', '주선사', '대한물류')");
  exec("insert into cid사용자리스트 (수신번호, 구분, 업체명) values ('01033334444', '차량', '대한물류')");
  gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명) values ('dh1', 'acme', '대한물류')");
  gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명) values ('dh2', 'other', '대한물류')");

  auto* s = OpenScreen();
  s->SelectClientRow(1, s->ListRowOf("대한물류"));
  // Under another client's name: refused before anything is written.
  s->거래처명->SetText("한대상사");
  s->버튼_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("입력하신 거래처명이 이미 존재합니다.\r\n다른 이름으로 저장해주세요."));
  // "No" writes nothing and keeps the panel and the selection.
  s->거래처명->SetText("대한's 물류");
  s->업태->SetText("운수업");
  dialogs.msgAnswers = {ui::vbNo};
  s->버튼_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("거래처명이 변경되었습니다. 과거 자료까지 모두 변환됩니다.\r\n계속 하시겠습니까?"));
  EXPECT_EQ(s->txtSel->text(), QStringLiteral("대한물류"));
  EXPECT_EQ(Scalar("select count(*) from 거래처정보 where 거래처명 = '대한물류'"), "1");

  dialogs.msgAnswers = {ui::vbYes};
  s->버튼_Click(1);
  const QString renamed = QStringLiteral("대한's 물류");
  // For each table and column the rename covers, its condition is appended to the old-name count
  // (such as the 구분 of cid rows): none may still hold 대한물류 under it, and each must hold the new
  // name.
  for (const auto& n : clients::ClientNameColumns()) {
    const QString table = QString::fromUtf8(n.table), column = QString::fromUtf8(n.column);
    EXPECT_EQ(Scalar("select count(*) from " + table + " where " + column + " = '대한물류'" + QString::fromUtf8(n.condition)), "0")
        << table.toStdString() << "." << column.toStdString();
    EXPECT_NE(Scalar("select count(*) from " + table + " where " + column + " = ?", {renamed}), "0")
        << table.toStdString() << "." << column.toStdString();
  }
  EXPECT_EQ(Scalar("select 업태 from 거래처정보 where 거래처명 = ?", {renamed}), QStringLiteral("운수업"));
  EXPECT_EQ(Scalar("select 매입처 from 배차일보 where 일련번호 = '1'"), QStringLiteral("한대상사")) << "other names stay";
  EXPECT_EQ(Scalar("select count(*) from cid사용자리스트 where 업체명 = '대한물류' and 구분 = '차량'"), "1");
  // The central account of acme follows the rename; dh2 of company other keeps the old name.
  EXPECT_EQ(gCentralDb->Scalar("select 거래처명 from 화주아이디 where 화주아이디 = 'dh1'").text(), renamed);
  EXPECT_EQ(gCentralDb->Scalar("select 거래처명 from 화주아이디 where 화주아이디 = 'dh2'").text(), QStringLiteral("대한물류"))
      << "another company's account is not this client's";
  // The list row shows the new name and selects the client under it.
  const int row = s->ListRowOf(renamed);
  ASSERT_GT(row, 0);
  EXPECT_EQ(s->sp->GetText(ColumnOf(s->sp, 1), row), renamed);
  s->SelectClientRow(1, row);
  EXPECT_EQ(s->업태->Text(), QStringLiteral("운수업"));
}

// The signed-in shipper's own client renamed: the central orders that the shipper order list finds by
// the account's client name follow, whichever of the two ways renames it; another company's orders
// under the same name stay. When the central catalog cannot be reached the user hears which half took
// the new name.
TEST_P(ClientScreen, RenamingTheAccountsClientKeepsItsCentralOrdersListed) {
  AddClient("대한물류");
  gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명) values ('dh1', 'acme', '대한물류')");
  // Two central orders are written by acme and the third, whose key ends in 3, by other, all under
  // 대한물류.
  for (const char* key : {"20260315-0001", "20260315-0002", "20260315-0003"})
    gCentralDb->Execute("insert into 화물오더 (일련번호, 작성회사아이디, 거래처명) values (?, ?, '대한물류')",
                        {QString::fromUtf8(key), QString::fromUtf8(key).endsWith('3') ? "other" : "acme"});
  // What the shipper order list of dh1 finds after its next sign-in.
  auto listed = [] {
    return gCentralDb->Scalar(
        "select count(*) from vw_화주오더 where 작성회사아이디 = 'acme' and "
        "거래처명 = (select 거래처명 from 화주아이디 where 화주아이디 = 'dh1')").toInt64();
  };
  ASSERT_EQ(listed(), 2);
  auto* s = OpenScreen();
  s->SelectClientRow(1, s->ListRowOf("대한물류"));
  s->거래처명->SetText("대한로지스");
  dialogs.msgAnswers = {ui::vbYes};
  s->버튼_Click(1);
  EXPECT_EQ(listed(), 2);
  // The one order still under 대한물류 is the one written by other.
  EXPECT_EQ(gCentralDb->Scalar("select count(*) from 화물오더 where 거래처명 = '대한물류'").toInt64(), 1);

  s->SelectClientRow(1, s->ListRowOf("대한로지스"));
  s->거래처명->SetText("대한종합");
  dialogs.msgAnswers = {ui::vbYes};
  // Button 4 is the rename button; the first rename went through save and this one through the
  // button.
  s->버튼_Click(4);
  EXPECT_EQ(listed(), 2);

  // With the central connection closed, the company database still takes the new name, and one of
  // the shown texts must start with the message naming the old and new names.
  gCentralDb->Close();
  s->SelectClientRow(1, s->ListRowOf("대한종합"));
  s->거래처명->SetText("대한상운");
  dialogs.msgAnswers = {ui::vbYes};
  s->버튼_Click(4);
  bool told = false;
  for (const QString& t : dialogs.Texts())
    told = told || t.startsWith(RenamedOnlyInCompanyMessage("대한종합", "대한상운", QString()));
  EXPECT_TRUE(told) << dialogs.Texts().join(" | ").toStdString();
  EXPECT_EQ(Scalar("select count(*) from 거래처정보 where 거래처명 = '대한상운'"), "1");
}

// A name of blanks alone is no name, for a new client and for a rename; and every box takes at most
// what its column holds, so that a pasted text of 10,000 characters is kept alike on both engines.
TEST_P(ClientScreen, BlankNamesAreRefusedAndBoxesHoldWhatTheirColumnsHold) {
  AddClient("대한물류");
  auto* s = OpenScreen();
  // Blanks alone count as an empty name, both for a new entry and for a rename through button 4;
  // the table still holds only 대한물류.
  s->거래처명->SetText("   ");
  s->버튼_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("거래처명을 입력하세요."));
  s->SelectClientRow(1, s->ListRowOf("대한물류"));
  s->거래처명->SetText("  ");
  dialogs.msgAnswers = {ui::vbYes};
  s->버튼_Click(4);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("거래처명을 입력하세요."));
  EXPECT_EQ(Scalar("select count(*) from 거래처정보"), "1");

  s->버튼_Click(0);
  // 10,000 copies of one character are pasted with Ctrl+V into each box's inner editor, the way a
  // user pastes, after button 0 starts a new entry.
  QApplication::clipboard()->setText(QString(10000, QChar(0xAC00)));
  for (rTextBox* box : {s->거래처명, s->주소번, s->업태}) {
    box->MyText1->setFocus();
    QTest::keyClick(box->MyText1, Qt::Key_V, Qt::ControlModifier);
  }
  // The number of dialogs before saving is kept so that the save must show none, not even an error
  // about an overlong value.
  const int shown = dialogs.shown.size();
  s->버튼_Click(1);
  EXPECT_EQ(dialogs.shown.size(), shown) << dialogs.LastText().toStdString();
  db::Recordset row = gCompanyDb->Query("select * from 거래처정보 where 거래처명 <> '대한물류'");
  ASSERT_FALSE(row.IsEOF());
  const QHash<QString, int> lengths = gCompanyDb->TextColumnLengths("거래처정보");
  // Each stored value has exactly its column's declared length, the box having cut the paste; the
  // address box 주소번 is stored into 사업장주소1.
  for (const char* column : {"거래처명", "사업장주소1", "업태"})
    EXPECT_EQ(row[QString::fromUtf8(column)].text().size(), lengths.value(QString::fromUtf8(column))) << column;
}

TEST_P(ClientScreen, AClientDeletedAtAnotherWorkstationIsNotSavedBackAndTheUserIsTold) {
  AddClient("대한물류");
  gCompanyDb->Execute("insert into 수불자료 (날짜, 거래처명, 금액) values ('2026-03-01', '대한물류', 1000)");
  auto* s = OpenScreen();
  const QString gone = QStringLiteral("선택하신 거래처가 삭제되어 저장하지 못했습니다.");
  // Under its own name, and under a new one: nothing comes back, the records keep their name.
  for (const char* name : {"대한물류", "새대한"}) {
    s->SelectClientRow(1, s->ListRowOf("대한물류"));
    // The row is deleted behind the screen after it is selected, so the save finds no row to write
    // back, under the old name and under a new one.
    gCompanyDb->Execute("delete from 거래처정보 where 거래처명 = '대한물류'");
    s->거래처명->SetText(QString::fromUtf8(name));
    s->업태->SetText("운수업");
    dialogs.msgAnswers = {ui::vbYes};
    s->버튼_Click(1);
    EXPECT_EQ(dialogs.LastText(), gone) << name;
    EXPECT_EQ(Scalar("select count(*) from 거래처정보"), "0") << name;
    EXPECT_EQ(Scalar("select count(*) from 수불자료 where 거래처명 = '대한물류'"), "1") << name;
    EXPECT_EQ(s->업태->Text(), "운수업") << "the panel keeps what was typed";
    // The client is added back so that the next turn of the loop can select it again.
    AddClient("대한물류");
  }
}

TEST_P(ClientScreen, RenameButtonAndDelete) {
  AddClient("대한물류");
  AddClient("한대상사");
  gCompanyDb->Execute("insert into 수불자료 (날짜, 거래처명, 금액) values ('2026-03-01', '대한물류', 1000)");
  auto* s = OpenScreen();
  // Button 4 without a selection asks for one; with one but the name unchanged it says so; with a
  // taken name it refuses.
  s->버튼_Click(4);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("거래처를 선택하세요."));
  s->SelectClientRow(1, 1);
  s->버튼_Click(4);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("거래처명이 변경되지 않았습니다."));
  s->거래처명->SetText("한대상사");
  s->버튼_Click(4);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("이미 존재하는 거래처명입니다."));
  s->거래처명->SetText("새대한");
  s->업태->SetText("not written by a rename");
  dialogs.msgAnswers = {ui::vbYes};
  s->버튼_Click(4);
  // The last two dialogs are the question and the completion; the rename writes only the name, so
  // 업태 typed in the panel stays empty in the table.
  EXPECT_EQ(dialogs.Texts().mid(dialogs.shown.size() - 2),
            QStringList({"대한물류을(를) 새대한로 바꾸시겠습니까?", "거래처명 변경이 완료되었습니다."}));
  EXPECT_EQ(Scalar("select count(*) from 수불자료 where 거래처명 = '새대한'"), "1") << "the history follows";
  EXPECT_EQ(Scalar("select coalesce(업태, '') from 거래처정보 where 거래처명 = '새대한'"), "");
  EXPECT_EQ(ListItem(s->sp, 1), QStringList({"새대한", "한대상사"}));
  EXPECT_TRUE(s->txtSel->text().isEmpty());

  // Delete: "no" keeps everything, "yes" removes the registration and its list row only.
  s->버튼_Click(2);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("삭제할 자료를 선택하세요."));
  s->SelectClientRow(1, 1);
  dialogs.msgAnswers = {ui::vbNo};
  s->버튼_Click(2);
  EXPECT_EQ(Scalar("select count(*) from 거래처정보"), "2");
  dialogs.msgAnswers = {ui::vbYes};
  s->버튼_Click(2);
  // The 거래처정보 row goes, while the 수불자료 row, renamed to 새대한 above, stays.
  EXPECT_TRUE(dialogs.LastText().contains(QStringLiteral("배차 및 수불내역은 지워지지 않습니다.")));
  EXPECT_EQ(Scalar("select count(*) from 거래처정보"), "1");
  EXPECT_EQ(Scalar("select count(*) from 수불자료"), "1");
  EXPECT_EQ(ListItem(s->sp, 1), QStringList({"한대상사"}));
  EXPECT_TRUE(s->txtSel->text().isEmpty());
}

TEST_P(ClientScreen, WithoutTheRightNothingIsWritten) {
  AddClient("대한물류");
  // Emptying 메뉴권한설정 removes the 저장 and 삭제 rights the fixture granted; save and delete then write
  // nothing and show no dialog, not even the delete question.
  gCompanyDb->Execute("delete from 메뉴권한설정");
  auto* s = OpenScreen();
  s->거래처명->SetText("새거래처");
  s->버튼_Click(1);
  s->SelectClientRow(1, 1);
  dialogs.msgAnswers = {ui::vbYes, ui::vbYes};
  s->버튼_Click(2);
  EXPECT_EQ(Scalar("select count(*) from 거래처정보"), "1");
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_P(ClientScreen, BusinessNumberAndAddressBoxes) {
  auto* s = OpenScreen();
  s->사업자번호->SetText("1234567890");
  // An accepted number is formatted in the box; a refused one shows its message and empties the
  // box.
  s->CheckBusinessNumber();
  EXPECT_EQ(s->사업자번호->Text(), "123-45-67890");
  s->사업자번호->SetText("12-345-67890");
  s->CheckBusinessNumber();
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("사업자번호 앞부분이 잘못입력되었습니다."));
  EXPECT_TRUE(s->사업자번호->Text().isEmpty());

  gCentralDb->Execute("insert into 우편번호 (seq, zipcode, sido, gugun, dong) values (1, '135-080', '서울', '강남구', '역삼동')");
  s->주소번->SetText("역삼");
  // The zero-delay timer is queued before Enter is pressed, so it runs while Enter's handling
  // waits with the address popup open and picks row 1, whose postcode and address then fill the
  // boxes.
  QTimer::singleShot(0, [] {
    auto* f = ui::Forms::FindLoaded<pop주소찾기>();
    ASSERT_NE(f, nullptr);
    f->PickAddress(1);
  });
  int enter = 13, shift = 0;
  s->주소번->KeyDown(enter, shift);
  EXPECT_EQ(s->사업장우편번호->Text(), "135-080");
  // The address is sido, gugun and dong, each followed by a blank.
  EXPECT_EQ(s->주소번->Text(), QStringLiteral("서울 강남구 역삼동 "));
  s->주소번->SetText("");
  EXPECT_TRUE(s->사업장우편번호->Text().isEmpty()) << "emptying the address empties its postcode";

  // A zero in 초기미수금 is shown as an empty box.
  s->초기미수금->SetText("0");
  EXPECT_TRUE(s->초기미수금->Text().isEmpty());
}

// An administrator gave the company's login a time limit of the server's own (statement_timeout), and
// another workstation holds the clients' table: 조회 stops at the server's limit and says that it was the
// server's limit, not the program's 15 seconds. The connection stays, and 조회 lists once the table is free.
TEST_P(ClientScreen, AListTheServerEndsAtItsOwnTimeLimitIsToldAsTheServersLimit) {
  // statement_timeout is a PostgreSQL setting, so the SQLite run is skipped.
  if (GetParam() != TestEngine::PostgreSQL) GTEST_SKIP() << "a server's time limit";
  AddClient("대한물류");
  // A login of its own gets the timeout through ALTER ROLE, so the administrator's connections,
  // including the lock holder below, have none.
  testing_support::OwnLogin login(companyDescription);
  login.Grant(companyDescription);
  db::Connection::Open(companyDescription)->Execute("ALTER ROLE " + login.name() + " SET statement_timeout = '1s'");
  // The login's session ends before the login goes.
  struct AsAdministratorAgain {
    QString description;
    // Restores gCompanyDb as administrator and gConnected as false at scope end, also when an
    // ASSERT returns early.
    ~AsAdministratorAgain() {
      gCompanyDb = db::Connection::Open(description);
      gConnected = false;
    }
  } again{companyDescription};
  gCompanyDb = db::Connection::Open(login.As(companyDescription));
  gConnected = true;  // as after the sign-in
  auto* s = OpenScreen();
  ASSERT_EQ(ListItem(s->sp, 1), QStringList{"대한물류"});
  // On the administrator's connection, an exclusive lock held in an open transaction makes the
  // login's list query wait until the server's 1 s limit ends it.
  auto holder = db::Connection::Open(companyDescription);
  holder->Begin();
  holder->Execute("LOCK TABLE 거래처정보 IN ACCESS EXCLUSIVE MODE");
  // The reconnect count must not change: the server ending a statement leaves the connection
  // usable, not lost.
  const int attempts = ReconnectAttempts();
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(s->버튼배열[0]->isButton1(), Qt::LeftButton);
  const qint64 took = clock.elapsed();
  EXPECT_EQ(dialogs.Texts(), QStringList{"데이터베이스 서버가 정한 제한시간이 지나 작업을 멈췄습니다.\r\n"
                                         "잠시 후 다시 해 주시고, 되풀이되면 서버 관리자에게 알려 주십시오."});
  EXPECT_EQ(ReconnectAttempts(), attempts);
  EXPECT_FALSE(gCompanyDb->IsLost());
  // Dropping the holder ends its transaction and releases the lock.
  holder.reset();
  dialogs.shown.clear();
  // The same list without the wait measures the machine as it is now.
  const qint64 list = testing_support::MsOf([&] { QTest::mouseClick(s->버튼배열[0]->isButton1(), Qt::LeftButton); });
  EXPECT_EQ(ListItem(s->sp, 1), QStringList{"대한물류"});
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join('|').toStdString();
  // The locked click must end within the 1000 ms limit, measured against the machine's own time
  // for the unlocked click.
  EXPECT_TRUE(testing_support::EndedInTime(took, 1000, list));
}

// Both engines run every test, each named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, ClientScreen, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
