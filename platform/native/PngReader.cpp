#include "native/PngReader.h"

#include <libdeflate.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vel {

namespace {

uint32_t bigEndian(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Picks the neighbour closest to a + b - c, ties going to a, then b: for 10, 20 and 12 the target
// is 18, so 20 wins.
inline uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's filter in place; `above` is the previous row unfiltered (zeros for the first).
bool unfilter(uint8_t type, uint8_t* row, const uint8_t* above, size_t n, size_t bpp) {
  // Bytes left of the first pixel count as zero, so types 1, 3 and 4 treat the first bpp bytes
  // apart.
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
      // With left and upper left both zero, paeth comes out as above[i].
      for (size_t i = 0; i < bpp; ++i) row[i] = uint8_t(row[i] + above[i]);
      for (size_t i = bpp; i < n; ++i)
        row[i] = uint8_t(row[i] + paeth(row[i - bpp], above[i], above[i - bpp]));
      return true;
    default:
      return false;
  }
}

// Undoes one RGBA row's filter from `in` into `out`, which may lie up to a row before it in the
// same memory: every pixel (or 16 bytes) is read before anything at or past it is written.
// `above` is the previous row unfiltered. A pixel is one SSE2 lane of four bytes, so Sub, Average
// and Paeth, whose every pixel needs the one before, run a pixel a step rather than a byte.
bool unfilterRgba(uint8_t type, const uint8_t* in, uint8_t* out, const uint8_t* above, size_t n) {
#if defined(__SSE2__)
  auto load4 = [](const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
  };
  auto store4 = [](uint8_t* p, __m128i v) {
    const int32_t x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
  };
  const __m128i zero = _mm_setzero_si128();
  switch (type) {
    case 0:
      std::memmove(out, in, n);
      return true;
    case 1: {
      __m128i left = zero;
      for (size_t i = 0; i < n; i += 4) store4(out + i, left = _mm_add_epi8(load4(in + i), left));
      return true;
    }
    case 2: {
      size_t i = 0;
      for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(x, b));
      }
      for (; i < n; i += 4) store4(out + i, _mm_add_epi8(load4(in + i), load4(above + i)));
      return true;
    }
    case 3: {
      // The floor of the mean: the rounded-up mean less the bit that rounded it.
      const __m128i one = _mm_set1_epi8(1);
      __m128i left = zero;
      for (size_t i = 0; i < n; i += 4) {
        const __m128i b = load4(above + i);
        const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(left, b), _mm_and_si128(_mm_xor_si128(left, b), one));
        store4(out + i, left = _mm_add_epi8(load4(in + i), mean));
      }
      return true;
    }
    case 4: {
      // In 16 bits: pa = |b - c|, pb = |a - c|, pc = |a + b - 2c|; a on ties with either, then b.
      auto abs16 = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
      __m128i a = zero, c = zero;
      for (size_t i = 0; i < n; i += 4) {
        const __m128i b = _mm_unpacklo_epi8(load4(above + i), zero);
        const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
        const __m128i pa = abs16(bc), pb = abs16(ac), pc = abs16(_mm_add_epi16(bc, ac));
        const __m128i least = _mm_min_epi16(pa, _mm_min_epi16(pb, pc));
        const __m128i takeA = _mm_cmpeq_epi16(pa, least), takeB = _mm_cmpeq_epi16(pb, least);
        const __m128i bOrC = _mm_or_si128(_mm_and_si128(takeB, b), _mm_andnot_si128(takeB, c));
        const __m128i guess = _mm_or_si128(_mm_and_si128(takeA, a), _mm_andnot_si128(takeA, bOrC));
        const __m128i x = _mm_add_epi8(load4(in + i), _mm_packus_epi16(guess, guess));
        store4(out + i, x);
        a = _mm_unpacklo_epi8(x, zero);
        c = b;
      }
      return true;
    }
    default:
      return false;
  }
#else
  if (type > 4) return false;
  std::memmove(out, in, n);
  return unfilter(type, out, above, n, 4);
#endif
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
  // RGBA is inflated into the picture's own memory and each row unfiltered down onto its place: a
  // second buffer the picture's size would be faulted in on every decode. RGB grows to RGBA, so
  // it goes through a buffer of its own.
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
    // Row y starts y + 1 bytes past its place, beyond every finished row, and the row above is
    // read where it was put.
    uint8_t* row = raw + y * stride + 1;
    uint8_t* out = image.pixels.data() + y * size_t(width) * 4;
    if (bpp == 4) {
      if (!unfilterRgba(row[-1], row, out, above, rowBytes)) return std::nullopt;
      above = out;
    } else {
      if (!unfilter(row[-1], row, above, rowBytes, bpp)) return std::nullopt;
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
