/*
 * Enters, saves, lists, loads and deletes paper tax invoices on one screen: a grid laid out as the
 * paper form (tsp), the period's invoice list (sp) with its sums row (spb), a per-counterparty
 * freight summary (sp2/sp2b), and boxes for the print offsets. Clicking a list row writes its
 * hidden ID into txtSel, and that text change loads the row onto the form. Saving first reads the
 * form into `record` (ReadInvoiceGrid), which also sets badQuantityLine_ and gongranFits_ for
 * ValidateInvoice; it then inserts when txtSel is empty and updates otherwise. The kind label
 * (매출/매입) decides whether the company fills the supplier side or the buyer side. unsavedEdits is
 * set by typing and cleared by each clear or load, and searching asks before it throws edits away.
 */
#include "tax_invoices/frm세금계산서.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "controls/rLabel.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Ime.h"
#include "shell/Rights.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "tax_invoices/PaperForm.h"

using namespace tax;
using namespace tax::form;
using ui::Named;
using ui::Place;

namespace {

// This is the rights key that HasRight checks before a save or a delete.
const ScreenRightsKey kScreen("frm세금계산서");
// The last, hidden list column holds each row's ID, the key that selection, update and delete
// match on.
constexpr int kIdCol = 13;
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

using ui::Say;
using ui::Ask;

QString Trimmed(const grid::Spread& g, Cell c) { return g.GetText(c.col, c.row).trimmed(); }
// A number cell as the form shows it, commas removed, read as its leading number.
double NumberIn(const grid::Spread& g, int col, int row) {
  return text::Val(g.GetText(col, row).remove(QLatin1Char(',')));
}
// A zero amount shows as an empty cell, so unused fields stay blank on the form.
QString Shown(double v) { return v == 0 ? QString() : AmountText(v); }

}  // namespace

frm세금계산서::frm세금계산서() : ui::Form("frm세금계산서", QStringLiteral("세금계산서")) {
  BuildControls();
  // The printer is fetched when printing runs, not when the screen is built.
  printer = [] () -> print::Printer& { return print::CurrentPrinter(); };
}

