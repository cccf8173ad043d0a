// The shipper accounts of a client, the accounts popup, and the client's caller-id numbers.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ClientFixture.h"
#include "clients_vehicles/ShipperAccounts.h"
#include "clients_vehicles/pop화주아이디.h"
#include "freight_entry/popCID추가.h"
#include "platform/ui/Dialogs.h"
#include "shell/Helpers.h"
#include "shell/Password.h"
#include "shell/Provision.h"
#include "shell/Startup.h"
#include "shell/frmLogin.h"

using testing_support::ClientFixture;
using testing_support::TestEngine;

namespace {

// Fixture for the shipper-account tests. Each test starts with two clients in the company
// database, the client screen already open and no row selected.
class ShipperAccounts : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    // Returns before any client is added when the base fixture skipped this engine, so a skipped
    // engine gets no rows written.
    if (IsSkipped()) return;
    AddClient("대한물류");
    AddClient("한대상사");
    screen = OpenScreen();
  }
  void TearDown() override {
    // Tests point gSettingsPath at a file in a QTemporaryDir, which is deleted when the test ends.
    // Clearing the path here keeps later code from reading or writing that deleted file.
    gSettingsPath.clear();
    ClientFixture::TearDown();
  }
  // Writes an account row straight into the central database, bypassing the screen. An empty
  // `pass` stores a null password, and the tests read that back as empty text.
  void Account(const char* id, const char* company, const char* client, const QVariant& pass = {}) {
    gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명, 화주비밀번호, 등록일시) values (?, ?, ?, ?, '2026-01-01 09:00:00')",
                        {QString::fromUtf8(id), QString::fromUtf8(company), QString::fromUtf8(client), pass});
  }
  // Reads one value as text from the central database. The tests use the fixture's Scalar for
  // tables in the company database, such as 거래처정보.
  QString Central(const QString& sql, const QVariantList& params = {}) { return gCentralDb->Scalar(sql, params).text(); }
  QString StoredPassword(const char* id) {
    return Central("select 화주비밀번호 from 화주아이디 where 화주아이디 = ?", {QString::fromUtf8(id)});
  }
  // Finds the client's row by name through ListRowOf, so the tests do not depend on the list's
  // order.
  void Select(const QString& client) { screen->SelectClientRow(1, screen->ListRowOf(client)); }

  // The client screen opened in SetUp and shared by every step of a test.
  frm거래처등록* screen = nullptr;
};

