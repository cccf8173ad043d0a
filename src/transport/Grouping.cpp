#include "transport/Grouping.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <optional>
#include <vector>

#include "platform/grid/Spread.h"
#include "platform/text/Text.h"
#include "platform/ui/Form.h"
#include "transport/frm운송현황.h"

namespace transport {

namespace {

QString SumText(double v) {
  if (v == static_cast<double>(static_cast<qint64>(v))) return QString::number(static_cast<qint64>(v));
  return QString::number(v, 'f', 2);
}

// Whether a row's cell in the grouping column starts a new group after `previous` (none for the first
// row visited); keys compare as the grid's sort compares them, so each sorted run is one group.
bool NewGroup(const std::optional<QString>& previous, const QString& key) {
  return !previous || grid::CompareCellTexts(key, *previous) != 0;
}

// Shows the hourglass while a grouping runs; waiting events run once before it goes.
struct BusyCursor {
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() {
    ui::DoEvents();
    QApplication::restoreOverrideCursor();
  }
};

}  // namespace

bool IsSubtotalRow(const grid::Spread& sp, int row) { return sp.CellTag(0, row) == kSubtotalRole; }

void FillSubtotals(grid::Spread& sp) {
  std::vector<double> sums(static_cast<size_t>(sp.MaxCols()) + 1, 0.0);
  for (int r = 1; r <= sp.MaxRows(); ++r) {
    const bool subtotal = IsSubtotalRow(sp, r);
    for (int c = 1; c <= sp.MaxCols(); ++c) {
      if (sp.Format(c, r).hAlign != grid::HAlign::Right) continue;
      if (subtotal) {
        sp.SetText(c, r, SumText(sums[c]));
        sums[c] = 0;
      } else {
        sums[c] += text::Val(sp.GetText(c, r).remove(','));
      }
    }
  }
}

}  // namespace transport

void frm운송현황::SortByHeaderClick(int x, int y) {
  const QPoint cell = sp->CellAtTwips(x, y);
  if (cell.y() != 0 || cell.x() < 0) return;
  // The corner cell has no caption: the list's own order.
  조회("", cell.x() == 0 ? QString() : sp->GetText(cell.x(), 0).trimmed());
  sortDirection = sortDirection == "ASC" ? "DESC" : "ASC";
}

void frm운송현황::스프레드정렬(int col) { sp->SortRows({{col, true}}, 1, sp->MaxRows()); }

void frm운송현황::스프레드정렬_추가(int col) {
  int start = 1;
  for (int r = 1; r <= sp->MaxRows(); ++r) {
    if (!transport::IsSubtotalRow(*sp, r)) continue;
    if (r - 1 > start) sp->SortRows({{col, true}}, start, r - 1);
    start = r + 1;
  }
}

void frm운송현황::스프레드그룹화(int col) {
  transport::BusyCursor busy;
  if (col != lastGroupColumn_) 스프레드정렬(col);
  lastGroupColumn_ = col;
  // Upwards, so an inserted row never moves a row still to be visited; the bottom row always closes a
  // group.
  std::optional<QString> previous;
  for (int r = sp->MaxRows(); r >= 1; --r) {
    const QString key = sp->GetText(col, r);
    if (!transport::NewGroup(previous, key)) continue;
    집계줄추가(r + 1);
    previous = key;
  }
  if (sp->MaxRows() > 0) sp->SetActiveCell(1, 1);
  transport::FillSubtotals(*sp);
}

void frm운송현황::스프레드그룹화_추가(int col) {
  transport::BusyCursor busy;
  if (col != lastGroupColumn_) 스프레드정렬_추가(col);
  lastGroupColumn_ = col;
  // Existing groups are split where the key changes between two detail rows; no subtotal row goes
  // below the bottom row or next to one already there.
  std::optional<QString> previous;
  bool previousIsDetail = false;
  for (int r = sp->MaxRows(); r >= 1; --r) {
    const bool detail = !transport::IsSubtotalRow(*sp, r);
    const QString key = sp->GetText(col, r);
    if (transport::NewGroup(previous, key)) {
      previous = key;
      if (previousIsDetail && detail) 집계줄추가(r + 1);
    }
    previousIsDetail = detail;
  }
  if (sp->MaxRows() > 0) sp->SetActiveCell(1, 1);
  transport::FillSubtotals(*sp);
}

void frm운송현황::집계줄추가(int row) {
  sp->SetMaxRows(sp->MaxRows() + 1);
  sp->InsertRows(row, 1);
  sp->SetRowHeightUnits(row, 12.27);
  sp->Block(-1, row, -1, row)
      .BackColor(QApplication::palette().color(QPalette::Button))
      .ForeColor(grid::VbColor(12582912))
      .FontBold(true);
  sp->SetCellTag(0, row, transport::kSubtotalRole);
}
