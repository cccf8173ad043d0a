// The grid's cells and their formats as the screens change them: the item model over them, the size,
// texts and tags, formatting of cells, blocks, rows and columns, and the change reports to the view.
#include "platform/grid/SpreadModel.h"

#include <QLineEdit>
#include <QMetaObject>
#include <algorithm>

#include "platform/grid/SpreadCellText.h"
#include "platform/grid/SpreadView.h"

namespace grid {

using detail::Attr;
using detail::FormatLayer;
using detail::SpreadState;

namespace detail {

// Maps the model's 0-based index to the grid's 1-based column and row, then answers each role from
// the format resolved for that one cell. Roles not handled here give an empty QVariant, so the
// view falls back to its own defaults.
QVariant SpreadModel::data(const QModelIndex& idx, int role) const {
  if (!idx.isValid()) return {};
  // Model index (0,0) is grid cell column 1, row 1, because column 0 and row 0 of the grid hold
  // the header texts.
  const int col = idx.column() + 1, row = idx.row() + 1;
  const SpreadState& s = S();
  if (!s.InRange(col, row)) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const auto t = s.Resolve(&FormatLayer::type, col, row);
      // A check box shows its check text rather than the cell's text. The box itself comes from
      // CheckStateRole below.
      if (t == grid::CellType::CheckBox) return s.Resolve(&FormatLayer::checkText, col, row);
      // A button cell gets no display text through the model.
      if (t == grid::CellType::Button) return {};
      return Shown(s, col, row);
    }
    // The editor starts from Raw while the display uses Shown, so what is typed over and what is
    // drawn can differ.
    case Qt::EditRole: return Raw(s, col, row);
    case Qt::CheckStateRole:
      if (s.Resolve(&FormatLayer::type, col, row) != grid::CellType::CheckBox) return {};
      // The checked state is read from the stored text through IsChecked, so checking a box
      // amounts to writing that cell's text.
      return IsChecked(s.Text(col, row)) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole: return QBrush(s.Resolve(&FormatLayer::back, col, row));
    case Qt::ForegroundRole: return QBrush(s.Resolve(&FormatLayer::fore, col, row));
    case Qt::FontRole:
      // Only bold changes the font. The grid's own font is copied and made bold; otherwise no font
      // is returned and the view keeps its own.
      if (s.Resolve(&FormatLayer::bold, col, row)) {
        QFont f = sp_->font();
        f.setBold(true);
        return f;
      }
      return {};
    case Qt::TextAlignmentRole: {
      // Horizontal and vertical flags are or-ed into one value. For example, Right with Top gives
      // AlignRight|AlignTop. Any other horizontal value falls to left and any other vertical value
      // to centre.
      int a = 0;
      switch (s.Resolve(&FormatLayer::hAlign, col, row)) {
        case HAlign::Right: a |= Qt::AlignRight; break;
        case HAlign::Center: a |= Qt::AlignHCenter; break;
        default: a |= Qt::AlignLeft;
      }
      switch (s.Resolve(&FormatLayer::vAlign, col, row)) {
        case VAlign::Top: a |= Qt::AlignTop; break;
        case VAlign::Bottom: a |= Qt::AlignBottom; break;
        default: a |= Qt::AlignVCenter;
      }
      return a;
    }
    default: return {};
  }
}

// Every valid cell is enabled and selectable. Only Edit, Number and Pic cells that UserMayChange
// allows get the editable flag, so check boxes and buttons are never edited through the model.
Qt::ItemFlags SpreadModel::flags(const QModelIndex& idx) const {
  if (!idx.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const int col = idx.column() + 1, row = idx.row() + 1;
  const auto t = S().Resolve(&FormatLayer::type, col, row);
  if ((t == grid::CellType::Edit || t == grid::CellType::Number || t == grid::CellType::Pic) &&
      UserMayChange(S(), col, row))
    f |= Qt::ItemIsEditable;
  return f;
}

// Only edit-role writes are taken. The value is not stored here: it goes to UserEdited with
// 1-based coordinates, and true is returned whatever that call does.
bool SpreadModel::setData(const QModelIndex& idx, const QVariant& v, int role) {
  if (!idx.isValid() || role != Qt::EditRole) return false;
  sp_->UserEdited(idx.column() + 1, idx.row() + 1, v.toString());
  return true;
}

// Header text comes from HeaderShown with the 1-based section number. Sections past maxCols or
// maxRows get no text.
QVariant SpreadModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role == Qt::DisplayRole) {
    const int n = section + 1;
    if (o == Qt::Horizontal ? n > S().maxCols : n > S().maxRows) return {};
    return HeaderShown(S(), o, n);
  }
  // Every header is centred, in both directions.
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return QAbstractTableModel::headerData(section, o, role);
}

}  // namespace detail

