/*
 * Builds the shipper order entry screen in code, placing each control in twips on the main panel
 * SSPanel7, then prepares it on load and routes its buttons to the order actions. The constructor
 * sizes the indexed control arrays before the Build steps fill them by index, and the Wire steps
 * run last, once all controls exist. Form_Load fills the lists and dates, loads the orders, the
 * client memo and the day memo, then calls Form_Resize. Form_Resize stretches the tab area, the
 * list grid and the bottom row to the window and lays the place-result grid over the map. The
 * three tab pages share one strip above them, whose search row TabChanged shows per tab.
 */
#include "shipper_orders/frm화주오더등록.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDomNodeList>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/OptionArray.h"
#include "controls/rButton.h"
#include "controls/rComboBox.h"
#include "controls/rLabel.h"
#include "controls/rTextBox.h"
#include "freight_entry/EntryScreenParts.h"
#include "freight_entry/FreightOrder.h"
#include "freight_entry/RegionPicker.h"
#include "freight_entry/pop매출처별품목.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "shell/Database.h"
#include "shell/GridLayout.h"
#include "shell/Helpers.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shell/WebEngine.h"

namespace {

// The rights key checked by 버튼_Click; 버튼배열_Click checks rights under objectName() instead.
const ScreenRightsKey kScreen("frm화주오더등록");

// The panel builders of both order screens.
using namespace freight;

}  // namespace

frm화주오더등록::frm화주오더등록()
    : freight::OrderScreen(kScreen, QStringLiteral("화주오더등록"), QStringLiteral("화주오더등록양식")) {
  setWindowFlags(Qt::Window);
  KeyPreview = true;
  resize(ui::Px(19995), ui::Px(12990));
  // Form_Resize later stretches this panel to the whole window; the fixed size only holds until
  // then.
  SSPanel7 = Panel(this, "SSPanel7", 0, 0, 18720, 10095);
  SSPanel7->setPalette(QPalette(QColor(0xE4, 0xE8, 0xF0)));
  // These sizes must cover every index the Build steps assign: 버튼 goes up to 10, cmdArr up to 5
  // and 버튼배열 up to 4.
  SSPanel4.resize(4);
  버튼.resize(11);
  cmdArr.resize(6);
  버튼배열.resize(13);
  BuildCommandBar();
  BuildEntryPanel();
  BuildListArea();
  BuildTabArea();
  BuildStrip();
  BuildOutside();
  ColourBoxes(this);
  WireEntryEvents();
  WireListEvents();
  WireMapEvents();
}

frm화주오더등록::~frm화주오더등록() = default;

void frm화주오더등록::BuildCommandBar() {
  struct B {
    int index;
    const char* caption;
  };
  // Each index is the button's slot in 버튼 and the value 버튼_Click receives; buttons are 1380 twips
  // apart from x 120, so the sixth sits at 120 + 5 × 1380 = 7020.
  const B bar[] = {{0, "신규[F4]"}, {1, "저장[F2]"}, {8, "화물복사"}, {9, "화물취소"}, {5, "엑셀로"}, {3, "닫기"}};
  int x = 120;
  for (const B& b : bar) {
    버튼[b.index] = ImageButton(SSPanel7, Indexed("버튼", b.index), QString::fromUtf8(b.caption), x, 150, 1300, 600);
    x += 1380;
  }
  // Placed after the last visible button, at x 8400, and hidden, but it is still wired below.
  버튼[6] = ImageButton(SSPanel7, Indexed("버튼", 6), "배차취소", x, 150, 1300, 600);
  버튼[6]->hide();
  // Slots 4 and 10 are created and wired in BuildTabArea.
  for (int i : {0, 1, 3, 5, 6, 8, 9})
    connect(버튼[i], &QPushButton::clicked, this, [this, i] { 버튼_Click(i); });
}

