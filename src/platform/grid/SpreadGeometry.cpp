// Where the grid's cells stand: column widths and row heights in twips, hidden columns and rows, merged
// cells, and the hit test from a point to a cell and back.
#include <QHeaderView>
#include <cmath>

#include "platform/grid/Spread.h"
#include "platform/grid/SpreadModel.h"
#include "platform/grid/SpreadState.h"
#include "platform/grid/SpreadView.h"
#include "platform/ui/Form.h"

namespace grid {

using detail::RowData;
using ui::Px;

// --- widths and heights ----------------------------------------------------------------------------
int Spread::ColWidth(int col) const {
  // Column 0 is the row header; a negative stored width means the column follows the default.
  if (col == 0) return s_->options.rowHeaderWidth;
  if (col < 0 || col > s_->maxCols) return s_->options.defaultColWidth;
  const int w = s_->cols[col].width;
  return w < 0 ? s_->options.defaultColWidth : w;
}

// Widths below zero become 0. Column -1 sets the default and puts every column back on it; any
// other column outside the grid is ignored without a new layout.
void Spread::SetColWidth(int col, int twips) {
  twips = std::max(0, twips);
  if (col == 0) s_->options.rowHeaderWidth = twips;
  else if (col == -1) {
    s_->options.defaultColWidth = twips;
    for (int c = 1; c <= s_->maxCols; ++c) s_->cols[c].width = -1;
  } else if (col >= 1 && col <= s_->maxCols) s_->cols[col].width = twips;
  else return;
  ApplyGeometry();
}

// Units scale by kTwipsPerWidthUnit and round to the nearest twip.
void Spread::SetColWidthUnits(int col, double units) { SetColWidth(col, int(std::lround(units * kTwipsPerWidthUnit))); }

int Spread::RowHeight(int row) const {
  if (row == 0) return s_->options.headerRowHeight;
  if (row < 0 || row > s_->maxRows) return s_->options.defaultRowHeight;
  const int h = s_->rows[row].height();
  return h < 0 ? s_->options.defaultRowHeight : h;
}

void Spread::SetRowHeight(int row, int twips) {
  twips = std::max(0, twips);
  if (row == 0) {
    s_->options.headerRowHeight = twips;
    ApplyGeometry();
    return;
  }
  // Row -1 sets the default; rows that set their own height return to it, looked for only while
  // some row may differ (rowsShaped_).
  if (row == -1) {
    s_->options.defaultRowHeight = twips;
    if (rowsShaped_)
      for (int r = 1; r <= s_->maxRows; ++r)
        if (s_->rows[r].extra) s_->rows[r].extra->height = -1;
    ApplyRowHeights();
  } else if (row >= 1 && row <= s_->maxRows) {
    // rowsShaped_ makes ApplyRowHeights scan the rows again.
    s_->rows[row].Extra().height = twips;
    rowsShaped_ = true;
    ApplyRowHeight(row);
  }
}

void Spread::SetRowHeightUnits(int row, double units) { SetRowHeight(row, int(std::lround(units * kTwipsPerHeightUnit))); }

bool Spread::ColHidden(int col) const { return col >= 1 && col <= s_->maxCols && s_->cols[col].hidden; }
void Spread::SetColHidden(int col, bool hidden) {
  if (col < 1 || col > s_->maxCols) return;
  s_->cols[col].hidden = hidden;
  ApplyGeometry();
}
bool Spread::RowHidden(int row) const { return row >= 1 && row <= s_->maxRows && s_->rows[row].hidden(); }
void Spread::SetRowHidden(int row, bool hidden) {
  if (row < 1 || row > s_->maxRows) return;
  // Showing a row that has no extra record returns early, so no record is made just to hold false.
  if (!hidden && !s_->rows[row].extra) return;
  s_->rows[row].Extra().hidden = hidden;
  if (hidden) rowsShaped_ = true;
  ApplyRowHeight(row);
}

void Spread::ApplyGeometry() {
  // With programmatic_ set, OnSectionResized ignores these header resizes instead of taking them
  // as the user's. A width of 0 hides the column rather than sizing it to nothing.
  programmatic_ = true;
  auto* hh = view_->horizontalHeader();
  auto* vh = view_->verticalHeader();
  for (int c = 1; c <= s_->maxCols; ++c) {
    const int w = ColWidth(c);
    hh->resizeSection(c - 1, Px(w));
    view_->setColumnHidden(c - 1, s_->cols[c].hidden || w == 0);
  }
  vh->setFixedWidth(Px(s_->options.rowHeaderWidth));
  hh->setFixedHeight(Px(s_->options.headerRowHeight));
  programmatic_ = false;
  // Row heights are redone only when the default's pixel size differs from the one last given to
  // the view.
  if (Px(s_->options.defaultRowHeight) != appliedRowPx_) ApplyRowHeights();
}

// The view holds a size for every row; only the rows that differ from the default are visited: those
// the view shows apart (shapedRows_) and those the data says differ, looked for only while some may.
void Spread::ApplyRowHeights() {
  auto* vh = view_->verticalHeader();
  const int def = Px(s_->options.defaultRowHeight);
  // The new default resets every section's size, so shaped rows that are not hidden are no longer
  // apart and drop out; hidden ones stay listed.
  if (def != appliedRowPx_) {
    vh->setDefaultSectionSize(def);  // every section the default (the view walks them all)
    appliedRowPx_ = def;
    for (auto it = shapedRows_.begin(); it != shapedRows_.end();)
      it = view_->isRowHidden(*it - 1) ? std::next(it) : shapedRows_.erase(it);
  }
  // Rows listed before and still differing are struck from `before`; those left there no longer
  // differ in the data and are set back to the default. With no row differing, rowsShaped_ turns
  // false and later calls skip the scan.
  std::set<int> before;
  before.swap(shapedRows_);
  if (rowsShaped_) {
    bool any = false;
    for (int r = 1; r <= s_->maxRows; ++r) {
      const RowData& row = s_->rows[r];
      if (row.height() < 0 && !row.hidden()) continue;
      any = true;
      ApplyRowHeight(r);
      before.erase(r);
    }
    rowsShaped_ = any;
  }
  for (int r : before)
    if (r <= s_->maxRows) ApplyRowHeight(r);
}

void Spread::ApplyRowHeight(int r) {
  // SyncRows comes first so that the view has row r. A hidden row keeps its section size, and the
  // view is touched only where size or hiding differ.
  SyncRows();
  auto* vh = view_->verticalHeader();
  const RowData& row = s_->rows[r];
  const int def = Px(s_->options.defaultRowHeight);
  const int h = row.height() < 0 ? def : Px(row.height());
  const bool hidden = row.hidden();
  if (vh->sectionSize(r - 1) != h && !hidden) vh->resizeSection(r - 1, h);
  if (view_->isRowHidden(r - 1) != hidden) view_->setRowHidden(r - 1, hidden);
  if (h != def || hidden) {
    shapedRows_.insert(r);
  } else {
    shapedRows_.erase(r);
  }
}

// --- spans -----------------------------------------------------------------------------------------
void Spread::AddCellSpan(int col, int row, int numCols, int numRows) {
  // A span already anchored at this cell is replaced; the new one is cut at the grid's edges, so
  // 10 columns from column 5 of an 8-column grid end at column 8.
  if (!s_->InRange(col, row) || numCols < 1 || numRows < 1) return;
  RemoveCellSpan(col, row);
  s_->spans.push_back({col, row, std::min(col + numCols - 1, s_->maxCols), std::min(row + numRows - 1, s_->maxRows)});
  ApplySpans();
}

void Spread::RemoveCellSpan(int col, int row) {
  // Only a span anchored exactly at this cell is removed.
  std::erase_if(s_->spans, [&](const CellBlock& b) { return b.col == col && b.row == row; });
  ApplySpans();
}

std::vector<CellBlock> Spread::Spans() const { return s_->spans; }

void Spread::ApplySpans() {
  if (s_->spans.empty() && !spansShown_) return;  // nothing to take back, nothing to give
  SyncRows();
  view_->clearSpans();
  spansShown_ = false;
  for (const auto& b : s_->spans) {
    // Only spans of body cells larger than one cell reach the view; the others stay in the state.
    if (b.row >= 1 && b.col >= 1 && (b.col2 > b.col || b.row2 > b.row))
      view_->setSpan(b.row - 1, b.col - 1, b.row2 - b.row + 1, b.col2 - b.col + 1);
  }
  // Remembers whether the view may hold spans that must be cleared the next time.
  spansShown_ = !s_->spans.empty();
  view_->horizontalHeader()->viewport()->update();
}

// --- hit test and events ---------------------------------------------------------------------------
QPoint Spread::CellAt(const QPoint& p) const {
  // The point is in the grid's own coordinates. The body gives 1-based cells with -1 for a side
  // past the last row or column, the column header gives row 0, the row header column 0, the
  // corner (0,0), and anywhere else (-1,-1).
  SyncRows();
  const QWidget* vp = view_->viewport();
  const QPoint v = vp->mapFrom(this, p);
  if (vp->rect().contains(v)) {
    const int c = view_->columnAt(v.x()), r = view_->rowAt(v.y());
    return {c < 0 ? -1 : c + 1, r < 0 ? -1 : r + 1};
  }
  const QHeaderView* hh = view_->horizontalHeader();
  const QHeaderView* vh = view_->verticalHeader();
  if (hh->isVisible()) {
    const QPoint h = hh->viewport()->mapFrom(this, p);
    if (hh->viewport()->rect().contains(h)) {
      const int c = hh->logicalIndexAt(h.x());
      return {c < 0 ? -1 : c + 1, 0};
    }
  }
  if (vh->isVisible()) {
    const QPoint h = vh->viewport()->mapFrom(this, p);
    if (vh->viewport()->rect().contains(h)) {
      const int r = vh->logicalIndexAt(h.y());
      return {0, r < 0 ? -1 : r + 1};
    }
  }
  if (hh->isVisible() && vh->isVisible()) {
    const QPoint h = view_->mapFrom(this, p);
    // The corner is built in view coordinates from the row header's left edge and the column
    // header's top edge.
    const QRect corner(vh->geometry().left(), hh->geometry().top(), vh->width(), hh->height());
    if (corner.contains(h)) return {0, 0};
  }
  return {-1, -1};
}

QRect Spread::CellRect(int col, int row) const {
  // Out-of-range cells give an empty rectangle; every other result is in the grid's own
  // coordinates.
  if (!s_->InRange(col, row)) return {};
  SyncRows();
  const QHeaderView* hh = view_->horizontalHeader();
  const QHeaderView* vh = view_->verticalHeader();
  if (row >= 1 && col >= 1) {
    QRect r = view_->visualRect(model_->index(row - 1, col - 1));
    return QRect(view_->viewport()->mapTo(this, r.topLeft()), r.size());
  }
  if (row == 0 && col >= 1) {
    // Header positions come from the header viewport, so a column scrolled away gives a rectangle
    // outside the visible header.
    QRect r(hh->sectionViewportPosition(col - 1), 0, hh->sectionSize(col - 1), hh->height());
    return QRect(hh->viewport()->mapTo(this, r.topLeft()), r.size());
  }
  if (col == 0 && row >= 1) {
    QRect r(0, vh->sectionViewportPosition(row - 1), vh->width(), vh->sectionSize(row - 1));
    return QRect(vh->viewport()->mapTo(this, r.topLeft()), r.size());
  }
  // What is left is the corner cell (0,0) where the two headers meet.
  return QRect(view_->mapTo(this, QPoint(vh->geometry().left(), hh->geometry().top())), QSize(vh->width(), hh->height()));
}

}  // namespace grid
