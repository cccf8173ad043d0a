#pragma once
// The grid's own data: cells with texts, tags and formats, row and column formats, sizes and options.
// Copying a SpreadState copies the grid exactly.
#include <QFont>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/grid/Spread.h"

namespace grid::detail {

inline const QString kNoText;  // what a cell never written holds

// One format attribute at one level (sheet, column, row, cell); seq orders the settings so that the one
// made last wins where levels overlap. seq 0 means "not set here".
template <class T>
struct Attr {
  T value{};
  quint64 seq = 0;
  bool operator==(const Attr&) const = default;
};

struct FormatLayer {
  Attr<QColor> back, fore;
  Attr<bool> bold, lock;
  Attr<grid::CellType> type;
  Attr<QString> checkText, buttonText;
  Attr<int> decimals;
  Attr<bool> separator;
  Attr<HAlign> hAlign;
  Attr<VAlign> vAlign;
  Attr<QString> picMask;
  Attr<int> maxLength;
  Attr<bool> multiLine;
  bool operator==(const FormatLayer&) const = default;
};

// A cell costs its text and one pointer; its tag and its own format hang off that pointer when a cell has
// them. A row's cells exist only once one of them is written, so the rows a grid is sized to and never
// fills cost one small record each.
struct CellExtra {
  QString tag;
  std::unique_ptr<FormatLayer> fmt;  // only for cells formatted one by one
  CellExtra() = default;
  CellExtra(const CellExtra& o) : tag(o.tag), fmt(o.fmt ? std::make_unique<FormatLayer>(*o.fmt) : nullptr) {}
};

struct CellData {
  QString text;
  std::unique_ptr<CellExtra> extra;

  CellData() = default;
  CellData(const CellData& o) : text(o.text), extra(o.extra ? std::make_unique<CellExtra>(*o.extra) : nullptr) {}
  CellData(CellData&&) noexcept = default;
  CellData& operator=(const CellData& o) {
    if (this != &o) {
      text = o.text;
      extra = o.extra ? std::make_unique<CellExtra>(*o.extra) : nullptr;
    }
    return *this;
  }
  CellData& operator=(CellData&&) noexcept = default;
  const FormatLayer* fmt() const { return extra ? extra->fmt.get() : nullptr; }
  const QString& tag() const;
  void SetTag(const QString& t) {
    if (!extra && t.isEmpty()) return;
    if (!extra) extra = std::make_unique<CellExtra>();
    extra->tag = t;
  }
  FormatLayer& Fmt() {
    if (!extra) extra = std::make_unique<CellExtra>();
    if (!extra->fmt) extra->fmt = std::make_unique<FormatLayer>();
    return *extra->fmt;
  }
};

// The cells of one row, columns 0..maxCols, made on the first write of one of them. The rows of a grid
// take their cells from the grid's CellPool, so that filling a list does not ask the heap once a row;
// a copy (a snapshot, a column change) holds its cells on the heap.
class CellRow {
 public:
  CellRow() = default;
  CellRow(const CellRow& o);
  CellRow(CellRow&& o) noexcept : p_(o.p_), n_(o.n_), block_(o.block_) { o.p_ = nullptr, o.n_ = 0; }
  CellRow& operator=(const CellRow& o);
  CellRow& operator=(CellRow&& o) noexcept;
  ~CellRow() { Release(); }
  bool empty() const { return n_ == 0; }
  size_t size() const { return n_; }
  CellData& operator[](size_t i) { return p_[i]; }
  const CellData& operator[](size_t i) const { return p_[i]; }
  CellData* begin() { return p_; }
  CellData* end() { return p_ + n_; }
  // Every cell is kept that fits; new ones are empty.
  void resize(size_t n);
  // Takes n empty cells made by a pool, in a block of 2^block bytes.
  void Adopt(CellData* cells, size_t n, quint8 block);
  // Columns as a vector and back (for the rare operations that move columns about).
  std::vector<CellData> Take();
  void Give(std::vector<CellData>&& cells);

