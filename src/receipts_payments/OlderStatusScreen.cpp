/*
 * The base of the older list screens. The constructor builds the period's two date boxes, the four
 * buttons, the list sp and the one-row totals grid spb from a Layout; amount columns get a number
 * format. Form_Load sets the period to the first of the month through today. Form_Resize places
 * everything in twips, stretches one column and keeps spb's columns and scrolling aligned with sp.
 * The buttons run the subclass's Search, then Print, Export or Unload. Totals fills spb from the
 * list.
 */
#include "receipts_payments/OlderStatusScreen.h"

#include <QLabel>

#include "platform/sys/Sys.h"
#include "receipts_payments/ReportFrame.h"
#include "printing/GridPrintPreview.h"
#include "shell/GridHelpers.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"

OlderStatusScreen::OlderStatusScreen(const Layout& layout)
    : ui::Form(layout.name, layout.caption), stretched_(layout.stretchedColumn) {
  const QStringList& headers = layout.headers;
  backPanel = new QFrame(this);
  backPanel->setObjectName("backPanel");
  SSPanel2 = new QFrame(backPanel);
  SSPanel2->setObjectName("SSPanel2");
  SSPanel2->setFrameShape(QFrame::StyledPanel);
  SSPanel2->setGeometry(ui::Px(120), ui::Px(120), ui::Px(11000), ui::Px(1400));
  auto* period = new QLabel(layout.periodCaption, SSPanel2);
  period->setObjectName("MyLabel1(0)");
  period->setGeometry(ui::Px(90), ui::Px(120), ui::Px(700), ui::Px(390));
  for (int i = 0; i < 2; ++i) {
    fndEday[i] = new QDateEdit(SSPanel2);
    fndEday[i]->setObjectName(QString("fndEday(%1)").arg(i));
    fndEday[i]->setAccessibleName(fndEday[i]->objectName());
    fndEday[i]->setDisplayFormat("yyyy-MM-dd");
    fndEday[i]->setCalendarPopup(true);
    // The two boxes start at 850 and 2600, which leaves room for the tilde at 2400.
    fndEday[i]->setGeometry(ui::Px(850 + 1750 * i), ui::Px(120), ui::Px(1500), ui::Px(390));
  }
  auto* tilde = new QLabel("~", SSPanel2);
  tilde->setGeometry(ui::Px(2400), ui::Px(120), ui::Px(200), ui::Px(390));
  const QStringList captions = {"조회", "인쇄", "엑셀로", layout.closeCaption};
  for (int i = 0; i < 4; ++i) {
    버튼배열[i] = new QPushButton(captions[i], SSPanel2);
    버튼배열[i]->setObjectName(QString("버튼배열(%1)").arg(i));
    버튼배열[i]->setAccessibleName(버튼배열[i]->objectName());
    버튼배열[i]->setGeometry(ui::Px(6500 + 1100 * i), ui::Px(120), ui::Px(1000), ui::Px(600));
    // i is captured by value, so each button passes its own index.
    connect(버튼배열[i], &QPushButton::clicked, this, [this, i] { 버튼배열_Click(i); });
  }
  sp = new grid::Spread(backPanel);
  sp->setObjectName("sp");
  sp->SetMaxCols(headers.size());
  for (int c = 1; c <= headers.size(); ++c) {
    sp->SetText(c, 0, headers[c - 1]);
    // A column with no width in the layout gets 11.75.
    sp->SetColWidthUnits(c, layout.widths.value(c - 1, 11.75));
  }
  // Every column from firstNumberColumn through the last header becomes a right-aligned number
  // with thousands separators.
  sp->Block(layout.firstNumberColumn, -1, headers.size(), -1)
      .CellType(grid::CellType::Number)
      .TypeNumberSeparator(true)
      .TypeHAlign(grid::HAlign::Right);
  sp->SetOperationMode(grid::OperationMode::ReadOnly);
  spb = new grid::Spread(backPanel);
  spb->setObjectName("spb");
  spb->SetMaxRows(1);
  spb->SetColHeadersShow(false);
  // These two connections keep the totals row under its columns, whether a width changes or the
  // list scrolls sideways.
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { MatchTotalsGridLayout(*sp, *spb); });
  connect(sp, &grid::Spread::TopLeftChange, this, [this](int, int, int newLeft, int) { spb->SetLeftCol(newLeft); });
}

void OlderStatusScreen::Form_Load() {
  // Resizing first gives both grids their geometry before the final layout match.
  Form_Resize();
  // The list stays empty until Search fills it.
  sp->SetMaxRows(0);
  const QDate today = sys::Today();
  // For example, on 2024-05-17 the period is 2024-05-01 to 2024-05-17.
  fndEday[0]->setDate(QDate(today.year(), today.month(), 1));
  fndEday[1]->setDate(today);
  MatchTotalsGridLayout(*sp, *spb);
}

void OlderStatusScreen::Form_Activate() { TabActivateHook(this); }

void OlderStatusScreen::Form_Unload(int&) { TabUnloadHook(); }

void OlderStatusScreen::Form_Resize() {
  QWidget* host = parentWidget();
  // The size is the host's size in twips; without a host, the form's own scale is used.
  const int W = host ? ui::Twips(host->width()) : ScaleWidth();
  const int H = host ? ui::Twips(host->height()) : ScaleHeight();
  // A zero size, such as before the form is shown, leaves the layout untouched.
  if (W <= 0 || H <= 0) return;
  backPanel->setGeometry(0, 0, ui::Px(W), ui::Px(H));
  // For example, W = 12000 gives 11715 twips for the panel and both grids. sp spans H - 2205
  // twips, and spb ends 120 twips above the bottom.
  const int width = ui::Px(std::max(0, W - 285));
  SSPanel2->resize(width, SSPanel2->height());
  sp->setGeometry(ui::Px(120), ui::Px(1650), width, ui::Px(std::max(0, H - 2205)));
  spb->setGeometry(ui::Px(120), ui::Px(H - 540), width, ui::Px(420));
  // Redraw stays off while the column is stretched and every row is resized, so the list repaints
  // once.
  sp->SetReDraw(false);
  report::StretchColumn(*sp, stretched_, 420, 300);
  for (int r = 1; r <= sp->MaxRows(); ++r) SizeRow(r);
  sp->SetReDraw(true);
  MatchTotalsGridLayout(*sp, *spb);
}

void OlderStatusScreen::버튼배열_Click(int index) {
  switch (index) {
    case 0: Search(); break;
    case 1: Print(); break;
    case 2: Export(); break;
    case 3: Unload(); break;
    default: break;
  }
}

void OlderStatusScreen::SizeRow(int row) { sp->SetRowHeightUnits(row, 12.27); }

void OlderStatusScreen::Print() { PrintListGrid(*sp, spb, PrintHeader()); }

void OlderStatusScreen::Export() {
  ExportGridToCsv(*sp, Start(), End(), report::ExportName("운송현황", fndEday[0]->date(), fndEday[1]->date()));
}

void OlderStatusScreen::SetAmount(int col, int row, qint64 v, bool blankZero) {
  // With blankZero, a 0 shows as an empty cell rather than "0".
  sp->SetText(col, row, v == 0 && blankZero ? QString() : QString::number(v));
}

void OlderStatusScreen::Totals() {
  SumGridColumns(*sp, *spb);
  // This must come after SumGridColumns, which writes a sum into the last (balance) column that is
  // then cleared.
  spb->SetText(sp->MaxCols(), 1, QString());
}
