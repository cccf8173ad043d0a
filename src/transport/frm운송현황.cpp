/*
 * Builds and runs the transport status window. BuildControls lays out the button bar, the search
 * panel, the list grid sp with its one-row totals grid spb, and the party totals grid sp1.
 * Form_Load takes the view from the caption, then sets the period, fills the writer list and fills
 * the layout list. The chosen layout decides sp's columns. LayoutChosen rebuilds them and lists
 * again, 조회 fills sp and spb and sets listBalance, and 하단조회 fills sp1. While noEvents is set, the
 * look-up, the layout choice and the 전체거래처 check do nothing, so controls filled by code start no
 * look-up or list.
 */
#include "transport/frm운송현황.h"

#include <optional>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QRadioButton>
#include <algorithm>

#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "dispatch/frm배차일보.h"
#include "platform/db/RowReader.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "printing/LayoutTarget.h"
#include "printing/Layouts.h"
#include "printing/pop양식변경.h"
#include "printing/pop출력폼추가.h"
#include "shell/Catalogue.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Helpers.h"
#include "shell/Rights.h"
#include "shell/Screens.h"
#include "shell/TransportView.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "transport/Settlement.h"
#include "transport/Widgets.h"

using transport::Named;
using transport::Place;
using transport::View;

namespace {

// Background of a row whose party side is settled; only single views colour rows.
const QColor kSettledColor(255, 224, 224);
// Setting.ini section where FillLayoutList reads, and LayoutChosen writes, each view's remembered
// layout title.
const QString kOptions = QStringLiteral("옵션");

// Sizes are in twips, converted to pixels; the default height of 420 matches the other inputs of
// the search panel.
QLabel* AddLabel(QWidget* parent, const QString& name, const QString& caption, int x, int y, int w, int h = 420) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  l->setAccessibleName(name);
  l->setAlignment(Qt::AlignCenter);
  l->setGeometry(ui::Px(x), ui::Px(y), ui::Px(w), ui::Px(h));
  return l;
}

}  // namespace

// Closing does not delete the object. The controls are built here, so openers can fill them
// (SetPartyAndPeriod, SetQuickSearch) before Form_Load runs.
frm운송현황::frm운송현황() : ui::Form("frm운송현황", QStringLiteral("운송현황")) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  BuildControls();
}