TEST_P(ShipperAccounts, RegisterResetAndDeleteTheClientsIds) {
  // The id button (8) and the reset button (7) both need a selected client. With none they only
  // warn, and no account row is written.
  screen->버튼_Click(8);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("거래처를 선택하세요."));
  screen->버튼_Click(7);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("거래처를 선택하세요."));
  EXPECT_EQ(Central("select count(*) from 화주아이디"), "0");

  // "taken" belongs to another company under this client, and "sibling" to this company under
  // another client. Both are refused as duplicates, so an id must be unique across all companies
  // and clients.
  Account("taken", "other", "대한물류");
  Account("sibling", "acme", "한대상사");
  Select("대한물류");
  // The popup button (9) stays disabled while the client has no account of this company.
  EXPECT_FALSE(screen->버튼[9]->Enabled());
  for (const char* id : {"taken", "sibling"}) {
    screen->화주아이디->SetText(QString::fromUtf8(id));
    dialogs.msgAnswers = {ui::vbYes};
    screen->버튼_Click(8);
    EXPECT_EQ(dialogs.LastText(), QStringLiteral("중복된 아이디입니다.")) << id;
  }
  screen->화주아이디->SetText("dh1");
  // Answering No to the confirmation writes no account.
  dialogs.msgAnswers = {ui::vbNo};
  screen->버튼_Click(8);
  EXPECT_EQ(Central("select count(*) from 화주아이디 where 화주아이디 = 'dh1'"), "0");
  // Two ids for one client are both registered, and the client's own row keeps only the last one,
  // dh2.
  for (const char* id : {"dh1", "dh2"}) {
    screen->화주아이디->SetText(QString::fromUtf8(id));
    dialogs.msgAnswers = {ui::vbYes};
    screen->버튼_Click(8);
    EXPECT_EQ(dialogs.LastText(), QStringLiteral("등록하였습니다."));
  }
  // The account takes the signed-in company and the client's name. Its registration time comes
  // from the screen, not the value Account writes, which shows the screen wrote this row.
  EXPECT_EQ(Central("select 회사아이디 || '/' || 거래처명 || '/' || 등록일시 from 화주아이디 where 화주아이디 = 'dh1'"),
            QStringLiteral("acme/대한물류/2026-03-15 10:00:00"));
  EXPECT_TRUE(StoredPassword("dh1").isEmpty()) << "the first sign-in sets the password";
  EXPECT_EQ(Scalar("select 화주아이디 from 거래처정보 where 거래처명 = '대한물류'"), "dh2");
  EXPECT_TRUE(screen->버튼[9]->Enabled());

  // The reset gives every account of the client the reset password, kept only as a hash.
  dialogs.msgAnswers = {ui::vbYes};
  screen->버튼_Click(7);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("비밀번호를 초기화 하였습니다."));
  for (const char* id : {"dh1", "dh2"}) {
    EXPECT_TRUE(password::IsHash(StoredPassword(id))) << id;
    EXPECT_TRUE(password::Verify("7259", StoredPassword(id))) << id;
  }
  EXPECT_TRUE(StoredPassword("taken").isEmpty()) << "another company's account is left alone";
  // The client's row in the company database receives the same hashed reset password as its
  // accounts.
  const QString copy = Scalar("select 화주비밀번호 from 거래처정보 where 거래처명 = '대한물류'");
  EXPECT_TRUE(password::IsHash(copy));
  EXPECT_TRUE(password::Verify("7259", copy));

  // The reset password is a setting.
  QTemporaryDir dir;
  // With a settings file present, the reset reads its password from the 서버 section instead of the
  // default checked above.
  gSettingsPath = dir.filePath("Setting.ini");
  WriteIni("서버", "화주초기비밀번호", "8888", gSettingsPath);
  dialogs.msgAnswers = {ui::vbYes};
  screen->버튼_Click(7);
  EXPECT_TRUE(password::Verify("8888", StoredPassword("dh1")));

  // With the id box empty the button deletes the client's ids of this company.
  screen->화주아이디->SetText("");
  dialogs.msgAnswers = {ui::vbYes};
  screen->버튼_Click(8);
  // Earlier steps also showed dialogs, so only the last two are compared: the delete question and
  // the done message.
  EXPECT_EQ(dialogs.Texts().mid(dialogs.shown.size() - 2),
            QStringList({"등록된 아이디를 삭제하시겠습니까?", "아이디가 삭제 되었습니다."}));
  EXPECT_EQ(Central("select count(*) from 화주아이디 where 거래처명 = '대한물류'"), "1") << "only another company's";
  // Deleting clears both the id copy and the password copy on the client's row.
  EXPECT_EQ(Scalar("select count(*) from 거래처정보 where 거래처명 = '대한물류' and 화주아이디 is null and 화주비밀번호 is null"), "1");
}

