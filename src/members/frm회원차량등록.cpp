/*
 * Runs the member-vehicle screen: one member's panel on the left with its consultation notes
 * below, and on the right the company's member list with status counts, search and tick boxes.
 * Selecting a list row writes the member's phone number into the hidden txtSel, and that change
 * loads the panel and the notes; an empty txtSel means a new member. Saves and deletes go through
 * members:: against the central database and then patch the list row in place instead of reloading
 * the list. Notes go through pop상담입력 and notes::, with the chosen note's number held in the hidden
 * txtMemoKey. Ticked rows can be sent a push message.
 */
#include "members/frm회원차량등록.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "clients_vehicles/RegistrationPanel.h"
#include "messaging/Push.h"
#include "messaging/pop푸시메시지.h"
#include "members/Notes.h"
#include "members/pop상담입력.h"
#include "dm_labels/popDM.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/Database.h"
#include "shell/Formatting.h"
#include "shell/GridHelpers.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "shell/Helpers.h"
#include "users_company/pop주소찾기.h"

namespace {

// The rights for 저장, 삭제 and 출력 are checked under this key.
const ScreenRightsKey kScreen("frm회원차량등록");
// The service's own company id: its members show no company.
const char* const kServiceCompany = "VEROTAN";

using registration::Button;
using registration::Field;
using registration::ListItem;
constexpr auto L = grid::HAlign::Left;
constexpr auto C = grid::HAlign::Center;
// There are 18 columns, matching kListCols: the tick in column 1, the member's fields in 2 to 10,
// the six document marks in 11 to 16, and the date and writer of the last change in 17 and 18.
const ListItem kListColumns[] = {
    {" ", 3, C},          {"이동전화번호", 12, L}, {"차량번호", 12, L}, {"이름", 10, L},   {"톤수", 7.25, L},
    {"차종", 0, L},       {"차고지", 21.25, L},    {"소속주선사", 15.33, L}, {"사업자번호", 11.25, L},
    {"활동상태", 9, C},   {"사업", 4.12, C},       {"운전", 4.12, C},  {"차량", 4.12, C},  {"운송", 4.12, C},
    {"통장", 4.12, C},    {"가입", 4.12, C},       {"등록일자", 10.83, C}, {"등록자", 8.83, L},
};
constexpr int kListCols = 18;
// The list's document columns 11 to 16, by the index of the panel's check box.
const int kDocumentBox[] = {0, 2, 1, 3, 4, 5};
// The counted statuses, boxes 2 to 5.
const char* const kCountedStatus[] = {"정액회원", "임시회원", "미납회원", "탈퇴회원"};
// What each status button lists: its caption's status; 0 and 1 every status (1 with the search).
const char* const kButtonStatus[] = {"전체회원", "", "정액회원", "임시회원", "미납회원", "탈퇴회원"};

// A flag of 1 shows as ○ in a document column; any other value leaves the cell blank.
QString Mark(int flag) { return flag == 1 ? QStringLiteral("○") : QString(); }

}  // namespace

