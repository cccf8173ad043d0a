// The vehicle screen: its list and layout, the panel of a selected vehicle with its caller-id numbers,
// save with the number-change cascade, delete, the copy into the member vehicles and the field checks.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ClientFixture.h"
#include "clients_vehicles/Vehicles.h"
#include "clients_vehicles/RegistrationPanel.h"
#include "clients_vehicles/frm차량등록.h"
#include "freight_entry/popCID추가.h"
#include "platform/ui/Dialogs.h"
#include "shell/Helpers.h"
#include "users_company/pop주소찾기.h"

using testing_support::ClientFixture;
using testing_support::TestEngine;

namespace {

// Fixture for the vehicle screen. It grants the save and delete rights the buttons check; the
// delete test later removes those rights again.
class VehicleScreen : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    if (IsSkipped()) return;
    Grant("저장", "frm차량등록");
    Grant("삭제", "frm차량등록");
  }
  // Inserts a vehicle directly with the business number digits '1234567890'. Kind 0 is a
  // registered vehicle, and passing QVariant() as `registered` stores a null date.
  void AddVehicle(const QString& number, QVariant kind = 0, const QString& driver = {}, const QString& phone = {},
                  QVariant registered = "2025-01-02") {
    gCompanyDb->Execute("insert into 차량정보 (차량번호, 차량구분, 기사명, 전화번호, 설치일자, 사업자번호) values (?, ?, ?, ?, ?, '1234567890')",
                        {number, kind, driver, phone, registered});
  }
  // Processes events after Show so the form's first layout and list load finish before the test
  // reads the grid.
  frm차량등록* Open() {
    auto* s = ui::Forms::Get<frm차량등록>();
    s->resize(1400, 800);
    s->Show();
    QCoreApplication::processEvents();
    return s;
  }
  static void Select(frm차량등록* s, const QString& number) { s->SelectVehicleRow(1, s->ListRowOf(number)); }
  // Reads one value as text from the central database, which holds the member vehicles in 차량관리.
  QString Central(const QString& sql, const QVariantList& params = {}) { return gCentralDb->Scalar(sql, params).text(); }
};

TEST_P(VehicleScreen, ListFiltersByKindAndFieldAndFillsColumnsByTheirItemTags) {
  AddVehicle("서울12가3456", 0, "김기사", "010-1111-2222");
  AddVehicle("경기34나5678", 1, "이기사", "010-3333-4444", QVariant());
  AddVehicle("부산56다7890", 1, "박50%", "0215556666");
  auto* s = Open();
  EXPECT_EQ(s->windowTitle(), QStringLiteral("차량등록"));
  // Sixteen columns. Column 6's header is checked directly to fix the default layout.
  EXPECT_EQ(s->sp->MaxCols(), 16);
  EXPECT_EQ(s->sp->GetText(6, 0), QStringLiteral("생년월일"));
  // Rows are ordered by vehicle number.
  EXPECT_EQ(ListItem(s->sp, 1), QStringList({"경기34나5678", "부산56다7890", "서울12가3456"}));
  // A phone stored as bare digits, 0215556666, is shown as 02-1555-6666; a phone already stored
  // with dashes is shown as stored.
  EXPECT_EQ(ListItem(s->sp, 3), QStringList({"010-3333-4444", "02-1555-6666", "010-1111-2222"}));
  // The stored digits 1234567890 are shown as 123-45-67890.
  EXPECT_EQ(ListItem(s->sp, 7), QStringList({"123-45-67890", "123-45-67890", "123-45-67890"}));
  // Column 16 shows the registration date, and a null date shows as empty.
  EXPECT_EQ(ListItem(s->sp, 16), QStringList({"", "2025-01-02", "2025-01-02"}));

  // Sets the kind, field and word, then presses Enter (key 13) in the word box and returns column
  // 1.
  auto search = [s](const char* kind, const char* field, const char* word) {
    s->차량조회구분->SetText(QString::fromUtf8(kind));
    s->조회조건->SetText(QString::fromUtf8(field));
    s->검색어->SetText(QString::fromUtf8(word));
    int enter = 13, shift = 0;
    s->검색어->KeyDown(enter, shift);
    return ListItem(s->sp, 1);
  };
  // 등록차량 lists kind 0 only and 기타차량 kind 1 only, matching the kinds passed to AddVehicle above.
  EXPECT_EQ(search("등록차량", "전체", ""), QStringList({"서울12가3456"}));
  EXPECT_EQ(search("기타차량", "전체", ""), QStringList({"경기34나5678", "부산56다7890"}));
  EXPECT_EQ(search("전체", "전체", "김"), QStringList({"경기34나5678", "부산56다7890", "서울12가3456"}))
      << "전체 ignores the word";
  EXPECT_EQ(search("전체", "기사명", ""), QStringList({"경기34나5678", "부산56다7890", "서울12가3456"}))
      << "an empty word ignores the field";
  // "기사" matches 김기사 and 이기사 but not 박50%.
  EXPECT_EQ(search("전체", "기사명", "기사"), QStringList({"경기34나5678", "서울12가3456"}));
  EXPECT_EQ(search("전체", "이동전화번호", "1111-2"), QStringList({"서울12가3456"})) << "matched as stored";
  EXPECT_EQ(search("기타차량", "차량번호", "34"), QStringList({"경기34나5678"}));
  EXPECT_EQ(search("전체", "기사명", "50%"), QStringList({"부산56다7890"}));
  EXPECT_EQ(search("전체", "기사명", "%"), QStringList({"부산56다7890"})) << "typed text is no pattern";
  // As a LIKE pattern, "_" would match any single character; here it matches nothing because no
  // driver contains it.
  EXPECT_EQ(search("전체", "기사명", "_"), QStringList());
  EXPECT_EQ(search("전체", "차량번호", "없음"), QStringList());

  // With the driver moved to the front, a search still fills by the item tags; rows stay keyed by number.
  search("전체", "전체", "");
  // Moves the driver column to the front and reloads the list. The refill goes by item tags, so
  // column 1 now holds drivers, and 서울12가3456 is still sorted last, on row 3.
  s->sp->MoveCol(2, 1);
  s->ListVehicles();
  EXPECT_EQ(s->sp->GetText(1, 3), QStringLiteral("김기사"));
  s->SelectVehicleRow(1, 0);
  EXPECT_TRUE(s->txtSel->text().isEmpty()) << "the header selects nothing";
  // Row 3 selects 서울12가3456 even though column 1 now shows its driver.
  s->SelectVehicleRow(1, 3);
  EXPECT_EQ(s->txtSel->text(), QStringLiteral("서울12가3456"));
  EXPECT_EQ(s->기사명->Text(), QStringLiteral("김기사"));
}

