// The own business entities screen: saves, the default entity and its copy into the registry row, the
// refused deletes, the virtual account shown, and the address boxes.
#include <QTest>

#include "users_company/CompanyFixture.h"
#include "users_company/OwnEntities.h"
#include "users_company/frm주선사등록.h"

using namespace users_test;

namespace {

class EntitiesScreen : public CompanyFixture {
 protected:
  void SetUp() override {
    CompanyFixture::SetUp();
    // A skipped PostgreSQL run returns from the base SetUp without a company database, so the
    // delete below must not run.
    if (IsSkipped()) return;
    // Start from an empty table; the provisioned default entity is not wanted here.
    gCompanyDb->Execute("delete from 주선사정보");
    // The screen is opened only after the table is emptied, so its first load sees no entities.
    Open();
  }
  void Open() {
    // Unloading and flushing deferred deletes makes Get build a fresh screen. That screen reloads
    // from the database, which tests need after inserting rows directly.
    ui::Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = ui::Forms::Get<frm주선사등록>();
    w->resize(1200, 700);
    w->Show();
  }
  void Fill(const QString& name, const QString& phone, bool isDefault) {
    // Button 0 resets to a new entry first, so each Fill starts a new entity rather than editing
    // the one last loaded. The business number is always the same.
    w->버튼_Click(0);
    w->사용자상호->SetText(name);
    w->fields["전화번호"]->SetText(phone);
    w->fields["사업자번호"]->SetText("1234567890");
    w->chk기본사용자->setChecked(isDefault);
  }
  int ListRow(const QString& name) {
    // The scan returns the first row whose column 2 equals the name, and 0 when no row matches.
    for (int r = 1; r <= w->sp->MaxRows(); ++r)
      if (w->sp->GetText(2, r) == name) return r;
    return 0;
  }
  QString Registry(const QString& column) {
    // The column comes from the fixed list of the registry copy.
    db::Recordset rs = gCentralDb->Query("select * from 거래처 where 회사아이디 = 'c1'");
    // A NULL column comes back as the text "NULL", so an empty string in an expectation proves
    // empty text was written rather than NULL.
    return rs[column].isNull() ? "NULL" : rs[column].text();
  }
  frm주선사등록* w = nullptr;
};

}  // namespace

// The first entity becomes the default even though its box is unchecked: column 1 shows ○ and
// exactly one row has 기본사용자 = 1. The phone "0212345678" shows as "02-1234-5678" and "1234567890"
// shows as "123-45-67890". With 설치일자 unchecked, NULL is stored and column 15 stays empty.
TEST_P(EntitiesScreen, FirstEntityBecomesTheDefaultAndReachesTheRegistryRow) {
  Fill("한빛물류", "0212345678", false);
  w->fields["대표자명"]->SetText("홍길동");
  w->chk설치일자->setChecked(false);
  w->버튼_Click(1);
  EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
  ASSERT_EQ(w->sp->MaxRows(), 1);
  EXPECT_EQ(w->sp->GetText(1, 1), "○");
  EXPECT_EQ(w->sp->GetText(3, 1), "02-1234-5678");
  EXPECT_EQ(w->sp->GetText(8, 1), "123-45-67890");
  EXPECT_EQ(w->sp->GetText(15, 1), "");
  const qint64 key = gCompanyDb->Scalar("select 일련번호 from 주선사정보 where 사용자상호 = '한빛물류'").toInt64();
  // The list keeps each row's 일련번호 as the tag of its first cell.
  EXPECT_EQ(w->sp->CellTag(1, 1), QString::number(key));
  EXPECT_EQ(Count("select count(*) from 주선사정보 where 기본사용자 = 1"), 1);
  EXPECT_TRUE(gCompanyDb->Scalar("select 설치일자 from 주선사정보").isNull());
  EXPECT_EQ(Registry("전화번호"), "02-1234-5678");
  EXPECT_EQ(Registry("대표자명"), "홍길동");
  EXPECT_EQ(Registry("팩스번호"), "");  // empty text, not NULL
  EXPECT_EQ(Registry("디비비밀번호"), "");  // the database login is not the entity's business
  EXPECT_EQ(w->txtSel->text(), "");  // back to a new entry
}

