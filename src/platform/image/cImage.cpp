/*
 * Keeps a raster of 1, 4, 8 or 24 bits a pixel in a QImage, with width_, height_ and bits_ kept
 * beside it. Create sets up an empty raster with a grey colour table below 24 bits. The copy
 * methods size the raster through Create, set its palette and fill it through Converted, which
 * matches colours to that table. PaintHDC draws the raster onto a 32-bit image, and Greyscale,
 * Resample, Mirror and Rotate build a new cImage; Rotate gives null for angles that are not
 * quarter turns.
 */
#include "platform/image/cImage.h"

#include <QPainter>
#include <cmath>

namespace image {

namespace {

// These flags make the indexed conversion pick the nearest table entry for each pixel without
// dithering.
constexpr Qt::ImageConversionFlags kNearest = Qt::ThresholdDither | Qt::AvoidDither | Qt::ColorOnly;

// Depths other than 1, 4, 8 and 24 give Format_Invalid, which makes Create fail.
QImage::Format FormatOf(int bits) {
  switch (bits) {
    case 1: return QImage::Format_Mono;
    case 4:  // no 4-bit raster in Qt: 8 bits a pixel, with 16 colours
    case 8: return QImage::Format_Indexed8;
    case 24: return QImage::Format_RGB888;
    default: return QImage::Format_Invalid;
  }
}

// Builds 2^bits evenly spaced greys from black to white: 1 bit gives 0 and 255, and 4 bits gives
// steps of 17.
QList<QRgb> GreyRamp(int bits) {
  QList<QRgb> table;
  const int n = 1 << bits;
  for (int i = 0; i < n; ++i) {
    const int v = int(std::lround(i * 255.0 / (n - 1)));
    table << qRgb(v, v, v);
  }
  return table;
}

// A raster of the given depth (and colour table below 24 bits), the picture matched colour by colour.
QImage Converted(const QImage& picture, int bits, const QList<QRgb>& table) {
  if (bits == 24) return picture.convertToFormat(QImage::Format_RGB888);
  // Going through RGB32 lets every source format be matched against the same table.
  QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  return rgb.convertToFormat(FormatOf(bits), table, kNearest);
}

}  // namespace

// Bytes per row, rounded up to a multiple of 4. For a width of 10: 1 bit gives (1+4)&~3 = 4, 4
// bits gives (4+4)&~3 = 8, 8 bits gives 13&~3 = 12, and 24 bits gives 33&~3 = 32.
int cImage::StrideOf(int width, int bits) {
  switch (bits) {
    case 1: return ((width - 1) / 8 + 4) & ~3;
    case 4: return ((width - 1) / 2 + 4) & ~3;
    case 8: return (width + 3) & ~3;
    default: return (width * 3 + 3) & ~3;
  }
}

// Derived from the stored width and depth, not from img_'s own bytesPerLine.
int cImage::BytesPerScanLine() const { return StrideOf(width_, bits_); }

bool cImage::Create(int lWidth, int lHeight, int iBitCount) {
  const QImage::Format format = FormatOf(iBitCount);
  // A bad depth is refused before any state changes. A bad size still records the new size and
  // depth, and leaves img_ null.
  if (format == QImage::Format_Invalid) return false;
  img_ = QImage();
  width_ = lWidth;
  height_ = lHeight;
  bits_ = iBitCount;
  if (lWidth < 1 || lHeight < 1) return false;
  QImage made(lWidth, lHeight, format);
  if (made.isNull()) return false;
  if (iBitCount < 24) made.setColorTable(GreyRamp(iBitCount));
  // Index 0 is black in the grey ramp, so every new raster starts black.
  made.fill(0);
  img_ = made;
  return true;
}

void cImage::SetPalette(const QList<QRgb>& table) {
  if (bits_ >= 24 || img_.isNull()) return;
  // At most 2^bits entries are taken and written over the current table in place, so a shorter
  // table leaves the remaining entries unchanged.
  QList<QRgb> t = table.mid(0, 1 << bits_);
  // A table shorter than the depth keeps the ramp's entries behind it.
  QList<QRgb> full = img_.colorTable();
  for (int i = 0; i < t.size() && i < full.size(); ++i) full[i] = t[i];
  img_.setColorTable(full);
}

bool cImage::CopyStdPicture(const QImage& picture, int& iBitCount) {
  if (picture.isNull()) return false;
  // A depth of 0 asks for the picture's own depth, which is written back through iBitCount. The
  // picture's table is applied only in that case.
  const bool ownDepth = iBitCount == 0;
  if (ownDepth) {
    const int depth = picture.depth();
    // 16- and 32-bit pictures become 24-bit ones (the alpha of a 32-bit picture is dropped).
    iBitCount = depth == 16 || depth == 32 ? 24 : depth;
  }
  if (!Create(picture.width(), picture.height(), iBitCount)) return false;
  if (iBitCount < 24 && ownDepth && !picture.colorTable().isEmpty()) SetPalette(picture.colorTable());
  img_ = Converted(picture, bits_, img_.colorTable());
  return !img_.isNull();
}

bool cImage::CopyHDC(const QImage& source, int lWidth, int lHeight, int iBitCount, int lSrcLeft, int lSrcTop) {
  const QList<QRgb> table = iBitCount == 0 ? source.colorTable().mid(0, 256) : QList<QRgb>();
  if (iBitCount == 0) {
    const int n = int(table.size());
    // With no depth given, up to 256 source entries decide it: none gives 24, up to 2 gives 1, up
    // to 16 gives 4, and more gives 8. For example, 12 colours gives 4 bits.
    iBitCount = n == 0 ? 24 : n <= 2 ? 1 : n <= 16 ? 4 : 8;
  }
  if (!Create(lWidth, lHeight, iBitCount)) return false;
  if (!table.isEmpty()) SetPalette(table);
  const QImage area = source.copy(lSrcLeft, lSrcTop, lWidth, lHeight);
  img_ = Converted(area, bits_, img_.colorTable());
  return !img_.isNull();
}

// Replaces the palette of the existing raster with the source's table. It fails at 24 bits, with
// no raster, or when the source has no table.
bool cImage::CopyPalletHDC(const QImage& source) {
  if (bits_ >= 24 || img_.isNull()) return false;
  const QList<QRgb> table = source.colorTable().mid(0, 1 << bits_);
  if (table.isEmpty()) return false;
  SetPalette(table);
  return true;
}

void cImage::PaintHDC(QImage& target, int lDestLeft, int lDestTop, unsigned eRop) const {
  if (img_.isNull() || target.isNull()) return;
  if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32_Premultiplied &&
      target.format() != QImage::Format_ARGB32)
    target = target.convertToFormat(QImage::Format_RGB32);
  QPainter p(&target);
  // Three eRop values select AND, OR and XOR of source and destination; any other value copies the
  // source over.
  switch (eRop) {
    case 0x8800C6: p.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case 0xEE0086: p.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case 0x660046: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    default: p.setCompositionMode(QPainter::CompositionMode_Source); break;
  }
  p.drawImage(lDestLeft, lDestTop, img_.convertToFormat(QImage::Format_RGB32));
}

