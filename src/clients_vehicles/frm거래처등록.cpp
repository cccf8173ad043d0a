/*
 * Runs the client registration screen: a searchable list of the company's clients on the left, an
 * edit panel on the right, and the shipper-account and caller-id controls of the loaded client. A
 * click on a list row writes the client's name into the hidden selection key box, and every change
 * of that box reloads the panel, or empties it for a new entry when the key is blank. Saves,
 * renames and deletes write the company database first, then patch the list row in place and clear
 * the panel. Renamed names are carried into the central accounts after the company commit.
 * Shipper-account writes go to the central database first and are then copied into the client's
 * row.
 */
#include "clients_vehicles/frm거래처등록.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "clients_vehicles/CallerIds.h"
#include "clients_vehicles/RegistrationPanel.h"
#include "clients_vehicles/ShipperAccounts.h"
#include "clients_vehicles/pop화주아이디.h"
#include "dm_labels/popDM.h"
#include "platform/db/RowReader.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Formatting.h"
#include "shell/GridLayout.h"
#include "shell/Password.h"
#include "shell/Rights.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "shell/TransportView.h"
#include "shell/frmMain.h"
#include "shell/Helpers.h"
#include "users_company/pop주소찾기.h"

namespace {

const ScreenRightsKey kScreen("frm거래처등록");
// The list's column arrangement in Setting.ini.
const QString kLayout = QStringLiteral("거래처등록");

using registration::ListItem;
// The fifteen list items in design order; item i stands in design column i.
const ListItem kItems[] = {
    {"거래처명", 16, grid::HAlign::Left},    {"전화번호", 13, grid::HAlign::Left},
    {"팩스번호", 13, grid::HAlign::Left},    {"배차담당자", 9, grid::HAlign::Left},
    {"휴대폰번호", 13, grid::HAlign::Left},  {"경리담당자", 9, grid::HAlign::Left},
    {"E-mail주소", 18, grid::HAlign::Center}, {"사업자명", 14, grid::HAlign::Left},
    {"사업자번호", 12, grid::HAlign::Left},  {"대표자명", 9, grid::HAlign::Center},
    {"사업장주소", 30, grid::HAlign::Left},  {"은행/예금주", 10, grid::HAlign::Left},
    {"계좌번호", 15, grid::HAlign::Left},    {"등록일자", 10, grid::HAlign::Center},
    {"화주앱", 6, grid::HAlign::Center},
};
// Must equal the number of kItems entries and the last index of kItemColumns.
constexpr int kItemCount = 15;

// How a column is formatted by the item that stands in it; the app-user mark keeps its format.
const ColumnKeyFormats& ListFormats() {
  // Built once, on the first call. Items 1 to 14 are text columns keyed by their item number:
  // centred for the e-mail, representative and registration-date items, left for the rest. Item 15
  // is absent from the map.
  static const ColumnKeyFormats formats = [] {
    ColumnKeyFormats f;
    for (int item = 1; item <= 14; ++item)
      f.insert(QString::number(item), {ColumnKeyFormat::Text, item == 7 || item == 10 || item == 14
                                                                  ? grid::HAlign::Center
                                                                  : grid::HAlign::Left});
    return f;
  }();
  return formats;
}

// The column each list item shows, by item number; item 12 is the bank alone (the account holder is
// not listed).
const char* const kItemColumns[kItemCount + 1] = {
    nullptr,    "거래처명",   "전화번호", "팩스번호",    "배차담당자", "휴대폰번호", "담당자명", "이메일주소",
    "사업자명", "사업자번호", "대표자명", "사업장주소1", "은행명",     "계좌번호",   "설치일자", "화주사용여부"};

// Not clamped to 0 or 1: "2" gives 2 and "0.7" gives 1.
int Flag(const QString& text) { return static_cast<int>(text::RoundHalfUp(text::Val(text))); }

// What a list item shows of its column's text.
QString ItemShown(int item, QString text) {
  // Item 9 is shown with the business number's dashes, item 14 keeps only its first ten
  // characters, and item 15 shows a circle for a flag of exactly 1 and nothing otherwise.
  switch (item) {
    case 9: return FormatBusinessNumber(text);
    case 14: return std::move(text).left(10);
    case 15: return Flag(text) == 1 ? QStringLiteral("○") : QString();
    default: return text;
  }
}

// A saved record's text of the column an item shows (the registration date is not in the record).
QString RecordText(int item, const clients::ClientRecord& r) {
  // Item 14 falls to the default and gives an empty text, because FillListRow writes that item
  // only from its separate registration text. The app-user flag is returned as its number so that
  // ItemShown can turn it into the mark.
  switch (item) {
    case 1: return r.거래처명;
    case 2: return r.전화번호;
    case 3: return r.팩스번호;
    case 4: return r.배차담당자;
    case 5: return r.휴대폰번호;
    case 6: return r.담당자명;
    case 7: return r.이메일주소;
    case 8: return r.사업자명;
    case 9: return r.사업자번호;
    case 10: return r.대표자명;
    case 11: return r.사업장주소1;
    case 12: return r.은행명;
    case 13: return r.계좌번호;
    case 15: return QString::number(r.화주사용여부);
    default: return {};
  }
}

int FlagOf(const db::RowReader& rs, const char* column) { return Flag(rs.Field(column).text()); }

// The current row.
clients::ClientRecord RecordOf(const db::RowReader& rs) {
  // Each column is read by name through the RowReader, so the order of columns in the query does
  // not matter.
  clients::ClientRecord r;
  auto t = [&rs](const char* c) { return rs.Field(c).text(); };
  r.거래처명 = t("거래처명");
  r.전화번호 = t("전화번호");
  r.팩스번호 = t("팩스번호");
  r.휴대폰번호 = t("휴대폰번호");
  r.상차지 = t("상차지");
  r.품목 = t("품목");
  r.사업자번호 = t("사업자번호");
  r.사업자명 = t("사업자명");
  r.대표자명 = t("대표자명");
  r.업태 = t("업태");
  r.종목 = t("종목");
  r.법인번호 = t("법인번호");
  // The two option flags are clamped to 0 or 1 because each picks one of two options. 부가세사용 and
  // 화주사용여부 keep the raw number, and the panel compares them with 1.
  r.운송구분 = FlagOf(rs, "운송구분") == 1 ? 1 : 0;
  r.거래처구분 = FlagOf(rs, "거래처구분") == 1 ? 1 : 0;
  r.사업장우편번호 = t("사업장우편번호");
  r.사업장주소1 = t("사업장주소1");
  r.이메일주소 = t("이메일주소");
  r.담당자명 = t("담당자명");
  r.배차담당자 = t("배차담당자");
  r.부가세사용 = FlagOf(rs, "부가세사용");
  r.은행명 = t("은행명");
  r.예금주 = t("예금주");
  r.계좌번호 = t("계좌번호");
  // The contract dates and the memo are trimmed, so a blank stored value reads as empty.
  r.계약시작 = t("계약시작").trimmed();
  r.계약종료 = t("계약종료").trimmed();
  r.메모 = t("메모").trimmed();
  r.화주사용여부 = FlagOf(rs, "화주사용여부");
  return r;
}

// Reads the recordset's current row through a RowReader built on it.
clients::ClientRecord RecordOf(const db::Recordset& rs) { return RecordOf(db::RowReader(rs)); }

using registration::DatePicker;
using registration::Field;

}  // namespace

