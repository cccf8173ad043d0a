#pragma once
// One picture held as a device-independent raster of 1, 4, 8 or 24 bits a pixel (a palette below 24 bits:
// a grey ramp or a table copied from elsewhere), copied in from a picture or another raster, painted onto
// another, and made into new pictures: greyscale, resized, mirrored and turned by quarter turns.
#include <QImage>
#include <memory>

namespace image {

class cImage {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bits_; }
  // The raster itself (the drawing surface of the picture); null while there is none.
  const QImage& hdc() const { return img_; }
  QImage& hdc() { return img_; }
  const uchar* DIBitsPtr() const { return img_.isNull() ? nullptr : img_.constBits(); }
  // Bytes of one stored row, rows padded to four bytes.
  int BytesPerScanLine() const;

  // An empty picture of 1, 4, 8 or 24 bits; any other depth is refused and changes nothing.
  bool Create(int lWidth, int lHeight, int iBitCount);
  // Copies a picture in. With iBitCount 0 the picture's own depth is taken (16 and 32 bits as 24) and
  // written back, and below 24 bits its colour table comes along.
  bool CopyStdPicture(const QImage& picture, int& iBitCount);
  bool CopyStdPicture(const QImage& picture) {
    int bits = 0;
    return CopyStdPicture(picture, bits);
  }
  // Copies an area of another raster; with iBitCount 0 the depth follows the size of its colour table
  // (none: 24 bits).
  bool CopyHDC(const QImage& source, int lWidth, int lHeight, int iBitCount = 0, int lSrcLeft = 0, int lSrcTop = 0);
  // Takes the other raster's colour table; false when it has none, or not all of it could be taken.
  bool CopyPalletHDC(const QImage& source);
  // Paints the whole picture onto the target at a place with a raster operation (plain copy by default;
  // also AND 0x8800C6, OR 0xEE0086, XOR 0x660046).
  void PaintHDC(QImage& target, int lDestLeft = 0, int lDestTop = 0, unsigned eRop = 0xCC0020) const;

  // New pictures; this one stays as it is.
  std::unique_ptr<cImage> Greyscale() const;
  std::unique_ptr<cImage> Resample(int lWidth, int lHeight) const;
  std::unique_ptr<cImage> Mirror(bool Vertical) const;
  // 90 a quarter turn anticlockwise, 180, 270 clockwise (after reducing modulo 360); any other angle, 0
  // included, gives none.
  std::unique_ptr<cImage> Rotate(int Degrees) const;

  // The rule of BytesPerScanLine for a width and depth.
  static int StrideOf(int width, int bits);

 private:
  void SetPalette(const QList<QRgb>& table);
  QImage img_;
  int width_ = 0, height_ = 0, bits_ = 0;
};

}  // namespace image
