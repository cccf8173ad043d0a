/*
 * Runs the vehicle registration screen: a list of the company's vehicles, filtered by a
 * vehicle-kind combo, a search condition and a search word, beside an edit panel for the selected
 * or new vehicle. Selection flows through txtSel: a row click passes the row and txtSel to
 * registration::SelectListRow, txtSel's textChanged reloads the panel, and an empty key turns the
 * panel into a new entry. Saving inserts, updates or renumbers the vehicle in one company-database
 * transaction, then patches the list row in place instead of reloading. Form_Load must build the
 * layout and both list grids before the stored column arrangement is applied and the list is
 * filled. gFormLoading stays true from Form_Load until Form_Activate.
 */
#include "clients_vehicles/frm차량등록.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "clients_vehicles/CallerIds.h"
#include "clients_vehicles/RegistrationPanel.h"
#include "dm_labels/popDM.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Formatting.h"
#include "shell/GridLayout.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "shell/Helpers.h"
#include "users_company/pop주소찾기.h"

namespace {

// The rights key for the form itself and for the "저장" and "삭제" checks in SaveVehicle and
// DeleteVehicle.
const ScreenRightsKey kScreen("frm차량등록");
// The list's column arrangement in Setting.ini.
const QString kLayout = QStringLiteral("차량등록");

// Items 13 (bank/holder) and 16 (registration date) are centred, matching the C entries at those
// positions in kItems.
grid::HAlign ItemAlign(int item) { return item == 13 || item == 16 ? grid::HAlign::Center : grid::HAlign::Left; }

using registration::ListItem;
constexpr auto L = grid::HAlign::Left;
constexpr auto C = grid::HAlign::Center;
// The sixteen list items in design order; item i stands in design column i.
const ListItem kItems[] = {
    {"차량번호", 12, L},       {"기사명", 10, L},        {"휴대폰번호", 10, L}, {"톤수", 10, L},
    {"차종", 0, L},            {"생년월일", 10.83, L},   {"사업자번호", 10, L}, {"사업자명", 12, L},
    {"대표자명", 0, L},        {"차고지", 16, L},        {"우편번호", 0, L},    {"사업장주소", 20, L},
    {"은행/예금주", 13.5, C},  {"계좌번호", 13.75, L},   {"E-mail 주소", 16.25, L}, {"등록일자", 10.25, C},
};
// Must equal the number of entries in kItems, since items 1..kItemCount are looked up there and in
// ItemText.
constexpr int kItemCount = 16;
// The registration date has no case in ItemText; its text comes from the `registered` argument of
// FillListRow instead.
constexpr int kRegisteredItem = 16;

// Built once on first use: keys "1" to "16", each a text column with ItemAlign's alignment, so
// LoadGridLayout can restore columns by item number rather than by position.
const ColumnKeyFormats& ListFormats() {
  static const ColumnKeyFormats formats = [] {
    ColumnKeyFormats f;
    for (int item = 1; item <= kItemCount; ++item) f.insert(QString::number(item), {ColumnKeyFormat::Text, ItemAlign(item)});
    return f;
  }();
  return formats;
}

// Item numbers are 1-based, as in the list's header tags. Phone and business numbers are formatted
// for display only; item 6 shows 주민번호 under the "생년월일" header; item 16 and anything unknown give
// empty text.
QString ItemText(int item, const vehicles::VehicleRecord& r) {
  switch (item) {
    case 1: return r.차량번호;
    case 2: return r.기사명;
    case 3: return FormatPhoneNumber(r.전화번호);
    case 4: return r.톤수;
    case 5: return r.차종;
    case 6: return r.주민번호;
    case 7: return FormatBusinessNumber(r.사업자번호);
    case 8: return r.사업자명;
    case 9: return r.대표자명;
    case 10: return r.차고지;
    case 11: return r.사업장우편번호;
    case 12: return r.주소번;
    case 13: return r.은행명;
    case 14: return r.계좌번호;
    case 15: return r.이메일주소;
    default: return {};
  }
}

using registration::DatePicker;
using registration::Field;

// Shown when the typed number already belongs to a different vehicle.
const char* const kNumberTaken = "입력하신 차량번호가 이미 존재합니다.\r\n다른 이름으로 저장해주세요.";

}  // namespace