// --- size and cells --------------------------------------------------------------------------------
int Spread::MaxRows() const { return s_->maxRows; }
int Spread::MaxCols() const { return s_->maxCols; }

// Negative sizes become 0. Growing only resizes the state and queues a flush, so shownRows stays
// behind until SyncRows. Shrinking tells the view only about rows it already knows.
void Spread::SetMaxRows(int n) {
  n = std::max(0, n);
  const int old = s_->maxRows;
  if (n == old) return;
  if (n > old) {
    // The view hears of the new rows with the next flush (or when asked about rows before it).
    s_->Resize(n, s_->maxCols);
    QueueFlush();
    return;
  }
  // Example: the view knows 100 rows and the grid has 150. A new size of 120 only resizes; a new
  // size of 80 removes model rows 80..99, which are grid rows 81..100.
  const int shown = model_->shownRows;
  if (n >= shown) {  // only rows the view never heard of go
    s_->Resize(n, s_->maxCols);
    // Resize drops spans that start past the new last row, so the spans are applied to the view
    // again.
    ApplySpans();
    return;
  }
  view_->guard = true;  // the view moving its current cell off removed rows is no user's move
  model_->beginRemoveRows({}, n, shown - 1);
  s_->Resize(n, s_->maxCols);
  // shownRows must already hold the new count when endRemoveRows runs, since the view then reads
  // rowCount from it.
  model_->shownRows = n;
  model_->endRemoveRows();
  view_->guard = false;
  ApplySpans();
}

// This is const so that getters can call it before they read the view. It announces model rows
// shownRows..maxRows-1 as one insert. It does nothing before a model exists or when the view
// already knows every row.
void Spread::SyncRows() const {
  if (!model_ || model_->shownRows >= s_->maxRows) return;
  // The guard is raised around the insert just as around the removal in SetMaxRows.
  view_->guard = true;
  model_->beginInsertRows({}, model_->shownRows, s_->maxRows - 1);
  model_->shownRows = s_->maxRows;
  model_->endInsertRows();
  view_->guard = false;
}

// Unlike rows, columns reach the view at once. The state is resized between begin and end, so
// columnCount already reads the new maxCols when the end call runs. For example, going from 5 to 8
// inserts model columns 5..7, which are grid columns 6..8.
void Spread::SetMaxCols(int n) {
  n = std::max(0, n);
  const int old = s_->maxCols;
  if (n == old) return;
  view_->guard = true;
  if (n > old) {
    model_->beginInsertColumns({}, old, n - 1);
    s_->Resize(s_->maxRows, n);
    model_->endInsertColumns();
  } else {
    model_->beginRemoveColumns({}, n, old - 1);
    s_->Resize(s_->maxRows, n);
    model_->endRemoveColumns();
    // Spans are applied again only on shrinking, because Resize drops the spans that start past
    // the last column.
    ApplySpans();
  }
  view_->guard = false;
  ApplyGeometry();
}

// The const-reference overload makes a copy and hands it to the moving overload.
void Spread::SetText(int col, int row, const QString& text) { SetText(col, row, QString(text)); }

void Spread::SetText(int col, int row, QString&& text) {
  if (!s_->InRange(col, row)) return;
  if (text.isEmpty() && !s_->Find(col, row)) return;  // an unwritten cell is empty already
  // Touch makes the row's cells on its first write.
  s_->Touch(col, row).text = std::move(text);
  // Row 0 and column 0 are header texts. They refresh the headers instead of cells, and no formula
  // is worked out again for them.
  if (row == 0 || col == 0) {
    HeadersChanged();
    return;
  }
  // Cell after cell of a list: a cell inside the changes noted already goes to the view with them.
  const QRect& p = pendingCells_;
  // The per-cell report is skipped only while redraw is on, the cell lies inside pendingCells_ and
  // no editor is open. A default QRect has right < left, so no cell lies inside it. With an editor
  // open, every write goes through CellsChanged, so the edited cell takes its value at once.
  if (!(redraw_ && col >= p.left() && col <= p.right() && row >= p.top() && row <= p.bottom() && editor_.isNull()))
    CellsChanged(col, row, col, row);
  if (!s_->formulas.empty()) CellValueChanged(col, row);  // most grids hold none: no call for them
}

