// The JPEG writer read back from its files (segments in order, quantization tables by the quality rule,
// Huffman tables of each picture, the pictures as Qt's reader decodes them), the raster picture class, the
// rotation of a small picture and the file helpers.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>

#include "platform/image/cImage.h"
#include "platform/image/cJpeg.h"
#include "platform/image/modFileCommon.h"
#include "platform/image/modRotate.h"

using image::cImage;
using image::cJpeg;

namespace {

struct Segment {
  int marker = 0;
  QByteArray body;  // without marker and length
};

// The file's segments in order; the entropy-coded data after each SOS is skipped.
QList<Segment> Segments(const QByteArray& f) {
  QList<Segment> out;
  int i = 2;
  out << Segment{0xD8, {}};
  while (i + 1 < f.size()) {
    if (uchar(f[i]) != 0xFF) return out;
    const int marker = uchar(f[i + 1]);
    if (marker == 0xD9) {
      out << Segment{marker, {}};
      return out;
    }
    const int length = (uchar(f[i + 2]) << 8) | uchar(f[i + 3]);
    out << Segment{marker, f.mid(i + 4, length - 2)};
    i += 2 + length;
    if (marker == 0xDA) {
      while (i + 1 < f.size() && !(uchar(f[i]) == 0xFF && uchar(f[i + 1]) != 0x00 &&
                                    !(uchar(f[i + 1]) >= 0xD0 && uchar(f[i + 1]) <= 0xD7)))
        ++i;
    }
  }
  return out;
}

// The body of the n-th segment with the marker.
QByteArray Body(const QList<Segment>& segments, int marker, int n = 0) {
  for (const Segment& s : segments)
    if (s.marker == marker && n-- == 0) return s.body;
  return {};
}

QByteArray Encode(const QImage& picture, int quality, bool grey, const QString& path, const QString& comment = {}) {
  cJpeg jpeg;
  jpeg.SetQuality(quality);
  if (grey) jpeg.SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
  if (!comment.isEmpty()) jpeg.SetComment(comment);
  EXPECT_EQ(jpeg.SampleHDC(picture, picture.width(), picture.height(), 0, 0), 0);
  EXPECT_EQ(jpeg.SaveFile(path), 0);
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// A page-like picture: text lines and rules on white, with a grey band.
QImage Page(int w, int h, int seed) {
  QImage img(w, h, QImage::Format_RGB888);
  img.fill(Qt::white);
  QPainter p(&img);
  p.fillRect(0, h / 3, w, h / 6, QColor(200 - seed * 10, 210, 220));
  for (int y = 4; y < h; y += 9) p.drawLine(2, y, w - 3 - (y * seed) % (w / 2 + 1), y);
  p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QString("거래명세서 %1").arg(seed));
  return img;
}

double MeanDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int r = 0; r < x.height(); ++r)
    for (int c = 0; c < x.width(); ++c) {
      const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * x.width() * x.height());
}

class Jpeg : public testing::Test {
 protected:
  QTemporaryDir dir;
};