void frm화주오더등록::BuildEntryPanel() {
  QFrame* p = SSPanel4[3] = Panel(SSPanel7, "SSPanel4(3)", 120, 1050, 11880, 4185);
  p->setPalette(QPalette(QColor(0xF4, 0xF6, 0xFA)));
  // L is the caption column, F the field column and H the control height; rows are 450 twips apart
  // from 90, so row 8 sits at 3690.
  const int L = 90, F = 1150, H = 360;
  auto row = [](int r) { return 90 + r * 450; };
  // Row 0: the client and the account.
  LabelAt(p, "rLabel거래처명", "거래처명", L, row(0), 1000);
  거래처명 = Box(p, "거래처명", F, row(0), 2300);
  거래처명->SetEnabled(false);
  LabelAt(p, "rLabel아이디", "아이디", 3600, row(0), 800);
  아이디 = Combo(p, "아이디", 4450, row(0), 1500);
  휴대폰 = Combo(p, "휴대폰", 6050, row(0), 1700);
  휴대폰->setAccessibleName(QStringLiteral("휴대폰 번호"));  // beside 아이디, without a caption of its own
  SSPanel6 = Panel(p, "SSPanel6", 7900, row(0), 2300, H);
  결제구분 = new OptionArray("결제구분", this);
  결제구분->Add(SSPanel6, "인수");
  결제구분->Add(SSPanel6, "선/착");
  SpreadOptions(결제구분, 0, 1, 2300);
  // Rows 1 and 2: the places, each with its province and address.
  auto placeRow = [&](int r, const QString& place, rTextBox*& province, rTextBox*& field, rTextBox*& address) {
    LabelAt(p, "rLabel" + place, place, L, row(r), 1000);
    // The province box is named from the place's first two characters: "상차지" gives "상차권역".
    province = Box(p, place.left(2) + "권역", F, row(r), 700);
    province->SetEnabled(false);
    field = Box(p, place, 1900, row(r), 2900);
    LabelAt(p, "rLabel" + place + "주소", place + " 주소", 4950, row(r), 1100);
    address = Box(p, place + "주소", 6100, row(r), 5650);
  };
  // Each call passes references to the member pointers, and placeRow assigns the three boxes it
  // builds to them.
  placeRow(1, QStringLiteral("상차지"), 상차권역, 상차지, 상차지주소);
  placeRow(2, QStringLiteral("하차지"), 하차권역, 하차지, 하차지주소);
  // Row 3: the requested dates and times and the arrival kind.
  LabelAt(p, "rLabel상차일시", "상차일시", L, row(3), 1000);
  상차희망일 = Put(new ui::DTPicker("상차희망일", false, p), F, row(3), 1500, H);
  상차시각 = Combo(p, "상차시각", 2700, row(3), 650);
  상차분 = Combo(p, "상차분", 3400, row(3), 650);
  LabelAt(p, "rLabel하차일시", "하차일시", 4150, row(3), 1000);
  하차희망일 = Put(new ui::DTPicker("하차희망일", true, p), 5200, row(3), 1750, H);
  하차시각 = Combo(p, "하차시각", 7000, row(3), 650);
  하차분 = Combo(p, "하차분", 7700, row(3), 650);
  하차기준 = Combo(p, "하차기준", 8400, row(3), 1000);
  // These boxes stand without captions of their own.
  freight::SpeakTimeBoxes(상차시각, 상차분, QStringLiteral("상차"));
  freight::SpeakTimeBoxes(하차시각, 하차분, QStringLiteral("하차"));
  하차기준->setAccessibleName(QStringLiteral("하차 기준"));
  SSPanel2 = Panel(p, "SSPanel2", 9450, row(3), 2300, H);
  당착구분 = new OptionArray("당착구분", this);
  for (const char* c : {"당착", "낼착", "후착"}) 당착구분->Add(SSPanel2, QString::fromUtf8(c));
  SpreadOptions(당착구분, 0, 2, 2300);
  // Row 4: tonnage in two panels.
  LabelAt(p, "rLabel차량톤수", "차량톤수", L, row(4), 1000);
  SSPanel9 = Panel(p, "SSPanel9", F, row(4), 7600, H);
  SSPanel8 = Panel(p, "SSPanel8", 8800, row(4), 2950, H);
  톤수배열 = new OptionArray("톤수배열", this);
  for (const char* c : {"1t", "1.5t", "2.5t", "3.5t", "5t", "5t프러스", "5t축", "11t", "18t", "25t", "츄레라"})
    톤수배열->Add(SSPanel9, QString::fromUtf8(c));
  for (const char* c : {"라보", "다마스", "오토", "로브이"}) 톤수배열->Add(SSPanel8, QString::fromUtf8(c));
  // The tonnage options span two panels: the first eleven are added to SSPanel9 and the last four
  // to SSPanel8, so indexes 0 to 10 and 11 to 14 are laid out across each panel's own width.
  SpreadOptions(톤수배열, 0, 10, 7600);
  SpreadOptions(톤수배열, 11, 14, 2950);
  // Row 5: vehicle type and load kind.
  LabelAt(p, "rLabel차종", "차종", L, row(5), 1000);
  SSPanel10 = Panel(p, "SSPanel10", F, row(5), 6200, H);
  차종배열 = new OptionArray("차종배열", this);
  for (const char* c : {"카고", "윙", "카/윙", "축", "탑", "호루", "리프트", "퀵"}) 차종배열->Add(SSPanel10, QString::fromUtf8(c));
  SpreadOptions(차종배열, 0, 7, 6200);
  SSPanel1 = Panel(p, "SSPanel1", 7450, row(5), 2400, H);
  적재구분 = new OptionArray("적재구분", this);
  for (const char* c : {"독차", "혼적", "왕복"}) 적재구분->Add(SSPanel1, QString::fromUtf8(c));
  SpreadOptions(적재구분, 0, 2, 2400);
  // Row 6: handling, weight, size, payment date.
  LabelAt(p, "rLabel상하차", "상,하차", L, row(6), 1000);
  SSPanel11 = Panel(p, "SSPanel11", F, row(6), 3400, H);
  상하차배열 = new OptionArray("상하차배열", this);
  for (const char* c : {"지게차", "수작업", "호이스트", "크레인"}) 상하차배열->Add(SSPanel11, QString::fromUtf8(c));
  SpreadOptions(상하차배열, 0, 3, 3400);
  LabelAt(p, "rLabel중량", "중량", 4650, row(6), 650);
  화물중량 = Box(p, "화물중량", 5350, row(6), 1100);
  LabelAt(p, "rLabel용적", "용적", 6550, row(6), 650);
  길이 = Box(p, "길이", 7250, row(6), 1100);
  LabelAt(p, "rLabel결제일", "결제일", 8450, row(6), 1000);
  결제일 = Put(new ui::DTPicker("결제일", true, p), 9500, row(6), 2250, H);
  // Row 7: goods and charges.
  LabelAt(p, "rLabel품목", "품목", L, row(7), 1000);
  품목 = Box(p, "품목", F, row(7), 2000);
  LabelAt(p, "rLabel운송료", "운송료", 3250, row(7), 900);
  후불 = Box(p, "후불", 4200, row(7), 1400, H, ui::kTextAmount);
  LabelAt(p, "rLabel선착불", "선/착불", 5700, row(7), 900);
  착불 = Box(p, "착불", 6650, row(7), 1400, H, ui::kTextAmount);
  LabelAt(p, "rLabel계산서발행일", "계산서발행일", 8150, row(7), 1300);
  계산서발행일 = Put(new ui::DTPicker("계산서발행일", true, p), 9500, row(7), 2250, H);
  // Row 8: the cargo summary and the memos.
  LabelAt(p, "rLabel화물정보", "화물정보", L, row(8), 1000);
  화물정보1 = Box(p, "화물정보1", F, row(8), 3900);
  화물정보1->SetEnabled(false);
  메모 = Box(p, "메모", 5100, row(8), 3250);
  LabelAt(p, "rLabel메모", "메모", 8450, row(8), 1000);
  메모2 = Box(p, "메모2", 9500, row(8), 2250);
  // Hidden: contact and the person entering.
  연락처 = Box(p, "연락처", F, row(8), 1000);
  연락처->hide();
  입력자 = Box(p, "입력자", F, row(8), 1000);
  입력자->hide();
  cmdArr[2] = ImageButton(p, "cmdArr(2)", "  삭제", 0, 0, 900, 360);
  cmdArr[2]->hide();
}

