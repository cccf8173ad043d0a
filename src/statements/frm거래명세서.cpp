/*
 * The transaction statement screen builds its controls in twips and fills the list from one
 * client's open sales records of a period. Picking a client from the search list, or pressing the
 * query button, runs QueryStatementRows. It reads the chosen 출력폼 layout's item numbers, writes
 * each record's items into columns in layout order, adds a bold coloured subtotal row whenever the
 * date changes if daily sums are on, and keeps amount and weight totals. The button bar's indices
 * route through 버튼배열_Click to query, print, export, mail, fax, close and the layout actions.
 */
#include "statements/frm거래명세서.h"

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

#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "dispatch/frm배차일보.h"
#include "platform/db/Db.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "printing/Layouts.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Helpers.h"
#include "shell/Rights.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "statements/StatementPrint.h"
#include "statements/StatementRows.h"

using ui::Named;
using ui::Place;

namespace {

const ScreenRightsKey kScreen("frm거래명세서");

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& caption, int x, int y, int w) {
  auto* l = Named(new QLabel(caption, parent), name);
  l->setAlignment(Qt::AlignCenter);
  Place(l, x, y, w);
  return l;
}

// The number of positions a day's sums are kept for.
constexpr int kDayPositions = 101;

}  // namespace

frm거래명세서::frm거래명세서() : ui::Form("frm거래명세서", QStringLiteral("거래명세서")) {
  // Closing hides the screen instead of deleting it, so the object lives on after Unload.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The scaled width of a printed text is measured in the screen's own font.
  setFont(QFont(QStringLiteral("굴림"), 9));
  BuildControls();
}