// The 8-bit output carries Create's grey ramp, so each index is its grey level. For example, pure
// red (255,0,0) becomes 85. If Create fails or there is no raster, the empty result is returned.
std::unique_ptr<cImage> cImage::Greyscale() const {
  auto out = std::make_unique<cImage>();
  if (!out->Create(width_, height_, 8) || img_.isNull()) return out;
  // The nearest grey of a colour is the mean of its three parts.
  const QImage rgb = img_.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < height_; ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* dst = out->img_.scanLine(y);
    for (int x = 0; x < width_; ++x)
      dst[x] = uchar(std::lround((qRed(src[x]) + qGreen(src[x]) + qBlue(src[x])) / 3.0));
  }
  return out;
}

std::unique_ptr<cImage> cImage::Resample(int lWidth, int lHeight) const {
  auto out = std::make_unique<cImage>();
  // The depth is kept, or 24 when bits_ is 0. An equal size is a plain copy; otherwise a smooth
  // scale is matched back to the copied palette.
  if (!out->Create(lWidth, lHeight, bits_ ? bits_ : 24) || img_.isNull()) return out;
  if (bits_ < 24) out->CopyPalletHDC(img_);
  if (lWidth == width_ && lHeight == height_) {
    out->img_ = img_.copy();
    return out;
  }
  // Scaled with the colours of the area each new pixel covers, then matched to the palette.
  const QImage scaled =
      img_.convertToFormat(QImage::Format_RGB32).scaled(lWidth, lHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  out->img_ = Converted(scaled, out->bits_, out->img_.colorTable());
  return out;
}

std::unique_ptr<cImage> cImage::Mirror(bool Vertical) const {
  auto out = std::make_unique<cImage>();
  if (!out->Create(width_, height_, bits_ ? bits_ : 24) || img_.isNull()) return out;
  // Vertical true flips top to bottom; false flips left to right.
  out->img_ = img_.mirrored(!Vertical, Vertical);
  return out;
}

std::unique_ptr<cImage> cImage::Rotate(int Degrees) const {
  // Negative angles wrap, so -90 becomes 270.
  int d = Degrees % 360;
  if (d < 0) d += 360;
  if (d != 90 && d != 180 && d != 270) return nullptr;
  auto out = std::make_unique<cImage>();
  const bool quarter = d != 180;
  if (!out->Create(quarter ? height_ : width_, quarter ? width_ : height_, bits_ ? bits_ : 24) || img_.isNull())
    return out;
  // Indexed rasters copy the table and move indices; 24-bit ones move RGB values. On a quarter
  // turn the sides swap: with d 90 and width 4, pixel (0,0) lands at (0,3).
  out->img_.setColorTable(img_.colorTable());
  const bool indexed = bits_ < 24;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const uint v = indexed ? uint(img_.pixelIndex(x, y)) : img_.pixel(x, y);
      // 90: a quarter turn anticlockwise; 270: clockwise.
      if (d == 90)
        out->img_.setPixel(y, width_ - 1 - x, v);
      else if (d == 180)
        out->img_.setPixel(width_ - 1 - x, height_ - 1 - y, v);
      else
        out->img_.setPixel(height_ - 1 - y, x, v);
    }
  }
  return out;
}

}  // namespace image