TEST_P(VehicleScreen, TheListsArrangementIsKeptUnderItsOwnKey) {
  QTemporaryDir dir;
  gSettingsPath = dir.filePath("Setting.ini");
  // Reads the value stored under this screen's key 차량등록 in the given section.
  auto ini = [](const char* section) { return ReadIni(QString::fromUtf8(section), "차량등록", gSettingsPath); };
  AddVehicle("서울12가3456", 0, "김기사");
  auto* s = Open();
  s->sp->MoveCol(2, 1);
  // A mouse-up on the header row saves the arrangement; the ini is checked right after it.
  emit s->sp->MouseUp(1, 0, 0, 0);
  // Each position lists the original column number, so original column 2 now comes first.
  EXPECT_EQ(ini("컬럼순서"), "2,1,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
  EXPECT_TRUE(ini("컬럼제목").startsWith(QStringLiteral("기사명,차량번호,휴대폰번호")));
  // The client screen's key stays empty, because each screen stores its own arrangement.
  EXPECT_TRUE(ReadIni("컬럼순서", "거래처등록", gSettingsPath).isEmpty());
  s->Unload();
  // Unload only schedules deletion; sending DeferredDelete destroys the form so the next Open
  // builds it again and reads the arrangement back.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  s = Open();
  EXPECT_EQ(s->sp->GetText(1, 0), QStringLiteral("기사명"));
  EXPECT_EQ(s->sp->GetText(1, 1), QStringLiteral("김기사"));
  // ColumnOf finds where item 16 now sits. Its centre alignment survives the reload.
  EXPECT_EQ(s->sp->Format(ColumnOf(s->sp, 16), 1).hAlign, grid::HAlign::Center);
  dialogs.msgAnswers = {ui::vbYes};
  // Button 12, confirmed with Yes, empties all three stored entries and restores the default
  // column order.
  s->버튼배열_Click(12);
  for (const char* section : {"컬럼폭", "컬럼제목", "컬럼순서"}) EXPECT_TRUE(ini(section).isEmpty()) << section;
  EXPECT_EQ(s->sp->GetText(1, 0), QStringLiteral("차량번호"));
  EXPECT_EQ(ListItem(s->sp, 1), QStringList({"서울12가3456"}));
  // The temporary directory is gone after this test, so the path is cleared.
  gSettingsPath.clear();
}

TEST_P(VehicleScreen, SelectingAVehicleLoadsThePanelAndItsCallerIds) {
  // Padded text in 톤수, 차종 and 메모, and a blank 위수탁종료, show that the panel trims what it loads.
  gCompanyDb->Execute(
      "insert into 차량정보 (차량번호, 기사명, 전화번호, 톤수, 차종, 운송구분, 차량구분, 부가세사용, 위수탁시작, 위수탁종료, 메모,"
      " 주소번, 예금주, 경리담당자) values ('서울12가3456', '김기사', '01011112222', ' 5톤 ', ' 카고 ', 1, 1, 0,"
      " '2026-01-01', ' ', '  메모  ', '서울 강남구', '비고', '이경리')");
  // Codes 2 and 7 are neither 0 nor 1, and 부가세사용 is 1.
  gCompanyDb->Execute("insert into 차량정보 (차량번호, 운송구분, 차량구분, 부가세사용) values ('경기1', 2, 7, 1)");
  auto cid = [](const char* number, const char* kind, const char* owner) {
    gCompanyDb->Execute("insert into cid사용자리스트 (수신번호, 구분, 업체명, 담당자) values (?, ?, ?, '담')",
                        {QString::fromUtf8(number), QString::fromUtf8(kind), QString::fromUtf8(owner)});
  };
  // Two vehicle numbers, a 주선사 number under the same name and a number of another vehicle; only
  // the first two belong in sp1.
  cid("0311112222", "차량", "서울12가3456");
  cid("01099998888", "차량", "서울12가3456");
  cid("0277776666", "주선사", "서울12가3456");
  cid("01055554444", "차량", "없는차");
  auto* s = Open();
  Select(s, "서울12가3456");
  // Stored bare digits are shown in the phone box with dashes.
  EXPECT_EQ(s->전화번호->Text(), "010-1111-2222");
  EXPECT_EQ(s->톤수->Text(), QStringLiteral("5톤"));
  EXPECT_EQ(s->차종->Text(), QStringLiteral("카고"));
  EXPECT_TRUE(s->운송구분->Value(1));
  EXPECT_TRUE(s->차량구분->Value(1));
  EXPECT_FALSE(s->chk부가세사용->isChecked());
  EXPECT_EQ(registration::DateText(s->위수탁시작), "2026-01-01");
  // A blank stored date shows as an empty date.
  EXPECT_EQ(registration::DateText(s->위수탁종료), "");
  EXPECT_EQ(s->메모->toPlainText(), QStringLiteral("메모"));
  EXPECT_EQ(s->예금주->Text(), QStringLiteral("비고"));
  EXPECT_EQ(s->경리담당자->Text(), QStringLiteral("이경리"));
  ASSERT_EQ(s->sp1->MaxRows(), 2) << "the vehicle's own numbers only";
  EXPECT_EQ(s->sp1->GetText(1, 1), "010-9999-8888") << "in the text order of the number";
  EXPECT_EQ(s->sp1->GetText(1, 2), "031-111-2222");

  // Values other than 1 select the first option; a number the table lacks keeps the panel.
  Select(s, "경기1");
  EXPECT_TRUE(s->운송구분->Value(0));
  EXPECT_TRUE(s->차량구분->Value(0));
  EXPECT_TRUE(s->chk부가세사용->isChecked());
  EXPECT_EQ(s->sp1->MaxRows(), 0);
  // A number missing from the table leaves the panel on 경기1, yet sp1 reloads for that number and
  // shows 없는차's one caller id.
  s->txtSel->setText(QStringLiteral("없는차"));
  EXPECT_EQ(s->차량번호->Text(), QStringLiteral("경기1"));
  EXPECT_EQ(s->sp1->MaxRows(), 1);

  // The new entry.
  s->운송구분->SetValue(1, true);
  // Button 0 clears the selection and returns every option to its default: first options, VAT
  // checked, empty dates and an empty caller-id grid.
  s->버튼_Click(0);
  EXPECT_TRUE(s->txtSel->text().isEmpty());
  EXPECT_TRUE(s->차량번호->Text().isEmpty());
  EXPECT_TRUE(s->운송구분->Value(0) && s->차량구분->Value(0));
  EXPECT_TRUE(s->chk부가세사용->isChecked());
  EXPECT_EQ(registration::DateText(s->위수탁시작), "");
  EXPECT_EQ(s->sp1->MaxRows(), 0);
  s->txtSel->setText("   ");
  EXPECT_TRUE(s->차량번호->Text().isEmpty()) << "a blank key is a new entry";
}

TEST_P(VehicleScreen, SaveInsertsAndUpdates) {
  AddVehicle("서울12가3456", 0, "김기사");
  gCompanyDb->Execute("insert into 배차일보 (일련번호, 차량번호) values ('1', '서울12가3456')");
  auto* s = Open();
  // An empty number is refused before anything is written.
  s->버튼_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("차량번호를 입력하세요."));

  // The apostrophe in this number must survive both the save and the read back unchanged.
  s->차량번호->SetText("인천99바O'1");
  s->기사명->SetText("최기사");
  s->전화번호->SetText("01012345678");
  s->운송구분->SetValue(1, true);
  s->chk부가세사용->setChecked(false);
  registration::SetDate(s->위수탁종료, "2026-12-31");
  s->메모->setPlainText("  메모  ");
  s->버튼_Click(1);
  db::Recordset rs = vehicles::ReadVehicle(*gCompanyDb, "인천99바O'1");
  ASSERT_FALSE(rs.IsEOF()) << dialogs.LastText().toStdString();
  EXPECT_EQ(rs["전화번호"].text(), "010-1234-5678") << "the phone as the field shows it";
  EXPECT_EQ(rs["운송구분"].num(), 1);
  EXPECT_EQ(rs["차량구분"].num(), 0);
  EXPECT_EQ(rs["부가세사용"].num(), 0);
  // An empty start date is stored as null.
  EXPECT_TRUE(rs["위수탁시작"].isNull());
  EXPECT_EQ(rs["위수탁종료"].text(), "2026-12-31");
  EXPECT_EQ(rs["메모"].text(), QStringLiteral("메모"));
  // A new vehicle gets the screen's current day as its registration date.
  EXPECT_EQ(rs["설치일자"].text(), "2026-03-15");
  EXPECT_EQ(ListItem(s->sp, 1).last(), "인천99바O'1") << "appended at the end";
  EXPECT_EQ(ListItem(s->sp, 16).last(), "2026-03-15");
  EXPECT_TRUE(s->txtSel->text().isEmpty()) << "ends on a new entry";
  EXPECT_EQ(Central("select count(*) from 차량관리"), "0") << "a registered vehicle is no member";

  // A new entry under a taken number is refused and keeps what was typed.
  s->차량번호->SetText("서울12가3456");
  s->차고지->SetText("부산");
  s->버튼_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("입력하신 차량번호가 이미 존재합니다.\r\n다른 이름으로 저장해주세요."));
  // The refused save keeps the typed garage and leaves the stored vehicle unchanged.
  EXPECT_EQ(s->차고지->Text(), QStringLiteral("부산"));
  EXPECT_EQ(Scalar("select coalesce(차고지, '') from 차량정보 where 차량번호 = '서울12가3456'"), "");

  // The selected vehicle under its own number: an update, no question, no other table touched.
  Select(s, "서울12가3456");
  s->차고지->SetText("평택");
  dialogs.shown.clear();
  s->버튼_Click(1);
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_EQ(Scalar("select 차고지 from 차량정보 where 차량번호 = '서울12가3456'"), QStringLiteral("평택"));
  // The number did not change, so the dispatch row still names the vehicle as before.
  EXPECT_EQ(Scalar("select 차량번호 from 배차일보"), QStringLiteral("서울12가3456"));
  // ListRowOf returns a 1-based row while ListItem's list is 0-based, hence the -1.
  EXPECT_EQ(ListItem(s->sp, 10)[s->ListRowOf("서울12가3456") - 1], QStringLiteral("평택"));
  EXPECT_EQ(ListItem(s->sp, 16)[s->ListRowOf("서울12가3456") - 1], "2025-01-02") << "the registration date stays";

  // Deleted at another workstation meanwhile: told, nothing written back.
  Select(s, "서울12가3456");
  gCompanyDb->Execute("delete from 차량정보 where 차량번호 = '서울12가3456'");
  s->버튼_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("선택하신 차량이 삭제되어 저장하지 못했습니다."));
  // Only 인천99바O'1 remains; the deleted vehicle is not inserted again.
  EXPECT_EQ(Scalar("select count(*) from 차량정보"), "1");
}

