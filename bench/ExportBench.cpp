// CSV export of a filled list grid, beside a plain loop that writes the same bytes.
#include <QTemporaryDir>
#include <cstdio>

#include "GridFill.h"

namespace {

std::unique_ptr<grid::Spread> gGrid;
QString gDir;
const int kFlags = grid::Spread::ExportColHeaders | grid::Spread::ExportFormatted;

grid::Spread& Grid() {
  if (!gGrid) {
    gGrid = std::make_unique<grid::Spread>();
    bench::FillLikeScreens(*gGrid, bench::ListRows());
  }
  return *gGrid;
}

void BM_ExportCsv(benchmark::State& state) {
  grid::Spread& sp = Grid();
  const QString file = gDir + "/grid.csv";
  bench::TimePeak(state, [&] { return sp.ExportToTextFile(file, QString(), ",", "\r\n", kFlags) ? 0 : -1; });
}

// The floor: the shown texts already in hand, quoted where needed, written through one buffer.
void BM_PlainLoop(benchmark::State& state) {
  grid::Spread& sp = Grid();
  std::vector<QString> cells;
  const int cols = sp.MaxCols(), rows = sp.MaxRows();
  for (int r = 0; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) cells.push_back(sp.GetText(c, r));
  const QByteArray file = (gDir + "/plain.csv").toLocal8Bit();
  bench::TimePeak(state, [&] {
    FILE* f = std::fopen(file.constData(), "wb");
    std::string buf = "\xEF\xBB\xBF";
    size_t i = 0;
    for (int r = 0; r <= rows; ++r) {
      for (int c = 0; c < cols; ++c, ++i) {
        if (c) buf += ',';
        const QString& t = cells[i];
        if (t.contains(u',') || t.contains(u'"') || t.contains(u'\r') || t.contains(u'\n')) {
          buf += '"';
          buf += QString(t).replace(u'"', QStringLiteral("\"\"")).toStdString();
          buf += '"';
        } else {
          buf += t.toStdString();
        }
      }
      buf += "\r\n";
      if (buf.size() > 65536) {
        std::fwrite(buf.data(), 1, buf.size(), f);
        buf.clear();
      }
    }
    std::fwrite(buf.data(), 1, buf.size(), f);
    std::fclose(f);
    return 0;
  });
}

BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  gDir = dir.path();
  Grid();
  const int r = bench::RunAndReport(argc, argv,
                                    {{"CSV export of that grid", "BM_ExportCsv", "BM_PlainLoop",
                                      "a plain C++ loop writing the same bytes", false, true}});
  gGrid.reset();
  return r;
}