// Only a new entry is checked for a duplicate name. Loading 둘째상사 and renaming it to the existing
// name saves with no dialog, which leaves two rows under that name.
TEST_P(EntitiesScreen, NewEntityUnderAnExistingNameIsRefusedButAnEditMayTakeAnyName) {
  Fill("한빛물류", "021111111", true);
  w->버튼_Click(1);
  Fill("둘째상사", "022222222", false);
  w->버튼_Click(1);
  Fill("한빛물류", "023333333", true);
  w->버튼_Click(1);
  EXPECT_EQ(dialogs->Texts(), QStringList{"입력하신 사용자 상호가 이미 존재합니다.\r\n다른 이름으로 저장해주세요."});
  EXPECT_EQ(Count("select count(*) from 주선사정보"), 2);
  // This selects the flag itself, so 1 means the refused entry did not take the default away from
  // the first row.
  EXPECT_EQ(Count("select 기본사용자 from 주선사정보 where 사용자상호 = '한빛물류'"), 1);

  dialogs->shown.clear();
  w->버튼_Click(0);
  // In a fresh new-entry state, saving with an empty name is refused before anything else is
  // checked.
  w->버튼_Click(1);
  EXPECT_EQ(dialogs->Texts(), QStringList{"사용자 상호를 입력하세요."});

  w->sp_Click(2, ListRow("둘째상사"));
  EXPECT_EQ(w->사용자상호->Text(), "둘째상사");
  w->사용자상호->SetText("한빛물류");
  dialogs->shown.clear();
  w->버튼_Click(1);
  EXPECT_TRUE(dialogs->shown.isEmpty());
  EXPECT_EQ(Count("select count(*) from 주선사정보 where 사용자상호 = '한빛물류'"), 2);
}

// The registry copy follows whichever entity is the default. The nine-digit "021111111" is
// formatted as "02-111-1111", while "022222222" becomes "02-222-2222" once 둘째상사 takes over.
TEST_P(EntitiesScreen, MovingTheDefaultMovesItsMarkerAndTheRegistryCopy) {
  Fill("한빛물류", "021111111", true);
  w->버튼_Click(1);
  Fill("둘째상사", "022222222", false);
  w->fields["팩스번호"]->SetText("0299998888");
  w->버튼_Click(1);
  EXPECT_EQ(Registry("전화번호"), "02-111-1111");
  // Unchecking the only default and saving leaves it the default.
  w->sp_Click(1, ListRow("한빛물류"));
  ASSERT_TRUE(w->chk기본사용자->isChecked());
  w->chk기본사용자->setChecked(false);
  // Saving the only default with its box unchecked still leaves the marker and the flag on it.
  w->버튼_Click(1);
  EXPECT_EQ(w->sp->GetText(1, ListRow("한빛물류")), "○");
  EXPECT_EQ(Count("select 기본사용자 from 주선사정보 where 사용자상호 = '한빛물류'"), 1);

  w->sp_Click(1, ListRow("둘째상사"));
  w->chk기본사용자->setChecked(true);
  // Checking another entity moves the flag. The old row loses its ○, the count of defaults stays
  // 1, and the new default's phone, fax and business number are copied into the registry row.
  w->버튼_Click(1);
  EXPECT_EQ(w->sp->GetText(1, ListRow("한빛물류")), "");
  EXPECT_EQ(w->sp->GetText(1, ListRow("둘째상사")), "○");
  EXPECT_EQ(Count("select count(*) from 주선사정보 where 기본사용자 = 1"), 1);
  EXPECT_EQ(Registry("전화번호"), "02-222-2222");
  EXPECT_EQ(Registry("팩스번호"), "02-9999-8888");
  EXPECT_EQ(Registry("사업자번호"), "123-45-67890");
}

