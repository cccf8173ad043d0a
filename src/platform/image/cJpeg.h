#pragma once
// The program's JPEG writer: baseline sequential DCT in a JFIF 1.01 file, on libjpeg-turbo. The program's
// own parts are the quantization tables (the standard's Annex K tables scaled by the quality rule below,
// halves rounded to even), the colour rule, the sampling factors with each subsampled component made by
// averaging the picture over each of its samples' area, the edges padded by repeating the last column
// and row, and the order of the callers' calls; the library does the float DCT, the Huffman tables built
// for each picture, and the file's segments. The samples are made row by row as the library takes them,
// from the picture held since SampleHDC. An existing file is never overwritten.
#include <QImage>
#include <QString>
#include <array>
#include <stdexcept>
#include <vector>

namespace image {

// Misuse of the encoder: a number and a fixed text ("Invalid Sampling Value", "Illegal Comment Length", …).
class JpegError : public std::runtime_error {
 public:
  JpegError(int number, const QString& text) : std::runtime_error(text.toStdString()), number_(number), text_(text) {}
  int number() const { return number_; }
  QString text() const { return text_; }

 private:
  int number_;
  QString text_;
};

class cJpeg {
 public:
  // Three components (2x2, 1x1, 1x1) at quality 75, no comment, no picture.
  cJpeg();

  int Quality() const { return quality_; }
  // 1 to 100 (anything else is ignored): rebuilds both quantization tables.
  void SetQuality(int vData);
  // H2, V2, H3 and V3 all 0: one component (greyscale); otherwise Y, Cb and Cr with these factors (1 to 4).
  // A picture sampled before is dropped.
  void SetSamplingFrequencies(int H1, int V1, int H2, int V2, int H3, int V3);
  // Takes the rectangle of the raster (24 or 32 bits a pixel; any format is converted) as the picture:
  // 0 done, 1 when there is no raster to read.
  int SampleHDC(const QImage& raster, int lWidth, int lHeight, int lSrcLeft = 0, int lSrcTop = 0);
  QString Comment() const { return comment_; }
  // At most 65533 characters, each one byte in code page 949.
  void SetComment(const QString& value);
  // Writes the picture as a new file: 0 written, 1 no name, 2 a file of that name exists (hidden and
  // read-only ones too; it is left as it is).
  int SaveFile(const QString& filename);

  // The quantization table of slot 0 (luminance) or 1 (chrominance), in zigzag order.
  const std::array<int, 64>& QuantTable(int slot) const { return quant_[slot]; }
  // The table entry of the quality rule for a base entry (exposed for the tests' cross-check).
  static int ScaledEntry(int base, int quality);
  // The scans the components are coded in: each the list of component indexes (at most 10 blocks an MCU).
  std::vector<std::vector<int>> ScanGroups() const;

  // The encoder's own comment, three lines.
  static const char* kFixedComment;

 private:
  struct Component {
    int id = 0, h = 1, v = 1;
  };
  std::array<std::array<int, 64>, 2> quant_{};
  std::vector<Component> comps_;
  QImage picture_;  // the sampled rectangle, 24 or 32 bits a pixel (shared, not copied, when it is whole)
  int quality_ = 0;
  int precision_ = 0;
  int width_ = 0, height_ = 0;
  int hmax_ = 1, vmax_ = 1;
  bool sampled_ = false;
  QString comment_;
};

}  // namespace image