TEST_P(VehicleScreen, ANewNumberIsCarriedIntoEveryRecordNamingTheVehicle) {
  const QString oldNo = QStringLiteral("서울12가3456"), newNo = QStringLiteral("서울99가0001");
  AddVehicle(oldNo, 1, "김기사", "01011112222");
  AddVehicle("경기1", 0);
  auto exec = [](const QString& sql, const QVariantList& p = {}) { gCompanyDb->Execute(sql, p); };
  // Rows naming the old number in each table, a dispatch row of another vehicle, a client caller
  // id under the same text and two central members, one of acme and one of another company.
  exec("insert into 배차일보 (일련번호, 차량번호) values ('1', ?)", {oldNo});
  exec("insert into 배차일보 (일련번호, 차량번호) values ('2', '경기1')");
  exec("insert into 세금계산서 (거래처명) values (?)", {oldNo});
  exec("insert into 수불자료 (날짜, 거래처명, 금액) values ('2026-03-01', ?, 1000)", {oldNo});
  exec("insert into 월별금액 (거래처명, 년월) values (?, '2026-03')", {oldNo});
  exec("insert into 화주배차일보 (일련번호, 차량번호) values ('a', ?)", {oldNo});
  exec("insert into cid사용자리스트 (수신번호, 구분, 업체명, 차량번호) values ('0311112222', '차량', ?, ?)", {oldNo, oldNo});
  exec("insert into cid사용자리스트 (수신번호, 구분, 업체명) values ('0277776666', '주선사', ?)", {oldNo});
  gCentralDb->Execute("insert into 차량관리 (전화번호, 차량번호, 소속회사, 은행명, 계좌번호) values ('01011112222', ?, 'acme', '농협', '1')", {oldNo});
  gCentralDb->Execute("insert into 차량관리 (전화번호, 차량번호, 소속회사) values ('01099990000', ?, 'other')", {oldNo});

  auto* s = Open();
  Select(s, oldNo);
  // Another vehicle's number: refused before anything is written.
  s->차량번호->SetText("경기1");
  s->버튼_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("입력하신 차량번호가 이미 존재합니다.\r\n다른 이름으로 저장해주세요."));
  // "No" writes nothing at all and keeps the panel.
  s->차량번호->SetText(newNo);
  s->차고지->SetText("평택");
  dialogs.msgAnswers = {ui::vbNo};
  s->버튼_Click(1);
  // Answering No to the cascade question writes nothing, and the selection stays on the old
  // number.
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("차량번호가 변경되었습니다. 과거 자료까지 모두 변환됩니다.\r\n계속 하시겠습니까?"));
  EXPECT_EQ(s->txtSel->text(), oldNo);
  EXPECT_EQ(Scalar("select coalesce(차고지, '') from 차량정보 where 차량번호 = ?", {oldNo}), "");

  dialogs.msgAnswers = {ui::vbYes};
  s->버튼_Click(1);
  // Each entry names a table and column holding a vehicle number, plus condition text appended
  // after the parameter. Each must now hold the new number exactly once and the old number
  // nowhere.
  for (const auto& n : vehicles::VehicleNumberColumns()) {
    const QString table = QString::fromUtf8(n.table), column = QString::fromUtf8(n.column),
                  condition = QString::fromUtf8(n.condition);
    EXPECT_EQ(Scalar("select count(*) from " + table + " where " + column + " = ?" + condition, {oldNo}), "0")
        << table.toStdString() << "." << column.toStdString();
    EXPECT_EQ(Scalar("select count(*) from " + table + " where " + column + " = ?" + condition, {newNo}), "1")
        << table.toStdString() << "." << column.toStdString();
  }
  EXPECT_EQ(Scalar("select 차고지 from 차량정보 where 차량번호 = ?", {newNo}), QStringLiteral("평택"));
  EXPECT_EQ(Scalar("select 업체명 from cid사용자리스트 where 구분 = '주선사'"), oldNo) << "a client's number stays";
  EXPECT_EQ(Scalar("select 차량번호 from 배차일보 where 일련번호 = '2'"), "경기1");
  // Only the signed-in company's member is renamed.
  EXPECT_EQ(Central("select 차량번호 from 차량관리 where 전화번호 = '01011112222'"), newNo);
  EXPECT_EQ(Central("select 차량번호 from 차량관리 where 전화번호 = '01099990000'"), oldNo)
      << "another company's member is not this vehicle";
  // The list row shows the new number and selects the vehicle under it.
  EXPECT_EQ(s->ListRowOf(oldNo), 0);
  const int row = s->ListRowOf(newNo);
  ASSERT_GT(row, 0);
  EXPECT_EQ(s->sp->GetText(ColumnOf(s->sp, 1), row), newNo);
  s->SelectVehicleRow(1, row);
  EXPECT_EQ(s->차고지->Text(), QStringLiteral("평택"));
}