TEST_P(ShipperAccounts, AFailedCompanyCopyIsReportedAfterTheAccountIsWritten) {
  Select("대한물류");
  screen->화주아이디->SetText("dh1");
  // Renaming 거래처정보 makes the copy into the company database fail after the central account row is
  // already written.
  gCompanyDb->Execute("ALTER TABLE 거래처정보 RENAME TO 거래처정보_x");
  dialogs.msgAnswers = {ui::vbYes};
  screen->버튼_Click(8);
  EXPECT_EQ(Central("select 거래처명 from 화주아이디 where 화주아이디 = 'dh1'"), QStringLiteral("대한물류"));
  const QStringList texts = dialogs.Texts();
  ASSERT_GE(texts.size(), 2);
  EXPECT_TRUE(texts[texts.size() - 2].startsWith(QStringLiteral("화주아이디는 저장되었으나 거래처정보에 반영하지 못했습니다.")));
  EXPECT_EQ(texts.last(), QStringLiteral("등록하였습니다."));
  // Puts the table's name back so the rest of the fixture finds the table it expects.
  gCompanyDb->Execute("ALTER TABLE 거래처정보_x RENAME TO 거래처정보");
}

TEST_P(ShipperAccounts, PopupListsChangesAndDeletesOneAccount) {
  Select("한대상사");
  screen->버튼_Click(9);
  // With no account, the popup button only reports that none is registered.
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("등록된 화주아이디가 없습니다."));

  Account("b-kim", "acme", "대한물류", password::Hash("secret1"));
  Account("a-lee", "acme", "대한물류");
  Account("c-park", "acme", "대한물류", password::Hash("secret3"));
  // z-other belongs to another company. It must not appear in the popup and must survive the
  // popup's delete.
  Account("z-other", "other", "대한물류", password::Hash("x"));
  Select("대한물류");
  // This callback is queued before button 9 is clicked, so it runs while the popup opened by that
  // click is showing.
  QTimer::singleShot(0, [this] {
    auto* p = ui::Forms::FindLoaded<pop화주아이디>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("화주아이디"));
    QStringList ids, marks;
    // Grid rows start at 1; row 0 is the header.
    for (int r = 1; r <= p->sp->MaxRows(); ++r) {
      ids << p->sp->GetText(2, r);
      marks << p->sp->GetText(3, r);
    }
    // Only this company's three accounts are listed, ordered by id.
    EXPECT_EQ(ids, QStringList({"a-lee", "b-kim", "c-park"}));
    EXPECT_EQ(marks, QStringList({"", "설정됨", "설정됨"})) << "whether a password is set, never the password";

    p->버튼_Click(1);
    EXPECT_EQ(dialogs.LastText(), QStringLiteral("화주 아이디가 선택되지 않았습니다."));
    // Clicking the header row (0) selects no account, so the id box stays empty.
    p->sp_Click(1, 0);
    EXPECT_TRUE(p->화주아이디->Text().isEmpty());
    // Clicking any column of a row selects that row's id. The password box is never filled from
    // the stored value.
    p->sp_Click(4, 1);
    EXPECT_EQ(p->화주아이디->Text(), "a-lee");
    EXPECT_TRUE(p->비밀번호->Text().isEmpty());
    p->버튼_Click(1);
    EXPECT_EQ(dialogs.LastText(), QStringLiteral("비밀번호가 입력되지 않았습니다."));
    p->비밀번호->SetText("newpass9");
    // Answering No leaves the stored password null.
    dialogs.msgAnswers = {ui::vbNo};
    p->버튼_Click(1);
    EXPECT_TRUE(StoredPassword("a-lee").isEmpty());
    dialogs.msgAnswers = {ui::vbYes};
    p->버튼_Click(1);
    EXPECT_EQ(dialogs.LastText(), QStringLiteral("업데이트 되었습니다."));
    EXPECT_TRUE(password::Verify("newpass9", StoredPassword("a-lee")));
    EXPECT_EQ(p->sp->GetText(3, 1), QStringLiteral("설정됨"));

    // Selects b-kim on row 2. The dialog log is cleared so only the delete's own dialogs remain.
    p->sp_Click(2, 2);
    dialogs.shown.clear();
    dialogs.msgAnswers = {ui::vbYes};
    p->버튼_Click(2);
    EXPECT_EQ(dialogs.Texts(), QStringList({"삭제하시겠습니까?"})) << "no message after the delete";
    EXPECT_EQ(Central("select count(*) from 화주아이디 where 화주아이디 = 'b-kim'"), "0");
    EXPECT_EQ(p->sp->MaxRows(), 2);
    EXPECT_EQ(p->sp->GetText(2, 2), "c-park");
    EXPECT_TRUE(p->화주아이디->Text().isEmpty());
    // Button 0 closes the popup, which lets the button-9 click below return.
    p->버튼_Click(0);
  });
  screen->버튼_Click(9);
  // After the popup closes, acme's two remaining accounts plus z-other are left, and z-other's
  // password is untouched.
  EXPECT_EQ(Central("select count(*) from 화주아이디"), "3");
  EXPECT_TRUE(password::Verify("x", StoredPassword("z-other")));
}

