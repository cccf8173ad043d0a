/*
 * Builds and drives the electronic tax-invoice screen: a top bar with the period, a customer-name
 * search and most action buttons, the invoice grid sp with a one-row totals grid spb under it, and
 * the service balance box. Every button goes through cmdArr_Click, which ignores clicks while
 * loading_ is set and refreshes the balance after immediate issue, the two cancels, undoing a
 * cancel request and the tax-office send. BuildGrid creates the grid's 58 columns in the order the
 * etax_col enum numbers them, so each enum value is that column's position. Form_Resize places
 * controls in twips from the right and bottom edges, and StretchColumns then spreads the spare
 * width over four text columns and re-centres the select-all box.
 */
#include "etax/frm전자세금계산서.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QMdiArea>
#include <QPointer>

#include "etax/popWeb.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Helpers.h"
#include "shell/Rights.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"

using ui::Named;
using ui::Place;
namespace col = etax_col;
using namespace etax_colour;

const ScreenRightsKey kEtaxRightsKey("frm전자세금계산서");

namespace {

// One action button: index is both its slot in cmdArr and the number cmdArr_Click dispatches on;
// onTopBar puts it on SSPanel4, otherwise on the background panel below the grid.
struct ButtonEntry {
  int index;
  const char* caption;
  // The caption is prefixed with this many spaces, so a value of 5 gives "     " followed by the
  // caption.
  int blanks;  // room for the button's picture
  const char* tip;
  bool onTopBar;
  // Initial placement in the units Place takes; Form_Resize later moves most buttons again.
  int left, top, width, height;
};

// Buttons 8 and 10 sit on the background under the grid and are re-placed by Form_Resize; button 5
// is also on the background but Form_Resize never moves it.
const ButtonEntry kButtons[] = {
    {0, "즉시발행-익일전송", 5, "초기설정에 따라 익일 오후2시에 자동전송되거나 즉시전송될 수 있습니다.", true, 7230, 600, 1995, 315},
    {1, "발행예정취소", 5, "상대방 확인여부 관계없이 취소 가능합니다.", true, 9255, 240, 1455, 315},
    {2, "즉시발행취소", 5, "초기설정이 익일 오후2시인 경우에 한해 취소기능이 제공됩니다.", true, 9255, 600, 1470, 315},
    {3, "닫기", 2, "", true, 17280, 240, 1095, 320},
    {4, "검 색", 4, "", true, 4680, 195, 1215, 735},
    {5, "취소요청취소", 5, "발행취소 요청한 내용을 취소할때", false, 0, 12000, 1455, 375},
    {6, "국세청 즉시전송", 5,
     "쉬프트키를 누르면서 국세청즉시전송을 누르면 발행상태와 관계없이 무조건 국세청으로 전송됩니다.", true, 13700, 240,
     1695, 315},
    {7, "삭제", 4, "", true, 12800, 240, 855, 315},
    {8, "잔액충전", 5, "상대방이 메일을 통해 승인한 이후에 취소할 경우", false, 12270, 9600, 1095, 375},
    {9, "바로빌 홈페이지", 6, "", true, 15435, 240, 1815, 320},
    {10, "문자전송내역", 5, "상대방이 메일을 통해 승인한 이후에 취소할 경우", false, 13440, 9600, 1575, 375},
    {11, "이메일 재전송", 6, "", true, 10800, 600, 1695, 315},
    {12, "발행예정-승인요청", 5,
     "발행예정은 상대방 승인 이후에도 국세청에 자동전송되지 않고 발행대기로 변경됩니다. 발행대기건은 즉시발행해야 "
     "국세청에 전송됩니다.",
     true, 7230, 240, 1995, 315},
};

// Creates a left-aligned, vertically centred label under the given object name and places it.
QLabel* AddLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height) {
  auto* l = Named(new QLabel(caption, parent), name);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Place(l, left, top, width, height);
  return l;
}

}  // namespace