// Only creates the widgets and wires their events; nothing is placed into layouts until Form_Load
// calls BuildLayout.
frm차량등록::frm차량등록() : ui::Form(kScreen, QStringLiteral("차량등록")) {
  backPanel = new QWidget(this);
  backPanel->setObjectName("backPanel");
  registration::AddButtons(버튼, backPanel, "버튼", {{0, "신규"}, {1, "저장"}, {2, "삭제"}, {3, "닫기"}, {5, "+"}, {6, "-"}},
                           this, [this](int i) { 버튼_Click(i); });
  registration::AddButtons(버튼배열, backPanel, "버튼배열", {{0, "조회"}, {12, "표 초기화"}}, this,
                           [this](int i) { 버튼배열_Click(i); });
  // Each combo carries its name as both object name and accessible name.
  auto combo = [this](const char* name) {
    auto* c = new rComboBox(backPanel);
    c->setObjectName(QString::fromUtf8(name));
    c->setAccessibleName(QString::fromUtf8(name));
    c->setMinimumHeight(ui::Px(330));
    return c;
  };
  차량조회구분 = combo("차량조회구분");
  조회조건 = combo("조회조건");
  검색어 = Field(backPanel, "검색어");
  검색어->SetIMEMode(10);

  // Creates the visible list, its hidden design copy and the caller-id grid together through the
  // three out-parameters.
  registration::CreateListGrids(this, backPanel, sp, sp_org, sp1);

  auto korean = [this](const char* name) {
    rTextBox* b = Field(backPanel, name);
    b->SetIMEMode(10);
    return b;
  };
  차량번호 = korean("차량번호");
  기사명 = korean("기사명");
  전화번호 = Field(backPanel, "전화번호", ui::kTextPhone);
  톤수 = Field(backPanel, "톤수");
  차종 = korean("차종");
  주민번호 = Field(backPanel, "주민번호", ui::kTextDate, 11);
  주민번호->SetDateDevider(1);
  // Free text: a resident registration number (13 digits and its dash) must fit as well as a business number.
  사업자번호 = Field(backPanel, "사업자번호", ui::kTextFree, 14);
  사업자명 = korean("사업자명");
  대표자명 = korean("대표자명");
  업태 = korean("업태");
  종목 = korean("종목");
  차고지 = korean("차고지");
  운송구분 = registration::OptionPair(this, backPanel, "운송구분", "직영", "위수탁");
  차량구분 = registration::OptionPair(this, backPanel, "차량구분", "등록", "기타차량");
  사업장우편번호 = Field(backPanel, "사업장우편번호", ui::kTextPostcode, 8);
  주소번 = korean("주소번");
  chk부가세사용 = new QCheckBox("부가세 사용", backPanel);
  chk부가세사용->setObjectName("chk부가세사용");
  chk부가세사용->setChecked(true);
  이메일주소 = Field(backPanel, "이메일주소");
  이메일주소->SetIMEMode(8);
  경리담당자 = korean("경리담당자");
  차량담당자 = korean("차량담당자");
  은행명 = korean("은행명");
  예금주 = korean("예금주");
  계좌번호 = Field(backPanel, "계좌번호");
  위수탁시작 = DatePicker(backPanel, "위수탁시작");
  위수탁종료 = DatePicker(backPanel, "위수탁종료");
  메모 = new QPlainTextEdit(backPanel);
  메모->setObjectName("메모");
  메모->setAccessibleName("메모");

  // Holds the selection key; its textChanged signal, connected below, is what loads the panel.
  txtSel = registration::SelectionKeyBox(this);

  // ---- events ----
  connect(txtSel, &QLineEdit::textChanged, this, [this] { LoadSelectedVehicle(); });
  // Enter (key code 13) in the search box runs the same query as the 조회 button.
  검색어->KeyDown = [this](int& keyCode, int&) {
    if (keyCode == 13) 버튼배열_Click(0);
  };
  connect(sp, &grid::Spread::Click, this, [this](int col, int row) { SelectVehicleRow(col, row); });
  // A released mouse button stores the arrangement the user dragged; a border drag stores the widths.
  connect(sp, &grid::Spread::MouseUp, this, [this](int, int, int, int) { SaveGridLayout(*sp, kLayout); });
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { SaveGridWidths(*sp, kLayout); });
  // The business number is checked each time the box loses focus.
  사업자번호->LostFocus = [this] { CheckBusinessNumber(); };
  // Enter in the address box opens the address search.
  주소번->KeyDown = [this](int& keyCode, int&) {
    if (keyCode == 13) FindAddress();
  };
  // Emptying the address also empties the postcode, so no postcode is saved without an address.
  주소번->Change = [this] {
    if (주소번->TextVal().isEmpty()) 사업장우편번호->SetText(QString());
  };
  // Runs last, after every box of the panel exists.
  ColourBoxes(this);
}