void frm화주오더등록::BuildListArea() {
  QWidget* p = SSPanel7;
  const int top = 5330;
  LabelAt(p, "rLabel조회기간", "조회기간", 120, top, 1000);
  조회기간 = {Put(new ui::DTPicker("조회기간(0)", false, p), 1150, top, 1450, 360),
            Put(new ui::DTPicker("조회기간(1)", false, p), 2800, top, 1450, 360)};
  // The tilde sits in the 200-twip gap between the first picker, ending at 2600, and the second,
  // starting at 2800.
  auto* tilde = Put(Named(new QLabel("~", p), "Label1(1)"), 2620, top, 160, 360);
  tilde->setAlignment(Qt::AlignCenter);
  rLabel8 = LabelAt(p, "rLabel8", "등록월", 4400, top, 800);
  auto* optPanel = Panel(p, "opt구분패널", 5250, top, 3300, 360);
  opt구분 = new OptionArray("opt구분", this);
  for (const char* c : {"전체", "완료", "취소", "오더"}) opt구분->Add(optPanel, QString::fromUtf8(c));
  SpreadOptions(opt구분, 0, 3, 3300);
  // "전체" is the selected filter when the screen opens.
  opt구분->SetValue(0, true);
  cmdArr[0] = ImageButton(p, "cmdArr(0)", "    조회", 8650, top - 30, 1250, 420);
  Label2 = Put(Named(new QLabel(QStringLiteral("베로탄 도르벤"), p), "Label2"), 10000, top, 1900, 360);
  Label2->setStyleSheet("color: #34507a; font-weight: bold;");
  // The status captions with their colour boxes.
  SSPanel4[0] = Panel(p, "SSPanel4(0)", 120, 5720, 9000, 330);
  struct Status {
    QLabel** label;
    const char* name;
    const char* caption;
    quint32 colour;
  };
  const Status statuses[] = {{&일반오더상태, "일반오더상태", "일반오더 ( )건", 16711680},
                             {&배차완료상태, "배차완료상태", "배차완료 ( )건", 0},
                             {&화물취소상태, "화물취소상태", "화물취소 ( )건", 255},
                             {&오더보류상태, "오더보류상태", "오더보류 ( )건", 32768},
                             {&전체오더상태, "전체오더상태", "전체오더 ( )건", 16711935}};
  // Each status puts a colour box at x and its caption 240 twips to the right, then moves 1780 on:
  // boxes at 90, 1870, 3650, 5430 and 7210, named Picture3 to Picture7.
  int x = 90;
  int picture = 3;
  for (const Status& s : statuses) {
    auto* box = Put(Named(new QFrame(SSPanel4[0]), QString("Picture%1").arg(picture++)), x, 90, 180, 150);
    box->setAutoFillBackground(true);
    box->setPalette(QPalette(grid::VbColor(s.colour)));
    *s.label = Put(Named(new QLabel(QString::fromUtf8(s.caption), SSPanel4[0]), QString::fromUtf8(s.name)), x + 240,
                   15, 1500, 300);
    x += 1780;
  }
  cmdArr[5] = ImageButton(p, "cmdArr(5)", "    계좌저장", 15500, 5680, 1500, 390);
  cmdArr[3] = ImageButton(p, "cmdArr(3)", "    표초기화", 17085, 5680, 1500, 390);
  // The list grid's columns are set up by BuildListGrid, passed in as the callback.
  BuildListGrids(p, 120, 6090, 18465, 3435, [this](grid::Spread& g) { BuildListGrid(g); });
  rLabel27 = LabelAt(p, "rLabel27", "운송료합계", 120, 9600, 1200);
  운송료합계 = Box(p, "운송료합계", 1350, 9600, 1800, 360, ui::kTextAmount);
  // cmdArr 1 and 4 are wired in BuildTabArea and BuildStrip.
  for (int i : {0, 3, 5})
    connect(cmdArr[i], &QPushButton::clicked, this, [this, i] { cmdArr_Click(i); });
}