frm전자세금계산서::frm전자세금계산서() : ui::Form("frm전자세금계산서", QStringLiteral("전자세금계산서")) {
  // The form is not deleted when it closes, so its controls, list and service objects survive a
  // reopening.
  setAttribute(Qt::WA_DeleteOnClose, false);
  BuildControls();
  BuildGrid();
}

frm전자세금계산서::~frm전자세금계산서() = default;

void frm전자세금계산서::BuildControls() {
  SSPanel7 = Named(new QFrame(this), "SSPanel7");
  Place(SSPanel7, 0, 0, 18765, 10200);
  SSPanel4 = Named(new QFrame(SSPanel7), "SSPanel4(2)");
  SSPanel4->setFrameShape(QFrame::StyledPanel);
  Place(SSPanel4, 120, 90, 18525, 1095);

  조회기간라벨 = AddLabel(SSPanel4, "MyLabel1(48)", "조회기간", 240, 240, 1095, 300);
  for (int i = 0; i < 2; ++i) {
    // Element 0 is the period's start and element 1 its end; both show dates as yyyy-MM-dd.
    fndEday[i] = new ui::DTPicker(QString("fndEday(%1)").arg(i), false, SSPanel4);
    Place(fndEday[i], i == 0 ? 1440 : 3120, 240, 1455, 330);
    fndEday[i]->edit()->setDisplayFormat("yyyy-MM-dd");
  }
  Label1 = AddLabel(SSPanel4, "Label1(1)", "~", 2940, 315, 135, 180);
  거래처라벨 = AddLabel(SSPanel4, "MyLabel1(7)", "거래처", 240, 615, 1095, 300);
  검색거래처 = Named(new ui::MyText(SSPanel4), "검색거래처");
  Place(검색거래처, 1440, 615, 3105, 300);
  검색거래처->SetIMEMode(10);
  검색거래처->SetBackColor(QColor(255, 255, 213));
  // The pop-up list for the name search belongs to the form rather than the top bar, so it can
  // hang below the bar over the grid; it stays hidden until the search shows it.
  lstCode = Named(new QListWidget(this), "lstCode");
  lstCode->hide();

  chk파일첨부 = Named(new QCheckBox(QStringLiteral("거래명세서 첨부"), SSPanel4), "chk파일첨부");
  QFont bold(QStringLiteral("굴림"), 9);
  bold.setBold(true);
  chk파일첨부->setFont(bold);
  chk파일첨부->setToolTip(QStringLiteral("전자세금계산서 발송시 거래명세서등을 파일형태로 첨부할수 있습니다."));
  Place(chk파일첨부, 10800, 300, 1815, 255);
  Label2 = AddLabel(SSPanel4, "Label2", QStringLiteral("* 표시는 전자세금계산서 발행대상에서 제외한 항목입니다."), 13620,
                    690, 4770, 180);

  for (const ButtonEntry& s : kButtons) {
    // Each button is named cmdArr(n) after its entry's index, whatever its position in the table.
    auto* b = Named(new rButton(s.onTopBar ? SSPanel4 : SSPanel7), QString("cmdArr(%1)").arg(s.index));
    b->InitProperties();
    b->SetCaption(QString(s.blanks, ' ') + QString::fromUtf8(s.caption));
    // An empty tip string means the button gets no tooltip.
    if (*s.tip) b->setToolTip(QString::fromUtf8(s.tip));
    Place(b, s.left, s.top, s.width, s.height);
    const int index = s.index;
    // The index is copied into the lambda so each button reports its own number to cmdArr_Click.
    connect(b, &rButton::Click, this, [this, index] { cmdArr_Click(index); });
    cmdArr[index] = b;
  }
  // Holding Shift while pressing the tax-office button asks for the forced send.
  connect(cmdArr[6], &rButton::MouseDown, this,
          [this](short&, short& shift, float&, float&) { forceNextSend_ = (shift & ui::vbShiftMask) != 0; });

  // sp is the invoice list; spb is a one-row grid just below it that StretchColumns keeps aligned
  // column for column with sp.
  sp = Named(new grid::Spread(SSPanel7), "sp");
  Place(sp, 120, 1230, 14925, 7875);
  spb = Named(new grid::Spread(SSPanel7), "spb");
  Place(spb, 120, 9090, 11565, 390);
  // Has no caption of its own; PlaceSelectAll moves it over the header cell of the check column.
  allCheck = Named(new QCheckBox(SSPanel7), "allCheck");
  allCheck->setAccessibleName(QStringLiteral("전체 선택"));  // over the check column's header, without a caption
  Place(allCheck, 720, 1350, 255, 255);
  충전잔액라벨 = AddLabel(SSPanel7, "MyLabel1(6)", "충전잔액", 8580, 9600, 1335, 300);
  txtMoney2 = Named(new ui::MyText(SSPanel7), "txtMoney2");
  Place(txtMoney2, 10020, 9600, 2160, 300);
  txtMoney2->SetTextType(ui::kTextAmount);
  txtMoney2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  txtMoney2->SetDisableColor(QColor(192, 192, 192));
  txtMoney2->SetEnabled(false);
  // Brings button 5 to the top of the background panel's stacking order, above siblings created
  // after it.
  cmdArr[5]->raise();

  setTabOrder(fndEday[0]->edit(), fndEday[1]->edit());
  setTabOrder(fndEday[1]->edit(), 검색거래처);
  setTabOrder(검색거래처, cmdArr[4]->isButton1());

  connect(allCheck, &QCheckBox::clicked, this, [this] { SelectAll(); });
  // Only clicks in the check column recolour the row; check boxes elsewhere are ignored.
  connect(sp, &grid::Spread::ButtonClicked, this, [this](int col, int row, int) {
    if (col == col::선택) RowTicked(row);
  });
  connect(sp, &grid::Spread::MouseDown, this, [this](int, int, int x, int y) { GridMouseDown(x, y); });
  connect(sp, &grid::Spread::DblClick, this, [this](int c, int r) { GridDblClick(c, r); });

  // Typing filters the list by the box's text; a click in an empty box lists every name instead.
  검색거래처->Change = [this] { SearchNames(false); };
  검색거래처->MouseDown = [this](int&, int&, float&, float&) {
    if (검색거래처->Text().isEmpty()) SearchNames(true);
  };
  검색거래처->KeyDown = [this](int& keyCode, int&) { SearchKeyDown(keyCode); };
  검색거래처->LostFocus = [this] { HideSearchList(lstCode); };
  // A mouse choice in the list is handled like pressing Enter; the key code goes in a variable
  // because SearchKeyDown takes it by reference.
  ConnectSearchListMouse(lstCode, this, [this] {
    int enter = 13;
    SearchKeyDown(enter);
  });
}