void frm세금계산서::BuildControls() {
  backPanel = Named(new QFrame(this), "backPanel");

  tsp = Named(new grid::Spread(backPanel), "tsp");
  Place(tsp, 120, 120, 11205, 6165);
  BuildPaperForm(*tsp);
  // What the user types on the form is input a search must not drop unasked.
  connect(tsp, &grid::Spread::Change, this, [this](int, int) { unsavedEdits = true; });
  // Edits made inside a cell count as unsaved as well, not only committed changes.
  connect(tsp, &grid::Spread::EditChange, this, [this](int, int) { unsavedEdits = true; });

  Picture1 = Named(new QFrame(backPanel), "Picture1");
  Place(Picture1, 360, 165, 9015, 480);
  auto caption = [](QWidget* parent, const char* name, const QString& text, int left, int width, int size) {
    auto* l = Named(new QLabel(text, parent), name);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(size);
    l->setFont(f);
    Place(l, left, 30, width, 420);
    return l;
  };
  caption(Picture1, "Label2", QStringLiteral("세 금 계 산 서"), 2400, 2800, 16);
  caption(Picture1, "Label4", QStringLiteral("책 번 호"), 7300, 900, 9);
  caption(Picture1, "Label3", QStringLiteral("일련번호"), 8200, 800, 9);
  auto* kind = Named(new controls::CaptionLabel(Picture1), "세금계산서구분");
  세금계산서구분 = kind;
  QFont kf = kind->font();
  kf.setBold(true);
  kf.setPointSize(14);
  kind->setFont(kf);
  Place(kind, 5400, 30, 900, 420);
  // Toggling the kind moves the company's details to the other side, clears the counterparty's
  // side, and stops Enter from advancing between cells.
  connect(kind, &controls::CaptionLabel::clicked, this, [this] {
    SetKind(세금계산서구분->text() == QStringLiteral("매출") ? QStringLiteral("매입") : QStringLiteral("매출"));
    FillOwnParty();
    EnterHandedToGrid(false);
  });
  SetKind(QStringLiteral("매출"));

  Picture2 = Named(new QFrame(backPanel), "Picture2");
  Place(Picture2, 10080, 5025, 615, 300);
  auto* claim = Named(new controls::CaptionLabel(Picture2), "청구여부");
  청구여부 = claim;
  QFont cf = claim->font();
  cf.setBold(true);
  claim->setFont(cf);
  claim->setAlignment(Qt::AlignCenter);
  Place(claim, 0, 0, 615, 300);
  // Clicking toggles between 청구 and 영수. The colour follows SetClaim.
  connect(claim, &controls::CaptionLabel::clicked, this, [this] {
    SetClaim(청구여부->text() == QStringLiteral("청구") ? QStringLiteral("영수") : QStringLiteral("청구"));
  });
  SetClaim(QStringLiteral("청구"));

  // The freight summary per counterparty.
  SSPanel2 = Named(new QFrame(backPanel), "SSPanel2");
  SSPanel2->setFrameShape(QFrame::StyledPanel);
  Place(SSPanel2, 11400, 120, 4000, 6170);
  auto* kindCaption = Named(new rLabel(SSPanel2), "rLabel3");
  kindCaption->SetCaption(QStringLiteral("거래처구분"));
  Place(kindCaption, 120, 120, 1200, 330);
  // Changing the counterparty kind reloads the summary with no key to pick out.
  거래처구분 = new OptionArray("거래처구분", this);
  const QStringList kinds = {"전체", "거래처", "주선사", "차량"};
  for (int i = 0; i < kinds.size(); ++i) Place(거래처구분->Add(SSPanel2, kinds[i]), 1440 + 900 * i, 120, 880, 330);
  거래처구분->SetValue(0, true);
  sp2 = Named(new grid::Spread(SSPanel2), "sp2");
  sp2->SetMaxCols(7);
  // Only the header row exists until the summary is loaded.
  sp2->SetMaxRows(0);
  const QStringList summaryHeaders = {"거래처명", "계산서발행일자", "매출액", "매입액", "수수료", "보관료", "정산잔액"};
  const double summaryWidths[] = {14, 12.5, 11, 11, 9, 9, 11};
  for (int c = 1; c <= 7; ++c) {
    sp2->SetText(c, 0, summaryHeaders[c - 1]);
    sp2->SetColWidthUnits(c, summaryWidths[c - 1]);
  }
  sp2->Block(3, -1, 7, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeHAlign(grid::HAlign::Right);
  sp2->Block(2, -1, 2, -1).TypeHAlign(grid::HAlign::Center);
  sp2->SetOperationMode(grid::OperationMode::SingleSelect);
  // A click anywhere in the summary, header row included, goes to NewInvoiceFromSummary with its
  // row.
  connect(sp2, &grid::Spread::Click, this, [this](int, int row) { NewInvoiceFromSummary(row); });
  거래처구분->Click = [this](int) { LoadFreightSummary(QString()); };
  sp2b = Named(new grid::Spread(SSPanel2), "sp2b");
  sp2b->SetMaxRows(1);
  sp2b->SetColHeadersShow(false);

  // The buttons: the left group under the form, the period group at the right.
  const QStringList captions = {"신규", "저장", "삭제", "닫기", "조회", "이전달", "다음달", "인쇄", "여백", "설정 저장후 종료"};
  // The index of each button is the case it runs in 버튼배열_Click.
  for (int i = 0; i < 10; ++i) {
    auto* b = Named(new rButton(backPanel), QString("버튼배열(%1)").arg(i));
    b->SetCaption(captions[i]);
    버튼배열[i] = b;
    connect(b, &rButton::Click, this, [this, i] { 버튼배열_Click(i); });
  }
  const int lefts[] = {120, 1080, 3000, 3960, 0, 0, 0, 2040};
  // Buttons 4..6 are given a left of 0 here; Form_Resize places them against the right edge.
  for (int i : {0, 1, 2, 3, 7}) Place(버튼배열[i], lefts[i], 6330, 945, 420);
  for (int i : {4, 5, 6}) Place(버튼배열[i], 0, 6330, 1155, 420);
  // The offsets editor is reached by its button beside the others (it was designed hidden).
  Place(버튼배열[8], 4920, 6330, 945, 420);
  Place(버튼배열[9], 8910, 4950, 2265, 540);
  버튼배열[9]->hide();

  rLabel2 = Named(new rLabel(backPanel), "rLabel2");
  rLabel2->SetCaption(QStringLiteral("기간"));
  // Picture 0 is the start of the listed period and picture 1 is its end.
  for (int i = 0; i < 2; ++i) fndEday[i] = new ui::DTPicker(QString("fndEday(%1)").arg(i), false, backPanel);
  Label1 = Named(new QLabel(QStringLiteral("~"), backPanel), "Label1(1)");
  조회구분 = new OptionArray("조회구분", this);
  for (const char* c : {"전체", "매출", "매입"}) 조회구분->Add(backPanel, QString::fromUtf8(c));
  조회구분->SetValue(0, true);
  // Changing the list kind runs the search again, which may first ask to discard edits.
  조회구분->Click = [this](int) { SearchTaxInvoices(); };

  // The list of the period's invoices and its sums.
  sp = Named(new grid::Spread(backPanel), "sp");
  sp->SetMaxCols(kIdCol);
  sp->SetMaxRows(0);
  const QStringList headers = {"날짜",     "거래처명", "사업자명", "사업자번호", "대표자명", "사업장주소", "이메일주소",
                               "담당자",   "구분",     "공급가",   "세액",       "합계"};
  const double widths[] = {11.25, 19.5, 19.5, 11, 7.37, 23.12, 20.87, 9, 5.75, 15, 14.08, 15};
  for (int c = 1; c <= 12; ++c) {
    sp->SetText(c, 0, headers[c - 1]);
    sp->SetColWidthUnits(c, widths[c - 1]);
  }
  sp->SetColHidden(kIdCol, true);
  for (int c : {1, 4, 5, 8, 9}) sp->Block(c, -1, c, -1).TypeHAlign(grid::HAlign::Center);
  sp->Block(10, -1, 12, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeHAlign(grid::HAlign::Right);
  sp->SetOperationMode(grid::OperationMode::SingleSelect);
  connect(sp, &grid::Spread::Click, this, [this](int, int row) {
    // Row 0 is the header. Selecting a row copies its ID into txtSel, and the resulting text
    // change loads that invoice. Clicking the row already selected changes nothing, so the form is
    // not reloaded.
    if (row < 1) return;
    sp->SetActiveCell(kIdCol, row);
    txtSel->setText(sp->GetText(kIdCol, row).trimmed());
    sp->setFocus();
  });
  spb = Named(new grid::Spread(backPanel), "spb");
  spb->SetMaxRows(1);
  spb->SetColHeadersShow(false);

  txtSel = Named(new QLineEdit(backPanel), "txtSel");
  txtSel->hide();
  connect(txtSel, &QLineEdit::textChanged, this, [this] { txtSel_Change(); });
  lstCode = Named(new QListWidget(this), "lstCode");
  lstCode->hide();
  ConnectFormEvents();

  // The print offsets: thirteen boxes over the form, two in the strip over the title band.
  Picture3 = Named(new QFrame(backPanel), "Picture3");
  Picture3->setFrameShape(QFrame::Box);
  Picture3->setStyleSheet(QStringLiteral("background-color: rgb(64, 96, 160);"));
  Place(Picture3, 0, 0, 4815, 480);
  Picture3->hide();
  auto strip = [this](const char* name, const char* text, int left) {
    auto* l = Named(new QLabel(QString::fromUtf8(text), Picture3), name);
    l->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    Place(l, left, 120, 1335, 270);
  };
  strip("MyLabel1(7)", "상단위쪽여백", 120);
  strip("MyLabel1(1)", "하단위쪽여백", 2160);
  // These positions are relative to the form grid: tsp sits at 120,120 in backPanel, so 120 is
  // added to each. There are thirteen pairs, for boxes 0..12.
  const int boxX[] = {1320, 6840, 3660, 9390, 30, 2340, 5800, 900, 4230, 6120, 8010, 9660, 180};
  const int boxY[] = {600, 600, 1035, 1035, 2860, 2860, 2860, 3480, 3480, 3480, 3480, 3480, 5115};
  for (int i = 0; i < 15; ++i) {
    auto* box = Named(new ui::MyText(i < 13 ? backPanel : Picture3), QString("여백(%1)").arg(i));
    box->SetTextType(ui::kTextAmount);
    box->setAlignment(Qt::AlignRight);
    if (i < 13) {
      Place(box, 120 + boxX[i], 120 + boxY[i], 495, 270);
      box->hide();
    } else {
      // Boxes 13 and 14 sit in the Picture3 strip, each just right of one of its two labels.
      Place(box, i == 13 ? 1560 : 3600, 120, 495, 270);
    }
    box->Change = [box] {
      // A value of 0 is shown as an empty box, so only real offsets stand out.
      if (box->TextVal() == QStringLiteral("0")) box->SetText(QString());
    };
    box->DblClick = [box] {
      if (box->Text() == QStringLiteral("0")) box->SetText(QString());
    };
    여백[i] = box;
  }
}

void frm세금계산서::SetKind(const QString& caption) {
  세금계산서구분->setText(caption);
  QPalette p = 세금계산서구분->palette();
  // 매입 is shown in red. Any other caption, including a value read from a row, is shown in blue.
  p.setColor(QPalette::WindowText, caption == QStringLiteral("매입") ? kRed : kBlue);
  세금계산서구분->setPalette(p);
}

void frm세금계산서::SetClaim(const QString& caption) {
  청구여부->setText(caption);
  QPalette p = 청구여부->palette();
  p.setColor(QPalette::WindowText, caption == QStringLiteral("영수") ? kRed : kBlue);
  청구여부->setPalette(p);
}

void frm세금계산서::EnterHandedToGrid(bool on) {
  mEnterHandedToGrid = on;
  // When on, Enter moves to the next cell while editing; when off, it does nothing in the grid.
  tsp->SetEditEnterAction(on ? grid::EnterAction::Next : grid::EnterAction::None);
}

void frm세금계산서::Form_Load() {
  // Resizing runs first so the grids and form cells have their sizes before they are filled.
  Form_Resize();
  sp->SetMaxRows(0);
  sp2->SetMaxRows(0);
  tsp->SetEditModePermanent(true);
  const QDate today = sys::Today();
  // The date cells start at today. Each later clear takes the period's end date instead.
  tsp->SetText(kYear.col, kYear.row, today.toString("yy"));
  tsp->SetText(kMonth.col, kMonth.row, today.toString("MM"));
  tsp->SetText(kDay.col, kDay.row, today.toString("dd"));
  // The offsets strip is laid over the title band.
  Picture3->move(Picture1->pos());
  SetHangulMode(lstCode);
  // The period starts as the current calendar month.
  SetPeriodMonth(0);
  // The screen's own activation counts only when another screen of the main window was in front since:
  // the main window taking the focus back from a message box is no new visit.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    if (QMdiArea* area = sub->mdiArea())
      connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* w) {
        // Only another subwindow's activation is recorded; this screen's own reactivation sets
        // nothing.
        if (w && w != sub) otherScreenSince_ = true;
      });
}

