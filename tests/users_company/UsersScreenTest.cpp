// The users screen, its rights grid and the command bars that follow; the first-user popup; the password
// reset and the sign-in after it.
#include <QMenuBar>
#include <QTableView>
#include <QTest>

#include "shell/Password.h"
#include "support/GridMouse.h"
#include "shell/Rights.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "users_company/CompanyFixture.h"
#include "users_company/UserAccounts.h"
#include "users_company/frm사용자등록.h"
#include "users_company/pop새로운사용자등록.h"

using namespace users_test;

namespace {

class UsersScreen : public CompanyFixture {
 protected:
  void SetUp() override {
    CompanyFixture::SetUp();
    // A skipped PostgreSQL run has no company database, so the screen is not opened.
    if (IsSkipped()) return;
    w = ui::Forms::Get<frm사용자등록>();
    w->resize(1000, 600);
    w->Show();
  }
  int GridRow(const QString& menuId) {
    // Column 7 of the rights grid holds the menu ID, and 0 means that menu is not listed.
    for (int r = 1; r <= w->sp->MaxRows(); ++r)
      if (w->sp->GetText(7, r) == menuId) return r;
    return 0;
  }
  int UserRow(const QString& id) {
    // Column 1 of the user list holds the ID. Column 2 holds the password mask.
    for (int r = 1; r <= w->sp2->MaxRows(); ++r)
      if (w->sp2->GetText(1, r) == id) return r;
    return 0;
  }
  // Ticks (or clears) a rights cell as a user's click does.
  void Toggle(const QString& menuId, int col) {
    // A failed ASSERT here ends only this helper. The calling test goes on.
    const int r = GridRow(menuId);
    ASSERT_GT(r, 0) << menuId.toStdString();
    ASSERT_TRUE(testing_support::ClickCell(*w->sp, col, r));
  }
  QString Rights(const QString& id, const QString& menuId) {
    db::Recordset rs = gCompanyDb->Query("select * from 메뉴권한설정 where 아이디 = ? and 메뉴아이디 = ?", {id, menuId});
    if (rs.IsEOF()) return "none";
    // The four flags are joined as 조회, 저장, 삭제, 출력. For example, "0100" means save only, and "none"
    // means no row exists.
    return QString("%1%2%3%4").arg(rs["조회"].text(), rs["저장"].text(), rs["삭제"].text(), rs["출력"].text());
  }
  void NewUser(const QString& id, const QString& name) {
    w->버튼배열_Click(0);
    w->txtID->SetText(id);
    w->txtName->SetText(name);
    // The phone "0212345678" is stored as "02-1234-5678".
    w->txtTel->SetText("0212345678");
  }
  frm사용자등록* w = nullptr;
};

}  // namespace

TEST_P(UsersScreen, NewUserGetsExactlyTheRightsTheGridShows) {
  // Only boss exists at the start.
  EXPECT_EQ(w->sp2->MaxRows(), 1);
  NewUser("lee", "이순신");
  Toggle("frm배차일보", 3);  // 조회 ticks the whole row
  Toggle("frm거래처등록", 4);
  dialogs->msgAnswers = {ui::vbYes};
  w->버튼배열_Click(1);
  ASSERT_EQ(dialogs->Texts(), QStringList{"새로운 아이디를 등록하시겠습니까?"});
  EXPECT_EQ(Rights("lee", "frm배차일보"), "1111");
  EXPECT_EQ(Rights("lee", "frm거래처등록"), "0100");
  // Only the menus that carry a tick get a rights row, so lee has exactly two.
  EXPECT_EQ(Count("select count(*) from 메뉴권한설정 where 아이디 = 'lee'"), 2);
  auto u = users::ReadUser(*gCompanyDb, "lee");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->phone, "02-1234-5678");
  EXPECT_FALSE(u->hasPassword);
  // Back in the new-entry state with the list reloaded; a created user shows no password.
  EXPECT_TRUE(w->txtID->Enabled());
  EXPECT_EQ(w->txtID->Text(), "");
  ASSERT_GT(UserRow("lee"), 0);
  EXPECT_EQ(w->sp2->GetText(2, UserRow("lee")), "");

  // Picking the user shows its rights; a save with every cell clear leaves the user without rights.
  w->sp2_Click(1, UserRow("lee"));
  EXPECT_FALSE(w->txtID->Enabled());
  EXPECT_EQ(w->txtName->Text(), "이순신");
  EXPECT_EQ(w->sp->GetText(5, GridRow("frm배차일보")), "1");
  // Value 2 means grayed, which the box shows when some rows are ticked and others are not. Its
  // clicks go from grayed to checked to unchecked.
  EXPECT_EQ(w->Check1->Value(), 2);
  w->Check1->click();  // grayed -> checked: every row's 조회, nothing else
  for (int r = 1; r <= w->sp->MaxRows(); ++r) EXPECT_EQ(w->sp->GetText(3, r), "1");
  EXPECT_EQ(w->sp->GetText(4, GridRow("frm차량등록")), "0");
  w->Check1->click();
  EXPECT_EQ(w->Check1->Value(), 0);
  // After every cell is cleared, one tick makes the box grayed again.
  Toggle("frm배차일보", 3);  // 0 -> 1 ticks the row, 1 -> 0 clears 저장, 삭제, 출력 too
  EXPECT_EQ(w->Check1->Value(), 2);
  Toggle("frm배차일보", 3);
  Toggle("frm거래처등록", 4);
  EXPECT_EQ(w->sp->GetText(5, GridRow("frm배차일보")), "0");
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  w->버튼배열_Click(1);
  EXPECT_EQ(dialogs->Texts(), QStringList{"현재 설정대로 아이디정보와 사용권한을 저장하시겠습니까?"});
  EXPECT_EQ(Count("select count(*) from 로그인 where 아이디 = 'lee'"), 1);
  // A save with no ticks keeps the login row but removes all of its rights rows.
  EXPECT_EQ(Count("select count(*) from 메뉴권한설정 where 아이디 = 'lee'"), 0);
}