// Sets up 13 shown columns and then 45 hidden ones, 58 in all, matching etax_col.
void frm전자세금계산서::BuildGrid() {
  struct Shown {
    const char* header;
    double width;
    grid::HAlign align;
  };
  const Shown shown[] = {{" ", 3.0, grid::HAlign::Center},        {"날짜", 8.5, grid::HAlign::Center},
                         {"거래처명", 16.5, grid::HAlign::Left},   {"사업자명", 16.5, grid::HAlign::Left},
                         {"사업자번호", 11.58, grid::HAlign::Center}, {"담당자", 6.75, grid::HAlign::Left},
                         {"이메일", 13.75, grid::HAlign::Left},    {"품목", 15.0, grid::HAlign::Left},
                         {"공급가", 10.25, grid::HAlign::Right},   {"세액", 10.25, grid::HAlign::Right},
                         {"합계", 10.25, grid::HAlign::Right},     {"발생일자", 9.83, grid::HAlign::Center},
                         {"발행상태", 18.5, grid::HAlign::Left}};
  QStringList hidden = {"인쇄여부", "_주소", "_업종", "_업태", "_대표자명", "_사업자번호", "_전화번호", "_휴대폰번호"};
  // Group outer, number inner: _Item1 to _Item4 take columns 22 to 25 and _spec1 starts at 26, as
  // etax_col expects.
  for (const char* group : {"_Item", "_spec", "_cnt", "_price", "_money", "_vat"})
    for (int k = 1; k <= 4; ++k) hidden << QString::fromUtf8(group) + QString::number(k);
  hidden << "_영수청구" << "_비고" << "_공급자사업자번호" << "_공급자명" << "_공급자업태" << "_공급자종목" << "_공급자대표"
         << "_공급자주소" << "_Gubun" << "_거래처코드" << "_계약코드" << "_Num" << "_등록번호";

  // The list starts empty; sp_load fills it.
  sp->SetMaxCols(col::Count);
  sp->SetMaxRows(0);
  int c = 1;
  for (const Shown& s : shown) {
    sp->SetText(c, 0, QString::fromUtf8(s.header));
    sp->SetColWidthUnits(c, s.width);
    // The alignment is set for the whole column, so rows added later get it too.
    sp->Block(c, -1, c, -1).TypeHAlign(s.align);
    ++c;
  }
  for (const QString& h : hidden) {
    sp->SetText(c, 0, h);
    sp->SetColHidden(c, true);
    ++c;
  }
  sp->Block(col::선택, -1, col::선택, -1).CellType(grid::CellType::CheckBox).TypeVAlign(grid::VAlign::Center);
  // Columns 공급가 to 합계 show whole amounts with thousands separators.
  sp->Block(col::공급가, -1, col::합계, -1)
      .CellType(grid::CellType::Number)
      .TypeNumberSeparator(true)
      .TypeNumberDecimals(0);
  sp->Block(1, -1, col::Count, -1).BackColor(Qt::white).ForeColor(Qt::black);
  // The state columns 발생일자 to 인쇄여부 get a pale blue background and blue text over the white base
  // set just before.
  sp->Block(col::발생일자, -1, col::인쇄여부, -1).BackColor(kPaleBlue).ForeColor(QColor(0, 0, 255));
  // Row selection is the default; GridMouseDown switches to edit mode only while the check column
  // is clicked.
  sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
  sp->SetUserColResize(true);
  spb->SetMaxRows(1);
}