// sp and sp_org get the same design columns, which lets sp_org serve as the reference when the
// list is reset.
void frm차량등록::BuildListGrid(grid::Spread* g) { registration::SetupListGrid(*g, kItems, kItemCount); }

// Top bar of buttons and search controls above a fixed-width edit panel and the list, which takes
// the remaining width; called once from Form_Load.
void frm차량등록::BuildLayout() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(backPanel);
  auto* body = new QVBoxLayout(backPanel);

  auto* top = new QHBoxLayout;
  for (int i : {0, 1, 2, 3}) top->addWidget(버튼[i]);
  top->addStretch();
  top->addWidget(new QLabel("조회조건", backPanel));
  차량조회구분->setMinimumWidth(ui::Px(1300));
  top->addWidget(차량조회구분);
  조회조건->setMinimumWidth(ui::Px(1500));
  top->addWidget(조회조건);
  검색어->setMinimumWidth(ui::Px(2000));
  top->addWidget(검색어);
  top->addWidget(버튼배열[0]);
  top->addWidget(버튼배열[12]);
  body->addLayout(top);

  auto* main = new QHBoxLayout;
  registration::PanelGrid panel(backPanel);
  panel.Add({{"차량번호", 차량번호, "사업자번호", 사업자번호},
             {"기사명", 기사명, "사업자명", 사업자명},
             {"휴대폰번호", 전화번호, "대표자명", 대표자명},
             {"톤수", 톤수, "업태", 업태},
             {"차종", 차종, "종목", 종목},
             {"생년월일", 주민번호, "차고지", 차고지},
             {"운송구분", (*운송구분)[0]->parentWidget(), "차량구분", (*차량구분)[0]->parentWidget()},
             {"우편번호", 사업장우편번호, "부가세사용", chk부가세사용},
             {"사업장주소", 주소번},
             {"E-mail 주소", 이메일주소, "경리담당자", 경리담당자},
             {"차량담당자", 차량담당자, "은행/예금주", 은행명},
             {"비고", 예금주, "계좌번호", 계좌번호},
             {"위수탁시작", 위수탁시작, "위수탁종료", 위수탁종료}});
  panel.AddWide(new QLabel("게시판", backPanel));
  panel.AddWide(메모, 2);
  auto* cidRow = new QHBoxLayout;
  cidRow->addWidget(new QLabel("CID번호등록", backPanel));
  cidRow->addStretch();
  cidRow->addWidget(버튼[5]);
  cidRow->addWidget(버튼[6]);
  panel.AddWide(cidRow);
  panel.AddWide(sp1, 1);
  auto* panelBox = new QWidget(backPanel);
  panelBox->setLayout(panel.layout());
  panelBox->setFixedWidth(ui::Px(7200));
  main->addWidget(panelBox);
  main->addWidget(sp, 1);
  body->addLayout(main, 1);
}

void frm차량등록::Form_Load() {
  // Stays true until Form_Activate clears it.
  gFormLoading = true;
  BuildLayout();
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "차량정보");
  BuildListGrid(sp);
  BuildListGrid(sp_org);
  caller_ids::SetupGrid(*sp1);
  // Applied after both grids are built, so only sp takes the stored order while sp_org keeps the
  // design order.
  LoadGridLayout(*sp, kLayout, ListFormats());
  for (const char* item : {"전체", "등록차량", "기타차량"}) 차량조회구분->AddItem(QString::fromUtf8(item));
  차량조회구분->SetText("전체");
  for (const char* item : {"전체", "이동전화번호", "기사명", "차량번호"}) 조회조건->AddItem(QString::fromUtf8(item));
  조회조건->SetText("전체");
  차종->SetText(QString());
  Form_Resize();
  // Runs after both combos are set to "전체", since ListVehicles reads them.
  ListVehicles();
}

void frm차량등록::Form_Activate() { gFormLoading = false; }

