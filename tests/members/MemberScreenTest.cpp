// The member vehicle screen: the list per status and criterion with its counts, the panel that locks a
// loaded member's filled fields, the check column, save and delete.
#include <QCoreApplication>

#include "clients_vehicles/ClientFixture.h"
#include "members/Members.h"
#include "members/frm회원차량등록.h"
#include "platform/ui/Dialogs.h"

using testing_support::ClientFixture;
using testing_support::TestEngine;

namespace {

// Fixture for the member vehicle screen: SetUp grants the screen's save and delete rights, sets
// the current user's name and adds the company 'acme', whose stored name carries spaces that the
// panel is expected to trim.
class MemberScreen : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    // Stops before touching the databases when the base fixture has marked the test skipped.
    if (IsSkipped()) return;
    Grant("저장", "frm회원차량등록");
    Grant("삭제", "frm회원차량등록");
    gUserName = "김담당";
    gCentralDb->Execute("insert into 거래처 (회사아이디, 거래처명) values ('acme', ' 에이크미물류 ')");
  }
  void TearDown() override {
    // Clears the user name so the next test does not inherit it.
    gUserName.clear();
    ClientFixture::TearDown();
  }
  // Inserts one vehicle row with a fixed first-registration time and the creator name '최초', which
  // tests expect back wherever no modifier is recorded; the company defaults to 'acme'.
  void AddMember(const QString& phone, const QString& number, const QString& status, QVariant company = "acme",
                 const QString& tons = {}, const QString& garage = {}, QVariant c2dm = QVariant(),
                 const QString& driver = {}) {
    gCentralDb->Execute(
        "insert into 차량관리 (전화번호, 차량번호, 활동상태, 소속회사, 톤수, 차고지, C2DM, 기사명, 최초등록일자, 최초등록자명)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, '2026-01-05 09:00:00', '최초')",
        {phone, number, status, company, tons, garage, c2dm, driver});
  }
  frm회원차량등록* Open() {
    auto* s = ui::Forms::Get<frm회원차량등록>();
    s->resize(1600, 900);
    s->Show();
    QCoreApplication::processEvents();
    if (s->sp->MaxRows() == 0 && gFormLoading) s->ListMembers(QString());  // no activation offscreen
    return s;
  }
  // Grid rows are 1-based, so this reads rows 1 to MaxRows of one column, top to bottom.
  static QStringList Column(grid::Spread* sp, int col) {
    QStringList out;
    for (int r = 1; r <= sp->MaxRows(); ++r) out << sp->GetText(col, r);
    return out;
  }
  // Texts of the six count labels, in the order of the status buttons 0 to 5.
  static QStringList Counts(frm회원차량등록* s) {
    QStringList out;
    for (int k = 0; k < 6; ++k) out << s->구분텍스트[k]->text();
    return out;
  }
  // First value of a query on the central database, as text.
  QString Central(const QString& sql, const QVariantList& p = {}) { return gCentralDb->Scalar(sql, p).text(); }
};

