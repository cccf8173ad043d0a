/*
 * Implements the report helpers and the PeriodReportScreen frame the period screens derive from.
 * The constructor builds the strip, the name box with its hidden search list, the four buttons and
 * the two grids, and wires them to virtual hooks (Search, NameListSql, KindChosen and the rest)
 * that each screen supplies. Form_Load sets the period and fills the month list, then Form_Resize
 * lays everything out in twips and keeps the totals grid aligned with the shown list. Printing and
 * export both use ShownList and the period the pickers hold.
 */
#include "receipts_payments/ReportFrame.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>

#include "controls/OptionArray.h"
#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "printing/GridPrintPreview.h"
#include "shell/GridHelpers.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/Rights.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "shell/TransportView.h"
#include "shell/frmMain.h"

namespace report {

QString PageHeader(const QString& title, const QString& from, const QString& to, int ruleLength,
                   const QString& leftText) {
  // The print date and four spaces always end the header. When leftText is empty, nothing stands
  // before the date on that line.
  return QStringLiteral("/c/fn\"굴림체\"/fz\"20\"/n/n/n/n/n/c/fb0") + title + "/fz\"12\"/n/c" +
         QString(ruleLength, '=') + "/n/c" + "(" + from + " - " + to + ")" + "/n/n/l" +
         (leftText.isEmpty() ? QString() : leftText + "/r") + sys::Today().toString("yyyy.MM.dd") + "    ";
}

QString ExportName(const QString& word, const QDate& first, const QDate& last) {
  // A word W and a period over one month give W_, then the two eight-digit days joined by "~".
  return word + "_" + first.toString("yyyyMMdd") + "~" + last.toString("yyyyMMdd");
}

std::pair<QDate, QDate> MonthBounds(const QString& month) {
  // Surrounding spaces are trimmed before parsing. Any text that does not parse, an empty one
  // included, gives the default pair of invalid dates.
  const QDate first = QDate::fromString(month.trimmed() + "-01", "yyyy-MM-dd");
  if (!first.isValid()) return {};
  return {first, first.addMonths(1).addDays(-1)};
}

void AmountColumns(grid::Spread& g, int from, int to) {
  g.Block(from, -1, to, -1)
      .CellType(grid::CellType::Number)
      .TypeNumberDecimals(0)
      .TypeNumberSeparator(true)
      .TypeHAlign(grid::HAlign::Right);
}

void StretchColumn(grid::Spread& sp, int col, int margin, int minTwips) {
  // A column outside 1..MaxCols is ignored.
  if (col < 1 || col > sp.MaxCols()) return;
  int used = margin;
  // Column 0 counts when shown, and so does col itself. For example, a grid 10000 twips wide with
  // shown columns summing 9000 and a margin of 420 leaves 580, so col gains 580. Shown columns
  // summing 10000 leave -420, and col shrinks by 420 but not below minTwips.
  for (int c = 0; c <= sp.MaxCols(); ++c)
    if (!sp.ColHidden(c)) used += sp.ColWidth(c);
  const int spare = ui::Twips(sp.width()) - used;
  sp.SetColWidth(col, std::max(minTwips, sp.ColWidth(col) + spare));
}

QString ClientNames(const QString& text, QVariantList& params) {
  // The text goes through db::LikeEscape to pair with the statement's escape '\\' clause. Only a
  // prefix matches.
  params = {db::LikeEscape(text) + "%"};
  return "select 거래처명 as vName from 거래처정보 where 거래처명 like ? escape '\\' order by 거래처명";
}

QString ClientAndVehicleNames(const QString& text, QVariantList& params) {
  // The first value is the prefix for client names and the second is the contains match for
  // vehicle numbers, in placeholder order.
  params = {db::LikeEscape(text) + "%", "%" + db::LikeEscape(text) + "%"};
  return "select vName from (select 거래처명 as vName from 거래처정보 where 거래처명 like ? escape '\\' "
         "union all select 차량번호 as vName from 차량정보 where 차량번호 like ? escape '\\') a order by vName";
}

void OpenPartyTransportView(const QString& party, const QDate& from, const QDate& to) {
  QString caption;
  const bool looked = RunWithErrorRule(
      [&] {
        db::Recordset client = gCompanyDb->Query("select 거래처구분 from 거래처정보 where 거래처명 = ?", {party});
        if (!client.IsEOF()) {
          // A client match ends the lookup, so a name registered both as client and as vehicle
          // opens the client view.
          caption = client["거래처구분"].num() == 1 ? shell::kTransportForwarderCaption : shell::kTransportClientCaption;
          return;
        }
        db::Recordset vehicle = gCompanyDb->Query("select 차량구분 from 차량정보 where 차량번호 = ?", {party});
        if (!vehicle.IsEOF())
          caption = vehicle["차량구분"].toInt64() == 1 ? shell::kTransportOtherCaption : shell::kTransportVehicleCaption;
      },
      ErrorTrap::Always);
  // A failed lookup ends here without the unregistered message.
  if (!looked) return;
  // Still empty when neither table has the name.
  if (caption.isEmpty()) {
    ui::MsgBox("등록되지 않은 거래처입니다.", ui::vbQuestion);
    return;
  }
  shell::OpenTransportStatus(caption, party, from, to);
}

}  // namespace report