// In the bar table, index is the 버튼배열 key that 버튼배열_Click switches on, and x and width are in
// twips. Screen order therefore differs from index order: 조건검색 is key 12 but second from the left.
void frm운송현황::BuildControls() {
  backPanel = Named(new QFrame(this), "backPanel");
  backPanel->setGeometry(0, 0, ui::Px(18120), ui::Px(7380));
  const struct {
    int index, x, width;
    const char* caption;
  } bar[] = {{0, 120, 945, "조회"},       {12, 1110, 945, "조건검색"}, {1, 2100, 945, "인쇄"},
             {2, 3090, 945, "엑셀로"},    {6, 4080, 945, "이메일"},    {4, 5070, 1065, "운송료결제"},
             {8, 6180, 945, "결제취소"},  {9, 7170, 945, "날짜변경"},  {5, 8160, 945, "출력폼"},
             {3, 9150, 945, "닫기"}};
  // Each button is stored in 버튼배열 under its index, and its click is routed to 버튼배열_Click with that
  // index.
  auto addButton = [this](QWidget* parent, int index, const QString& caption, QRect twips) {
    auto* b = new rButton(parent);
    b->InitProperties();
    b->SetCaption(caption);
    Named(b, QString("버튼배열(%1)").arg(index));
    Place(b, twips.x(), twips.y(), twips.width(), twips.height());
    connect(b, &rButton::Click, this, [this, index] { 버튼배열_Click(index); });
    버튼배열[index] = b;
  };
  for (const auto& b : bar) addButton(backPanel, b.index, QString::fromUtf8(b.caption), QRect(b.x, 90, b.width, 885));

  SSPanel2 = Named(new QFrame(backPanel), "SSPanel2");
  SSPanel2->setFrameShape(QFrame::StyledPanel);
  Place(SSPanel2, 120, 1020, 17895, 1110);
  addButton(SSPanel2, 7, "검색어 설명", QRect(10800, 840, 1275, 420));
  // Key 7 is built but hidden; a click on it would run FaxList.
  버튼배열[7]->hide();
  // Keys 10 and 11 add and delete a layout; SetUpView shows them in the all view only.
  addButton(SSPanel2, 10, "+", QRect(16560, 570, 585, 420));
  addButton(SSPanel2, 11, "-", QRect(17190, 570, 585, 420));

  AddLabel(SSPanel2, "rLabel7", "배차월", 120, 120, 1035);
  배차월 = Named(new QComboBox(SSPanel2), "배차월");
  Place(배차월, 1200, 120, 1455);
  // Choosing a month replaces both period bounds through MonthChosen.
  connect(배차월, &QComboBox::currentIndexChanged, this, [this](int) { MonthChosen(); });
  AddLabel(SSPanel2, "rLabel2", "기간", 120, 570, 1035);
  // fndEday[0] is the period's start and fndEday[1] its end.
  for (int i = 0; i < 2; ++i) {
    fndEday[i] = new ui::DTPicker(QString("fndEday(%1)").arg(i), false, SSPanel2);
    Place(fndEday[i], i == 0 ? 1200 : 3000, 570, 1455);
    fndEday[i]->edit()->setDisplayFormat("yyyy-MM-dd");
  }
  AddLabel(SSPanel2, "Label1(1)", "~", 2760, 705, 135, 180);
  SSPanel1 = Named(new QFrame(SSPanel2), "SSPanel1");
  Place(SSPanel1, 13230, 780, 1215, 495);
  // While this panel is hidden the user cannot pick 월별, so PeriodBounds keeps day bounds unless
  // code checks 기간옵션[1].
  SSPanel1->hide();
  auto* periodGroup = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    기간옵션[i] = Named(new QRadioButton(i == 0 ? "일별" : "월별", SSPanel1), QString("기간옵션(%1)").arg(i));
    Place(기간옵션[i], i * 570, 0, 555);
    periodGroup->addButton(기간옵션[i], i);
    connect(기간옵션[i], &QRadioButton::clicked, this, [this, i] {
      // An option click changes only how the pickers display; PeriodBounds checks 일별 itself to
      // widen the bounds to whole months.
      for (auto* p : fndEday) p->edit()->setDisplayFormat(i == 0 ? "yyyy-MM-dd" : "yyyy-MM");
    });
  }
  기간옵션[0]->setChecked(true);

  rLabel1 = AddLabel(SSPanel2, "rLabel1", "거래처", 4500, 120, 1005);
  compname = Named(new rTextBox(SSPanel2), "compname");
  Place(compname, 5550, 120, 1995);
  compname->MyText1->SetIMEMode(10);
  // Each text change runs the look-up, which returns at once under noEvents.
  compname->Change = [this] { LookupAsYouType(); };
  compname->MouseDown = [this](int& button, int&, float&, float&) {
    // A left click (button 1) on an empty party box lists every party of the view.
    if (button == 1 && compname->TextVal().isEmpty()) LookupAll();
  };
  compname->KeyDown = [this](int& keyCode, int&) { PartyKeyDown(keyCode); };
  compname->LostFocus = [this] { HideSearchList(lstCode); };
  chk전체 = Named(new QCheckBox("전체거래처", SSPanel2), "chk전체");
  Place(chk전체, 7590, 120, 1125);
  chk전체->setChecked(true);
  // Only checking the box lists again; unchecking does nothing. It empties the party first, so
  // 하단조회 just empties sp1.
  connect(chk전체, &QCheckBox::clicked, this, [this] {
    if (noEvents || !chk전체->isChecked()) return;
    compname->SetText("");
    ui::DoEvents();
    조회("", "");
    하단조회();
  });

  AddLabel(SSPanel2, "rLabel6", "간편조회", 8790, 120, 1005);
  간편조회 = Named(new QComboBox(SSPanel2), "간편조회");
  Place(간편조회, 9840, 120, 1485);
  간편조회->addItems(transport::QuickSearchFields());
  간편조회->setCurrentIndex(-1);
  connect(간편조회, &QComboBox::activated, this, [this](int index) {
    // The empty first entry searches nothing, so choosing it also clears the search words.
    if (index >= 0 && 간편조회->itemText(index).isEmpty()) txtFind->SetText("");
    txtFind->MyText1->setFocus();
  });
  txtFind = Named(new rTextBox(SSPanel2), "txtFind");
  txtFind->setAccessibleName(QStringLiteral("간편조회 검색어"));  // the words for the field chosen beside it
  Place(txtFind, 11370, 120, 1995);
  txtFind->MyText1->SetIMEMode(10);
  txtFind->KeyDown = [this](int& keyCode, int&) {
    // Enter acts as the search button (key 0), which also discards the condition search's
    // conditions.
    if (keyCode == 13) 버튼배열_Click(0);
  };

  rLabel5 = AddLabel(SSPanel2, "rLabel5", "작성자", 13260, 120, 1215);
  작성자 = Named(new QComboBox(SSPanel2), "작성자");
  Place(작성자, 14520, 150, 1935);
  // Index −1, met while Form_Load clears the list, starts no list.
  connect(작성자, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0) return;
    조회("", "");
    하단조회();
  });
  AddLabel(SSPanel2, "rLabel3", "결제여부", 4500, 570, 1005);
  const char* states[] = {"전체", "완결", "미결"};
  auto* settledGroup = new QButtonGroup(this);
  // Each option is as wide as its caption needs on this system's font, at least its designed width.
  for (int i = 0, left = 5550; i < 3; ++i) {
    조회구분[i] = Named(new QRadioButton(QString::fromUtf8(states[i]), SSPanel2), QString("조회구분(%1)").arg(i));
    const int width = std::max(555, ui::Twips(조회구분[i]->sizeHint().width()));
    Place(조회구분[i], left, 570, width);
    // Each next option starts 15 twips after the previous one ends.
    left += width + 15;
    settledGroup->addButton(조회구분[i], i);
    // These options re-list only the grid; PeriodTotals takes no settled state, so sp1 is left as
    // it is.
    connect(조회구분[i], &QRadioButton::clicked, this, [this] { 조회("", ""); });
  }
  조회구분[0]->setChecked(true);
  rLabel8 = AddLabel(SSPanel2, "rLabel8", "출력양식", 13260, 570, 1215);
  // Shown by SetUpView in the all view only; cboReport itself stays visible in every view.
  rLabel8->hide();
  cboReport = Named(new QComboBox(SSPanel2), "cboReport");
  Place(cboReport, 14520, 600, 1935);
  connect(cboReport, &QComboBox::currentIndexChanged, this, [this](int) { LayoutChosen(); });

  sp = Named(new grid::Spread(backPanel), "sp");
  Place(sp, 120, 2190, 11565, 4650);
  sp->SetUserColResize(true);
  sp->SetUserColMove(true);
  sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
  // A width change saves the widths for this user. A mouse-up, which also ends a column move,
  // saves order and widths.
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { SaveColumnWidths(); });
  connect(sp, &grid::Spread::MouseUp, this, [this](int, int, int, int) { SaveLayoutFromGrid(); });
  ConnectListEvents();
  spb = Named(new grid::Spread(backPanel), "spb");
  Place(spb, 120, 6840, 11565, 390);
  sp1 = Named(new grid::Spread(backPanel), "sp1");
  Place(sp1, 11730, 2190, 6285, 5040);
  // sp1 columns are date, text, amount and running total. The last two are whole numbers with
  // separators.
  sp1->SetMaxCols(4);
  const char* totalsHeads[] = {"날짜", "적요", "금액", "누계"};
  const double totalsWidths[] = {9, 18.5, 9, 9};
  for (int c = 1; c <= 4; ++c) {
    sp1->SetText(c, 0, QString::fromUtf8(totalsHeads[c - 1]));
    sp1->SetColWidthUnits(c, totalsWidths[c - 1]);
    if (c >= 3)
      sp1->Block(c, -1, c, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeNumberDecimals(0)
          .TypeHAlign(grid::HAlign::Right);
  }
  sp1->SetOperationMode(grid::OperationMode::ReadOnly);
  lstCode = Named(new QListWidget(this), "lstCode");
  lstCode->hide();
  // A press on the look-up list acts as Enter in the party box.
  ConnectSearchListMouse(lstCode, this, [this] {
    int enter = 13;
    PartyKeyDown(enter);
  });
  ColourBoxes(this);
}