// Four members of 'acme' with distinct statuses, tonnages and push tokens, plus one of another
// company that must never appear.
TEST_P(MemberScreen, ListsPerStatusAndCriterionWithCounts) {
  AddMember("01011110001", "서울1", "정액회원", "acme", "5톤", "서울 강남", "token", "김기사");
  AddMember("01011110002", "경기2", "임시회원", "acme", "15톤", "인천", QVariant(), "이기사");
  AddMember("01011110003", "부산3", "임시회원", "acme", "2.5톤", "", "", "박기사");
  AddMember("01011110004", "강원4", "탈퇴회원", "acme", "5톤", "", " ", "최기사");
  AddMember("01099990000", "타사", "임시회원", "other");
  // The blank modifier name on 서울1 is expected to fall back to '최초' in column 18, and its 권역 '서울'
  // is expected to prefix the garage in column 7.
  gCentralDb->Execute("update 차량관리 set 차고지권역 = '서울', chk운전면허증 = 1, 수정입력자명 = '  ' where 전화번호 = '01011110001'");
  gCentralDb->Execute("update 차량관리 set 수정입력자명 = '수정자', 수정일자 = '2026-02-01 10:00:00' where 전화번호 = '01011110002'");
  auto* s = Open();
  EXPECT_EQ(s->windowTitle(), QStringLiteral("회원모집"));
  // 타사 belongs to 'other', so four rows remain, sorted by vehicle number.
  EXPECT_EQ(Column(s->sp, 3), QStringList({"강원4", "경기2", "부산3", "서울1"})) << "the company's, by vehicle number";
  // Label 0 counts the whole company and label 1 what the list finds; with no search both are 4,
  // and the fifth label is expected blank.
  EXPECT_EQ(Counts(s), QStringList({"4", "4", "1", "2", "", "1"})) << "per company";
  // The grid shows the number with dashes while the cell tag keeps the raw digits, so lookups can
  // use the stored key; 서울1 sorts to row 4.
  EXPECT_EQ(Column(s->sp, 2)[3], "010-1111-0001");
  EXPECT_EQ(s->sp->CellTag(2, 4), "01011110001");
  EXPECT_EQ(Column(s->sp, 7)[3], QStringLiteral("서울 서울 강남"));
  EXPECT_EQ(Column(s->sp, 12), QStringList({"", "", "", "○"})) << "the licence flag";
  EXPECT_EQ(Column(s->sp, 11), QStringList({"", "", "", ""}));
  // 경기2 shows its modification date; the others fall back to the first registration date.
  EXPECT_EQ(Column(s->sp, 17), QStringList({"2026-01-05", "2026-02-01", "2026-01-05", "2026-01-05"}));
  EXPECT_EQ(Column(s->sp, 18), QStringList({"최초", "수정자", "최초", "최초"}));
  // Only a member with a push registration can be ticked.
  EXPECT_EQ(s->sp->Format(1, 4).cellType, grid::CellType::CheckBox);
  // Rows 1 to 3 have a null, empty or single-space C2DM value, so none of them gets a check box.
  for (int r = 1; r <= 3; ++r) EXPECT_NE(s->sp->Format(1, r).cellType, grid::CellType::CheckBox) << r;
  // The cleared panel of a new member.
  EXPECT_EQ(s->활동상태->Text(), QStringLiteral("임시회원"));
  EXPECT_FALSE(s->활동상태->Enabled());
  EXPECT_EQ(s->입력자명->Text(), QStringLiteral("김담당"));
  EXPECT_EQ(s->소속주선사->Text(), QStringLiteral("에이크미물류"));

  // Button 7 runs the search with the chosen criterion and word; the lambda returns the vehicle
  // numbers listed.
  auto search = [s](const char* criterion, const char* word) {
    s->검색구분->SetText(QString::fromUtf8(criterion));
    s->검색어->SetText(QString::fromUtf8(word));
    s->버튼배열_Click(7);
    return Column(s->sp, 3);
  };
  // "5" matches 5톤 but not 15톤, because tonnage must start with the word.
  EXPECT_EQ(search("차량톤수", "5"), QStringList({"강원4", "서울1"})) << "the tonnage from its start";
  // The search drops both 임시회원 rows (15톤 and 2.5톤), so label 1 becomes 2 and the 임시회원 label turns
  // blank, while label 0 stays the company total of 4.
  EXPECT_EQ(Counts(s), QStringList({"4", "2", "1", "", "", "1"}));
  EXPECT_EQ(search("차고지", "서울"), QStringList({"서울1"}));
  EXPECT_EQ(search("차주명", "이"), QStringList({"경기2"}));
  EXPECT_EQ(search("이동전화번호", "0003"), QStringList({"부산3"}));
  // A literal "%" matches no phone number, so the word is not used as a wildcard.
  EXPECT_EQ(search("이동전화번호", "%"), QStringList()) << "typed text is no pattern";
  EXPECT_EQ(search("", "서울"), QStringList({"강원4", "경기2", "부산3", "서울1"})) << "no criterion, no search";
  s->검색구분->SetText("차량번호");
  s->검색어->SetText("서울");
  s->검색구분->SetText("");
  EXPECT_TRUE(s->검색어->Text().isEmpty()) << "the empty criterion empties the word";

  // Each status button lists the status its caption names; the counts stay.
  search("차량톤수", "5");
  // Button 5 is 탈퇴회원; the criterion 차량톤수 and the word "5" from the search above still apply.
  s->차량구분_Click(5);
  EXPECT_EQ(Column(s->sp, 3), QStringList({"강원4"})) << "the status within the search";
  EXPECT_EQ(Counts(s), QStringList({"4", "2", "1", "", "", "1"}));
  // With the word cleared, the status buttons list the company's whole status.
  s->검색어->SetText("");
  s->차량구분_Click(3);
  EXPECT_EQ(Column(s->sp, 3), QStringList({"경기2", "부산3"}));
  s->차량구분_Click(2);
  EXPECT_EQ(Column(s->sp, 3), QStringList({"서울1"}));
  s->차량구분_Click(5);
  EXPECT_EQ(Column(s->sp, 3), QStringList({"강원4"}));
  s->차량구분_Click(0);
  EXPECT_EQ(Column(s->sp, 3).size(), 4) << "전체회원: the whole company, search or not";
  // The criterion is still 차량톤수, so "5" again finds 강원4 and 서울1.
  s->검색어->SetText("5");
  s->차량구분_Click(1);
  EXPECT_EQ(Column(s->sp, 3), QStringList({"강원4", "서울1"})) << "모집회원: what the search finds";
}