TEST_P(UsersScreen, RefusalsAndDeclinedConfirmationsWriteNothing) {
  struct Case {
    QString id;
    QList<int> answers;
    QString message;
  };
  // The cases cover an empty ID, an existing ID, and a declined confirmation. None of them may add
  // a login row.
  const QList<Case> cases = {
      {"", {}, "아이디를 입력하세요."},
      {"boss", {}, "이미 등록된 아이디입니다.\r\n다른 아이디를 등록해주세요."},
      {"new1", {ui::vbNo}, "새로운 아이디를 등록하시겠습니까?"},
  };
  for (const Case& c : cases) {
    NewUser(c.id, "x");
    dialogs->shown.clear();
    dialogs->msgAnswers = c.answers;
    w->버튼배열_Click(1);
    EXPECT_EQ(dialogs->LastText(), c.message);
    EXPECT_EQ(Count("select count(*) from 로그인"), 1) << c.message.toStdString();
  }
  dialogs->shown.clear();
  w->버튼배열_Click(0);
  // In the new-entry state, delete (button 2) and password reset (button 4) are each refused with
  // their own message.
  w->버튼배열_Click(2);
  w->버튼배열_Click(4);
  EXPECT_EQ(dialogs->Texts(), (QStringList{"삭제할 내용을 선택하세요.", "아이디를 선택하지 않으셨습니다."}));
}

TEST_P(UsersScreen, SavingTheSignedInUserRebuildsTheCommandBarsAndOthersDoNot) {
  gCompanyDb->Execute("insert into 로그인 (아이디, 비밀번호, 사용자명, 연락처, 비고) values ('kim', '', '김', '', '')");
  gCompanyDb->Execute("update 로그인 set 비고 = '' where 아이디 = 'boss'");  // not the first account here
  auto* main = new frmMain();
  // The no-op endProgram keeps the main window from shutting the test down.
  main->endProgram = [] {};
  main->Load();
  main->메뉴설정신형();
  const int before = main->menuBar()->actions().size();
  ASSERT_GE(before, 8);

  // Another user: the bars stay as they were even when its rights change.
  w->sp2_Click(1, UserRow("kim"));
  dialogs->msgAnswers = {ui::vbYes};
  w->버튼배열_Click(1);
  // The rights are removed after kim's save, so an unchanged bar count shows that saving another
  // user did not rebuild the bars.
  gCompanyDb->Execute("delete from 메뉴권한설정 where 아이디 = 'boss' and 메뉴아이디 <> 'frm사용자등록'");
  EXPECT_EQ(main->menuBar()->actions().size(), before);

  // The signed-in user with only 배차일보 ticked: its own users-screen rights are kept, and the bars follow.
  w->sp2_Click(1, UserRow("boss"));
  // The cells are cleared with SetText rather than clicks, so only the one Toggle below goes
  // through the click rules.
  for (int r = 1; r <= w->sp->MaxRows(); ++r)
    for (int c = 3; c <= 6; ++c) w->sp->SetText(c, r, "0");
  Toggle("frm배차일보", 3);
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  w->버튼배열_Click(1);
  // The save warns that the user cannot remove its own view and save rights on the users screen,
  // and it writes 1100 for that screen. The rebuilt menu bar holds only the menus that still have
  // a right.
  EXPECT_EQ(dialogs->Texts(), (QStringList{"현재 설정대로 아이디정보와 사용권한을 저장하시겠습니까?",
                                          "자신의 사용자등록 조회, 저장 권한은 해제할 수 없습니다."}));
  EXPECT_EQ(Rights("boss", "frm배차일보"), "1111");
  EXPECT_EQ(Rights("boss", "frm사용자등록"), "1100");
  EXPECT_EQ(Rights("boss", "frm차량등록"), "none");
  QStringList menus;
  for (QAction* a : main->menuBar()->actions())
    if (a->menu()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"배차관리", "기초정보"}));
  EXPECT_TRUE(HasRight("frm배차일보", "출력"));
  EXPECT_FALSE(HasRight("frm차량등록", "조회"));
  delete main;
}