frm거래처등록::frm거래처등록() : ui::Form(kScreen, QStringLiteral("거래처등록")) {
  backPanel = new QWidget(this);
  backPanel->setObjectName("backPanel");
  // Buttons 0 to 9 sit in 버튼 under their index and all go to 버튼_Click. Numbers 7 and 8 are moved
  // into the account strip below, and 5 and 6 are hidden.
  registration::AddButtons(버튼, backPanel, "버튼",
                           {{0, "신규"}, {1, "저장"}, {2, "삭제"}, {3, "닫기"}, {4, "변경"}, {5, "+"}, {6, "-"},
                            {7, "비밀번호 초기화"}, {8, "아이디등록/삭제"}, {9, "화주아이디"}},
                           this, [this](int i) { 버튼_Click(i); });
  // The search button has index 0 and the layout reset index 12; 버튼배열_Click acts on these two
  // indexes only.
  registration::AddButtons(버튼배열, backPanel, "버튼배열", {{0, "조회"}, {12, "표 초기화"}}, this,
                           [this](int i) { 버튼배열_Click(i); });
  조회조건 = new rComboBox(backPanel);
  조회조건->setObjectName("조회조건");
  조회조건->setAccessibleName("조회조건");
  조회조건->setMinimumHeight(ui::Px(330));
  검색어 = Field(backPanel, "검색어");
  검색어->SetIMEMode(10);

  // sp1 holds the caller-id numbers. It is hidden here, although the layout still places it below
  // the panel.
  registration::CreateListGrids(this, backPanel, sp, sp_org, sp1);
  sp1->hide();

  거래처명 = Field(backPanel, "거래처명");
  거래처명->SetIMEMode(10);
  전화번호 = Field(backPanel, "전화번호", ui::kTextPhone);
  팩스번호 = Field(backPanel, "팩스번호", ui::kTextPhone);
  휴대폰번호 = Field(backPanel, "휴대폰번호", ui::kTextPhone);
  상차지 = Field(backPanel, "상차지");
  품목 = Field(backPanel, "품목");
  // Free text: a resident registration number (13 digits) must fit as well as a business number.
  사업자번호 = Field(backPanel, "사업자번호", ui::kTextFree, 14);
  사업자명 = Field(backPanel, "사업자명");
  대표자명 = Field(backPanel, "대표자명");
  업태 = Field(backPanel, "업태");
  종목 = Field(backPanel, "종목");
  법인번호 = Field(backPanel, "법인번호", ui::kTextCorporateNumber, 15);
  운송구분 = registration::OptionPair(this, backPanel, "운송구분", "운수", "1대사업");
  거래처구분 = registration::OptionPair(this, backPanel, "거래처구분", "화주", "주선사");
  사업장우편번호 = Field(backPanel, "사업장우편번호", ui::kTextPostcode, 8);
  주소번 = Field(backPanel, "주소번");
  주소번->SetIMEMode(10);
  chk부가세사용 = new QCheckBox("부가세 사용", backPanel);
  chk부가세사용->setObjectName("chk부가세사용");
  chk부가세사용->setChecked(true);  // the panel opens as a new entry would
  이메일주소 = Field(backPanel, "이메일주소");
  담당자 = Field(backPanel, "담당자");
  배차담당자 = Field(backPanel, "배차담당자");
  은행명 = Field(backPanel, "은행명");
  예금주 = Field(backPanel, "예금주");
  계좌번호 = Field(backPanel, "계좌번호");
  계약시작 = DatePicker(backPanel, "계약시작");
  계약종료 = DatePicker(backPanel, "계약종료");
  chk모바일 = new QCheckBox("베로탄 전국화물 어플 사용자", backPanel);
  chk모바일->setObjectName("chk모바일");
  메모 = new QPlainTextEdit(backPanel);
  메모->setObjectName("메모");
  메모->setAccessibleName("메모");

  // The account strip holds the 화주아이디 box together with the reset and register buttons; it is
  // built hidden.
  SSPanel1 = new QWidget(backPanel);
  SSPanel1->setObjectName("SSPanel1");
  화주아이디 = Field(SSPanel1, "화주아이디");
  auto* strip = new QHBoxLayout(SSPanel1);
  strip->addWidget(new QLabel("ZUK 아이디", SSPanel1));
  strip->addWidget(화주아이디);
  버튼[7]->setParent(SSPanel1);
  버튼[8]->setParent(SSPanel1);
  strip->addWidget(버튼[7]);
  strip->addWidget(버튼[8]);
  SSPanel1->hide();
  버튼[5]->hide();
  버튼[6]->hide();

  우편번호 = Field(backPanel, "우편번호", ui::kTextPostcode, 8);
  주소동 = Field(backPanel, "주소동");
  주소2 = Field(backPanel, "주소2");
  하차지 = Field(backPanel, "하차지");
  기타 = Field(backPanel, "기타");
  초기미수금 = Field(backPanel, "초기미수금", ui::kTextAmount);
  초기미지급 = Field(backPanel, "초기미지급", ui::kTextAmount);
  // These boxes are created and wired but hidden and placed in no layout. ClearClientFields and
  // PanelRecord never touch them.
  for (QWidget* w : {static_cast<QWidget*>(우편번호), static_cast<QWidget*>(주소동), static_cast<QWidget*>(주소2),
                     static_cast<QWidget*>(하차지), static_cast<QWidget*>(기타), static_cast<QWidget*>(초기미수금),
                     static_cast<QWidget*>(초기미지급)})
    w->hide();

  // Every change of this box's text, whether by a row click or by clearing it, reloads the panel
  // through LoadSelectedClient.
  txtSel = registration::SelectionKeyBox(this);

  // ---- events ----
  connect(txtSel, &QLineEdit::textChanged, this, [this] { LoadSelectedClient(); });
  // Enter (key code 13) in the search box runs the search, as the 조회 button does.
  검색어->KeyDown = [this](int& keyCode, int&) {
    if (keyCode == 13) 버튼배열_Click(0);
  };
  connect(sp, &grid::Spread::Click, this, [this](int col, int row) { SelectClientRow(col, row); });
  // A double click opens the transport status of the client named in the selection key box.
  connect(sp, &grid::Spread::DblClick, this, [this](int, int row) { OpenTransportStatus(row); });
  connect(sp, &grid::Spread::KeyDown, this, [this](int& keyCode, int shift) { sp_KeyDown(keyCode, shift); });
  // A released mouse button stores the arrangement the user dragged; a border drag stores the widths.
  connect(sp, &grid::Spread::MouseUp, this, [this](int, int, int, int) { SaveGridLayout(*sp, kLayout); });
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { SaveGridWidths(*sp, kLayout); });
  // Leaving the business-number box checks it; a refused number empties the box and takes the
  // focus back.
  사업자번호->LostFocus = [this] { CheckBusinessNumber(); };
  주소번->KeyDown = [this](int& keyCode, int&) {
    if (keyCode == 13) FindAddress();
  };
  // Clearing the address clears the postcode with it.
  주소번->Change = [this] {
    if (주소번->TextVal().isEmpty()) 사업장우편번호->SetText(QString());
  };
  for (rTextBox* amount : {초기미수금, 초기미지급})
    amount->Change = [amount] {
      // A non-empty amount that reads as zero is emptied, so typing "0" leaves the box blank.
      if (!amount->Text().isEmpty() && text::Val(amount->TextVal()) == 0) amount->SetText(QString());
    };
  ColourBoxes(this);
}

