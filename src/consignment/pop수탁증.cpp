/*
 * Builds and runs the consignment receipt popup. The constructor places the grid, the print and
 * close buttons and the row-ID box, and wires two grid handlers. Form_Load lays out the 6-by-14
 * grid with its merged, locked label cells, number cells and check boxes, and puts today's date in
 * (6, 1). Openers fill cells directly or through FillFromStored. Printing first looks up the two
 * representatives, then draws the form and values on the current printer. Only a job that did not
 * fail has its cells stored through StoreReceipt, with txtSel following the stored row.
 */
#include "consignment/pop수탁증.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "controls/rButton.h"
#include "platform/print/Printer.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace {

// n blanks, used to stretch the labels to the widths of the legal form's captions.
QString B(int n) { return QString(n, QLatin1Char(' ')); }

// The printed labels of the entry grid, in the cells of the legal form.
struct GridLabel {
  int col, row;
  QString text;
};
// "\r\n" inside a text breaks the label over several lines within its merged cell, as in the
// vertical captions of column 1.
QList<GridLabel> GridLabels() {
  const QString name = " 성" + B(14) + "명" + B(2) + "(법인명 및 대표자성명)";
  const QString number = "사 업 자 등 록 번 호\r\n(주 민 등 록 번 호)";
  const QString address = "영  업  장  주  소";
  return {
      {4, 1, "작   성   일   자"},
      {1, 3, "위탁자"},
      {2, 3, name},
      {4, 3, number},
      {2, 4, address},
      {1, 5, "수탁자"},
      {2, 5, name},
      {4, 5, number},
      {2, 6, address},
      {1, 7, "운" + B(12) + "임"},
      {4, 7, "부  가  가  치  세"},
      {1, 8, "출     발     지"},
      {4, 8, "도      착      지"},
      {1, 9, "화\r\n\r\n주"},
      {2, 9, name},
      {4, 9, number},
      {2, 10, address},
      {1, 11, "화\r\n물\r\n의\r\n\r\n내\r\n역"},
      {2, 11, "종" + B(15) + "류"},
      {4, 11, "화 물  도 착 일 시"},
      {2, 12, "무" + B(15) + "게"},
      {4, 12, "화  물  수  령  인"},
      {2, 13, "부" + B(15) + "피"},
      {4, 13, "운임지급"},
      {5, 13, "선       불"},
      {5, 14, "후       불"},
  };
}

// Merged cells: column, row, columns, rows.
constexpr int kSpans[][4] = {{1, 1, 3, 2}, {4, 1, 2, 1}, {4, 2, 3, 1}, {1, 3, 1, 2},  {4, 3, 2, 1}, {3, 4, 4, 1},
                             {1, 5, 1, 2}, {4, 5, 2, 1}, {3, 6, 4, 1}, {1, 7, 2, 1},  {4, 7, 2, 1}, {1, 8, 2, 1},
                             {4, 8, 2, 1}, {1, 9, 1, 2}, {4, 9, 2, 1}, {3, 10, 4, 1}, {1, 11, 1, 4}, {4, 11, 2, 1},
                             {4, 12, 2, 1}, {2, 13, 1, 2}, {3, 13, 1, 2}, {4, 13, 1, 2}};

// The cells that Sutag's ustr1 to ustr18 keep, in column order.
constexpr int kStoredCells[18][2] = {{3, 3}, {6, 3},  {3, 4},  {3, 5},  {6, 5},  {3, 6},  {3, 7},  {6, 7},  {3, 8},
                                     {6, 8}, {3, 9},  {6, 9},  {3, 10}, {3, 11}, {6, 11}, {3, 12}, {6, 12}, {3, 13}};

// Label cells get this colour; the title band cells (1, 1) and (4, 2) get kBandColour.
const QColor kLabelColour(224, 255, 224);
const QColor kBandColour(255, 248, 224);

}  // namespace

