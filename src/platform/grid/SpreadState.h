#pragma once
// The grid's own data: cells with texts, tags and formats, row and column formats, sizes and options.
// Copying a SpreadState copies the grid exactly.
#include <QFont>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/grid/Spread.h"

namespace grid::detail {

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

// A format given to a run of cells of one row at once (a row's colour from one column to another): kept
// once for the run instead of once per cell. Column operations turn runs back into cell formats.
struct RunFormat {
  int col = 0, col2 = 0;
  FormatLayer fmt;
};

// What few rows have: their own format, runs, a height or a hidden flag.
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
  std::vector<CellData> cells;  // columns 0..maxCols once a cell of the row is written; empty before
  std::unique_ptr<RowExtra> extra;

  RowData() = default;
  RowData(const RowData& o) : cells(o.cells), extra(o.extra ? std::make_unique<RowExtra>(*o.extra) : nullptr) {}
  RowData(RowData&&) noexcept = default;
  RowData& operator=(const RowData& o) {
    if (this != &o) {
      cells = o.cells;
      extra = o.extra ? std::make_unique<RowExtra>(*o.extra) : nullptr;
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
  // The run over exactly these columns, made when there is none.
  FormatLayer& Run(int col, int col2) {
    RowExtra& e = Extra();
    for (RunFormat& r : e.runs)
      if (r.col == col && r.col2 == col2) return r.fmt;
    e.runs.push_back({col, col2, {}});
    return e.runs.back().fmt;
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
  const QString& Text(int col, int row) const;
  // The cell to write (in range only): its row's cells are made on the first write.
  CellData& Touch(int col, int row) {
    auto& cells = rows[size_t(row)].cells;
    if (cells.empty()) cells.resize(size_t(maxCols) + 1);
    return cells[size_t(col)];
  }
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
        for (const RunFormat& run : e->runs) {
          if (col < run.col || col > run.col2) continue;
          const Attr<T>& r = run.fmt.*m;
          if (r.seq > best->seq) best = &r;
        }
      }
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
};

}  // namespace grid::detail
