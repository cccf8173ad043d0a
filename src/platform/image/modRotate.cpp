#include "platform/image/modRotate.h"

#include <algorithm>
#include <cmath>

namespace image {

namespace {

// Halves to the even neighbour.
int RoundEven(double v) { return int(std::nearbyint(v)); }

// A coordinate that lies on a whole pixel but for the noise of the angle's cosine is taken as that pixel.
double Snapped(double v) {
  const double whole = std::nearbyint(v);
  return std::abs(v - whole) < 1e-9 ? whole : v;
}

}  // namespace

void RotatePicture(const QImage& source, QImage& target, double angle, bool smooth) {
  if (source.isNull()) return;
  const QImage src = source.convertToFormat(QImage::Format_RGB32);
  const int sw = src.width(), sh = src.height();
  if (target.isNull()) target = QImage(sw, sh, QImage::Format_RGB32);
  if (target.format() != QImage::Format_RGB32) target = target.convertToFormat(QImage::Format_RGB32);
  const int dw = target.width(), dh = target.height();
  target.fill(qRgb(0, 0, 0));
  // About the centres of the middle pixels, so that a turn by 0 or by quarter turns maps pixel onto
  // pixel and leaves no black edge.
  const double cxs = (sw - 1) * 0.5, cys = (sh - 1) * 0.5, cxd = (dw - 1) * 0.5, cyd = (dh - 1) * 0.5;
  const double a = angle * 0.017453292519943 * -1;
  const double c = std::cos(a), s = std::sin(a);
  for (int y = 0; y < dh; ++y) {
    QRgb* out = reinterpret_cast<QRgb*>(target.scanLine(y));
    for (int x = 0; x < dw; ++x) {
      const double dx = x - cxd, dy = y - cyd;
      const double sx = Snapped(dx * c - dy * s + cxs), sy = Snapped(dx * s + dy * c + cys);
      const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
      if (ix < 0 || iy < 0 || ix > sw - 1 || iy > sh - 1) continue;
      const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(iy));
      if (!smooth) {
        out[x] = row[ix] | 0xFF000000u;
        continue;
      }
      // The neighbours right and below; at the last column or row the pixel itself.
      const QRgb* below = reinterpret_cast<const QRgb*>(src.constScanLine(std::min(iy + 1, sh - 1)));
      const int ix1 = std::min(ix + 1, sw - 1);
      const double fx = sx - ix, fy = sy - iy;
      int rgb[3];
      for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        auto p = [shift](QRgb v) { return double((v >> shift) & 0xFF); };
        const int left = RoundEven((1 - fy) * p(row[ix]) + fy * p(below[ix]));
        const int right = RoundEven((1 - fy) * p(row[ix1]) + fy * p(below[ix1]));
        rgb[k] = std::clamp(RoundEven((1 - fx) * left + fx * right), 0, 255);
      }
      out[x] = qRgb(rgb[0], rgb[1], rgb[2]);
    }
  }
}

}  // namespace image