void frm화주오더등록::BuildTabArea() {
  SSTab1 = Put(Named(new QTabWidget(SSPanel7), "SSTab1"), 12090, 120, 6495, 5115);
  // Every page gets a layout of its own; PlaceResultsOverMap depends on page 0 having one.
  QWidget* pages[3];
  const char* captions[] = {"지도", "CID", "메모"};
  for (int i = 0; i < 3; ++i) {
    pages[i] = Named(new QWidget(SSTab1), QString("SSTab1.tab(%1)").arg(i));
    SSTab1->addTab(pages[i], QString::fromUtf8(captions[i]));
    // Each page's one control fills it whatever size the tab takes, from the first showing on.
    auto* fill = new QVBoxLayout(pages[i]);
    fill->setContentsMargins(ui::Px(30), ui::Px(30), ui::Px(30), ui::Px(30));
  }
  // The map, the caller-id list and the client memo fill their pages; the search row of each tab sits
  // in the strip beside the tab captions and is shown with its tab.
  // The map is a web view from the browser engine's library, loaded with this first web view (an empty
  // panel when the library is missing).
  if (web::Engine* engine = web::LoadEngine()) {
    // The web view's widget fills the map page, and its view is kept in mapView_; without the
    // engine, 지도 is a plain widget, so later code must allow mapView_ to be unset.
    const web::View map = engine->CreateView(pages[0]);
    지도 = map.widget;
    mapView_ = map.view;
  } else {
    지도 = new QWidget(pages[0]);
  }
  Named(지도, "지도");
  지도->setContextMenuPolicy(Qt::NoContextMenu);
  pages[0]->layout()->addWidget(지도);
  sp1 = Named(new grid::Spread(pages[1]), "sp1");
  pages[1]->layout()->addWidget(sp1);
  // The caller-id popup writes a registered caller's company, contact and memo into columns 3 to 5.
  sp1->SetMaxCols(5);
  sp1->SetMaxRows(0);
  const char* sp1Titles[] = {"수신시각", "전화번호", "거래처", "담당자", "메모"};
  // Row 0 holds the column titles, columns 1 to 5.
  for (int c = 1; c <= 5; ++c) sp1->SetText(c, 0, QString::fromUtf8(sp1Titles[c - 1]));
  sp1->SetColWidthUnits(1, 12);
  sp1->SetColWidthUnits(2, 13);
  sp1->SetOperationMode(grid::OperationMode::ExtendedSelect);
  하루메모 = Named(new QPlainTextEdit(pages[2]), "하루메모");
  pages[2]->layout()->addWidget(하루메모);
  // The three search rows share x 2250 on the tab widget; TabChanged shows only the row of the
  // current tab.
  rLabel6 = LabelAt(SSTab1, "rLabel6", "검색어", 2250, 20, 750, 330);
  지도검색 = Box(SSTab1, "지도검색", 3050, 20, 1700, 330);
  cmdArr[1] = ImageButton(SSTab1, "cmdArr(1)", "    조회", 4860, 0, 1350, 370);
  rLabel10 = LabelAt(SSTab1, "rLabel10", "CID 수신목록", 2250, 20, 1900, 330);
  통화수 = Box(SSTab1, "통화수", 4230, 20, 650, 330);
  // 100 is the count shown at start.
  통화수->SetText("100");
  버튼[4] = ImageButton(SSTab1, "버튼(4)", "검색", 4950, 0, 1200, 370);
  rLabel30 = LabelAt(SSTab1, "rLabel30", "게시판", 2250, 20, 2600, 330);
  버튼[10] = ImageButton(SSTab1, "버튼(10)", "    저장", 4980, 0, 1200, 370);
  for (int i : {4, 10}) connect(버튼[i], &QPushButton::clicked, this, [this, i] { 버튼_Click(i); });
  connect(cmdArr[1], &QPushButton::clicked, this, [this] { cmdArr_Click(1); });
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { TabChanged(tab); });
  // The place results lie over the map.
  aSp = Named(new grid::Spread(SSPanel7), "aSp");
  aSp->SetMaxCols(3);
  aSp->SetMaxRows(0);
  aSp->SetColHeadersShow(false);
  aSp->SetRowHeadersShow(false);
  aSp->SetColWidthUnits(1, 29.12);
  aSp->SetColWidthUnits(2, 10);
  aSp->SetColWidthUnits(3, 10);
  aSp->SetOperationMode(grid::OperationMode::SingleSelect);
  aSp->hide();
}

