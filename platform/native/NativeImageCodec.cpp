#include "native/NativeImageCodec.h"

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "native/PngReader.h"
#include "portable/PngWriter.h"

namespace vel {

namespace {

// ---- PNG ----

struct PngReadSource {
  const Bytes* bytes;
  size_t offset;
};

void pngRead(png_structp png, png_bytep out, png_size_t length) {
  auto* src = static_cast<PngReadSource*>(png_get_io_ptr(png));
  if (src->offset + length > src->bytes->size()) png_error(png, "truncated");
  std::memcpy(out, src->bytes->data() + src->offset, length);
  src->offset += length;
}

void pngSilentWarning(png_structp, png_const_charp) {}
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Everything touched after setjmp lives in this struct (heap or caller frame), so a longjmp
// never leaves a clobbered local behind.
struct PngDecodeState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngReadSource source{};
  Image image;
  std::vector<png_bytep> rows;
};

bool decodePngInto(PngDecodeState& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_read_fn(s.png, &s.source, pngRead);
  png_set_user_limits(s.png, kMaxPictureSide, kMaxPictureSide);
  // The chunks below are metadata we never use, and libpng allocates whatever length one claims
  // (a 74-byte file asked for 1.7 GB): skip them unread, and cap any other chunk.
  static const png_byte kUnused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
  png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, kUnused, 8);
  png_set_chunk_malloc_max(s.png, 8000000);
  png_read_info(s.png, s.info);
  png_uint_32 w = png_get_image_width(s.png, s.info);
  png_uint_32 h = png_get_image_height(s.png, s.info);
  int colorType = png_get_color_type(s.png, s.info);
  int depth = png_get_bit_depth(s.png, s.info);
  if (depth == 16) png_set_scale_16(s.png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
  if (png_get_valid(s.png, s.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s.png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA)) png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  if (png_get_rowbytes(s.png, s.info) != size_t(w) * 4) return false;
  s.image = Image(int(w), int(h));
  s.rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) s.rows[y] = s.image.pixels.data() + size_t(y) * w * 4;
  png_read_image(s.png, s.rows.data());
  png_read_end(s.png, nullptr);
  return true;
}

std::optional<Image> decodePng(const Bytes& bytes) {
  if (std::optional<Image> fast = readPngFast(bytes, kMaxPictureSide)) return fast;
  PngDecodeState s;
  s.source = {&bytes, 0};
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngSilentWarning);
  if (!s.png) return std::nullopt;
  s.info = png_create_info_struct(s.png);
  bool ok = s.info && decodePngInto(s);
  png_destroy_read_struct(&s.png, &s.info, nullptr);
  if (!ok || s.image.empty()) return std::nullopt;
  return std::move(s.image);
}

// ---- JPEG ----

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
void jpegSilent(j_common_ptr) {}
// A file cut short is only a warning to libjpeg, which fills the missing rows with grey; for us it
// is a broken picture, to be named and replaced, not shown half grey.
void jpegWarning(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) jpegErrorExit(cinfo);
}

// A progressive file may repeat scans without end, each walking the whole picture (a 6 KB file
// kept the decoder busy for seconds); real pictures have a dozen or so.
constexpr int kMaxJpegScans = 64;
void jpegProgress(j_common_ptr cinfo) {
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) jpegErrorExit(cinfo);
}

struct JpegDecodeState {
  jpeg_decompress_struct cinfo{};
  JpegError err{};
  jpeg_progress_mgr progress{};
  Image image;
};

bool decodeJpegInto(JpegDecodeState& s, const Bytes& bytes) {
  if (setjmp(s.err.jump)) return false;
  jpeg_create_decompress(&s.cinfo);
  s.cinfo.progress = &s.progress;
  jpeg_mem_src(&s.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&s.cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (s.cinfo.image_width > unsigned(kMaxPictureSide) || s.cinfo.image_height > unsigned(kMaxPictureSide))
    return false;
  s.cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&s.cinfo);
  if (s.cinfo.output_components != 4) return false;
  s.image = Image(int(s.cinfo.output_width), int(s.cinfo.output_height));
  while (s.cinfo.output_scanline < s.cinfo.output_height) {
    JSAMPROW row = s.image.pixels.data() + size_t(s.cinfo.output_scanline) * s.cinfo.output_width * 4;
    if (jpeg_read_scanlines(&s.cinfo, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&s.cinfo);
  return true;
}

std::optional<Image> decodeJpeg(const Bytes& bytes) {
  JpegDecodeState s;
  s.cinfo.err = jpeg_std_error(&s.err.mgr);
  s.err.mgr.error_exit = jpegErrorExit;
  s.err.mgr.output_message = jpegSilent;
  s.err.mgr.emit_message = jpegWarning;
  s.progress.progress_monitor = jpegProgress;
  bool ok = decodeJpegInto(s, bytes);
  jpeg_destroy_decompress(&s.cinfo);
  if (!ok || s.image.empty()) return std::nullopt;
  return std::move(s.image);
}

bool isPng(const Bytes& b) { return b.size() >= 8 && png_sig_cmp(b.data(), 0, 8) == 0; }
bool isJpeg(const Bytes& b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

}  // namespace

std::optional<Image> NativeImageCodec::decode(const Bytes& bytes) {
  if (isPng(bytes)) return decodePng(bytes);
  if (isJpeg(bytes)) return decodeJpeg(bytes);
  return std::nullopt;
}

std::optional<Bytes> NativeImageCodec::encodePng(const Image& image) {
  if (image.empty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
    return std::nullopt;
  return writePngRgba(image.pixels.data(), image.width, image.height);
}

std::unique_ptr<PngEncoding> NativeImageCodec::startPng(Image image) {
  return startPngRgba(std::move(image));
}

}  // namespace vel
