// Where the grid keeps what a list puts into it: the rows' cells carved from large blocks, and the run
// formats of many rows (their colours) shared instead of held row by row.
#include <bit>
#include <cstdlib>
#include <new>
#ifdef __linux__
#include <sys/mman.h>
#endif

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
    p_ = o.p_, n_ = o.n_, block_ = o.block_;
    o.p_ = nullptr, o.n_ = 0;
  }
  return *this;
}

void CellRow::Release() {
  if (!p_) return;
  if (block_) {
    for (size_t i = 0; i < n_; ++i) p_[i].~CellData();
    CellPool::Returned(p_, block_);
  } else {
    delete[] p_;
  }
  p_ = nullptr;
  n_ = 0;
  block_ = 0;
}

void CellRow::resize(size_t n) {
  if (n == n_) return;
  CellData* cells = HeapCells(n);
  for (size_t i = 0; i < std::min<size_t>(n, n_); ++i) cells[i] = std::move(p_[i]);
  Release();
  p_ = cells;
  n_ = quint32(n);
}

void CellRow::Adopt(CellData* cells, size_t n, quint8 block) {
  Release();
  p_ = cells;
  n_ = quint32(n);
  block_ = block;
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
  size_t size;         // bytes, a power of two
  int rows = 0;        // rows whose cells stand in the block
  bool carved = true;  // the pool still takes cells from it
  size_t used = 0;     // bytes taken, from the first cell on
  explicit Block(size_t bytes) : size(bytes) {}
  static constexpr size_t Start() { return (sizeof(Block) + alignof(CellData) - 1) / alignof(CellData) * alignof(CellData); }
  char* Base() { return reinterpret_cast<char*>(this); }
  static Block* Of(const CellData* cells, quint8 shift) {
    return reinterpret_cast<Block*>(reinterpret_cast<quintptr>(cells) & ~((quintptr(1) << shift) - 1));
  }
  static Block* Make(quint8 shift) {
    const size_t bytes = size_t(1) << shift;
#ifdef _WIN32
    void* raw = _aligned_malloc(bytes, bytes);
#else
    void* raw = std::aligned_alloc(bytes, bytes);
#endif
    if (!raw) throw std::bad_alloc();
#ifdef __linux__
    // The large blocks of a long list: fewer, larger pages where the system offers them.
    if (shift >= 21) madvise(raw, bytes, MADV_HUGEPAGE);
#endif
    return new (raw) Block(bytes);
  }
  static void Free(Block* b) {
    b->~Block();
#ifdef _WIN32
    _aligned_free(b);
#else
    std::free(b);
#endif
  }
};

CellData* CellPool::Take(size_t n, quint8* block) {
  constexpr quint8 kLargest = 22;
  const size_t bytes = n * sizeof(CellData);
  if (Block::Start() + bytes > (size_t(1) << kLargest)) return nullptr;
  if (!current_ || Block::Start() + current_->used + bytes > current_->size) {
    Close();
    while (Block::Start() + bytes > (size_t(1) << nextBlock_)) ++nextBlock_;
    current_ = Block::Make(nextBlock_);
    current_->rows = 0;
    nextBlock_ = std::min<quint8>(kLargest, nextBlock_ + 1);
  }
  auto* cells = reinterpret_cast<CellData*>(current_->Base() + Block::Start() + current_->used);
  for (size_t i = 0; i < n; ++i) new (cells + i) CellData();
  current_->used += bytes;
  ++current_->rows;
  *block = quint8(std::countr_zero(current_->size));
  return cells;
}

void CellPool::Returned(CellData* cells, quint8 shift) {
  Block* b = Block::Of(cells, shift);
  if (--b->rows == 0 && !b->carved) Block::Free(b);
}

void CellPool::Close() {
  if (!current_) return;
  Block* b = current_;
  current_ = nullptr;
  b->carved = false;
  if (b->rows == 0) Block::Free(b);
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