 private:
  void Release();
  CellData* p_ = nullptr;
  quint32 n_ = 0;
  quint8 block_ = 0;  // the pool's block the cells stand in, as the power of two of its size; 0: the heap
};

// Blocks carved into the cells of rows, each twice the size of the one before up to a few megabytes (a
// grid of a few rows takes a small one, a list of a million rows large ones, which the system may then
// back with large pages). A block goes back to the system once it is no longer carved from and its
// last row is gone, whichever grid or copy that row then belongs to.
class CellPool {
 public:
  CellPool() = default;
  CellPool(const CellPool&) {}  // a copy of a grid carves blocks of its own
  CellPool& operator=(const CellPool&) { return *this; }
  ~CellPool() { Close(); }
  // n empty cells and the block they stand in, or nullptr when a row that wide does not fit a block.
  CellData* Take(size_t n, quint8* block);
  static void Returned(CellData* cells, quint8 block);  // a row's cells taken from a pool are gone

 private:
  struct Block;
  void Close();
  Block* current_ = nullptr;
  quint8 nextBlock_ = 16;
};

// A format shared by the runs of many rows (the rows of a list all given one of a few colours): made
// once, never changed afterwards, held by a count of the runs that use it.
struct SharedLayer {
  FormatLayer fmt;
  int uses = 0;
};
class LayerRef {
 public:
  LayerRef() = default;
  explicit LayerRef(SharedLayer* l) : l_(l) {
    if (l_) ++l_->uses;
  }
  LayerRef(const LayerRef& o) : LayerRef(o.l_) {}
  LayerRef(LayerRef&& o) noexcept : l_(o.l_) { o.l_ = nullptr; }
  LayerRef& operator=(LayerRef o) noexcept {
    std::swap(l_, o.l_);
    return *this;
  }
  ~LayerRef() {
    if (l_ && --l_->uses == 0) delete l_;
  }
  explicit operator bool() const { return l_ != nullptr; }
  const FormatLayer& operator*() const { return l_->fmt; }
  const FormatLayer* operator->() const { return &l_->fmt; }
  bool operator==(const LayerRef& o) const { return l_ == o.l_; }

 private:
  SharedLayer* l_ = nullptr;
};

// A format given to a run of cells of one row at once (a row's colour from one column to another): kept
// once for the run instead of once per cell, and shared with the runs of other rows that have the same.
// Column operations turn runs back into cell formats.
struct RunFormat {
  int col = 0, col2 = -1;  // none while col2 < col
  LayerRef layer;
  const FormatLayer& fmt() const { return *layer; }
  bool Covers(int c) const { return layer && c >= col && c <= col2; }
};

// What few rows have: their own format, runs beside the first, a height or a hidden flag.
struct RowExtra {
  std::unique_ptr<FormatLayer> fmt;  // the row's own format (all columns), once it has one
  std::vector<RunFormat> runs;
  int height = -1;  // twips; -1: the default
  bool hidden = false;
  RowExtra() = default;
  RowExtra(const RowExtra& o)
      : fmt(o.fmt ? std::make_unique<FormatLayer>(*o.fmt) : nullptr), runs(o.runs), height(o.height), hidden(o.hidden) {}
};

struct RowData {
  CellRow cells;  // columns 0..maxCols once a cell of the row is written; empty before
  std::unique_ptr<RowExtra> extra;
  RunFormat run;  // the row's first run, held in the row itself

