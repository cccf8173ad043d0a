/*
 * Builds the broker's order entry screen in code: each control is placed in twips through ui::Px,
 * then wired to its handler, then coloured. Form_Load sets the start state (today's dates, empty
 * grids, the stored column layout) and lists the period. Form_Resize stretches the tab area and
 * the list to the window, and does nothing while gFormLoading is set. Three button arrays (버튼,
 * 버튼배열, cmdArr), each with its own index numbering, lead to the shared order operations, with the
 * save and delete rights checked first. The region list and the new-place panel belong to
 * RegionPicker, which is created in BuildOutside.
 */
#include "freight_entry/frm화물정보입력.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <utility>

#include "controls/OptionArray.h"
#include "controls/rButton.h"
#include "controls/rComboBox.h"
#include "controls/rLabel.h"
#include "controls/rTextBox.h"
#include "freight_entry/EntryScreenParts.h"
#include "freight_entry/RegionPicker.h"
#include "freight_entry/pop매출처별품목.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "shell/ClientArea.h"
#include "shell/Database.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shell/WebEngine.h"
#include "shell/frmMain.h"
#include "shell/Helpers.h"
#include "virtual_accounts/VirtualAccount.h"

// The panel builders of both order screens.
using namespace freight;

namespace {
// The key the save and delete rights are checked under in every click handler.
const ScreenRightsKey kScreen("frm화물정보입력");
const QColor kLightBlue(13, 192, 255);
const QColor kPink(255, 183, 255);
const QColor kGrey(192, 192, 192);

// Sets the window, base and button roles together, so a label, a box or a button takes the colour
// alike; without autofill the window colour would not be painted.
void Paint(QWidget* w, const QColor& background, const QColor& text = Qt::black) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, background);
  p.setColor(QPalette::Base, background);
  p.setColor(QPalette::Button, background);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Text, text);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}
}  // namespace

// The arrays are sized before the Build steps assign into them by index. The Build steps come
// before the wiring so that every control exists when it is connected, and the colours come last
// so they override the default palette.
frm화물정보입력::frm화물정보입력() : freight::OrderScreen(kScreen, QStringLiteral("오더등록"), QStringLiteral("화물정보입력")) {
  KeyPreview = true;
  resize(ui::Px(19995), ui::Px(13470));
  SSPanel7 = Panel(this, "SSPanel7", 0, 0, 18720, 10095);
  SSPanel4.resize(4);
  버튼.resize(10);
  버튼배열.resize(13);
  cmdArr.resize(5);
  rLabel7.resize(7);
  BuildCommandBar();
  BuildEntryPanel();
  BuildListArea();
  BuildTabArea();
  BuildOutside();
  WireEntryEvents();
  WireSharedListEvents();
  WireTabs();
  // Light yellow boxes, light cyan with the caret and grey when disabled, as the boxes that are always
  // disabled; the counts of held and cancelled orders white on green and red.
  ColourBoxes(this, kGreyedBoxColours);
  const QColor edit = kGreyedBoxColours.edit;
  for (rTextBox* b : {가상계좌잔액, 상차권역, 하차권역, 화물정보1}) b->SetColours({kGrey, edit, kGrey});
  // 상태판 indices follow the order of the counters made in BuildListArea.
  상태판[4]->SetColours({QColor(0, 128, 0), edit, kGrey});
  상태판[5]->SetColours({QColor(255, 0, 0), edit, kGrey});
  for (rTextBox* b : {상태판[4], 상태판[5]}) b->SetForeColor(Qt::white);
}

frm화물정보입력::~frm화물정보입력() = default;

void frm화물정보입력::BuildCommandBar() {
  struct B {
    int index;
    const char* caption;
    int left;
  };
  // Each index is the button's place in 버튼 and the case it reaches in 버튼_Click; the buttons stand
  // 990 twips apart.
  const B bar[] = {{0, "신규[F4]", 120},   {1, "저장[F2]", 1110}, {6, "배차취소", 2100},
                   {8, "화물복사", 3090}, {9, "화물취소", 4080}, {3, "닫기", 5070}};
  for (const B& b : bar) {
    버튼[b.index] = ImageButton(SSPanel7, Indexed("버튼", b.index), QString::fromUtf8(b.caption), b.left, 90, 945, 885);
    // The index is captured by value, so each button reports its own.
    connect(버튼[b.index], &QPushButton::clicked, this, [this, i = b.index] { 버튼_Click(i); });
  }
  rLabel7[6] = LabelAt(SSPanel7, "rLabel7(6)", "가상계좌잔액", 7620, 660, 1395, 345);
  가상계좌잔액 = Box(SSPanel7, "가상계좌잔액", 9060, 660, 1275, 345, ui::kTextAmount);
  // The balance is only shown, never typed; ShowVirtualAccountBalance fills it.
  가상계좌잔액->SetEnabled(false);
  // Connected in BuildListArea together with cmdArr 0 and 3.
  cmdArr[4] = ImageButton(SSPanel7, "cmdArr(4)", "    가상계좌내역", 10380, 660, 1605, 345);
}