// Creates every control, hides the ones the screen keeps out of sight, and wires the events.
// Layout, grid setup and the lookup lists wait for Form_Load.
frm회원차량등록::frm회원차량등록() : ui::Form(kScreen, QStringLiteral("회원모집")) {
  backPanel = new QWidget(this);
  backPanel->setObjectName("backPanel");
  // Only these indexes are created here. Index 6 is created later inside the region picker's
  // panel, and 5 is the picker's own register button, routed through 버튼배열_Click.
  for (auto [i, caption] : {std::pair{0, "신규"}, {1, "저장"}, {2, "삭제"}, {3, "닫기"}, {7, "조회"}, {8, "엑셀로"},
                            {9, "푸시발송"}, {11, "예치금"}}) {
    버튼배열[i] = Button(backPanel, QString("버튼배열(%1)").arg(i), QString::fromUtf8(caption));
    connect(버튼배열[i], &rButton::Click, this, [this, i] { 버튼배열_Click(i); });
  }
  // The delete and 예치금 buttons are created but stay hidden from the user.
  버튼배열[2]->hide();
  버튼배열[11]->hide();
  for (auto [i, caption] : {std::pair{0, "   추 가"}, {1, "   삭 제"}})
    버튼[i] = Button(backPanel, QString("버튼(%1)").arg(i), QString::fromUtf8(caption));
  // Each status box k has its caption over 구분텍스트(k), which ListMembers fills with that box's
  // count.
  const char* statusCaptions[] = {"전체회원", "모집회원", "정회원", "임시회원", "미납회원", "탈퇴회원"};
  for (int k = 0; k < 6; ++k) {
    차량구분[k] = Button(backPanel, QString("차량구분(%1)").arg(k), QString::fromUtf8(statusCaptions[k]));
    connect(차량구분[k], &rButton::Click, this, [this, k] { 차량구분_Click(k); });
    구분텍스트[k] = new QLabel(backPanel);
    구분텍스트[k]->setObjectName(QString("구분텍스트(%1)").arg(k));
    구분텍스트[k]->setAlignment(Qt::AlignCenter);
  }
  검색구분 = new rComboBox(backPanel);
  검색구분->setObjectName("검색구분");
  검색어 = Field(backPanel, "검색어");
  sp = new grid::Spread(backPanel);
  sp->setObjectName("sp");
  sp->setAccessibleName("sp");
  chkAll = new QCheckBox(backPanel);
  chkAll->setObjectName("chkAll");
  chkAll->setAccessibleName(QStringLiteral("전체 선택"));  // above the list's check column, without a caption
  sp1 = new grid::Spread(backPanel);
  sp1->setObjectName("sp1");
  sp1->setAccessibleName("sp1");

  // Boxes for typed words switch to IME mode 10 when created. The masked boxes use mode 3 and echo
  // * for every character.
  auto korean = [this](const char* name, int type = ui::kTextFree, int max = 0) {
    rTextBox* b = Field(backPanel, name, type, max);
    b->SetIMEMode(10);
    return b;
  };
  auto masked = [this](const char* name, int max = 0) {
    rTextBox* b = Field(backPanel, name, ui::kTextFree, max);
    b->SetIMEMode(3);
    b->MyText1->SetPasswordChar("*");
    return b;
  };
  차량번호 = korean("차량번호");
  사업자번호 = Field(backPanel, "사업자번호", ui::kTextFree, 14);
  기사명 = korean("기사명");
  사업자명 = korean("사업자명");
  전화번호 = Field(backPanel, "전화번호", ui::kTextPhone);
  대표성명 = korean("대표성명");
  톤수1 = korean("톤수1");
  업태 = korean("업태");
  차종1 = korean("차종1");
  종목 = korean("종목");
  // Only six characters of the ID number are taken; the layout labels this box 생년월일.
  주민번호 = masked("주민번호", 6);
  차고지권역 = Field(backPanel, "차고지권역");
  // The region is never typed. It comes from the region picker and is cleared when the garage is
  // emptied.
  차고지권역->SetEnabled(false);
  차고지 = korean("차고지");
  우편물우편번호 = korean("우편물우편번호", ui::kTextPostcode, 8);
  활동상태 = Field(backPanel, "활동상태");
  사업장주소 = korean("사업장주소");
  이메일주소 = Field(backPanel, "이메일주소");
  이메일주소->SetIMEMode(8);
  입력자명 = korean("입력자명");
  은행명 = masked("은행명");
  본인과관계 = korean("본인과관계");
  계좌번호 = masked("계좌번호");
  예금주주민번호 = korean("예금주주민번호", ui::kTextFree, 6);
  소속주선사 = Field(backPanel, "소속주선사");
  for (auto [box, name] : {std::pair{&톤수, "톤수"}, {&차종, "차종"}}) {
    *box = new rComboBox(backPanel);
    (*box)->setObjectName(QString::fromUtf8(name));
    (*box)->setAccessibleName(QString::fromUtf8(name));
  }
  const char* documents[] = {"사업자등록증", "차량등록증", "운전면허증", "화물운송종사자자격증", "통장사본", "가입신청서"};
  for (int i = 0; i < 6; ++i) {
    구비서류[i] = new QCheckBox(QString::fromUtf8(documents[i]), backPanel);
    구비서류[i]->setObjectName(QString("구비서류(%1)").arg(i));
  }
  CMS출금일자 = Field(backPanel, "CMS출금일자");
  CMS출금일자->SetIMEMode(3);
  CID번호 = Field(backPanel, "CID번호", ui::kTextPhone);
  CID번호->SetEnabled(false);
  추천주선사 = Field(backPanel, "추천주선사");
  추천기사 = Field(backPanel, "추천기사");
  // CMS출금일자 and CID번호 are still loaded and saved with the member. 추천주선사 and 추천기사 are only ever
  // cleared.
  for (QWidget* w : {static_cast<QWidget*>(CMS출금일자), static_cast<QWidget*>(CID번호),
                     static_cast<QWidget*>(추천주선사), static_cast<QWidget*>(추천기사)})
    w->hide();
  // txtSel holds the selected member's phone number, and its change drives LoadMember. txtMemoKey
  // holds the selected note's number. Neither box is shown.
  txtSel = new QLineEdit(this);
  txtSel->setObjectName("txtSel");
  txtSel->hide();
  txtMemoKey = new QLineEdit(this);
  txtMemoKey->setObjectName("txtMemoKey");
  txtMemoKey->hide();

  // ---- events ----
  connect(txtSel, &QLineEdit::textChanged, this, [this] { LoadMember(); });
  // Choosing the blank criterion empties the search word, so a later search lists everything.
  검색구분->Change = [this] {
    if (검색구분->TextVal().isEmpty()) 검색어->SetText(QString());
  };
  for (rComboBox* c : {검색구분, 톤수, 차종}) c->LostFocus = [c] { c->closePanel(); };
  connect(chkAll, &QCheckBox::clicked, this, [this] { chkAll_Click(); });
  connect(sp, &grid::Spread::Click, this, [this](int col, int row) { SelectMemberRow(col, row); });
  // A tick moves the active cell to that row's tick column and refreshes chkAll and the row
  // colours. While listBusy_ is set, the list is being refilled or a save is running, and ticks
  // are ignored.
  connect(sp, &grid::Spread::ButtonClicked, this, [this](int col, int row, int) {
    if (listBusy_ || row < 1) return;
    sp->SetActiveCell(1, row);
    UpdateCheckAllState(col);
  });
  // A press on the check column ticks at once; elsewhere it selects rows and edits nothing.
  connect(sp, &grid::Spread::MouseDown, this, [this](int, int, int x, int y) {
    // Row 0 is the header; a press there changes no mode.
    const QPoint cell = sp->CellAtTwips(x, y);
    if (cell.y() < 1) return;
    const bool check = cell.x() == 1;
    sp->SetOperationMode(check ? grid::OperationMode::Normal : grid::OperationMode::ExtendedSelect);
    sp->SetEditMode(check);
  });
  connect(sp1, &grid::Spread::Click, this, [this](int, int row) {
    // The note's number is kept as column 1's tag; DeleteNote reads it back through txtMemoKey.
    if (row >= 1) txtMemoKey->setText(sp1->CellTag(1, row));
  });
  connect(sp1, &grid::Spread::DblClick, this, [this](int, int row) { EditNote(row); });
  connect(버튼[0], &rButton::Click, this, [this] { AddNote(); });
  connect(버튼[1], &rButton::Click, this, [this] { DeleteNote(); });
  사업자번호->LostFocus = [this] { CheckBusinessNumber(); };

  // The garage: the province beside the place comes from the region list or the new-region panel.
  const freight::RegionPicker::Target garage{차고지, 차고지권역, 입력자명, 활동상태};
  regions = new freight::RegionPicker(this, backPanel, garage, garage);
  // The button for using the typed name lives in the picker's no-match panel. That panel is made
  // taller so the button fits at its design position.
  버튼배열[6] = Button(regions->noPanel, "버튼배열(6)", QStringLiteral("입력한 명칭 사용"));
  버튼배열[6]->setGeometry(ui::Px(1050), ui::Px(1330), ui::Px(4460), ui::Px(360));
  regions->noPanel->resize(regions->noPanel->width(), ui::Px(1780));
  connect(버튼배열[6], &rButton::Click, this, [this] { 버튼배열_Click(6); });
  connect(regions->등록버튼, &QPushButton::clicked, this, [this] { 버튼배열_Click(5); });
  차고지->GotFocus = [this] { 차고지->SetIMEMode(10); };
  차고지->Change = [this] {
    if (차고지->TextVal().isEmpty()) 차고지권역->SetText(QString());
  };
  // Enter on a non-empty garage searches the regions; Enter on an empty garage leaves the picker
  // alone.
  차고지->KeyDown = [this](int& keyCode, int&) {
    if (keyCode == 13 && !차고지->TextVal().isEmpty()) SearchGarageRegions();
  };
  사업장주소->KeyDown = [this](int& keyCode, int&) {
    if (keyCode == 13) FindAddress();
  };
  ColourBoxes(this);
}

