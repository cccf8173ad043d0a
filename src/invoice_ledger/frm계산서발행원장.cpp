/*
 * Builds the tax invoice issue ledger screen: a date range, supplier and buyer name boxes with
 * search lists, sales and purchase checks and a 예정/확정 toggle above a list grid and a one-row
 * totals grid. BuildLedgerWhere turns the filters into an SQL tail with bound parameters, and both
 * LoadLedger and PrintSummaryTables use it against formain. The list can be printed through the
 * shared print sheet or exported to CSV. The 집계표 button asks for a page range and then, through
 * popFsourceSelect, for the tables to print; that popup reports back by setting the screen's s_IN
 * and s_OUT before the tables are read, checked and printed.
 */
#include "invoice_ledger/frm계산서발행원장.h"

#include <optional>

#include <QApplication>
#include <QCloseEvent>

#include "invoice_ledger/SummaryTables.h"
#include "platform/db/Db.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "printing/GridPrintPreview.h"
#include "printing/PrintRange.h"
#include "printing/pop출력범위설정.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Helpers.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"

using ui::Named;
using ui::Place;

namespace {
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
using ui::Say;

void SetCaptionColour(QLabel* l, const QString& caption, const QColor& c) {
  l->setText(caption);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, c);
  l->setPalette(p);
}

// A label that answers a click, as the 예정/확정 caption does.
class ClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent*) override {
    if (clicked) clicked();
  }
};
}  // namespace

frm계산서발행원장::frm계산서발행원장() : ui::Form("frm계산서발행원장", QStringLiteral("계산서발행원장")) {
  // The printer is looked up through this function each time it is needed, not once here.
  printer = []() -> print::Printer& { return print::CurrentPrinter(); };
  backPanel = Named(new QFrame(this), "backPanel");
  const QStringList captions = {"조회", "목록인쇄", "엑셀로", "종료", "집계표"};
  // Positions are not in caption order: 집계표 (index 4) sits at 1800, between 목록인쇄 and 엑셀로, while
  // the indices still match 버튼배열_Click.
  const int lefts[] = {120, 960, 2640, 3480, 1800};
  for (int i = 0; i < 5; ++i) {
    auto* b = Named(new rButton(backPanel), QString("버튼배열(%1)").arg(i));
    b->SetCaption(captions[i]);
    Place(b, lefts[i], 120, 825, 825);
    connect(b, &rButton::Click, this, [this, i] { 버튼배열_Click(i); });
    버튼배열[i] = b;
  }
  SSPanel2 = Named(new QFrame(backPanel), "SSPanel2");
  SSPanel2->setFrameShape(QFrame::StyledPanel);
  Place(SSPanel2, 120, 1080, 14775, 540);
  auto caption = [this](const char* name, const QString& text, int left) {
    Place(Named(new QLabel(text, SSPanel2), name), left, 120, 700, 300);
  };
  caption("MyLabel1", QStringLiteral("기간"), 120);
  for (int i = 0; i < 2; ++i) {
    fndEday[i] = new ui::DTPicker(QString("fndEday(%1)").arg(i), false, SSPanel2);
    Place(fndEday[i], i == 0 ? 1560 : 3360, 90, 1455, 330);
  }
  caption("Label1", QStringLiteral("~"), 3120);
  caption("MyLabel2", QStringLiteral("공급자"), 5160);
  username = Named(new ui::MyText(SSPanel2), "username");
  Place(username, 6240, 90, 2295, 330);
  caption("MyLabel3", QStringLiteral("받는자"), 8880);
  compname = Named(new ui::MyText(SSPanel2), "compname");
  Place(compname, 9960, 90, 2295, 330);
  auto* kinds = Named(new QFrame(SSPanel2), "SSPanel4(2)");
  Place(kinds, 12480, 120, 2250, 300);
  for (int i = 0; i < 2; ++i) {
    chk구분[i] = Named(new QCheckBox(i == 0 ? QStringLiteral("매출") : QStringLiteral("매입"), kinds),
                      QString("chk구분(%1)").arg(i));
    Place(chk구분[i], 720 * i, 0, 700, 300);
    // Both kinds start checked.
    chk구분[i]->setChecked(true);
  }
  auto* label = Named(new ClickLabel(kinds), "S_Button");
  label->clicked = [this] { S_Button_Click(); };
  S_Button = label;
  Place(S_Button, 1500, 0, 700, 300);
  // The toggle starts as 예정 in blue.
  SetCaptionColour(S_Button, QStringLiteral("예정"), kBlue);

  sp = Named(new grid::Spread(backPanel), "sp");
  sp->SetMaxCols(8);
  sp->SetMaxRows(0);
  const QStringList headers = {"날짜", "공급자", "공급받는자", "구분", "공급가액", "세액", "합계액", ""};
  const double widths[] = {11.25, 18.87, 18.87, 6.5, 15.25, 15.25, 15.25, 11.75};
  for (int c = 1; c <= 8; ++c) {
    sp->SetText(c, 0, headers[c - 1]);
    sp->SetColWidthUnits(c, widths[c - 1]);
  }
  sp->Block(5, -1, 8, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeHAlign(grid::HAlign::Right);
  sp->Block(1, -1, 1, -1).TypeHAlign(grid::HAlign::Center);
  sp->Block(4, -1, 4, -1).TypeHAlign(grid::HAlign::Center);
  sp->SetOperationMode(grid::OperationMode::SingleSelect);
  spb = Named(new grid::Spread(backPanel), "spb");
  spb->SetMaxRows(1);
  spb->SetColHeadersShow(false);
  // Keeps the totals grid's columns in step with the list's widths and its horizontal scrolling.
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { MatchTotalsGridLayout(*sp, *spb); });
  connect(sp, &grid::Spread::TopLeftChange, this, [this](int, int, int newLeft, int) { spb->SetLeftCol(newLeft); });

  lstCode = Named(new QListWidget(this), "lstCode");
  lstCode->hide();
  lstUser = Named(new QListWidget(this), "lstUser");
  lstUser->hide();
  // The buyer box searches codecomp and the supplier box searches codeuser.
  ConnectSearch(compname, lstCode, QStringLiteral("codecomp"));
  ConnectSearch(username, lstUser, QStringLiteral("codeuser"));
}

