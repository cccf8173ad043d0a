/*
 * Builds and runs a frameless caller-id window: a title strip with minimize and close, a four-way
 * menu showing one of five same-sized content panels, three list grids (address book, call
 * history, text-message history) with their save buttons, a friend card that edits one
 * address-book row, and a date-filtered list of received calls whose columns stretch with the
 * window. The constructor builds every control; Form_Load then sets dates without triggering
 * reloads, shows the address book and loads it. The three list grids share MarkedRowsGrid: editing
 * a memo column tags the row, and a save writes only tagged rows in one transaction. The window is
 * moved by dragging its caption areas and resized by the corner grip Image1.
 */
#include "messaging/popCID큰창.h"

#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include "controls/OptionArray.h"
#include "controls/SkinButton.h"
#include "messaging/CidComposeStats.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/text/Phone.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MyText.h"
#include "platform/ui/Placing.h"
#include "shell/Browser.h"
#include "shell/CallerIdLink.h"
#include "shell/Database.h"
#include "shell/Formatting.h"
#include "shell/SharedState.h"
#include "shell/Updater.h"
#include "shell/frmMain.h"
#include "shell/Helpers.h"

using ui::Named;
using ui::Place;

namespace {

// Sizes in twips, turned into pixels by ui::Px where used: the main panel's size set in Form_Load,
// and the rectangle all five content panels share below the menu strip.
constexpr int kPanelWidth = 9610, kPanelHeight = 9615;
constexpr int kContentLeft = 30, kContentTop = 2640, kContentWidth = 9555, kContentHeight = 6945;
// Cell tag put in column 2 of a row once one of its marking columns is edited;
// MarkedRowsGrid::Marked tests for exactly this text.
const QString kMemoMark = QStringLiteral("메모");
// Grey colour and hint text together tell that cid번호입력 shows the hint rather than a typed number.
const QColor kPlaceholderGrey = grid::VbColor(0xC0C0C0);
const QString kPlaceholder = QStringLiteral("CID 번호입력");

// A number as the address book keys it: trimmed, without "-" and ")".
QString BookKey(const QString& shown) {
  // e.g. " 02)123-4567 " becomes "021234567"; a "(" is kept.
  QString key = shown.trimmed();
  return key.remove('-').remove(')');
}

void SetHeaders(grid::Spread* g, const QList<std::pair<const char*, double>>& cols) {
  // Columns are numbered from 1; row 0 holds the header captions, so SetMaxRows(0) leaves only the
  // header.
  g->SetMaxCols(cols.size());
  g->SetMaxRows(0);
  for (int c = 0; c < cols.size(); ++c) {
    g->SetText(c + 1, 0, QString::fromUtf8(cols[c].first));
    g->SetColWidthUnits(c + 1, cols[c].second);
  }
}

grid::Spread* ListGrid(QWidget* panel, const char* name, const QList<std::pair<const char*, double>>& cols) {
  auto* g = Named(new grid::Spread(panel), QString::fromUtf8(name));
  // All three list grids share one position inside their own panels.
  Place(g, 150, 660, 9255, 6135);
  SetHeaders(g, cols);
  return g;
}

controls::SkinButton* Button(QWidget* parent, int index, const char* caption, int left, int top, int width = 1215,
                             int height = 420) {
  // Named "버튼(n)" after the index that the 버튼 map stores it under.
  auto* b = Named(new controls::SkinButton(parent), QString("버튼(%1)").arg(index));
  b->setText(QString::fromUtf8(caption));
  Place(b, left, top, width, height);
  return b;
}

QFrame* Panel(QWidget* parent, const char* name) {
  auto* p = Named(new QFrame(parent), QString::fromUtf8(name));
  p->setFrameShape(QFrame::StyledPanel);
  return p;
}

}  // namespace

// ---- the shared behaviour of the three list grids ----

namespace messaging {

MarkedRowsGrid::MarkedRowsGrid(grid::Spread* g, QList<int> editCols, QList<int> markCols)
    : g_(g), editCols_(std::move(editCols)), markCols_(std::move(markCols)) {
  // A press on an editable column switches to normal mode so the cell can be edited; any other
  // column gets extended selection. Presses on the header row or column (below 1) change nothing.
  QObject::connect(g_, &grid::Spread::MouseDown, g_, [this](int, int, int x, int y) {
    const QPoint cell = g_->CellAtTwips(x, y);
    if (cell.y() < 1 || cell.x() < 1) return;
    g_->SetOperationMode(editCols_.contains(cell.x()) ? grid::OperationMode::Normal
                                                      : grid::OperationMode::ExtendedSelect);
  });
  // Only edits in markCols tag a row, and the tag always goes on column 2, whatever column was
  // edited.
  auto mark = [this](int col, int row) {
    if (row >= 1 && markCols_.contains(col)) g_->SetCellTag(2, row, kMemoMark);
  };
  QObject::connect(g_, &grid::Spread::EditChange, g_, mark);
  QObject::connect(g_, &grid::Spread::Change, g_, mark);
}

bool MarkedRowsGrid::Marked(int row) const { return g_->CellTag(2, row) == kMemoMark; }

bool MarkedRowsGrid::SaveMarked(const QString& question, const QString& update,
                                const std::function<QVariantList(int)>& values, const QString& done,
                                const QString& none) {
  // Returns false when the user answers no or the database work fails; true once the closing
  // message has shown.
  if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion, ui::kTitle) == ui::vbNo) return false;
  // An edit still open is part of what the user saves.
  g_->SetEditMode(false);
  // marked counts tagged rows; written counts those whose update touched at least one row.
  int marked = 0, written = 0;
  const bool ran = RunWithErrorRule([&] {
    if (!gCompanyDb) return;
    db::Transaction t(*gCompanyDb);
    for (int row = 1; row <= g_->MaxRows(); ++row) {
      if (!Marked(row)) continue;
      ++marked;
      written += gCompanyDb->Execute(update, values(row)) > 0 ? 1 : 0;
    }
    // Commit is reached only after every tagged row has been written.
    t.Commit();
  });
  if (!ran) return false;
  // The "none" message shows only when rows were tagged but no update matched, e.g. 3 tagged and 0
  // written; with nothing tagged, "done" shows.
  ui::MsgBox(marked > 0 && written == 0 ? none : done, ui::vbOKOnly, ui::kTitle);
  return true;
}

}  // namespace messaging

