// The grid's data as a whole: made and resized, its runs turned into cell formats, a cell's format
// resolved from the levels that set it.
#include "platform/grid/SpreadState.h"

namespace grid::detail {

SpreadState::SpreadState() {
  sheet.back.value = QColor(Qt::white);
  sheet.fore.value = QColor(Qt::black);
  sheet.bold.value = false;
  sheet.lock.value = false;
  sheet.type.value = grid::CellType::Edit;
  sheet.decimals.value = 0;
  sheet.separator.value = false;
  sheet.hAlign.value = HAlign::Left;
  sheet.vAlign.value = VAlign::Center;
  sheet.maxLength.value = 0;
  sheet.multiLine.value = false;
  Resize(0, 0);
}

void SpreadState::Resize(int newRows, int newCols) {
  // Rows come and go at the end; only a change of columns has to reach every row.
  if (newRows < maxRows) rows.resize(size_t(newRows) + 1);
  if (newCols != maxCols) {
    for (auto& r : rows) {
      if (!r.cells.empty()) r.cells.resize(size_t(newCols) + 1);
      if (newCols < maxCols && r.HasRuns()) {
        // Runs past the last column go, the others end at it.
        std::vector<RunFormat> kept;
        r.ForEachRun([&](const RunFormat& run) {
          if (run.col <= newCols) kept.push_back({run.col, std::min(run.col2, newCols), run.layer});
        });
        r.ClearRuns();
        for (RunFormat& run : kept) r.Run(run.col, run.col2).layer = std::move(run.layer);
      }
    }
    cols.resize(size_t(newCols) + 1);
  }
  if (newRows > maxRows || rows.empty()) rows.resize(size_t(newRows) + 1);
  maxRows = newRows;
  maxCols = newCols;
  if (!spans.empty())
    std::erase_if(spans, [&](const CellBlock& b) { return b.row > maxRows || b.col > maxCols; });
}

namespace {
// Every attribute of `from` that was set later than the same one of `into` replaces it.
void TakeNewer(FormatLayer& into, const FormatLayer& from) {
  auto take = [](auto& a, const auto& b) {
    if (b.seq > a.seq) a = b;
  };
  take(into.back, from.back);
  take(into.fore, from.fore);
  take(into.bold, from.bold);
  take(into.lock, from.lock);
  take(into.type, from.type);
  take(into.checkText, from.checkText);
  take(into.buttonText, from.buttonText);
  take(into.decimals, from.decimals);
  take(into.separator, from.separator);
  take(into.hAlign, from.hAlign);
  take(into.vAlign, from.vAlign);
}
}  // namespace

void SpreadState::SpreadRuns() {
  for (int r = 1; r <= maxRows; ++r) {
    RowData& row = rows[size_t(r)];
    if (!row.HasRuns()) continue;
    std::vector<RunFormat> runs;
    row.ForEachRun([&](const RunFormat& run) { runs.push_back(run); });
    row.ClearRuns();
    for (const RunFormat& run : runs)
      for (int c = run.col; c <= std::min(run.col2, maxCols); ++c) TakeNewer(Touch(c, r).Fmt(), run.fmt());
  }
}

const QString& CellData::tag() const { return extra ? extra->tag : kNoText; }

CellFormat SpreadState::Format(int col, int row) const {
  CellFormat f;
  if (!InRange(col, row)) {
    f.backColor = sheet.back.value;
    f.foreColor = sheet.fore.value;
    return f;
  }
  f.backColor = Resolve(&FormatLayer::back, col, row);
  f.foreColor = Resolve(&FormatLayer::fore, col, row);
  f.fontBold = Resolve(&FormatLayer::bold, col, row);
  f.lock = Resolve(&FormatLayer::lock, col, row);
  f.cellType = Resolve(&FormatLayer::type, col, row);
  f.checkText = Resolve(&FormatLayer::checkText, col, row);
  f.buttonText = Resolve(&FormatLayer::buttonText, col, row);
  f.decimals = Resolve(&FormatLayer::decimals, col, row);
  f.separator = Resolve(&FormatLayer::separator, col, row);
  f.hAlign = Resolve(&FormatLayer::hAlign, col, row);
  f.vAlign = Resolve(&FormatLayer::vAlign, col, row);
  f.picMask = Resolve(&FormatLayer::picMask, col, row);
  f.maxLength = Resolve(&FormatLayer::maxLength, col, row);
  f.multiLine = Resolve(&FormatLayer::multiLine, col, row);
  return f;
}

}  // namespace grid::detail