// Every position and size here is in twips, passed through Place. Each button is stored in 버튼배열
// under its index, and that index is what 버튼배열_Click switches on.
void frm거래명세서::BuildControls() {
  backPanel = Named(new QFrame(this), "backPanel");
  backPanel->setGeometry(0, 0, ui::Px(15000), ui::Px(7380));
  auto addButton = [this](QWidget* parent, int index, const QString& caption, QRect twips) {
    auto* b = new rButton(parent);
    b->InitProperties();
    b->SetCaption(caption);
    Named(b, QString("버튼배열(%1)").arg(index));
    Place(b, twips.x(), twips.y(), twips.width(), twips.height());
    connect(b, &rButton::Click, this, [this, index] { 버튼배열_Click(index); });
    버튼배열[index] = b;
  };
  // The fax action (7) is handled but has no button here.
  const struct {
    int index, x;
    const char* caption;
  } bar[] = {{0, 120, "조회"}, {1, 1110, "인쇄"}, {2, 2100, "엑셀로"}, {6, 3090, "이메일"}, {5, 4080, "출력폼"},
             {3, 5070, "닫기"}};
  // The bar's buttons all sit at y 90, 945 by 885 twips, 990 twips apart.
  for (const auto& b : bar) addButton(backPanel, b.index, QString::fromUtf8(b.caption), QRect(b.x, 90, 945, 885));

  SSPanel2 = Named(new QFrame(backPanel), "SSPanel2");
  SSPanel2->setFrameShape(QFrame::StyledPanel);
  Place(SSPanel2, 120, 1020, 14775, 1110);

  AddLabel(SSPanel2, "rLabel1", "거래처", 120, 120, 1035);
  compname = Named(new rTextBox(SSPanel2), "compname");
  Place(compname, 1200, 120, 2400);
  compname->MyText1->SetIMEMode(10);
  // Typing lists the clients whose names begin with the text. A click on an empty box lists them
  // all, and a click on a filled box lists nothing.
  compname->Change = [this] { ClientLookup(false); };
  compname->MouseDown = [this](int& button, int&, float&, float&) {
    if (compname->TextVal().isEmpty()) ClientLookup(true);
  };
  compname->KeyDown = [this](int& keyCode, int&) { ClientKeyDown(keyCode); };
  compname->LostFocus = [this] { HideSearchList(lstCode); };

  AddLabel(SSPanel2, "rLabel2", "공급자", 3720, 120, 1035);
  username = Named(new rTextBox(SSPanel2), "username");
  Place(username, 4800, 120, 2400);
  username->MyText1->SetIMEMode(10);
  username->Change = [this] { SupplierLookup(); };
  username->KeyDown = [this](int& keyCode, int&) { SupplierKeyDown(keyCode); };
  username->LostFocus = [this] { HideSearchList(lstCode2); };

  AddLabel(SSPanel2, "rLabel3", "구분", 7320, 120, 735);
  auto* vatGroup = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    optpart[i] = Named(new QRadioButton(i == 0 ? "부가세포함" : "부가세제외", SSPanel2), QString("optpart(%1)").arg(i));
    Place(optpart[i], 8100 + i * 1320, 120, 1305);
    vatGroup->addButton(optpart[i], i);
  }
  optpart[0]->setChecked(true);

  AddLabel(SSPanel2, "rLabel4", "기간", 120, 570, 1035);
  auto* periodGroup = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    기간옵션[i] = Named(new QRadioButton(i == 0 ? "일별" : "월별", SSPanel2), QString("기간옵션(%1)").arg(i));
    Place(기간옵션[i], 1200 + i * 720, 570, 705);
    periodGroup->addButton(기간옵션[i], i);
    // The pickers show days or months to match the choice. The query itself reads 기간옵션[1] to
    // decide whether the period is stretched to whole months.
    connect(기간옵션[i], &QRadioButton::clicked, this, [this, i] {
      for (auto* p : fndEday) p->edit()->setDisplayFormat(i == 0 ? "yyyy-MM-dd" : "yyyy-MM");
    });
  }
  기간옵션[0]->setChecked(true);
  for (int i = 0; i < 2; ++i) {
    fndEday[i] = new ui::DTPicker(QString("fndEday(%1)").arg(i), false, SSPanel2);
    Place(fndEday[i], i == 0 ? 2700 : 4500, 570, 1455);
    fndEday[i]->edit()->setDisplayFormat("yyyy-MM-dd");
  }
  AddLabel(SSPanel2, "Label1", "~", 4170, 570, 300);
  AddLabel(SSPanel2, "rLabel7", "배차월", 6060, 570, 1035);
  배차월 = Named(new QComboBox(SSPanel2), "배차월");
  Place(배차월, 7140, 570, 1455);
  // Choosing a month sets the period to that month's first and last day.
  connect(배차월, &QComboBox::currentIndexChanged, this, [this](int) { MonthChosen(); });
  chk일자별합계 = Named(new QCheckBox("일자별합계", SSPanel2), "chk일자별합계");
  Place(chk일자별합계, 8700, 570, 1425);
  // Toggling daily sums queries again at once.
  connect(chk일자별합계, &QCheckBox::clicked, this, [this] { QueryStatementRows(); });

  rLabel8 = AddLabel(SSPanel2, "rLabel8", "출력양식", 10110, 570, 1215);
  cboReport = Named(new QComboBox(SSPanel2), "cboReport");
  Place(cboReport, 11370, 570, 1935);
  connect(cboReport, &QComboBox::currentIndexChanged, this, [this](int) { LayoutChosen(); });
  // The "+" and "-" buttons take indices 4 and 8, which add and delete a layout.
  addButton(SSPanel2, 4, "+", QRect(13410, 570, 585, 420));
  addButton(SSPanel2, 8, "-", QRect(14070, 570, 585, 420));

  sp = Named(new grid::Spread(backPanel), "sp");
  Place(sp, 120, 2190, 14775, 4650);
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { SaveColumnWidths(); });
  connect(sp, &grid::Spread::DblClick, this, [this](int col, int row) { EditRowRecord(col, row); });
  connect(sp, &grid::Spread::TopLeftChange, this, [this](int, int, int, int) { FollowListScroll(); });
  // spb is the strip under the list where SumGridColumns writes the column sums.
  spb = Named(new grid::Spread(backPanel), "spb");
  Place(spb, 120, 6840, 14775, 390);

  lstCode = Named(new QListWidget(this), "lstCode");
  lstCode->hide();
  // A mouse pick in the list is handled as Enter in the box, so it takes the same path: the name
  // is taken and the query runs.
  ConnectSearchListMouse(lstCode, this, [this] {
    int enter = 13;
    ClientKeyDown(enter);
  });
  lstCode2 = Named(new QListWidget(this), "lstCode2");
  lstCode2->hide();
  ConnectSearchListMouse(lstCode2, this, [this] {
    int enter = 13;
    SupplierKeyDown(enter);
  });
  ColourBoxes(this);
}

