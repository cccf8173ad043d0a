// Printing a list grid of 10,000 rows to a PDF file, beside QPdfWriter and QPainter drawing the same
// boxes and texts.
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "GridFill.h"
#include "PlainPages.h"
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
  // Each repetition prints whole to a file of its own: a file that is there would first ask to be replaced.
  static int run = 0;
  const QString file = gDir + QStringLiteral("/grid-%1.pdf").arg(++run);
  bench::TimePeak(state, [&] {
    auto pdf = print::Printer::ForPdf(file);
    return print::PrintSheet(sp, *pdf);
  });
  if (!QFile::exists(file)) state.SkipWithError("the printout was not written");
  QFile::remove(file);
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
      for (int page = 1; page <= pageCount; ++page) {
        if (page > 1) w.newPage();
        bench::DrawPlainPage(p, sp, layout, page, pageCount, w.width(), w.height(), dpi);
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