void frm화물정보입력::BuildEntryPanel() {
  QFrame* p = SSPanel4[3] = Panel(SSPanel7, "SSPanel4(3)", 120, 1050, 11880, 3135);
  auto caption = [p](const QString& name, const QString& text, int l, int t, int w = 1395, int h = 345,
                     const QColor& c = kLightBlue) {
    rLabel* lb = LabelAt(p, name, text, l, t, w, h);
    Paint(lb, c);
    return lb;
  };
  // The order of creation is the tab order of the panel.
  caption("rLabel상차지", "상차지", 120, 120);
  상차권역 = Box(p, "상차권역", 1560, 120, 735, 345);
  상차지 = Box(p, "상차지", 2340, 120, 3555, 345);
  caption("rLabel하차지", "하차지", 120, 480);
  하차권역 = Box(p, "하차권역", 1560, 480, 735, 345);
  하차지 = Box(p, "하차지", 2340, 480, 3555, 345);
  // The province boxes cannot be typed into; a pick from the region list writes them.
  for (rTextBox* b : {상차권역, 하차권역}) b->SetEnabled(false);
  caption("rLabel운송료", "운송료", 120, 840, 1395, 345, kPink);
  후불 = Box(p, "후불", 1560, 840, 1425, 345, ui::kTextAmount);
  caption("rLabel수수료", "수수료", 3030, 840, 1395, 345, kPink);
  수수료 = Box(p, "수수료", 4470, 840, 1425, 345, ui::kTextAmount);

  caption("rLabel차량톤수", "차량톤수", 120, 1200);
  SSPanel8 = Panel(p, "SSPanel8", 1560, 1200, 10185, 345);
  톤수배열 = new OptionArray("톤수배열", this);
  for (const char* c : {"1t", "1.5t", "2.5t", "3.5t", "5t", "5t프러스", "5t축", "11t", "18t", "25t", "퀵"})
    톤수배열->Add(SSPanel8, QString::fromUtf8(c));
  SpreadOptions(톤수배열, 0, 10, 10185);
  caption("rLabel차종", "차종", 120, 1560);
  SSPanel10 = Panel(p, "SSPanel10", 1560, 1560, 10185, 345);
  차종배열 = new OptionArray("차종배열", this);
  for (const char* c : {"카고", "윙", "카/윙", "축", "탑", "호루", "리프트", "오토", "다마스", "라보"})
    차종배열->Add(SSPanel10, QString::fromUtf8(c));
  SpreadOptions(차종배열, 0, 9, 10185);
  caption("rLabel상하차", "상,하차", 120, 1920);
  SSPanel11 = Panel(p, "SSPanel11", 1560, 1920, 5805, 345);
  상하차배열 = new OptionArray("상하차배열", this);
  for (const char* c : {"지게차", "수작업", "호이스트", "크레인"}) 상하차배열->Add(SSPanel11, QString::fromUtf8(c));
  SpreadOptions(상하차배열, 0, 3, 5805);
  // White behind the option rows, so they stand out from the panel.
  for (QFrame* f : {SSPanel8, SSPanel10, SSPanel11}) freight::SetPanelColour(f, Qt::white);
  SSPanel1 = Panel(p, "SSPanel1", 7410, 1920, 4335, 345);
  적재구분 = new OptionArray("적재구분", this);
  for (const char* c : {"독차", "혼적", "왕복"}) 적재구분->Add(SSPanel1, QString::fromUtf8(c));
  SpreadOptions(적재구분, 0, 2, 4335);

  caption("rLabel화물정보", "화물정보", 120, 2280);
  화물정보1 = Box(p, "화물정보1", 1560, 2280, 4005, 345);
  화물정보1->SetEnabled(false);
  SSPanel6 = Panel(p, "SSPanel6", 5640, 2280, 1875, 375);
  결제구분 = new OptionArray("결제구분", this);
  결제구분->Add(SSPanel6, "인수");
  결제구분->Add(SSPanel6, "선/착");
  SpreadOptions(결제구분, 0, 1, 1875);
  메모 = Box(p, "메모", 7560, 2280, 4185, 345);

  caption("rLabel거래처명", "거래처명", 120, 2640);
  거래처명 = Box(p, "거래처명", 1560, 2640, 4005, 345);
  caption("rLabel입력자", "입력자", 5970, 2640);
  입력자 = Box(p, "입력자", 7410, 2640, 1395, 345);
  caption("rLabel연락처", "연락처", 8850, 2640);
  연락처 = Box(p, "연락처", 10290, 2640, 1455, 345);

  // The dates and times (the pickers are no tab stops).
  caption("rLabel상차일시", "상차일시", 5970, 120, 1395, 345);
  상차희망일 = Put(new ui::DTPicker("상차희망일", false, p), 7410, 120, 1725, 345);
  상차시각 = Combo(p, "상차시각", 9150, 120, 1365, 300);
  상차분 = Combo(p, "상차분", 10530, 120, 1215, 300);
  SSPanel2 = Panel(p, "SSPanel2", 7410, 465, 4365, 375);
  SSPanel2->setFrameShape(QFrame::NoFrame);
  당착구분 = new OptionArray("당착구분", this);
  for (const char* c : {"당착", "낼착", "후착"}) 당착구분->Add(SSPanel2, QString::fromUtf8(c));
  // The arrival options are laid out by hand, 1440 twips apart, instead of with SpreadOptions.
  for (int i = 0; i < 3; ++i) Put((*당착구분)[i], 1440 * i, 0, 1400, 345);
  caption("rLabel하차일시", "하차일시", 5970, 840, 1395, 345);
  하차희망일 = Put(new ui::DTPicker("하차희망일", true, p), 7410, 840, 1725, 345);
  하차시각 = Combo(p, "하차시각", 9150, 840, 1365, 300);
  하차분 = Combo(p, "하차분", 10530, 840, 1215, 300);
  for (ui::DTPicker* d : {상차희망일, 하차희망일}) d->setFocusPolicy(Qt::NoFocus);
  // Outside the visible part of the panel, as the design has it.
  하차기준 = Combo(p, "하차기준", 1620, 10755, 1545, 300);
  // These boxes stand without captions of their own.
  freight::SpeakTimeBoxes(상차시각, 상차분, QStringLiteral("상차"));
  freight::SpeakTimeBoxes(하차시각, 하차분, QStringLiteral("하차"));
  하차기준->setAccessibleName(QStringLiteral("하차 기준"));
  // Made hidden at the panel's corner.
  cmdArr[2] = ImageButton(p, "cmdArr(2)", "  삭제", 0, 0, 900, 345);
  cmdArr[2]->hide();
}

