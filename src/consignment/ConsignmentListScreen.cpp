/*
 * Builds the frame shared by the two consignment list screens from a Layout. Buttons are laid left
 * to right, with the search panel under them, the list grid below, and a one-row totals grid
 * pinned under the list. The totals grid follows the list's column widths and horizontal scroll
 * through signals. Form_Resize refits everything to the host and hands the spare width to the
 * stretched columns.
 */
#include "consignment/ConsignmentListScreen.h"

#include <cmath>

#include "controls/rButton.h"
#include "shell/GridHelpers.h"
#include "shell/SearchList.h"

ConsignmentListScreen::ConsignmentListScreen(const Layout& layout)
    : ui::Form(layout.name, layout.caption), stretched_(layout.stretched) {
  backPanel = new QFrame(this);
  backPanel->setObjectName("backPanel");
  backPanel->setGeometry(0, 0, ui::Px(15060), ui::Px(7380));
  // Each button takes 840 twips, and the framed panel starts 60 twips after the last one. E.g.
  // three buttons end at 2640, so the panel runs from 2700 to 135 twips short of 15060.
  int x = 120;
  for (const auto& [index, caption] : layout.buttons) {
    auto* b = new rButton(backPanel);
    b->InitProperties();
    b->SetCaption(caption);
    const QString name = QString("버튼배열(%1)").arg(index);
    b->setObjectName(name);
    b->setAccessibleName(name);
    b->setGeometry(ui::Px(x), ui::Px(120), ui::Px(825), ui::Px(825));
    버튼배열[index] = b;
    connect(b, &rButton::Click, this, [this, i = index] { 버튼배열_Click(i); });
    x += 840;
  }
  SSPanel4 = new QFrame(backPanel);
  SSPanel4->setObjectName("SSPanel4(0)");
  SSPanel4->setFrameShape(QFrame::StyledPanel);
  SSPanel4->setGeometry(ui::Px(x + 60), ui::Px(120), ui::Px(15060 - 135 - (x + 60)), ui::Px(840));
  SSPanel2 = new QFrame(backPanel);
  SSPanel2->setObjectName("SSPanel2");
  SSPanel2->setFrameShape(QFrame::StyledPanel);
  SSPanel2->setGeometry(ui::Px(120), ui::Px(1080), ui::Px(14775), ui::Px(540));
  sp = new grid::Spread(backPanel);
  sp->setObjectName("sp");
  sp->setAccessibleName("sp");
  sp->setGeometry(ui::Px(120), ui::Px(1680), ui::Px(14775), ui::Px(5175));
  sp->SetMaxCols(layout.headers.size());
  for (int c = 1; c <= layout.headers.size(); ++c) {
    sp->SetText(c, 0, layout.headers[c - 1]);
    // Columns without a width in the layout get 10 units.
    sp->SetColWidthUnits(c, layout.widths.value(c - 1, 10));
  }
  sp->SetMaxRows(0);
  spb = new grid::Spread(backPanel);
  spb->setObjectName("spb");
  spb->setAccessibleName("spb");
  spb->setGeometry(ui::Px(120), ui::Px(6840), ui::Px(11655), ui::Px(390));
  spb->SetMaxRows(1);
  spb->SetColHeadersShow(false);
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { MatchTotalsGridLayout(*sp, *spb); });
  connect(sp, &grid::Spread::TopLeftChange, this, [this](int, int, int newLeft, int) { spb->SetLeftCol(newLeft); });
}

void ConsignmentListScreen::Form_Activate() { TabActivateHook(this); }

void ConsignmentListScreen::Form_Unload(int&) { TabUnloadHook(); }

void ConsignmentListScreen::Form_Resize() {
  QWidget* host = parentWidget();
  // Sizes come from the parent widget when the form is docked, otherwise from the form's own
  // scale. A zero or negative size leaves the layout as it is.
  const int W = host ? ui::Twips(host->width()) : ScaleWidth();
  const int H = host ? ui::Twips(host->height()) : ScaleHeight();
  if (W <= 0 || H <= 0) return;
  backPanel->setGeometry(0, 0, ui::Px(W), ui::Px(H));
  SSPanel4->resize(std::max(0, ui::Px(W) - SSPanel4->x() - ui::Px(135)), SSPanel4->height());
  const int width = ui::Px(std::max(0, W - 285));
  SSPanel2->resize(width, SSPanel2->height());
  sp->setGeometry(sp->x(), sp->y(), width, ui::Px(std::max(0, H - 2205)));
  spb->setGeometry(spb->x(), ui::Px(H - 540), width, spb->height());
  sp->SetReDraw(false);
  // The width in use is a fixed 420-twip allowance plus every visible column, header column 0
  // included.
  int used = 420;
  for (int c = 0; c <= sp->MaxCols(); ++c)
    if (!sp->ColHidden(c)) used += sp->ColWidth(c);
  const double share = double(ui::Twips(sp->width()) - used) / std::max<qsizetype>(1, stretched_.size());
  // The free width is split evenly over the stretched columns. E.g. a 15000-twip grid using 13800
  // with three stretched columns adds 400 to each. A negative share shrinks them, but never below
  // 300 twips.
  for (int c : stretched_) sp->SetColWidth(c, std::max(300, int(std::lround(sp->ColWidth(c) + share))));
  for (int r = 1; r <= sp->MaxRows(); ++r) sp->SetRowHeightUnits(r, 12.27);
  sp->SetReDraw(true);
  // Matched again after the widths change, so the totals row lines up with the list.
  MatchTotalsGridLayout(*sp, *spb);
}

void ConsignmentListScreen::Totals() {
  SumGridColumns(*sp, *spb);
  // The last column's sum is blanked. That column is the hidden ID in the receipt history and 비고
  // in the ledger.
  spb->SetText(sp->MaxCols(), 1, QString());
}