void frm화주오더등록::BuildStrip() {
  QWidget* p = SSPanel7;
  const int top = 5330;
  // Ten slots: 0 to 5 hold the counter captions, 6 the balance, 7 to 9 the vehicle captions.
  rLabel7.resize(10);
  rLabel7[7] = LabelAt(p, "rLabel7(7)", "차량번호", 12090, top, 900);
  차량번호 = Box(p, "차량번호", 13000, top, 1300);
  rLabel7[8] = LabelAt(p, "rLabel7(8)", "차주연락처", 14400, top, 1000);
  차주연락처 = Box(p, "차주연락처", 15450, top, 1500);
  rLabel7[9] = LabelAt(p, "rLabel7(9)", "차량톤수", 17050, top, 900);
  차량톤수 = Box(p, "차량톤수", 17950, top, 650);
  // The vehicle fields only display values and cannot be typed into.
  for (rTextBox* b : {차량번호, 차주연락처, 차량톤수}) b->SetEnabled(false);
  // Hidden: the balance, the counters, the fee and the record date.
  rLabel7[6] = LabelAt(p, "rLabel7(6)", "가상계좌잔액", 12090, 5720, 1100);
  가상계좌잔액 = Box(p, "가상계좌잔액", 13250, 5720, 1500, 360, ui::kTextAmount);
  가상계좌잔액->SetEnabled(false);
  cmdArr[4] = ImageButton(p, "cmdArr(4)", "    가상계좌내역", 14800, 5680, 1500, 390);
  for (QWidget* w : std::initializer_list<QWidget*>{rLabel7[6], 가상계좌잔액, cmdArr[4]}) w->hide();
  connect(cmdArr[4], &QPushButton::clicked, this, [this] { cmdArr_Click(4); });
  const char* counters[] = {"전체회원", "내회원", "화물오더", "배차완료", "미배차", "취소"};
  for (int i = 0; i < 6; ++i) {
    // All six counters share one spot and stay hidden, as the balance row above does.
    rLabel7[i] = LabelAt(p, Indexed("rLabel7", i), QString::fromUtf8(counters[i]), 12090, 5720, 900);
    상태판 << Box(p, Indexed("상태판", i), 13000, 5720, 900, 360, ui::kTextAmount);
    rLabel7[i]->hide();
    상태판[i]->hide();
  }
  수수료 = Box(p, "수수료", 13000, 5720, 900, 360, ui::kTextAmount);
  수수료->hide();
  LabelAt(p, "rLabel17", "날짜", 12090, 5720, 900)->hide();
  날짜 = Put(new ui::DTPicker("날짜", false, p), 13000, 5720, 1500, 360);
  날짜->hide();
  배차월 = Combo(p, "배차월", 13000, 5720, 1200);
  배차월->hide();
}