// The window fills the main window's client area. The list starts empty and the period runs from
// the first of this month to today, and the month list spans a year back to a year ahead.
void frm거래명세서::Form_Load() {
  if (frmMain* main = frmMain::Instance()) resize(main->ClientArea()->viewport()->size());
  backPanel->setGeometry(0, 0, width(), height());
  sp->SetMaxRows(0);
  sp->SetOperationMode(grid::OperationMode::SingleSelect);
  sp->SetUserColResize(true);
  const QDate today = sys::Today();
  fndEday[0]->SetValue(QDate(today.year(), today.month(), 1));
  fndEday[1]->SetValue(today);
  FillMonthList(배차월, today.addYears(-1), today.addYears(1));
  // Going to -1 first makes the move to entry 12 always a change, so MonthChosen runs. If that
  // entry parses as a month, the period becomes the whole month and replaces the dates set above.
  배차월->setCurrentIndex(-1);
  배차월->setCurrentIndex(12);
  LoadLayoutList("");
  // The flag is up only while the default supplier is written into username, which fires
  // username's Change handler.
  supplierLoading_ = true;
  RunWithErrorRule([&] {
    // The first row marked 기본사용자 = 1, by 일련번호, becomes the supplier. With no such row the box is
    // left as it is.
    db::Recordset rs = gCompanyDb->Query("select 사용자상호 from 주선사정보 where 기본사용자 = 1 order by 일련번호");
    if (!rs.IsEOF()) username->SetText(rs["사용자상호"].text());
  });
  supplierLoading_ = false;
}

void frm거래명세서::Form_Activate() {
  TabActivateHook(this);
  if (isVisible()) compname->MyText1->setFocus();
}

void frm거래명세서::Form_Unload(int&) {
  // The preview draws from the screen last handed to the engine: not from one that is gone.
  if (statements::gStatementScreen == this) statements::gStatementScreen = nullptr;
  HideSearchList(lstCode);
  HideSearchList(lstCode2);
  TabUnloadHook();
}

void frm거래명세서::Form_Resize() {
  if (frmMain* main = frmMain::Instance()) {
    const QSize client = main->ClientArea()->viewport()->size();
    if (QWidget* frame = parentWidget(); frame && frame->size() != client) frame->resize(client);
    if (size() != client) resize(client);
  }
  backPanel->setGeometry(0, 0, width(), height());
  // With a 15000 by 7380 twip panel, the boxes and lists become 14775 wide, sp becomes 4620 high
  // and spb sits at 6840. These are the builder's own figures.
  const int W = ui::Twips(backPanel->width()), H = ui::Twips(backPanel->height());
  // Each step on its own: a window too small for one of them keeps what that step would have placed.
  if (W - 225 > 0) {
    SSPanel2->resize(ui::Px(W - 225), SSPanel2->height());
    sp->resize(ui::Px(W - 225), sp->height());
    spb->resize(ui::Px(W - 225), spb->height());
  }
  if (H - 2760 > 0) sp->resize(sp->width(), ui::Px(H - 2760));
  if (H - 540 > 0) spb->move(spb->x(), ui::Px(H - 540));
  const int pw = ui::Twips(SSPanel2->width());
  auto left = [](QWidget* w, int twips) {
    if (twips >= 0) w->move(ui::Px(twips), w->y());
  };
  // These controls are placed from the panel's right edge. At a panel width of 14775 they land at
  // 14070, 13410, 11370 and 10110, as built. A negative position leaves a control where it is.
  left(버튼배열[8], pw - 705);
  left(버튼배열[4], pw - 1365);
  left(cboReport, pw - 3405);
  left(rLabel8, pw - 4665);
  MatchTotalsGridLayout(*sp, *spb);
}