void frm회원차량등록::SearchGarageRegions() {
  if (!RunWithErrorRule([&] { regions->SearchRegions(차고지); })) return;
  // When exactly one region matches, it is picked at once and focus moves on to 활동상태, so a unique
  // place needs no click.
  if (regions->fSP->isVisible() && regions->fSP->MaxRows() == 1) {
    regions->PickRegion(1, 1);
    활동상태->setFocus();
  }
}

// Reached by Enter in 사업장주소. The search writes into the inner text of the address box and the
// postcode box.
void frm회원차량등록::FindAddress() { ::FindAddress("8", 사업장주소->MyText1, 우편물우편번호->MyText1); }

void frm회원차량등록::SetupGrids() {
  registration::SetupListGrid(*sp, kListColumns, kListCols);
  // The header row is set to 21.82 units; Form_Resize keeps that height when it resizes the body
  // rows.
  sp->SetRowHeightUnits(0, 21.82);
  sp->SetRowHeadersShow(false);
  sp1->SetMaxCols(3);
  // The notes grid starts empty with three titled columns; 상담내역불러오기 grows it one row at a time.
  sp1->SetMaxRows(0);
  const std::pair<const char*, double> notes[] = {{"입력일자", 8.08}, {"입력자", 5.75}, {"상담내용", 38.1}};
  for (int c = 1; c <= 3; ++c) {
    sp1->SetText(c, 0, QString::fromUtf8(notes[c - 1].first));
    sp1->SetColWidthUnits(c, notes[c - 1].second);
  }
  // Row mode selects whole note rows for the click and the double click.
  sp1->SetOperationMode(grid::OperationMode::Row);
}

// Places the panel's labelled fields in a grid of two label-field pairs on a fixed-width left
// side. The search, the status boxes and the list go on the right, which takes the spare width.
void frm회원차량등록::BuildLayout() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(backPanel);
  auto* main = new QHBoxLayout(backPanel);

  auto* left = new QVBoxLayout;
  auto* buttons = new QHBoxLayout;
  for (int i : {0, 1, 3}) buttons->addWidget(버튼배열[i]);
  buttons->addStretch();
  left->addLayout(buttons);
  auto* panel = new QGridLayout;
  int row = 0;
  // pair puts a label in grid column col*2 and its field in col*2+1, so col 0 fills columns 0 and
  // 1, and col 1 fills 2 and 3. A span of 3 stretches a field across the second pair as well.
  auto pair = [&](int col, const char* label, QWidget* w, int span = 1) {
    panel->addWidget(new QLabel(QString::fromUtf8(label), backPanel), row, col * 2);
    panel->addWidget(w, row, col * 2 + 1, 1, span);
  };
  // twin sets two widgets side by side, the second twice as wide as the first.
  auto twin = [this](QWidget* a, QWidget* b) {
    auto* w = new QWidget(backPanel);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(a, 1);
    h->addWidget(b, 2);
    return w;
  };
  const std::tuple<const char*, QWidget*, const char*, QWidget*> rows[] = {
      {"차량번호", 차량번호, "사업자번호", 사업자번호},
      {"이름", 기사명, "사업자명", 사업자명},
      {"전화번호", 전화번호, "대표자명", 대표성명},
      {"톤수", twin(톤수1, 톤수), "업태", 업태},
      {"차종", twin(차종1, 차종), "종목", 종목},
      {"생년월일", 주민번호, "차고지", twin(차고지권역, 차고지)},
      {"우편번호", 우편물우편번호, "활동상태", 활동상태},
  };
  for (const auto& [l1, w1, l2, w2] : rows) {
    pair(0, l1, w1);
    pair(1, l2, w2);
    ++row;
  }
  pair(0, "사업장주소", 사업장주소, 3);
  ++row;
  pair(0, "E-mail 주소", 이메일주소);
  pair(1, "입력자명", 입력자명);
  ++row;
  pair(0, "은행/예금주", 은행명);
  pair(1, "본인과 관계", 본인과관계);
  ++row;
  pair(0, "계좌번호", 계좌번호);
  pair(1, "생년월일", 예금주주민번호);
  ++row;
  auto* docs = new QGridLayout;
  // The six boxes sit in two rows of three; index 4, for example, lands at row 1, column 1.
  for (int i = 0; i < 6; ++i) docs->addWidget(구비서류[i], i / 3, i % 3);
  panel->addWidget(new QLabel("제출서류내역", backPanel), row, 0);
  panel->addLayout(docs, row, 1, 1, 3);
  ++row;
  pair(0, "주선사명", 소속주선사, 3);
  left->addLayout(panel);
  auto* notes = new QHBoxLayout;
  notes->addWidget(new QLabel("상담내역관리", backPanel), 1);
  notes->addWidget(버튼[0]);
  notes->addWidget(버튼[1]);
  left->addLayout(notes);
  left->addWidget(sp1, 1);
  auto* leftBox = new QWidget(backPanel);
  leftBox->setLayout(left);
  leftBox->setFixedWidth(ui::Px(7200));
  main->addWidget(leftBox);

  auto* right = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("조회조건", backPanel));
  auto* search = new QVBoxLayout;
  // The framed fields report no size of their own, so the row would leave them none: they take their
  // design width.
  for (QWidget* w : {static_cast<QWidget*>(검색구분), static_cast<QWidget*>(검색어)}) {
    w->setFixedWidth(ui::Px(1575));
    search->addWidget(w);
  }
  top->addLayout(search);
  top->addWidget(버튼배열[7]);
  auto* lists = new QVBoxLayout;
  lists->addWidget(버튼배열[8]);
  lists->addWidget(버튼배열[9]);
  top->addLayout(lists);
  top->addStretch();
  auto* status = new QGridLayout;
  for (int k = 0; k < 6; ++k) {
    status->addWidget(차량구분[k], 0, k);
    status->addWidget(구분텍스트[k], 1, k);
  }
  top->addLayout(status);
  right->addLayout(top);
  auto* listHeader = new QHBoxLayout;
  listHeader->addWidget(chkAll);
  listHeader->addStretch();
  right->addLayout(listHeader);
  right->addWidget(sp, 1);
  main->addLayout(right, 1);
}