void frm세금계산서::Form_Activate() {
  const bool inMdi = qobject_cast<QMdiSubWindow*>(parentWidget()) != nullptr;
  // Inside the MDI area, a repeat activation with no other screen in front since is ignored. This
  // keeps the list from being searched again after a message box closes.
  if (inMdi && activatedBefore_ && !otherScreenSince_) return;
  activatedBefore_ = true;
  otherScreenSince_ = false;
  TabActivateHook(this);
  // The company's details are refreshed before the search. The search then asks about any unsaved
  // edits before it clears the form.
  FillOwnParty();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  SearchTaxInvoices();
}

void frm세금계산서::Form_Unload(int&) {
  HideSearchList(lstCode);
  TabUnloadHook();
}

void frm세금계산서::Form_Resize() {
  QWidget* host = parentWidget();
  // Sizes come from the host window when there is one, otherwise from the form itself, in twips.
  const int W = host ? ui::Twips(host->width()) : ScaleWidth();
  const int H = host ? ui::Twips(host->height()) : ScaleHeight();
  // A zero or negative size, such as a minimized host, leaves the layout unchanged.
  if (W <= 0 || H <= 0) return;
  Place(backPanel, 0, 0, W, H);
  const int BW = W, BH = H;
  // A main window too small for a part leaves that part where it was.
  if (BW - 11505 > 0) Place(SSPanel2, 11400, 120, BW - 11505, 6170);
  const int panelW = ui::Twips(SSPanel2->width()), panelH = ui::Twips(SSPanel2->height());
  // The summary grid fills the panel below the option row, and its totals row keeps the bottom
  // 465.
  Place(sp2, 120, 540, std::max(0, panelW - 240), std::max(0, panelH - 1050));
  Place(sp2b, 120, panelH - 465, std::max(0, panelW - 240), 345);
  if (BW - 225 > 0 && BH - 7260 > 0) Place(sp, 120, 6810, BW - 225, BH - 7260);
  if (BW - 225 > 0) Place(spb, 120, BH - 510, BW - 225, 390);
  // The period group is laid out from the right edge inward: next month, previous month, search,
  // the two pickers, the label and then the three kind options.
  Place(버튼배열[6], BW - 1320, 6330, 1155, 420);
  Place(버튼배열[5], BW - 2490, 6330, 1155, 420);
  Place(버튼배열[4], BW - 3660, 6330, 1155, 420);
  Place(fndEday[1], BW - 5190, 6330, 1455, 420);
  Place(Label1, BW - 5430, 6330, 240, 420);
  Place(fndEday[0], BW - 6990, 6330, 1455, 420);
  Place(rLabel2, BW - 8250, 6330, 1200, 420);
  for (int i = 0; i < 3; ++i) Place((*조회구분)[i], BW - 10770 + 800 * i, 6330, 780, 420);

  // The list columns 거래처명, 사업자명 and 사업장주소 take what the width leaves.
  auto fill = [](grid::Spread& g, int margin, const std::vector<int>& cols) {
    g.SetReDraw(false);
    int used = g.ColWidth(0);
    for (int c = 1; c <= g.MaxCols(); ++c)
      if (!g.ColHidden(c)) used += g.ColWidth(c);
    const int extra = ui::Twips(g.width()) - used - margin;
    for (int c : cols) g.SetColWidth(c, std::max(150, g.ColWidth(c) + extra / int(cols.size())));
    if (gGridRowHeight > 0) g.SetRowHeight(-1, gGridRowHeight * 15);
    g.SetReDraw(true);
  };
  fill(*sp, 460, {2, 3, 6});
  fill(*sp2, 380, {1});
  MatchTotalsGridLayout(*sp, *spb);
  MatchTotalsGridLayout(*sp2, *sp2b);

  // The form takes its box: its widths and heights stretched to it, the two labels over their cells.
  int totalW = 0, totalH = 0;
  for (int c = 1; c <= tsp->MaxCols(); ++c) totalW += tsp->ColWidth(c);
  for (int r = 1; r <= tsp->MaxRows(); ++r) totalH += tsp->RowHeight(r);
  const int boxW = ui::Twips(tsp->width()) - 45, boxH = ui::Twips(tsp->height()) - 45;
  // The form is rescaled only when its column total is off from the box by more than 525 twips.
  // For example, columns totalling 10000 in a box of 11000 each grow by the factor 11000/10000.
  // Rows scale by the same kind of ratio, with max(1, ...) guarding against a zero sum.
  if (totalW > 0 && std::abs(totalW - boxW) > 35 * 15) {
    for (int c = 1; c <= tsp->MaxCols(); ++c) tsp->SetColWidth(c, tsp->ColWidth(c) * boxW / totalW);
    for (int r = 1; r <= tsp->MaxRows(); ++r) tsp->SetRowHeight(r, tsp->RowHeight(r) * boxH / std::max(1, totalH));
  }
  // The claim word stands in the gap of "이 금액을         함", a little right of the cell's middle.
  const QRect claimCell = tsp->CellRect(27, 15).united(tsp->CellRect(35, 16));
  if (claimCell.isValid()) {
    const QFontMetrics fm(tsp->font());
    // The offset is half the width difference between "이 금액을" and "함", measured in the grid's
    // font.
    const int gap = (fm.horizontalAdvance(QStringLiteral("이 금액을")) - fm.horizontalAdvance(QStringLiteral("함"))) / 2;
    // The label is centred on the merged cell, mapped into backPanel, then moved right by that
    // gap.
    Picture2->move(tsp->mapTo(backPanel, claimCell.center()) -
                   QPoint(Picture2->width() / 2 - gap, Picture2->height() / 2));
  }
}