// ---- the window ----

popCID큰창::popCID큰창() : ui::Form("popCID큰창", QStringLiteral("CID 수신목록"), nullptr) {
  // Frameless: moving and resizing come from the event filter, not from a system frame.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  SSPanel = Panel(this, "SSPanel");
  // Starting size only; Form_Load resizes the panel to kPanelWidth × kPanelHeight and FitToPanel
  // makes the window follow it.
  SSPanel->setGeometry(0, 0, ui::Px(16875), ui::Px(11625));
  BuildTitleAndMenu();
  BuildListPanels();
  BuildFriendCard();
  BuildCallList();
  // Out of view behind the main panel: the data check box and the focus sink.
  ChkData = Named(new QCheckBox(QStringLiteral("자료보이기"), this), "ChkData");
  Place(ChkData, 15585, 12120, 1500, 300);
  hFocus = Named(new QLineEdit(this), "hFocus");
  Place(hFocus, 1260, 12000, 300, 300);
  ChkData->lower();
  hFocus->lower();
  connect(ChkData, &QCheckBox::clicked, this, [this] { ChkData_Click(); });
  // The composer and the statistics make the controls of their two panels themselves.
  auto* composeStats = new messaging::CidComposeStats({문자발송판넬, 문자실적판넬, hFocus, [this] { ShowStatsPanel(); }}, this);
  composeStats_ = composeStats;
  loadComposer = [composeStats] { composeStats->Load(); };
  runStatistics = [composeStats] { composeStats->RunStatistics(); };
}

popCID큰창::~popCID큰창() = default;

void popCID큰창::BuildTitleAndMenu() {
  SSPanel3 = Panel(SSPanel, "SSPanel3");
  Place(SSPanel3, 0, 0, kPanelWidth, 360);
  SSPanel3->setStyleSheet("QFrame#SSPanel3 { background: #1f4e99; }");
  Label1 = Named(new QLabel(QStringLiteral("CID 수신목록"), SSPanel3), "Label1");
  Label1->setStyleSheet("color: white; font-weight: bold;");
  Place(Label1, 120, 90, 3000, 240);
  Command1 = Named(new QPushButton(QStringLiteral("_"), SSPanel3), "Command1");
  Place(Command1, 9090, 60, 225, 225);
  Command3 = Named(new QPushButton(QStringLiteral("×"), SSPanel3), "Command3");
  Place(Command3, 9330, 60, 225, 225);
  connect(Command1, &QPushButton::clicked, this, [this] {
    hFocus->setFocus();
    showMinimized();
  });
  connect(Command3, &QPushButton::clicked, this, [this] { Unload(); });

  SSPanel4 = Panel(SSPanel, "SSPanel4");
  Place(SSPanel4, 30, 360, 9555, 2265);
  메뉴선택 = new OptionArray(QStringLiteral("메뉴선택"), this);
  const char* menus[] = {"주소록", "통화내역", "문자내역", "문자발송"};
  for (int i = 0; i < 4; ++i) {
    QRadioButton* o = 메뉴선택->Add(SSPanel4, QString::fromUtf8(menus[i]));
    o->setAccessibleName(o->objectName());
    // A graphical option: a face that stays pressed while chosen.
    o->setStyleSheet("QRadioButton { border: 1px solid #8fb3e8; border-radius: 6px; padding-left: 18px; }"
                     " QRadioButton::indicator { width: 0; height: 0; }"
                     " QRadioButton:checked { background: #cfe0fa; font-weight: bold; }");
    // Four options 1470 twips apart: the first at 150, the last at 150 + 1470×3 = 4560.
    Place(o, 150 + 1470 * i, 690, 1275, 1425);
  }
  // The handler gets the option index 0–3 in the order of menus[].
  메뉴선택->Click = [this](int i) { 메뉴선택_Click(i); };
  버튼[11] = Button(SSPanel4, 11, "       환경설정", 6090, 690, 1815, 675);
  버튼[12] = Button(SSPanel4, 12, "         문자전송실적", 6090, 1440, 1815, 675);
  버튼[13] = Button(SSPanel4, 13, "      LINK", 7980, 690, 1455, 675);
  버튼[14] = Button(SSPanel4, 14, "      도움말", 7980, 1440, 1455, 675);
}