TEST_P(ShipperAccounts, ANewIdSignsInWithTheResetAndThenTheChangedPassword) {
  QTemporaryDir dir;
  gSettingsPath = dir.filePath("Setting.ini");
  EnsureSettingsFile(gSettingsPath);
  // The company's registry row, so that a sign-in finds its database.
  MemberCompany m;
  m.companyId = "acme";
  m.companyName = "에이스물류";
  // Splits the test database description at its last slash: for "dir/x.db" the address is "dir"
  // and the name is "x" once the ".db" suffix is dropped.
  const int slash = companyDescription.lastIndexOf('/');
  m.dbAddress = companyDescription.left(slash);
  m.dbName = companyDescription.mid(slash + 1);
  if (m.dbName.endsWith(".db")) m.dbName.chop(3);
  m.accountId = "boss";
  m.clientName = "대한물류";
  // Registers acme in the central registry, pointing at this test's company database, so a sign-in
  // as dh7 finds where to go.
  RegisterMemberCompany(*gCentralDb, *gCompanyDb, m);

  Select("대한물류");
  screen->화주아이디->SetText("dh7");
  // The answers are used in order by the register step and the reset step that follow.
  dialogs.msgAnswers = {ui::vbYes, ui::vbOK, ui::vbYes};
  screen->버튼_Click(8);
  screen->버튼_Click(7);
  QTimer::singleShot(0, [] {
    auto* p = ui::Forms::FindLoaded<pop화주아이디>();
    ASSERT_NE(p, nullptr);
    p->sp_Click(1, 2);  // boss, dh7
    ASSERT_EQ(p->화주아이디->Text(), "dh7");
    p->비밀번호->SetText("changed42");
    p->버튼_Click(1);
    p->버튼_Click(0);
  });
  // Set before the click but read inside the popup: this Yes answers the confirmation raised by
  // the popup's button 1.
  dialogs.msgAnswers = {ui::vbYes};
  screen->버튼_Click(9);

  int opened = 0;
  // The login calls this hook when it opens the first window, so counting the calls tells a
  // successful sign-in apart without opening real windows.
  gOpenFirstWindow = [&opened] { ++opened; };
  // Each attempt uses a new login form and resets the counter, so the two sign-ins do not affect
  // each other.
  auto signIn = [&](const char* pass) {
    auto* login = new frmLogin();
    login->Load();
    login->txtID->SetText("dh7");
    login->txtpass->SetText(QString::fromUtf8(pass));
    dialogs.shown.clear();
    login->DoLogin();
    const bool ok = opened > 0;
    opened = 0;
    login->Unload();
    return ok;
  };
  EXPECT_FALSE(signIn("7259")) << "the changed password replaced the reset one";
  EXPECT_TRUE(signIn("changed42")) << dialogs.LastText().toStdString();
  // A successful sign-in switches gCompanyId to the company registered above.
  EXPECT_EQ(gCompanyId, "acme");
  // Removes the hook so later tests do not count into a local that no longer exists.
  gOpenFirstWindow = nullptr;
}