// Used for both the list and its hidden design copy, so both get the same fifteen columns.
void frm거래처등록::BuildListGrid(grid::Spread* g) { registration::SetupListGrid(*g, kItems, kItemCount); }

void frm거래처등록::BuildLayout() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(backPanel);
  auto* body = new QVBoxLayout(backPanel);

  auto* toolbar = new QHBoxLayout;
  // The toolbar order is 신규, 저장, 삭제, 변경, 화주아이디, 닫기; buttons 5 to 8 are not placed here.
  for (int i : {0, 1, 2, 4, 9, 3}) toolbar->addWidget(버튼[i]);
  toolbar->addStretch();
  body->addLayout(toolbar);

  auto* main = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel("조회조건", backPanel));
  조회조건->setMinimumWidth(ui::Px(1300));
  search->addWidget(조회조건);
  검색어->setMinimumWidth(ui::Px(2000));
  search->addWidget(검색어);
  search->addWidget(버튼배열[0]);
  search->addWidget(버튼배열[12]);
  search->addStretch();
  left->addLayout(search);
  left->addWidget(sp, 1);
  main->addLayout(left, 1);

  registration::PanelGrid panel(backPanel);
  // Each option row places the widget that holds both options, reached as the parent of the first
  // option.
  panel.Add({{"거래처명", 거래처명, "사업자번호", 사업자번호},
             {"전화번호", 전화번호, "사업자명", 사업자명},
             {"팩스번호", 팩스번호, "대표자명", 대표자명},
             {"휴대폰번호", 휴대폰번호, "업태", 업태},
             {"상차지", 상차지, "종목", 종목},
             {"품목", 품목, "법인번호", 법인번호},
             {"운송구분", (*운송구분)[0]->parentWidget(), "거래처구분", (*거래처구분)[0]->parentWidget()},
             {"우편번호", 사업장우편번호, "부가세사용", chk부가세사용},
             {"사업장주소", 주소번},
             {"E-mail 주소", 이메일주소, "경리담당자", 담당자},
             {"배차담당자", 배차담당자, "은행/예금주", 은행명},
             {"비고", 예금주, "계좌번호", 계좌번호},
             {"계약시작", 계약시작, "계약종료", 계약종료},
             {"모바일유저", chk모바일}});
  // The wide rows below the labelled pairs are the board caption, the memo (which takes the spare
  // height), the account strip and the caller-id grid.
  panel.AddWide(new QLabel("게시판", backPanel));
  panel.AddWide(메모, 1);
  panel.AddWide(SSPanel1);
  panel.AddWide(sp1);
  auto* panelBox = new QWidget(backPanel);
  panelBox->setLayout(panel.layout());
  panelBox->setFixedWidth(ui::Px(7200));
  main->addWidget(panelBox);
  body->addLayout(main, 1);
}