void popCID큰창::BuildListPanels() {
  주소록판넬 = Panel(SSPanel, "주소록판넬");
  통화내역판넬 = Panel(SSPanel, "통화내역판넬");
  문자내역판넬 = Panel(SSPanel, "문자내역판넬");
  문자발송판넬 = Panel(SSPanel, "문자발송판넬");
  문자실적판넬 = Panel(SSPanel, "문자실적판넬");
  contentPanels_ = {주소록판넬, 통화내역판넬, 문자내역판넬, 문자발송판넬, 문자실적판넬};
  // All five panels share one rectangle; ShowOnly keeps just the chosen one visible.
  for (QFrame* p : contentPanels_) Place(p, kContentLeft, kContentTop, kContentWidth, kContentHeight);

  버튼[0] = Button(주소록판넬, 0, "    친구추가", 120, 120);
  버튼[1] = Button(주소록판넬, 1, "저장", 6840, 120);
  버튼[2] = Button(주소록판넬, 2, "    새로고침", 8160, 120);
  주소록 = ListGrid(주소록판넬, "주소록", {{"회사명", 26.87}, {"전화번호", 12.33}, {"메모", 31.37}});

  // Each period takes two consecutive fndEday slots: 0–1 on the call history, 2–3 on the message
  // history; LoadMessageHistory reads 2 and 3.
  auto period = [this](QFrame* panel, int first) {
    auto* l = new QLabel(QStringLiteral("조회기간"), panel);
    Place(l, 150, 210, 1100, 300);
    fndEday[first] = Named(new ui::DTPicker(QString("fndEday(%1)").arg(first), false, panel),
                           QString("fndEday(%1)").arg(first));
    Place(fndEday[first], 1350, 180, 1455, 330);
    auto* tilde = new QLabel(QStringLiteral("~"), panel);
    Place(tilde, 2850, 210, 150, 300);
    fndEday[first + 1] = Named(new ui::DTPicker(QString("fndEday(%1)").arg(first + 1), false, panel),
                               QString("fndEday(%1)").arg(first + 1));
    Place(fndEday[first + 1], 3030, 180, 1455, 330);
  };
  period(통화내역판넬, 0);
  버튼[15] = Button(통화내역판넬, 15, "    새로고침", 4560, 120);
  버튼[3] = Button(통화내역판넬, 3, "저장", 8130, 120);
  통화내역 = ListGrid(통화내역판넬, "통화내역",
                   {{"회사명", 18.25}, {"전화번호", 12.33}, {"통화일시", 16.62}, {"메모", 23.25}});

  period(문자내역판넬, 2);
  버튼[16] = Button(문자내역판넬, 16, "    새로고침", 4560, 120);
  버튼[4] = Button(문자내역판넬, 4, "저장", 8130, 120);
  문자내역 = ListGrid(문자내역판넬, "문자내역",
                   {{"회사명", 15.25}, {"전화번호", 12.33}, {"발송일시", 15.83}, {"성공", 4}, {"실패", 4},
                    {"대기", 4}, {"메모", 14.58}});

  // The address book both edits and marks company (1) and memo (3); the histories make column 1
  // and their memo editable but mark only the memo (4 or 7).
  bookGrid_ = std::make_unique<messaging::MarkedRowsGrid>(주소록, QList<int>{1, 3}, QList<int>{1, 3});
  callsGrid_ = std::make_unique<messaging::MarkedRowsGrid>(통화내역, QList<int>{1, 4}, QList<int>{4});
  messagesGrid_ = std::make_unique<messaging::MarkedRowsGrid>(문자내역, QList<int>{1, 7}, QList<int>{7});

  // Right-click on a number hands it to the main window's caller-id menu; a double-click opens the card.
  auto numberCols = [](grid::Spread* g, QList<int> cols) {
    return std::make_pair(g, cols);
  };
  // Number columns: column 2 in the address book, columns 2 and 3 in both histories; button 2 is
  // the right button.
  for (auto [g, cols] : {numberCols(주소록, {2}), numberCols(통화내역, {2, 3}), numberCols(문자내역, {2, 3})}) {
    connect(g, &grid::Spread::MouseDown, this, [this, g, cols](int button, int, int x, int y) {
      if (button != 2) return;
      const QPoint cell = g->CellAtTwips(x, y);
      if (cell.y() >= 1 && cols.contains(cell.x())) OfferNumber(g, cell.y());
    });
  }
  // Only the address book and the message history open the card on a double-click.
  for (grid::Spread* g : {주소록, 문자내역})
    connect(g, &grid::Spread::DblClick, this, [this, g](int, int row) {
      if (row >= 1) OpenFriendCard(g, row);
    });

  // Buttons 19 and 20 are connected in BuildFriendCard, after they exist.
  for (int i : {0, 1, 2, 3, 4, 11, 12, 13, 14, 15, 16})
    connect(버튼[i], &controls::SkinButton::Click, this, [this, i] { 버튼_Click(i); });
}

