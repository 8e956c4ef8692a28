/*
 * Decodes PNG and JPEG bytes into RGBA images and hands encoding to the PNG writer. A JPEG goes
 * first to the lookup, if one was given, and reaches stb_image only when that has no answer. Input
 * with neither signature is refused before stb_image sees it.
 */
#include "StbImageCodec.h"

#include <climits>
#include <cstring>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// The largest side accepted from a file; larger pictures are refused rather than allocated.
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "portable/PngWriter.h"

namespace vel {

namespace {

bool isPng(const Bytes& b) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

bool isJpeg(const Bytes& b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// libpng's png_set_scale_16: the high byte corrected by the rounded low part.
uint8_t scale16(uint16_t v) {
  // The difference can be negative, so the arithmetic is signed. 0x0080 stays 0, 0x0081 rounds up
  // to 1, and 0xFF00 gives 255 - 1 = 254.
  int32_t hi = v >> 8, lo = v & 0xFF;
  return uint8_t(hi + (((lo - hi + 128) * 65535) >> 24));
}

}  // namespace

std::optional<Image> StbImageCodec::decode(const Bytes& bytes) {
  if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return std::nullopt;
  if (_lookup && isJpeg(bytes))
    if (auto known = _lookup(bytes)) return known;
  if (!isPng(bytes) && !isJpeg(bytes)) return std::nullopt;
  const auto* data = bytes.data();
  const int size = int(bytes.size());
  int w = 0, h = 0, channels = 0;
  Image image;
  // stb_image's 8-bit loader would keep just the high byte of each 16-bit sample, so these are
  // loaded whole and rounded by scale16.
  if (isPng(bytes) && stbi_is_16_bit_from_memory(data, size)) {
    stbi_us* px = stbi_load_16_from_memory(data, size, &w, &h, &channels, 4);
    if (!px) return std::nullopt;
    image = Image(w, h);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = scale16(px[i]);
    stbi_image_free(px);
  } else {
    stbi_uc* px = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!px) return std::nullopt;
    image = Image(w, h);
    std::memcpy(image.pixels.data(), px, image.pixels.size());
    stbi_image_free(px);
  }
  return image;
}

std::optional<Bytes> StbImageCodec::encodePng(const Image& image) {
  // The writer gets a bare pointer and no length, so a pixel buffer that does not match the size
  // must stop here.
  if (image.empty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
    return std::nullopt;
  return writePngRgba(image.pixels.data(), image.width, image.height);
}

std::unique_ptr<PngEncoding> StbImageCodec::startPng(Image image) { return startPngRgba(std::move(image)); }

}  // namespace vel