void frm거래처등록::Form_Load() {
  // gFormLoading stays set from here until the form is first activated.
  gFormLoading = true;
  BuildLayout();
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "거래처정보", {{"주소번", "사업장주소1"}, {"담당자", "담당자명"}});
  BuildListGrid(sp);
  BuildListGrid(sp_org);
  caller_ids::SetupGrid(*sp1);
  // The saved column arrangement is applied to the visible list only; sp_org keeps the design for
  // a reset.
  LoadGridLayout(*sp, kLayout, ListFormats());
  조회조건->AddItem("전체");
  조회조건->AddItem("화주");
  조회조건->AddItem("주선사");
  조회조건->SetText("전체");
  // The load reads the list once, below; from here on a change of the condition reads it again.
  조회조건->Change = [this] { LoadClientList(); };
  Form_Resize();
  LoadClientList();
}

void frm거래처등록::Form_Activate() { gFormLoading = false; }

void frm거래처등록::Form_Resize() {
  // Only an embedded form follows the main window's size; a top-level window keeps its own.
  if (frmMain* main = frmMain::Instance(); main && !isWindow()) resize(ui::Px(main->ScaleWidth()), ui::Px(main->ScaleHeight()));
  registration::ApplyRowHeight(*sp);
}

QString frm거래처등록::Key() const { return txtSel->text().trimmed(); }

int frm거래처등록::ListRowOf(const QString& name) const { return registration::ListRowOf(*sp, name); }

void frm거래처등록::FillListRow(int row, const clients::ClientRecord& r, const QString& registered) {
  // Item 14, the registration date, is written only when `registered` is not null. A new row
  // passes today's date; an update passes a null text, so the row keeps its date.
  registration::FillListRow(*sp, row, kItemCount, [&r](int item) { return ItemShown(item, RecordText(item, r)); },
                            r.거래처명, 14, registered);
}

// ---- the list and the new entry ----

void frm거래처등록::LoadClientList() {
  Load();
  // The list is emptied first, so a failed query leaves an empty list rather than stale rows.
  sp->SetMaxRows(0);
  RunWithErrorRule([&] {
    if (!gCompanyDb) return;
    db::Recordset rs = clients::ListClients(*gCompanyDb, 조회조건->Text(), 검색어->TextVal());
    rs.SetForwardOnly();  // a row read into the grid is let go
    sp->SetReDraw(false);
    // The grid is sized to the record count before FillListRows writes rows from 1 on.
    sp->SetMaxRows(rs.RecordCount());
    // The key column is item 1's column, 거래처명, so each row's key is the client's name.
    registration::FillListRows(*sp, rs, kItemColumns, kItemCount, kItemColumns[1], ItemShown);
    sp->SetReDraw(true);
  });
  // Redraw is turned back on here as well, since an error inside the rule skips the inner call.
  sp->SetReDraw(true);
}

