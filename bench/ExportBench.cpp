// CSV export of a filled list grid, beside a plain loop that writes the same bytes.
#include <fcntl.h>
#include <unistd.h>

#include <QStringEncoder>
#include <QTemporaryDir>
#include <cstdio>

#include "GridFill.h"

namespace {

// One grid, filled once and shared by both benchmarks.
std::unique_ptr<grid::Spread> gGrid;
QString gDir;
const int kFlags = grid::Spread::ExportColHeaders | grid::Spread::ExportFormatted;

// main calls this before the benchmarks run, so the fill never falls into either measurement.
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
  // Returns 0 on success and -1 on failure; neither is above 0, so no pages counter is set.
  bench::TimePeak(state, [&] { return sp.ExportToTextFile(file, QString(), ",", "\r\n", kFlags) ? 0 : -1; });
}

// The floor: the shown texts already in hand, quoted where needed, each encoded straight into one buffer
// that goes to a new file, which is then made durable and put in place (as the export's commit does).
void BM_PlainLoop(benchmark::State& state) {
  grid::Spread& sp = Grid();
  std::vector<QString> cells;
  const int cols = sp.MaxCols(), rows = sp.MaxRows();
  // Row 0 is the header row; the texts are kept row by row, the order the writing loop below walks
  // them with one index.
  for (int r = 0; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) cells.push_back(sp.GetText(c, r));
  // The file is written under a ".new" name and renamed into place once durable.
  const QByteArray file = (gDir + "/plain.csv").toLocal8Bit(), temp = file + ".new";
  bench::TimePeak(state, [&] {
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> buf(256 * 1024);
    size_t used = 0;
    auto flush = [&] {
      if (used && ::write(fd, buf.data(), used) < 0) std::perror("write");
      used = 0;
    };
    auto put = [&](QStringView t) {
      // A UTF-16 unit takes at most 3 UTF-8 bytes, so size × 3 bounds what the piece needs; the
      // buffer is flushed first when it might not fit.
      if (used + size_t(t.size()) * 3 > buf.size()) flush();
      QStringEncoder utf8(QStringEncoder::Utf8);
      used = size_t(utf8.appendToBuffer(buf.data() + used, t) - buf.data());
    };
    // The file begins with the UTF-8 byte order mark.
    std::memcpy(buf.data(), "\xEF\xBB\xBF", 3);
    used = 3;
    size_t i = 0;
    for (int r = 0; r <= rows; ++r) {
      for (int c = 0; c < cols; ++c, ++i) {
        if (c) put(u",");
        const QString& t = cells[i];
        // Only a text holding a comma, a quote, CR or LF is quoted.
        if (t.contains(u',') || t.contains(u'"') || t.contains(u'\r') || t.contains(u'\n')) {
          put(u"\"");
          qsizetype from = 0;
          // Each quote is written and then written again: a"b becomes "a""b".
          for (qsizetype at; (at = t.indexOf(u'"', from)) >= 0; from = at + 1) {
            put(QStringView(t).mid(from, at + 1 - from));
            put(u"\"");
          }
          put(QStringView(t).mid(from));
          put(u"\"");
        } else {
          put(t);
        }
      }
      put(u"\r\n");
    }
    flush();
    ::fsync(fd);
    ::close(fd);
    // The rename comes after fsync, so the finished file replaces the old one only once its bytes
    // are on disk.
    std::rename(temp.constData(), file.constData());
    // Returns 0, so this side sets no pages counter either.
    return 0;
  });
}

// One iteration per repetition; RunAndReport sets how many repetitions run.
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform must be chosen before QApplication is created.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  gDir = dir.path();
  Grid();
  const int r = bench::RunAndReport(argc, argv,
                                    {{"CSV export of that grid", "BM_ExportCsv", "BM_PlainLoop",
                                      "a plain C++ loop writing the same bytes", false, true}});
  // The grid is destroyed before QApplication goes out of scope.
  gGrid.reset();
  return r;
}
