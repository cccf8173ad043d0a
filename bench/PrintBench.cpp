// Printing a list grid of 10,000 rows to a PDF file, beside QPdfWriter and QPainter drawing the same
// boxes and texts.
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "GridFill.h"
#include "platform/print/GridPrint.h"
#include "platform/print/Printer.h"

namespace {

constexpr int kPrintRows = 10000;
std::unique_ptr<grid::Spread> gGrid;
QString gDir;

grid::Spread& Grid() {
  if (!gGrid) {
    gGrid = std::make_unique<grid::Spread>();
    gGrid->setFont(QFont(QStringLiteral("굴림체"), 9));
    bench::FillLikeScreens(*gGrid, bench::ListRows(kPrintRows));
    gGrid->Print().header = QStringLiteral("/c/fz\"14\"운송내역");
    gGrid->Print().footer = QStringLiteral("/c/p // /pc");
  }
  return *gGrid;
}

void BM_PrintSheet(benchmark::State& state) {
  grid::Spread& sp = Grid();
  bench::TimePeak(state, [&] {
    auto pdf = print::Printer::ForPdf(gDir + "/grid.pdf");
    return print::PrintSheet(sp, *pdf);
  });
}

// The floor: the same pages, boxes and texts drawn straight with a QPainter on a QPdfWriter.
void BM_PdfWriter(benchmark::State& state) {
  grid::Spread& sp = Grid();
  auto measure = print::Printer::ForPdf(gDir + "/measure.pdf");
  const print::GridPages layout(sp, *measure);
  const int dpi = measure->Dpi();
  const int pageCount = layout.PageCount();
  bench::TimePeak(state, [&] {
    {
      QPdfWriter w(gDir + "/plain.pdf");
      w.setResolution(dpi);
      w.setPageSize(QPageSize(QPageSize::A4));
      QPainter p(&w);
      const double k = dpi / 1440.0;
      QFont cellFont(QStringLiteral("굴림체"), 9), titleFont(QStringLiteral("굴림체"), 14);
      for (int page = 1; page <= pageCount; ++page) {
        if (page > 1) w.newPage();
        p.setFont(titleFont);
        p.drawText(QRectF(0, 0, w.width(), 300 * k), Qt::AlignCenter, QStringLiteral("운송내역"));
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
                       (bench::IsNumberColumn(c - 1) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, sp.GetText(c, r));
            x += cw;
          }
          y += h;
        };
        drawRow(0);
        for (int r : rows) drawRow(r);
        p.drawText(QRectF(0, w.height() - 300 * k, w.width(), 300 * k), Qt::AlignCenter,
                   QStringLiteral("%1 / %2").arg(page).arg(pageCount));
      }
    }
    return pageCount;
  });
}

BENCHMARK(BM_PrintSheet)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PdfWriter)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  print::InstallFontSubstitutions();
  QTemporaryDir dir;
  gDir = dir.path();
  Grid();
  const int r = bench::RunAndReport(argc, argv,
                                    {{"grid printing to PDF, 10,000 rows", "BM_PrintSheet", "BM_PdfWriter",
                                      "`QPdfWriter`+`QPainter` drawing the same boxes and texts", true, true}});
  gGrid.reset();
  return r;
}
