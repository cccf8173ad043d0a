// A statement page of A4 at 300 dpi (2480 × 3508) encoded at quality 70 in greyscale as the mail pages
// are, beside libjpeg-turbo's own plain compress loop on the same raster (its standard tables at
// quality 70, the integer DCT, the standard Huffman tables): time, peak memory and file size.
// jpeglib.h needs the standard types first.
#include <cstdio>
#include <jpeglib.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include "BenchCommon.h"
#include "platform/image/cJpeg.h"

namespace {

QImage gPage;
QString gDir;
qint64 gOwnBytes = 0, gPlainBytes = 0;

// Ruled boxes, a title and 60 rows of text in the fonts the statement uses.
QImage RenderPage() {
  QImage page(2480, 3508, QImage::Format_RGB888);
  page.fill(Qt::white);
  QPainter p(&page);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(QPen(Qt::black, 3));
  p.setFont(QFont(QStringLiteral("NanumGothic"), 60, QFont::Bold));
  p.drawText(QRect(0, 120, 2480, 200), Qt::AlignCenter, QStringLiteral("거 래 명 세 서"));
  p.drawRect(150, 400, 2180, 500);
  p.setFont(QFont(QStringLiteral("NanumGothic"), 22));
  p.drawText(200, 500, QStringLiteral("공급받는자: (주)대한물산   사업자번호 123-45-67890"));
  p.drawText(200, 600, QStringLiteral("공급자: 베로탄물류   서울특별시 강남구 테헤란로 1"));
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
  return page;
}

qint64 SizeOf(const QString& path) { return QFile(path).size(); }

qint64 OwnPath(const QString& path) {
  image::cJpeg jpeg;
  jpeg.SetQuality(70);
  jpeg.SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
  jpeg.SampleHDC(gPage, gPage.width(), gPage.height(), 0, 0);
  jpeg.SaveFile(path);
  const qint64 size = SizeOf(path);
  QFile::remove(path);
  return size;
}

// The floor: the library's plain loop, row by row from the same RGB raster into a file.
qint64 PlainPath(const QString& path) {
  FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = JDIMENSION(gPage.width());
  cinfo.image_height = JDIMENSION(gPage.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
  jpeg_set_quality(&cinfo, 70, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(gPage.constScanLine(int(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
  const qint64 size = SizeOf(path);
  QFile::remove(path);
  return size;
}

// The peak memory of one page on a heap that has not held one before: later runs reuse what the first
// left, so a run's own rise says nothing.
double gOwnPeak = 0, gPlainPeak = 0;
double FreshPeak(qint64 (*path)(const QString&), const QString& file) {
  const double before = bench::StatusMiB("VmRSS");
  bench::ResetPeak();
  path(file);
  return bench::StatusMiB("VmHWM") - before;
}

void BM_cJpeg(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) gOwnBytes = OwnPath(gDir + QString("/own%1.jpg").arg(n++));
  state.counters["MiB"] = gOwnPeak;
}

void BM_PlainLibjpeg(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) gPlainBytes = PlainPath(gDir + QString("/plain%1.jpg").arg(n++));
  state.counters["MiB"] = gPlainPeak;
}

BENCHMARK(BM_cJpeg)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainLibjpeg)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  gDir = dir.path();
  gPage = RenderPage();
  gPlainPeak = FreshPeak(PlainPath, gDir + "/first-plain.jpg");
  gOwnPeak = FreshPeak(OwnPath, gDir + "/first-own.jpg");
  const int r = bench::RunAndReport(
      argc, argv,
      {{"A4 statement page (2480 × 3508) to a greyscale JPEG at quality 70", "BM_cJpeg", "BM_PlainLibjpeg",
        "libjpeg-turbo's plain compress loop on the same raster", false, true}});
  std::printf("| file size of that page | %lld bytes | %lld bytes, the plain loop | %.2fx | |\n",
              static_cast<long long>(gOwnBytes), static_cast<long long>(gPlainBytes),
              gPlainBytes > 0 ? double(gOwnBytes) / double(gPlainBytes) : 0.0);
  return r;
}