void popCID큰창::BuildFriendCard() {
  친구추가판넬 = Panel(SSPanel, "친구추가판넬");
  친구추가판넬->setAutoFillBackground(true);
  Place(친구추가판넬, 180, 3300, 4485, 5535);
  // names and fields are parallel: one index gives the label text, the input's object name and the
  // member the input is stored in; both need 14 entries for the loop.
  const char* names[] = {"회사명", "대표자명", "연락번호", "차량번호", "차종", "차량톤수", "활동상태",
                         "차고지", "주소", "우편번호", "이메일", "추천", "만난상황", "통화메모"};
  ui::MyText** fields[] = {&회사명, &대표자명, &연락번호, &차량번호, &차종, &차량톤수, &활동상태,
                           &차고지, &주소, &우편번호, &이메일, &추천, &만난상황, &통화메모};
  for (int i = 0; i < 14; ++i) {
    const QString name = QString::fromUtf8(names[i]);
    auto* label = Named(new QLabel(name, 친구추가판넬), name + "_라벨");
    // Rows 330 twips apart: the 14th sits at 120 + 330×13 = 4410, above the buttons at 4860.
    Place(label, 120, 120 + 330 * i, 1080, 300);
    auto* input = Named(new ui::MyText(친구추가판넬), name);
    Place(input, 1260, 120 + 330 * i, 3105, 300);
    input->SetIMEMode(10);
    *fields[i] = input;
    // The same 14 inputs in order, for ClearCard.
    cardInputs_[i] = input;
  }
  연락번호->SetTextType(ui::kTextPhone);
  우편번호->SetTextType(ui::kTextPostcode);
  우편번호->SetMaxlength(8);
  버튼[19] = Button(친구추가판넬, 19, "  등록", 1260, 4860, 1275, 465);
  버튼[20] = Button(친구추가판넬, 20, "  취소", 2610, 4860, 1275, 465);
  for (int i : {19, 20}) connect(버튼[i], &controls::SkinButton::Click, this, [this, i] { 버튼_Click(i); });
  친구추가판넬->hide();
}

void popCID큰창::BuildCallList() {
  SSPanel14 = Panel(SSPanel, "SSPanel14");
  Place(SSPanel14, 10020, 8550, 6690, 675);
  rLabel2 = Named(new QLabel(QStringLiteral("날짜"), SSPanel14), "rLabel2");
  Place(rLabel2, 120, 150, 1100, 300);
  날짜 = Named(new ui::DTPicker(QStringLiteral("날짜"), false, SSPanel14), "날짜");
  Place(날짜, 1350, 120, 1455, 420);
  cid번호입력 = Named(new ui::MyText(SSPanel14), "cid번호입력");
  cid번호입력->setAccessibleName(QStringLiteral("CID 번호"));  // its caption is the grey hint inside it
  Place(cid번호입력, 3000, 120, 2265, 420);
  btnRefresh = Named(new QPushButton(QStringLiteral("리프레시"), SSPanel14), "btnRefresh");
  Place(btnRefresh, 5340, 120, 1215, 420);
  sp = Named(new grid::Spread(SSPanel), "sp");
  Place(sp, 7650, 9810, 6690, 4395);
  SetHeaders(sp, {{"수신시각", 11.33}, {"전화번호", 14}, {"이름", 29.12}, {"비고1", 19.12}, {"비고2", 19.12},
                  {"비고3", 19.12}, {"완결", 5.5}});
  sp->SetOperationMode(grid::OperationMode::SingleSelect);
  // The corner grip: its mouse events go to eventFilter, which resizes SSPanel.
  Image1 = Named(new QLabel(QStringLiteral("◢"), SSPanel), "Image1");
  Place(Image1, 12780, 10980, 240, 240);
  Image1->setCursor(Qt::SizeFDiagCursor);
  Image1->installEventFilter(this);
  // A left press on any of these four areas starts a system window move through
  // StartDragIfCaption.
  for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(SSPanel),
                     static_cast<QWidget*>(SSPanel3), static_cast<QWidget*>(SSPanel14)})
    w->installEventFilter(this);
  // The call list drags the window only from its empty area: its rows stay selectable.
  connect(sp, &grid::Spread::MouseDown, this, [this](int button, int, int x, int y) {
    // Only a row below 0 counts as empty, so a press on the header row 0 or on a data row does not
    // move the window.
    if (button == 1 && sp->CellAtTwips(x, y).y() < 0 && windowHandle()) windowHandle()->startSystemMove();
  });
  connect(sp, &grid::Spread::DblClick, this, [this](int, int row) {
    if (row < 1) return;
    // Column 6 is MaxCols() − 1 of the seven columns, where SP_ADD writes the whole stored 수신번호.
    더블클릭번호 = sp->GetText(6, row).trimmed();
    // The dispatch screens a longer number would lead to are not part of this program.
    if (더블클릭번호.size() <= 12)
      ui::MsgBox(QStringLiteral("배차일보와 연결되지 않았습니다."), ui::vbOKOnly, ui::kTitle);
  });
  // settingDate_ holds the reload back while Form_Load sets the dates; a user's change reloads the
  // call list for the new date with no search.
  날짜->Change = [this] {
    if (!settingDate_) SP_ADD(QString(), QString());
  };

  // The placeholder stands in the box only while it is blank and without the focus.
  cid번호입력->SetForeColor(kPlaceholderGrey);
  cid번호입력->SetText(kPlaceholder);
  // The box is cleared only when it shows the hint in grey, so typed text equal to the hint (in
  // black) is kept.
  cid번호입력->GotFocus = [this] {
    if (cid번호입력->Text() == kPlaceholder && cid번호입력->ForeColor() == kPlaceholderGrey)
      cid번호입력->SetText(QString());
    cid번호입력->SetForeColor(Qt::black);
  };
  cid번호입력->LostFocus = [this] {
    if (cid번호입력->Text().trimmed().isEmpty()) {
      cid번호입력->SetForeColor(kPlaceholderGrey);
      cid번호입력->SetText(kPlaceholder);
    }
  };
  // Key code 13 is Enter.
  cid번호입력->KeyDown = [this](int& keyCode, int&) {
    if (keyCode == 13) CidInput_Enter();
  };
}