TEST_P(UsersScreen, FirstAccountKeepsEveryRightAndCannotBeDeleted) {
  w->sp2_Click(1, UserRow("boss"));
  // The first account is reset to every right after its save, with one rights row for each row of
  // 메뉴구성신형.
  Toggle("frm배차일보", 3);
  dialogs->msgAnswers = {ui::vbYes};
  w->버튼배열_Click(1);
  EXPECT_EQ(dialogs->LastText(), "최초 등록 사용자는 모든 권한을 유지합니다.");
  EXPECT_EQ(Rights("boss", "frm배차일보"), "1111");
  const int items = Count("select count(*) from 메뉴구성신형");
  EXPECT_EQ(Count("select count(*) from 메뉴권한설정 where 아이디 = 'boss'"), items);

  w->sp2_Click(1, UserRow("boss"));
  dialogs->shown.clear();
  w->버튼배열_Click(2);
  EXPECT_EQ(dialogs->Texts(), QStringList{"최초 등록 사용자는 삭제할 수 없습니다."});
  EXPECT_EQ(Count("select count(*) from 로그인 where 아이디 = 'boss'"), 1);

  // Any other user goes with its rights after the question.
  gCompanyDb->Execute("insert into 로그인 (아이디, 비밀번호, 사용자명, 연락처, 비고) values ('kim', '', '김', '', '')");
  gCompanyDb->Execute("insert into 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력) values ('kim', 'frm배차일보', 1, 0, 0, 0)");
  // Deleting works from the typed ID in the new-entry state. The question names the ID, and the
  // delete removes the user's rights rows as well.
  NewUser("kim", "");
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  w->버튼배열_Click(2);
  EXPECT_EQ(dialogs->Texts(), QStringList{"kim을(를) 삭제하시겠습니까?"});
  EXPECT_EQ(Count("select count(*) from 로그인 where 아이디 = 'kim'"), 0);
  EXPECT_EQ(Count("select count(*) from 메뉴권한설정 where 아이디 = 'kim'"), 0);
}

TEST_P(UsersScreen, PasswordResetMakesTheNextSignInAskForANewPassword) {
  // The same hash goes into both the company login and the central shipper row. A set password is
  // listed as fourteen asterisks.
  const QString hashed = password::Hash("old-pass");
  gCompanyDb->Execute("update 로그인 set 비밀번호 = ? where 아이디 = 'boss'", {hashed});
  gCentralDb->Execute("update 화주아이디 set 화주비밀번호 = ? where 화주아이디 = 'boss'", {hashed});
  ui::Forms::UnloadAll();
  w = ui::Forms::Get<frm사용자등록>();
  w->Show();
  EXPECT_EQ(w->sp2->GetText(2, UserRow("boss")), "**************");
  w->sp2_Click(1, UserRow("boss"));
  dialogs->msgAnswers = {ui::vbYes};
  w->버튼배열_Click(4);
  EXPECT_EQ(dialogs->LastText(), "선택하신 아이디의 비밀번호를 초기화 하시겠습니까?");
  // The reset empties only the company password. The central hash is left as it was.
  EXPECT_EQ(gCompanyDb->Scalar("select 비밀번호 from 로그인 where 아이디 = 'boss'").text(), "");
  EXPECT_EQ(w->sp2->GetText(2, UserRow("boss")), "");

  // The company connection is dropped before signing in. The old password still matches the
  // central hash, and the empty company password leads to a request for a new one.
  gCompanyDb.reset();
  QTemporaryDir home;
  // Settings are written inside a temporary directory that is removed when the test ends.
  gSettingsPath = home.filePath("Setting.ini");
  frmLogin::EndProgram = [] {};
  int opened = 0;
  gOpenFirstWindow = [&] { ++opened; };
  auto* login = new frmLogin();
  login->Load();
  login->txtID->SetText("boss");
  login->txtpass->SetText("old-pass");
  dialogs->shown.clear();
  // The scripted answers give the new password twice. The sign-in then opens the first window once
  // and stores a hash of the new password centrally.
  dialogs->passwordAnswers = {QString("new-pass-1"), QString("new-pass-1")};
  login->DoLogin();
  ASSERT_FALSE(dialogs->shown.isEmpty());
  EXPECT_EQ(dialogs->shown[0].kind, "password");
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(password::Verify("new-pass-1",
                               gCentralDb->Scalar("select 화주비밀번호 from 화주아이디 where 화주아이디 = 'boss'").text()));
  gOpenFirstWindow = nullptr;
  frmLogin::EndProgram = nullptr;
  gSettingsPath.clear();
}