TEST_P(MemberScreen, ALoadedMembersFilledFieldsAreLockedAndTheCheckColumnFollowsChkAll) {
  // Every member gets a push token, so every row has a check box for the check-all tests below.
  for (int i = 1; i <= 5; ++i) AddMember(QString("0101111000%1").arg(i), QString("차%1").arg(i), "정액회원", "acme", {}, {}, "t");
  gCentralDb->Execute("update 차량관리 set 기사명 = '김기사', 소속회사 = ' VEROTAN ', chk통장사본 = 1, 추천주선사 = '추천사',"
                      " 우편번호 = '135-080', 수정입력자명 = ' 수정자 ' where 전화번호 = '01011110001'");
  AddMember("01099990000", "타사", "임시회원", "other");
  gCentralDb->Execute("update 차량관리 set 소속회사 = 'acme' where 전화번호 = '01011110001'");
  auto* s = Open();
  // Row 1 is 차1, the member with the filled fields, since the vehicle numbers sort 차1 to 차5.
  s->SelectMemberRow(2, 1);
  EXPECT_EQ(s->기사명->Text(), QStringLiteral("김기사"));
  EXPECT_FALSE(s->기사명->Enabled());
  EXPECT_FALSE(s->차량번호->Enabled());
  EXPECT_TRUE(s->사업자명->Enabled()) << "an empty field can be completed";
  EXPECT_EQ(s->우편물우편번호->Text(), "135-080");
  // The stored modifier name ' 수정자 ' is expected trimmed.
  EXPECT_EQ(s->입력자명->Text(), QStringLiteral("수정자"));
  // chk통장사본 set to 1 is expected to tick box 4 only.
  EXPECT_TRUE(s->구비서류[4]->isChecked());
  EXPECT_FALSE(s->구비서류[0]->isChecked());
  // Another company's member is not loaded: the panel keeps what it shows.
  s->txtSel->setText("01099990000");
  EXPECT_EQ(s->차량번호->Text(), QStringLiteral("차1"));
  // "신규" unlocks and clears.
  s->버튼배열_Click(0);
  EXPECT_TRUE(s->기사명->Enabled());
  EXPECT_TRUE(s->기사명->Text().isEmpty());
  EXPECT_FALSE(s->구비서류[4]->isChecked());

  // Two of five ticked grey the box; a click on it ticks all; another unticks all.
  s->sp->SetText(1, 2, "1");
  s->sp->SetText(1, 4, "1");
  s->UpdateCheckAllState(1);
  EXPECT_EQ(s->chkAll->checkState(), Qt::PartiallyChecked);
  // A ticked row is expected highlighted, an unticked one white.
  EXPECT_EQ(s->sp->Format(3, 2).backColor, QColor(255, 224, 128));
  EXPECT_EQ(s->sp->Format(3, 3).backColor, QColor(255, 255, 255));
  s->chkAll->click();
  EXPECT_EQ(s->chkAll->checkState(), Qt::Checked);
  EXPECT_EQ(Column(s->sp, 1), QStringList({"1", "1", "1", "1", "1"}));
  s->chkAll->click();
  EXPECT_EQ(s->chkAll->checkState(), Qt::Unchecked);
  EXPECT_EQ(Column(s->sp, 1), QStringList({"0", "0", "0", "0", "0"}));
  // After unticking all, row 2 is expected grey and row 1 white.
  EXPECT_EQ(s->sp->Format(3, 2).backColor, QColor(239, 239, 239));
  EXPECT_EQ(s->sp->Format(3, 1).backColor, QColor(255, 255, 255));
}

