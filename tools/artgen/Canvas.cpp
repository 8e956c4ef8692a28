/*
 * Runs painters on cairo image surfaces and stores the results as PNG or JPEG files. One matrix,
 * set before the painter runs, flips y and puts the frame's anchor at the middle of the surface,
 * so the 1 × and 2 × pictures agree on where a point lands. For a given frame render comes first,
 * because renderTwin takes its size from the finished 1 × picture. The writers fill path + ".tmp"
 * beside the target and finish with a rename; failures are printed to stderr and returned as
 * false.
 */
#include "Canvas.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace artgen {

namespace {

// Fitted pictures are drawn on a scratch surface this far around their anchor first.
constexpr int kScratchHalfW = 900;
constexpr int kScratchHalfH = 1000;

// Maps a drawn point (x, y) to the pixel (centreX + (x - anchorX) * scale, centreY - (y - anchorY)
// * scale). With centre and anchor both (384, 512) and scale 1, the drawn origin lands on (0,
// 1024), the lower left corner. The matrix is replaced, not multiplied, so this has to run before
// the painter adds its own transforms.
void setupYUp(cairo_t* cr, double centreX, double centreY, double anchorX, double anchorY, double scale = 1) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, scale, 0, 0, -scale, centreX - anchorX * scale, centreY + anchorY * scale);
  cairo_set_matrix(cr, &m);
}

bool renameInto(const std::string& tmp, const std::string& path) {
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    // Print the reason before the cleanup: remove writes its own result into ec.
    std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), ec.message().c_str());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace

Picture& Picture::operator=(Picture&& o) noexcept {
  // Without this test a self-move would destroy the surface and then lose the pointer.
  if (this != &o) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = o.surface_;
    o.surface_ = nullptr;
  }
  return *this;
}

Picture::~Picture() {
  if (surface_) cairo_surface_destroy(surface_);
}

int Picture::width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Picture::height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

Picture render(const Frame& frame, const Painter& paint) {
  // Both sizes must be positive for a fixed picture, and paint outside it is clipped. Otherwise
  // the picture is fitted, and frame.opaque plays no part.
  if (frame.width > 0 && frame.height > 0) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame.width, frame.height);
    cairo_t* cr = cairo_create(s);
    if (frame.opaque) {
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
    }
    setupYUp(cr, frame.width / 2.0, frame.height / 2.0, frame.anchorX, frame.anchorY);
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return Picture(s);
  }

  const int sw = 2 * kScratchHalfW, sh = 2 * kScratchHalfH;
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
  cairo_t* cr = cairo_create(scratch);
  setupYUp(cr, kScratchHalfW, kScratchHalfH, frame.anchorX, frame.anchorY);
  paint(cr);
  cairo_destroy(cr);
  // Cairo may hold drawing back, so flush before the pixels are read directly.
  cairo_surface_flush(scratch);

  const unsigned char* data = cairo_image_surface_get_data(scratch);
  const int stride = cairo_image_surface_get_stride(scratch);
  int minX = sw, maxX = -1, minY = sh, maxY = -1;
  for (int y = 0; y < sh; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    int first = -1, last = -1;
    for (int x = 0; x < sw; ++x) {
      // ARGB32 keeps alpha in the top byte of the 32-bit word, so even a pixel of alpha 1 counts
      // as content.
      if (row[x] >> 24) {
        first = x;
        break;
      }
    }
    if (first < 0) continue;
    for (int x = sw - 1; x >= first; --x) {
      if (row[x] >> 24) {
        last = x;
        break;
      }
    }
    minX = std::min(minX, first);
    maxX = std::max(maxX, last);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  int halfW = 1, halfH = 1;
  if (maxX >= 0) {
    // The larger reach on each axis wins, which keeps the anchor in the middle. Content in columns
    // 800 to 949 reaches 100 left and 50 right of column 900, so halfW is 100 and the width 200.
    // The + 1 counts the last column itself. If nothing was painted both halves stay 1, a clear 2
    // × 2 picture.
    halfW = std::max({1, kScratchHalfW - minX, maxX + 1 - kScratchHalfW});
    halfH = std::max({1, kScratchHalfH - minY, maxY + 1 - kScratchHalfH});
  }
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2 * halfW, 2 * halfH);
  cairo_t* oc = cairo_create(out);
  // Shifts the scratch so that its pixel (900, 1000), the anchor, falls on (halfW, halfH).
  cairo_set_source_surface(oc, scratch, halfW - kScratchHalfW, halfH - kScratchHalfH);
  cairo_paint(oc);
  cairo_destroy(oc);
  cairo_surface_destroy(scratch);
  cairo_surface_flush(out);
  return Picture(out);
}

