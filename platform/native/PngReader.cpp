#include "native/PngReader.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vel {

namespace {

uint32_t bigEndian(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's filter in place; `above` is the previous row unfiltered (zeros for the first).
bool unfilter(uint8_t type, uint8_t* row, const uint8_t* above, size_t n, size_t bpp) {
  switch (type) {
    case 0:
      return true;
    case 1:
      for (size_t i = bpp; i < n; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
      return true;
    case 2:
      for (size_t i = 0; i < n; ++i) row[i] = uint8_t(row[i] + above[i]);
      return true;
    case 3:
      for (size_t i = 0; i < bpp; ++i) row[i] = uint8_t(row[i] + (above[i] >> 1));
      for (size_t i = bpp; i < n; ++i) row[i] = uint8_t(row[i] + ((row[i - bpp] + above[i]) >> 1));
      return true;
    case 4:
      for (size_t i = 0; i < bpp; ++i) row[i] = uint8_t(row[i] + above[i]);
      for (size_t i = bpp; i < n; ++i)
        row[i] = uint8_t(row[i] + paeth(row[i - bpp], above[i], above[i - bpp]));
      return true;
    default:
      return false;
  }
}

struct Decompressor {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  ~Decompressor() { libdeflate_free_decompressor(d); }
};

}  // namespace

std::optional<Image> readPngFast(const Bytes& bytes, int maxSide) {
  static const uint8_t kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
  uint32_t width = 0, height = 0;
  uint8_t colourType = 0;
  Bytes idat;
  bool header = false, ended = false;
  for (size_t at = 8; !ended;) {
    if (bytes.size() - at < 12) return std::nullopt;
    const uint32_t length = bigEndian(&bytes[at]);
    if (length > bytes.size() - at - 12) return std::nullopt;
    const uint8_t* type = &bytes[at + 4];
    const uint8_t* data = type + 4;
    if (bigEndian(data + length) != uint32_t(libdeflate_crc32(0, type, size_t(length) + 4)))
      return std::nullopt;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (header || length != 13) return std::nullopt;
      width = bigEndian(data);
      height = bigEndian(data + 4);
      colourType = data[9];
      // 8 bits, RGB or RGBA, deflate, the one filter method, no interlacing.
      if (data[8] != 8 || (colourType != 2 && colourType != 6) || data[10] || data[11] || data[12])
        return std::nullopt;
      if (width == 0 || height == 0 || width > uint32_t(maxSide) || height > uint32_t(maxSide))
        return std::nullopt;
      header = true;
    } else if (!header) {
      return std::nullopt;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      idat.insert(idat.end(), data, data + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    } else if (std::memcmp(type, "tRNS", 4) == 0 || std::memcmp(type, "PLTE", 4) == 0 || !(type[0] & 0x20)) {
      return std::nullopt;  // transparency, a palette, or a critical chunk this road does not know
    }
    at += size_t(length) + 12;
  }
  if (!header || idat.empty()) return std::nullopt;

  const size_t bpp = colourType == 6 ? 4 : 3, rowBytes = size_t(width) * bpp, stride = rowBytes + 1;
  const size_t rawSize = stride * height, pixelBytes = size_t(width) * height * 4;
  // RGBA is inflated into the picture's own memory and unfiltered there, each row moved down onto
  // its place as it is done: a second buffer the picture's size would be faulted in on every
  // decode. RGB grows to RGBA, so it goes through a buffer of its own.
  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  std::unique_ptr<uint8_t[]> rgb;
  uint8_t* raw = nullptr;
  if (bpp == 4) {
    image.pixels.resize(rawSize);
    raw = image.pixels.data();
  } else {
    image.pixels.resize(pixelBytes);
    rgb.reset(new uint8_t[rawSize]);
    raw = rgb.get();
  }
  thread_local Decompressor inflater;
  size_t got = 0;
  if (!inflater.d ||
      libdeflate_zlib_decompress(inflater.d, idat.data(), idat.size(), raw, rawSize, &got) !=
          LIBDEFLATE_SUCCESS ||
      got != rawSize)
    return std::nullopt;

  std::unique_ptr<uint8_t[]> zeros(new uint8_t[rowBytes]());
  const uint8_t* above = zeros.get();
  for (size_t y = 0; y < height; ++y) {
    // Row y lies past every finished row (its start is y + 1 bytes beyond its place), so
    // unfiltering it against the row above, already in place, reads nothing overwritten.
    uint8_t* row = raw + y * stride + 1;
    if (!unfilter(row[-1], row, above, rowBytes, bpp)) return std::nullopt;
    uint8_t* out = image.pixels.data() + y * size_t(width) * 4;
    if (bpp == 4) {
      std::memmove(out, row, rowBytes);
      above = out;
    } else {
      above = row;
      for (size_t x = 0; x < width; ++x, out += 4) {
        std::memcpy(out, row + x * 3, 3);
        out[3] = 255;
      }
    }
  }
  image.pixels.resize(pixelBytes);
  return image;
}

}  // namespace vel