TEST_P(MemberScreen, SaveInsertsRefusesATakenNumberAndUpdatesKeepingTheRecommendation) {
  AddMember("01099990000", "타사", "임시회원", "other");
  // A fixed clock makes the stored registration time exact.
  sys::SetClock([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); });
  auto* s = Open();
  // Button 1 saves; the required fields are checked in this order: vehicle number, name, phone.
  s->버튼배열_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("차량번호를 입력하세요."));
  s->차량번호->SetText("서울1");
  s->버튼배열_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("이름을 입력하세요."));
  s->기사명->SetText("김기사");
  s->버튼배열_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("전화번호를 입력하세요."));
  s->전화번호->SetText("010-9999-0000");
  // The dashed input matches the stored digits of 타사, so the check compares digits across every
  // company.
  s->버튼배열_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("입력하신 전화번호가 이미 존재합니다.\r\n다른 이름으로 저장해주세요."))
      << "another company's number counts";

  s->전화번호->SetText("01012345678");
  // Box 2 is the licence flag, stored as chk운전면허증.
  s->구비서류[2]->setChecked(true);
  // Six digits are stored with a dash after the third.
  s->우편물우편번호->SetText("135080");
  dialogs.shown.clear();
  s->버튼배열_Click(1);
  EXPECT_TRUE(dialogs.shown.isEmpty());
  db::Recordset rs = members::ReadMember(*gCentralDb, "acme", "01012345678");
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(rs["활동상태"].text(), QStringLiteral("임시회원"));
  EXPECT_TRUE(rs["아이디"].isNull());
  EXPECT_EQ(rs["chk운전면허증"].num(), 1);
  EXPECT_EQ(rs["chk사업자등록증"].num(), 0);
  EXPECT_EQ(rs["우편번호"].text(), "135-080");
  EXPECT_EQ(rs["최초등록일자"].text(), "2026-03-15 10:00:00");
  EXPECT_EQ(rs["최초등록자아이디"].text(), "kim");
  EXPECT_EQ(rs["최초등록자명"].text(), QStringLiteral("김담당"));
  // The list holds only the new member, since 타사 is another company's.
  ASSERT_EQ(s->sp->MaxRows(), 1);
  EXPECT_EQ(s->sp->GetText(2, 1), "010-1234-5678");
  EXPECT_EQ(s->sp->GetText(12, 1), QStringLiteral("○"));
  EXPECT_EQ(s->sp->GetText(17, 1), "2026-03-15");
  EXPECT_TRUE(s->txtSel->text().isEmpty());

  // An update completes the member and keeps what the panel does not show.
  gCentralDb->Execute("update 차량관리 set 추천주선사 = '추천사', 추천기사 = '추천기사', 아이디 = 'app1' where 전화번호 = '01012345678'");
  sys::SetClock([] { return QDateTime(QDate(2026, 3, 16), QTime(11, 0)); });
  s->SelectMemberRow(2, 1);
  s->사업자명->SetText("김운수");
  s->구비서류[2]->setChecked(false);
  s->버튼배열_Click(1);
  rs = members::ReadMember(*gCentralDb, "acme", "01012345678");
  EXPECT_EQ(rs["사업자명"].text(), QStringLiteral("김운수"));
  // Unticking box 2 clears the flag on update.
  EXPECT_EQ(rs["chk운전면허증"].num(), 0);
  EXPECT_EQ(rs["추천주선사"].text(), QStringLiteral("추천사"));
  EXPECT_EQ(rs["추천기사"].text(), QStringLiteral("추천기사"));
  EXPECT_EQ(rs["아이디"].text(), "app1");
  // The update keeps the first registration time and stamps the modification with the new clock.
  EXPECT_EQ(rs["최초등록일자"].text(), "2026-03-15 10:00:00");
  EXPECT_EQ(rs["수정일자"].text(), "2026-03-16 11:00:00");
  EXPECT_EQ(rs["수정입력자아이디"].text(), "kim");
  EXPECT_EQ(s->sp->GetText(17, 1), "2026-03-16");
  EXPECT_EQ(s->sp->GetText(12, 1), "");
  // Still two rows in total, so the save updated rather than inserted.
  EXPECT_EQ(Central("select count(*) from 차량관리"), "2");
  // Resets the clock so later tests are not affected.
  sys::SetClock({});
}