namespace {
// The twips top of the strip's first row of inputs.
constexpr int kRowTop = 135;
}

PeriodReportScreen::PeriodReportScreen(const Frame& frame) : ui::Form(frame.name, frame.caption), frame_(frame) {
  backPanel = ui::Named(new QFrame(this), "backPanel");
  SSPanel2 = ui::Named(new QFrame(backPanel), "SSPanel2");
  SSPanel2->setFrameShape(QFrame::StyledPanel);
  ui::Place(SSPanel2, 120, 90, 18000, frame.stripHeight);

  StripLabel("rLabel2", "조회기간", 90, kRowTop, 900);
  for (int i = 0; i < 2; ++i) {
    fndEday[i] = new ui::DTPicker(QString("fndEday(%1)").arg(i), false, SSPanel2);
    ui::Place(fndEday[i], i == 0 ? 1020 : 2730, kRowTop, 1500);
    fndEday[i]->edit()->setDisplayFormat("yyyy-MM-dd");
  }
  StripLabel("Label1", "~", 2550, kRowTop, 150);
  StripLabel("rLabel7", "배차월", 4350, kRowTop, 750);
  배차월 = new QComboBox(SSPanel2);
  InStrip(배차월, "배차월", 5130, kRowTop, 1200);
  connect(배차월, &QComboBox::currentIndexChanged, this, [this](int) { PickReportMonth(); });

  조회구분 = new OptionArray("조회구분", this);
  for (int i = 0; i < frame.kinds.size(); ++i)
    ui::Place(조회구분->Add(SSPanel2, frame.kinds[i]), 6450 + i * 800, kRowTop, 780);
  조회구분->SetValue(0, true);
  조회구분->Click = [this](int index) {
    if (frame_.periodKinds) ApplyPeriodKind(index);
    else KindChosen(index);
  };

  // The name label follows the options, 800 twips each plus a 100 gap. With three kinds it sits at
  // 8950, so the box spans 9880 to 11880, short of the buttons at 12000.
  const int nameX = 6450 + int(frame.kinds.size()) * 800 + 100;
  업체명Label = StripLabel("rLabel1", frame.nameCaption, nameX, kRowTop, 900);
  업체명 = new rTextBox(SSPanel2);
  InStrip(업체명, frame.nameBox, nameX + 930, kRowTop, 2000);
  업체명->MyText1->SetIMEMode(10);
  업체명->Change = [this] { PartyNameChanged(); };
  // A left click on an empty box opens the whole list.
  업체명->MouseDown = [this](int& button, int&, float&, float&) {
    if (button == 1 && 업체명->TextVal().isEmpty()) ShowPartyNameList();
  };
  업체명->KeyDown = [this](int& keyCode, int&) { HandlePartyNameKeys(keyCode); };
  업체명->LostFocus = [this] { HideSearchList(lstCode); };
  lstCode = ui::Named(new QListWidget(this), "lstCode");
  lstCode->hide();
  // A pick with the mouse is run as an Enter key. The local variable is needed because the key
  // handler takes the code by reference and may change it.
  ConnectSearchListMouse(lstCode, this, [this] {
    int enter = 13;
    HandlePartyNameKeys(enter);
  });

  const char* captions[] = {"조회", "인쇄", "엑셀로", "닫기"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new rButton(SSPanel2);
    b->InitProperties();
    b->SetCaption("    " + QString::fromUtf8(captions[i]));
    // These x positions hold only until Form_Resize moves the buttons to the right edge.
    InStrip(b, QString("버튼배열(%1)").arg(i), 12000 + 1170 * i, 45, 1100, 600);
    connect(b, &rButton::Click, this, [this, i] { 버튼배열_Click(i); });
    버튼배열[i] = b;
  }

  sp = ui::Named(new grid::Spread(backPanel), "sp");
  sp->SetOperationMode(grid::OperationMode::ReadOnly);
  sp->SetUserColResize(true);
  spb = ui::Named(new grid::Spread(backPanel), "spb");
  spb->SetMaxRows(1);
  spb->SetColHeadersShow(false);
  // Column widths and horizontal scrolling in sp are copied to spb so the totals stay under their
  // columns.
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { MatchTotalsGridLayout(*sp, *spb); });
  connect(sp, &grid::Spread::TopLeftChange, this,
          [this](int, int, int newLeft, int) { spb->SetLeftCol(newLeft); });
  connect(sp, &grid::Spread::DblClick, this, [this](int col, int row) { ListDoubleClicked(col, row); });
  ColourBoxes(this);
}

