#pragma once
// Sheets of address labels: where each label of a run stands on its sheet, and one label's fields drawn
// at their places, sizes, fonts and alignments.
#include <QList>
#include <QString>
#include <array>

#include "dm_labels/LabelSettings.h"

namespace print { class Printer; }

namespace dm {

// The printer's printable area: its width and its offsets from the paper's left and top edges, in mm.
struct PageMetrics {
  double pw = 0, ox = 0, oy = 0;
};
PageMetrics MetricsOf(const print::Printer& printer);

// The numbers of the label print dialog that place the labels (mm and counts as typed, read as numbers).
struct SheetSetup {
  double length = 0, width = 0;
  double top = 0, bottom = 0, left = 0, right = 0;
  double across = 0, down = 0;
  double start = 1, passes = 1;
  // One label: the rows share the length between the margins, the columns the width less one 2.5 mm gap.
  double LabelHeight() const { return (length - top - bottom) / down; }
  double LabelWidth() const { return (width - left - right - 2.5) / across; }
  // True when the counts and sizes give a label of some size.
  bool HasRoom() const;
};
constexpr double kColumnGap = 2.5;

// Where one label of a run goes: its page of the job (from 1), its slot on the sheet (from 1, row by
// row) and its origin in mm from the printable area's corner.
struct LabelPlace {
  int pass = 1;
  int page = 1;
  int slot = 1;
  double x = 0, y = 0;
};
// What stops a run before it starts (no room for a label, a start slot off the sheet, no pass), as the
// user is told; empty when the sheet can be printed.
QString SheetProblem(const SheetSetup& setup);
// The places of `labels` labels printed setup.passes times, each pass on a fresh sheet from the start slot.
QList<LabelPlace> PlanLabels(const SheetSetup& setup, const PageMetrics& page, int labels);

// The texts of one label by field.
using LabelTexts = std::array<QString, kFieldCount>;
inline const QString kNoPostcode = QStringLiteral("___-___");

// Draws the printed fields of one label with its top-left corner at (x, y) mm from the printable area's
// corner. `align` is the box alignment in force (0 left, 1 centre, 2 right): a field whose code is none
// of the three panel codes keeps the one of the field drawn before it.
void DrawLabel(print::Printer& printer, double x, double y, const LabelTexts& texts,
               const std::array<bool, kFieldCount>& printed, const Layout& layout, int& align);

}  // namespace dm