// ---- the frame --------------------------------------------------------------------------------------

void frm세금계산서::버튼배열_Click(int index) {
  switch (index) {
    case 0: NewInvoice(); break;
    case 1: SaveInvoice(); break;
    case 2: DeleteTaxInvoice(); break;
    case 3: Unload(); break;
    case 4: SearchTaxInvoices(); break;
    case 5:
      // Cases 5 and 6 shift the period by one month from the start picker and then search again.
      SetPeriodMonth(1);
      SearchTaxInvoices();
      break;
    case 6:
      SetPeriodMonth(2);
      SearchTaxInvoices();
      break;
    case 7: PrintSelectedTaxInvoice(); break;
    case 8: OpenPrintOffsetEditor(); break;
    case 9: SavePrintOffsets(); break;
    default: break;
  }
}

void frm세금계산서::SetPeriodMonth(int mode) {
  QDate month = sys::Today();
  // Mode 0 takes today's month; mode 1 the month before the start picker's date, and mode 2 the
  // month after.
  if (mode == 1) month = fndEday[0]->ShownDate().addMonths(-1);
  else if (mode == 2) month = fndEday[0]->ShownDate().addMonths(1);
  const QDate first(month.year(), month.month(), 1);
  fndEday[0]->SetValue(first);
  // The end date is the day before the next month's first, so a 30-day month ends on the 30th.
  fndEday[1]->SetValue(first.addMonths(1).addDays(-1));
}