void frm거래처등록::ClearClientFields() {
  for (rTextBox* b : {거래처명, 전화번호, 팩스번호, 휴대폰번호, 상차지, 품목, 사업자번호, 사업자명, 대표자명, 업태, 종목,
                      법인번호})
    b->SetText(QString());
  거래처구분->SetValue(0, true);
  for (rTextBox* b : {사업장우편번호, 주소번, 이메일주소, 담당자}) b->SetText(QString());
  chk부가세사용->setChecked(true);
  for (rTextBox* b : {배차담당자, 은행명, 예금주, 계좌번호, 화주아이디}) b->SetText(QString());
  메모->setPlainText(QString());
  // Today's date stays behind the empty pickers, ready when the user ticks them.
  for (ui::DTPicker* d : {계약시작, 계약종료}) registration::ClearDate(d);
  chk모바일->setChecked(false);
}

void frm거래처등록::NewClientEntry() {
  Load();
  // If the box held a key, clearing it fires LoadSelectedClient, which finds an empty key and
  // comes back here once more. The box is then already empty, so no further signal follows.
  txtSel->setText(QString());
  ClearClientFields();
  거래처명->MyText1->setFocus();
  sp->ClearSelection();
  sp1->SetMaxRows(0);
  // A new entry has no account yet, so the account box and its two buttons stay disabled until a
  // client is loaded.
  화주아이디->SetEnabled(false);
  버튼[7]->SetEnabled(false);
  버튼[8]->SetEnabled(false);
}

void frm거래처등록::LoadSelectedClient() {
  const QString key = Key();
  if (key.isEmpty()) {
    NewClientEntry();
    return;
  }
  RunWithErrorRule([&] {
    // The account controls are enabled before the read, so they are on even when the database is
    // missing or the key names no row.
    화주아이디->SetEnabled(true);
    버튼[8]->SetEnabled(true);
    버튼[7]->SetEnabled(true);
    if (!gCompanyDb) return;
    db::Recordset rs = clients::ReadClient(*gCompanyDb, key);
    // When the key names no row, the panel keeps what it showed; only the account-list button and
    // the caller ids are refreshed below.
    if (!rs.IsEOF()) {
      ClearClientFields();
      const clients::ClientRecord r = RecordOf(rs);
      거래처명->SetText(r.거래처명);
      전화번호->SetText(r.전화번호);
      팩스번호->SetText(r.팩스번호);
      휴대폰번호->SetText(r.휴대폰번호);
      상차지->SetText(r.상차지);
      품목->SetText(r.품목);
      사업자번호->SetText(r.사업자번호);
      사업자명->SetText(r.사업자명);
      대표자명->SetText(r.대표자명);
      업태->SetText(r.업태);
      종목->SetText(r.종목);
      법인번호->SetText(r.법인번호);
      운송구분->SetValue(r.운송구분, true);
      거래처구분->SetValue(r.거래처구분, true);
      chk부가세사용->setChecked(r.부가세사용 == 1);
      사업장우편번호->SetText(r.사업장우편번호);
      주소번->SetText(r.사업장주소1);
      이메일주소->SetText(r.이메일주소);
      담당자->SetText(r.담당자명);
      배차담당자->SetText(r.배차담당자);
      은행명->SetText(r.은행명);
      예금주->SetText(r.예금주);
      계좌번호->SetText(r.계좌번호);
      registration::SetDate(계약시작, r.계약시작);
      registration::SetDate(계약종료, r.계약종료);
      // The account id is read from the row directly, because it is not part of ClientRecord.
      화주아이디->SetText(rs["화주아이디"].text());
      메모->setPlainText(r.메모);
      chk모바일->setChecked(r.화주사용여부 == 1);
    }
    bool hasAccount = false;
    // Searched by the name now in the name box; after a successful read that equals the loaded
    // client's name.
    if (gCentralDb)
      hasAccount = !gCentralDb->Query("select 화주아이디 from 화주아이디 where 회사아이디 = ? and 거래처명 = ?",
                                      {gCompanyId, 거래처명->TextVal()})
                        .IsEOF();
    버튼[9]->SetEnabled(hasAccount);
    // The caller-id grid is filled for the key even when no row was found.
    caller_ids::FillGrid(*sp1, *gCompanyDb, key, caller_ids::Kind::Client);
  });
}