Picture renderTwin(const Frame& frame, const Picture& oneX, const Painter& paint) {
  // The size comes from oneX and not from the frame, whose width and height are 0 when fitted. An
  // 85 wide cell becomes 170 wide with its centre at 85, exactly twice 42.5.
  const int w = 2 * oneX.width(), h = 2 * oneX.height();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
  cairo_t* cr = cairo_create(s);
  if (frame.opaque) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  setupYUp(cr, w / 2.0, h / 2.0, frame.anchorX, frame.anchorY, 2);
  paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return Picture(s);
}

std::string twinName(const std::string& name) {
  const size_t slash = name.find_last_of('/'), dot = name.find_last_of('.');
  // A dot before the last slash belongs to a folder, so "a.b/c" has no extension and gives
  // "a.b/c@2x".
  const size_t at =
      dot == std::string::npos || (slash != std::string::npos && dot < slash) ? name.size() : dot;
  return name.substr(0, at) + "@2x" + name.substr(at);
}

bool writePng(const Picture& picture, const std::string& path) {
  const std::string tmp = path + ".tmp";
  if (cairo_surface_write_to_png(picture.surface(), tmp.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return renameInto(tmp, path);
}

bool writeJpeg(const Picture& picture, const std::string& path, int quality) {
  const std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return false;
  }
  const int w = picture.width(), h = picture.height();
  const unsigned char* data = cairo_image_surface_get_data(picture.surface());
  const int stride = cairo_image_surface_get_stride(picture.surface());

  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // libjpeg needs its error handler in place before the compressor is created.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so they come after it, and the quality comes after the
  // defaults it adjusts.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
    for (int x = 0; x < w; ++x) {
      // Alpha is dropped and the colours are premultiplied, so a see-through pixel comes out
      // darker; a picture meant for JPEG should be opaque.
      row[x * 3 + 0] = (src[x] >> 16) & 0xff;
      row[x * 3 + 1] = (src[x] >> 8) & 0xff;
      row[x * 3 + 2] = src[x] & 0xff;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  const bool ok = std::fclose(f) == 0;
  if (!ok) {
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return false;
  }
  return renameInto(tmp, path);
}

Picture thumbnail(const Picture& picture, int box) {
  const int w = picture.width(), h = picture.height();
  // A 768 × 1024 picture in a box of 128 gives k = min(1, 1/6, 1/8) = 0.125, so 96 × 128.
  const double k = std::min(1.0, std::min(double(box) / w, double(box) / h));
  const int tw = std::max(1, int(std::lround(w * k))), th = std::max(1, int(std::lround(h * k)));
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
  cairo_t* cr = cairo_create(out);
  // Scale by the rounded size rather than by k, so the picture fills the last row and column.
  cairo_scale(cr, double(tw) / w, double(th) / h);
  cairo_set_source_surface(cr, picture.surface(), 0, 0);
  // The filter belongs to the current source pattern, so it can only be set after the source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  return Picture(out);
}

bool writeFileAtomic(const std::string& path, const std::string& bytes) {
  const std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return false;
  }
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Close even after a short write; the close also flushes, so a full disk may show up only here.
  const bool closed = std::fclose(f) == 0;
  if (!wrote || !closed) {
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return renameInto(tmp, path);
}

}  // namespace artgen
