// Pages to JPEG files, the program's encoder beside libjpeg-turbo's own plain compress loop writing the
// same raster with the same settings: per-picture Huffman tables (optimize_coding), the float DCT the
// encoder uses, the same quality and components. The pages: a statement page of A4 at 300 dpi
// (2480 × 3508) as the mail sends it (greyscale, quality 70), a fax page of A4 at 200 dpi (greyscale,
// quality 100), and the statement page in colour (2x2, 1x1, 1x1 at quality 75, the encoder's own
// setting when nobody asks for greyscale). Each page is timed warm (one process, page after page) and as
// the first page of a process (a new process a run, timed from the encode's start to its end, the page
// drawn before). The time is processor time; the memory each side's own peak.
#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <optional>

#include "BenchCommon.h"
#include "PlainJpeg.h"
#include "platform/image/cJpeg.h"

extern char** environ;

namespace {

// A page to encode: its size and how it is written.
struct Page {
  const char* name;
  int width, height, dpi;
  int quality;
  bool grey;
};
const Page kPages[] = {
    {"statement", 2480, 3508, 300, 70, true},
    {"fax", 1654, 2339, 200, 100, true},
    {"colour", 2480, 3508, 300, 75, false},
};

// Ruled boxes, a title, a grey band, a coloured stamp and 60 rows of text in the statement's fonts, on
// a 32-bit raster as the program's page surfaces draw them.
QImage Render(const Page& page) {
  QImage img(page.width, page.height, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(page.width / 2480.0, page.height / 3508.0);
  p.setPen(QPen(Qt::black, 3));
  p.setFont(QFont(QStringLiteral("NanumGothic"), 60, QFont::Bold));
  p.drawText(QRect(0, 120, 2480, 200), Qt::AlignCenter, QStringLiteral("거 래 명 세 서"));
  p.drawRect(150, 400, 2180, 500);
  p.setFont(QFont(QStringLiteral("NanumGothic"), 22));
  p.drawText(200, 500, QStringLiteral("공급받는자: (주)대한물산   사업자번호 123-45-67890"));
  p.drawText(200, 600, QStringLiteral("공급자: 베로탄물류   서울특별시 강남구 테헤란로 1"));
  p.setBrush(QColor(220, 40, 40));
  p.drawEllipse(2000, 430, 250, 250);
  p.setBrush(Qt::NoBrush);
  const int top = 1000, rowH = 38;
  for (int r = 0; r <= 60; ++r) p.drawLine(150, top + r * rowH, 2330, top + r * rowH);
  for (int x : {150, 450, 900, 1350, 1700, 2000, 2330}) p.drawLine(x, top, x, top + 60 * rowH);
  p.setFont(QFont(QStringLiteral("NanumGothic"), 14));
  for (int r = 0; r < 60; ++r) {
    const int y = top + r * rowH + 30;
    p.drawText(170, y, QString("2024-03-%1").arg(r % 28 + 1, 2, 10, QChar('0')));
    p.drawText(470, y, QStringLiteral("서울 강남구 물류센터 %1").arg(r));
    p.drawText(920, y, QStringLiteral("부산 강서구 %1번지").arg(r * 7));
    p.drawText(1370, y, QStringLiteral("82가%1").arg(1000 + r * 13));
    p.drawText(1720, y, QString::number(50000 + r * 1000));
    p.drawText(2020, y, QString::number(5000 + r * 100));
  }
  p.fillRect(150, top + 60 * rowH + 40, 2180, 80, QColor(230, 230, 230));
  p.drawText(170, top + 60 * rowH + 95, QStringLiteral("합  계   3,270,000"));
  return img;
}

qint64 SizeOf(const QString& path) { return QFile(path).size(); }

// The program's path, as the statement's mail and the fax preparation call it.
void Own(const Page& page, const QImage& raster, const QString& path) {
  image::cJpeg jpeg;
  jpeg.SetQuality(page.quality);
  if (page.grey) jpeg.SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
  jpeg.SampleHDC(raster, raster.width(), raster.height(), 0, 0);
  jpeg.SaveFile(path);
}

// The floor: the library's plain loop, row by row from the same raster into a file.
void Plain(const Page& page, const QImage& raster, const QString& path) {
  bench::WritePlainJpeg(raster, path, page.quality, page.grey);
}

double ProcessorMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

QString gDir;
QString gSelf;
std::map<std::string, qint64> gBytes;

// --- warm: one process, page after page ---

void Warm(benchmark::State& state, const Page& page, bool own) {
  static std::map<std::string, QImage> rasters;
  QImage& raster = rasters[page.name];
  if (raster.isNull()) raster = Render(page);
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString path = gDir + QString("/%1-%2-%3.jpg").arg(page.name).arg(own ? "own" : "plain").arg(n++);
    std::optional<bench::OwnPeak> peak(std::in_place);
    state.ResumeTiming();
    if (own) Own(page, raster, path);
    else Plain(page, raster, path);
    state.PauseTiming();
    state.counters["MiB"] = peak->MiB();
    gBytes[std::string(page.name) + (own ? "/own" : "/plain")] = SizeOf(path);
    QFile::remove(path);
    state.ResumeTiming();
  }
}

// --- the first page of a process: this program run again with --first ---

// Runs this program to encode one page in a new process; its processor time of the encode in ms (and
// its peak in MiB), or a negative time when it failed.
double FirstPage(const Page& page, bool own, double* mib) {
  const QByteArray self = gSelf.toLocal8Bit(), which = QByteArray("--first=") + page.name + (own ? ",own" : ",plain");
  const QByteArray dir = "--dir=" + gDir.toLocal8Bit();
  char* argv[] = {const_cast<char*>(self.constData()), const_cast<char*>(which.constData()),
                  const_cast<char*>(dir.constData()), nullptr};
  int pipe[2];
  if (::pipe(pipe) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.constData(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  QByteArray out;
  char buffer[256];
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) out.append(buffer, got);
  ::close(pipe[0]);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const QList<QByteArray> figures = out.trimmed().split(' ');
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || figures.size() != 2) return -1;
  *mib = figures[1].toDouble();
  return figures[0].toDouble();
}

void First(benchmark::State& state, const Page& page, bool own) {
  for (auto _ : state) {
    double mib = 0;
    const double ms = FirstPage(page, own, &mib);
    if (ms < 0) {
      state.SkipWithError("the page process failed");
      break;
    }
    state.SetIterationTime(ms / 1000.0);
    state.counters["MiB"] = mib;
  }
}

// The child: draws the page, then encodes it once and prints its processor time and own peak.
int RunFirst(const QString& which, const QString& dir) {
  const QStringList parts = which.split(',');
  for (const Page& page : kPages) {
    if (parts.value(0) != QLatin1String(page.name)) continue;
    const QImage raster = Render(page);
    const QString path = dir + QString("/first-%1-%2-%3.jpg").arg(page.name, parts.value(1)).arg(QCoreApplication::applicationPid());
    bench::OwnPeak peak;
    const double start = ProcessorMs();
    if (parts.value(1) == "own") Own(page, raster, path);
    else Plain(page, raster, path);
    const double ms = ProcessorMs() - start;
    const double mib = peak.MiB();
    const bool written = SizeOf(path) > 0;
    QFile::remove(path);
    std::printf("%.3f %.1f\n", ms, mib);
    return written ? 0 : 1;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QString first, dirArg;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a.startsWith("--first=")) first = a.mid(8);
    if (a.startsWith("--dir=")) dirArg = a.mid(6);
  }
  QApplication app(argc, argv);
  if (!first.isEmpty()) return RunFirst(first, dirArg);
  QTemporaryDir dir;
  gDir = dir.path();
  gSelf = QCoreApplication::applicationFilePath();
  std::vector<bench::Pair> pairs;
  for (const Page& page : kPages) {
    const std::string n = page.name;
    const std::string what = n == "statement" ? "A4 statement page at 300 dpi (2480 × 3508), greyscale, quality 70"
                             : n == "fax"     ? "A4 fax page at 200 dpi (1654 × 2339), greyscale, quality 100"
                                              : "A4 page at 300 dpi in colour (2x2, 1x1, 1x1), quality 75";
    for (const bool own : {true, false}) {
      benchmark::RegisterBenchmark(("warm/" + n + (own ? "/own" : "/plain")).c_str(),
                                   [page, own](benchmark::State& s) { Warm(s, page, own); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
      benchmark::RegisterBenchmark(("first/" + n + (own ? "/own" : "/plain")).c_str(),
                                   [page, own](benchmark::State& s) { First(s, page, own); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1)
          ->UseManualTime();
    }
    const std::string floorIs = "libjpeg-turbo's plain loop, per-picture Huffman tables, float DCT";
    pairs.push_back({what + ", warm", "warm/" + n + "/own", "warm/" + n + "/plain", floorIs, false, true});
    // The child's processor time of its encode, given as the run's time.
    pairs.push_back({what + ", first page of a process", "first/" + n + "/own", "first/" + n + "/plain", floorIs});
  }
  const int r = bench::RunAndReport(argc, argv, pairs);
  for (const Page& page : kPages) {
    const qint64 own = gBytes[std::string(page.name) + "/own"], plain = gBytes[std::string(page.name) + "/plain"];
    if (own == 0 || plain == 0) continue;  // not run
    std::printf("| file size, %s page | %lld bytes | %lld bytes, the plain loop | %.2fx | |\n", page.name,
                static_cast<long long>(own), static_cast<long long>(plain), plain > 0 ? double(own) / double(plain) : 0.0);
  }
  return r;
}