TEST_P(ShipperAccounts, CallerIdNumbersAddedThroughThePopupAndRemoved) {
  // A new entry has no client, so the caller-id button (5) only warns.
  screen->NewClientEntry();
  screen->버튼_Click(5);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("거래처를 선택하세요."));
  Select("대한물류");
  screen->담당자->SetText("이담당");
  // Queues the popup callback before button 5 is clicked. Kind 0 checks the first option, and
  // `save` clicks the popup's save button (버튼배열[5]).
  auto fill = [](const char* number, int kind, bool save) {
    QTimer::singleShot(0, [=] {
      auto* p = ui::Forms::FindLoaded<popCID추가>();
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->업체명->text(), QStringLiteral("대한물류"));
      EXPECT_TRUE(p->구분[0]->isChecked());
      p->전화번호->setText(QString::fromUtf8(number));
      p->메모->setText("본사");
      (kind == 0 ? p->구분[0] : p->구분[1])->setChecked(true);
      if (save) QTest::mouseClick(p->버튼배열[5], Qt::LeftButton);
      // A refused number keeps the popup open until the user closes it.
      if (ui::Forms::FindLoaded<popCID추가>()) p->close();
    });
  };
  fill("0212345678", 0, true);
  screen->버튼_Click(5);
  // The number is stored as bare digits, with kind 주선사 (the first option), under the client's
  // name.
  EXPECT_EQ(Scalar("select 수신번호 || '/' || 구분 || '/' || 업체명 || '/' || 메모 from cid사용자리스트"),
            QStringLiteral("0212345678/주선사/대한물류/본사"));
  ASSERT_EQ(screen->sp1->MaxRows(), 1);
  // The grid shows the stored digits formatted with dashes.
  EXPECT_EQ(screen->sp1->GetText(1, 1), "02-1234-5678");
  EXPECT_EQ(screen->sp1->GetText(3, 1), QString()) << "the popup's contact box started empty";
  EXPECT_EQ(Scalar("select count(*) from cid사용자리스트 where 구분 = '차량'"), "0");

  // A duplicate, an empty number and a too-short number are each refused with their own message.
  // The popup stays open and the callback closes it.
  fill("0212345678", 0, true);
  screen->버튼_Click(5);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("이미 존재하는 번호입니다."));
  fill("", 0, true);
  screen->버튼_Click(5);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("전화번호를 입력하세요."));
  fill("1-2", 0, true);
  screen->버튼_Click(5);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("전화번호를 확인하세요."));
  fill("0311112222", 0, false);  // closed without saving
  screen->버튼_Click(5);
  EXPECT_EQ(Scalar("select count(*) from cid사용자리스트"), "1");
  EXPECT_EQ(screen->sp1->MaxRows(), 1);

  // Removing asks with the formatted number and deletes that number of the client only.
  gCompanyDb->Execute("insert into cid사용자리스트 (수신번호, 구분, 업체명) values ('0212345678', '차량', '대한물류')");
  // The active cell's row is the number that is removed; answering No leaves it in place.
  screen->sp1->SetActiveCell(1, 1);
  dialogs.msgAnswers = {ui::vbNo};
  screen->버튼_Click(6);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("02-1234-5678번을 삭제하시겠습니까?"));
  EXPECT_EQ(screen->sp1->MaxRows(), 1);
  dialogs.msgAnswers = {ui::vbYes};
  screen->버튼_Click(6);
  EXPECT_EQ(screen->sp1->MaxRows(), 0);
  // The 차량 row with the same number and client survives, so the kind is part of the delete's
  // match.
  EXPECT_EQ(Scalar("select 구분 from cid사용자리스트"), QStringLiteral("차량"));
  // An empty grid: nothing to remove, nothing asked.
  dialogs.shown.clear();
  screen->버튼_Click(6);
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_EQ(screen->sp1->MaxRows(), 0);
}

// Runs every test once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, ShipperAccounts, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
