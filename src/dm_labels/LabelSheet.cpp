/*
 * Turns the dialog's numbers into label places and draws labels. PlanLabels returns nothing unless
 * SheetProblem is empty; otherwise it walks the slots row by row over as many sheets as the labels
 * need, pass by pass. DrawLabel converts a place from mm to twips, adds each field's twips offset
 * and hands the box in centimetres to PrintTextInBoxOn.
 */
#include "dm_labels/LabelSheet.h"

#include <QRectF>
#include <cmath>

#include "platform/print/Printer.h"
#include "platform/text/Text.h"
#include "printing/modPrint.h"

namespace dm {

namespace {

int Count(double v) { return static_cast<int>(text::RoundHalfEven(v)); }

}  // namespace

PageMetrics MetricsOf(const print::Printer& printer) {
  const QRectF area = printer.PrintableAreaMm();
  return {static_cast<float>(area.width()), static_cast<float>(area.left()), static_cast<float>(area.top())};
}

// The positive checks come first, so LabelHeight and LabelWidth never divide by zero. Count then
// rejects fractions such as 0.5, which round half to even to no label.
bool SheetSetup::HasRoom() const {
  return across > 0 && down > 0 && Count(across) >= 1 && Count(down) >= 1 && LabelHeight() > 0 && LabelWidth() > 0;
}

QString SheetProblem(const SheetSetup& setup) {
  if (!setup.HasRoom()) return QStringLiteral("라벨 갯수와 용지 크기, 여백을 확인해 주세요.");
  const int perSheet = Count(setup.across) * Count(setup.down);
  if (Count(setup.start) < 1 || Count(setup.start) > perSheet)
    return QStringLiteral("인쇄시작위치는 1부터 %1 사이로 입력해 주세요.").arg(perSheet);
  if (Count(setup.passes) < 1) return QStringLiteral("반복인쇄는 1 이상으로 입력해 주세요.");
  return {};
}

QList<LabelPlace> PlanLabels(const SheetSetup& setup, const PageMetrics& page, int labels) {
  QList<LabelPlace> out;
  if (!SheetProblem(setup).isEmpty()) return out;
  const int across = Count(setup.across);
  const int perSheet = across * Count(setup.down);
  const double lh = static_cast<float>(setup.LabelHeight());
  // Columns stand one label width and an equal share of the gap apart, so that the last one ends at the
  // right margin whatever the number across.
  const double pitch = across > 1 ? setup.LabelWidth() + kColumnGap / (across - 1) : 0;
  int sheet = 1;
  for (int pass = 1; pass <= Count(setup.passes); ++pass) {
    // Each pass restarts at the start slot, and every pass after the first opens a new sheet.
    long long j = Count(setup.start - 1);
    if (pass > 1) ++sheet;
    for (int k = 0; k < labels; ++k) {
      ++j;
      // A remainder of 0 is the sheet's last slot, and slot 1 after the first sheet means a new
      // sheet. With 14 per sheet and start 13, four labels take slots 13 and 14 on sheet 1, then 1
      // and 2 on sheet 2.
      int slot = static_cast<int>(j % perSheet);
      if (slot == 0) slot = perSheet;
      else if (slot == 1 && j > perSheet) ++sheet;
      const int column = (slot - 1) % across;
      const int row = (slot - 1) / across;
      LabelPlace p;
      p.pass = pass;
      p.page = sheet;
      p.slot = slot;
      // Example: A4 at 210 mm with margins of 5 and two across gives a label width of (210 - 10 -
      // 2.5) / 2 = 98.75 and a pitch of 101.25. The second column then spans 106.25 to 205, less
      // the printable area's offset.
      p.x = static_cast<float>(setup.left - page.ox + column * pitch);
      p.y = static_cast<float>(setup.top - page.oy + lh * row);
      out.append(p);
    }
  }
  return out;
}

void DrawLabel(print::Printer& printer, double x, double y, const LabelTexts& texts,
               const std::array<bool, kFieldCount>& printed, const Layout& layout, int& align) {
  static constexpr int kDrawOrder[] = {Address, Postcode, Company, Recipient, Honorific};
  const double originX = x * print::kTwipsPerMm, originY = y * print::kTwipsPerMm;
  // All font properties are set for every field drawn, so no field takes the font of the one
  // before it.
  for (int f : kDrawOrder) {
    if (!printed[f]) continue;
    if (f == Postcode && texts[f].trimmed() == kNoPostcode) continue;
    const FieldLayout& l = layout[f];
    if (l.align == AlignLeft) align = 0;
    else if (l.align == AlignCentre) align = 1;
    else if (l.align == AlignRight) align = 2;
    printer.SetFontName(l.font.name);
    printer.SetFontSize(l.font.size);
    printer.SetFontBold(l.font.bold);
    printer.SetFontItalic(l.font.italic);
    printer.SetFontStrikethrough(l.font.strikethrough);
    printer.SetFontUnderline(l.font.underline);
    constexpr double kTwipsPerCm = 567.0;
    PrintTextInBoxOn(printer, texts[f], static_cast<float>((originX + l.left) / kTwipsPerCm),
                     static_cast<float>((originY + l.top) / kTwipsPerCm), static_cast<float>(l.width / kTwipsPerCm),
                     static_cast<float>(l.height / kTwipsPerCm), static_cast<int16_t>(align), false);
  }
}

}  // namespace dm