void frm계산서발행원장::ConnectSearch(ui::MyText* input, QListWidget* list, const QString& table) {
  input->Change = [this, input, list, table] {
    // The typed text is escaped for LIKE and wrapped in %, so _ and % match literally; the list
    // opens under the box, with its left edge at SSPanel2's left.
    QString typed = input->Text().trimmed();
    ShowSearchList(typed, input, list, ui::Twips(SSPanel2->x()), ui::Twips(SSPanel2->y()) + ui::Twips(input->height()) - 10,
                   ui::Twips(input->width()),
                   QStringLiteral("select compname as vName from %1 where compname like ? escape '\\' order by compname")
                       .arg(table),
                   {QStringLiteral("%") + db::LikeEscape(typed) + QStringLiteral("%")});
  };
  auto enter = [input, list](int& keyCode) {
    // Only a selected row replaces the text; after that the whole text is selected, the list
    // hidden, and EnterToTab moves on to the next field.
    if (QListWidgetItem* item = list->currentItem(); item && list->currentRow() >= 0) input->SetText(item->text());
    input->SetSelStart(0);
    input->SetSelLength(input->Text().size());
    HideSearchList(list);
    EnterToTab(keyCode);
  };
  input->KeyDown = [list, enter](int& keyCode, int&) {
    // Keys are handled here only while this box's list is showing.
    if (!gSearchListShown || !list->isVisible()) return;
    if (SearchListWalk(list, keyCode)) return;
    if (keyCode == 13) enter(keyCode);
    else if (keyCode == 27) HideSearchList(list);
  };
  ConnectSearchListMouse(list, this, [enter] {
    // A mouse pick runs the same path as an Enter key.
    int keyCode = 13;
    enter(keyCode);
  });
}