void frm전자세금계산서::Form_Load() {
  Form_Resize();
  const QDate today = sys::Today();
  // The default period runs from the first day of the current month to today.
  fndEday[0]->SetValue(QDate(today.year(), today.month(), 1));
  fndEday[1]->SetValue(today);
  sp->SetMaxRows(0);
  // The service objects are created even without a central database; linkStartDate_ is only read
  // when that database exists and has a row for the company, and otherwise keeps its value.
  RunWithErrorRule([this] {
    ti_ = std::make_unique<etax::BaroService_TI>();
    sms_ = std::make_unique<etax::BaroService_SMS>();
    if (!gCentralDb) return;
    db::Recordset rs = gCentralDb->Query("select 연동개시일자 from 거래처 where 회사아이디 = ?", {gCompanyId});
    if (!rs.IsEOF()) linkStartDate_ = rs["연동개시일자"].text().trimmed();
  });
}

void frm전자세금계산서::Form_Activate() {
  // Loads only an empty list, so coming back to the screen keeps the list as it was; the search
  // button reloads on demand.
  if (sp->MaxRows() == 0) sp_load();
}

void frm전자세금계산서::Form_Unload(int&) { HideSearchList(lstCode); }

// Makes the form fill the MDI area's viewport, then lays controls out against the right and bottom
// edges in twips.
void frm전자세금계산서::Form_Resize() {
  if (frmMain* main = frmMain::Instance()) {
    const QSize client = main->ClientArea()->viewport()->size();
    if (QWidget* frame = parentWidget(); frame && frame->size() != client) frame->resize(client);
    if (size() != client) resize(client);
  }
  SSPanel7->setGeometry(0, 0, width(), height());
  const int W = ScaleWidth(), H = ScaleHeight();
  // The arrangement subtracts fixed amounts: a window smaller than that keeps what was placed.
  if (W < 11295 + 255 || H < 2235 + 375) return;
  // Move a widget along one axis only, converting twips to pixels.
  auto left = [](QWidget* w, int twips) { w->move(ui::Px(twips), w->y()); };
  auto top = [](QWidget* w, int twips) { w->move(w->x(), ui::Px(twips)); };
  // The top bar and grid keep a 255-twip margin; with a client width of 18765 the bar becomes
  // 18510 twips wide.
  SSPanel4->resize(ui::Px(W - 255), SSPanel4->height());
  sp->resize(ui::Px(W - 255), ui::Px(H - 2235));
  spb->setGeometry(spb->x(), ui::Px(H - 1020), sp->width(), spb->height());
  top(충전잔액라벨, H - 460);
  top(txtMoney2, H - 460);
  top(cmdArr[8], H - 510);
  top(cmdArr[10], H - 510);
  // The bottom-row controls line up against the grid's right edge, read back in twips after the
  // resize above.
  const int spWidth = ui::Twips(sp->width());
  left(cmdArr[10], spWidth - 1485);
  left(cmdArr[8], spWidth - 2655);
  left(txtMoney2, spWidth - 4905);
  left(충전잔액라벨, spWidth - 6345);
  // Top-bar buttons line up against the bar's right edge: with B = 18510 the close button's left
  // edge is at 17265.
  const int B = ui::Twips(SSPanel4->width());
  left(cmdArr[3], B - 1245);
  left(cmdArr[9], B - 3090);
  left(cmdArr[6], B - 4825);
  left(cmdArr[7], B - 5725);
  left(chk파일첨부, B - 7725);
  // The attachment check box and the mail button share a left edge, one above the other, as do the
  // pairs below.
  left(cmdArr[11], B - 7725);
  left(cmdArr[1], B - 9270);
  left(cmdArr[2], B - 9270);
  left(cmdArr[12], B - 11295);
  left(cmdArr[0], B - 11295);
  left(Label2, B - 4905);
  StretchColumns();
}