void frm화물정보입력::BuildListArea() {
  QWidget* p = SSPanel7;
  const char* counters[] = {"전체회원", "내회원", "화물오더", "배차완료", "미배차", "취소"};
  const int lefts[] = {6090, 7080, 8070, 9060, 10050, 11040};
  for (int i = 0; i < 6; ++i) {
    rLabel7[i] = LabelAt(p, Indexed("rLabel7", i), QString::fromUtf8(counters[i]), lefts[i], 4290, 975, 345);
    // Appended in the same order as counters, so 상태판[i] is the value under caption i.
    상태판 << Box(p, Indexed("상태판", i), lefts[i], 4650, 975, 345, ui::kTextAmount);
  }
  rLabel9 = LabelAt(p, "rLabel9", "조회기간", 120, 4650, 1215, 345);
  조회기간 = {Put(new ui::DTPicker("조회기간(0)", false, p), 1380, 4650, 1455, 345),
            Put(new ui::DTPicker("조회기간(1)", false, p), 3180, 4650, 1455, 345)};
  auto* tilde = Put(Named(new QLabel("~", p), "Label1(1)"), 2940, 4725, 135, 180);
  tilde->setAlignment(Qt::AlignCenter);
  cmdArr[0] = ImageButton(p, "cmdArr(0)", "    조회", 4680, 4650, 1245, 345);
  cmdArr[3] = ImageButton(p, "cmdArr(3)", "    표초기화", 17340, 4650, 1245, 345);
  BuildListGrids(p, 120, 5100, 18465, 4845, BuildListGrid);
  // Index 1 is connected with the map tab in BuildTabArea.
  for (int i : {0, 3, 4}) connect(cmdArr[i], &QPushButton::clicked, this, [this, i] { cmdArr_Click(i); });
  for (ui::DTPicker* d : 조회기간)
    d->Change = [this] {
      // A date change relists only once the screen is loaded and not while it is loading, so
      // setting the dates in Form_Load does not list once per picker; Form_Load lists once itself.
      if (IsLoaded() && !gFormLoading) 불러오기(false);
    };
  // The legend with the count captions lies below the main panel, which fills the window: it stays
  // hidden, and its captions are kept all the same.
  legend = Panel(this, "legend", 120, 10200, 9000, 330);
  legend->hide();
  struct Status {
    QLabel** label;
    const char* name;
    quint32 colour;
  };
  const Status statuses[] = {{&일반오더상태, "일반오더상태", 16711680},
                             {&배차완료상태, "배차완료상태", 0},
                             {&화물취소상태, "화물취소상태", 255},
                             {&오더보류상태, "오더보류상태", 32768},
                             {&전체오더상태, "전체오더상태", 8388736}};
  int x = 90;
  // Each swatch and its label take 1780 twips of the legend.
  for (const Status& s : statuses) {
    auto* box = Put(new QFrame(legend), x, 90, 180, 150);
    box->setAutoFillBackground(true);
    box->setPalette(QPalette(grid::VbColor(s.colour)));
    *s.label = Put(Named(new QLabel(legend), QString::fromUtf8(s.name)), x + 240, 15, 1500, 300);
    x += 1780;
  }
}