frm운송현황* frm운송현황::OpenView(const QString& caption, const QString& party, const QString& from,
                                  const QString& to) {
  // Empty or malformed texts give invalid QDates. dynamic_cast yields null if the window returned
  // is not a frm운송현황.
  return dynamic_cast<frm운송현황*>(shell::OpenTransportWindow(new frm운송현황(), caption, party,
                                                             QDate::fromString(from, "yyyy-MM-dd"),
                                                             QDate::fromString(to, "yyyy-MM-dd")));
}

// noEvents keeps the party text change from opening a look-up list. An invalid date leaves its
// picker as it is.
void frm운송현황::SetPartyAndPeriod(const QString& party, const QDate& from, const QDate& to) {
  noEvents = true;
  compname->SetText(party);
  if (from.isValid()) fndEday[0]->SetValue(from);
  if (to.isValid()) fndEday[1]->SetValue(to);
  noEvents = false;
}

void frm운송현황::SetQuickSearch(const QString& text) {
  noEvents = true;
  txtFind->SetText(text);
  noEvents = false;
}

// The view comes from the caption before SetUpView and FillLayoutList, because both read the
// view's ViewInfo.
void frm운송현황::Form_Load() {
  gFormLoading = true;
  if (frmMain* main = frmMain::Instance()) resize(main->ClientArea()->viewport()->size());
  sp->SetMaxRows(0);
  sp1->SetMaxRows(0);
  sortDirection = "ASC";
  const QDate today = sys::Today();
  // The default period runs from the first of this month to today; choosing a month below may
  // replace it.
  fndEday[0]->SetValue(QDate(today.year(), today.month(), 1));
  fndEday[1]->SetValue(today);
  if (!gTransportViewTitle.isEmpty()) SetCaption(gTransportViewTitle);
  view_ = transport::ViewOf(Caption()).view;
  SetUpView();
  FillMonthList(배차월, today.addYears(-1), today.addYears(1));
  배차월->setCurrentIndex(-1);
  // Moving to −1 first makes the move to 12 always signal. MonthChosen then sets the period to
  // that entry's month.
  배차월->setCurrentIndex(12);
  // Signals stay blocked while the list is refilled. The unblocked move from −1 to 0 then runs 조회
  // and 하단조회 once, with no writer filter.
  작성자->blockSignals(true);
  작성자->clear();
  작성자->addItem("- 사원선택 -");
  // A staff list that cannot be read leaves the first entry only: the list then filters no writer.
  RunWithErrorRule([&] {
    for (db::Recordset rs = gCompanyDb->Query("select 아이디 from 로그인 order by 아이디"); !rs.IsEOF(); rs.MoveNext())
      작성자->addItem(rs["아이디"].text());
  });
  작성자->setCurrentIndex(-1);
  작성자->blockSignals(false);
  작성자->setCurrentIndex(0);
  FillLayoutList("");
  // Payment and its cancel both need the 저장 right of frm거래대금처리.
  const bool mayPay = HasRight("frm거래대금처리", "저장", true);
  버튼배열[4]->setEnabled(mayPay);
  버튼배열[8]->setEnabled(mayPay);
}