void PeriodReportScreen::InStrip(QWidget* w, const QString& name, int x, int y, int width, int height) {
  ui::Named(w, name);
  // Controls created on another parent are moved into the strip.
  if (w->parentWidget() != SSPanel2) w->setParent(SSPanel2);
  ui::Place(w, x, y, width, height);
}

QLabel* PeriodReportScreen::StripLabel(const QString& name, const QString& caption, int x, int y, int width) {
  auto* l = ui::Named(new QLabel(caption, SSPanel2), name);
  l->setAlignment(Qt::AlignCenter);
  ui::Place(l, x, y, width);
  return l;
}

QString PeriodReportScreen::From() const { return fndEday[0]->Value().toString("yyyy-MM-dd"); }
QString PeriodReportScreen::To() const { return fndEday[1]->Value().toString("yyyy-MM-dd"); }

void PeriodReportScreen::Form_Load() {
  // The main window fits no screen while one loads.
  gFormLoading = true;
  if (frmMain* main = frmMain::Instance()) resize(main->ClientArea()->viewport()->size());
  sp->SetMaxRows(0);
  const QDate today = sys::Today();
  fndEday[0]->SetValue(QDate(today.year(), today.month(), 1));
  fndEday[1]->SetValue(today);
  // With signals blocked, neither the fill nor the reset to -1 runs PickReportMonth. The unblocked
  // selection of index 12 runs it once, and that replaces the dates set just above with the
  // month's bounds.
  배차월->blockSignals(true);
  FillMonthList(배차월, today.addYears(-1), today.addYears(1));
  배차월->setCurrentIndex(-1);
  배차월->blockSignals(false);
  배차월->setCurrentIndex(12);
  Form_Resize();
  gFormLoading = false;
}

void PeriodReportScreen::Form_Activate() { TabActivateHook(this); }

void PeriodReportScreen::Form_Unload(int&) {
  HideSearchList(lstCode);
  TabUnloadHook();
}

void PeriodReportScreen::PickReportMonth() {
  // An empty or unparsable choice leaves the pickers as they are.
  const auto [first, last] = report::MonthBounds(배차월->currentText());
  if (!first.isValid()) return;
  fndEday[0]->SetValue(first);
  fndEday[1]->SetValue(last);
}

void PeriodReportScreen::ApplyPeriodKind(int kind) {
  const QDate today = sys::Today();
  const char* formats[] = {"yyyy-MM-dd", "yyyy-MM", "yyyy"};
  // An index outside 0..2 is treated as the day kind.
  if (kind < 0 || kind > 2) kind = 0;
  for (ui::DTPicker* p : fndEday) p->edit()->setDisplayFormat(formats[kind]);
  if (kind == 0) {
    fndEday[0]->SetValue(QDate(today.year(), today.month(), 1));
    fndEday[1]->SetValue(today);
  } else if (kind == 1) {
    // Month and year kinds give both pickers the same date, and the format shows only its month or
    // year.
    for (ui::DTPicker* p : fndEday) p->SetValue(QDate(today.year(), today.month(), 1));
  } else {
    for (ui::DTPicker* p : fndEday) p->SetValue(today);
  }
  // Every choice of a period kind runs the search again.
  Search();
}

report::PeriodKind PeriodReportScreen::Kind() const {
  // Screens whose options are their own always report Day.
  if (!frame_.periodKinds) return report::PeriodKind::Day;
  if (조회구분->Value(1)) return report::PeriodKind::Month;
  if (조회구분->Value(2)) return report::PeriodKind::Year;
  return report::PeriodKind::Day;
}