// gFormLoading makes the first Form_Activate load the list, once the layout, the input limits, the
// grids and the lookups are ready.
void frm회원차량등록::Form_Load() {
  gFormLoading = true;
  BuildLayout();
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCentralDb.get(), "차량관리");
  SetupGrids();
  Form_Resize();
  FillMemberLookups();
}

void frm회원차량등록::Form_Activate() {
  // Only the first activation after loading lists the members; later activations keep the list as
  // it is.
  if (gFormLoading) ListMembers(QString());
  gFormLoading = false;
}

void frm회원차량등록::Form_Resize() {
  // Inside the main window, the form takes the main window's inner size. A form shown as its own
  // window keeps its own size.
  if (frmMain* main = frmMain::Instance(); main && !isWindow())
    resize(ui::Px(main->ScaleWidth()), ui::Px(main->ScaleHeight()));
  sp->SetReDraw(false);
  // A height set for row -1 changes every row, the header included, so the header's height is
  // saved first and put back afterwards.
  const int header = sp->RowHeight(0);
  sp->SetRowHeightUnits(-1, 16);
  sp->SetRowHeight(0, header);
  sp->SetReDraw(true);
}

void frm회원차량등록::FillMemberLookups() {
  RunWithErrorRule([&] {
    차종->Clear();
    // A blank first item lets the vehicle kind be left empty.
    차종->AddItem(QString(), 0);
    if (!gCentralDb) return;
    for (db::Recordset rs = gCentralDb->Query("select 차종 from 물류차종 order by 번호"); !rs.IsEOF(); rs.MoveNext())
      차종->AddItem(rs["차종"].text());
    차종->SetText(QString());
    // Tonnages numbered 1 or lower are left out, and the blank item is added only when at least
    // one tonnage follows.
    db::Recordset tons = gCentralDb->Query("select 톤수 from 물류톤수 where 번호 > 1 order by 번호");
    if (!tons.IsEOF()) 톤수->AddItem(QString(), 0);
    for (; !tons.IsEOF(); tons.MoveNext()) 톤수->AddItem(tons["톤수"].text());
    활동상태->SetText(QString());
    // The status cannot be typed; the panel sets it when it is cleared and when a member is
    // loaded.
    활동상태->SetEnabled(false);
    검색구분->Clear();
    // The first, blank criterion means no search. The others are the criteria members::ListMembers
    // recognises.
    for (const char* item : {"", "이동전화번호", "차량번호", "차주명", "차고지", "차량톤수"})
      검색구분->AddItem(QString::fromUtf8(item));
    검색구분->SetText(QString());
    db::Recordset company = gCentralDb->Query("select 거래처명 from 거래처 where 회사아이디 = ?", {gCompanyId});
    // The own company's name is kept so ClearMemberPanel can put it into 소속주선사 for every new
    // member.
    if (!company.IsEOF()) companyName_ = company["거래처명"].text().trimmed();
  });
}

// Finds a member's row by the phone number kept as column 2's tag. A result of 0 means the member
// is not in the list, and callers then patch nothing.
int frm회원차량등록::ListRowOf(const QString& phone) const {
  for (int r = 1; r <= sp->MaxRows(); ++r)
    if (sp->CellTag(2, r).trimmed() == phone) return r;
  return 0;
}