pop수탁증::pop수탁증() : ui::Form("pop수탁증", QStringLiteral("화물운송위/수탁증")) {
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  SSPanel2 = new QFrame(this);
  SSPanel2->setObjectName("SSPanel2");
  // The panel's twip size is turned into pixels. setFixedSize at the end gives the popup exactly
  // this size, so txtSel at 6120 lies outside it.
  SSPanel2->setGeometry(0, 0, ui::Px(9450), ui::Px(5925));
  tsp = new grid::Spread(SSPanel2);
  tsp->setObjectName("tsp");
  tsp->setAccessibleName("tsp");
  tsp->setGeometry(ui::Px(120), ui::Px(120), ui::Px(9180), ui::Px(5055));
  Label1 = new QLabel(QStringLiteral("※ 인쇄하면 자동으로 저장됩니다."), SSPanel2);
  Label1->setObjectName("Label1");
  Label1->setGeometry(ui::Px(120), ui::Px(5400), ui::Px(3030), ui::Px(180));
  // Index 0 prints and index 1 closes. Each button is kept in 버튼배열 and forwards its Click with its
  // own index.
  for (int index : {0, 1}) {
    auto* b = new rButton(SSPanel2);
    b->InitProperties();
    b->SetCaption(index == 0 ? "  인쇄" : "  닫기");
    const QString name = QString("버튼배열(%1)").arg(index);
    b->setObjectName(name);
    b->setAccessibleName(name);
    b->setGeometry(ui::Px(index == 0 ? 6870 : 8115), ui::Px(5310), ui::Px(1185), ui::Px(465));
    버튼배열[index] = b;
    connect(b, &rButton::Click, this, [this, index] { 버튼배열_Click(index); });
  }
  // Below the client area: the stored row being reprinted.
  txtSel = new QLineEdit(this);
  txtSel->setObjectName("txtSel");
  txtSel->setAccessibleName("txtSel");
  txtSel->setGeometry(ui::Px(1680), ui::Px(6120), ui::Px(735), ui::Px(375));
  // The two payment marks exclude each other; un-ticking one leaves the other.
  connect(tsp, &grid::Spread::ButtonClicked, this, [this](int col, int row, int) {
    // Only the two payment check boxes react, and only when the clicked one has just become
    // ticked: ticking (6, 14) clears (6, 13) and the reverse.
    if (col != 6 || (row != 13 && row != 14) || Cell(col, row) != "1") return;
    tsp->SetText(6, row == 13 ? 14 : 13, "");
  });
  // A cell left holding 0 is emptied: no amount of 0 and no un-ticked "0" is printed or stored.
  connect(tsp, &grid::Spread::LeaveCell, this, [this](int col, int row, int, int, bool&) {
    // Cell trims first, so " 0 " is emptied as well.
    if (Cell(col, row) == "0") tsp->SetText(col, row, "");
  });
  setFixedSize(SSPanel2->size());
}

void pop수탁증::Form_Load() {
  tsp->SetMaxCols(6);
  tsp->SetMaxRows(14);
  tsp->SetColHeadersShow(false);
  tsp->SetRowHeadersShow(false);
  tsp->SetEditModePermanent(true);
  const double widths[] = {3.37, 19.0, 16.0, 10.25, 11.0, 16.0};
  for (int c = 1; c <= 6; ++c) tsp->SetColWidthUnits(c, widths[c - 1]);
  for (int r = 1; r <= 14; ++r) tsp->SetRowHeightUnits(r, 14.0);
  // Row 2 is the thin band under the title; the rows listed next are taller for the two-line name
  // and address labels.
  tsp->SetRowHeightUnits(2, 4.77);
  for (int r : {3, 4, 5, 6, 9, 10}) tsp->SetRowHeightUnits(r, 19.09);
  // Spans go in before any text, so each label fills its merged area.
  for (const auto& s : kSpans) tsp->AddCellSpan(s[0], s[1], s[2], s[3]);
  // The whole grid is whitened first, and then the label cells are recoloured over it.
  tsp->Block(1, 1, 6, 14).BackColor(Qt::white);
  for (const GridLabel& l : GridLabels()) {
    tsp->SetText(l.col, l.row, l.text);
    tsp->Cell(l.col, l.row).Lock(true).BackColor(kLabelColour).TypeVAlign(grid::VAlign::Center);
  }
  tsp->Cell(1, 1).Lock(true).BackColor(kBandColour);
  tsp->Cell(4, 2).Lock(true).BackColor(kBandColour);
  // Freight (3, 7) and VAT (6, 7) take whole numbers without separators, so their cells hold plain
  // digits.
  for (int c : {3, 6}) tsp->Cell(c, 7).CellType(grid::CellType::Number).TypeNumberDecimals(0).TypeNumberSeparator(false);
  tsp->Block(6, 13, 6, 14).CellType(grid::CellType::CheckBox);
  tsp->SetText(6, 1, text::DateText(sys::Today()));
}