void popCID큰창::Form_Load() {
  // What the friend card takes fits the address book's columns, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "cid사용자리스트",
                      {{"회사명", "업체명"}, {"대표자명", "담당자"}, {"차량톤수", "톤수"}, {"연락번호", "수신번호"}});
  SSPanel->resize(ui::Px(kPanelWidth), ui::Px(kPanelHeight));
  FitToPanel();
  sp->SetRowHeightUnits(-1, 12);
  sp->SetMaxRows(0);
  {
    // With settingDate_ set, setting today does not load the call list, so it stays empty after
    // loading until the date changes or ChkData is checked.
    settingDate_ = true;
    const QDate today = sys::Now().date();
    날짜->SetValue(today);
    for (ui::DTPicker* d : fndEday) d->SetValue(today);
    settingDate_ = false;
  }
  HideCard();
  for (grid::Spread* g : {주소록, 통화내역, 문자내역}) g->SetMaxRows(0);
  ShowOnly(주소록판넬);
  메뉴선택->SetValue(0, true);
  // Called while the window is not yet visible, so 메뉴선택_Click does not move the focus.
  메뉴선택_Click(0);
  for (grid::Spread* g : {주소록, 통화내역, 문자내역}) g->SetOperationMode(grid::OperationMode::Normal);
  로딩중 = true;
  if (loadComposer) loadComposer();
  로딩중 = false;
  // The address book is the only list loaded at start; the message history loads when its menu
  // option is chosen.
  LoadAddressBook();
}

void popCID큰창::FitToPanel() { resize(SSPanel->size()); }

void popCID큰창::Form_Resize() {
  if (!SSPanel) return;
  FitToPanel();
  // e.g. a 10000-twip-wide panel gives a 9755 strip, the refresh button at 8375 and the number box
  // at 6035; negative widths clamp to 0.
  const int panelW = ui::Twips(SSPanel->width()), panelH = ui::Twips(SSPanel->height());
  const int stripW = std::max(0, panelW - 245);
  SSPanel14->resize(ui::Px(stripW), SSPanel14->height());
  sp->resize(SSPanel14->width(), ui::Px(std::max(0, panelH - 1680)));
  btnRefresh->move(ui::Px(stripW - 1380), btnRefresh->y());
  cid번호입력->move(ui::Px(stripW - 3720), cid번호입력->y());
  // The free width goes to the three remark columns in equal parts.
  const bool redraw = sp->ReDraw();
  // Redraw is switched off while widths change and then put back to its former state, not forced
  // on.
  sp->SetReDraw(false);
  int used = 0;
  for (int c = 0; c <= sp->MaxCols(); ++c) used += sp->ColWidth(c);
  // share = (grid width − all column widths from column 0 − 450) / 3; e.g. 6690 wide with 5790
  // used adds 150 to each of columns 4–6. When share is 0 or less no column changes, so columns
  // never shrink here.
  const int share = (ui::Twips(sp->width()) - used - 450) / 3;
  if (share > 0)
    for (int c : {4, 5, 6}) sp->SetColWidth(c, sp->ColWidth(c) + share);
  sp->SetRowHeightUnits(-1, 12);
  sp->SetReDraw(redraw);
}

void popCID큰창::LayoutAfterGrip() {
  const int w = ui::Twips(SSPanel->width()), h = ui::Twips(SSPanel->height());
  // The grip stays 285 and 315 twips in from the panel's bottom-right corner.
  Image1->move(ui::Px(w - 285), ui::Px(h - 315));
  sp->resize(ui::Px(std::max(0, w - 255)), ui::Px(std::max(0, h - 1680)));
  SSPanel14->resize(ui::Px(std::max(0, w - 255)), SSPanel14->height());
  SSPanel3->resize(SSPanel->width(), SSPanel3->height());
  // The close button keeps 285 twips from the strip's right edge; the minimize button does not
  // move.
  Command3->move(SSPanel3->width() - ui::Px(285), Command3->y());
  FitToPanel();
}

void popCID큰창::StartDragIfCaption(QObject* watched, QEvent* e) {
  // Only a left press on Label1, SSPanel, SSPanel3 or SSPanel14 starts a move; anything else
  // passes on.
  if (e->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return;
  if (watched != Label1 && watched != SSPanel && watched != SSPanel3 && watched != SSPanel14) return;
  if (windowHandle()) windowHandle()->startSystemMove();
}

bool popCID큰창::eventFilter(QObject* watched, QEvent* e) {
  // Press, move and release on the grip are consumed, so nothing else sees them; other events go
  // on to the caption check and then to ui::Form.
  if (watched == Image1) {
    auto* me = static_cast<QMouseEvent*>(e);
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        gripDragging_ = me->button() == Qt::LeftButton;
        return true;
      case QEvent::MouseMove:
        if (gripDragging_) {
          // The panel's bottom-right corner follows the pointer; a size below nothing is ignored.
          const QPoint p = Image1->mapTo(SSPanel, me->position().toPoint());
          if (p.x() > 0 && p.y() > 0) {
            SSPanel->resize(p.x(), p.y());
            LayoutAfterGrip();
          }
        }
        return true;
      case QEvent::MouseButtonRelease:
        gripDragging_ = false;
        return true;
      default:
        break;
    }
  }
  StartDragIfCaption(watched, e);
  return ui::Form::eventFilter(watched, e);
}