TEST_P(VehicleScreen, ACascadeThatFailsPartWayWritesNothing) {
  const QString oldNo = QStringLiteral("서울12가3456"), newNo = QStringLiteral("서울99가0001");
  AddVehicle(oldNo);
  gCompanyDb->Execute("insert into 배차일보 (일련번호, 차량번호) values ('1', ?)", {oldNo});
  gCompanyDb->Execute("insert into 수불자료 (날짜, 거래처명, 금액) values ('2026-03-01', ?, 1000)", {oldNo});
  // An intake row already under the new number, in a table that allows one row per number here.
  gCompanyDb->Execute("create unique index ix_test_intake_vehicle on 화주배차일보 (차량번호)");
  gCompanyDb->Execute("insert into 화주배차일보 (일련번호, 차량번호) values ('a', ?)", {oldNo});
  gCompanyDb->Execute("insert into 화주배차일보 (일련번호, 차량번호) values ('b', ?)", {newNo});
  auto* s = Open();
  Select(s, oldNo);
  s->차량번호->SetText(newNo);
  dialogs.msgAnswers = {ui::vbYes};
  s->버튼_Click(1);
  // The failure is reported as an error message beginning with 에러번호.
  EXPECT_TRUE(dialogs.LastText().startsWith(QStringLiteral("에러번호 : "))) << dialogs.LastText().toStdString();
  EXPECT_EQ(Scalar("select 차량번호 from 배차일보"), oldNo);
  EXPECT_EQ(Scalar("select 거래처명 from 수불자료"), oldNo);
  EXPECT_EQ(Scalar("select count(*) from 차량정보 where 차량번호 = ?", {oldNo}), "1");
  EXPECT_EQ(s->txtSel->text(), oldNo) << "the panel stays for another try";
  // The typed new number is kept, so the user can correct it and retry.
  EXPECT_EQ(s->차량번호->Text(), newNo);
}

