#pragma once
// The JPEG floor the benchmarks share: libjpeg's plain loop writing a picture's 32-bit rows into a file,
// with per-picture Huffman tables, as the program's writer makes them.
// jpeglib.h needs the standard types first.
#include <cstdio>
#include <jpeglib.h>

#include <QImage>
#include <QString>

namespace bench {

inline void WritePlainJpeg(const QImage& raster, const QString& path, int quality, bool grey) {
  FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
  if (!f) return;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = JDIMENSION(raster.width());
  cinfo.image_height = JDIMENSION(raster.height());
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRX;  // a 32-bit pixel's bytes, low first
  jpeg_set_defaults(&cinfo);
  if (grey) jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  cinfo.dct_method = JDCT_FLOAT;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(raster.constScanLine(int(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

}  // namespace bench