// ---- panels and buttons ----

void popCID큰창::ShowOnly(QFrame* panel) {
  // The card is raised afterwards so an open card stays above whichever panel is shown.
  for (QFrame* p : contentPanels_) p->setVisible(p == panel);
  친구추가판넬->raise();
}

void popCID큰창::ShowStatsPanel() {
  ShowOnly(문자실적판넬);
  // Every menu option is unchecked, as no option stands for the statistics panel.
  메뉴선택->ClearAll();
}

void popCID큰창::메뉴선택_Click(int index) {
  // Focus goes to the hidden sink only once the window shows.
  if (isVisible()) hFocus->setFocus();
  switch (index) {
    case 0: ShowOnly(주소록판넬); break;
    case 1: ShowOnly(통화내역판넬); break;  // the call history has no loader: its grid stays empty
    case 2:
      ShowOnly(문자내역판넬);
      // The message history reloads each time its option is chosen.
      LoadMessageHistory();
      break;
    case 3: ShowOnly(문자발송판넬); break;
    default: break;
  }
}

void popCID큰창::버튼_Click(int index) {
  switch (index) {
    case 0:
      // Button 0 toggles: an open card closes, otherwise an empty card opens with 현재번호 cleared,
      // which makes SaveFriendCard insert rather than update.
      if (친구추가판넬->isVisible()) {
        HideCard();
      } else {
        ClearCard();
        현재번호.clear();
        친구추가판넬->show();
        친구추가판넬->raise();
        회사명->setFocus();
      }
      break;
    case 1: SaveAddressBook(); break;
    case 2: LoadAddressBook(); break;
    case 3: SaveCallMemos(); break;
    case 4: SaveMessageMemos(); break;
    case 9: 개별번호추가(QString()); break;
    case 12:
      if (runStatistics) runStatistics();
      break;
    case 13: OpenUrlInBrowser(ServiceHomePage()); break;
    case 14: ui::MsgBox(QStringLiteral("준비중입니다."), ui::vbQuestion, ui::kTitle); break;
    case 16: LoadMessageHistory(); break;
    case 19: SaveFriendCard(); break;
    case 20: HideCard(); break;
    default: break;  // settings, the call-history reload and the composer's sending have no action
  }
}

// ---- call list ----

void popCID큰창::SP_ADD(const QString&, const QString& search) {
  // Painting pauses around the reload; the grid is emptied before the query, so a failed query
  // leaves it empty.
  setUpdatesEnabled(false);
  sp->SetMaxRows(0);
  RunWithErrorRule([&] {
    if (!gCompanyDb) return;
    QString sql = "select 일련번호, 수신시각, 수신번호, 업체명, 담당자, 메모 from cid번호리스트"
                  " where substr(수신시각, 1, 10) = ?";
    QVariantList params = {날짜->Value().toString("yyyy-MM-dd")};
    if (!search.isEmpty()) {
      sql += " and (업체명 like ? escape '\\' or 담당자 like ? escape '\\' or 메모 like ? escape '\\')";
      // The search goes through db::LikeEscape and is wrapped in % on both sides, so it matches
      // anywhere in company, contact or memo.
      const QString pattern = "%" + db::LikeEscape(search) + "%";
      params << pattern << pattern << pattern;
    }
    sql += " order by 수신시각 desc";
    for (db::Recordset rs = gCompanyDb->Query(sql, params); !rs.IsEOF(); rs.MoveNext()) {
      const int row = sp->MaxRows() + 1;
      sp->SetMaxRows(row);
      const QString stored = rs["수신번호"].text();
      // Only the last 11 characters of the time are shown.
      sp->SetText(1, row, rs["수신시각"].text().right(11));
      // The shown number is the stored 수신번호 up to its first ';', formatted by its length; the full
      // stored value goes to column 6 and the serial number to the last column.
      sp->SetText(2, row, text::FormatPhoneByLength(stored.section(';', 0, 0)));
      sp->SetText(3, row, rs["업체명"].text());
      sp->SetText(4, row, rs["담당자"].text());
      sp->SetText(5, row, rs["메모"].text());
      sp->SetText(sp->MaxCols() - 1, row, stored);
      sp->SetText(sp->MaxCols(), row, rs["일련번호"].text());
    }
  });
  setUpdatesEnabled(true);
}

void popCID큰창::ChkData_Click() {
  // Checked loads the list for the chosen date and captions "자료보이기"; unchecked empties it and
  // captions "자료감추기".
  if (ChkData->isChecked()) {
    SP_ADD(QString(), QString());
    ChkData->setText(QStringLiteral("자료보이기"));
  } else {
    sp->SetMaxRows(0);
    ChkData->setText(QStringLiteral("자료감추기"));
  }
}