// Spreads the grid's spare width over the customer, business, e-mail and item columns in equal
// quarters, keeping 501 twips free; a negative spare narrows them.
void frm전자세금계산서::StretchColumns() {
  sp->SetReDraw(false);
  // The header height is saved here and written back below, so setting the row height does not
  // change the header.
  const int headerHeight = sp->RowHeight(0);
  int sum = sp->RowHeadersShow() ? sp->ColWidth(0) : 0;
  for (int c = 1; c <= sp->MaxCols(); ++c)
    if (!sp->ColHidden(c)) sum += sp->ColWidth(c);
  // Example: a 15000-twip grid whose visible columns sum to 14000 leaves 499, so each of the four
  // columns grows by about 125.
  const double extra = ui::Twips(sp->width()) - sum - 501;
  for (int c : {col::거래처명, col::사업자명, col::이메일, col::품목})
    // A column narrowed below one character would vanish from the list.
    sp->SetColWidth(c, std::max(grid::kTwipsPerWidthUnit, int(std::lround(sp->ColWidth(c) + extra / 4))));
  // A global row height that is not positive falls back to 18.
  sp->SetRowHeightUnits(-1, gGridRowHeight > 0 ? gGridRowHeight : 18);
  sp->SetRowHeight(0, headerHeight);
  MatchTotalsGridLayout(*sp, *spb);
  // The totals row has nothing to tick.
  spb->Cell(col::선택, 1).CellType(grid::CellType::StaticText);
  sp->SetReDraw(true);
  // Runs after the column widths change, since they move the check column's header cell.
  PlaceSelectAll();
}