// The all and other views hide payment (4) and its cancel (8). 날짜변경 (9), 출력폼 (5) and 닫기 (3) then
// move left to 5070, 6060 and 7050 to close the gap.
void frm운송현황::SetUpView() {
  const transport::ViewInfo& info = ViewInfo();
  rLabel1->setText(QString::fromUtf8(info.partyLabel));
  chk전체->setVisible(view_ == View::All);
  // The other view has no party input at all.
  if (view_ == View::Other) {
    rLabel1->hide();
    compname->hide();
  }
  if (!transport::IsPartyView(view_)) {
    버튼배열[4]->hide();
    버튼배열[8]->hide();
    const int left[] = {5070, 6060, 7050};
    const int index[] = {9, 5, 3};
    for (int i = 0; i < 3; ++i) 버튼배열[index[i]]->move(ui::Px(left[i]), 버튼배열[index[i]]->y());
  }
  const bool all = view_ == View::All;
  rLabel8->setVisible(all);
  버튼배열[10]->setVisible(all);
  버튼배열[11]->setVisible(all);
  sp1->setVisible(transport::IsPartyView(view_));
}

void frm운송현황::Form_Activate() {
  gFormLoading = false;
  if (activatedOnce_) return;
  // Focus goes to the party box on the first activation only, so later activations keep the user's
  // focus.
  if (transport::IsPartyView(view_)) compname->MyText1->setFocus();
  activatedOnce_ = true;
}

void frm운송현황::Form_Unload(int&) {
  HideSearchList(lstCode);
  // Hides any open look-up list and frees the view's holder for a later opening.
  shell::ReleaseTransportHolder(this);
}