void frm차량등록::Form_Resize() {
  // Inside the main window (not a top-level window) the form fills the main window's scale area.
  if (frmMain* main = frmMain::Instance(); main && !isWindow())
    resize(ui::Px(main->ScaleWidth()), ui::Px(main->ScaleHeight()));
  // The list's row height is reapplied on every resize.
  registration::ApplyRowHeight(*sp);
}

QString frm차량등록::Key() const { return txtSel->text().trimmed(); }

// Returns 0 when no row carries that number, so callers can use the result as a condition.
int frm차량등록::ListRowOf(const QString& number) const { return registration::ListRowOf(*sp, number); }

void frm차량등록::FillListRow(int row, const vehicles::VehicleRecord& r, const QString& registered) {
  registration::FillListRow(*sp, row, kItemCount, [&r](int item) { return ItemText(item, r); }, r.차량번호,
                            kRegisteredItem, registered);
}

// ---- the list and the new entry ----

void frm차량등록::ListVehicles() {
  Load();
  // Emptied first, so a failed or skipped query leaves an empty list rather than stale rows.
  sp->SetMaxRows(0);
  RunWithErrorRule([&] {
    if (!gCompanyDb) return;
    db::Recordset rs =
        vehicles::ListVehicles(*gCompanyDb, 차량조회구분->Text(), 조회조건->Text(), 검색어->TextVal());
    // Redraw is off during the fill and turned back on outside the lambda, so it is restored even
    // when the lambda returns early.
    sp->SetReDraw(false);
    sp->SetMaxRows(rs.RecordCount());
    // Rows are numbered from 1; the registration column gets only the first ten characters of
    // 설치일자.
    for (int row = 1; !rs.IsEOF(); rs.MoveNext(), ++row) FillListRow(row, vehicles::RecordOf(rs), rs["설치일자"].text().left(10));
  });
  sp->SetReDraw(true);
}

void frm차량등록::ClearVehiclePanel() {
  for (rTextBox* b : {차량번호, 기사명, 전화번호, 톤수, 차종, 주민번호, 사업자번호, 사업자명, 대표자명, 업태, 종목, 차고지})
    b->SetText(QString());
  // Value 0 selects the first option of each pair (직영, 등록).
  운송구분->SetValue(0, true);
  차량구분->SetValue(0, true);
  for (rTextBox* b : {사업장우편번호, 주소번, 이메일주소, 경리담당자, 차량담당자, 은행명, 예금주, 계좌번호})
    b->SetText(QString());
  // Checked by default, as in the constructor.
  chk부가세사용->setChecked(true);
  for (ui::DTPicker* d : {위수탁시작, 위수탁종료}) registration::ClearDate(d);
  메모->setPlainText(QString());
}

// Clearing a non-empty txtSel fires textChanged, which re-enters through LoadSelectedVehicle and
// calls this method again; that inner setText changes nothing, so the re-entry stops after one
// level.
void frm차량등록::NewVehicleEntry() {
  Load();
  txtSel->setText(QString());
  ClearVehiclePanel();
  차량번호->MyText1->setFocus();
  sp->ClearSelection();
  // No vehicle is selected, so its caller-id numbers are cleared.
  sp1->SetMaxRows(0);
}

void frm차량등록::LoadSelectedVehicle() {
  const QString key = Key();
  // An empty key means a new entry, not a lookup.
  if (key.isEmpty()) {
    NewVehicleEntry();
    return;
  }
  RunWithErrorRule([&] {
    if (!gCompanyDb) return;
    db::Recordset rs = vehicles::ReadVehicle(*gCompanyDb, key);
    // When the vehicle is no longer found, the panel keeps whatever it showed.
    if (!rs.IsEOF()) {
      ClearVehiclePanel();
      const vehicles::VehicleRecord r = vehicles::RecordOf(rs);
      차량번호->SetText(r.차량번호);
      기사명->SetText(r.기사명);
      전화번호->SetText(r.전화번호);
      톤수->SetText(r.톤수.trimmed());
      차종->SetText(r.차종.trimmed());
      주민번호->SetText(r.주민번호);
      사업자번호->SetText(r.사업자번호);
      사업자명->SetText(r.사업자명);
      대표자명->SetText(r.대표자명);
      업태->SetText(r.업태);
      종목->SetText(r.종목);
      차고지->SetText(r.차고지);
      운송구분->SetValue(r.운송구분, true);
      차량구분->SetValue(r.차량구분, true);
      사업장우편번호->SetText(r.사업장우편번호);
      주소번->SetText(r.주소번);
      이메일주소->SetText(r.이메일주소);
      은행명->SetText(r.은행명);
      예금주->SetText(r.예금주);
      계좌번호->SetText(r.계좌번호);
      // Only a stored value of exactly 1 checks the box; any other value leaves it unchecked.
      chk부가세사용->setChecked(r.부가세사용 == 1);
      경리담당자->SetText(r.경리담당자);
      차량담당자->SetText(r.차량담당자);
      registration::SetDate(위수탁시작, r.위수탁시작);
      registration::SetDate(위수탁종료, r.위수탁종료);
      메모->setPlainText(r.메모.trimmed());
    }
    // The caller-id numbers are read for the key even when the vehicle record was not found.
    caller_ids::FillGrid(*sp1, *gCompanyDb, key, caller_ids::Kind::Vehicle);
  });
}

