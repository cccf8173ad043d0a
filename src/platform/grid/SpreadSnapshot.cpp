// Copies of a grid in memory: a snapshot of its layout, formats and data (or of its data only), and a
// grid loaded from one.
#include "platform/grid/Spread.h"
#include "platform/grid/SpreadModel.h"
#include "platform/grid/SpreadState.h"
#include "platform/grid/SpreadView.h"

namespace grid {

using detail::CellData;
using detail::SpreadState;

SpreadSnapshot::SpreadSnapshot() = default;
// A copy holds its own copy of the state, or nothing when the source holds nothing.
SpreadSnapshot::SpreadSnapshot(const SpreadSnapshot& o)
    : state_(o.state_ ? std::make_unique<SpreadState>(*o.state_) : nullptr) {}
SpreadSnapshot& SpreadSnapshot::operator=(const SpreadSnapshot& o) {
  if (this != &o) state_ = o.state_ ? std::make_unique<SpreadState>(*o.state_) : nullptr;
  return *this;
}
SpreadSnapshot::~SpreadSnapshot() = default;

// A full snapshot copies the whole state along with the current font. A data-only snapshot is a
// fresh state of the same size holding only texts and tags, header row and column included.
// Formats are not copied.
SpreadSnapshot Spread::Save(bool dataOnly) const {
  SpreadSnapshot snap;
  if (!dataOnly) {
    snap.state_ = std::make_unique<SpreadState>(*s_);
    snap.state_->font = font();
    return snap;
  }
  auto st = std::make_unique<SpreadState>();
  st->Resize(s_->maxRows, s_->maxCols);
  for (int r = 0; r <= s_->maxRows; ++r) {
    if (s_->rows[r].cells.empty()) continue;
    for (int c = 0; c <= s_->maxCols; ++c) {
      const CellData& from = s_->rows[r].cells[c];
      CellData& to = st->Touch(c, r);
      to.text = from.text;
      to.SetTag(from.tag());
    }
  }
  st->dataOnly = true;
  snap.state_ = std::move(st);
  return snap;
}

// An empty snapshot does nothing. Data-only: the size is set, then rows written in either grid are
// rewritten cell by cell, so a cell with nothing in the snapshot is cleared. This grid's formats
// stay.
void Spread::Load(const SpreadSnapshot& snap) {
  if (!snap.state_) return;
  const SpreadState& src = *snap.state_;
  if (src.dataOnly) {
    SetMaxCols(src.maxCols);
    SetMaxRows(src.maxRows);
    for (int r = 0; r <= src.maxRows; ++r) {
      if (src.rows[r].cells.empty() && s_->rows[r].cells.empty()) continue;
      for (int c = 0; c <= src.maxCols; ++c) {
        const CellData* from = src.Find(c, r);
        CellData& to = s_->Touch(c, r);
        to.text = from ? from->text : QString();
        to.SetTag(from ? from->tag() : QString());
      }
    }
    AllDataChanged();
    return;
  }
  view_->guard = true;
  // Full: the state is replaced inside a model reset, and shownRows takes every row at once so no
  // insert is pending.
  model_->beginResetModel();
  *s_ = src;
  s_->dataOnly = false;
  model_->shownRows = s_->maxRows;
  model_->endResetModel();
  shapedRows_.clear();  // the view made its rows anew
  rowsShaped_ = true;
  view_->guard = false;
  // The font is set only when the snapshot carries one.
  if (src.font) setFont(*src.font);
  ApplyLook();
  ApplyGeometry();
  ApplyRowHeights();
  ApplySpans();
  if (redraw_) HeadersChanged();
  else dirty_ = true;
}

}  // namespace grid