void frm화주오더등록::BuildOutside() {
  일련번호 = Named(new QLineEdit(this), "일련번호");
  전표번호 = Named(new QLineEdit(this), "전표번호");
  txtIME = Named(new QLineEdit(this), "txtIME");
  txtFocus = Named(new QLineEdit(this), "txtFocus");
  // Never placed or shown; they only carry values.
  for (QLineEdit* e : {일련번호, 전표번호}) e->hide();
  // Focus holders: one pixel, under the main panel.
  for (QLineEdit* e : {txtIME, txtFocus}) {
    e->setGeometry(0, 0, 1, 1);
    e->lower();
  }
  lstCode = Named(new QListWidget(this), "lstCode");
  lstCode2 = Named(new QListWidget(this), "lstCode2");
  lstCode->hide();
  lstCode2->hide();
  SSPanel3 = Panel(this, "SSPanel3", 0, 0, 1600, 360);
  SSPanel5 = Panel(this, "SSPanel5", 0, 0, 1600, 360);
  상차오전오후 = new OptionArray("상차오전오후", this);
  하차오전오후 = new OptionArray("하차오전오후", this);
  for (const char* c : {"오전", "오후"}) {
    상차오전오후->Add(SSPanel3, QString::fromUtf8(c));
    하차오전오후->Add(SSPanel5, QString::fromUtf8(c));
  }
  SSPanel3->hide();
  SSPanel5->hide();
  버튼배열[4] = Named(new rButton(SSPanel7), "버튼배열(4)");
  버튼배열[4]->SetCaption(QStringLiteral("입력한 명칭 사용"));
  Put(버튼배열[4], 3300, 9600, 2000, 390);
  connect(버튼배열[4], &rButton::Click, this, [this] { 버튼배열_Click(4); });
  // Builds hidden typed boxes that serve as filters; a maxLength of 0 leaves the length unlimited.
  auto typed = [this](const char* name, int textType, int maxLength) {
    auto* f = Named(new ui::MyText(this), QString::fromUtf8(name));
    f->SetTextType(textType);
    if (maxLength > 0) f->SetMaxlength(maxLength);
    f->hide();
    return f;
  };
  전화번호필터 = typed("전화번호필터", ui::kTextPhone, 0);
  우편번호필터 = typed("우편번호필터", ui::kTextPostcode, 8);
  사업자번호필터 = typed("사업자번호필터", ui::kTextBusinessNumber, 13);
  Timer1 = new QTimer(this);
  // The timers are only given their intervals of 3 and 1 seconds here; nothing in this constructor
  // starts them.
  Timer1->setInterval(3000);
  Timer2 = new QTimer(this);
  Timer2->setInterval(1000);
  // The region list and the new-place panel, over the entry panel's container.
  BuildRegionPicker();
}

bool frm화주오더등록::Visible() const { return isVisible(); }

// ---- start-up ----

void frm화주오더등록::PlaceByTaskbar() {
  // The taskbar is what the screen's available area leaves out.
  QScreen* s = QGuiApplication::primaryScreen();
  // Without a primary screen the window keeps its geometry.
  if (!s) return;
  const QRect full = s->geometry();
  const QRect avail = s->availableGeometry();
  // Falls back to the whole screen when the available area is empty.
  setGeometry(avail.isEmpty() ? full : avail);
}

void frm화주오더등록::Form_Load() {
  // The painting stays frozen until the whole screen is prepared, on every way out.
  setUpdatesEnabled(false);
  // The destructor turns painting back on, so a step that throws still leaves the screen painting.
  struct Thaw {
    QWidget* w;
    ~Thaw() { w->setUpdatesEnabled(true); }
  } thaw{this};
  PlaceByTaskbar();
  gFormLoading = true;
  // Row height units used by Form_Resize for the list grid and for fitting aSp and sp1.
  rowHeight_ = 17;
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCentralDb.get(), "화물오더", {{"화물중량", "중량"}, {"입력자", "입력자명"}});
  // Defaults to the user's name; replaced by the company of the login id when 화주아이디 has a row for
  // it.
  clientName_ = gUserName;
  Rule([this] {
    db::Recordset rs = freight::Db(gCentralDb).Query("select 거래처명 from 화주아이디 where 화주아이디 = ?", {gLoginId});
    if (!rs.IsEOF()) clientName_ = rs["거래처명"].text();
  });
  // The grids are emptied before the saved list layout is loaded.
  regions->fSP->SetMaxRows(0);
  sp->SetMaxRows(0);
  sp1->SetMaxRows(0);
  날짜->SetValue(sys::Today());
  결제일->SetValue(sys::Today());
  계산서발행일->SetValue(sys::Today());
  결제일->SetNoDate();
  계산서발행일->SetNoDate();
  SSTab1->setCurrentIndex(0);
  // Called directly because setCurrentIndex(0) emits no currentChanged while page 0 is already
  // current, which it is after the first addTab.
  TabChanged(0);
  sp_org->SetMaxRows(0);
  ::LoadGridLayout(*sp, layout_, ListFormats());
  // Keeps the region list above the controls built after it.
  regions->fSP->raise();
  for (ui::DTPicker* d : 조회기간) d->SetValue(sys::Today());
  상차희망일->SetValue(sys::Today());
  하차희망일->SetValue(sys::Today());
  SyncArrivalKind();
  // FillEntryLists sets 하차희망일 again, to tomorrow, so the dates set just above are not what remains
  // after load.
  FillEntryLists();
  불러오기(false);
  ShowMapPage({}, {});
  ShowVirtualAccountBalance();
  거래처명->SetText(clientName_);
  Rule([this] {
        // The memo is looked up by the trimmed client name shown just above, so 거래처명 must be set
        // first.
        db::Recordset rs = freight::Db(gCompanyDb).Query("select 메모 from 거래처정보 where 거래처명 = ?", {거래처명->Text().trimmed()});
    if (!rs.IsEOF()) 하루메모->setPlainText(rs["메모"].text().trimmed());
  });
  Rule([this] {
    LookupPaymentOfLastOrder();
    LookupDayMemo();
  });
  // Runs last, after PlaceByTaskbar has given the final size, and still inside the frozen
  // painting; Thaw turns painting on again when Form_Load returns.
  Form_Resize();
}