clients::ClientRecord frm거래처등록::PanelRecord() const {
  clients::ClientRecord r;
  r.거래처명 = 거래처명->TextVal();
  r.전화번호 = 전화번호->Text();
  r.팩스번호 = 팩스번호->Text();
  r.휴대폰번호 = 휴대폰번호->Text();
  r.상차지 = 상차지->TextVal();
  r.품목 = 품목->TextVal();
  r.사업자번호 = 사업자번호->Text();
  r.사업자명 = 사업자명->TextVal();
  r.대표자명 = 대표자명->TextVal();
  r.업태 = 업태->TextVal();
  r.종목 = 종목->TextVal();
  r.법인번호 = 법인번호->Text();
  // The first option of each pair stores 0 and the second stores 1, the reverse of Value(0).
  r.운송구분 = 운송구분->Value(0) ? 0 : 1;
  r.거래처구분 = 거래처구분->Value(0) ? 0 : 1;
  r.사업장우편번호 = 사업장우편번호->Text();
  r.사업장주소1 = 주소번->TextVal();
  r.이메일주소 = 이메일주소->TextVal();
  r.담당자명 = 담당자->TextVal();
  r.배차담당자 = 배차담당자->TextVal();
  r.부가세사용 = chk부가세사용->isChecked() ? 1 : 0;
  r.은행명 = 은행명->TextVal();
  r.예금주 = 예금주->TextVal();
  r.계좌번호 = 계좌번호->TextVal();
  // An unticked picker gives an empty date.
  r.계약시작 = registration::DateText(계약시작);
  r.계약종료 = registration::DateText(계약종료);
  r.메모 = 메모->toPlainText().trimmed();
  r.화주사용여부 = chk모바일->isChecked() ? 1 : 0;
  return r;
}

// ---- save, rename, delete ----

namespace {

const char* const kNameTaken = "입력하신 거래처명이 이미 존재합니다.\r\n다른 이름으로 저장해주세요.";

}  // namespace

// Builds the warning for a rename that the company database kept but the central catalog did not,
// giving both names and the error text.
QString RenamedOnlyInCompanyMessage(const QString& oldName, const QString& newName, const QString& why) {
  return "거래처명을 " + newName + "(으)로 바꾸었습니다.\r\n회사 자료(거래처, 배차, 계산서, 수불, 월별금액)는 "
         "바뀌었으나 중앙의 화주아이디와 화주오더의 거래처명은 " + oldName + " 그대로입니다.\r\n" + why;
}

namespace {

// The central accounts and orders follow a renamed client once the company's own records have; when
// the central catalog cannot be reached the user learns which half was renamed.
void CarryAccounts(const QString& oldName, const QString& newName) {
  // Only db::Error is caught. The company's records are already committed by then, so the warning
  // tells which half changed.
  try {
    if (gCentralDb) clients::CarryCentralClientName(*gCentralDb, gCompanyId, oldName, newName);
  } catch (const db::Error& e) {
    ui::MsgBox(RenamedOnlyInCompanyMessage(oldName, newName, e.description()), ui::vbExclamation);
  }
}

}  // namespace

void frm거래처등록::SaveClient() {
  if (!HasRight(kScreen, "저장")) return;
  const clients::ClientRecord r = PanelRecord();
  const QString key = Key();
  // The name box's value is the new key and the selection box's value the loaded one. An empty
  // selection means an insert and a differing name means a rename, which the user confirms before
  // anything is written.
  const registration::SaveKey check = registration::CheckSaveKey(
      r.거래처명, key, 거래처명, "거래처명을 입력하세요.", clients::ClientExists, kNameTaken,
      "거래처명이 변경되었습니다. 과거 자료까지 모두 변환됩니다.\r\n계속 하시겠습니까?");
  if (!check.ok) return;
  const bool insert = check.insert;
  const bool rename = check.changed;
  // Today's date is taken once and serves both the insert's registration date and the new list
  // row.
  const QString today = text::DateText(sys::Now().date());
  bool gone = false;
  const bool written = RunWithErrorRule([&] {
    // Insert, rename and update share one transaction; Commit runs only when every write before it
    // succeeded.
    db::Transaction t(*gCompanyDb);
    if (insert) {
      clients::InsertClient(*gCompanyDb, r, today);
    } else {
      // The rename moves the name across the company's records before the update writes the
      // panel's values.
      if (rename) clients::CarryClientName(*gCompanyDb, key, r.거래처명);
      // The client may have been deleted at another workstation meanwhile: nothing is written then.
      if (clients::UpdateClient(*gCompanyDb, r) == 0) {
        gone = true;
        return;
      }
    }
    t.Commit();
  });
  if (gone) {
    ui::MsgBox("선택하신 거래처가 삭제되어 저장하지 못했습니다.", ui::vbQuestion);
    return;
  }
  // A false result leaves the list and the panel as they were.
  if (!written) return;
  if (insert) {
    // A new client goes at the end of the list, not in name order, with today's registration date.
    FillListRow(registration::AppendListRow(*sp), r, today);
  } else {
    // The central rename follows only after the company commit. The list row is found by the old
    // key and rewritten with the new name as its key.
    if (rename) CarryAccounts(key, r.거래처명);
    if (const int row = ListRowOf(key)) FillListRow(row, r, QString());
  }
  NewClientEntry();
}

