#pragma once
// The floor of the printing benchmarks: a list grid's pages drawn straight with a QPainter, the same
// boxes and texts on the same pages that the program's grid printing lays out.
#include <QPainter>

#include "BenchCommon.h"
#include "platform/grid/Spread.h"
#include "platform/print/GridPrint.h"

namespace bench {

// One page (1-based) of `pageCount`, on a painter whose device is `width` × `height` pixels at `dpi`: the
// title, the header row and the page's rows (boxes and texts), and the page number at the foot.
inline void DrawPlainPage(QPainter& p, const grid::Spread& sp, const print::GridPages& layout, int page, int pageCount,
                          double width, double height, int dpi) {
  const double k = dpi / 1440.0;
  static const QFont cellFont(QStringLiteral("굴림체"), 9), titleFont(QStringLiteral("굴림체"), 14);
  p.setFont(titleFont);
  p.drawText(QRectF(0, 0, width, 300 * k), Qt::AlignCenter, QStringLiteral("운송내역"));
  p.setFont(cellFont);
  const std::vector<int> rows = layout.RowsOn(page), cols = layout.ColsOn(page);
  double y = 500 * k;
  auto drawRow = [&](int r) {
    double x = sp.ColWidth(0) * k;
    const double h = sp.RowHeight(r) * k;
    p.drawRect(QRectF(0, y, x, h));
    p.drawText(QRectF(0, y, x, h), Qt::AlignCenter, r == 0 ? QString() : QString::number(r));
    for (int c : cols) {
      const double cw = sp.ColWidth(c) * k;
      p.drawRect(QRectF(x, y, cw, h));
      p.drawText(QRectF(x + 30 * k, y, cw - 60 * k, h),
                 (IsNumberColumn(c - 1) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, sp.GetText(c, r));
      x += cw;
    }
    y += h;
  };
  drawRow(0);
  for (int r : rows) drawRow(r);
  p.drawText(QRectF(0, height - 300 * k, width, 300 * k), Qt::AlignCenter, QStringLiteral("%1 / %2").arg(page).arg(pageCount));
}

}  // namespace bench