void frm세금계산서::MoveTo(int col, int row) {
  tsp->setFocus();
  tsp->SetActiveCell(col, row);
}

// ---- clear, read, check and save ----------------------------------------------------------------------

void frm세금계산서::NewInvoice() {
  // When txtSel held an ID, clearing it fires txtSel_Change, which runs NewInvoice again on the
  // now-empty text. The nested clear emits nothing, so the chain stops there.
  txtSel->clear();
  ClearInvoiceGrid(QString());
  sp->ClearSelection();
}

void frm세금계산서::ClearInvoiceGrid(const QString& mode) {
  tsp->SetReDraw(false);
  for (const PartyCells* p : {&kSupplier, &kBuyer})
    for (Cell c : {p->number, p->name, p->address, p->type, p->representative, p->item}) tsp->SetText(c.col, c.row, {});
  tsp->SetText(kEmptyBox.col, kEmptyBox.row, {});
  // The digit row is cleared over columns 1..27 and the line rows over columns 1..35, covering
  // both totals' boxes and every line field.
  for (int c = 1; c <= 27; ++c) tsp->SetText(c, kDigitRow, {});
  for (int r = kFirstLineRow; r <= kLastLineRow; ++r)
    for (int c = 1; c <= 35; ++c) tsp->SetText(c, r, {});
  for (int c = 1; c <= 26; ++c) tsp->SetText(c, kTotal.row, {});
  tsp->SetText(kRemark.col, kRemark.row, {});
  // A new invoice is dated on the last day of the listed period.
  const QDate last = fndEday[1]->ShownDate();
  tsp->SetText(kYear.col, kYear.row, last.toString("yy"));
  tsp->SetText(kMonth.col, kMonth.row, last.toString("MM"));
  tsp->SetText(kDay.col, kDay.row, last.toString("dd"));
  tsp->SetText(kPerson.col, kPerson.row, {});
  tsp->SetText(kEmail.col, kEmail.row, {});
  SetClaim(QStringLiteral("청구"));
  tsp->SetReDraw(true);
  EnterHandedToGrid(false);
  // The flag is reset only after the cells have been written, so the clearing itself does not
  // count as an edit.
  unsavedEdits = false;
  // An empty mode also writes the company's details into its side.
  if (mode.isEmpty()) FillOwnParty();
}

void frm세금계산서::ReadInvoiceGrid() {
  // The record is rebuilt from scratch, so no value from an earlier invoice can leak into it.
  TaxInvoiceRecord& r = record;
  r = TaxInvoiceRecord();
  r.계산서담당 = Trimmed(*tsp, kPerson);
  r.담당이메일 = Trimmed(*tsp, kEmail);
  QString* supplier[] = {&r.leftNumber, &r.leftCompname, &r.leftUsername, &r.leftAddr, &r.leftUptae, &r.leftJongmok};
  QString* buyer[] = {&r.rightNumber, &r.rightCompname, &r.rightUsername, &r.rightAddr, &r.rightUptae, &r.rightJongmok};
  for (int side = 0; side < 2; ++side) {
    const PartyCells& p = side == 0 ? kSupplier : kBuyer;
    QString** out = side == 0 ? supplier : buyer;
    // The cell order here must match the order of the supplier and buyer pointer arrays: number,
    // name, representative, address, type, item.
    const Cell cells[] = {p.number, p.name, p.representative, p.address, p.type, p.item};
    for (int i = 0; i < 6; ++i) *out[i] = Trimmed(*tsp, cells[i]);
  }
  r.eday = Trimmed(*tsp, kYear) + Trimmed(*tsp, kMonth) + Trimmed(*tsp, kDay);
  // gongranFits_ is false when the blank count does not fit 16 bits; ValidateInvoice reports it
  // last.
  gongranFits_ = ToInt16(text::Val(Trimmed(*tsp, kBlankCount)), &r.gongran);
  QStringList supply, taxes;
  for (int i = 0; i < kSupplyBoxes; ++i) supply << tsp->GetText(kSupplyFirstCol + i, kDigitRow);
  for (int i = 0; i < kTaxBoxes; ++i) taxes << tsp->GetText(kTaxFirstCol + i, kDigitRow);
  r.stotal = ReadBoxes(supply);
  r.svat = ReadBoxes(taxes);
  badQuantityLine_ = 0;
  for (int n = 1; n <= 4; ++n) {
    const int row = LineRow(n), i = n - 1;
    r.day[i] = tsp->GetText(kLineMonthCol, row).trimmed() + tsp->GetText(kLineDayCol, row).trimmed();
    r.item[i] = tsp->GetText(kLineItemCol, row).trimmed();
    // Only the first line whose quantity does not fit is recorded, so the cursor goes to the
    // earliest one.
    if (!ToInt16(NumberIn(*tsp, kLineQtyCol, row), &r.cnt[i]) && badQuantityLine_ == 0) badQuantityLine_ = n;
    r.price[i] = NumberIn(*tsp, kLinePriceCol, row);
    r.money[i] = NumberIn(*tsp, kLineSupplyCol, row);
    r.vat[i] = NumberIn(*tsp, kLineTaxCol, row);
  }
  const Cell payments[] = {kTotal, kCash, kCheque, kBill, kCredit};
  for (int i = 0; i < 5; ++i) r.hmoney[i] = NumberIn(*tsp, payments[i].col, payments[i].row);
  r.비고 = Trimmed(*tsp, kRemark);
}

