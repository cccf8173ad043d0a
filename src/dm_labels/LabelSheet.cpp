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

bool SheetSpec::HasRoom() const {
  return across > 0 && down > 0 && Count(across) >= 1 && Count(down) >= 1 && LabelHeight() > 0 && LabelWidth() > 0;
}

QString SheetProblem(const SheetSpec& spec) {
  if (!spec.HasRoom()) return QStringLiteral("라벨 갯수와 용지 크기, 여백을 확인해 주세요.");
  const int perSheet = Count(spec.across) * Count(spec.down);
  if (Count(spec.start) < 1 || Count(spec.start) > perSheet)
    return QStringLiteral("인쇄시작위치는 1부터 %1 사이로 입력해 주세요.").arg(perSheet);
  if (Count(spec.passes) < 1) return QStringLiteral("반복인쇄는 1 이상으로 입력해 주세요.");
  return {};
}

QList<LabelPlace> PlanLabels(const SheetSpec& spec, const PageMetrics& page, int labels) {
  QList<LabelPlace> out;
  if (!SheetProblem(spec).isEmpty()) return out;
  const int across = Count(spec.across);
  const int perSheet = across * Count(spec.down);
  const double lh = static_cast<float>(spec.LabelHeight());
  // Columns stand one label width and an equal share of the gap apart, so that the last one ends at the
  // right margin whatever the number across.
  const double pitch = across > 1 ? spec.LabelWidth() + kColumnGap / (across - 1) : 0;
  int sheet = 1;
  for (int pass = 1; pass <= Count(spec.passes); ++pass) {
    long long j = Count(spec.start - 1);
    if (pass > 1) ++sheet;
    for (int k = 0; k < labels; ++k) {
      ++j;
      int slot = static_cast<int>(j % perSheet);
      if (slot == 0) slot = perSheet;
      else if (slot == 1 && j > perSheet) ++sheet;
      const int column = (slot - 1) % across;
      const int row = (slot - 1) / across;
      LabelPlace p;
      p.pass = pass;
      p.page = sheet;
      p.slot = slot;
      p.x = static_cast<float>(spec.left - page.ox + column * pitch);
      p.y = static_cast<float>(spec.top - page.oy + lh * row);
      out.append(p);
    }
  }
  return out;
}

void DrawLabel(print::Printer& printer, double x, double y, const LabelTexts& texts,
               const std::array<bool, kFieldCount>& printed, const Layout& layout, int& align) {
  static constexpr int kDrawOrder[] = {Address, Postcode, Company, Recipient, Honorific};
  const double originX = x * print::kTwipsPerMm, originY = y * print::kTwipsPerMm;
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