void pop수탁증::버튼배열_Click(int index) {
  if (index == 0) PrintAndSaveReceipt();
  if (index == 1) Unload();
}

consignment::ReceiptTexts pop수탁증::ReceiptValues() const {
  consignment::ReceiptTexts texts;
  // The first 18 texts follow kStoredCells; index 18 holds the payment mark.
  for (int i = 0; i < 18; ++i) texts[i] = Cell(kStoredCells[i][0], kStoredCells[i][1]);
  // (6, 14) is checked first, so if both boxes were ticked the receipt is stored as "후불".
  texts[18] = Cell(6, 14) == "1" ? "후불" : Cell(6, 13) == "1" ? "선불" : "";
  return texts;
}

void pop수탁증::FillFromStored(const consignment::StoredReceipt& receipt) {
  // Load is called before any cell is written.
  Load();
  const QDate issued = text::ParseDate(receipt.dates);
  // A parsable stored date is rewritten as a date text; anything else is shown exactly as stored.
  tsp->SetText(6, 1, issued.isValid() ? text::DateText(issued) : receipt.dates);
  for (int i = 0; i < 18; ++i) tsp->SetText(kStoredCells[i][0], kStoredCells[i][1], receipt.texts[i]);
  // A receipt kept without a mark comes back without one.
  tsp->SetText(6, 13, receipt.texts[18] == "선불" ? "1" : "");
  tsp->SetText(6, 14, receipt.texts[18] == "후불" ? "1" : "");
  // Naming the row here makes the next print update it instead of adding a new one.
  txtSel->setText(QString::number(receipt.id));
}

pop수탁증::Representatives pop수탁증::ReadRepresentatives() const {
  if (!gCompanyDb) throw db::Error(db::kErrObjectClosed, "회사 데이터베이스가 열려 있지 않습니다.");
  Representatives reps;
  // Only the first row counts; with no row the name stays empty.
  db::Recordset own = gCompanyDb->Query("select 대표자명 from 주선사정보 where 기본사용자 = 1");
  if (!own.IsEOF()) reps.issuer = own["대표자명"].text().trimmed();
  // The carrier is matched by the trimmed text of (3, 5), passed as a bound parameter.
  db::Recordset carrier = gCompanyDb->Query("select 대표자명 from 거래처정보 where 거래처명 = ?", {Cell(3, 5)});
  if (!carrier.IsEOF()) reps.carrier = carrier["대표자명"].text().trimmed();
  return reps;
}

void pop수탁증::PrintAndSaveReceipt() {
  const QDate issued = text::ParseDate(Cell(6, 1));
  // If (6, 1) does not parse, issueDate is empty and no date is printed on the page.
  const QString issueDate = issued.isValid() ? text::DateText(issued) : QString();
  // The look-ups come first, so that a failing one leaves no half-drawn job behind.
  Representatives reps;
  // A failing look-up ends here, before anything is sent to the printer.
  if (!RunWithErrorRule([&] { reps = ReadRepresentatives(); }, ErrorTrap::Always)) return;
  print::Printer& printer = print::CurrentPrinter();
  수탁증폼인쇄(printer);
  PrintReceiptValues(printer, issueDate, reps);
  printer.EndDoc();
  if (printer.JobFailed()) return;  // nothing was issued; the printer said why
  // The values are read only after a successful job, so a receipt is kept only if it was printed.
  const consignment::ReceiptTexts texts = ReceiptValues();
  try {
    if (!gCompanyDb) throw db::Error(db::kErrObjectClosed, "회사 데이터베이스가 열려 있지 않습니다.");
    // Every print of a new receipt is another issued copy and keeps its own row; a receipt opened from
    // the history keeps its one row (inserted again when it was deleted meanwhile).
    const qint64 stored = static_cast<qint64>(text::Val(txtSel->text()));
    const qint64 id = consignment::StoreReceipt(*gCompanyDb, stored, texts, text::DateText(sys::Today()));
    // A stored value of 0 means no row yet. The box is rewritten only when an existing row came
    // back under another ID, e.g. after it was deleted.
    if (stored != 0 && id != stored) txtSel->setText(QString::number(id));
  } catch (const db::Error& e) {
    // The page has already been printed; the user is only warned, and txtSel stays as it was.
    ui::MsgBox("수탁증을 인쇄했으나 저장하지 못했습니다.\r\n\r\n" + e.description(), ui::vbExclamation);
  }
}