void frm화물정보입력::BuildTabArea() {
  SSTab1 = Put(Named(new QTabWidget(SSPanel7), "SSTab1"), 12090, 120, 6495, 4065);
  QWidget* map = Named(new QWidget(SSTab1), "SSTab1.tab(0)");
  QWidget* cid = Named(new QWidget(SSTab1), "SSTab1.tab(1)");
  SSTab1->addTab(map, QStringLiteral("지도"));
  SSTab1->addTab(cid, QStringLiteral("CID"));
  rLabel6 = LabelAt(map, "rLabel6", "검색어", 90, 90, 1395, 345);
  지도검색 = Box(map, "지도검색", 1530, 90, 3315, 345);
  지도검색->SetIMEMode(10);
  cmdArr[1] = ImageButton(map, "cmdArr(1)", "    조회", 4860, 90, 1245, 345);
  // The map is a web view from the engine library, loaded with the screen; an empty panel without it.
  if (web::Engine* engine = web::LoadEngine()) {
    const web::View view = engine->CreateView(map);
    지도 = view.widget;
    mapView_ = view.view;
  } else {
    지도 = new QWidget(map);
  }
  Put(Named(지도, "지도"), 90, 510, 6015, 3465);
  지도->setContextMenuPolicy(Qt::NoContextMenu);
  rLabel10 = LabelAt(cid, "rLabel10", "CID 수신목록", 90, 105, 4080, 420);
  Paint(rLabel10, QColor(255, 255, 61));
  통화수 = Box(cid, "통화수", 4230, 105, 690, 420);
  // The caller-id count starts at 100.
  통화수->SetText("100");
  버튼[4] = ImageButton(cid, "버튼(4)", "검색", 4950, 105, 1155, 420);
  sp1 = Put(Named(new grid::Spread(cid), "sp1"), 90, 555, 6015, 3390);
  sp1->SetMaxCols(5);
  sp1->SetMaxRows(0);
  const char* titles[] = {"수신시각", "수신번호", "업체명", "담당자", "메모"};
  for (int c = 1; c <= 5; ++c) sp1->SetText(c, 0, QString::fromUtf8(titles[c - 1]));
  // Hidden until TabChanged shows them for the caller-id tab.
  for (QWidget* w : std::initializer_list<QWidget*>{rLabel10, 통화수, 버튼[4]}) w->hide();
  connect(버튼[4], &QPushButton::clicked, this, [this] { 버튼_Click(4); });
  connect(cmdArr[1], &QPushButton::clicked, this, [this] { cmdArr_Click(1); });
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { TabChanged(tab); });
  // The map results lie over the map.
  aSp = Put(Named(new grid::Spread(SSPanel7), "aSp"), 2700, 6300, 5625, 2580);
  aSp->SetMaxCols(3);
  aSp->SetMaxRows(0);
  const char* aTitles[] = {"주소", "X좌표", "Y좌표"};
  for (int c = 1; c <= 3; ++c) aSp->SetText(c, 0, QString::fromUtf8(aTitles[c - 1]));
  aSp->hide();
}