TEST_P(EntitiesScreen, DefaultEntityCannotBeDeletedAndAnotherOneGoesAfterTheQuestion) {
  Fill("한빛물류", "021111111", true);
  w->버튼_Click(1);
  Fill("둘째상사", "022222222", false);
  w->버튼_Click(1);
  w->버튼_Click(2);
  EXPECT_EQ(dialogs->LastText(), "삭제할 자료를 선택하세요.");
  w->sp_Click(1, ListRow("한빛물류"));
  dialogs->shown.clear();
  w->버튼_Click(2);
  EXPECT_EQ(dialogs->Texts(), QStringList{"기본 사업자는 삭제할 수 없습니다.\r\n다른 사업자를 기본 사업자로 저장한 뒤 삭제하세요."});
  EXPECT_EQ(Count("select count(*) from 주선사정보"), 2);

  w->sp_Click(1, ListRow("둘째상사"));
  dialogs->shown.clear();
  // The answers are consumed in order. The first question gets No and keeps both rows; the second
  // gets Yes and deletes, after which the list and the name box are cleared.
  dialogs->msgAnswers = {ui::vbNo, ui::vbYes};
  w->버튼_Click(2);
  EXPECT_EQ(Count("select count(*) from 주선사정보"), 2);
  w->버튼_Click(2);
  EXPECT_EQ(dialogs->Texts(), (QStringList{"정말로 삭제하시겠습니까?", "정말로 삭제하시겠습니까?"}));
  EXPECT_EQ(Count("select count(*) from 주선사정보"), 1);
  EXPECT_EQ(w->sp->MaxRows(), 1);
  EXPECT_EQ(w->사용자상호->Text(), "");
}

TEST_P(EntitiesScreen, DefaultShowsTheRegistryVirtualAccountOthersTheirOwn) {
  // Rows are inserted straight into the table, and Open rebuilds the screen so that it lists them.
  gCompanyDb->Execute("insert into 주선사정보 (사용자상호, 기본사용자, 가상계좌은행, 가상계좌, 설치일자) values "
                      "('기본', 1, '우체국', '111', '2024-03-05')");
  gCompanyDb->Execute("insert into 주선사정보 (사용자상호, 기본사용자, 가상계좌은행, 가상계좌) values ('다른', 0, '신한은행', '222')");
  gCentralDb->Execute("update 거래처 set 가상계좌은행 = '국민은행', 가상계좌 = '999' where 회사아이디 = 'c1'");
  Open();
  // For the default entity, the virtual account fields show the registry row's values rather than
  // the row's own values. A non-default entity shows its own values.
  w->sp_Click(2, ListRow("기본"));
  EXPECT_EQ(w->가상계좌은행->TextVal(), "국민은행");
  EXPECT_EQ(w->가상계좌->Text(), "999");
  EXPECT_TRUE(w->chk설치일자->isChecked());
  EXPECT_EQ(w->설치일자->date(), QDate(2024, 3, 5));
  EXPECT_EQ(w->sp->GetText(15, ListRow("기본")), "2024-03-05");
  w->sp_Click(2, ListRow("다른"));
  EXPECT_EQ(w->가상계좌은행->TextVal(), "신한은행");
  EXPECT_EQ(w->가상계좌->Text(), "222");
  EXPECT_FALSE(w->chk설치일자->isChecked());
  // A registry row of NULLs shows empty fields.
  gCentralDb->Execute("update 거래처 set 가상계좌은행 = NULL, 가상계좌 = NULL where 회사아이디 = 'c1'");
  w->sp_Click(2, ListRow("기본"));
  EXPECT_EQ(w->가상계좌->Text(), "");
  EXPECT_EQ(w->가상계좌은행->TextVal(), "");
}