void frm계산서발행원장::Form_Load() {
  QWidget* host = parentWidget() ? parentWidget() : nullptr;
  if (host) Move(0, 0, ui::Twips(host->width()), ui::Twips(host->height()));
  sp->SetMaxRows(0);
  const QDate today = sys::Today();
  // The default range runs from the first of this month to today.
  fndEday[0]->SetValue(QDate(today.year(), today.month(), 1));
  fndEday[1]->SetValue(today);
  Form_Resize();
}

void frm계산서발행원장::Form_Activate() { TabActivateHook(this); }

void frm계산서발행원장::Form_Unload(int&) { TabUnloadHook(); }

void frm계산서발행원장::Form_Resize() {
  QWidget* host = parentWidget();
  const int W = host ? ui::Twips(host->width()) : ScaleWidth();
  const int H = host ? ui::Twips(host->height()) : ScaleHeight();
  // Nothing is placed before the host has a size.
  if (W <= 0 || H <= 0) return;
  Place(backPanel, 0, 0, W, H);
  const int inner = W - 285;
  Place(SSPanel2, 120, 1080, inner, 540);
  Place(sp, 120, 1680, inner, std::max(0, H - 2205));
  Place(spb, 120, H - 540, inner, 390);
  // The two name columns take what the grid's width leaves over.
  double total = 0;
  for (int c = 0; c <= sp->MaxCols(); ++c) total = std::round(total + sp->ColWidth(c));
  // What the grid's width leaves over the columns, less 420 twips: a 15000-wide grid with 12000 of
  // columns gives 2580, so each name column grows by 1290.
  const int extra = int(std::lround(ui::Twips(sp->width()) - total - 420));
  sp->SetReDraw(false);
  // A negative extra shrinks the two name columns, never below 0; with an odd extra, integer
  // division drops one twip.
  for (int c : {2, 3}) sp->SetColWidth(c, std::max(0, sp->ColWidth(c) + extra / 2));
  sp->SetRowHeightUnits(-1, 12.27);
  sp->SetReDraw(true);
  MatchTotalsGridLayout(*sp, *spb);
}

void frm계산서발행원장::버튼배열_Click(int index) {
  switch (index) {
    case 0: LoadLedger(); break;
    case 1: PrintLedger(); break;
    case 2: ExportLedger(); break;
    case 3: Unload(); break;
    case 4: PrintSummaryTables(); break;
    default: break;
  }
}

void frm계산서발행원장::S_Button_Click() {
  if (S_Button->text() == QStringLiteral("예정")) SetCaptionColour(S_Button, QStringLiteral("확정"), kRed);
  else SetCaptionColour(S_Button, QStringLiteral("예정"), kBlue);
}

frm계산서발행원장::Where frm계산서발행원장::BuildLedgerWhere() const {
  Where w;
  // The dates are bound as yyMMdd text, the form eday holds.
  w.sql = QStringLiteral(" and eday>=? and eday<=?");
  w.params << fndEday[0]->Value().toString("yyMMdd") << fndEday[1]->Value().toString("yyMMdd");
  const bool sales = chk구분[0]->isChecked(), purchases = chk구분[1]->isChecked();
  // The own company stands on the supplier side of a sale and the buyer side of a purchase; the
  // counterparty the other way round.
  auto side = [&](const QString& value, const QString& salesColumn, const QString& purchaseColumn) {
    // An empty box adds no condition.
    if (value.isEmpty()) return;
    // With neither box checked, no condition is added for that name and gubun is not limited, so
    // both kinds are listed.
    if (sales && purchases) {
      w.sql += QStringLiteral(" and (gubun='매출' and %1=? or gubun='매입' and %2=?)").arg(salesColumn, purchaseColumn);
      w.params << value << value;
    } else if (sales) {
      w.sql += QStringLiteral(" and gubun='매출' and %1=?").arg(salesColumn);
      w.params << value;
    } else if (purchases) {
      w.sql += QStringLiteral(" and gubun='매입' and %1=?").arg(purchaseColumn);
      w.params << value;
    }
  };
  // The supplier box matches the left name in sales and the right name in purchases, and the buyer
  // box the other way round.
  side(username->TextVal(), QStringLiteral("leftCompname"), QStringLiteral("rightCompname"));
  side(compname->TextVal(), QStringLiteral("rightCompname"), QStringLiteral("leftCompname"));
  return w;
}