vehicles::VehicleRecord frm차량등록::PanelRecord() const {
  vehicles::VehicleRecord r;
  r.차량번호 = 차량번호->TextVal();
  r.기사명 = 기사명->TextVal();
  r.전화번호 = 전화번호->Text();
  r.톤수 = 톤수->Text();
  r.차종 = 차종->Text();
  r.주민번호 = 주민번호->Text();
  r.사업자번호 = 사업자번호->Text();
  r.사업자명 = 사업자명->TextVal();
  r.대표자명 = 대표자명->TextVal();
  r.업태 = 업태->TextVal();
  r.종목 = 종목->TextVal();
  r.차고지 = 차고지->TextVal();
  // The first option gives 0, otherwise 1; for example 위수탁 selected stores 1.
  r.운송구분 = 운송구분->Value(0) ? 0 : 1;
  r.차량구분 = 차량구분->Value(0) ? 0 : 1;
  r.사업장우편번호 = 사업장우편번호->Text();
  r.주소번 = 주소번->TextVal();
  r.이메일주소 = 이메일주소->TextVal();
  r.은행명 = 은행명->TextVal();
  r.예금주 = 예금주->TextVal();
  r.계좌번호 = 계좌번호->TextVal();
  r.경리담당자 = 경리담당자->TextVal();
  r.차량담당자 = 차량담당자->TextVal();
  r.위수탁시작 = registration::DateText(위수탁시작);
  r.위수탁종료 = registration::DateText(위수탁종료);
  r.메모 = 메모->toPlainText().trimmed();
  r.부가세사용 = chk부가세사용->isChecked() ? 1 : 0;
  return r;
}

// ---- save and delete ----

void frm차량등록::SaveVehicle() {
  // The right is checked before the panel is read.
  if (!HasRight(kScreen, "저장")) return;
  const vehicles::VehicleRecord r = PanelRecord();
  const QString key = Key();
  // Another vehicle's number would merge this vehicle's records into that vehicle's.
  const registration::SaveKey check = registration::CheckSaveKey(
      r.차량번호, key, 차량번호, "차량번호를 입력하세요.", vehicles::VehicleExists, kNumberTaken,
      "차량번호가 변경되었습니다. 과거 자료까지 모두 변환됩니다.\r\n계속 하시겠습니까?");
  if (!check.ok) return;
  const bool insert = check.insert;
  const bool renumber = check.changed;
  // Taken once so the inserted record and its new list row show the same date.
  const QString today = text::DateText(sys::Now().date());
  bool gone = false;
  // Commit is reached only at the end; returning early leaves the transaction uncommitted,
  // including any renumber done before it.
  const bool written = RunWithErrorRule([&] {
    db::Transaction t(*gCompanyDb);
    if (insert) {
      vehicles::InsertVehicle(*gCompanyDb, r, today);
    } else {
      if (renumber) vehicles::CarryVehicleNumber(*gCompanyDb, key, r.차량번호);
      // The vehicle may have been deleted at another workstation meanwhile.
      if (!vehicles::VehicleExists(*gCompanyDb, r.차량번호)) {
        gone = true;
        return;
      }
      vehicles::UpdateVehicle(*gCompanyDb, r);
    }
    t.Commit();
  });
  // The early return does not throw, so `written` can still be true; `gone` is tested first.
  if (gone) {
    ui::MsgBox("선택하신 차량이 삭제되어 저장하지 못했습니다.", ui::vbQuestion);
    return;
  }
  if (!written) return;
  if (insert) {
    FillListRow(registration::AppendListRow(*sp), r, today);
  } else {
    // The central catalog is changed only after the company commit; a failure there is reported
    // but does not undo the company change.
    if (renumber && gCentralDb) {
      try {
        vehicles::CarryMemberVehicleNumber(*gCentralDb, gCompanyId, key, r.차량번호);
      } catch (const db::Error& e) {
        ui::MsgBox("차량번호는 변경되었으나 회원차량의 차량번호를 바꾸지 못했습니다.\r\n" + e.description(), ui::vbQuestion);
      }
    }
    // The row is found by the old key and rewritten with the new number; the null date keeps the
    // row's registration date.
    if (const int row = ListRowOf(key)) FillListRow(row, r, QString());
  }
  // Vehicles of kind 1 (기타차량) are copied to the member vehicles after both insert and update.
  if (r.차량구분 == 1) CopyToMemberVehicles(r);
  NewVehicleEntry();
}