TEST_P(VehicleScreen, DeleteRemovesTheRegistrationOnly) {
  AddVehicle("서울12가3456", 0);
  AddVehicle("경기1", 1);
  gCompanyDb->Execute("insert into 배차일보 (일련번호, 차량번호) values ('1', '서울12가3456')");
  auto* s = Open();
  // With no vehicle selected, delete only asks for a selection.
  s->버튼_Click(2);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("삭제할 자료를 선택하세요."));
  Select(s, "서울12가3456");
  dialogs.msgAnswers = {ui::vbNo};
  s->버튼_Click(2);
  EXPECT_EQ(Scalar("select count(*) from 차량정보"), "2");
  dialogs.msgAnswers = {ui::vbYes};
  s->버튼_Click(2);
  EXPECT_EQ(dialogs.LastText(),
            QStringLiteral("선택하신 차량의 등록정보를 삭제합니다.\r\n배차 및 수불내역은 지워지지 않습니다.\r\n정말로 삭제하시겠습니까?"));
  EXPECT_EQ(Scalar("select count(*) from 차량정보 where 차량번호 = '서울12가3456'"), "0");
  // The dispatch row of the deleted vehicle stays, as the delete question says.
  EXPECT_EQ(Scalar("select count(*) from 배차일보"), "1");
  EXPECT_EQ(ListItem(s->sp, 1), QStringList({"경기1"}));
  EXPECT_TRUE(s->txtSel->text().isEmpty());
  EXPECT_TRUE(s->차량번호->Text().isEmpty());

  // A vehicle hidden from the list by the search is still deleted; the list stays as it is.
  s->차량조회구분->SetText("등록차량");
  // 등록차량 lists kind 0 only, so the list is empty, but setting txtSel still selects the hidden 경기1.
  s->ListVehicles();
  EXPECT_EQ(s->sp->MaxRows(), 0);
  s->txtSel->setText("경기1");
  s->버튼_Click(2);
  EXPECT_EQ(Scalar("select count(*) from 차량정보"), "0");

  // Without the right nothing is deleted or saved, and nothing is asked.
  AddVehicle("강원1");
  // Emptying 메뉴권한설정 removes the rights granted in SetUp.
  gCompanyDb->Execute("delete from 메뉴권한설정");
  s->txtSel->setText("강원1");
  dialogs.shown.clear();
  s->버튼_Click(2);
  s->버튼_Click(0);
  s->차량번호->SetText("새차");
  s->버튼_Click(1);
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_EQ(Scalar("select 차량번호 from 차량정보"), QStringLiteral("강원1"));
}