void frm계산서발행원장::LoadLedger() {
  sp->SetMaxRows(0);
  sp->SetReDraw(false);
  const Where w = BuildLedgerWhere();
  // The century of the stored yymmdd comes from today, as the ledger always showed it.
  const QString century = sys::Today().toString("yyyy").left(2);
  // This stays empty when the query fails before the sums are made, and then the totals are
  // cleared instead.
  std::optional<GridColumnSums> sums;
  RunWithErrorRule([&] {
    // Only what the list shows, in this order.
    db::Recordset rs = gCompanyDb->Query(QStringLiteral("select eday, leftCompname, rightCompname, gubun, stotal, svat, ID "
                                                        "from formain where 1=1") +
                                             w.sql + QStringLiteral(" order by eday, ID"),
                                         w.params);
    rs.SetForwardOnly();  // a row read into the grid is let go
    sp->SetMaxRows(rs.RecordCount());
    sums.emplace(*sp);
    for (int r = 1; !rs.IsEOF(); rs.MoveNext(), ++r) {
      const QString e = rs.Text(0);
      QString day;
      day.reserve(10);
      day.append(century).append(QStringView(e).left(2)).append(u'-').append(QStringView(e).mid(2, 2)).append(u'-');
      sp->SetText(1, r, day.append(QStringView(e).mid(4, 2)));
      sp->SetText(2, r, rs.Text(1));
      sp->SetText(3, r, rs.Text(2));
      sp->SetText(4, r, rs.Text(3));
      // The total column is computed here as supply plus tax, not read from the database.
      const qint64 supply = rs.Field(4).toInt64(), tax = rs.Field(5).toInt64();
      const QString id = rs.Text(6);
      sp->SetText(5, r, QString::number(supply));
      sp->SetText(6, r, QString::number(tax));
      sp->SetText(7, r, QString::number(supply + tax));
      sp->SetText(8, r, id);
      sums->Add(5, double(supply));
      sums->Add(6, double(tax));
      sums->Add(7, double(supply + tax));
      sums->Add(8, id);
    }
  });
  if (sums) sums->Write(*spb);
  else SumGridColumns(*sp, *spb);  // nothing read: the totals empty
  sp->SetRowHeightUnits(-1, 12.27);
  sp->SetReDraw(true);
}

void frm계산서발행원장::PrintLedger() {
  if (sp->MaxRows() < 1) {
    Say(QStringLiteral("인쇄할 자료가 없습니다."));
    return;
  }
  const QString from = text::DateText(fndEday[0]->Value()), to = text::DateText(fndEday[1]->Value());
  const QString header = QStringLiteral("/c/fn\"굴림체\"/fz\"20\"/n/n/n/n/n/c/fb0") + "계산서 발행내역" +
                         "/fz\"12\"/n/c" + "============================" + "/n/c" + "(" + from + " - " + to + ")" +
                         "/n/n/l" + "/r" + sys::Today().toString("yyyy.MM.dd") + "    ";
  grid::Spread& sheet = SharedPrintSheet();
  // The totals grid is copied along with the list.
  CopyGridToPrintSheet(*sp, sheet, spb);
  sheet.Print().header = header;
  ShowGridPrintPreview(QString(), sheet);
  sp->setFocus();
}

void frm계산서발행원장::ExportLedger() {
  const QDate from = fndEday[0]->Value(), to = fndEday[1]->Value();
  ExportGridToCsv(*sp, text::DateText(from), text::DateText(to),
                  "계산서발행내역_" + from.toString("yyyyMMdd") + "~" + to.toString("yyyyMMdd"));
}