  RowData() = default;
  RowData(const RowData& o)
      : cells(o.cells), extra(o.extra ? std::make_unique<RowExtra>(*o.extra) : nullptr), run(o.run) {}
  RowData(RowData&&) noexcept = default;
  RowData& operator=(const RowData& o) {
    if (this != &o) {
      cells = o.cells;
      extra = o.extra ? std::make_unique<RowExtra>(*o.extra) : nullptr;
      run = o.run;
    }
    return *this;
  }
  RowData& operator=(RowData&&) noexcept = default;
  const FormatLayer* fmt() const { return extra ? extra->fmt.get() : nullptr; }
  int height() const { return extra ? extra->height : -1; }
  bool hidden() const { return extra && extra->hidden; }
  RowExtra& Extra() {
    if (!extra) extra = std::make_unique<RowExtra>();
    return *extra;
  }
  FormatLayer& Fmt() {
    RowExtra& e = Extra();
    if (!e.fmt) e.fmt = std::make_unique<FormatLayer>();
    return *e.fmt;
  }
  bool HasRuns() const { return run.layer || (extra && !extra->runs.empty()); }
  template <class F>
  void ForEachRun(F f) const {
    if (run.layer) f(run);
    if (extra)
      for (const RunFormat& r : extra->runs) f(r);
  }
  // The run over exactly these columns, made (without a format) when there is none.
  RunFormat& Run(int col, int col2) {
    if (!run.layer || (run.col == col && run.col2 == col2)) {
      if (!run.layer) run.col = col, run.col2 = col2;
      return run;
    }
    RowExtra& e = Extra();
    for (RunFormat& r : e.runs)
      if (r.col == col && r.col2 == col2) return r;
    e.runs.push_back({col, col2, {}});
    return e.runs.back();
  }
  void ClearRuns() {
    run = RunFormat{};
    if (extra) extra->runs.clear();
  }
};

struct ColData {
  FormatLayer fmt;
  int width = -1;  // twips; -1: the default
  bool hidden = false;
};

struct Options {
  OperationMode operationMode = OperationMode::Normal;
  bool colHeadersShow = true;
  bool rowHeadersShow = true;
  HeaderAutoText colAutoText = HeaderAutoText::Letters;
  HeaderAutoText rowAutoText = HeaderAutoText::Numbers;
  grid::ScrollBars scrollBars = grid::ScrollBars::Both;
  bool userColResize = true;
  bool userColMove = false;
  int activeCellHighlightStyle = 1;
  int backColorStyle = 0;
  int defaultRowHeight = 360;  // twips (18 points)
  int defaultColWidth = 945;   // twips (9 characters)
  int headerRowHeight = 360;
  int rowHeaderWidth = 600;
  EnterAction enterAction = EnterAction::None;
  bool editPermanent = false;
};

// A cell formula: its text, and the cells it names (each range as a block), so that a change of one of
// them finds the formulas to compute again.
struct FormulaCell {
  int col = 0, row = 0;
  QString text;
  std::vector<CellBlock> refs;
};

struct SpreadState {
  int maxRows = 0;
  int maxCols = 0;
  CellPool pool;  // before the rows: it closes after them
  // 0..maxRows; a deque so that rows are added at the end and inserted at the top without moving the rest.
  std::deque<RowData> rows;
  std::vector<ColData> cols;  // 0..maxCols
  FormatLayer sheet;
  quint64 seq = 0;
  std::vector<CellBlock> spans;
  std::vector<FormulaCell> formulas;
  Options options;
  PrintSettings print;
  bool dataOnly = false;  // a snapshot holding only size, texts and tags
  std::optional<QFont> font;  // the grid's font, in full snapshots