TEST_P(VehicleScreen, AnOtherVehicleIsCopiedIntoTheMemberVehicles) {
  auto* s = Open();
  // Starts a new entry, fills the fields, picks option 1 (an other vehicle) and saves.
  auto save = [&](const char* number, const char* phone, const char* driver, const char* bank, const char* account) {
    s->버튼_Click(0);
    s->차량번호->SetText(QString::fromUtf8(number));
    s->전화번호->SetText(QString::fromUtf8(phone));
    s->기사명->SetText(QString::fromUtf8(driver));
    s->은행명->SetText(QString::fromUtf8(bank));
    s->계좌번호->SetText(QString::fromUtf8(account));
    s->차량구분->SetValue(1, true);
    s->버튼_Click(1);
  };
  // Joins a member's fields with '/' using coalesce, so null fields appear as empty parts, as in
  // "//other//".
  auto member = [this](const char* phone) {
    return Central("select coalesce(차량번호, '') || '/' || coalesce(기사명, '') || '/' || coalesce(소속회사, '') || '/' ||"
                   " coalesce(은행명, '') || '/' || coalesce(계좌번호, '') from 차량관리 where 전화번호 = ?",
                   {QString::fromUtf8(phone)});
  };
  // A new member of the signed-in company under the bare digits of the phone.
  save("서울1", "010-1234-5678", "김기사", "농협", "111");
  EXPECT_EQ(member("01012345678"), QStringLiteral("서울1/김기사/acme/농협/111"));
  // The company's complete member is left alone, even by the save of another vehicle with its phone.
  save("서울2", "01012345678", "이기사", "우리", "222");
  EXPECT_EQ(member("01012345678"), QStringLiteral("서울1/김기사/acme/농협/111"));
  // An incomplete member of the company takes the vehicle's number, driver, bank and account.
  gCentralDb->Execute("insert into 차량관리 (전화번호, 차량번호, 소속회사, 활동상태) values ('01055556666', '옛차', 'acme', '충전회원')");
  save("서울3", "010-5555-6666", "박기사", "국민", "333");
  EXPECT_EQ(member("01055556666"), QStringLiteral("서울3/박기사/acme/국민/333"));
  // Overwriting an incomplete member keeps its 활동상태.
  EXPECT_EQ(Central("select 활동상태 from 차량관리 where 전화번호 = '01055556666'"), QStringLiteral("충전회원"));
  // Another company's member is never overwritten.
  gCentralDb->Execute("insert into 차량관리 (전화번호, 소속회사) values ('01077778888', 'other')");
  save("서울4", "01077778888", "최기사", "신한", "444");
  EXPECT_EQ(member("01077778888"), QStringLiteral("//other//"));
  // No phone: saved, not copied; a registered vehicle is never copied.
  save("서울5", "", "정기사", "", "");
  // 서울6 keeps the default first option, a registered vehicle, so its phone is not copied.
  s->버튼_Click(0);
  s->차량번호->SetText("서울6");
  s->전화번호->SetText("01099990000");
  s->버튼_Click(1);
  // Six vehicles are saved but only three members exist: the first, the updated incomplete one and
  // the other company's.
  EXPECT_EQ(Scalar("select count(*) from 차량정보"), "6");
  EXPECT_EQ(Central("select count(*) from 차량관리"), "3");
  // An update of an other vehicle copies as well.
  gCentralDb->Execute("delete from 차량관리 where 전화번호 = '01012345678'");
  Select(s, "서울2");
  s->버튼_Click(1);
  EXPECT_EQ(member("01012345678"), QStringLiteral("서울2/이기사/acme/우리/222"));
}