void frm전자세금계산서::PlaceSelectAll() {
  // Over the header cell of the check column, wherever the grid puts it.
  const QRect cell = sp->CellRect(col::선택, 0);
  // An empty rectangle means the header cell is not on screen; the box then stays where it was.
  if (cell.isEmpty()) return;
  // The cell's centre is in grid coordinates and is mapped to SSPanel7, the check box's parent,
  // before moving it.
  const QPoint centre = sp->mapTo(SSPanel7, cell.center());
  allCheck->move(centre - QPoint(allCheck->width() / 2, allCheck->height() / 2));
  allCheck->raise();
}

void frm전자세금계산서::cmdArr_Click(int index) {
  // While sp_load is running, events are processed but clicks on the buttons are dropped.
  if (loading_) return;
  switch (index) {
    // Cases that break go on to refresh the balance; cases that return leave it as it was.
    case 0: IssueSelectedNow(); break;
    case 1: CancelPreIssue(); break;
    case 2: CancelIssue(); break;
    case 3: Unload(); return;
    case 4: sp_load(); return;
    case 5: UndoCancelRequest(); break;
    case 6: SendSelectedToNTS(); break;
    case 7: DeleteSelected(); return;
    case 8: OpenCashCharge(); return;
    case 9: OpenServiceSite(); return;
    case 10: OpenSmsHistory(); return;
    case 11: ResendSelectedMail(); return;
    case 12: PreIssueSelected(); return;
    default: return;
  }
  ShowServiceBalance();
}

bool frm전자세금계산서::RequireMembership() {
  // The company counts as a member whenever a service business number is set.
  if (!gBaroCorpNum.isEmpty()) return true;
  ui::MsgBox(QStringLiteral("바로빌 서비스에 가입되어있지 않습니다."), ui::vbQuestion);
  return false;
}

void frm전자세금계산서::ShowServiceBalance() {
  if (!RequireMembership()) return;
  RunWithErrorRule([this] {
    const double balance = ti_->GetBalanceCostAmount(etax::BaroCertKey(), gBaroCorpNum);
    // A negative answer is the service's error code: the box keeps what it showed.
    if (balance >= 0) txtMoney2->SetText(QString::number(balance, 'f', balance == std::floor(balance) ? 0 : 2));
  });
}

// Counts rows whose check cell reads "1" after trimming, but only reports whether there is at
// least one; the active cell ends on the last row.
bool frm전자세금계산서::CountCheckedRows() {
  int count = 0;
  for (int r = 1; r <= sp->MaxRows(); ++r) {
    sp->SetRow(r);
    sp->SetCol(col::선택);
    if (sp->GetText(col::선택, r).trimmed() == "1") ++count;
  }
  return count >= 1;
}

void frm전자세금계산서::SelectAll() {
  sp->SetReDraw(false);
  const QString value = allCheck->isChecked() ? "1" : "0";
  for (int r = 1; r <= sp->MaxRows(); ++r)
    if (sp->Format(col::선택, r).cellType == grid::CellType::CheckBox) sp->SetText(col::선택, r, value);
  sp->SetReDraw(true);
}

void frm전자세금계산서::RowTicked(int row) {
  if (row < 1 || row > sp->MaxRows()) return;
  sp->SetRow(row);
  sp->SetCol(col::선택);
  // A ticked row turns kTicked from end to end; an unticked one goes back to white with pale blue
  // from 세액 to 발생일자, and turns entirely kUnregistered when it has no management key.
  if (sp->GetText(col::선택, row) == "1") {
    sp->Block(1, row, col::Count, row).BackColor(kTicked);
  } else {
    sp->Block(1, row, col::Count, row).BackColor(Qt::white);
    sp->Block(col::세액, row, col::발생일자, row).BackColor(kPaleBlue);
    if (sp->GetText(col::등록번호, row).trimmed().isEmpty())
      sp->Block(1, row, col::Count, row).BackColor(kUnregistered);
  }
  // Clears any block selection left by the click.
  sp->ClearSelection();
}