// Checks run in a fixed order and stop at the first failure, moving the cursor to the failing cell
// where one exists. ReadInvoiceGrid must run first. An empty text means the record may be saved.
QString frm세금계산서::ValidateInvoice() {
  const TaxInvoiceRecord& r = record;
  if (r.leftCompname.isEmpty()) {
    MoveTo(kSupplier.name.col, kSupplier.name.row);
    return QStringLiteral("공급자 상호가 없습니다.");
  }
  if (r.rightCompname.isEmpty()) {
    MoveTo(kBuyer.name.col, kBuyer.name.row);
    return QStringLiteral("받는자 상호가 없습니다.");
  }
  if (r.eday.size() != 6) {
    MoveTo(kYear.col, kYear.row);
    return QStringLiteral("작성일자가 올바르게 기입되지 않았습니다.");
  }
  // Both totals must be non-zero. When one is zero, the line totals are summed to tell boxes left
  // empty by overflow from genuinely missing amounts; for example, line supplies summing to
  // 123456789012 need 12 boxes, more than the 11 available.
  if (r.stotal == 0 || r.svat == 0) {
    // Boxes left empty because the lines' totals are longer than the form has digits for.
    double supply = 0, taxes = 0;
    for (int i = 0; i < 4; ++i) {
      supply += r.money[i];
      taxes += r.vat[i];
    }
    if (!SpreadIntoBoxes(supply, kSupplyBoxes).fits || !SpreadIntoBoxes(taxes, kTaxBoxes).fits)
      return QStringLiteral("공급가액이나 세액이 계산서의 칸보다 큽니다.\r\n공급가액은 %1자리, 세액은 %2자리까지 적을 수 있습니다.")
          .arg(kSupplyBoxes)
          .arg(kTaxBoxes);
    return QStringLiteral("공급가액이나 세액이 없습니다.\r\n내용을 제대로 기입했는지 확인해주십시오.");
  }
  // The row keeps quantities as whole numbers of 16 bits.
  if (badQuantityLine_ > 0) {
    MoveTo(kLineQtyCol, LineRow(badQuantityLine_));
    return QStringLiteral("수량은 -32,768부터 32,767까지 입력할 수 있습니다.");
  }
  if (!gongranFits_) return QStringLiteral("공란수가 올바르지 않습니다.");
  return {};
}

void frm세금계산서::WriteListRow(int row, const QString& date, const QString& counterparty, qint64 id) {
  const TaxInvoiceRecord& r = record;
  // The list's party columns come from the buyer side for 매출 and from the supplier side otherwise,
  // matching what the search shows.
  const bool sales = 세금계산서구분->text() == QStringLiteral("매출");
  sp->SetText(1, row, date);
  sp->SetText(2, row, counterparty);
  sp->SetText(3, row, sales ? r.rightCompname : r.leftCompname);
  sp->SetText(4, row, sales ? r.rightNumber : r.leftNumber);
  sp->SetText(5, row, sales ? r.rightUsername : r.leftUsername);
  sp->SetText(6, row, sales ? r.rightAddr : r.leftAddr);
  sp->SetText(7, row, r.담당이메일);
  sp->SetText(8, row, r.계산서담당);
  sp->SetText(9, row, 세금계산서구분->text());
  sp->SetText(10, row, AmountText(r.stotal));
  sp->SetText(11, row, AmountText(r.svat));
  sp->SetText(12, row, AmountText(r.stotal + r.svat));
  sp->SetText(kIdCol, row, QString::number(id));
}

void frm세금계산서::SaveInvoice() {
  if (!HasRight(kScreen, QStringLiteral("저장"))) return;
  ReadInvoiceGrid();
  if (const QString message = ValidateInvoice(); !message.isEmpty()) {
    Say(message);
    tsp->setFocus();
    return;
  }
  const bool sales = 세금계산서구분->text() == QStringLiteral("매출");
  const QString gubun = 세금계산서구분->text(), spart = 청구여부->text();
  QString key;
  // When this block fails, the save stops at the check below, and the form keeps what the user
  // typed.
  const bool saved = RunWithErrorRule([&] {
    // The counterparty is looked up by the business name on the other side from the company.
    key = CounterpartyKey(*gCompanyDb, sales ? record.rightCompname : record.leftCompname);
    const QString date = EdayAsDate(record.eday, sys::Today());
    const QString selected = txtSel->text().trimmed();
    // An empty txtSel means a new invoice, which is inserted and appended to the list. Otherwise
    // the selected ID is updated and its list row rewritten in place.
    if (selected.isEmpty()) {
      const qint64 id = InsertInvoice(*gCompanyDb, record, gubun, spart, key);
      sp->SetMaxRows(sp->MaxRows() + 1);
      WriteListRow(sp->MaxRows(), date, key, id);
    } else {
      const qint64 id = qint64(text::Val(selected));
      UpdateInvoice(*gCompanyDb, id, record, gubun, spart, key);
      for (int row = 1; row <= sp->MaxRows(); ++row)
        if (sp->GetText(kIdCol, row).trimmed() == selected) {
          WriteListRow(row, date, key, id);
          break;
        }
    }
  });
  if (!saved) return;
  // The summary row of the counterparty, under the name the summary lists it by.
  LoadFreightSummary(key);
  // The form, the selection and txtSel are cleared for the next invoice.
  NewInvoice();
}