// Index 1 prints with an empty mode.
void frm거래명세서::버튼배열_Click(int index) {
  switch (index) {
    case 0: QueryStatementRows(); break;
    case 1: 인쇄(""); break;
    case 2: ExportStatementCsv(); break;
    case 3: Unload(); break;
    case 4: AddStatementLayout(); break;
    case 5: EditStatementLayout(); break;
    case 6: MailStatement(); break;
    case 7: FaxStatement(); break;
    case 8: DeleteStatementLayout(); break;
    default: break;
  }
}

void frm거래명세서::MonthChosen() {
  // The combo text is expected as yyyy-MM: "2024-02" gives 2024-02-01 to 2024-02-29. Text that
  // does not parse leaves the period unchanged.
  const QDate first = QDate::fromString(배차월->currentText() + "-01", "yyyy-MM-dd");
  if (!first.isValid()) return;
  fndEday[0]->SetValue(first);
  fndEday[1]->SetValue(first.addMonths(1).addDays(-1));
}

double frm거래명세서::배차합계항목(int item) const { return statements::ItemSum(record_, item); }

// ---- the client box ----

void frm거래명세서::ClientLookup(bool all) {
  // noEvents silences the typing-driven lookups but not the click that lists all.
  if (noEvents && !all) return;
  const QString t = all ? QString() : compname->Text().trimmed();
  // Emptying the box also empties the list.
  if (!all && t.isEmpty()) sp->SetMaxRows(0);
  QString sql = "select 거래처명 as vName from 거래처정보";
  QVariantList params;
  if (!t.isEmpty()) {
    // The text is escaped for LIKE and matched as a prefix, so "%" or "_" in a name match
    // literally.
    sql += " where 거래처명 like ? ESCAPE '\\'";
    params << db::LikeEscape(t) + "%";
  }
  sql += " order by 거래처명";
  // An empty search passes ALLCOMP in place of the text.
  QString shown = t.isEmpty() ? QStringLiteral("ALLCOMP") : t;
  ShowSearchList(shown, compname, lstCode, ui::Twips(SSPanel2->x()),
                 ui::Twips(SSPanel2->y() + compname->height()) - 10, ui::Twips(compname->width()), sql, params);
}

void frm거래명세서::ClientKeyDown(int& keyCode) {
  // Keys matter here only while a search list is up.
  if (!gSearchListShown && !lstCode->isVisible()) return;
  const bool empty = lstCode->count() == 0;
  // Nothing beyond the list's own key handling happens unless the key was handled and is Enter
  // (13).
  if (!SearchListKeyDown(lstCode, keyCode, [this](const QString& name) { compname->SetText(name); }) ||
      keyCode != 13)
    return;
  // Enter on an empty list clears the box rather than keep an unmatched name.
  if (empty) compname->SetText("");
  // Taking the name changed the box, which listed again.
  HideSearchList(lstCode);
  compname->MyText1->setSelection(0, compname->Text().length());
  EnterToTab(keyCode);
  // Pending events run before the query reads the box.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  QueryStatementRows();
}

// ---- the list ----