TEST_P(EntitiesScreen, TheDefaultEntitySetsTheCompanysAccounts) {
  Fill("한빛물류", "021111111", true);
  // The 은행 text is split at '/': "국민은행/홍길동" sets gOwnBankName to the part before the slash and
  // gOwnAccountHolder to the part after it.
  w->fields["은행"]->SetText("국민은행/홍길동");
  w->fields["계좌번호"]->SetText("123-45");
  w->버튼_Click(1);
  // The default entity shows the company's virtual account; what the user sets there is the company's.
  w->sp_Click(2, ListRow("한빛물류"));
  w->가상계좌은행->SetTextVal("신한은행");
  w->가상계좌->SetText("56211000123456");
  w->버튼_Click(1);
  EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
  EXPECT_EQ(Registry("가상계좌"), "56211000123456");
  EXPECT_EQ(Registry("가상계좌은행"), "신한은행");
  // This session's orders and withdrawals go on with them at once.
  EXPECT_EQ(gVirtualAccount, "56211000123456");
  EXPECT_EQ(gOwnBankName, "국민은행");
  EXPECT_EQ(gOwnAccountHolder, "홍길동");
  EXPECT_EQ(gOwnAccountNumber, "123-45");
  // A new entity, default or not, leaves the company's account as it is.
  Fill("둘째상사", "022222222", true);
  w->버튼_Click(1);
  EXPECT_EQ(Registry("가상계좌"), "56211000123456");
  // Without the right to save, nothing changes.
  gCompanyDb->Execute("update 메뉴권한설정 set 저장 = 0 where 메뉴아이디 = 'frm주선사등록'");
  w->sp_Click(2, ListRow("둘째상사"));
  w->가상계좌->SetText("999");
  w->버튼_Click(1);
  EXPECT_EQ(Registry("가상계좌"), "56211000123456");
  EXPECT_EQ(gVirtualAccount, "56211000123456");
  // TearDown does not clear these session globals, so the test clears them itself.
  for (QString* s : {&gVirtualAccount, &gOwnBankName, &gOwnAccountHolder, &gOwnAccountNumber}) s->clear();
}

TEST_P(EntitiesScreen, EnterInAnAddressBoxWithOneWordOpensTheFinder) {
  QStringList calls;
  // The stub records "code:area text" and fills in the postcode, so the test sees the code each
  // box passes without opening a real finder.
  w->findAddress = [&](const QString& code, ui::MyText* area, ui::MyText* postcode) {
    calls << code + ":" + area->TextVal();
    postcode->SetText("12345");
    return true;
  };
  struct Case {
    rTextBox* box;
    QString text;
    QString expected;
  };
  // A single word in 주소1 calls the finder with code 1, and in 주소동 with code 2. Text of two words,
  // or empty text, makes no call.
  const QList<Case> cases = {{w->주소1, "역삼동", "1:역삼동"}, {w->주소1, "역삼동 1", ""}, {w->주소1, "", ""},
                             {w->주소동, "서초동", "2:서초동"}};
  for (const Case& c : cases) {
    calls.clear();
    c.box->SetText(c.text);
    c.box->MyText1->setFocus();
    QTest::keyClick(c.box->MyText1, Qt::Key_Return);
    EXPECT_EQ(calls.join(","), c.expected) << c.text.toStdString();
  }
  EXPECT_EQ(w->우편물우편번호->Text(), "12345");
  // Clearing an address box also clears the postcode paired with it: 주소동 with 우편물우편번호 and 주소1 with
  // 사업장우편번호.
  w->주소동->SetText("");
  EXPECT_EQ(w->우편물우편번호->Text(), "");
  w->주소1->SetText("역삼동");
  w->사업장우편번호->SetText("12345");
  w->주소1->SetText("");
  EXPECT_EQ(w->사업장우편번호->Text(), "");
}

// Every test runs once per engine. The PostgreSQL instance skips itself when no server is
// available.
INSTANTIATE_TEST_SUITE_P(Engines, EntitiesScreen,
                         ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), testing_support::EngineName);
