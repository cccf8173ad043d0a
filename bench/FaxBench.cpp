// The fax page preparation of a printed list of 120 pages: the program prints the list on page images of
// the fax's resolution (200 dpi) and its page writer turns each finished page into a greyscale JPEG file
// at quality 100 (the first 99, as a fax takes), beside a floor that draws the same boxes and texts with a
// QPainter on one reused image and writes the same pages with libjpeg-turbo's plain loop (per-picture
// Huffman tables, float DCT). Processor time; memory is each side's own peak.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "GridFill.h"
#include "PlainJpeg.h"
#include "PlainPages.h"
#include "messaging/Fax.h"
#include "platform/print/GridPrint.h"
#include "platform/print/Printer.h"

namespace {

constexpr int kDpi = 200;
constexpr int kPages = 120;
std::unique_ptr<grid::Spread> gGrid;
QString gDir;

// A list grid that prints in kPages pages at the fax's resolution.
grid::Spread& Grid() {
  if (gGrid) return *gGrid;
  gGrid = std::make_unique<grid::Spread>();
  gGrid->setFont(QFont(QStringLiteral("굴림체"), 9));
  auto measure = print::Printer::ForImages(kDpi);
  int rows = 2000;
  for (;;) {
    bench::FillLikeScreens(*gGrid, bench::ListRows(rows));
    gGrid->Print().header = QStringLiteral("/c/fz\"14\"운송내역");
    gGrid->Print().footer = QStringLiteral("/c/p // /pc");
    const int pages = print::GridPages(*gGrid, *measure).PageCount();
    if (pages >= kPages) break;
    rows = rows * kPages / std::max(1, pages) + 50;
  }
  return *gGrid;
}

int Files() { return int(QDir(messaging::FaxPageFolder()).entryList({"*.jpg"}, QDir::Files).size()); }

void BM_FaxPages(benchmark::State& state) {
  grid::Spread& sp = Grid();
  bench::TimePeak(state, [&] {
    messaging::DeleteFaxPageFiles();
    messaging::FaxPageWriter writer;
    auto surface = print::Printer::ForImages(kDpi);
    surface->SetPageSink([&](const QImage& page) { writer.Add(page); });
    const int pages = print::PrintSheet(sp, *surface);
    surface->EndDoc();
    if (Files() != std::min(pages, messaging::kMaxFaxPages)) state.SkipWithError("page files missing");
    return pages;
  });
}

// One page into a file by the library's plain loop, from the image's 32-bit rows.
void PlainJpeg(const QImage& page, const QString& path) { bench::WritePlainJpeg(page, path, 100, true); }

void BM_PlainPages(benchmark::State& state) {
  grid::Spread& sp = Grid();
  auto measure = print::Printer::ForImages(kDpi);
  const print::GridPages layout(sp, *measure);
  const int pageCount = layout.PageCount();
  const QSize size(int(std::lround(210 / 25.4 * kDpi)), int(std::lround(297 / 25.4 * kDpi)));
  bench::TimePeak(state, [&] {
    QDir(gDir).removeRecursively();
    QDir().mkpath(gDir);
    QImage page(size, QImage::Format_RGB32);
    for (int n = 1; n <= pageCount; ++n) {
      page.fill(Qt::white);
      {
        QPainter p(&page);
        p.setRenderHint(QPainter::Antialiasing, true);
        bench::DrawPlainPage(p, sp, layout, n, pageCount, size.width(), size.height(), kDpi);
      }
      if (n <= messaging::kMaxFaxPages) PlainJpeg(page, gDir + QString("/page%1.jpg").arg(n));
    }
    return pageCount;
  });
}

BENCHMARK(BM_FaxPages)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainPages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("VEROTAN_HOME", home.path().toLocal8Bit());
  QApplication app(argc, argv);
  print::InstallFontSubstitutions();
  gDir = home.filePath("plain");
  auto measure = print::Printer::ForImages(kDpi);
  const int pages = print::GridPages(Grid(), *measure).PageCount();
  const int r = bench::RunAndReport(
      argc, argv,
      {{"fax page preparation, a list of " + std::to_string(pages) + " pages at 200 dpi (" +
            std::to_string(std::min(pages, messaging::kMaxFaxPages)) + " page files)",
        "BM_FaxPages", "BM_PlainPages", "the same pages drawn with a `QPainter` on one image, libjpeg-turbo's plain loop",
        false, true}});
  messaging::DeleteFaxPageFiles();
  gGrid.reset();
  return r;
}