TEST_F(Jpeg, TheSegmentsStandInTheirOrder) {
  // A comment of two-byte characters cannot be written: nothing is.
  cJpeg wide;
  wide.SetComment("메모");
  wide.SampleHDC(Page(8, 8, 1), 8, 8);
  EXPECT_THROW(wide.SaveFile(dir.filePath("b.jpg")), image::JpegError);
  EXPECT_FALSE(QFile::exists(dir.filePath("b.jpg")));
  const QByteArray plain = Encode(Page(40, 30, 1), 70, true, dir.filePath("c.jpg"), "note");
  const QList<Segment> s = Segments(plain);
  QList<int> markers;
  for (const Segment& g : s) markers << g.marker;
  EXPECT_EQ(markers, (QList<int>{0xD8, 0xE0, 0xFE, 0xFE, 0xDB, 0xC0, 0xC4, 0xC4, 0xDA, 0xD9}));
  EXPECT_EQ(s[1].body, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14)) << "JFIF 1.01, no units, 1:1";
  EXPECT_EQ(s[2].body, "note");
  EXPECT_EQ(s[3].body, cJpeg::kFixedComment);
  // The frame: precision 8, 30 rows of 40, one component with factors 1x1 on table 0.
  EXPECT_EQ(s[5].body, QByteArray("\x08\x00\x1e\x00\x28\x01\x01\x11\x00", 9));
  EXPECT_EQ(uchar(s[6].body[0]), 0x00);  // DC table 0
  EXPECT_EQ(uchar(s[7].body[0]), 0x10);  // AC table 0
  EXPECT_EQ(s[8].body, QByteArray("\x01\x01\x00\x00\x3f\x00", 6)) << "one scan of the one component";

  // Three components: 2x2, 1x1, 1x1 in one interleaved scan with two table pairs.
  const QList<Segment> colour = Segments(Encode(Page(20, 20, 2), 75, false, dir.filePath("d.jpg")));
  markers.clear();
  for (const Segment& g : colour) markers << g.marker;
  EXPECT_EQ(markers, (QList<int>{0xD8, 0xE0, 0xFE, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA, 0xD9}));
  EXPECT_EQ(colour[5].body.mid(5), QByteArray("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10));
}

TEST_F(Jpeg, TheQuantizationTablesFollowTheQualityRule) {
  // Table K.1 in zigzag order, and the expected entry computed here on its own.
  const int zigzagBase[10] = {16, 11, 12, 14, 12, 10, 16, 14, 13, 14};
  auto expected = [](int base, int q) {
    const double scale = q >= 50 ? 200 - 2 * q : std::nearbyint(5000.0 / q);
    return int(std::clamp(std::nearbyint((base * scale + 50) / 100.0), 1.0, 255.0));
  };
  EXPECT_EQ(expected(11, 50), 12);
  EXPECT_EQ(expected(10, 70), 6);
  for (int q : {1, 50, 70, 75, 100}) {
    const QList<Segment> s = Segments(Encode(Page(16, 16, 3), q, true, dir.filePath(QString("q%1.jpg").arg(q))));
    const QByteArray dqt = Body(s, 0xDB);
    ASSERT_EQ(dqt.size(), 65) << q;
    EXPECT_EQ(uchar(dqt[0]), 0x00) << "8-bit entries, table 0";
    for (int z = 0; z < 10; ++z) EXPECT_EQ(uchar(dqt[1 + z]), expected(zigzagBase[z], q)) << "quality " << q << " entry " << z;
  }
  cJpeg j;
  j.SetQuality(70);
  EXPECT_EQ(j.QuantTable(0)[0], 10);
  for (int bad : {0, 101, -5}) {
    j.SetQuality(bad);
    EXPECT_EQ(j.Quality(), 70);
  }
  EXPECT_THROW(j.SetSamplingFrequencies(5, 1, 1, 1, 1, 1), image::JpegError);
  EXPECT_THROW(j.SetComment(QString(65534, 'x')), image::JpegError);
  j.SetSamplingFrequencies(4, 4, 1, 1, 1, 1);
  EXPECT_EQ(j.ScanGroups(), (std::vector<std::vector<int>>{{0}, {1, 2}})) << "Y alone (16 blocks), then Cb with Cr";
}

TEST_F(Jpeg, EachPictureGetsItsOwnHuffmanTables) {
  const QList<Segment> a = Segments(Encode(Page(64, 64, 1), 70, true, dir.filePath("a.jpg")));
  QImage noise(64, 64, QImage::Format_RGB888);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) noise.setPixel(x, y, qRgb((x * 37 + y * 91) % 256, (x * y) % 256, 90));
  const QList<Segment> b = Segments(Encode(noise, 70, true, dir.filePath("b.jpg")));
  EXPECT_NE(Body(a, 0xC4, 0), Body(b, 0xC4, 0)) << "DC tables";
  EXPECT_NE(Body(a, 0xC4, 1), Body(b, 0xC4, 1)) << "AC tables";
}

TEST_F(Jpeg, PicturesDecodeCloseToWhatWentIn) {
  // 20 × 10, greyscale at quality 100: padded to whole blocks, decoded at its own size.
  const QImage small = Page(20, 10, 4);
  const QImage grey = small.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB888);
  Encode(small, 100, true, dir.filePath("s.jpg"));
  const QImage back(dir.filePath("s.jpg"));
  ASSERT_EQ(back.size(), QSize(20, 10));
  EXPECT_LT(MeanDifference(back, grey), 3.0);
  // A 32-bit picture in colour (4:2:0) at quality 90.
  QImage argb = Page(33, 17, 5).convertToFormat(QImage::Format_ARGB32);
  Encode(argb, 90, false, dir.filePath("c.jpg"));
  const QImage colour(dir.filePath("c.jpg"));
  ASSERT_EQ(colour.size(), QSize(33, 17));
  EXPECT_LT(MeanDifference(colour, argb), 12.0);
}