  SpreadState();
  void Resize(int newRows, int newCols);
  bool InRange(int col, int row) const { return col >= 0 && row >= 0 && col <= maxCols && row <= maxRows; }
  // A cell that may never have been written (in range only).
  const CellData* Find(int col, int row) const {
    const auto& cells = rows[size_t(row)].cells;
    return cells.empty() ? nullptr : &cells[size_t(col)];
  }
  const QString& Text(int col, int row) const {
    const CellData* c = Find(col, row);
    return c ? c->text : kNoText;
  }
  // The cell to write (in range only): its row's cells are made on the first write.
  CellData& Touch(int col, int row) {
    auto& cells = rows[size_t(row)].cells;
    if (cells.empty()) {
      const size_t n = size_t(maxCols) + 1;
      // The header row lives as long as the grid: it keeps its cells on the heap.
      quint8 block = 0;
      if (CellData* made = row > 0 ? pool.Take(n, &block) : nullptr) cells.Adopt(made, n, block);
      else cells.resize(n);
    }
    return cells[size_t(col)];
  }
  // A run format of one row: the layer the run has with the attribute set, shared with other rows' runs
  // that have the same layer.
  template <class T>
  void SetRunAttr(int row, int col, int col2, Attr<T> FormatLayer::*m, const Attr<T>& a) {
    RunFormat& run = rows[size_t(row)].Run(col, col2);
    int colour = -1;
    if constexpr (std::is_same_v<T, QColor>) {
      // Rows coloured one after another go from the same layer to the same layer: the step is remembered.
      colour = m == &FormatLayer::back ? 0 : m == &FormatLayer::fore ? 1 : -1;
      for (const ColourStep& step : colourSteps_)
        if (step.to && step.member == colour && step.from == run.layer && step.attr == a) {
          run.layer = step.to;
          return;
        }
    }
    FormatLayer next = run.layer ? *run.layer : FormatLayer{};
    next.*m = a;
    LayerRef to = Shared(next);
    if constexpr (std::is_same_v<T, QColor>)
      if (colour >= 0) colourSteps_[nextStep_++ % colourSteps_.size()] = {run.layer, colour, a, to};
    run.layer = std::move(to);
  }
  // The highest sequence of the settings of an attribute that cover cells col..col2 of a row.
  template <class T>
  quint64 CoverSeq(Attr<T> FormatLayer::*m, int row, int col, int col2) const {
    quint64 s = (sheet.*m).seq;
    for (int c = col; c <= col2; ++c) s = std::max(s, (cols[size_t(c)].fmt.*m).seq);
    const RowData& rd = rows[size_t(row)];
    if (const FormatLayer* f = rd.fmt()) s = std::max(s, (f->*m).seq);
    rd.ForEachRun([&](const RunFormat& r) {
      if (r.col <= col2 && r.col2 >= col) s = std::max(s, (r.fmt().*m).seq);
    });
    if (!rd.cells.empty())
      for (int c = col; c <= col2; ++c)
        if (const FormatLayer* f = rd.cells[size_t(c)].fmt()) s = std::max(s, (f->*m).seq);
    return s;
  }
  // The sequence a colour given to cells col..col2 of one row takes. Rows coloured one after another
  // share the sequence of the same colour given to the same columns before, as long as nothing set on
  // these cells since would then come out as set later: runs of equal layers are then one layer.
  quint64 RunColourSeq(int member, const QColor& value, int col, int col2, quint64 cover);
  template <class T>
  const T& Resolve(Attr<T> FormatLayer::*m, int col, int row) const {
    const Attr<T>* best = &(sheet.*m);
    if (row >= 1 && col >= 1) {
      const Attr<T>& c = cols[col].fmt.*m;
      if (c.seq > best->seq) best = &c;
      if (const RowExtra* e = rows[size_t(row)].extra.get()) {
        if (const FormatLayer* rf = e->fmt.get()) {
          const Attr<T>& r = rf->*m;
          if (r.seq > best->seq) best = &r;
        }
      }
      rows[size_t(row)].ForEachRun([&](const RunFormat& run) {
        if (!run.Covers(col)) return;
        const Attr<T>& r = run.fmt().*m;
        if (r.seq > best->seq) best = &r;
      });
    }
    if (const CellData* cell = Find(col, row))
      if (const FormatLayer* f = cell->fmt()) {
        const Attr<T>& x = f->*m;
        if (x.seq > best->seq) best = &x;
      }
    return best->value;
  }
  CellFormat Format(int col, int row) const;
  // Turns every run into the formats of its cells (before columns move or go).
  void SpreadRuns();

 private:
  LayerRef Shared(const FormatLayer& fmt);
  // The layers made last: a run given the same layer again takes the one already made.
  std::array<LayerRef, 8> recentLayers_;
  // Colours given to runs lately: the layer a run had, the colour, and the layer it then took.
  struct ColourStep {
    LayerRef from;
    int member = -1;  // 0 back, 1 fore
    Attr<QColor> attr;
    LayerRef to;
  };
  std::array<ColourStep, 8> colourSteps_;
  size_t nextStep_ = 0;
  size_t nextLayer_ = 0;
  struct RecentColour {
    int member = -1, col = 0, col2 = 0;
    QColor value;
    quint64 seq = 0;
  };
  std::array<RecentColour, 8> recentColours_;
  size_t nextColour_ = 0;
};

}  // namespace grid::detail