void popCID큰창::CidInput_Enter() {
  // What the box holds is not a call: the main window is handed an empty one, as it always was.
  if (frmMain* main = frmMain::Instance()) main->CID목록추가(QString(), QString(), QString(), QString(), QString());
  // Then every listed row of the call list is tinted light green.
  if (sp->MaxRows() > 0) sp->Block(-1, 1, -1, sp->MaxRows()).BackColor(grid::VbColor(0xE0FFE0));
}

// ---- address book, call history, text-message history ----

void popCID큰창::LoadAddressBook() {
  주소록->SetReDraw(false);
  주소록->SetMaxRows(0);
  RunWithErrorRule([&] {
    if (!gCompanyDb) return;
    // Sorted by company, a missing one counted as '' and so first, then by number.
    for (db::Recordset rs = gCompanyDb->Query("select 업체명, 수신번호, 메모 from cid사용자리스트"
                                              " order by coalesce(업체명, ''), 수신번호");
         !rs.IsEOF(); rs.MoveNext()) {
      const int row = 주소록->MaxRows() + 1;
      주소록->SetMaxRows(row);
      주소록->SetText(1, row, rs["업체명"].text());
      주소록->SetText(2, row, FormatPhoneNumber(rs["수신번호"].text()));
      주소록->SetText(3, row, rs["메모"].text());
      // The stored number goes in column 1's tag for saves and the card, as column 2 shows it
      // formatted; the save mark sits on column 2, so the two tags never collide.
      주소록->SetCellTag(1, row, rs["수신번호"].text());
    }
  });
  주소록->SetReDraw(true);
}

void popCID큰창::SaveAddressBook() {
  bookGrid_->SaveMarked(
      QStringLiteral("저장하시겠습니까?"), "update cid사용자리스트 set 업체명 = ?, 메모 = ? where 수신번호 = ?",
      [this](int row) {
        return QVariantList{주소록->GetText(1, row).trimmed(), 주소록->GetText(3, row).trimmed(),
                            주소록->CellTag(1, row)};
      },
      QStringLiteral("저장하였습니다."), QStringLiteral("저장할 기록이 없습니다."));
}

void popCID큰창::SaveCallMemos() {
  callsGrid_->SaveMarked(
      QStringLiteral("메모를 저장하시겠습니까?"), "update cid번호리스트 set 메모 = ? where 일련번호 = ?",
      [this](int row) { return QVariantList{통화내역->GetText(4, row).trimmed(), 통화내역->CellTag(1, row)}; },
      QStringLiteral("메모를 저장하였습니다."), QStringLiteral("메모를 저장할 기록이 없습니다."));
}

void popCID큰창::LoadMessageHistory() {
  // Without a caller-id login the grid keeps what it showed before.
  if (!gCidLoggedIn) return;
  문자내역->SetMaxRows(0);
  문자내역->SetReDraw(false);
  RunWithErrorRule([&] {
    if (!gCompanyDb) return;
    // The range runs from 00:00 of the first date to 23:59 of the second, compared as text with
    // 수신시각.
    const QString from = fndEday[2]->Value().toString("yyyy-MM-dd") + " 00:00";
    const QString to = fndEday[3]->Value().toString("yyyy-MM-dd") + " 23:59";
    for (db::Recordset rs = gCompanyDb->Query(
             "select s.일련번호, s.수신시각, s.수신번호, s.메모, s.결과, coalesce(c.업체명, '') as 업체명"
             " from sms수발신내역 s left outer join cid사용자리스트 c on s.수신번호 = c.수신번호"
             " where s.수신시각 >= ? and s.수신시각 <= ?"
             " order by s.수신시각 desc, s.일련번호",
             {from, to});
         !rs.IsEOF(); rs.MoveNext()) {
      const int row = 문자내역->MaxRows() + 1;
      문자내역->SetMaxRows(row);
      문자내역->SetText(1, row, rs["업체명"].text());
      문자내역->SetText(2, row, FormatPhoneNumber(rs["수신번호"].text()));
      문자내역->SetText(3, row, rs["수신시각"].text());
      const QString result = rs["결과"].text().trimmed();
      // The result picks the column for "○": "발신" or "수신" → 4 (성공), "실패" → 5, "부재중" → 6 (대기); any
      // other result marks none.
      const int markCol = result == "발신" || result == "수신" ? 4 : result == "실패" ? 5 : result == "부재중" ? 6 : 0;
      if (markCol) 문자내역->SetText(markCol, row, QStringLiteral("○"));
      문자내역->SetText(7, row, rs["메모"].text());
      // The serial in column 1's tag is the key SaveMessageMemos updates by.
      문자내역->SetCellTag(1, row, rs["일련번호"].text());
    }
  });
  문자내역->SetReDraw(true);
}

void popCID큰창::SaveMessageMemos() {
  messagesGrid_->SaveMarked(
      QStringLiteral("메모를 저장하시겠습니까?"), "update sms수발신내역 set 메모 = ? where 일련번호 = ?",
      [this](int row) { return QVariantList{문자내역->GetText(7, row).trimmed(), 문자내역->CellTag(1, row)}; },
      QStringLiteral("메모를 저장하였습니다."), QStringLiteral("메모를 저장할 기록이 없습니다."));
}