// Keeps the window and its frame at the main area's client size, then places controls in twips
// from the right and bottom edges.
void frm운송현황::Form_Resize() {
  if (frmMain* main = frmMain::Instance()) {
    const QSize client = main->ClientArea()->viewport()->size();
    if (QWidget* frame = parentWidget(); frame && frame->size() != client) frame->resize(client);
    if (size() != client) resize(client);
  }
  const int W = ScaleWidth(), H = ScaleHeight();
  // A window too small for the arrangement keeps what was placed.
  if (W - 6555 < 0 || H - 2730 < 0) return;
  backPanel->setGeometry(0, 0, width(), height());
  SSPanel2->resize(ui::Px(W - 225), SSPanel2->height());
  const bool party = transport::IsPartyView(view_);
  sp1->setVisible(party);
  // The designed size reproduces BuildControls. At W = 18120, sp is 11565 wide and sp1 sits at
  // 11730. At H = 7380, sp is 4650 high, spb sits at 6840 and sp1 is 5040 high. Outside party
  // views sp takes the panel's full width.
  sp->resize(party ? ui::Px(W - 6555) : SSPanel2->width(), ui::Px(H - 2730));
  spb->setGeometry(spb->x(), ui::Px(H - 540), sp->width(), spb->height());
  sp1->setGeometry(ui::Px(W - 6390), sp1->y(), sp1->width(), ui::Px(H - 2340));
  const int pw = ui::Twips(SSPanel2->width());
  auto left = [](QWidget* w, int twips) { w->move(ui::Px(twips), w->y()); };
  // Placed from the panel's right edge: pw = 17895 puts − at 17190, + at 16560, the combos at
  // 14520 and their labels at 13260.
  left(버튼배열[11], pw - 705);
  left(버튼배열[10], pw - 1335);
  left(cboReport, pw - 3375);
  left(rLabel8, pw - 4635);
  left(작성자, pw - 3375);
  left(rLabel5, pw - 4635);
  // spb follows sp's columns. sp1's rows take the shared grid row height (18 when none is set) and
  // sp's header height.
  MatchTotalsGridLayout(*sp, *spb);
  sp1->SetReDraw(false);
  sp1->SetRowHeightUnits(-1, gGridRowHeight > 0 ? gGridRowHeight : 18);
  sp1->SetRowHeight(0, sp->RowHeight(0));
  sp1->SetReDraw(true);
}

void frm운송현황::버튼배열_Click(int index) {
  switch (index) {
    case 0:
      // Starting a fresh search discards the condition search's conditions, so only the window's
      // inputs filter the list.
      searchConditions = {};
      조회("", "");
      하단조회();
      break;
    case 1: 인쇄(""); break;
    case 2: ExportListToCsv(); break;
    case 3: Unload(); break;
    case 4: transport::SettleFreightCharges(*this); break;
    case 5: OpenLayoutEditor(); break;
    case 6: MailListAsCsv(); break;
    case 7: FaxList(); break;
    case 8: transport::CancelSettlement(*this); break;
    case 9: MoveRecordsToDate(); break;
    case 10: AddLayout(); break;
    case 11: DeleteLayout(); break;
    case 12: OpenConditionSearch(); break;
    default: break;
  }
}

// ---- inputs ----

void frm운송현황::MonthChosen() {
  // The month text is parsed as its first day. Text that does not parse (such as an empty one)
  // leaves the period alone. The end is the day before the next month's first, so it is each
  // month's true last day.
  const QDate first = QDate::fromString(배차월->currentText() + "-01", "yyyy-MM-dd");
  if (!first.isValid()) return;
  fndEday[0]->SetValue(first);
  fndEday[1]->SetValue(first.addMonths(1).addDays(-1));
}

void frm운송현황::PeriodBounds(QString& from, QString& to) const {
  from = text::DateText(fndEday[0]->Value());
  to = text::DateText(fndEday[1]->Value());
  // With 월별 the bounds widen to whole months.
  if (!기간옵션[0]->isChecked()) transport::MonthPeriod(from, to);
}

void frm운송현황::LookupAsYouType() {
  if (noEvents) return;
  const QString t = compname->Text().trimmed();
  const transport::Statement s = transport::LookupStatement(view_, t);
  // An empty party text is passed as ALLCOMP; the list sits under the party box at the panel's
  // left edge.
  QString shown = t.isEmpty() ? QStringLiteral("ALLCOMP") : t;
  RunWithErrorRule([&] {
    ShowSearchList(shown, compname, lstCode, ui::Twips(SSPanel2->x()),
                   ui::Twips(SSPanel2->y() + compname->height()), ui::Twips(compname->width()), s.sql, s.params);
  });
}

void frm운송현황::LookupAll() {
  // Same list as the typed look-up, but always for every party of the view.
  const transport::Statement s = transport::LookupStatement(view_, "");
  QString shown = QStringLiteral("ALLCOMP");
  RunWithErrorRule([&] {
    ShowSearchList(shown, compname, lstCode, ui::Twips(SSPanel2->x()),
                   ui::Twips(SSPanel2->y() + compname->height()), ui::Twips(compname->width()), s.sql, s.params);
  });
}