// Out of range, both getters give a null QString. GetText reads Shown and Value reads Raw.
QString Spread::GetText(int col, int row) const { return s_->InRange(col, row) ? detail::Shown(*s_, col, row) : QString(); }
QString Spread::Value(int col, int row) const { return s_->InRange(col, row) ? detail::Raw(*s_, col, row) : QString(); }
// While the view is editing this very cell in a line edit, this returns what is typed so far
// rather than the stored text.
QString Spread::EditingText(int col, int row) const {
  if (auto* e = qobject_cast<QLineEdit*>(editor_.data()); e && view_->Editing() && editCell_ == QPoint(col, row))
    return e->text();
  return GetText(col, row);
}
QString Spread::CellTag(int col, int row) const {
  // An out-of-range cell or a row never written has no cell record, and so no tag.
  const detail::CellData* c = s_->InRange(col, row) ? s_->Find(col, row) : nullptr;
  const QString tag = c ? c->tag() : QString();
  // Screens bind tags into statements: an empty tag must stay '' there, never NULL.
  return tag.isNull() ? QStringLiteral("") : tag;
}
void Spread::SetCellTag(int col, int row, const QString& tag) {
  // An empty tag on a cell never written has nothing to clear, so no row cells are made for it.
  if (!s_->InRange(col, row) || (tag.isEmpty() && !s_->Find(col, row))) return;
  s_->Touch(col, row).SetTag(tag);
}
CellFormat Spread::Format(int col, int row) const { return s_->Format(col, row); }
HAlign Spread::CellHAlign(int col, int row) const {
  // Out of range, this gives the default alignment of a CellFormat rather than resolving any
  // level.
  return s_->InRange(col, row) ? s_->Resolve(&detail::FormatLayer::hAlign, col, row) : CellFormat().hAlign;
}
QColor Spread::CellBackColor(int col, int row) const {
  // Out of range, this gives the sheet's background colour.
  return s_->InRange(col, row) ? s_->Resolve(&detail::FormatLayer::back, col, row) : s_->sheet.back.value;
}

// With redraw off, only dirty_ is set and no range is kept. Otherwise the range is clipped to the
// data cells, since headers go through HeadersChanged. An empty range is dropped. The rest is
// merged into pendingCells_ for the queued flush.
void Spread::CellsChanged(int c1, int r1, int c2, int r2) {
  if (!redraw_) {
    dirty_ = true;
    return;
  }
  c1 = std::max(c1, 1), r1 = std::max(r1, 1);
  c2 = std::min(c2, s_->maxCols), r2 = std::min(r2, s_->maxRows);
  if (c1 > c2 || r1 > r2) return;
  const QRect r(QPoint(c1, r1), QPoint(c2, r2));
  // editCell_ is in grid coordinates, like r, so contains compares like with like.
  if (editor_ && r.contains(editCell_)) {
    // The cell being edited takes its new value into the editor at once, as a single change.
    EmitCells(QRect(editCell_, editCell_));
    // A range wider than the edited cell is still queued with that cell inside. FlushChanges then
    // sends the range around it.
    if (r.width() == 1 && r.height() == 1) return;
  }
  // The pending range is a bounding box. For example, pending (2,3)-(2,3) and a new (5,1)-(5,1)
  // give (2,1)-(5,3), which also repaints cells that did not change.
  if (!pendingCells_.isValid()) pendingCells_ = r;
  else  // cell after cell of a list: the bounds grow in place
    pendingCells_.setCoords(std::min(pendingCells_.left(), c1), std::min(pendingCells_.top(), r1),
                            std::max(pendingCells_.right(), c2), std::max(pendingCells_.bottom(), r2));
  QueueFlush();
}

void Spread::HeadersChanged() {
  if (!redraw_) {
    dirty_ = true;
    return;
  }
  // Headers are not tracked by section: the flush reports every header of both orientations.
  pendingHeaders_ = true;
  QueueFlush();
}

// This takes 1-based inclusive grid cells and turns them into 0-based model indexes. SyncRows
// comes first so the view already has the rows named. An invalid rectangle, such as an empty piece
// of the split in FlushChanges, sends nothing.
void Spread::EmitCells(const QRect& cells) {
  if (!cells.isValid()) return;
  SyncRows();
  emit model_->dataChanged(model_->index(cells.top() - 1, cells.left() - 1),
                           model_->index(cells.bottom() - 1, cells.right() - 1));
}