void popCID큰창::OfferNumber(grid::Spread* g, int row) {
  frmMain* main = frmMain::Instance();
  // Nothing happens when the main window or its caller-id menu is absent.
  if (!main || !main->mnuCID확장) return;
  // The number is handed over before the menu pops up, so the menu's actions work on the clicked
  // row's number.
  main->팝업전화번호 = BookKey(g->GetText(2, row));
  main->mnuCID확장->popup(QCursor::pos());
}

// ---- friend card ----

void popCID큰창::ClearCard() {
  for (ui::MyText* t : cardInputs_) t->SetText(QString());
}

void popCID큰창::HideCard() {
  친구추가판넬->hide();
  현재번호.clear();
}

void popCID큰창::OpenFriendCard(grid::Spread* from, int row) {
  ClearCard();
  // An address-book row carries its stored key, which the shown number may have lost a "(" of.
  const QString tag = from == 주소록 ? from->CellTag(1, row) : QString();
  // With no tag, e.g. a message-history row, the key comes from the shown number through BookKey.
  현재번호 = tag.isEmpty() ? BookKey(from->GetText(2, row)) : tag;
  RunWithErrorRule([&] {
    if (!gCompanyDb) return;
    db::Recordset rs = gCompanyDb->Query("select * from cid사용자리스트 where 수신번호 = ?", {현재번호});
    // With no matching row the card opens with only the number filled; saving then adds it.
    if (rs.IsEOF()) return;
    const std::pair<ui::MyText*, const char*> columns[] = {
        {회사명, "업체명"}, {대표자명, "담당자"}, {차량번호, "차량번호"}, {차종, "차종"},   {차량톤수, "톤수"},
        {활동상태, "활동상태"}, {차고지, "차고지"}, {주소, "주소"},     {우편번호, "우편번호"}, {이메일, "이메일"},
        {추천, "추천"},     {만난상황, "만난상황"}, {통화메모, "메모"}};
    // Thirteen boxes come from columns; 연락번호 is filled from the key after the query.
    for (const auto& [input, column] : columns) input->SetText(rs[QString::fromUtf8(column)].text());
  });
  연락번호->SetText(현재번호);
  친구추가판넬->show();
  친구추가판넬->raise();
}

void popCID큰창::SaveFriendCard() {
  // Checks run in order: company, number, then CheckCallerIdNumber; the first failure shows its
  // message and focuses its box.
  if (회사명->TextVal().isEmpty()) {
    ui::MsgBox(QStringLiteral("회사명을 입력하세요."), ui::vbOKOnly, ui::kTitle);
    회사명->setFocus();
    return;
  }
  if (연락번호->TextVal().isEmpty()) {
    ui::MsgBox(QStringLiteral("연락번호를 입력하세요."), ui::vbOKOnly, ui::kTitle);
    연락번호->setFocus();
    return;
  }
  QString typedKey;
  if (const QString refused = CheckCallerIdNumber(연락번호->TextVal(), typedKey); !refused.isEmpty()) {
    ui::MsgBox(refused, ui::vbOKOnly, ui::kTitle);
    연락번호->setFocus();
    return;
  }
  // A card opened from a row has 현재번호 set and counts as a change; one opened by button 0 is a new
  // friend.
  const bool change = !현재번호.isEmpty();
  const QString question = change ? QStringLiteral("수정하여 저장하시겠습니까?") : QStringLiteral("친구추가 하시겠습니까?");
  if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion, ui::kTitle) == ui::vbNo) return;
  // fields follow the update's column order; the insert puts the number and a fixed '주선사' kind in
  // front. For a change the key stays 현재번호 even when 연락번호 was edited.
  const QVariantList fields = {회사명->TextVal(), 대표자명->TextVal(), 통화메모->TextVal(), 차량번호->TextVal(),
                               차종->TextVal(),   차량톤수->TextVal(), 활동상태->TextVal(), 차고지->TextVal(),
                               주소->TextVal(),   우편번호->Text(),    이메일->TextVal(),   추천->TextVal(),
                               만난상황->TextVal()};
  const char* insert =
      "insert into cid사용자리스트 (수신번호, 구분, 업체명, 담당자, 메모, 차량번호, 차종, 톤수, 활동상태, 차고지,"
      " 주소, 우편번호, 이메일, 추천, 만난상황) values (?, '주선사', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  // stored turns true only after the commit; without a company database the work returns early and
  // the card stays open.
  bool stored = false;
  const bool saved = RunWithErrorRule([&] {
    if (!gCompanyDb) return;
    db::Transaction t(*gCompanyDb);
    int written = 0;
    if (change)
      written = gCompanyDb->Execute(
          "update cid사용자리스트 set 업체명 = ?, 담당자 = ?, 메모 = ?, 차량번호 = ?, 차종 = ?, 톤수 = ?,"
          " 활동상태 = ?, 차고지 = ?, 주소 = ?, 우편번호 = ?, 이메일 = ?, 추천 = ?, 만난상황 = ? where 수신번호 = ?",
          fields + QVariantList{현재번호});
    // A number opened from the history that the book does not hold yet is added, not silently dropped.
    if (written == 0) gCompanyDb->Execute(insert, QVariantList{change ? 현재번호 : 연락번호->TextVal()} + fields);
    t.Commit();
    stored = true;
  });
  if (!saved || !stored) return;
  ClearCard();
  HideCard();
  LoadAddressBook();
}