TEST_P(VehicleScreen, CallerIdNumbersOfTheVehiclesOwnKind) {
  AddVehicle("서울1");
  // A client named like the vehicle with the same number: neither blocks nor is removed.
  gCompanyDb->Execute("insert into cid사용자리스트 (수신번호, 구분, 업체명) values ('0212345678', '주선사', '서울1')");
  auto* s = Open();
  s->버튼_Click(5);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("차량을 선택하세요."));
  Select(s, "서울1");
  // `vehicle` picks 구분[1] or 구분[0]. The popup opened from this screen starts with 구분[1] checked,
  // as asserted inside.
  auto fill = [](const char* number, bool vehicle, bool save) {
    QTimer::singleShot(0, [=] {
      auto* p = ui::Forms::FindLoaded<popCID추가>();
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->업체명->text(), QStringLiteral("서울1"));
      EXPECT_TRUE(p->구분[1]->isChecked());
      p->전화번호->setText(QString::fromUtf8(number));
      p->담당자->setText("김");
      (vehicle ? p->구분[1] : p->구분[0])->setChecked(true);
      if (save) QTest::mouseClick(p->버튼배열[5], Qt::LeftButton);
      // A refused number keeps the popup open until the user closes it.
      if (ui::Forms::FindLoaded<popCID추가>()) p->close();
    });
  };
  fill("02-1234-5678", true, true);
  s->버튼_Click(5);
  // After a save, CID추가여부 and CID전화번호 carry the saved number back to the screen as bare digits.
  EXPECT_TRUE(s->CID추가여부);
  EXPECT_EQ(s->CID전화번호, "0212345678");
  EXPECT_EQ(Scalar("select count(*) from cid사용자리스트 where 구분 = '차량' and 업체명 = '서울1' and 수신번호 = '0212345678'"), "1");
  ASSERT_EQ(s->sp1->MaxRows(), 1);
  EXPECT_EQ(s->sp1->GetText(1, 1), "02-1234-5678");
  EXPECT_EQ(s->sp1->GetText(3, 1), QStringLiteral("김"));
  fill("0212345678", true, true);
  s->버튼_Click(5);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("이미 존재하는 번호입니다."));
  // Each refused number leaves CID추가여부 false.
  for (auto [typed, message] : {std::pair{"", "전화번호를 입력하세요."}, std::pair{"02-12", "전화번호를 확인하세요."},
                                 std::pair{"010-12ab-5678", "전화번호를 확인하세요."}}) {
    fill(typed, true, true);
    s->버튼_Click(5);
    EXPECT_EQ(dialogs.LastText(), QString::fromUtf8(message)) << typed;
    EXPECT_FALSE(s->CID추가여부);
  }
  fill("0311112222", true, false);  // closed without saving
  s->버튼_Click(5);
  EXPECT_FALSE(s->CID추가여부);
  // Switched to "거래처" before saving: still handed to the vehicle screen that opened the popup, and
  // stored under the vehicle.
  fill("031)111-2222", false, true);
  s->버튼_Click(5);
  EXPECT_TRUE(s->CID추가여부);
  EXPECT_EQ(s->CID전화번호, "0311112222");
  EXPECT_EQ(Scalar("select count(*) from cid사용자리스트 where 구분 = '차량' and 업체명 = '서울1'"), "2");
  ASSERT_EQ(s->sp1->MaxRows(), 2);
  // Removes row 2 and its database row, so the delete steps start with one number.
  s->sp1->RemoveRows(2, 1);
  gCompanyDb->Execute("delete from cid사용자리스트 where 수신번호 = '0311112222'");

  s->sp1->SetActiveCell(1, 1);
  dialogs.msgAnswers = {ui::vbNo};
  s->버튼_Click(6);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("02-1234-5678번을 삭제하시겠습니까?"));
  EXPECT_EQ(s->sp1->MaxRows(), 1);
  dialogs.msgAnswers = {ui::vbYes};
  s->버튼_Click(6);
  EXPECT_EQ(s->sp1->MaxRows(), 0);
  // Only the client's 주선사 row remains; the vehicle's number was removed by number and kind.
  EXPECT_EQ(Scalar("select 구분 from cid사용자리스트"), QStringLiteral("주선사"));
}

