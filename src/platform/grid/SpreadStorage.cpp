// Where the grid keeps what a list puts into it: the rows' cells carved from large blocks, and the run
// formats of many rows (their colours) shared instead of held row by row.
#include <cstdlib>
#include <new>

#include "platform/grid/SpreadState.h"

namespace grid::detail {

// ---- a row's cells --------------------------------------------------------------------------------

namespace {

CellData* HeapCells(size_t n) { return n ? new CellData[n] : nullptr; }

}  // namespace

CellRow::CellRow(const CellRow& o) : p_(HeapCells(o.n_)), n_(o.n_) {
  for (size_t i = 0; i < n_; ++i) p_[i] = o.p_[i];
}

CellRow& CellRow::operator=(const CellRow& o) {
  if (this != &o) *this = CellRow(o);
  return *this;
}

CellRow& CellRow::operator=(CellRow&& o) noexcept {
  if (this != &o) {
    Release();
    p_ = o.p_, n_ = o.n_, pooled_ = o.pooled_;
    o.p_ = nullptr, o.n_ = 0;
  }
  return *this;
}

void CellRow::Release() {
  if (!p_) return;
  if (pooled_) {
    for (size_t i = 0; i < n_; ++i) p_[i].~CellData();
    CellPool::Returned(p_);
  } else {
    delete[] p_;
  }
  p_ = nullptr;
  n_ = 0;
  pooled_ = false;
}

void CellRow::resize(size_t n) {
  if (n == n_) return;
  CellData* cells = HeapCells(n);
  for (size_t i = 0; i < std::min<size_t>(n, n_); ++i) cells[i] = std::move(p_[i]);
  Release();
  p_ = cells;
  n_ = quint32(n);
}

void CellRow::Adopt(CellData* cells, size_t n) {
  Release();
  p_ = cells;
  n_ = quint32(n);
  pooled_ = true;
}

std::vector<CellData> CellRow::Take() {
  std::vector<CellData> v;
  v.reserve(n_);
  for (size_t i = 0; i < n_; ++i) v.push_back(std::move(p_[i]));
  Release();
  return v;
}

void CellRow::Give(std::vector<CellData>&& cells) {
  Release();
  p_ = HeapCells(cells.size());
  n_ = quint32(cells.size());
  for (size_t i = 0; i < n_; ++i) p_[i] = std::move(cells[i]);
}

// ---- the pool -------------------------------------------------------------------------------------

// A block starts on a multiple of its size, so that a row's cells find their block from their address.
struct CellPool::Block {
  static constexpr size_t kSize = size_t(1) << 18;
  int rows = 0;        // rows whose cells stand in the block
  bool carved = true;  // the pool still takes cells from it
  size_t used = 0;     // bytes taken, from the first cell on
  static constexpr size_t Start() { return (sizeof(Block) + alignof(CellData) - 1) / alignof(CellData) * alignof(CellData); }
  char* Base() { return reinterpret_cast<char*>(this); }
  static Block* Of(const CellData* cells) {
    return reinterpret_cast<Block*>(reinterpret_cast<quintptr>(cells) & ~quintptr(kSize - 1));
  }
};

CellData* CellPool::Take(size_t n) {
  const size_t bytes = n * sizeof(CellData);
  if (bytes > Block::kSize - Block::Start()) return nullptr;
  if (!current_ || Block::Start() + current_->used + bytes > Block::kSize) {
    Close();
    void* raw = std::aligned_alloc(Block::kSize, Block::kSize);
    if (!raw) throw std::bad_alloc();
    current_ = new (raw) Block();
  }
  auto* cells = reinterpret_cast<CellData*>(current_->Base() + Block::Start() + current_->used);
  for (size_t i = 0; i < n; ++i) new (cells + i) CellData();
  current_->used += bytes;
  ++current_->rows;
  return cells;
}

void CellPool::Returned(CellData* cells) {
  Block* b = Block::Of(cells);
  if (--b->rows == 0 && !b->carved) {
    b->~Block();
    std::free(b);
  }
}

void CellPool::Close() {
  if (!current_) return;
  Block* b = current_;
  current_ = nullptr;
  b->carved = false;
  if (b->rows == 0) {
    b->~Block();
    std::free(b);
  }
}

// ---- shared run formats ---------------------------------------------------------------------------

LayerRef SpreadState::Shared(const FormatLayer& fmt) {
  for (const LayerRef& l : recentLayers_)
    if (l && *l == fmt) return l;
  auto* made = new SharedLayer{fmt, 0};
  LayerRef ref(made);
  recentLayers_[nextLayer_++ % recentLayers_.size()] = ref;
  return ref;
}

quint64 SpreadState::RunColourSeq(int member, const QColor& value, int col, int col2, quint64 cover) {
  for (RecentColour& r : recentColours_)
    if (r.member == member && r.col == col && r.col2 == col2 && r.value == value) {
      // Shared only while it still comes out as set last on these cells.
      if (r.seq <= cover) r.seq = ++seq;
      return r.seq;
    }
  RecentColour& r = recentColours_[nextColour_++ % recentColours_.size()];
  r = {member, col, col2, value, ++seq};
  return r.seq;
}

}  // namespace grid::detail