// The picture is what it was when sampled, whatever the caller draws on it afterwards; 24- and 32-bit
// rasters of one page give the same file; sampling factors whose ratios are no whole numbers (which the
// decoders of the usual libraries refuse to read) are still written, with their components' factors.
TEST_F(Jpeg, ThePictureIsTakenWhenSampledInEveryLayoutAndSampling) {
  QImage page = Page(48, 40, 6).convertToFormat(QImage::Format_RGB32);
  const QImage before = page.copy();
  cJpeg jpeg;
  jpeg.SetQuality(90);
  jpeg.SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
  jpeg.SampleHDC(page, page.width(), page.height());
  page.fill(Qt::black);
  ASSERT_EQ(jpeg.SaveFile(dir.filePath("taken.jpg")), 0);
  const QImage greyBefore = before.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
  EXPECT_LT(MeanDifference(QImage(dir.filePath("taken.jpg")), greyBefore), 4.0);

  EXPECT_EQ(Encode(before, 70, true, dir.filePath("wide.jpg")),
            Encode(before.convertToFormat(QImage::Format_RGB888), 70, true, dir.filePath("narrow.jpg")));

  cJpeg thirds;
  thirds.SetQuality(90);
  thirds.SetSamplingFrequencies(3, 1, 2, 1, 1, 1);
  const QImage colour = Page(50, 20, 7);
  ASSERT_EQ(thirds.SampleHDC(colour, colour.width(), colour.height()), 0);
  ASSERT_EQ(thirds.SaveFile(dir.filePath("thirds.jpg")), 0);
  QFile f(dir.filePath("thirds.jpg"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<Segment> segments = Segments(f.readAll());
  EXPECT_EQ(Body(segments, 0xC0).mid(5), QByteArray("\x03\x01\x31\x00\x02\x21\x01\x03\x11\x01", 10));
  EXPECT_EQ(segments.last().marker, 0xD9) << "written to its end";
}

TEST_F(Jpeg, AnExistingFileIsNeverOverwritten) {
  cJpeg jpeg;
  jpeg.SampleHDC(Page(8, 8, 1), 8, 8, 0, 0);
  EXPECT_EQ(jpeg.SaveFile(""), 1);
  const QString taken = dir.filePath("taken.jpg");
  QFile f(taken);
  f.open(QIODevice::WriteOnly);
  f.write("keep");
  f.close();
  f.setPermissions(QFile::ReadOwner);
  EXPECT_EQ(jpeg.SaveFile(taken), 2);
  f.open(QIODevice::ReadOnly);
  EXPECT_EQ(f.readAll(), "keep");
  f.close();
  const QString hidden = dir.filePath(".hidden.jpg");
  QFile h(hidden);
  h.open(QIODevice::WriteOnly);
  h.close();
  EXPECT_EQ(jpeg.SaveFile(hidden), 2);
  EXPECT_EQ(jpeg.SampleHDC(QImage(), 8, 8, 0, 0), 1);
  EXPECT_TRUE(image::ForceDeleteFile(taken)) << "read-only goes too";
  EXPECT_FALSE(image::FileExists(taken));
  EXPECT_TRUE(image::FileExists(hidden));
  EXPECT_FALSE(image::FileExists(""));
  EXPECT_FALSE(image::FileExists(dir.path())) << "a folder is no file";
  EXPECT_TRUE(image::ForceDeleteFile(dir.filePath("none.jpg")));
}

// ---- rotation ----

TEST(Rotate, ASmallPictureTurnsByQuarterTurns) {
  // 3 × 2: a b c / d e f, each a colour of its own.
  QImage src(3, 2, QImage::Format_RGB32);
  const QRgb a = qRgb(10, 0, 0), b = qRgb(20, 0, 0), c = qRgb(30, 0, 0), d = qRgb(0, 40, 0), e = qRgb(0, 50, 0),
             f = qRgb(0, 0, 60);
  const QRgb rows[2][3] = {{a, b, c}, {d, e, f}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.setPixel(x, y, rows[y][x]);
  auto pixels = [](const QImage& img) {
    QList<QRgb> out;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) out << (img.pixel(x, y) | 0xFF000000u);
    return out;
  };
  const struct {
    double angle;
    QSize size;
    QList<QRgb> expected;
  } cases[] = {
      {0, {3, 2}, {a, b, c, d, e, f}},
      {90, {2, 3}, {d, a, e, b, f, c}},  // clockwise: the top-left corner goes to the top right
      {180, {3, 2}, {f, e, d, c, b, a}},
      {270, {2, 3}, {c, f, b, e, a, d}},
      {-90, {2, 3}, {c, f, b, e, a, d}},
  };
  for (const auto& cs : cases) {
    for (bool smooth : {false, true}) {
      QImage target(cs.size, QImage::Format_RGB32);
      image::RotatePicture(src, target, cs.angle, smooth);
      EXPECT_EQ(pixels(target), cs.expected) << cs.angle << (smooth ? " smooth" : "");
    }
  }
  // A target larger than the turned picture keeps a black margin.
  QImage big(5, 4, QImage::Format_RGB32);
  image::RotatePicture(src, big, 0, false);
  EXPECT_EQ(big.pixel(0, 0) & 0xFFFFFF, 0u);
  EXPECT_EQ(big.pixel(1, 1) | 0xFF000000u, a);
}

// ---- the raster picture ----

TEST(Picture, DepthsStridesAndNewPictures) {
  cImage img;
  EXPECT_FALSE(img.Create(10, 10, 16));
  EXPECT_FALSE(img.Create(10, 10, 32));
  EXPECT_EQ(cImage::StrideOf(33, 1), 8);
  EXPECT_EQ(cImage::StrideOf(9, 4), 8);
  EXPECT_EQ(cImage::StrideOf(5, 8), 8);
  EXPECT_EQ(cImage::StrideOf(5, 24), 16);
  ASSERT_TRUE(img.Create(4, 4, 4));
  EXPECT_EQ(img.hdc().colorTable().value(1), qRgb(17, 17, 17)) << "a grey ramp in steps of 17";

  // A 32-bit picture is taken as 24 bits; a 16-bit one too.
  QImage argb(200, 100, QImage::Format_ARGB32);
  argb.fill(qRgba(10, 200, 30, 128));
  argb.setPixel(0, 0, qRgba(255, 0, 0, 255));
  int bits = 0;
  ASSERT_TRUE(img.CopyStdPicture(argb, bits));
  EXPECT_EQ(bits, 24);
  EXPECT_EQ(img.BitCount(), 24);
  EXPECT_EQ(img.BytesPerScanLine(), 600);
  bits = 0;
  ASSERT_TRUE(img.CopyStdPicture(argb.convertToFormat(QImage::Format_RGB16), bits));
  EXPECT_EQ(bits, 24);
  ASSERT_TRUE(img.CopyStdPicture(argb));
  for (int deg : {90, 270, -90, 450}) {
    auto turned = img.Rotate(deg);
    ASSERT_TRUE(turned) << deg;
    EXPECT_EQ(QSize(turned->Width(), turned->Height()), QSize(100, 200)) << deg;
  }
  EXPECT_EQ(img.Rotate(90)->hdc().pixel(0, 199), qRgb(255, 0, 0)) << "anticlockwise: the top-left to the bottom-left";
  EXPECT_EQ(img.Rotate(270)->hdc().pixel(99, 0), qRgb(255, 0, 0));
  EXPECT_EQ(img.Rotate(180)->hdc().pixel(199, 99), qRgb(255, 0, 0));
  EXPECT_FALSE(img.Rotate(0));
  EXPECT_FALSE(img.Rotate(45));
  EXPECT_EQ(img.Mirror(false)->hdc().pixel(199, 0), qRgb(255, 0, 0));
  EXPECT_EQ(img.Mirror(true)->hdc().pixel(0, 99), qRgb(255, 0, 0));
  auto grey = img.Greyscale();
  EXPECT_EQ(grey->BitCount(), 8);
  EXPECT_EQ(grey->hdc().pixelIndex(0, 0), 85);
  auto half = img.Resample(100, 50);
  EXPECT_EQ(QSize(half->Width(), half->Height()), QSize(100, 50));

  // An 8-bit palette picture brings its colours along unless a depth is given.
  QImage pal(4, 4, QImage::Format_Indexed8);
  pal.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
  pal.fill(1);
  bits = 0;
  ASSERT_TRUE(img.CopyStdPicture(pal, bits));
  EXPECT_EQ(bits, 8);
  EXPECT_EQ(img.hdc().pixel(0, 0), qRgb(0, 0, 255));
  bits = 8;
  ASSERT_TRUE(img.CopyStdPicture(pal, bits));
  EXPECT_EQ(img.hdc().colorTable().value(1), qRgb(1, 1, 1)) << "the grey ramp stays";
  // From another raster: the depth follows its colour table.
  ASSERT_TRUE(img.CopyHDC(pal, 2, 2));
  EXPECT_EQ(img.BitCount(), 1);
  ASSERT_TRUE(img.CopyHDC(argb, 10, 10, 0, 5, 5));
  EXPECT_EQ(img.BitCount(), 24);
  EXPECT_FALSE(img.CopyPalletHDC(pal));
  QImage canvas(20, 20, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  img.PaintHDC(canvas, 3, 4);
  EXPECT_EQ(canvas.pixel(3, 4), img.hdc().pixel(0, 0));
  EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255));
}

}  // namespace