void frm전자세금계산서::GridMouseDown(int x, int y) {
  const QPoint cell = sp->CellAtTwips(x, y);
  // A press in the check column switches to normal mode with editing, so the click toggles the
  // box; anywhere else returns to row selection and parks the active cell on the check column's
  // header.
  if (cell.x() == col::선택) {
    sp->SetOperationMode(grid::OperationMode::Normal);
    sp->SetEditMode(true);
  } else {
    sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
    sp->SetEditMode(false);
    sp->SetActiveCell(col::선택, 0);
  }
}

void frm전자세금계산서::GridDblClick(int column, int row) {
  if (row < 1 || row > sp->MaxRows()) return;
  const QString key = sp->GetText(col::등록번호, row).trimmed();
  // The columns before the tax amount would hand the row to screens this program does not have.
  if (column < col::세액) return;
  if (!HasRight(kEtaxRightsKey, QStringLiteral("출력"))) return;
  // Only a member has print views at the service; an unregistered invoice has none.
  if (!RequireMembership() || key.isEmpty()) return;
  // Captures by reference, which is fine because the lambda runs before the method returns.
  RunWithErrorRule([&] {
    const QString address = ti_->GetTaxInvoicePrintURL(etax::BaroCertKey(), gBaroCorpNum, key, gBaroUserId,
                                                       gBaroPassword);
    ShowServicePage(QStringLiteral("세금계산서 보기"), address);
  });
}

// ---- the name search ----

void frm전자세금계산서::SearchNames(bool wholeList) {
  // Without a company database there is nothing to search.
  if (!gCompanyDb) return;
  const QString t = wholeList ? QString() : 검색거래처->Text().trimmed();
  // The names come from customers and vehicle numbers together, sorted; an empty term matches
  // every row through 1=1.
  QString sql = QStringLiteral("select vName from (select 거래처명 as vName from 거래처정보 where ");
  QVariantList params;
  if (t.isEmpty()) {
    sql += "1=1";
  } else {
    // Customers match by prefix and vehicles anywhere in the number: a term of 가 gives the
    // parameters 가% and %가%, with LIKE wildcards in the term escaped by a backslash.
    sql += "거래처명 like ? escape '\\'";
    params << db::LikeEscape(t) + "%";
  }
  sql += " union all select 차량번호 as vName from 차량정보 where ";
  if (t.isEmpty()) {
    sql += "1=1";
  } else {
    sql += "차량번호 like ? escape '\\'";
    params << "%" + db::LikeEscape(t) + "%";
  }
  sql += ") A order by vName";
  // An empty term is handed to the list as ALLCOMP instead of an empty string.
  QString asked = t.isEmpty() ? QStringLiteral("ALLCOMP") : t;
  // The list is placed at the top bar's left edge, just below the search box, and as wide as the
  // box.
  ShowSearchList(asked, 검색거래처, lstCode, ui::Twips(SSPanel4->x()),
                 ui::Twips(SSPanel4->y() + 검색거래처->height()) - 10, ui::Twips(검색거래처->width()), sql, params);
}

void frm전자세금계산서::SearchKeyDown(int& keyCode) {
  // Keys only matter while the pop-up list is open.
  if (!gSearchListShown) return;
  const bool enter = keyCode == 13;
  // Whether the list is empty is read before SearchListKeyDown runs, since that call may change
  // the list.
  const bool emptyList = lstCode->count() == 0;
  // When the helper reports the key as not handled, nothing more happens; a chosen name goes into
  // the box.
  if (!SearchListKeyDown(lstCode, keyCode, [this](const QString& name) { 검색거래처->SetText(name); })) return;
  if (!enter) return;
  // Enter on an empty list clears the box, so no half-typed name is searched for.
  if (emptyList) 검색거래처->SetText(QString());
  검색거래처->SetSelStart(0);
  // The whole text is selected, so typing again replaces it.
  검색거래처->SetSelLength(static_cast<int>(검색거래처->Text().size()));
  // Putting the chosen name in listed again; the choice closes the list.
  HideSearchList(lstCode);
  // Enter then moves focus on to the next control.
  EnterToTab(keyCode);
}