void frm거래명세서::QueryStatementRows() {
  QList<double> daySums(kDayPositions, 0.0);
  // Taken once before the rows are rebuilt; every subtotal row is given this height.
  const int subtotalHeight = sp->RowHeight(-1);
  QList<int> items;
  bool found = false;
  RunWithErrorRule([&] {
    const layouts::LayoutEntries layout = layouts::ReadLayoutEntries(
        *gCompanyDb, layouts::LayoutTable::출력폼, gLoginId, "거래명세서", cboReport->currentText().trimmed());
    found = layout.found;
    for (const QString& item : layout.items) items << static_cast<int>(text::Val(item));
  });
  // Without the chosen layout the query stops silently and leaves the list as it was.
  if (!found) return;
  const QString client = compname->TextVal();
  if (client.isEmpty()) {
    ui::MsgBox("거래처명을 입력하세요.", ui::vbQuestion, ui::kTitle);
    compname->MyText1->setFocus();
    return;
  }
  // The totals are reset only once a client is given, so a refused query keeps the previous
  // figures.
  StatementTotalAmount = 0;
  StatementTotalWeight = 0;
  const statements::Period period =
      statements::StatementPeriod(fndEday[0]->Value(), fndEday[1]->Value(), 기간옵션[1]->isChecked());
  sp->SetMaxRows(0);
  sp->SetReDraw(false);
  const bool daily = chk일자별합계->isChecked();
  RunWithErrorRule([&] {
    const statements::Statement s = statements::OpenSalesStatement(client, period);
    db::Recordset rs = gCompanyDb->Query(s.sql, s.params);
    // Sized once for the records; each subtotal row adds one more.
    sp->SetMaxRows(rs.RecordCount());
    int row = 0;
    QString day;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      ReadStatementRecord(rs);
      // Read before KeepClientSide can zero the record's amounts.
      const qint64 amount = static_cast<qint64>(text::Val(record_.매출금액));
      statements::KeepClientSide(record_, client);
      ++row;
      if (daily) {
        if (row == 1) day = record_.날짜;
        // Trace for records on days A, A, B with daily sums on. Rows 1 and 2 hold the A records.
        // At the B record, row 3 becomes A's subtotal and B goes to row 4; after the loop B's
        // subtotal takes row 5.
        if (record_.날짜 != day) {
          sp->SetMaxRows(sp->MaxRows() + 1);
          WriteSubtotalRow(row, daySums, subtotalHeight);
          // The sums are cleared before the current record is added, so each record counts toward
          // its own day.
          daySums.fill(0.0);
          ++row;
          day = record_.날짜;
        }
        // Only the first 101 layout positions are summed.
        for (int p = 0; p < items.size() && p < kDayPositions; ++p) daySums[p] += 배차합계항목(items[p]);
      }
      // The grid grows when subtotal rows have pushed the row number past its size.
      if (row > sp->MaxRows()) sp->SetMaxRows(row);
      WriteRecordRow(row, items);
      // Column 1's tag keeps the record's 일련번호, so the row can be tied back to its record.
      sp->SetCellTag(1, row, rs["일련번호"].text());
      StatementTotalAmount += amount;
      // The weight is rounded after each record: two records of 0.4 total 0 here, not 1.
      StatementTotalWeight = text::RoundHalfUpToInt(static_cast<double>(StatementTotalWeight) + text::Val(record_.중량));
    }
    // Only a list with at least one record gets a final subtotal for its last day.
    if (daily && row > 0) {
      sp->SetMaxRows(row + 1);
      WriteSubtotalRow(row + 1, daySums, subtotalHeight);
    }
  });
  // Redraw is switched back on outside the guarded block.
  sp->SetReDraw(true);
  SumGridColumns(*sp, *spb);
}

void frm거래명세서::WriteRecordRow(int row, const QList<int>& items) {
  for (int p = 0; p < items.size(); ++p) {
    const QString t = 배차추가항목(items[p]);
    sp->SetText(p + 1, row, t == "0" ? QString() : t);
  }
}

void frm거래명세서::WriteSubtotalRow(int row, const QList<double>& daySums, int rowHeight) {
  // Zero sums leave their cells empty. Columns stop at the grid's width or the sums' count,
  // whichever is smaller.
  for (int p = 0; p < sp->MaxCols() && p < daySums.size(); ++p)
    if (daySums[p] != 0) sp->SetText(p + 1, row, statements::PlainNumber(daySums[p]));
  // The colour is what IsSubtotalRow checks, so the totals can leave this row out.
  if (sp->MaxCols() > 0) sp->Block(1, row, sp->MaxCols(), row).BackColor(statements::SubtotalColour()).FontBold(true);
  sp->SetRowHeight(row, rowHeight);
}