void frm거래처등록::RenameClient() {
  if (!HasRight(kScreen, "저장")) return;
  const QString key = Key();
  const QString name = 거래처명->TextVal();
  // The selected key must exist, the new name must differ from it, be non-blank and be free, and
  // the user must agree, in that order, before anything is written.
  if (key.isEmpty()) {
    ui::MsgBox("거래처를 선택하세요.", ui::vbQuestion);
    return;
  }
  if (name == key) {
    ui::MsgBox("거래처명이 변경되지 않았습니다.", ui::vbQuestion);
    return;
  }
  if (name.trimmed().isEmpty()) {
    ui::MsgBox("거래처명을 입력하세요.", ui::vbQuestion);
    거래처명->MyText1->setFocus();
    return;
  }
  if (!gCompanyDb) return;
  bool taken = false;
  if (!RunWithErrorRule([&] { taken = clients::ClientExists(*gCompanyDb, name); })) return;
  if (taken) {
    ui::MsgBox("이미 존재하는 거래처명입니다.", ui::vbQuestion);
    거래처명->MyText1->setFocus();
    return;
  }
  if (ui::MsgBox(key + "을(를) " + name + "로 바꾸시겠습니까?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  // The client's records follow the new name, as the save's rename does: a client's history must not
  // be left under a name no client has.
  const bool written = RunWithErrorRule([&] {
    db::Transaction t(*gCompanyDb);
    // Unlike a save, only the name moves; other edits in the panel are not written.
    clients::CarryClientName(*gCompanyDb, key, name);
    t.Commit();
  });
  if (!written) return;
  CarryAccounts(key, name);
  if (const int row = ListRowOf(key)) {
    // Every column whose header tag is "1" (item 1's column, wherever the user moved it) gets the
    // new name, and the row key follows.
    for (int c = 1; c <= sp->MaxCols(); ++c)
      if (sp->CellTag(c, 0) == "1") sp->SetText(c, row, name);
    sp->SetCellTag(0, row, name);
  }
  NewClientEntry();
  ui::MsgBox("거래처명 변경이 완료되었습니다.", ui::vbQuestion);
}

void frm거래처등록::DeleteClient() {
  if (!HasRight(kScreen, "삭제")) return;
  const QString key = Key();
  if (!registration::ConfirmDelete(key, "거래처")) return;
  if (!gCompanyDb) return;
  if (!RunWithErrorRule([&] { clients::DeleteClient(*gCompanyDb, key); })) return;
  // The list row is removed only after the delete succeeded.
  if (const int row = ListRowOf(key)) sp->RemoveRows(row, 1);
  NewClientEntry();
}

// ---- the grid's events and the panel's helpers ----

void frm거래처등록::SelectClientRow(int, int row) { registration::SelectListRow(*sp, txtSel, row); }

void frm거래처등록::sp_KeyDown(int& keyCode, int) {
  // Codes 40 and 38 are the down and up arrows. Down on the last row selects nothing; up on row 1
  // passes row 0, which SelectListRow ignores.
  if (sp->MaxRows() < 1) return;
  const int row = sp->ActiveRow();
  if (keyCode == 40) {
    if (row < sp->MaxRows()) SelectClientRow(sp->ActiveCol(), row + 1);
    sp->setFocus();
  } else if (keyCode == 38) {
    SelectClientRow(sp->ActiveCol(), row - 1);
  }
}

void frm거래처등록::OpenTransportStatus(int row) {
  if (row < 1) return;
  // A shipper's transports in the one client view; any other client's in a new forwarder view each time.
  const bool shipper = 거래처구분->Value(0);
  const QString& caption = shipper ? shell::kTransportClientCaption : shell::kTransportForwarderCaption;
  if (shipper && shell::TransportHolder(caption)) return;
  shell::OpenTransportStatus(caption, txtSel->text());
}

void frm거래처등록::FindAddress() { ::FindAddress("3", 주소번->MyText1, 사업장우편번호->MyText1); }

void frm거래처등록::CheckBusinessNumber() { registration::CheckBusinessNumberBox(사업자번호); }

void frm거래처등록::OpenDirectMailLabels() { popDM::ShowFor(sp); }

// ---- buttons ----

void frm거래처등록::버튼_Click(int index) {
  switch (index) {
    case 0: NewClientEntry(); break;
    case 1: SaveClient(); break;
    case 2: DeleteClient(); break;
    case 3: Unload(); break;
    case 4: RenameClient(); break;
    case 5: AddClientCallerNumber(); break;
    case 6: RemoveClientCallerNumber(); break;
    case 7: ResetShipperPassword(); break;
    case 8: RegisterShipperId(); break;
    case 9: OpenShipperIds(); break;
    default: break;
  }
}

void frm거래처등록::버튼배열_Click(int index) {
  if (index == 0) LoadClientList();
  if (index == 12) ResetListLayout();
}

void frm거래처등록::ResetListLayout() {
  if (!registration::ResetList(this, *sp, *sp_org, kLayout)) return;
  // This list's header takes the shared row height too.
  sp->SetRowHeightUnits(0, gGridRowHeight > 0 ? gGridRowHeight : 18);
  LoadClientList();
}

// ---- shipper accounts ----

namespace {

// The company's copy of a client's account follows the central write; when it cannot, the user is told
// that the account itself was written.
void WriteClientCopy(const std::function<void()>& write) {
  // Only db::Error becomes the message; the central write made before this stays in place.
  try {
    write();
  } catch (const db::Error& e) {
    ui::MsgBox("화주아이디는 저장되었으나 거래처정보에 반영하지 못했습니다.\r\n" + e.description(), ui::vbQuestion);
  }
}

}  // namespace

void frm거래처등록::ResetShipperPassword() {
  const QString key = Key();
  if (key.isEmpty()) {
    ui::MsgBox("거래처를 선택하세요.", ui::vbQuestion);
    return;
  }
  if (ui::MsgBox("비밀번호를 초기화 하시겠습니까?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  if (!HasRight(kScreen, "저장") || !gCentralDb || !gCompanyDb) return;
  // Only the hash of the reset password is stored, both in the central accounts and in the
  // client's copy.
  const QString hash = password::Hash(shipper_accounts::ResetPassword());
  // An empty id makes SetPassword set the hash on every account of the client, not only the one
  // shown.
  if (!RunWithErrorRule([&] { shipper_accounts::SetPassword(*gCentralDb, gCompanyId, key, QString(), hash); })) return;
  WriteClientCopy([&] { shipper_accounts::SetClientPasswordCopy(*gCompanyDb, key, hash); });
  ui::MsgBox("비밀번호를 초기화 하였습니다.", ui::vbQuestion);
}

void frm거래처등록::RegisterShipperId() {
  const QString key = Key();
  if (key.isEmpty()) {
    ui::MsgBox("거래처를 선택하세요.", ui::vbQuestion);
    return;
  }
  if (!gCentralDb || !gCompanyDb) return;
  const QString id = 화주아이디->TextVal();
  if (id.isEmpty()) {
    // An empty id box means delete: every account of the client goes, and the client's copy of id
    // and hash is set to NULL through the null texts.
    if (ui::MsgBox("등록된 아이디를 삭제하시겠습니까?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
    if (!HasRight(kScreen, "삭제")) return;
    if (!RunWithErrorRule([&] { shipper_accounts::Delete(*gCentralDb, gCompanyId, key, QString()); })) return;
    WriteClientCopy([&] { shipper_accounts::SetClientCopy(*gCompanyDb, key, QString(), QString()); });
    ui::MsgBox("아이디가 삭제 되었습니다.", ui::vbQuestion);
    return;
  }
  if (ui::MsgBox("화주아이디를 등록하시겠습니까?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  if (!HasRight(kScreen, "저장")) return;
  enum { Free, Ours, Taken } state = Free;
  if (!RunWithErrorRule([&] {
        db::Recordset rs = shipper_accounts::FindAccount(*gCentralDb, id);
        if (rs.IsEOF()) return;
        // Ours means the id already belongs to this company and client, so only the client's copy
        // is rewritten below; any other owner makes the id taken.
        state = rs["회사아이디"].text().trimmed() == gCompanyId && rs["거래처명"].text().trimmed() == key ? Ours : Taken;
      }))
    return;
  if (state == Taken) {
    ui::MsgBox("중복된 아이디입니다.", ui::vbQuestion);
    return;
  }
  if (state == Free) {
    try {
      // Registers the account without a password and stores the time as 'yyyy-MM-dd hh:mm:ss'.
      shipper_accounts::Register(*gCentralDb, gCompanyId, key, id, sys::Now().toString("yyyy-MM-dd hh:mm:ss"));
    } catch (const db::Error& e) {
      // Another workstation registered the id in the meantime: the table's key refused it.
      if (e.number() != db::kErrDuplicateKey) {
        // Any other database error is rethrown inside RunWithErrorRule, so that rule handles it.
        RunWithErrorRule([&] { throw; });
        return;
      }
      ui::MsgBox("중복된 아이디입니다.", ui::vbQuestion);
      return;
    }
  }
  WriteClientCopy([&] { shipper_accounts::SetClientIdCopy(*gCompanyDb, key, id); });
  // The account-list button is enabled now that the client has an account.
  버튼[9]->SetEnabled(true);
  ui::MsgBox("등록하였습니다.", ui::vbQuestion);
}

void frm거래처등록::OpenShipperIds() {
  // The client is taken from the name box, not from the selection key.
  const QString client = 거래처명->TextVal();
  bool has = false;
  if (!gCentralDb || !RunWithErrorRule([&] { has = shipper_accounts::HasAccounts(*gCentralDb, gCompanyId, client); }))
    return;
  if (!has) {
    ui::MsgBox("등록된 화주아이디가 없습니다.", ui::vbQuestion);
    return;
  }
  auto* popup = ui::Forms::Get<pop화주아이디>();
  popup->거래처명 = client;
  popup->Show(true);
}

// ---- caller-id numbers ----

void frm거래처등록::AddClientCallerNumber() {
  if (거래처명->TextVal().trimmed().isEmpty()) {
    ui::MsgBox("거래처를 선택하세요.", ui::vbQuestion);
    return;
  }
  // The added flag is cleared first, so it is set only by what KeepHandedBack receives from the
  // popup, together with the CID fields.
  CID추가여부 = false;
  caller_ids::KeepHandedBack(caller_ids::AddThroughPopup(this, *sp1, 거래처명->TextVal(), caller_ids::Kind::Client),
                             CID전화번호, CID업체명, CID담당자, CID메모, CID추가여부);
}

void frm거래처등록::RemoveClientCallerNumber() {
  // Removes the active caller-id row for the name in the name box.
  caller_ids::RemoveActive(*sp1, 거래처명->TextVal(), caller_ids::Kind::Client);
}