void frm운송현황::PartyKeyDown(int& keyCode) {
  // Keys matter only while the look-up list is shown.
  if (!gSearchListShown) return;
  // Goes on only when SearchListKeyDown handled the key and keyCode is still Enter (13).
  // EnterToTab then moves on, and the list and totals are read again.
  if (!SearchListKeyDown(lstCode, keyCode, [this](const QString& t) { ChooseLookupRow(t); }) || keyCode != 13) return;
  EnterToTab(keyCode);
  ui::DoEvents();
  ui::DoEvents();
  조회("", "");
  하단조회();
}

void frm운송현황::ChooseLookupRow(const QString& text) {
  compname->SetText(text);
  // The whole text is selected, so typing replaces the chosen party.
  compname->MyText1->setSelection(0, text.length());
  HideSearchList(lstCode);
}

bool frm운송현황::PartyIsVehicle(const QString& party) const {
  // A party counts as a vehicle when 차량정보 has that 차량번호. A failed query counts as not a vehicle.
  return RunWithErrorRule<bool>(
      [&] { return !gCompanyDb->Query("select 차량번호 from 차량정보 where 차량번호 = ?", {party}).IsEOF(); }, false);
}

// ---- the list ----

void frm운송현황::조회(const QString&, const QString& sortCaption) {
  const QString party = compname->TextVal();
  if (isVisible()) {
    // Party views always ask for a party. The all view asks only when 전체거래처 is unchecked.
    const bool asks = transport::IsPartyView(view_) || (view_ == View::All && !chk전체->isChecked());
    if (asks && party.isEmpty()) {
      ui::MsgBox(QString::fromUtf8(ViewInfo().partyMissing), ui::vbQuestion, ui::kTitle);
      compname->MyText1->setFocus();
      return;
    }
  }
  // Reset before reading, so an empty, failed or layout-less read leaves a balance of 0.
  listBalance = 0;
  std::optional<GridColumnSums> sums;
  RunWithErrorRule([&] {
    const layouts::StoredLayout layout =
        transport::ViewLayout(QString::fromUtf8(ViewInfo().layoutKind), cboReport->currentText().trimmed());
    if (!layout.found) return;
    // The layout's order holds item numbers as text; column c shows item numbers[c-1].
    const QStringList items = layouts::ListEntries(layout.order);
    transport::ListFilter f;
    f.view = view_;
    PeriodBounds(f.from, f.to);
    if (작성자->currentIndex() > 0) f.writer = 작성자->currentText();
    f.party = party;
    f.partyIsVehicle = !party.isEmpty() && PartyIsVehicle(party);
    f.settled = 조회구분[1]->isChecked()   ? transport::ListFilter::Settled::Settled
                : 조회구분[2]->isChecked() ? transport::ListFilter::Settled::Open
                                           : transport::ListFilter::Settled::All;
    // Index 0 is the empty entry, so a quick field applies only above it.
    f.quickField = 간편조회->currentIndex() > 0 ? 간편조회->currentText() : QString();
    f.quickText = txtFind->TextVal();
    f.extraSql = searchConditions.sql;
    f.extraParams = searchConditions.params;
    f.sortCaption = sortCaption;
    f.sortDirection = sortDirection;
    std::vector<int> numbers;
    for (const QString& item : items) numbers.push_back(static_cast<int>(text::Val(item)));
    // Without a party nothing but the shown items is read of a record (a party's balance and settlement
    // read its other fields).
    if (view_ == View::All && party.isEmpty()) f.items = numbers;
    const transport::Statement s = transport::ListStatement(f);
    sp->SetMaxRows(0);
    sp->SetReDraw(false);
    // Restores drawing when the scope ends, even if a read step inside throws.
    struct Redraw {
      grid::Spread* g;
      ~Redraw() { g->SetReDraw(true); }
    } redraw{sp};
    db::Recordset rs = gCompanyDb->Query(s.sql, s.params);
    rs.SetForwardOnly();  // a row read into the grid is let go
    // Rows are sized to the record count before reading, and n counts them from 1.
    sp->SetMaxRows(rs.RecordCount());
    sums.emplace(*sp);
    const std::vector<int> columns = DispatchColumns(rs, f.items);
    const int keyColumn = db::ColumnOf(rs, QStringLiteral("일련번호"));
    for (int n = 1; !rs.IsEOF(); rs.MoveNext(), ++n) {
      LoadDispatchRow(rs, columns, row_);
      // Settlement and balance come from the record before BlankOtherSide sets the other side to
      // "0". For example, the sales side with 매출금액 1000 and 보관료 100 adds 900, while the other side
      // with 수수료 50 and 매입금액 800 adds −750.
      if (view_ != View::All) {
        const bool settled = transport::SettledForParty(row_, party);
        const DispatchRecord record = row_;
        transport::BlankOtherSide(row_, party);
        if (settled) sp->Block(1, n, sp->MaxCols(), n).BackColor(kSettledColor);
        if (!party.isEmpty()) listBalance += static_cast<double>(transport::BalanceShare(record, party));
      } else if (!party.isEmpty()) {
        listBalance += static_cast<double>(transport::BalanceShare(row_, party));
      }
      for (int c = 1; c <= static_cast<int>(numbers.size()); ++c) {
        const QString t = 배차추가항목(numbers[c - 1]);
        // "0" cells stay empty and are left out of the column sums.
        if (t == "0") continue;
        sp->SetText(c, n, t);
        sums->Add(c, t);
      }
      // Each row keeps its record's 일련번호 as the tag of its first cell.
      sp->SetCellTag(1, n, rs.Text(keyColumn));
    }
  });
  // Sums are written only once reading has begun; otherwise spb is summed from whatever sp holds.
  if (sums) sums->Write(*spb);
  else SumGridColumns(*sp, *spb);  // nothing read: the totals empty
  sp->setFocus();
}