TEST_P(VehicleScreen, BusinessNumberChecks) {
  struct Case {
    const char* typed;
    const char* shown;    // what the box shows afterwards
    const char* message;  // "" when accepted
  };
  // A ten-digit business number is shown as 3-2-5 digits, and a thirteen-digit number as 6-7, e.g.
  // 1234567890 becomes 123-45-67890. Misplaced dashes or wrong lengths empty the box with a
  // message. Empty text, spaces and a form with three dashes pass unchanged.
  const Case cases[] = {
      {"123-45-67890", "123-45-67890", ""},
      {"1234567890", "123-45-67890", ""},
      {"12-345-67890", "", "사업자번호 앞부분이 잘못입력되었습니다."},
      {"123-4-567890", "", "사업자번호 중간부분이 잘못입력되었습니다."},
      {"123-45-6789", "", "사업자번호 뒷부분이 잘못입력되었습니다."},
      {"123-4567890", "", "사업자번호 입력형식이 잘못되었습니다."},
      {"12345678901", "", "사업자번호 입력형식이 잘못되었습니다."},
      {"900101-1234567", "900101-1234567", ""},
      {"9001011234567", "900101-1234567", ""},
      {"0001011234567", "000101-1234567", ""},
      {"9001011-234567", "", "주민등록번호 앞부분이 잘못입력되었습니다."},
      {"900101-123456", "", "주민등록번호 뒷부분이 잘못입력되었습니다."},
      {"90010112345678", "", "주민등록번호 입력형식이 잘못되었습니다."},
      {"", "", ""},
      {"   ", "   ", ""},
      {"1-2-3-4", "1-2-3-4", ""},
  };
  auto* s = Open();
  for (const Case& c : cases) {
    dialogs.shown.clear();
    s->사업자번호->SetText(QString::fromUtf8(c.typed));
    // The check runs when the box loses focus.
    s->사업자번호->LostFocus();
    EXPECT_EQ(s->사업자번호->Text(), QString::fromUtf8(c.shown)) << c.typed;
    EXPECT_EQ(dialogs.LastText(), QString::fromUtf8(c.message)) << c.typed;
  }
}

TEST_P(VehicleScreen, EnterInTheAddressFindsItThroughTheFinder) {
  gCentralDb->Execute("insert into 우편번호 (seq, zipcode, sido, gugun, dong) values (1, '135-080', '서울', '강남구', '역삼동')");
  auto* s = Open();
  int enter = 13, shift = 0;
  s->주소번->SetText("서울 역삼");
  // Enter with two words does not open the finder and leaves the text as typed.
  s->주소번->KeyDown(enter, shift);
  EXPECT_EQ(ui::Forms::FindLoaded<pop주소찾기>(), nullptr) << "two words open nothing";
  EXPECT_EQ(s->주소번->Text(), QStringLiteral("서울 역삼"));
  s->주소번->SetText("역삼");
  QString code;
  // Queued before Enter: records the kind the finder received and picks the first result.
  QTimer::singleShot(0, [&code] {
    auto* f = ui::Forms::FindLoaded<pop주소찾기>();
    ASSERT_NE(f, nullptr);
    code = f->주소구분;
    f->PickAddress(1);
  });
  s->주소번->KeyDown(enter, shift);
  EXPECT_EQ(code, "6");
  EXPECT_EQ(s->사업장우편번호->Text(), "135-080");
  // The address is rebuilt from the picked row's 시도, 구군 and 동, with a trailing space.
  EXPECT_EQ(s->주소번->Text(), QStringLiteral("서울 강남구 역삼동 "));
  s->사업장우편번호->SetText("");
  EXPECT_EQ(s->주소번->Text(), QStringLiteral("서울 강남구 역삼동 ")) << "the postcode does not empty the address";
  s->사업장우편번호->SetText("135080");
  s->주소번->SetText("");
  EXPECT_TRUE(s->사업장우편번호->Text().isEmpty()) << "emptying the address empties its postcode";
}

// Runs every test once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, VehicleScreen, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