void frm계산서발행원장::PrintSummaryTables() {
  if (sp->MaxRows() < 1) {
    Say(QStringLiteral("인쇄할자료가 없습니다!!"));
    return;
  }
  ui::Forms::Get<pop출력범위설정>()->Show(true);
  // The range dialog sets gPrintCancelled when it is cancelled.
  if (gPrintCancelled == 1) return;
  // The choice returns through s_IN and s_OUT; closing this popup without an answer clears both,
  // and then nothing prints.
  ui::Forms::Get<popFsourceSelect>()->Show(true);
  const Where w = BuildLedgerWhere();
  ledger::SummaryTable sales, purchases;
  ledger::Issuer issuer;
  // Only the chosen sides are read; an unread table stays empty, passes the check and prints
  // nothing.
  const bool read = RunWithErrorRule([&] {
    if (s_IN) sales = ledger::ReadSummaryTable(*gCompanyDb, true, w.sql, w.params);
    if (s_OUT) purchases = ledger::ReadSummaryTable(*gCompanyDb, false, w.sql, w.params);
    issuer = ledger::ReadIssuer(*gCompanyDb);
  });
  // A failed read prints nothing.
  if (!read) return;
  // A count or an amount wider than the form's places is refused before anything prints, never cut.
  for (const ledger::SummaryTable* t : {&sales, &purchases})
    if (const QString refusal = ledger::SummaryRefusal(*t); !refusal.isEmpty()) {
      Say(refusal);
      return;
    }
  print::Printer& p = printer();
  p.SetPaperSize(print::vbPRPSA4);
  p.SetOrientation(print::vbPRORPortrait);
  const ledger::SummaryPeriod period{fndEday[0]->Value(), fndEday[1]->Value(), S_Button->text()};
  const QDate today = sys::Today();
  // Shared by both tables, so the purchase table's first sheet starts a new page after the sales
  // table's sheets.
  bool sheetUsed = false;
  if (s_IN) ledger::PrintSummaryTable(p, true, sales, period, issuer, today, sheetUsed);
  if (s_OUT) ledger::PrintSummaryTable(p, false, purchases, period, issuer, today, sheetUsed);
  p.EndDoc();
}

// ---------------------------------------------------------------------------------------------------

popFsourceSelect::popFsourceSelect() : ui::Form("popFsourceSelect", QStringLiteral("매출매입선택")) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  const QStringList boxes = {"매출집계표", "매입집계표"};
  for (int i = 0; i < 2; ++i) {
    Check1[i] = Named(new QCheckBox(boxes[i], this), QString("Check1(%1)").arg(i));
    Place(Check1[i], i == 0 ? 150 : 1530, 240, 1275, 255);
  }
  const QStringList buttons = {"인 쇄", "취 소"};
  for (int i = 0; i < 2; ++i) {
    Command1[i] = Named(new QPushButton(buttons[i], this), QString("Command1(%1)").arg(i));
    QFont f(QStringLiteral("굴림"), 9);
    f.setBold(true);
    Command1[i]->setFont(f);
    Place(Command1[i], i == 0 ? 1200 : 2040, 600, 735, 345);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
}

void popFsourceSelect::Form_Load() {
  setFixedSize(ui::Px(3015), ui::Px(1020));
  // Centres the popup over the active window when one exists.
  if (QWidget* main = QApplication::activeWindow(); main && main != this) {
    const QRect g = main->geometry();
    move(g.left() + g.width() / 2 - width() / 2, g.top() + g.height() / 2 - height() / 2);
  }
  // Both boxes are checked again each time the popup loads.
  for (QCheckBox* b : Check1) b->setChecked(true);
}

void popFsourceSelect::Form_Unload(int&) {
  // Closed without an answer (its close box): a cancel, no table is printed.
  if (answered_) return;
  if (auto* ledgerScreen = ui::Forms::FindLoaded<frm계산서발행원장>()) ledgerScreen->s_IN = ledgerScreen->s_OUT = false;
}

void popFsourceSelect::Command1_Click(int index) {
  auto* ledgerScreen = ui::Forms::FindLoaded<frm계산서발행원장>();
  if (ledgerScreen) {
    // 취소 (index 1) clears both; 인쇄 sets each side to its box.
    ledgerScreen->s_IN = index == 0 && Check1[0]->isChecked();
    ledgerScreen->s_OUT = index == 0 && Check1[1]->isChecked();
  }
  // Set before Unload so that Form_Unload keeps the choice.
  answered_ = true;
  Unload();
}