void frm운송현황::하단조회() {
  // Emptied first, so without a party the totals stay empty. The brought-forward row leaves its
  // amount cell blank.
  sp1->SetMaxRows(0);
  const QString party = compname->TextVal();
  if (party.isEmpty()) return;
  QString from, to;
  PeriodBounds(from, to);
  sp1->SetReDraw(false);
  RunWithErrorRule([&] {
    const QList<transport::TotalsRow> rows = transport::PeriodTotals(*gCompanyDb, party, from, to);
    sp1->SetMaxRows(static_cast<int>(rows.size()));
    for (int r = 1; r <= rows.size(); ++r) {
      const transport::TotalsRow& row = rows[r - 1];
      sp1->SetText(1, r, row.date);
      sp1->SetText(2, r, row.text);
      if (row.hasAmount) sp1->SetText(3, r, QString::number(row.amount));
      sp1->SetText(4, r, QString::number(row.running));
    }
  });
  sp1->SetReDraw(true);
}

// ---- layouts ----

void frm운송현황::FillLayoutList(const QString& title) {
  const transport::ViewInfo& info = ViewInfo();
  const QString kind = QString::fromUtf8(info.layoutKind);
  // The titles listed are the user's own of the kind. If there are none, every user's titles are
  // listed, ordered by title then user, so a title of several users appears once per user. If
  // still none, the default title is listed.
  const QString remembered = ReadIni(kOptions, QString::fromUtf8(info.settingsKey), gSettingsPath);
  bool found = false;
  noEvents = true;
  cboReport->clear();
  RunWithErrorRule([&] {
    QStringList titles = layouts::LayoutTitles(*gCompanyDb, layouts::LayoutTable::출력폼, gLoginId, kind);
    if (titles.isEmpty())
      for (db::Recordset rs = gCompanyDb->Query("select 제목 from 출력폼 where 구분 = ? order by 제목, 사용자", {kind});
           !rs.IsEOF(); rs.MoveNext())
        titles << rs["제목"].text();
    if (titles.isEmpty()) titles << layouts::kDefaultTitle;
    found = titles.contains(remembered);
    cboReport->addItems(titles);
  });
  // A given title wins, then a remembered one that is listed. If the wanted title is missing, the
  // first entry is chosen; if listed twice, the last match.
  const QString wanted = !title.isEmpty() ? title : found ? remembered : QString();
  if (!wanted.isEmpty()) {
    int index = 0;
    for (int i = 0; i < cboReport->count(); ++i)
      if (cboReport->itemText(i) == wanted) index = i;
    cboReport->setCurrentIndex(index);
  } else {
    cboReport->setCurrentIndex(-1);
  }
  noEvents = false;
  // With nothing chosen, the move to 0 signals LayoutChosen; otherwise it is called directly, so
  // the columns are always rebuilt once.
  if (cboReport->currentText().isEmpty() && cboReport->count() > 0) cboReport->setCurrentIndex(0);
  else LayoutChosen();
}