// At most one flush is queued at a time. The queued call runs on a later turn of the event loop,
// so all changes made in one turn go out as one dataChanged.
void Spread::QueueFlush() {
  if (flushQueued_) return;
  flushQueued_ = true;
  QMetaObject::invokeMethod(this, &Spread::FlushChanges, Qt::QueuedConnection);
}

void Spread::FlushChanges() {
  // The flag is cleared first, so a change made while the signals are handled queues a fresh
  // flush.
  flushQueued_ = false;
  if (!model_) return;
  SyncRows();
  // Rows or columns may have gone since the change was noted.
  const QRect cells = pendingCells_ & QRect(1, 1, s_->maxCols, s_->maxRows);
  pendingCells_ = QRect();
  if (cells.isValid() && editor_ && cells.contains(editCell_)) {
    // A range reloads every editor in it: go round the cell being edited, so that what the user
    // typed stays.
    const int ec = editCell_.x(), er = editCell_.y();
    // The range is sent in four pieces: the full-width rows above the edited row, the rows below
    // it, the part of its row left of the cell, and the part right of it. For example, range
    // (1,1)-(4,5) with the edited cell at (2,3) gives rows 1..2, rows 4..5, cell (1,3), and cells
    // (3,3)-(4,3).
    EmitCells(QRect(QPoint(cells.left(), cells.top()), QPoint(cells.right(), er - 1)));
    EmitCells(QRect(QPoint(cells.left(), er + 1), QPoint(cells.right(), cells.bottom())));
    EmitCells(QRect(QPoint(cells.left(), er), QPoint(ec - 1, er)));
    EmitCells(QRect(QPoint(ec + 1, er), QPoint(cells.right(), er)));
  } else {
    EmitCells(cells);
  }
  if (pendingHeaders_) {
    pendingHeaders_ = false;
    // Header changes are sent only for orientations that have sections, because a range 0..-1
    // would be invalid.
    if (s_->maxCols > 0) emit model_->headerDataChanged(Qt::Horizontal, 0, s_->maxCols - 1);
    if (s_->maxRows > 0) emit model_->headerDataChanged(Qt::Vertical, 0, s_->maxRows - 1);
  }
}

void Spread::AllDataChanged() {
  // Both the cells and the headers are reported, since row, column and sheet formats reach every
  // cell.
  CellsChanged(1, 1, s_->maxCols, s_->maxRows);
  HeadersChanged();
}

// --- formatting ------------------------------------------------------------------------------------
template <class T, class M>
void Spread::ApplyFormat(int c1, int r1, int c2, int r2, M member, const T& value) {
  // A -1 in either column bound means every column, which gives a row format. A -1 in either row
  // bound means every row, which gives a column format. Both together mean the sheet. The other
  // bounds are put in order and clipped to 0..max.
  const bool allCols = c1 == -1 || c2 == -1;
  const bool allRows = r1 == -1 || r2 == -1;
  if (c1 > c2) std::swap(c1, c2);
  if (r1 > r2) std::swap(r1, r2);
  c1 = std::max(c1, 0), r1 = std::max(r1, 0);
  c2 = std::min(c2, s_->maxCols), r2 = std::min(r2, s_->maxRows);
  // This branch takes a block of at least two columns that starts at column 1 or later.
  if (!allRows && !allCols && c1 >= 1 && c2 > c1 && r1 >= 1) {
    // A run of cells in each row (a row's colour): one record a row, not one a cell; a colour given to
    // row after row shares its record.
    if constexpr (std::is_same_v<T, QColor>) {
      // For a single row, the colour's sequence comes from RunColourSeq with 0 for back and 1 for
      // fore. CoverSeq passes the newest setting already over these cells, so that a reused
      // sequence never puts the new colour behind it.
      if (r1 == r2) {
        const int id = member == &FormatLayer::back ? 0 : 1;
        const quint64 seq = s_->RunColourSeq(id, value, c1, c2, s_->CoverSeq(member, r1, c1, c2));
        s_->SetRunAttr(r1, c1, c2, member, Attr<T>{value, seq});
        CellsChanged(c1, r1, c2, r2);
        return;
      }
    }
    // Several rows take one new sequence, so their runs can share one layer.
    const Attr<T> a{value, ++s_->seq};
    for (int r = r1; r <= r2; ++r) s_->SetRunAttr(r, c1, c2, member, a);
    CellsChanged(c1, r1, c2, r2);
    return;
  }
  // Each setting takes a sequence above every one before it, so in Resolve the last setting wins
  // over any level it overlaps.
  const Attr<T> a{value, ++s_->seq};
  if (allRows && allCols) {
    s_->sheet.*member = a;
  } else if (allRows) {
    for (int c = c1; c <= c2; ++c) s_->cols[c].fmt.*member = a;
  } else if (allCols) {
    for (int r = r1; r <= r2; ++r) s_->rows[r].Fmt().*member = a;
  } else {
    // Touch makes the row's cells where needed. Clipped bounds may start at 0, which includes
    // header cells.
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) s_->Touch(c, r).Fmt().*member = a;
  }
  // A row, column or sheet format reaches beyond one rectangle of cells, so everything is
  // refreshed. A block refreshes only its own area.
  if (allRows || allCols) AllDataChanged();
  else CellsChanged(c1, r1, c2, r2);
}