TEST_P(UsersScreen, FirstUserPopupChecksItsInputsAndGrantsTheWholeCatalogue) {
  auto* p = new pop새로운사용자등록();
  p->Show();
  struct Case {
    QString id, pass, confirm, name, message;
  };
  // The checks run in this order: ID, password, confirmation, name, then whether the ID is taken.
  // The comparison is case-sensitive, so "Secret" against "secret" is refused.
  const QList<Case> cases = {
      {"", "a", "a", "n", "아이디를 입력하세요."},
      {"park", "", "a", "n", "비밀번호를 입력하세요."},
      {"park", "a", "", "n", "비밀번호를 한번 더 입력하세요."},
      {"park", "Secret", "secret", "n", "비밀번호와 비밀번호확인이 서로 일치하지 않습니다."},
      {"park", "a", "a", "", "사용자이름을 입력하세요."},
      {"boss", "a", "a", "n", "이미 등록된 아이디입니다.\r\n다른 아이디를 등록해주세요."},
  };
  for (const Case& c : cases) {
    p->아이디->SetText(c.id);
    p->비밀번호->SetText(c.pass);
    p->비밀번호확인->SetText(c.confirm);
    p->사용자명->SetText(c.name);
    dialogs->shown.clear();
    dialogs->msgAnswers = {ui::vbYes};
    p->버튼배열_Click(1);
    EXPECT_EQ(dialogs->LastText(), c.message);
  }
  EXPECT_EQ(Count("select count(*) from 로그인"), 1);
  p->아이디->SetText("park");
  p->비밀번호->SetText("Secret9");
  p->비밀번호확인->SetText("Secret9");
  p->사용자명->SetText("박");
  p->버튼배열_Click(1);
  const QString stored = gCompanyDb->Scalar("select 비밀번호 from 로그인 where 아이디 = 'park'").text();
  // The password is stored as a hash that Verify accepts, never as the plain text.
  EXPECT_NE(stored, "Secret9");
  EXPECT_TRUE(password::Verify("Secret9", stored));
  // Every item of the catalogue the users screen shows, so the account is never locked out of a screen.
  const int items = Count("select count(distinct 메뉴아이디) from 메뉴구성신형 where 메뉴아이디 <> ''");
  // Only rights rows whose menu exists in 메뉴구성신형 are counted, and each must have all four flags
  // set.
  EXPECT_EQ(Count("select count(*) from 메뉴권한설정 r where 아이디 = 'park' and 조회 = 1 and 저장 = 1 and 삭제 = 1 and "
                  "출력 = 1 and exists (select 1 from 메뉴구성신형 n where n.메뉴아이디 = r.메뉴아이디)"),
            items);
  EXPECT_EQ(Rights("park", "frm화물오더"), "1111");

  // In the users screen it shows a set password and the popup's remark.
  ui::Forms::UnloadAll();
  w = ui::Forms::Get<frm사용자등록>();
  w->Show();
  EXPECT_EQ(w->sp2->GetText(2, UserRow("park")), "**************");
  w->sp2_Click(1, UserRow("park"));
  // The popup writes the remark "초기등록 사용자" and an empty phone.
  EXPECT_EQ(w->txtMemo->Text(), "초기등록 사용자");
  EXPECT_EQ(w->txtTel->Text(), "");

  // 닫 기 writes nothing.
  auto* q = new pop새로운사용자등록();
  q->Show();
  q->아이디->SetText("choi");
  // Button 0 closes the popup without writing the typed ID.
  q->버튼배열_Click(0);
  EXPECT_EQ(Count("select count(*) from 로그인 where 아이디 = 'choi'"), 0);
}

// Every users test runs on SQLite and on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, UsersScreen,
                         ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), testing_support::EngineName);