void PeriodReportScreen::Form_Resize() {
  // Inside the main window the screen covers its client area.
  if (frmMain* main = frmMain::Instance(); main && parentWidget()) {
    const QSize client = main->ClientArea()->viewport()->size();
    if (parentWidget()->size() != client) parentWidget()->resize(client);
    if (size() != client) resize(client);
  }
  const int W = ScaleWidth(), H = ScaleHeight();
  // A size that cannot be applied (the window smaller than the margins) is skipped.
  if (W - frame_.margin <= 0 || H - frame_.listLess <= 0) return;
  backPanel->setGeometry(0, 0, width(), height());
  const int inner = W - frame_.margin;
  SSPanel2->resize(ui::Px(inner), SSPanel2->height());
  // Buttons 1170 twips apart and 1100 wide: the last one ends 145 twips inside the right edge.
  const int offsets[] = {4755, 3585, 2415, 1245};
  for (int i = 0; i < 4; ++i) 버튼배열[i]->move(ui::Px(inner - offsets[i]), 버튼배열[i]->y());
  // With the default strip height of 690, the list starts at 855 twips.
  const int listTop = 90 + frame_.stripHeight + 75;
  sp->setGeometry(ui::Px(120), ui::Px(listTop), ui::Px(inner), ui::Px(H - frame_.listLess));
  // The totals grid is 420 twips high and its top is 540 twips above the bottom.
  spb->setGeometry(ui::Px(120), ui::Px(H - 540), ui::Px(inner), ui::Px(420));
  if (frame_.layoutRows) {
    // The header height is read before SizeRows so it can be restored after all rows get the
    // common height.
    const int header = sp->RowHeight(0);
    // Redraw stays off while the widths and heights change, and comes back on after them.
    sp->SetReDraw(false);
    if (frame_.stretchColumn > 0) report::StretchColumn(*sp, frame_.stretchColumn);
    SizeRows(*sp, header);
    sp->SetReDraw(true);
  }
  LayoutMore(W, H);
  // ShownList may be a different grid from sp, so the totals follow whichever list is shown.
  MatchTotalsGridLayout(ShownList(), *spb);
}

void PeriodReportScreen::SizeRows(grid::Spread& g, int headerHeight) {
  // A global height of zero or less falls back to 18.
  g.SetRowHeightUnits(-1, gGridRowHeight > 0 ? gGridRowHeight : 18);
  g.SetRowHeight(0, headerHeight);
}

void PeriodReportScreen::버튼배열_Click(int index) {
  switch (index) {
    case 0: Search(); break;
    case 1: PrintReport(); break;
    case 2: ExportReport(); break;
    case 3: Unload(); break;
    default: break;
  }
}

void PeriodReportScreen::ShowPartyNameList() {
  QString text = 업체명->Text().trimmed();
  QVariantList params;
  const QString sql = NameListSql(text, params);
  // The statement is already built from the real text; only the list's own label becomes "ALLCOMP"
  // for an empty box.
  if (text.isEmpty()) text = QStringLiteral("ALLCOMP");
  ShowSearchList(text, 업체명, lstCode, ui::Twips(SSPanel2->x()), ui::Twips(SSPanel2->y() + 업체명->height()) - 10,
                 ui::Twips(업체명->width()), sql, params);
}

void PeriodReportScreen::HandlePartyNameKeys(int& keyCode) {
  // Keys do nothing unless the search list is shown.
  if (!gSearchListShown) return;
  // Read before the call, because SearchListKeyDown may change keyCode.
  const bool enter = keyCode == 13;
  SearchListKeyDown(lstCode, keyCode, [this](const QString& name) { 업체명->SetText(name); });
  if (!enter) return;
  // An Enter on an empty list clears the box.
  if (lstCode->count() == 0) 업체명->SetText(QString());
  HideSearchList(lstCode);
  업체명->SetSelStart(0);
  업체명->SetSelLength(static_cast<int>(업체명->Text().size()));
  // Focus moves on first, then the screen's NameTaken hook runs.
  EnterToTab(keyCode);
  NameTaken();
}

void PeriodReportScreen::PrintReport() {
  grid::Spread& list = ShownList();
  PrintListGrid(list, spb, report::PageHeader(frame_.title, From(), To()), PreviewOption(), frame_.rightsKey,
                [this](grid::Spread& sheet) { AdjustPrintSheet(sheet); });
}

void PeriodReportScreen::ExportReport() {
  // Without the 출력 right the export does nothing. Printing passes the key on to PrintListGrid
  // instead.
  if (!HasRight(frame_.rightsKey, "출력")) return;
  const QString word = frame_.exportWord.isEmpty() ? frame_.title : frame_.exportWord;
  ExportGridToCsv(ShownList(), From(), To(), report::ExportName(word, fndEday[0]->Value(), fndEday[1]->Value()));
}

void PeriodReportScreen::SetAmount(grid::Spread& g, int col, int row, qint64 v, bool keepZero) {
  // A zero is left blank unless keepZero; any other value is written as a plain number.
  g.SetText(col, row, v == 0 && !keepZero ? QString() : QString::number(v));
}

int PeriodReportScreen::AddRow(grid::Spread& g) {
  // The new row is given the same height as SizeRows gives the others.
  const int r = g.MaxRows() + 1;
  g.SetMaxRows(r);
  g.SetRowHeightUnits(r, gGridRowHeight > 0 ? gGridRowHeight : 18);
  return r;
}