void frm화주오더등록::FillEntryLists() {
  for (QComboBox* c : {상차시각, 하차시각}) freight::FillHourList(c, false);
  for (QComboBox* c : {상차분, 하차분}) freight::FillMinuteList(c);
  상차희망일->SetValue(sys::Today());
  하차희망일->SetValue(sys::Today().addDays(1));
  하차기준->addItems({QStringLiteral("당일착"), QStringLiteral("내일착")});
  // "내일착" is selected, matching the unloading date of tomorrow.
  하차기준->setCurrentIndex(1);
  const QStringList& provinces = freight::ProvinceList();
  // Each province is stored with its position in the list as its data.
  for (int i = 0; i < provinces.size(); ++i) regions->권역->AddItem(provinces[i], i);
  아이디->addItems({QString(), gLoginId});
  // The list holds a blank entry and the login id, and the id is selected; the phone list below
  // gets the same pair but nothing selected.
  아이디->setCurrentIndex(1);
  휴대폰->addItems({QString(), gUserPhone});
  휴대폰->setCurrentIndex(-1);
}

// ---- layout rules ----

void frm화주오더등록::Form_Resize() {
  const int W = ui::Twips(width()), H = ui::Twips(height());
  SSPanel7->setGeometry(0, 0, width(), height());
  // The tab takes the width right of x 12225, the tab's left of 12090 plus 135: a 19995-twip
  // window gives 7770; a narrower window keeps the tab's current width.
  const int tabW = W - 12225 >= 0 ? W - 12225 : ui::Twips(SSTab1->width());
  // Widths of zero or below are ignored, so a very narrow window leaves a control as it is.
  auto setW = [](QWidget* w, int twips) {
    if (twips > 0) w->resize(ui::Px(twips), w->height());
  };
  auto setLeft = [](QWidget* w, int twips) { w->move(ui::Px(twips), w->y()); };
  setW(SSTab1, tabW);
  // With tabW 7770 the box is 7770 − 3180 − 3050 + 1500 = 3040 twips wide and the button sits at
  // 6135.
  setW(지도검색, tabW - 3180 - 3050 + 1500);
  setLeft(cmdArr[1], tabW - 1635);
  // The list grid fills the window below its top, less 6660 twips of height and 255 of width; a
  // 12990-twip window gives 6330 twips of height. It is resized only when both values are
  // positive.
  const int spH = H - 6660, spW = W - 255;
  if (spH > 0 && spW > 0) sp->resize(ui::Px(spW), ui::Px(spH));
  setW(rLabel10, tabW - 2415 - 2250 + 150);
  setLeft(통화수, tabW - 2265);
  setLeft(버튼[4], tabW - 1545);
  for (QWidget* w : std::initializer_list<QWidget*>{rLabel27, 운송료합계, 버튼배열[4]})
    w->move(w->x(), ui::Px(H - 495));
  setW(rLabel30, tabW - 1620 - 2250 + 150);
  setLeft(버튼[10], tabW - 1515);
  // Right-aligned with the list grid's right edge, so it must come after the grid's resize;
  // cmdArr[5] then goes 1580 twips left of cmdArr[3]'s new position.
  setLeft(cmdArr[3], ui::Twips(sp->x() + sp->width()) - ui::Twips(cmdArr[3]->width()));
  setLeft(cmdArr[5], ui::Twips(cmdArr[3]->x()) - 1580);
  PlaceResultsOverMap();
  // Drawing is held off while the row height changes.
  sp->SetReDraw(false);
  sp->SetRowHeightUnits(-1, rowHeight_);
  sp->SetReDraw(true);
  freight::FitColumnToGrid(*aSp, 380, 1, rowHeight_);
  freight::FitColumnToGrid(*sp1, 420, 3, rowHeight_);
}

