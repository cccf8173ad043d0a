#include "platform/image/cJpeg.h"

// jpeglib.h needs the standard types first.
#include <cstdio>
#include <jpeglib.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <optional>

#include "platform/text/Text.h"

namespace image {

namespace {

// Tables K.1 and K.2 of the standard, row by row (row = vertical frequency).
constexpr int kLuminance[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr int kChrominance[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// For each zigzag position, the block position (row * 8 + column) it stands for.
constexpr int kNatural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                              12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                              35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                              58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

int RoundUp8(int v) { return (v + 7) / 8 * 8; }
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// libjpeg reports its errors through a handler that must not return: it jumps back to the call.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr c) {
  auto* e = reinterpret_cast<ErrorManager*>(c->err);
  c->err->format_message(c, e->message);
  std::longjmp(e->jump, 1);
}

void NoMessage(j_common_ptr) {}

// The colour rule of each component as sixteenth-bit fixed-point tables, one per colour byte, with the
// offset (and the rounding half) in the constant: a sample is three look-ups and a shift.
struct ColourRule {
  int r[256], g[256], b[256];
  int constant;
};

std::array<ColourRule, 3> MakeRules() {
  const double k[3][4] = {{0.299, 0.587, 0.114, 0.0}, {-0.16874, -0.33126, 0.5, 128.0}, {0.5, -0.41869, -0.08131, 128.0}};
  std::array<ColourRule, 3> made{};
  for (size_t c = 0; c < 3; ++c) {
    for (int v = 0; v < 256; ++v) {
      made[c].r[v] = int(std::lround(k[c][0] * v * 65536.0));
      made[c].g[v] = int(std::lround(k[c][1] * v * 65536.0));
      made[c].b[v] = int(std::lround(k[c][2] * v * 65536.0));
    }
    made[c].constant = int(std::lround((k[c][3] + 0.5) * 65536.0));
  }
  return made;
}

const ColourRule& RuleOf(int component) {
  static const std::array<ColourRule, 3> rules = MakeRules();
  return rules[size_t(component)];
}

// Where the red, green and blue bytes of a pixel stand: 24-bit rows hold R G B, 32-bit ones (0xffRRGGBB
// words, low byte first) B G R.
struct PixelLayout {
  int step, r, g, b;
};
constexpr PixelLayout kRgb888{3, 0, 1, 2};
constexpr PixelLayout kRgb32{4, 2, 1, 0};

// One component's samples of `count` pixels (`step` bytes apart) by its colour rule.
template <int Step, int R, int G, int B>
void ApplyRule(const ColourRule& rule, const uchar* p, int count, JSAMPLE* out) {
  for (int x = 0; x < count; ++x, p += Step) {
    const int s = (rule.r[p[R]] + rule.g[p[G]] + rule.b[p[B]] + rule.constant) >> 16;
    out[x] = JSAMPLE(s < 0 ? 0 : s > 255 ? 255 : s);
  }
}

void ApplyRule(const ColourRule& rule, const PixelLayout& l, const uchar* p, int count, JSAMPLE* out) {
  if (l.step == 4) ApplyRule<4, 2, 1, 0>(rule, p, count, out);
  else ApplyRule<3, 0, 1, 2>(rule, p, count, out);
}

// The samples of every component, made row by row from the picture as the library asks for them: a
// component of the picture's size takes each pixel by its colour rule, a smaller one the picture
// averaged over the area each of its samples covers (R, G and B each, rounded), then its rule. Rows
// past a component's last are its last row again, columns past its last its last column.
class Planes {
 public:
  struct Geometry {
    int width = 0, height = 0, padW = 0, v = 1;
  };
  Planes(const QImage& picture, const Geometry* comps, int count) : picture_(picture), count_(count) {
    layout_ = picture.depth() == 32 ? kRgb32 : kRgb888;
    for (int i = 0; i < count; ++i) {
      Part& p = parts_[i];
      p.g = comps[i];
      p.rows.resize(size_t(p.g.v) * DCTSIZE * size_t(p.g.padW));
      p.full = p.g.width == picture.width() && p.g.height == picture.height();
      // A component of the size of the one before takes its averaged picture rows.
      p.sameAsBefore = i > 0 && !p.full && p.g.width == comps[i - 1].width && p.g.height == comps[i - 1].height &&
                       p.g.v == comps[i - 1].v;
      if (!p.full && !p.sameAsBefore) {
        p.rgb.resize(size_t(p.g.v) * DCTSIZE * size_t(p.g.width) * 3);
        p.sums.resize(size_t(p.g.width) * 3);
        p.line.resize(size_t(p.g.width) * 3);
      }
    }
  }

  // Fills the rows of MCU row `mcu` of every component and points `planes` at them.
  void Fill(int mcu, JSAMPARRAY planes[]) {
    for (int i = 0; i < count_; ++i) {
      Part& p = parts_[i];
      const int rows = p.g.v * DCTSIZE;
      for (int k = 0; k < rows; ++k) {
        const int y = std::min(mcu * rows + k, p.g.height - 1);
        JSAMPLE* out = p.rows.data() + size_t(k) * size_t(p.g.padW);
        const ColourRule& rule = RuleOf(i);
        if (p.full) {
          ApplyRule(rule, layout_, picture_.constScanLine(y), p.g.width, out);
        } else {
          const uchar* rgb = (p.sameAsBefore ? parts_[i - 1] : p).rgb.data() + size_t(k) * size_t(p.g.width) * 3;
          if (!p.sameAsBefore) Average(p, y, const_cast<uchar*>(rgb));
          ApplyRule(rule, kRgb888, rgb, p.g.width, out);
        }
        std::fill(out + p.g.width, out + p.g.padW, out[p.g.width - 1]);
        rowPointers_[i][k] = out;
      }
      planes[i] = rowPointers_[i];
    }
  }

 private:
  struct Part {
    Geometry g;
    bool full = false, sameAsBefore = false;
    std::vector<JSAMPLE> rows;     // the component's rows of one MCU row, padded
    std::vector<uchar> rgb;        // the averaged picture rows of one MCU row
    std::vector<quint64> sums;     // one row's running sums, R G B a sample
    std::vector<quint32> line;     // one picture row's sums over each sample's columns
  };

  // Row y of a smaller component as R G B bytes: every picture pixel weighs by the part of it that lies
  // in the sample's area. In units where a picture pixel is `w` wide and a sample X (so that both are
  // whole numbers), and likewise `h` high and Y.
  void Average(Part& p, int y, uchar* out) const {
    const qint64 X = picture_.width(), Y = picture_.height(), w = p.g.width, h = p.g.height;
    std::fill(p.sums.begin(), p.sums.end(), 0);
    const qint64 top = y * Y, bottom = top + Y;
    for (qint64 sy = top / h; sy < Y && sy * h < bottom; ++sy) {
      const qint64 weight = std::min(bottom, sy * h + h) - std::max(top, sy * h);
      std::fill(p.line.begin(), p.line.end(), 0);
      const uchar* px = picture_.constScanLine(int(sy));
      for (qint64 sx = 0; sx < X; ++sx, px += layout_.step) {
        const qint64 left = sx * w, ox = left / X, split = std::min<qint64>(left + w, (ox + 1) * X) - left;
        quint32* a = &p.line[size_t(ox) * 3];
        a[0] += quint32(split) * px[layout_.r];
        a[1] += quint32(split) * px[layout_.g];
        a[2] += quint32(split) * px[layout_.b];
        if (split < w) {
          quint32* b = a + 3;
          b[0] += quint32(w - split) * px[layout_.r];
          b[1] += quint32(w - split) * px[layout_.g];
          b[2] += quint32(w - split) * px[layout_.b];
        }
      }
      for (size_t k = 0; k < p.line.size(); ++k) p.sums[k] += quint64(p.line[k]) * quint64(weight);
    }
    const quint64 area = quint64(X) * quint64(Y);
    for (size_t k = 0; k < p.sums.size(); ++k) out[k] = uchar((p.sums[k] + area / 2) / area);
  }

  const QImage& picture_;
  PixelLayout layout_;
  int count_;
  std::array<Part, 3> parts_;
  JSAMPROW rowPointers_[3][4 * DCTSIZE] = {};
};

// What one compression needs, prepared before the library is called (nothing here has a destructor that
// a jump out of the library would skip).
struct Job {
  int width = 0, height = 0, components = 0;
  int h[3] = {}, v[3] = {};
  unsigned int quant[2][64] = {};  // block order
  const unsigned char* comment = nullptr;
  unsigned int commentLength = 0;
  jpeg_scan_info scans[3] = {};
  int scanCount = 0;
  // Either the picture's rows, which the library turns into the components itself (the same colour
  // rule in its own fixed point, each subsampled component the average of the pixels it covers), or the
  // components' rows made here (sampling factors whose ratios are no whole numbers).
  const QImage* picture = nullptr;
  Planes* planes = nullptr;
};

// Compresses into memory; false with the library's message in `why`.
bool Compress(Job& job, unsigned char** out, unsigned long* size, char* why) {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.output_message = NoMessage;
  if (setjmp(err.jump)) {
    std::strcpy(why, err.message);
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, size);
  cinfo.image_width = JDIMENSION(job.width);
  cinfo.image_height = JDIMENSION(job.height);
  if (job.picture) {
    const bool wide = job.picture->depth() == 32;
    cinfo.input_components = wide ? 4 : 3;
    cinfo.in_color_space = wide ? JCS_EXT_BGRX : JCS_EXT_RGB;  // a 32-bit pixel's bytes, low first
  } else {
    cinfo.input_components = job.components;
    cinfo.in_color_space = job.components == 1 ? JCS_GRAYSCALE : JCS_YCbCr;
  }
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, job.components == 1 ? JCS_GRAYSCALE : JCS_YCbCr);
  cinfo.raw_data_in = job.picture ? FALSE : TRUE;
  cinfo.dct_method = JDCT_FLOAT;
  cinfo.optimize_coding = TRUE;
  cinfo.restart_interval = 0;
  cinfo.write_JFIF_header = TRUE;
  cinfo.JFIF_major_version = 1;
  cinfo.JFIF_minor_version = 1;
  cinfo.density_unit = 0;
  cinfo.X_density = 1;
  cinfo.Y_density = 1;
  jpeg_add_quant_table(&cinfo, 0, job.quant[0], 100, TRUE);
  if (job.components > 1) jpeg_add_quant_table(&cinfo, 1, job.quant[1], 100, TRUE);
  for (int i = 0; i < job.components; ++i) {
    jpeg_component_info& c = cinfo.comp_info[i];
    c.component_id = i + 1;
    c.h_samp_factor = job.h[i];
    c.v_samp_factor = job.v[i];
    c.quant_tbl_no = c.dc_tbl_no = c.ac_tbl_no = i == 0 ? 0 : 1;
  }
  cinfo.scan_info = job.scans;
  cinfo.num_scans = job.scanCount;
  jpeg_start_compress(&cinfo, TRUE);
  if (job.commentLength > 0) jpeg_write_marker(&cinfo, JPEG_COM, job.comment, job.commentLength);
  jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(cJpeg::kFixedComment),
                    unsigned(std::strlen(cJpeg::kFixedComment)));
  if (job.picture) {
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = const_cast<JSAMPROW>(job.picture->constScanLine(int(cinfo.next_scanline)));
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
  } else {
    int vmax = 1;
    for (int i = 0; i < job.components; ++i) vmax = std::max(vmax, job.v[i]);
    JSAMPARRAY planes[3];
    // One MCU row at a time, made just before the library takes it.
    for (int mcuRow = 0; cinfo.next_scanline < cinfo.image_height; ++mcuRow) {
      job.planes->Fill(mcuRow, planes);
      jpeg_write_raw_data(&cinfo, planes, JDIMENSION(vmax * DCTSIZE));
    }
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

const char* cJpeg::kFixedComment =
    "VEROTAN DORBEN JPEG encoder\r\nbaseline DCT, Huffman tables built for the picture\r\nlibjpeg-turbo";

cJpeg::cJpeg() {
  SetSamplingFrequencies(2, 2, 1, 1, 1, 1);
  SetQuality(75);
}

int cJpeg::ScaledEntry(int base, int quality) {
  // Halves go to the even neighbour (the default rounding of nearbyint).
  const double scale = quality >= 50 ? 200.0 - 2.0 * quality : std::nearbyint(5000.0 / quality);
  const double entry = std::nearbyint((base * scale + 50.0) / 100.0);
  return int(std::clamp(entry, 1.0, 255.0));
}

void cJpeg::SetQuality(int vData) {
  if (vData < 1 || vData > 100) return;
  quality_ = vData;
  for (int z = 0; z < 64; ++z) {
    quant_[0][z] = ScaledEntry(kLuminance[kNatural[z]], vData);
    quant_[1][z] = ScaledEntry(kChrominance[kNatural[z]], vData);
  }
}

void cJpeg::SetSamplingFrequencies(int H1, int V1, int H2, int V2, int H3, int V3) {
  const bool one = H2 == 0 && V2 == 0 && H3 == 0 && V3 == 0;
  auto check = [](int f) {
    if (f < 1 || f > 4) throw JpegError(1, QStringLiteral("Invalid Sampling Value"));
  };
  check(H1);
  check(V1);
  if (!one) {
    check(H2);
    check(H3);
    check(V2);
    check(V3);
  }
  comps_.clear();
  sampled_ = false;
  picture_ = QImage();
  auto add = [this](int id, int h, int v) {
    Component c;
    c.id = id;
    c.h = h;
    c.v = v;
    comps_.push_back(std::move(c));
  };
  if (one) {
    add(1, 1, 1);
  } else {
    add(1, H1, V1);
    add(2, H2, V2);
    add(3, H3, V3);
  }
  hmax_ = vmax_ = 1;
  for (const Component& c : comps_) {
    hmax_ = std::max(hmax_, c.h);
    vmax_ = std::max(vmax_, c.v);
  }
}

void cJpeg::SetComment(const QString& value) {
  if (value.size() > 65533) throw JpegError(1, QStringLiteral("Illegal Comment Length"));
  comment_ = value;
}

std::vector<std::vector<int>> cJpeg::ScanGroups() const {
  std::vector<std::vector<int>> groups;
  std::vector<int> group;
  int blocks = 0;
  for (int i = 0; i < int(comps_.size()); ++i) {
    const int hv = comps_[i].h * comps_[i].v;
    if (!group.empty() && blocks + hv > 10) {
      groups.push_back(group);
      group.clear();
      blocks = 0;
    }
    group.push_back(i);
    blocks += hv;
    if (group.size() == 3) {
      groups.push_back(group);
      group.clear();
      blocks = 0;
    }
  }
  if (!group.empty()) groups.push_back(group);
  return groups;
}

int cJpeg::SampleHDC(const QImage& raster, int lWidth, int lHeight, int lSrcLeft, int lSrcTop) {
  precision_ = 8;
  width_ = lWidth;
  height_ = lHeight;
  picture_ = QImage();
  sampled_ = false;
  if (raster.isNull() || lWidth < 1 || lHeight < 1) return 1;
  // The whole raster is held as it is (the caller's later changes do not reach it); a part of it is
  // copied out first. Pictures of 24 and 32 bits are read where they stand, others converted once.
  const bool whole = lSrcLeft == 0 && lSrcTop == 0 && lWidth == raster.width() && lHeight == raster.height();
  QImage area = whole ? raster : raster.copy(lSrcLeft, lSrcTop, lWidth, lHeight);
  if (area.format() != QImage::Format_RGB32 && area.format() != QImage::Format_RGB888)
    area = area.convertToFormat(QImage::Format_RGB888);
  if (area.isNull()) return 1;
  picture_ = std::move(area);
  sampled_ = true;
  return 0;
}

int cJpeg::SaveFile(const QString& filename) {
  if (filename.isEmpty()) return 1;
  if (QFileInfo::exists(filename)) return 2;
  if (!sampled_) throw JpegError(9, QStringLiteral("Subscript out of range"));
  if (width_ > 65535 || height_ > 65535) throw JpegError(6, QStringLiteral("Overflow"));
  // Every comment character is one byte of the code page.
  const QByteArray comment = comment_.isEmpty() ? QByteArray() : text::ToCp949(comment_);
  if (comment.size() != comment_.size()) throw JpegError(6, QStringLiteral("Overflow"));

  Job job;
  job.width = width_;
  job.height = height_;
  job.components = int(comps_.size());
  Planes::Geometry geometry[3];
  for (int i = 0; i < job.components; ++i) {
    const Component& c = comps_[size_t(i)];
    job.h[i] = c.h;
    job.v[i] = c.v;
    geometry[i].width = CeilDiv(c.h * width_, hmax_);
    geometry[i].height = CeilDiv(c.v * height_, vmax_);
    geometry[i].padW = RoundUp8(geometry[i].width);
    geometry[i].v = c.v;
  }
  // The library makes the components itself where each is the picture or a whole fraction of it.
  bool whole = true;
  for (const Component& c : comps_) whole = whole && hmax_ % c.h == 0 && vmax_ % c.v == 0;
  std::optional<Planes> planes;
  if (whole) {
    job.picture = &picture_;
  } else {
    planes.emplace(picture_, geometry, job.components);
    job.planes = &*planes;
  }
  for (int slot = 0; slot < 2; ++slot)
    for (int z = 0; z < 64; ++z) job.quant[slot][kNatural[z]] = unsigned(quant_[size_t(slot)][size_t(z)]);
  job.comment = reinterpret_cast<const unsigned char*>(comment.constData());
  job.commentLength = unsigned(comment.size());
  for (const std::vector<int>& g : ScanGroups()) {
    jpeg_scan_info& s = job.scans[job.scanCount++];
    s.comps_in_scan = int(g.size());
    for (size_t k = 0; k < g.size(); ++k) s.component_index[k] = g[k];
    s.Ss = 0;
    s.Se = 63;
    s.Ah = 0;
    s.Al = 0;
  }
  // The file is built in memory, in a buffer of a size most pages fit (the library moves it to a larger
  // one when not), and written with one write.
  unsigned long room = std::max<unsigned long>(64 * 1024, (unsigned long)(width_) * (unsigned long)(height_) / 6);
  unsigned char* const first = static_cast<unsigned char*>(std::malloc(room));
  if (!first) throw std::bad_alloc();
  unsigned char* out = first;
  unsigned long size = room;
  char why[JMSG_LENGTH_MAX] = {};
  const bool ok = Compress(job, &out, &size, why);
  struct Buffers {
    unsigned char *first, *out;
    ~Buffers() {
      if (out != first) std::free(out);
      std::free(first);
    }
  } owned{first, out};
  if (!ok) throw JpegError(1, QString::fromLocal8Bit(why));
  const QByteArrayView bytes(reinterpret_cast<const char*>(out), qsizetype(size));
  // A new file only: one that appeared meanwhile is left alone as well.
  QFile file(filename);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    if (QFileInfo::exists(filename)) return 2;
    throw JpegError(75, file.errorString());
  }
  if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
    const QString why = file.errorString();
    file.remove();
    throw JpegError(75, why);
  }
  return 0;
}

}  // namespace image