void frm운송현황::LayoutChosen() {
  if (noEvents) return;
  const transport::ViewInfo& info = ViewInfo();
  const QString title = cboReport->currentText().trimmed();
  // The title is remembered even when empty.
  WriteIni(kOptions, QString::fromUtf8(info.settingsKey), title, gSettingsPath);
  sp->SetMaxRows(0);
  sp->SetMaxCols(0);
  // An empty title counts as built with no columns. A layout that is not found returns with sp
  // emptied and spb untouched.
  bool built = title.isEmpty();
  RunWithErrorRule([&] {
    if (title.isEmpty()) return;
    const QString kind = QString::fromUtf8(info.layoutKind);
    const layouts::StoredLayout layout = transport::ViewLayout(kind, title);
    if (!layout.found) return;
    SetUpGridColumns(layouts::ListEntries(layout.order), layouts::ListEntries(layout.widths));
    built = true;
  });
  if (!built) return;
  MatchTotalsGridLayout(*sp, *spb);
  // Old totals are cleared, and a shown window lists again in the new columns.
  for (int c = 1; c <= spb->MaxCols(); ++c) spb->SetText(c, 1, "");
  if (isVisible()) 조회("", "");
}

void frm운송현황::SetUpGridColumns(const QStringList& order, const QStringList& widths) {
  sp->SetReDraw(false);
  SetUpDispatchColumns(*sp, order, widths);
  sp->SetReDraw(true);
}

// Each width is followed by a comma: widths 8 and 12 give "8,12,".
QString frm운송현황::WidthList() const {
  QString widths;
  for (int c = 1; c <= sp->MaxCols(); ++c) widths += QString::number(sp->ColWidth(c)) + ",";
  return widths;
}

void frm운송현황::OpenLayoutEditor() {
  // The editor needs a title to work on.
  if (cboReport->currentText().trimmed().isEmpty()) {
    ui::MsgBox("출력양식이 입력되거나 선택되지 않았습니다.", ui::vbQuestion, ui::kTitle);
    cboReport->setFocus();
    return;
  }
  auto* editor = new pop양식변경();
  editor->Load();
  editor->txt작업대상폼->setText(QString::fromUtf8(ViewInfo().layoutKind));
  editor->txtsubject->setText(cboReport->currentText().trimmed());
  // The editor works on this window's own grid and list, whichever window of the view is held.
  editor->SetTarget(sp, &noEvents, cboReport);
  editor->Show(true);
  // Once Show returns, the layout list is refilled with the same title, which rebuilds the
  // columns.
  FillLayoutList(cboReport->currentText().trimmed());
}

void frm운송현황::AddLayout() {
  // The dialog writes the chosen title through the pointer; left empty, it means nothing was
  // added.
  선택된출력폼.clear();
  auto* dialog = new pop출력폼추가();
  dialog->출력폼구분 = QString::fromUtf8(ViewInfo().layoutKind);
  dialog->선택된출력폼 = &선택된출력폼;
  dialog->Show(true);
  if (선택된출력폼.isEmpty()) return;
  cboReport->addItem(선택된출력폼);
  // Choosing the new last entry rebuilds the grid before the editor opens on it.
  cboReport->setCurrentIndex(cboReport->count() - 1);
  OpenLayoutEditor();
}

void frm운송현황::DeleteLayout() {
  // DeleteChosenLayout returns the deleted title, or an empty one when nothing was deleted.
  // Refilling with a title no longer listed falls back to the first entry.
  const QString title = layouts::DeleteChosenLayout(cboReport, QString::fromUtf8(ViewInfo().layoutKind));
  if (title.isEmpty()) return;
  FillLayoutList(title);
  if (cboReport->count() > 0) cboReport->setCurrentIndex(0);
}

void frm운송현황::SaveColumnWidths() {
  const QString widths = WidthList();
  RunWithErrorRule([&] {
    // Only the current user's row is updated. A layout read from another user's row keeps its
    // widths in the database.
    gCompanyDb->Execute("update 출력폼 set 길이배열 = ? where 구분 = ? and 제목 = ? and 사용자 = ?",
                        {widths, QString::fromUtf8(ViewInfo().layoutKind), cboReport->currentText().trimmed(), gLoginId});
  });
  MatchTotalsGridLayout(*sp, *spb);
}

void frm운송현황::SaveLayoutFromGrid() {
  const QString widths = WidthList();
  QString order;
  // The order is rebuilt from the header captions in their current places, so a column move saves
  // as the new order.
  for (int c = 1; c <= sp->MaxCols(); ++c) order += QString::number(배차항목번호(sp->GetText(c, 0))) + ",";
  RunWithErrorRule([&] {
    layouts::SaveLayout(*gCompanyDb, layouts::LayoutTable::출력폼, gLoginId, QString::fromUtf8(ViewInfo().layoutKind),
                        cboReport->currentText(), order, widths);
  });
  // The sums are recomputed, as columns may have moved under them.
  SumGridColumns(*sp, *spb);
}