void frm화주오더등록::PlaceResultsOverMap() {
  // The tab lays its pages out when it is shown or resized, which may come after this screen's resize.
  if (QWidget* page = SSTab1->widget(0); page->layout()) page->layout()->activate();
  // The map's top-left is mapped into SSPanel7's coordinates, aSp's parent, so the grid covers the
  // map exactly.
  aSp->setGeometry(QRect(지도->mapTo(SSPanel7, QPoint(0, 0)), 지도->size()));
}

void frm화주오더등록::TabChanged(int tab) {
  const QList<QWidget*> mapRow{rLabel6, 지도검색, cmdArr[1]};
  const QList<QWidget*> cidRow{rLabel10, 통화수, 버튼[4]};
  const QList<QWidget*> memoRow{rLabel30, 버튼[10]};
  for (QWidget* w : mapRow) w->setVisible(tab == 0);
  for (QWidget* w : cidRow) w->setVisible(tab == 1);
  // Every tab other than 0 and 1, that is the memo tab, shows the memo row.
  for (QWidget* w : memoRow) w->setVisible(tab != 0 && tab != 1);
  // Raised so they stay above the tab pages they overlap.
  for (QWidget* w : mapRow + cidRow + memoRow) w->raise();
  // The search text is cleared on every tab change; focus goes to it only on the map tab, where it
  // is shown.
  지도검색->SetText(QString());
  if (지도검색->isVisible()) 지도검색->setFocus();
}

// ---- commands ----

void frm화주오더등록::버튼_Click(int index) {
  switch (index) {
    case 0:
      Rule([this] { 신규(false, false); });
      break;
    case 1:
      // Saving and copying need the screen's 저장 right; cancelling a dispatch or an order needs 삭제.
      if (HasRight(kScreen, "저장")) SaveOrder();
      break;
    case 2:
      regions->AddRegion();
      break;
    case 3:
      Unload();
      break;
    case 5:
      ExportOrders();
      break;
    case 6:
      if (HasRight(kScreen, "삭제")) CancelDispatch();
      break;
    case 8:
      if (HasRight(kScreen, "저장")) CopyOrder();
      break;
    case 9:
      if (HasRight(kScreen, "삭제")) CancelOrder();
      break;
    case 10:
      SaveClientMemo();
      break;
    default:
      break;
  }
}

void frm화주오더등록::버튼배열_Click(int index) {
  switch (index) {
    case 0:
      Rule([this] { 신규(false, false); });
      break;
    case 1:
      // Same actions as 버튼_Click, but the rights are looked up under the widget's objectName().
      if (HasRight(objectName(), "저장")) SaveOrder();
      break;
    case 2:
      regions->AddRegion();
      break;
    case 3:
      불러오기(false);
      break;
    case 4:
      regions->CheckRegion();
      break;
    case 6:
      if (HasRight(objectName(), "삭제")) CancelDispatch();
      break;
    case 7:
      Unload();
      break;
    case 8:
      if (HasRight(objectName(), "저장")) CopyOrder();
      break;
    case 9:
      if (HasRight(objectName(), "삭제")) CancelOrder();
      break;
    case 11:
      if (HasRight(objectName(), "저장")) OpenGoodsNames();
      break;
    case 12:
      ResetGridLayout();
      break;
    default:
      break;
  }
}

void frm화주오더등록::cmdArr_Click(int index) {
  switch (index) {
    case 0:
      불러오기(false);
      break;
    case 1:
      // A place search runs only while the map tab is current.
      if (SSTab1->currentIndex() == 0) SearchPlace();
      break;
    case 3:
      ResetGridLayout();
      break;
    case 4:
      OpenWithdrawal();
      break;
    case 5:
      SaveOwnerDetails();
      break;
    default:
      break;
  }
}

void frm화주오더등록::Escape() {
  // Open region popups close first; if place results are showing, Escape only hides them and
  // returns focus to the search box.
  regions->CloseAll();
  if (aSp->isVisible()) {
    aSp->hide();
    지도검색->setFocus();
    return;
  }
  // Otherwise focus goes back to the field the region picker serves.
  regions->TargetField()->setFocus();
}

void frm화주오더등록::OpenGoodsNames() { freight::ShowGoodsNames(); }
