/*
 * Turns files of the pack into plain values that tests can compare. Each picture decoder takes a
 * whole file's bytes from memory and returns four bytes per pixel, while the MP3 decoder takes a
 * path and lets mpg123 do the reading. A file that cannot be opened or decoded comes back as
 * nullopt, so callers test the result before using it. A decoded picture can then be placed in a
 * scene, where design points are mapped back to its pixels.
 */
#include "Pack.h"

#include <jpeglib.h>
#include <mpg123.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pack {

// An empty file gives an empty string, and only one that cannot be opened gives nullopt.
std::optional<std::string> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits each line at its first three tabs; the last field takes the rest, and fields a short line
// lacks stay empty.
std::vector<Row> readManifest(const std::string& dir) {
  std::vector<Row> rows;
  std::ifstream in(dir + "/MANIFEST");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    Row r;
    std::istringstream s(line);
    std::getline(s, r.name, '\t');
    std::getline(s, r.kind, '\t');
    std::getline(s, r.size, '\t');
    std::getline(s, r.what);
    rows.push_back(r);
  }
  return rows;
}

std::optional<Image> decodePng(const std::string& bytes) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return std::nullopt;
  // The format must be set before PNG_IMAGE_SIZE, which computes the buffer from it: four bytes
  // per pixel here.
  img.format = PNG_FORMAT_RGBA;
  Image out;
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.rgba.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&img);
    return std::nullopt;
  }
  return out;
}

namespace {
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
// libjpeg's own handler ends the process, and a replacement must not return. The cast works
// because mgr is JpegError's first member.
void onJpegError(j_common_ptr c) { longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }
}  // namespace

std::optional<Image> decodeJpeg(const std::string& bytes) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = onJpegError;
  Image out;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return std::nullopt;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  // Reading the header sets a default colour space, so this choice has to come after it and before
  // decompression starts.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  std::vector<unsigned char> row(static_cast<size_t>(out.width) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    for (int x = 0; x < out.width; ++x) {
      uint8_t* p = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
      p[0] = row[x * 3], p[1] = row[x * 3 + 1], p[2] = row[x * 3 + 2], p[3] = 255;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

std::optional<Sound> decodeMp3(const std::string& path) {
  static const bool ready = mpg123_init() == MPG123_OK;
  if (!ready) return std::nullopt;
  mpg123_handle* h = mpg123_new(nullptr, nullptr);
  if (!h) return std::nullopt;
  mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  Sound out;
  bool ok = mpg123_open(h, path.c_str()) == MPG123_OK;
  int encoding = 0;
  std::vector<unsigned char> buf(1 << 16);
  while (ok) {
    size_t done = 0;
    const int r = mpg123_read(h, buf.data(), buf.size(), &done);
    const size_t n = done / 2;
    const size_t at = out.samples.size();
    out.samples.resize(at + n);
    if (n > 0) std::memcpy(out.samples.data() + at, buf.data(), n * 2);
    if (r == MPG123_NEW_FORMAT) {
      mpg123_getformat(h, &out.rate, &out.channels, &encoding);
      // Samples are copied as int16_t, so any other encoding counts as a failure.
      ok = encoding == MPG123_ENC_SIGNED_16;
    } else if (r == MPG123_DONE) {
      break;
    } else if (r != MPG123_OK) {
      ok = false;
    }
  }
  mpg123_close(h);
  mpg123_delete(h);
  if (!ok || out.rate == 0) return std::nullopt;
  return out;
}

uint8_t Placed::alphaAt(double px, double py) const {
  // A 100 x 50 picture at (200, 300) with scale 2 maps (210, 320) to pixel (55, 15). Rounding down
  // keeps -0.5 outside the picture instead of on pixel 0.
  const double lx = (px - x) / scale + image->width / 2.0;
  const double ly = image->height / 2.0 - (py - y) / scale;
  return image->alpha(static_cast<int>(std::floor(lx)), static_cast<int>(std::floor(ly)));
}

uint8_t Placed::maxAlphaNear(double px, double py, double radius) const {
  uint8_t best = alphaAt(px, py);
  const int r = static_cast<int>(std::ceil(radius));
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dy * dy <= radius * radius) best = std::max(best, alphaAt(px + dx, py + dy));
  return best;
}

}  // namespace pack