void frm화물정보입력::BuildOutside() {
  일련번호 = Named(new QLineEdit(this), "일련번호");
  일련번호->hide();
  txtIME = Named(new QLineEdit(this), "txtIME");
  txtFocus = Named(new QLineEdit(this), "txtFocus");
  // Focus holders: one pixel, under the main panel.
  for (QLineEdit* e : {txtIME, txtFocus}) {
    // One pixel wide and lowered under the main panel, they can take the focus without being seen.
    e->setGeometry(0, 0, 1, 1);
    e->lower();
  }
  // Creates regions; its list and panel only get their places afterwards.
  BuildRegionPicker();
  Put(regions->noPanel, 6150, 6030, 4065, 3810);
  Put(regions->fSP, 10470, 6600, 5625, 2580);
  // Button 2 lies inside the new-place panel, button 4 on the screen itself; both start hidden.
  버튼배열[2] = Named(new rButton(regions->noPanel), "버튼배열(2)");
  버튼배열[2]->SetCaption(QStringLiteral("새로운 지역으로 등록"));
  Put(버튼배열[2], 240, 2820, 2205, 420);
  버튼배열[2]->hide();
  버튼배열[4] = Named(new rButton(this), "버튼배열(4)");
  버튼배열[4]->SetCaption(QStringLiteral("입력한 명칭 사용"));
  Put(버튼배열[4], 9300, 10200, 2000, 390);
  버튼배열[4]->hide();
  for (int i : {2, 4}) connect(버튼배열[i], &rButton::Click, this, [this, i] { 버튼배열_Click(i); });
}

// "상차지" for the loading place; any other value means the unloading place.
QString frm화물정보입력::RegionTarget() const { return regions->지역검색대상; }

// ---- start-up ----

void frm화물정보입력::Form_Load() {
  // While this is set, Form_Resize returns at once and the period pickers do not relist.
  gFormLoading = true;
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCentralDb.get(), "화물오더", {{"입력자", "입력자명"}});
  if (frmMain* main = frmMain::Instance()) {
    // The screen takes the size of the main window's client area.
    resize(main->ClientArea()->viewport()->size());
  }
  regions->fSP->SetMaxRows(0);
  sp->SetMaxRows(0);
  sp1->SetMaxRows(0);
  sp_org->SetMaxRows(0);
  SSTab1->setCurrentIndex(0);
  // Called directly because setCurrentIndex does not signal when the index stays 0, which it
  // already is after the first addTab.
  TabChanged(0);
  ::LoadGridLayout(*sp, layout_, ListFormats());
  // The two lists of the add panel line up with the place name under them.
  for (QWidget* w : std::initializer_list<QWidget*>{regions->권역, regions->시})
    w->move(regions->지역명->x(), w->y());
  regions->fSP->raise();
  const QDate today = sys::Today();
  // The period starts and ends today; 불러오기 below lists it.
  for (ui::DTPicker* d : 조회기간) d->SetValue(today);
  상차희망일->SetValue(today);
  하차희망일->SetValue(today);
  SetArrivalOptions();
  FillEntryLists();
  불러오기(false);
  ShowMapPage({}, {});
  ShowVirtualAccountBalance();
}

void frm화물정보입력::showEvent(QShowEvent* e) {
  OrderScreen::showEvent(e);
  // Its first showing puts the caret in the loading place, the first field of its tab order, wherever
  // the focus went while the screen was being placed.
  if (!std::exchange(shownOnce_, true)) 상차지->setFocus();
}

// ---- layout rule ----