// Writes columns 2 to 18 of a row. Column 1 and column 2's tag are left to the caller, because a
// listed row and a freshly saved row set them differently.
void frm회원차량등록::FillListRow(int row, const members::MemberRecord& r, const QString& company,
                                 const QString& day, const QString& by) {
  sp->SetText(2, row, FormatPhoneNumber(r.전화번호));
  sp->SetText(3, row, r.차량번호);
  sp->SetText(4, row, r.기사명);
  sp->SetText(5, row, r.톤수);
  sp->SetText(6, row, r.차종);
  sp->SetText(7, row, r.차고지권역 + " " + r.차고지);
  sp->SetText(8, row, company);
  sp->SetText(9, row, FormatBusinessNumber(r.사업자번호));
  sp->SetText(10, row, r.활동상태.trimmed());
  // kDocumentBox reorders the panel's boxes into column order. Column 11 shows box 0 (사업자등록증),
  // column 12 box 2 (운전면허증), column 13 box 1 (차량등록증), and columns 14 to 16 boxes 3 to 5.
  for (int c = 0; c < 6; ++c) sp->SetText(11 + c, row, Mark(members::DocumentFlag(r, kDocumentBox[c])));
  sp->SetText(17, row, day);
  sp->SetText(18, row, by);
}

// Rebuilds the list from the database. When called with no status, it also refreshes the six
// counts: the company's total, the rows listed, and the four counted statuses among those rows. At
// the end the panel is reset to a new member.
void frm회원차량등록::ListMembers(const QString& status, bool search) {
  // The header box goes back to unticked, because every row is rebuilt without a tick.
  chkAll->setCheckState(Qt::Unchecked);
  sp->SetMaxRows(0);
  // listBusy_ keeps tick events raised during the rebuild away from UpdateCheckAllState.
  listBusy_ = true;
  qint64 all = 0, listed = 0, counted[4] = {0, 0, 0, 0};
  const bool done = RunWithErrorRule([&] {
    if (!gCentralDb) return;
    // The total counts every status and ignores the search, so boxes 0 and 1 differ whenever a
    // search narrows the list.
    all = members::CountMembers(*gCentralDb, gCompanyId);
    db::Recordset rs = members::ListMembers(*gCentralDb, gCompanyId, search ? 검색구분->TextVal() : QString(),
                                            search ? 검색어->TextVal() : QString(), status);
    sp->SetReDraw(false);
    sp->SetMaxRows(rs.RecordCount());
    for (int row = 1; !rs.IsEOF(); rs.MoveNext(), ++row) {
      ++listed;
      const members::MemberRecord r = members::RecordOf(rs);
      for (int i = 0; i < 4; ++i)
        if (rs["활동상태"].text().trimmed() == QString::fromUtf8(kCountedStatus[i])) ++counted[i];
      // Only a member with a C2DM value gets a tick box. The others show a plain cell that cannot
      // be ticked.
      if (rs["C2DM"].text().trimmed().isEmpty())
        sp->Cell(1, row).CellType(grid::CellType::StaticText);
      else
        sp->Cell(1, row).CellType(grid::CellType::CheckBox);
      // A row shows its last change when it has one, and its first registration otherwise;
      // left(10) keeps the 'yyyy-mm-dd' part.
      const bool changed = !rs["수정입력자명"].text().trimmed().isEmpty();
      FillListRow(row, r, rs["소속회사"].text(),
                  rs[changed ? "수정일자" : "최초등록일자"].text().left(10),
                  rs[changed ? "수정입력자명" : "최초등록자명"].text());
      sp->SetCellTag(2, row, r.전화번호);
    }
  });
  // Redraw and listBusy_ are restored even when the query failed, so the grid is not left frozen.
  sp->SetReDraw(true);
  listBusy_ = false;
  if (!done) return;
  // A status button passes its status and keeps the old counts. Only an empty status, as 조회 and
  // 모집회원 pass, recounts.
  if (status.isEmpty()) {
    const qint64 counts[] = {all, listed, counted[0], counted[1], counted[2], counted[3]};
    for (int k = 0; k < 6; ++k) 구분텍스트[k]->setText(FormatNumberText(QString::number(counts[k]), 0));
  }
  NewMember();
}

void frm회원차량등록::차량구분_Click(int index) {
  // Button 0 lists every status without the search, button 1 every status with the search, and
  // buttons 2 to 5 one status each with the search.
  if (index < 0 || index > 5) return;
  // 전체회원 lists the whole company; 모집회원 what the search finds, as 조회 does.
  ListMembers(QString::fromUtf8(kButtonStatus[index]), index != 0);
}

void frm회원차량등록::NewMember() {
  Load();
  // Clearing a filled key fires LoadMember, which with the empty key comes back here once. The
  // second clear changes nothing, so no further signal follows.
  txtSel->setText(QString());
  ClearMemberPanel();
  차량번호->MyText1->setFocus();
  sp->ClearSelection();
}

void frm회원차량등록::ClearMemberPanel() {
  for (rTextBox* b : {차량번호, 기사명, 전화번호, 톤수1}) b->SetText(QString());
  톤수->SetText(QString());
  차종1->SetText(QString());
  차종->SetText(QString());
  for (rTextBox* b : {주민번호, 우편물우편번호, 사업장주소, 이메일주소, 사업자번호, 사업자명, 대표성명, 업태, 종목, 차고지권역, 차고지})
    b->SetText(QString());
  // A new member starts as 임시회원, entered by the signed-in user.
  활동상태->SetText(members::kNewStatus);
  입력자명->SetText(gUserName);
  for (rTextBox* b : {은행명, 계좌번호, 본인과관계, 예금주주민번호, 추천주선사, 추천기사}) b->SetText(QString());
  // The member's company shows the own company's name until a saved member is loaded.
  소속주선사->SetText(companyName_);
  CMS출금일자->SetText(QString());
  CID번호->SetText(QString());
  txtMemoKey->setText(QString());
  for (QCheckBox* c : 구비서류) c->setChecked(false);
  sp1->SetMaxRows(0);
  // Every box becomes editable again; LoadMember locks the filled ones.
  UnlockFields();
}