// The state setters format the active cell col_/row_, or, in block mode, the block from col_,row_
// to col2_,row2_.
template <class T, class M>
void Spread::ApplyStateful(M member, const T& value) {
  if (blockMode_) ApplyFormat<T>(col_, row_, col2_, row2_, member, value);
  else ApplyFormat<T>(col_, row_, col_, row_, member, value);
}

void Spread::SetBackColor(const QColor& c) { ApplyStateful<QColor>(&FormatLayer::back, c); }
void Spread::SetForeColor(const QColor& c) { ApplyStateful<QColor>(&FormatLayer::fore, c); }
void Spread::SetFontBold(bool b) { ApplyStateful<bool>(&FormatLayer::bold, b); }
void Spread::SetLock(bool b) { ApplyStateful<bool>(&FormatLayer::lock, b); }
void Spread::SetCellType(grid::CellType t) { ApplyStateful<grid::CellType>(&FormatLayer::type, t); }
void Spread::SetTypeCheckText(const QString& s) { ApplyStateful<QString>(&FormatLayer::checkText, s); }
void Spread::SetTypeButtonText(const QString& s) { ApplyStateful<QString>(&FormatLayer::buttonText, s); }
// Decimals are clamped to 0..10, so 12 becomes 10 and -1 becomes 0.
void Spread::SetTypeNumberDecimals(int n) { ApplyStateful<int>(&FormatLayer::decimals, std::clamp(n, 0, 10)); }
void Spread::SetTypeNumberSeparator(bool b) { ApplyStateful<bool>(&FormatLayer::separator, b); }
void Spread::SetTypeHAlign(HAlign a) { ApplyStateful<HAlign>(&FormatLayer::hAlign, a); }
void Spread::SetTypeVAlign(VAlign a) { ApplyStateful<VAlign>(&FormatLayer::vAlign, a); }

// Each BlockRef setter applies one attribute to its stored block and returns itself so calls can
// be chained. expr lets a setter bound its value first, as decimals and max length do.
#define GRID_BLOCK_SETTER(Name, T, member, expr)                              \
  BlockRef& BlockRef::Name(T v) {                                             \
    s_->ApplyFormat<std::decay_t<T>>(c1_, r1_, c2_, r2_, &FormatLayer::member, expr); \
    return *this;                                                             \
  }
GRID_BLOCK_SETTER(BackColor, const QColor&, back, v)
GRID_BLOCK_SETTER(ForeColor, const QColor&, fore, v)
GRID_BLOCK_SETTER(FontBold, bool, bold, v)
GRID_BLOCK_SETTER(Lock, bool, lock, v)
GRID_BLOCK_SETTER(CellType, grid::CellType, type, v)
GRID_BLOCK_SETTER(TypeCheckText, const QString&, checkText, v)
GRID_BLOCK_SETTER(TypeButtonText, const QString&, buttonText, v)
GRID_BLOCK_SETTER(TypeNumberDecimals, int, decimals, std::clamp(v, 0, 10))
GRID_BLOCK_SETTER(TypeNumberSeparator, bool, separator, v)
GRID_BLOCK_SETTER(TypeHAlign, HAlign, hAlign, v)
GRID_BLOCK_SETTER(TypeVAlign, VAlign, vAlign, v)
GRID_BLOCK_SETTER(TypePicMask, const QString&, picMask, v)
GRID_BLOCK_SETTER(TypeMaxLength, int, maxLength, std::max(v, 0))
GRID_BLOCK_SETTER(TypeEditMultiLine, bool, multiLine, v)
#undef GRID_BLOCK_SETTER

}  // namespace grid
