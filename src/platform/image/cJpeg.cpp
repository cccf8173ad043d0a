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

// What one compression needs, prepared before the library is called (nothing here has a destructor that
// a jump out of the library would skip).
struct Job {
  int width = 0, height = 0, components = 0;
  int h[3] = {}, v[3] = {}, padW[3] = {}, padH[3] = {};
  const unsigned char* samples[3] = {};
  unsigned int quant[2][64] = {};  // block order
  const unsigned char* comment = nullptr;
  unsigned int commentLength = 0;
  jpeg_scan_info scans[3] = {};
  int scanCount = 0;
  JSAMPROW* rows = nullptr;  // room for every component's rows of one MCU row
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
  cinfo.input_components = job.components;
  cinfo.in_color_space = job.components == 1 ? JCS_GRAYSCALE : JCS_YCbCr;
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, cinfo.in_color_space);
  cinfo.raw_data_in = TRUE;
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
  int vmax = 1;
  for (int i = 0; i < job.components; ++i) vmax = std::max(vmax, job.v[i]);
  JSAMPARRAY planes[3];
  JSAMPROW* next = job.rows;
  for (int i = 0; i < job.components; ++i) {
    planes[i] = next;
    next += job.v[i] * DCTSIZE;
  }
  // One MCU row at a time: each component's rows of it, the padded rows of the picture repeated below its
  // end (the library makes no use of rows past a component's last block row).
  for (int mcuRow = 0; cinfo.next_scanline < cinfo.image_height; ++mcuRow) {
    for (int i = 0; i < job.components; ++i) {
      const int rows = job.v[i] * DCTSIZE;
      for (int k = 0; k < rows; ++k) {
        const int r = std::min(mcuRow * rows + k, job.padH[i] - 1);
        planes[i][k] = const_cast<JSAMPROW>(job.samples[i] + size_t(r) * size_t(job.padW[i]));
      }
    }
    jpeg_write_raw_data(&cinfo, planes, JDIMENSION(vmax * DCTSIZE));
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

namespace {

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

}  // namespace

int cJpeg::SampleHDC(const QImage& raster, int lWidth, int lHeight, int lSrcLeft, int lSrcTop) {
  precision_ = 8;
  width_ = lWidth;
  height_ = lHeight;
  if (raster.isNull() || lWidth < 1 || lHeight < 1) return 1;
  // The whole raster is read where it is; a part of it is copied out first.
  const bool whole = lSrcLeft == 0 && lSrcTop == 0 && lWidth == raster.width() && lHeight == raster.height();
  const QImage area = (whole ? raster : raster.copy(lSrcLeft, lSrcTop, lWidth, lHeight))
                          .convertToFormat(QImage::Format_RGB888);
  if (area.isNull()) return 1;
  QImage previous;
  for (size_t i = 0; i < comps_.size(); ++i) {
    Component& c = comps_[i];
    c.width = CeilDiv(c.h * lWidth, hmax_);
    c.height = CeilDiv(c.v * lHeight, vmax_);
    c.padW = RoundUp8(c.width);
    c.padH = RoundUp8(c.height);
    // The component's raster: the picture itself at full size, else the whole picture scaled (area
    // averaged) to the component's size; the same raster serves a component of the same size again.
    QImage part;
    if (i > 0 && c.width == comps_[i - 1].width && c.height == comps_[i - 1].height)
      part = previous;
    else if (c.width == lWidth && c.height == lHeight)
      part = area;
    else
      part = area.scaled(c.width, c.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB888);
    previous = part;
    const ColourRule& rule = RuleOf(int(i));
    c.samples.resize(size_t(c.padW) * size_t(c.padH));
    for (int y = 0; y < c.height; ++y) {
      const uchar* p = part.constScanLine(y);
      unsigned char* dst = c.samples.data() + size_t(y) * size_t(c.padW);
      for (int x = 0; x < c.width; ++x, p += 3) {
        const int s = (rule.r[p[0]] + rule.g[p[1]] + rule.b[p[2]] + rule.constant) >> 16;
        dst[x] = static_cast<unsigned char>(std::clamp(s, 0, 255));
      }
      // Past the picture the last column is repeated, …
      std::fill(dst + c.width, dst + c.padW, dst[c.width - 1]);
    }
    // … and then the last row.
    for (int y = c.height; y < c.padH; ++y)
      std::copy_n(c.samples.data() + size_t(c.height - 1) * size_t(c.padW), c.padW,
                  c.samples.data() + size_t(y) * size_t(c.padW));
  }
  sampled_ = true;
  return 0;
}

int cJpeg::SaveFile(const QString& filename) {
  if (filename.isEmpty()) return 1;
  if (QFileInfo::exists(filename)) return 2;
  if (!sampled_) throw JpegError(9, QStringLiteral("Subscript out of range"));
  if (width_ > 65535 || height_ > 65535) throw JpegError(6, QStringLiteral("Overflow"));
  // Every comment character is one byte of the code page.
  const QByteArray comment = text::ToCp949(comment_);
  if (comment.size() != comment_.size()) throw JpegError(6, QStringLiteral("Overflow"));

  Job job;
  job.width = width_;
  job.height = height_;
  job.components = int(comps_.size());
  for (int i = 0; i < job.components; ++i) {
    job.h[i] = comps_[size_t(i)].h;
    job.v[i] = comps_[size_t(i)].v;
    job.padW[i] = comps_[size_t(i)].padW;
    job.padH[i] = comps_[size_t(i)].padH;
    job.samples[i] = comps_[size_t(i)].samples.data();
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
  std::vector<JSAMPROW> rows(size_t(3 * 4 * DCTSIZE));
  job.rows = rows.data();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  char why[JMSG_LENGTH_MAX] = {};
  const bool ok = Compress(job, &out, &size, why);
  const QByteArray bytes = ok ? QByteArray(reinterpret_cast<const char*>(out), qsizetype(size)) : QByteArray();
  std::free(out);
  if (!ok) throw JpegError(1, QString::fromLocal8Bit(why));
  // A new file only: one that appeared meanwhile is left alone as well.
  QFile file(filename);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    if (QFileInfo::exists(filename)) return 2;
    throw JpegError(75, file.errorString());
  }
  if (file.write(bytes) != bytes.size()) {
    const QString why = file.errorString();
    file.remove();
    throw JpegError(75, why);
  }
  return 0;
}

}  // namespace image