// These text boxes lock once filled. The region, status and CID boxes are left out and keep their
// own enabled state.
QList<rTextBox*> frm회원차량등록::LockableFields() const {
  return {차량번호, 기사명,   전화번호, 톤수1,    차종1,    주민번호, 우편물우편번호, 사업장주소,
          이메일주소, 사업자번호, 사업자명, 대표성명, 업태,  종목,     차고지,   입력자명,
          은행명,   계좌번호, 본인과관계, 예금주주민번호, 소속주선사, CMS출금일자};
}

void frm회원차량등록::LockFilledFields() {
  // Only boxes that hold text are locked, so an empty field of a loaded member can still be filled
  // in.
  for (rTextBox* b : LockableFields())
    if (!b->TextVal().isEmpty()) b->SetEnabled(false);
}

void frm회원차량등록::UnlockFields() {
  for (rTextBox* b : LockableFields()) b->SetEnabled(true);
}

void frm회원차량등록::LoadMember() {
  const QString key = txtSel->text().trimmed();
  if (key.isEmpty()) {
    NewMember();
    return;
  }
  RunWithErrorRule([&] {
    if (!gCentralDb) return;
    db::Recordset rs = members::ReadMember(*gCentralDb, gCompanyId, key);
    // A number that is not found leaves the panel as it was; the lock and the notes below still
    // run.
    if (!rs.IsEOF()) {
      ClearMemberPanel();
      const members::MemberRecord r = members::RecordOf(rs);
      const std::pair<rTextBox*, QString> texts[] = {
          {차량번호, r.차량번호},     {기사명, r.기사명},         {전화번호, r.전화번호},   {톤수1, r.톤수1},
          {차종1, r.차종1},           {주민번호, r.주민번호},     {이메일주소, r.이메일주소}, {우편물우편번호, r.우편번호},
          {사업장주소, r.사업장주소}, {사업자명, r.사업자명},     {대표성명, r.대표성명},   {사업자번호, r.사업자번호},
          {업태, r.업태},             {종목, r.종목},             {차고지권역, r.차고지권역}, {차고지, r.차고지},
          {활동상태, r.활동상태},     {은행명, r.은행명},         {계좌번호, r.계좌번호},   {예금주주민번호, r.예금주주민번호},
          {본인과관계, r.본인과관계}, {CID번호, r.CID번호},       {CMS출금일자, r.CMS출금일자}};
      for (const auto& [box, value] : texts) box->SetText(value);
      톤수->SetText(r.톤수);
      차종->SetText(r.차종);
      const QString changedBy = rs["수정입력자명"].text().trimmed();
      // 입력자명 shows the last person to change the member, or the first registrant when the member
      // was never changed.
      입력자명->SetText(changedBy.isEmpty() ? rs["최초등록자명"].text().trimmed() : changedBy);
      const QString company = rs["소속회사"].text();
      // Members of the service's own company show no company here, though their list row still
      // shows the raw 소속회사.
      소속주선사->SetText(company.trimmed() == kServiceCompany ? QString() : company);
      for (int i = 0; i < 6; ++i) 구비서류[i]->setChecked(members::DocumentFlag(r, i) == 1);
    }
  });
  LockFilledFields();
  // The notes are loaded after the panel, by the same key.
  상담내역불러오기();
}

void frm회원차량등록::상담내역불러오기() {
  sp1->SetMaxRows(0);
  const QString key = txtSel->text().trimmed();
  if (key.isEmpty()) return;
  RunWithErrorRule([&] {
    if (!gCompanyDb) return;
    for (db::Recordset rs = notes::List(*gCompanyDb, key); !rs.IsEOF(); rs.MoveNext()) {
      // Rows are appended in List's order, so the highest note number comes first.
      const int row = sp1->MaxRows() + 1;
      sp1->SetMaxRows(row);
      sp1->SetText(1, row, rs["입력일자"].text().left(10));
      sp1->SetText(2, row, rs["입력자"].text().trimmed());
      sp1->SetText(3, row, rs["상담내용"].text().trimmed());
      // The note's number becomes column 1's tag, which the click handler and EditNote read.
      sp1->SetCellTag(1, row, rs["순서"].text().trimmed());
      // A note of several lines gets a taller row.
      const int lines = static_cast<int>(rs["상담내용"].text().trimmed().count('\n')) + 1;
      // A three-line note gets 14.32 × 3 + 7 = 49.96 units; a one-line note keeps the default
      // height.
      if (lines > 1) sp1->SetRowHeightUnits(row, 14.32 * lines + 7);
    }
  });
}

void frm회원차량등록::AddNote() {
  if (txtSel->text().trimmed().isEmpty()) {
    ui::MsgBox("차량을 선택하세요.", ui::vbQuestion);
    return;
  }
  // The note key is cleared, so no earlier note stays chosen while the popup is open.
  txtMemoKey->setText(QString());
  auto* popup = new pop상담입력(this);
  popup->입력자->SetText(gUserName);
  popup->Show(true);
}

void frm회원차량등록::EditNote(int row) {
  if (row < 1 || row > sp1->MaxRows()) return;
  txtMemoKey->setText(sp1->CellTag(1, row).trimmed());
  (new pop상담입력(this))->Show(true);
}