// ---- list and delete --------------------------------------------------------------------------------

bool frm세금계산서::ConfirmDiscard() {
  if (!unsavedEdits) return true;
  return Ask(QStringLiteral("저장하지 않은 계산서 내용이 있습니다.\r\n지우고 조회하시겠습니까?"));
}

void frm세금계산서::SearchTaxInvoices() {
  if (!ConfirmDiscard()) return;
  NewInvoice();
  sp->SetMaxRows(0);
  sp->SetReDraw(false);
  // Option 1 lists 매출, option 2 lists 매입, and anything else lists both.
  const QString kind = 조회구분->Value(1) ? QStringLiteral("매출") : 조회구분->Value(2) ? QStringLiteral("매입") : QString();
  const bool listed = RunWithErrorRule([&] {
    db::Recordset rs =
        ListInvoices(*gCompanyDb, kind, Yymmdd(fndEday[0]->ShownDate()), Yymmdd(fndEday[1]->ShownDate()));
    // The list is sized to the record count first; rows are then filled by position.
    sp->SetMaxRows(rs.RecordCount());
    const QDate today = sys::Today();
    for (int row = 1; !rs.IsEOF(); rs.MoveNext(), ++row) {
      const bool sales = rs["gubun"].text() == QStringLiteral("매출");
      // As on save, the party columns shown are the counterparty's: right for 매출, left otherwise.
      const QString side = sales ? QStringLiteral("right") : QStringLiteral("left");
      sp->SetText(1, row, EdayAsDate(rs["eday"].text(), today));
      sp->SetText(2, row, rs["거래처명"].text());
      sp->SetText(3, row, rs[side + "Compname"].text());
      sp->SetText(4, row, rs[side + "Number"].text());
      sp->SetText(5, row, rs[side + "Username"].text());
      sp->SetText(6, row, rs[side + "Addr"].text());
      sp->SetText(7, row, rs["담당이메일"].text());
      sp->SetText(8, row, rs["계산서담당"].text());
      sp->SetText(9, row, rs["gubun"].text());
      // Amounts are read as whole numbers, and the total is their sum.
      sp->SetText(10, row, QString::number(rs["stotal"].toInt64()));
      sp->SetText(11, row, QString::number(rs["svat"].toInt64()));
      sp->SetText(12, row, QString::number(rs["stotal"].toInt64() + rs["svat"].toInt64()));
      sp->SetText(kIdCol, row, rs["ID"].text());
    }
  });
  // Redrawing is turned back on even when the listing failed.
  if (gGridRowHeight > 0) sp->SetRowHeight(-1, gGridRowHeight * 15);
  sp->SetReDraw(true);
  if (!listed) return;
  SumGridColumns(*sp, *spb);
  LoadFreightSummary(QString());
}

void frm세금계산서::DeleteTaxInvoice() {
  if (!HasRight(kScreen, QStringLiteral("삭제"))) return;
  const QString selected = txtSel->text().trimmed();
  if (selected.isEmpty()) {
    Say(QStringLiteral("삭제할 자료를 선택하세요."));
    return;
  }
  if (!Ask(QStringLiteral("정말로 삭제하시겠습니까?"))) return;
  const qint64 id = qint64(text::Val(selected));
  QString counterparty;
  const bool deleted = RunWithErrorRule([&] {
    // The counterparty is read before the row is deleted, so its summary row can be reloaded
    // afterwards.
    counterparty = CounterpartyOf(*gCompanyDb, id);
    DeleteInvoice(*gCompanyDb, id);
  });
  if (!deleted) return;
  LoadFreightSummary(counterparty);
  // Only the first list row with the deleted ID is removed.
  for (int row = 1; row <= sp->MaxRows(); ++row)
    if (sp->GetText(kIdCol, row).trimmed() == selected) {
      sp->RemoveRows(row, 1);
      break;
    }
  // The sums follow the list.
  SumGridColumns(*sp, *spb);
  NewInvoice();
}

// ---- loading an invoice onto the form -----------------------------------------------------------------