void frm차량등록::CopyToMemberVehicles(const vehicles::VehicleRecord& r) {
  // Without a central database there is nothing to copy to.
  if (!gCentralDb) return;
  // A failed copy leaves the vehicle saved; the rule tells the user.
  RunWithErrorRule(
      [&] { vehicles::CopyVehicleToMemberVehicles(*gCentralDb, gCompanyId, 전화번호->TextVal(), r); });
}

void frm차량등록::DeleteVehicle() {
  if (!HasRight(kScreen, "삭제")) return;
  const QString key = Key();
  // Only the registration goes: the dispatch and money records keep the vehicle's number.
  if (!registration::ConfirmDelete(key, "차량")) return;
  // Tested only after confirmation, so without a company database a confirmed delete does nothing.
  if (!gCompanyDb) return;
  if (!RunWithErrorRule([&] { vehicles::DeleteVehicle(*gCompanyDb, key); })) return;
  // The row is removed only when the list still has it.
  if (const int row = ListRowOf(key)) sp->RemoveRows(row, 1);
  NewVehicleEntry();
}

// ---- the grid's events and the panel's helpers ----

void frm차량등록::SelectVehicleRow(int, int row) { registration::SelectListRow(*sp, txtSel, row); }

// The search popup writes into the inner edits of the address and postcode boxes.
void frm차량등록::FindAddress() { ::FindAddress("6", 주소번->MyText1, 사업장우편번호->MyText1); }

void frm차량등록::CheckBusinessNumber() { registration::CheckBusinessNumberBox(사업자번호); }

// The indices match those given to AddButtons in the constructor; any other index does nothing.
void frm차량등록::버튼_Click(int index) {
  switch (index) {
    case 0: NewVehicleEntry(); break;
    case 1: SaveVehicle(); break;
    case 2: DeleteVehicle(); break;
    case 3: Unload(); break;
    case 5: AddVehicleCallerNumber(); break;
    case 6: RemoveVehicleCallerNumber(); break;
    default: break;
  }
}

// Two separate tests: index 0 reloads the list, index 12 resets its columns.
void frm차량등록::버튼배열_Click(int index) {
  if (index == 0) ListVehicles();
  if (index == 12) ResetListLayout();
}

void frm차량등록::ResetListLayout() {
  // The list is reloaded only when ResetList reports true.
  if (!registration::ResetList(this, *sp, *sp_org, kLayout)) return;
  ListVehicles();
}

// ---- caller-id numbers ----

void frm차량등록::AddVehicleCallerNumber() {
  // The check reads the number box, not the selection key.
  if (차량번호->TextVal().trimmed().isEmpty()) {
    ui::MsgBox("차량을 선택하세요.", ui::vbQuestion);
    return;
  }
  // Reset before the popup, so it stays false unless KeepHandedBack sets it.
  CID추가여부 = false;
  caller_ids::KeepHandedBack(caller_ids::AddThroughPopup(this, *sp1, 차량번호->TextVal(), caller_ids::Kind::Vehicle),
                             CID전화번호, CID업체명, CID담당자, CID메모, CID추가여부);
}

void frm차량등록::RemoveVehicleCallerNumber() {
  // Removes the caller-id grid's active number for the vehicle number currently in the box.
  caller_ids::RemoveActive(*sp1, 차량번호->TextVal(), caller_ids::Kind::Vehicle);
}

// Opens the label popup on the vehicle list grid.
void frm차량등록::OpenDirectMailLabels() { popDM::ShowFor(sp); }