void frm회원차량등록::DeleteNote() {
  const QString key = txtSel->text().trimmed();
  if (key.isEmpty()) {
    ui::MsgBox("차량을 선택하세요.", ui::vbQuestion);
    return;
  }
  const QString note = txtMemoKey->text().trimmed();
  if (note.isEmpty()) {
    ui::MsgBox("삭제할 내용을 선택하세요.", ui::vbQuestion);
    return;
  }
  if (ui::MsgBox("정말로 삭제하시겠습니까?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  // The grid row is removed only after the database delete succeeded. The row is found by its
  // number tag, not by a row index.
  if (!gCompanyDb || !RunWithErrorRule([&] { notes::Remove(*gCompanyDb, key, note.toInt()); })) return;
  for (int r = 1; r <= sp1->MaxRows(); ++r) {
    if (sp1->CellTag(1, r).trimmed() != note) continue;
    sp1->RemoveRows(r, 1);
    break;
  }
}

void frm회원차량등록::CheckBusinessNumber() { registration::CheckBusinessNumberBox(사업자번호); }

// Counts the rows whose cell in `col` reads 1. None gives unchecked, some gives partly checked,
// and all gives checked; for example, 3 of 10 rows ticked greys the box.
void frm회원차량등록::UpdateCheckAllState(int col) {
  int ticked = 0;
  for (int r = 1; r <= sp->MaxRows(); ++r)
    if (sp->GetText(col, r).trimmed() == "1") ++ticked;
  if (ticked == 0)
    chkAll->setCheckState(Qt::Unchecked);
  else if (ticked < sp->MaxRows())
    chkAll->setCheckState(Qt::PartiallyChecked);
  else
    chkAll->setCheckState(Qt::Checked);
  ColourMemberRows();
}

void frm회원차량등록::ColourMemberRows() {
  sp->SetReDraw(false);
  for (int r = 1; r <= sp->MaxRows(); ++r) {
    // Only a real tick box that reads 1 counts, so a plain cell never highlights its row.
    const bool ticked = sp->Format(1, r).cellType == grid::CellType::CheckBox && text::Val(sp->GetText(1, r)) == 1;
    // Ticked rows are yellow; the other rows alternate, odd rows white and even rows light grey.
    const QColor colour = ticked ? QColor(255, 224, 128) : r % 2 ? QColor(255, 255, 255) : QColor(239, 239, 239);
    sp->Block(1, r, sp->MaxCols(), r).BackColor(colour);
  }
  sp->SetReDraw(true);
}

void frm회원차량등록::chkAll_Click() {
  // A click on the greyed box ticks every row.
  const bool tick = chkAll->checkState() != Qt::Unchecked;
  chkAll->setTristate(false);
  chkAll->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
  // Events are off while the column is rewritten, so the tick handler does not run once per row;
  // the colours are redone once afterwards.
  sp->SetEventEnabled(false);
  for (int r = 1; r <= sp->MaxRows(); ++r) sp->SetText(1, r, tick ? "1" : "0");
  sp->SetEventEnabled(true);
  ColourMemberRows();
}

void frm회원차량등록::SelectMemberRow(int, int row) {
  if (row < 1 || row > sp->MaxRows()) return;
  // Setting the key loads that member through txtSel's change signal. Clicking the row already
  // selected changes nothing and reloads nothing.
  txtSel->setText(sp->CellTag(2, row).trimmed());
}

members::MemberRecord frm회원차량등록::PanelRecord() const {
  members::MemberRecord r;
  r.차량번호 = 차량번호->TextVal();
  r.기사명 = 기사명->TextVal();
  r.전화번호 = 전화번호->TextVal();
  r.톤수1 = 톤수1->TextVal();
  r.톤수 = 톤수->TextVal();
  r.차종1 = 차종1->TextVal();
  r.차종 = 차종->TextVal();
  r.주민번호 = 주민번호->TextVal();
  r.이메일주소 = 이메일주소->TextVal();
  r.우편번호 = 우편물우편번호->Text();
  r.사업장주소 = 사업장주소->TextVal();
  r.사업자명 = 사업자명->TextVal();
  r.대표성명 = 대표성명->TextVal();
  r.사업자번호 = 사업자번호->TextVal();
  r.업태 = 업태->TextVal();
  r.종목 = 종목->TextVal();
  r.차고지권역 = 차고지권역->TextVal();
  r.차고지 = 차고지->TextVal();
  r.활동상태 = 활동상태->TextVal();
  r.은행명 = 은행명->TextVal();
  r.계좌번호 = 계좌번호->TextVal();
  r.예금주주민번호 = 예금주주민번호->TextVal();
  r.본인과관계 = 본인과관계->TextVal();
  r.CID번호 = CID번호->TextVal();
  r.CMS출금일자 = CMS출금일자->TextVal();
  // Box i is stored as flag i, in DocumentColumns' order, which differs from the list's column
  // order.
  for (int i = 0; i < 6; ++i) members::DocumentFlag(r, i) = 구비서류[i]->isChecked() ? 1 : 0;
  return r;
}

void frm회원차량등록::SaveMember() {
  if (!HasRight(kScreen, "저장")) return;
  // Number, name and phone are required and are checked in that order. The first empty one takes
  // focus and stops the save.
  const std::pair<rTextBox*, const char*> required[] = {
      {차량번호, "차량번호를 입력하세요."}, {기사명, "이름을 입력하세요."}, {전화번호, "전화번호를 입력하세요."}};
  for (const auto& [box, message] : required) {
    if (!box->TextVal().isEmpty()) continue;
    ui::MsgBox(QString::fromUtf8(message), ui::vbQuestion);
    box->MyText1->setFocus();
    return;
  }
  if (!gCentralDb) return;
  const members::MemberRecord r = PanelRecord();
  const QString key = txtSel->text().trimmed();
  bool taken = false;
  // The phone test runs before any write. Only a new member is refused when the number is taken;
  // an existing member's save goes ahead whatever the test answers.
  if (!RunWithErrorRule([&] { taken = members::PhoneTaken(*gCentralDb, r.전화번호); })) return;
  if (key.isEmpty() && taken) {
    ui::MsgBox("입력하신 전화번호가 이미 존재합니다.\r\n다른 이름으로 저장해주세요.", ui::vbQuestion);
    전화번호->MyText1->setFocus();
    return;
  }
  // One timestamp serves the database row and, through its first ten characters, the date shown in
  // the list.
  const members::Writer w{gLoginId, gUserName, sys::Now().toString("yyyy-MM-dd hh:mm:ss")};
  int written = 0;
  // listBusy_ keeps list tick events away while the write runs.
  listBusy_ = true;
  const bool ran = RunWithErrorRule([&] {
    if (key.isEmpty()) {
      members::InsertMember(*gCentralDb, gCompanyId, r, w);
      // An insert that returns without an error counts as one row written.
      written = 1;
    } else {
      written = members::UpdateMember(*gCentralDb, gCompanyId, key, r, w);
    }
  });
  listBusy_ = false;
  if (!ran) return;
  if (written == 0) {
    // Deleted at another workstation, or never the company's: nothing was written.
    ui::MsgBox("선택하신 회원이 삭제되어 저장하지 못했습니다.", ui::vbQuestion);
    return;
  }
  const QString today = w.now.left(10);
  // A new member is appended at the end of the list with a plain first cell that cannot be ticked.
  if (key.isEmpty()) {
    const int row = sp->MaxRows() + 1;
    sp->SetMaxRows(row);
    sp->Cell(1, row).CellType(grid::CellType::StaticText);
    FillListRow(row, r, 소속주선사->TextVal(), today, gUserName);
    sp->SetCellTag(2, row, r.전화번호);
  } else if (const int row = ListRowOf(key)) {
    FillListRow(row, r, 소속주선사->TextVal(), today, gUserName);
  }
  NewMember();
}

void frm회원차량등록::DeleteMember() {
  if (!HasRight(kScreen, "삭제")) return;
  const QString key = txtSel->text().trimmed();
  if (key.isEmpty()) {
    ui::MsgBox("삭제할 자료를 선택하세요.", ui::vbQuestion);
    return;
  }
  if (ui::MsgBox("정말로 삭제하시겠습니까?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  if (!gCentralDb) return;
  int deleted = 0;
  if (!RunWithErrorRule([&] { deleted = members::DeleteMember(*gCentralDb, gCompanyId, key); })) return;
  // The row is taken out of the list only when the database removed a row; either way, the panel
  // is reset.
  if (deleted > 0)
    if (const int row = ListRowOf(key)) sp->RemoveRows(row, 1);
  NewMember();
}

void frm회원차량등록::버튼배열_Click(int index) {
  switch (index) {
    case 0: NewMember(); break;
    case 1: SaveMember(); break;
    case 2: DeleteMember(); break;
    case 3: Unload(); break;
    // Cases 5 and 6 belong to the region picker: its register button and the button for using the
    // typed name.
    case 5: regions->AddRegion(); break;
    case 6: regions->CheckRegion(); break;
    case 7: ListMembers(QString()); break;
    case 8: ExportMembers(); break;
    case 9: SendPushToTicked(); break;
    // 예치금 only asks for a selection; when a member is selected it does nothing further.
    case 11:
      if (txtSel->text().trimmed().isEmpty()) ui::MsgBox("우측의 리스트에서 단말기를 선택하세요.", ui::vbQuestion);
      break;
    default: break;
  }
}

void frm회원차량등록::SendPushToTicked() {
  auto ticked = [this](int row) { return text::Val(sp->GetText(1, row)) == 1; };
  bool any = false;
  // The loop stops at the first tick found. With no tick, a message is shown and the popup does
  // not open.
  for (int r = 1; r <= sp->MaxRows() && !any; ++r) any = ticked(r);
  if (!any) {
    ui::MsgBox("선택된 차량이 없습니다.", ui::vbQuestion);
    return;
  }
  // The popup writes the message into 변수푸시메시지. It is cleared first, so an empty value afterwards
  // means there is nothing to send.
  변수푸시메시지.clear();
  (new pop푸시메시지(this, &변수푸시메시지))->Show(true);
  ui::DoEvents();
  ui::DoEvents();
  if (변수푸시메시지.isEmpty()) return;
  bool failed = false;
  for (int r = 1; r <= sp->MaxRows(); ++r) {
    if (!ticked(r)) continue;
    // A member whose notice did not go out keeps its tick for the next press.
    if (messaging::SendPushMessage(sp->CellTag(2, r), 변수푸시메시지, QString()))
      sp->SetText(1, r, "0");
    else
      failed = true;
    // Events are processed after each send so the window keeps responding through a long list.
    ui::DoEvents();
  }
  // Rows that were sent were unticked above, so after recolouring only the failed rows stay
  // highlighted.
  ColourMemberRows();
  if (failed)
    ui::MsgBox("푸시메시지 발송 중 오류가 발생했습니다.\r\n아직 체크 되어있는 사용자에게 다시 보내십시오.", ui::vbQuestion);
  else
    ui::MsgBox("발송이 완료되었습니다.", ui::vbQuestion);
}

void frm회원차량등록::ExportMembers() {
  if (!HasRight(kScreen, "출력")) return;
  const QDate today = sys::Now().date();
  // Both period dates are today, and the file name is 차량목록_ followed by today's date as yyyyMMdd.
  ExportGridToCsv(*sp, text::DateText(today), text::DateText(today), "차량목록_" + today.toString("yyyyMMdd"));
}

// The direct-mail labels take the member list grid as it is shown.
void frm회원차량등록::OpenDirectMailLabels() { popDM::ShowFor(sp); }