void frm세금계산서::txtSel_Change() {
  // Empty text clears the form. An ID whose row no longer exists leaves the form as it was.
  const QString selected = txtSel->text().trimmed();
  if (selected.isEmpty()) {
    NewInvoice();
    return;
  }
  RunWithErrorRule([&] {
    db::Recordset rs = ReadInvoice(*gCompanyDb, qint64(text::Val(selected)));
    if (rs.IsEOF()) return;
    // The clear puts the company's details in place first; the saved parties then overwrite both
    // sides.
    ClearInvoiceGrid(QString());
    tsp->SetReDraw(false);
    const QString party[] = {"Number", "Compname", "Username", "Addr", "Uptae", "Jongmok"};
    for (int side = 0; side < 2; ++side) {
      const PartyCells& p = side == 0 ? kSupplier : kBuyer;
      const Cell cells[] = {p.number, p.name, p.representative, p.address, p.type, p.item};
      const QString prefix = side == 0 ? QStringLiteral("left") : QStringLiteral("right");
      for (int i = 0; i < 6; ++i) tsp->SetText(cells[i].col, cells[i].row, rs[prefix + party[i]].text());
    }
    const QString eday = rs["eday"].text();
    tsp->SetText(kYear.col, kYear.row, eday.left(2));
    tsp->SetText(kMonth.col, kMonth.row, eday.mid(2, 2));
    tsp->SetText(kDay.col, kDay.row, eday.right(2));
    tsp->SetText(kBlankCount.col, kBlankCount.row, rs["gongran"].isNull() ? QString() : rs["gongran"].text());
    // Each total stands right-aligned in its own boxes, the tax by its own length.
    const DigitBoxes supply = SpreadIntoBoxes(double(rs["stotal"].toInt64()), kSupplyBoxes);
    const DigitBoxes taxes = SpreadIntoBoxes(double(rs["svat"].toInt64()), kTaxBoxes);
    // When a total does not fit its boxes, every box it returns is empty, so those boxes are left
    // blank.
    for (int i = 0; i < kSupplyBoxes; ++i) tsp->SetText(kSupplyFirstCol + i, kDigitRow, supply.boxes.value(i));
    for (int i = 0; i < kTaxBoxes; ++i) tsp->SetText(kTaxFirstCol + i, kDigitRow, taxes.boxes.value(i));
    for (int n = 1; n <= 4; ++n) {
      const int row = LineRow(n);
      const QString d = rs[QString("day%1").arg(n)].text();
      // Line dates are stored as 'mmdd' and split into a month cell and a day cell.
      tsp->SetText(kLineMonthCol, row, d.left(2));
      tsp->SetText(kLineDayCol, row, d.right(2));
      tsp->SetText(kLineItemCol, row, rs[QString("item%1").arg(n)].text());
      const QString amounts[] = {"cnt", "price", "money", "vat"};
      const int cols[] = {kLineQtyCol, kLinePriceCol, kLineSupplyCol, kLineTaxCol};
      for (int k = 0; k < 4; ++k) {
        const double v = rs[amounts[k] + QString::number(n)].num();
        // Zero amounts leave their cells blank rather than showing 0.
        if (v != 0) tsp->SetText(cols[k], row, Shown(v));
      }
    }
    const Cell payments[] = {kTotal, kCash, kCheque, kBill, kCredit};
    for (int i = 0; i < 5; ++i) {
      const double v = rs[QString("hmoney%1").arg(i + 1)].num();
      if (v != 0) tsp->SetText(payments[i].col, payments[i].row, Shown(v));
    }
    tsp->SetText(kRemark.col, kRemark.row, rs["비고"].text().trimmed());
    tsp->SetText(kPerson.col, kPerson.row, rs["계산서담당"].text().trimmed());
    tsp->SetText(kEmail.col, kEmail.row, rs["담당이메일"].text().trimmed());
    // The kind and claim labels follow the saved row, not the labels' previous state.
    SetKind(rs["gubun"].text());
    SetClaim(rs["spart"].text());
    tsp->SetReDraw(true);
    // The loaded text is not user input, so it does not count as an unsaved edit.
    unsavedEdits = false;
  });
  // This restores redrawing in case the block stopped before its own call did.
  tsp->SetReDraw(true);
}

// ---- the company's own side ----------------------------------------------------------------------------

void frm세금계산서::FillOwnParty() {
  tsp->SetReDraw(false);
  RunWithErrorRule([&] {
    // The company's details come from the first default-user row in 일련번호 order. When there is no
    // such row, mOwnParty keeps whatever it held before.
    db::Recordset rs = gCompanyDb->Query(QStringLiteral("select * from 주선사정보 where 기본사용자=1 order by 일련번호"));
    if (rs.IsEOF()) return;
    // A column without a value fills as an empty cell.
    mOwnParty.number = rs["사업자번호"].text();
    mOwnParty.name = rs["사업자명"].text();
    mOwnParty.representative = rs["대표자명"].text();
    mOwnParty.address = rs["주소1"].text();
    mOwnParty.type = rs["업태"].text();
    mOwnParty.item = rs["종목"].text();
  });
  const bool sales = 세금계산서구분->text() == QStringLiteral("매출");
  const PartyCells& own = sales ? kSupplier : kBuyer;
  const PartyCells& other = sales ? kBuyer : kSupplier;
  // Values and cells line up as number, name, address, type, representative, item.
  const QString values[] = {mOwnParty.number, mOwnParty.name, mOwnParty.address, mOwnParty.type,
                            mOwnParty.representative, mOwnParty.item};
  const Cell ownCells[] = {own.number, own.name, own.address, own.type, own.representative, own.item};
  const Cell otherCells[] = {other.number, other.name, other.address, other.type, other.representative, other.item};
  for (int i = 0; i < 6; ++i) {
    tsp->SetText(ownCells[i].col, ownCells[i].row, values[i]);
    tsp->SetText(otherCells[i].col, otherCells[i].row, QString());
  }
  // The cursor goes to the counterparty's name, the first thing left to fill in.
  MoveTo(other.name.col, other.name.row);
  tsp->SetReDraw(true);
}