void frm화물정보입력::Form_Resize() {
  if (gFormLoading) return;
  shell::FitFrameToClientArea(this);
  const int W = ui::Twips(width()), H = ui::Twips(height());
  // The main panel takes the whole window; the sizes below are counted in twips from W and H.
  SSPanel7->setGeometry(0, 0, width(), height());
  // A size that cannot be taken leaves the control as it was.
  auto setW = [](QWidget* w, int twips) {
    if (twips > 0) w->resize(ui::Px(twips), w->height());
  };
  auto setSize = [](QWidget* w, int tw, int th) {
    if (tw > 0 && th > 0) w->resize(ui::Px(tw), ui::Px(th));
  };
  auto setLeft = [](QWidget* w, int twips) { w->move(ui::Px(twips), w->y()); };
  // The tab area fills the width right of 12225 twips. For example, W = 20000 gives a tab of 7775
  // and a map of 7295 wide.
  setW(SSTab1, W - 12225);
  const int tabW = ui::Twips(SSTab1->width()), tabH = ui::Twips(SSTab1->height());
  setSize(지도, tabW - 480, tabH - 600);
  setSize(sp1, tabW - 480, tabH - 675);
  // The results take exactly the map's rectangle in SSPanel7's coordinates.
  aSp->setGeometry(QRect(지도->mapTo(SSPanel7, QPoint(0, 0)), 지도->size()));
  setW(지도검색, tabW - 3180);
  setLeft(cmdArr[1], tabW - 1635);
  setSize(sp, W - 255, H - 5250);
  setW(rLabel10, tabW - 2415);
  setLeft(통화수, tabW - 2265);
  setLeft(버튼[4], tabW - 1545);
  // The reset button stays right-aligned with the list's right edge.
  setLeft(cmdArr[3], ui::Twips(sp->x() + sp->width()) - ui::Twips(cmdArr[3]->width()));
  sp->SetReDraw(false);
  // -1 applies the height to every row; without a stored height the grid keeps its own.
  if (gGridRowHeight > 0) sp->SetRowHeightUnits(-1, gGridRowHeight);
  sp->SetReDraw(true);
  freight::FitColumnToGrid(*aSp, 380, 1, gGridRowHeight);
  freight::FitColumnToGrid(*sp1, 420, 3, gGridRowHeight);
}

void frm화물정보입력::TabChanged(int tab) {
  // Tab 0 is the map search, tab 1 the caller-id list; each shows only its own controls.
  for (QWidget* w : std::initializer_list<QWidget*>{rLabel6, 지도검색, cmdArr[1]}) w->setVisible(tab == 0);
  for (QWidget* w : std::initializer_list<QWidget*>{rLabel10, 통화수, 버튼[4]}) w->setVisible(tab == 1);
  // The search text is cleared on every switch; the focus is set only while the box can be seen.
  지도검색->SetText(QString());
  if (tab == 0 && 지도검색->isVisible()) 지도검색->setFocus();
}

// ---- commands ----

void frm화물정보입력::버튼_Click(int index) {
  switch (index) {
    // A command without its right does nothing, and the user is not told here.
    case 0: 신규(false, false); break;
    case 1: if (HasRight(kScreen, "저장")) SaveOrder(); break;
    case 2: regions->AddRegion(); break;
    case 3: Unload(); break;
    case 6: if (HasRight(kScreen, "삭제")) CancelDispatch(); break;
    case 8: if (HasRight(kScreen, "저장")) CopyOrder(); break;
    case 9: if (HasRight(kScreen, "삭제")) CancelOrder(); break;
    default: break;  // 4 "검색" of the caller-id tab does nothing
  }
}

void frm화물정보입력::버튼배열_Click(int index) {
  // This array numbers differently from 버튼: 3 relists, 7 closes, 11 opens the goods names and 12
  // resets the layout.
  switch (index) {
    case 0: 신규(false, false); break;
    case 1: if (HasRight(kScreen, "저장")) SaveOrder(); break;
    case 2: regions->AddRegion(); break;
    case 3: 불러오기(false); break;
    // "입력한 명칭 사용": takes the typed text as the place.
    case 4: regions->CheckRegion(); break;
    case 6: if (HasRight(kScreen, "삭제")) CancelDispatch(); break;
    case 7: Unload(); break;
    case 8: if (HasRight(kScreen, "저장")) CopyOrder(); break;
    case 9: if (HasRight(kScreen, "삭제")) CancelOrder(); break;
    case 11: if (HasRight(kScreen, "저장")) freight::ShowGoodsNames(); break;
    case 12: ResetGridLayout(); break;
    default: break;
  }
}

void frm화물정보입력::cmdArr_Click(int index) {
  switch (index) {
    case 0: 불러오기(false); break;
    // The map search runs only while the map tab is shown.
    case 1: if (SSTab1->currentIndex() == 0) SearchPlace(); break;
    case 3: ResetGridLayout(); break;
    case 4: OpenWithdrawal(); break;
    default: break;
  }
}

void frm화물정보입력::Escape() {
  // The region list and panel always close first. Open map results take the whole key, so a second
  // Escape is needed to send the focus back to a place field.
  regions->CloseAll();
  if (aSp->isVisible()) {
    aSp->hide();
    if (지도검색->isVisible()) 지도검색->setFocus();
    return;
  }
  (RegionTarget() == "상차지" ? 상차지 : 하차지)->setFocus();
}