TEST_P(MemberScreen, DeleteRemovesTheCompanysMemberAndItsRowOnlyWhenDeleted) {
  AddMember("01011110001", "서울1", "임시회원");
  AddMember("01011110002", "서울2", "임시회원");
  auto* s = Open();
  // Button 2 deletes; with no member selected it only asks for one.
  s->버튼배열_Click(2);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("삭제할 자료를 선택하세요."));
  s->SelectMemberRow(2, 1);
  // Scripted answer to the confirmation; No deletes nothing.
  dialogs.msgAnswers = {ui::vbNo};
  s->버튼배열_Click(2);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("정말로 삭제하시겠습니까?"));
  EXPECT_EQ(Central("select count(*) from 차량관리"), "2");
  dialogs.msgAnswers = {ui::vbYes};
  s->버튼배열_Click(2);
  EXPECT_EQ(Central("select count(*) from 차량관리"), "1");
  EXPECT_EQ(Column(s->sp, 3), QStringList({"서울2"}));
  EXPECT_TRUE(s->txtSel->text().isEmpty());
  // Moved to another company meanwhile: nothing deleted, the row stays.
  s->SelectMemberRow(2, 1);
  // The member is moved to another company after being loaded; the delete then removes nothing and
  // keeps the row.
  gCentralDb->Execute("update 차량관리 set 소속회사 = 'other'");
  s->버튼배열_Click(2);
  EXPECT_EQ(Central("select count(*) from 차량관리"), "1");
  EXPECT_EQ(s->sp->MaxRows(), 1);
  // Without the right nothing is asked or deleted.
  gCentralDb->Execute("update 차량관리 set 소속회사 = 'acme'");
  // Removing every menu right leaves the user without the delete right.
  gCompanyDb->Execute("delete from 메뉴권한설정");
  s->SelectMemberRow(2, 1);
  dialogs.shown.clear();
  s->버튼배열_Click(2);
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_EQ(Central("select count(*) from 차량관리"), "1");
}

// Each test runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, MemberScreen, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
