#include "portable/PngWriter.h"

#ifdef VEL_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>

namespace vel {

namespace {

// ---- checksums ----

// libdeflate's vectorised checksums where it is linked (the desktop); these plain ones elsewhere
// (the browser build has no libdeflate).
#ifdef VEL_HAVE_LIBDEFLATE
uint32_t adler32(uint32_t adler, const uint8_t* p, size_t n) {
  return uint32_t(libdeflate_adler32(adler, p, n));
}
uint32_t crc32(const uint8_t* p, size_t n) { return uint32_t(libdeflate_crc32(0, p, n)); }
#else
uint32_t adler32(uint32_t adler, const uint8_t* p, size_t n) {
  uint32_t a = adler & 0xFFFF, b = adler >> 16;
  while (n > 0) {
    // 5552 bytes is the most that cannot overflow 32 bits before the modulo.
    const size_t chunk = std::min<size_t>(n, 5552);
    for (size_t i = 0; i < chunk; ++i) b += (a += p[i]);
    a %= 65521;
    b %= 65521;
    p += chunk;
    n -= chunk;
  }
  return b << 16 | a;
}

// Slicing by four: four table lookups a 32-bit word.
uint32_t crc32(const uint8_t* p, size_t n) {
  static const auto table = [] {
    std::array<std::array<uint32_t, 256>, 4> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
      for (int s = 1; s < 4; ++s)
        t[size_t(s)][i] = (t[size_t(s - 1)][i] >> 8) ^ t[0][t[size_t(s - 1)][i] & 0xFF];
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (; n >= 4; p += 4, n -= 4) {
    c ^= uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    c = table[3][c & 0xFF] ^ table[2][(c >> 8) & 0xFF] ^ table[1][(c >> 16) & 0xFF] ^ table[0][c >> 24];
  }
  for (; n > 0; ++p, --n) c = table[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return ~c;
}
#endif

// ---- deflate tables ----

constexpr int kLitLenSymbols = 286, kDistSymbols = 30, kCodeLenSymbols = 19;
constexpr int kEndOfBlock = 256, kMaxMatch = 258, kWindow = 32768;

constexpr uint16_t kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code-length code's lengths are sent.
constexpr uint8_t kCodeLenOrder[kCodeLenSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                    11, 4,  12, 3, 13, 2, 14, 1, 15};

struct Tables {
  std::array<uint8_t, kMaxMatch + 1> lenCode{};  // match length -> length code - 257
  std::array<uint8_t, kWindow + 1> distCode{};   // distance -> distance code
  Tables() {
    for (int c = 0; c < 29; ++c)
      for (int l = kLenBase[c]; l <= kMaxMatch && (c == 28 || l < kLenBase[c + 1]); ++l)
        lenCode[size_t(l)] = uint8_t(c);
    lenCode[kMaxMatch] = 28;
    for (int c = 0; c < 30; ++c)
      for (int d = kDistBase[c]; d <= kWindow && (c == 29 || d < kDistBase[c + 1]); ++d)
        distCode[size_t(d)] = uint8_t(c);
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

// ---- Huffman codes ----

// Code lengths for the given symbol counts, none longer than maxLen, at least two symbols coded
// (a one-symbol code is incomplete, which readers refuse for some tables).
void codeLengths(uint32_t* freq, int count, int maxLen, uint8_t* len) {
  int used = 0;
  for (int s = 0; s < count; ++s) used += freq[s] != 0;
  for (int s = 0; used < 2 && s < count; ++s)
    if (!freq[s]) freq[s] = 1, ++used;
  struct Leaf {
    uint32_t freq;
    int symbol;
  };
  Leaf leaves[kLitLenSymbols];
  int m = 0;
  for (int s = 0; s < count; ++s) {
    len[s] = 0;
    if (freq[s]) leaves[m++] = {freq[s], s};
  }
  std::sort(leaves, leaves + m, [](const Leaf& a, const Leaf& b) {
    return a.freq < b.freq || (a.freq == b.freq && a.symbol < b.symbol);
  });
  // Huffman's tree by two queues: the sorted leaves, and the inner nodes in the order made.
  uint64_t weight[2 * kLitLenSymbols];
  int parent[2 * kLitLenSymbols], depth[2 * kLitLenSymbols];
  for (int i = 0; i < m; ++i) weight[i] = leaves[i].freq;
  int leaf = 0, inner = m, next = m;
  auto lightest = [&] {
    return leaf < m && (inner >= next || weight[leaf] <= weight[inner]) ? leaf++ : inner++;
  };
  for (; next < 2 * m - 1; ++next) {
    const int a = lightest(), b = lightest();
    weight[next] = weight[a] + weight[b];
    parent[a] = parent[b] = next;
  }
  depth[2 * m - 2] = 0;
  for (int i = 2 * m - 3; i >= 0; --i) depth[i] = depth[parent[i]] + 1;
  // How many codes of each length; the deeper ones folded into maxLen, then Kraft's sum restored
  // by lengthening the longest codes that still fit.
  int lengths[2 * kLitLenSymbols + 1] = {};
  for (int i = 0; i < m; ++i) ++lengths[std::min(depth[i], maxLen)];
  uint64_t kraft = 0;
  for (int l = 1; l <= maxLen; ++l) kraft += uint64_t(lengths[l]) << (maxLen - l);
  while (kraft > (uint64_t(1) << maxLen)) {
    --lengths[maxLen];
    for (int l = maxLen - 1; l > 0; --l)
      if (lengths[l]) {
        --lengths[l];
        lengths[l + 1] += 2;
        break;
      }
    --kraft;
  }
  // The most frequent symbols take the shortest codes.
  int k = m - 1;
  for (int l = 1; l <= maxLen; ++l)
    for (int c = lengths[l]; c > 0; --c) len[leaves[k--].symbol] = uint8_t(l);
}

// Canonical codes, bit-reversed for the least-significant-bit-first stream.
void canonicalCodes(const uint8_t* len, int count, uint16_t* code) {
  int perLength[16] = {}, next[16] = {};
  for (int s = 0; s < count; ++s) ++perLength[len[s]];
  perLength[0] = 0;
  for (int l = 1, c = 0; l < 16; ++l) next[l] = c = (c + perLength[l - 1]) << 1;
  for (int s = 0; s < count; ++s) {
    uint32_t v = len[s] ? uint32_t(next[len[s]]++) : 0, r = 0;
    for (int b = 0; b < len[s]; ++b, v >>= 1) r = (r << 1) | (v & 1);
    code[s] = uint16_t(r);
  }
}

// ---- the bit stream ----

struct BitWriter {
  uint8_t* out;
  uint64_t acc = 0;
  int bits = 0;
  void put(uint32_t value, int count) {
    acc |= uint64_t(value) << bits;
    bits += count;
    if (bits >= 32) {
      const uint32_t word = uint32_t(acc);
      std::memcpy(out, &word, 4);  // little-endian, as the stream is
      out += 4;
      acc >>= 32;
      bits -= 32;
    }
  }
  void flushBytes() {
    for (; bits > 0; bits -= 8, acc >>= 8) *out++ = uint8_t(acc);
    bits = 0;
    acc = 0;
  }
};

// Tokens: a literal byte (below 256), or a match: 1 << 31 | distance << 9 | length.
constexpr uint32_t kMatch = 1u << 31;

struct Band {
  const Tables& t = tables();
  std::unique_ptr<uint32_t[]> tokens;
  uint32_t* end = nullptr;
  uint32_t litLen[kLitLenSymbols] = {}, dist[kDistSymbols] = {};
  explicit Band(size_t capacity) : tokens(new uint32_t[capacity]), end(tokens.get()) {}
  void literal(uint8_t b) {
    *end++ = b;
    ++litLen[b];
  }
  // A match of a whole number of pixels, cut into pieces a deflate match can hold.
  void match(int length, int distance) {
    while (length > 0) {
      const int piece = length > kMaxMatch ? (length - kMaxMatch < 3 ? kMaxMatch - 4 : kMaxMatch) : length;
      *end++ = kMatch | uint32_t(distance) << 9 | uint32_t(piece);
      ++litLen[257 + t.lenCode[size_t(piece)]];
      ++dist[t.distCode[size_t(distance)]];
      length -= piece;
    }
  }
};

// A block's Huffman codes, built from its symbol counts (the end-of-block counted), and the
// header that describes them: both tables' code lengths, run-length coded.
struct BlockCodes {
  uint8_t litLens[kLitLenSymbols], distLens[kDistSymbols];
  uint16_t litCodes[kLitLenSymbols], distCodes[kDistSymbols];
  int hlit = kLitLenSymbols, hdist = kDistSymbols, hclen = kCodeLenSymbols;
  // 16 repeats the last length 3-6 times, 17 and 18 give 3-10 and 11-138 zeros.
  struct Run {
    uint8_t symbol, extra;
  };
  Run runs[kLitLenSymbols + kDistSymbols];
  int nRuns = 0;
  uint8_t clLens[kCodeLenSymbols];
  uint16_t clCodes[kCodeLenSymbols];

  BlockCodes(uint32_t* litFreq, uint32_t* distFreq, int maxLen) {
    codeLengths(litFreq, kLitLenSymbols, maxLen, litLens);
    codeLengths(distFreq, kDistSymbols, maxLen, distLens);
    while (hlit > 257 && litLens[hlit - 1] == 0) --hlit;
    while (hdist > 1 && distLens[hdist - 1] == 0) --hdist;
    uint8_t lens[kLitLenSymbols + kDistSymbols];  // both tables' lengths, sent as one sequence
    std::memcpy(lens, litLens, size_t(hlit));
    std::memcpy(lens + hlit, distLens, size_t(hdist));
    canonicalCodes(litLens, kLitLenSymbols, litCodes);
    canonicalCodes(distLens, kDistSymbols, distCodes);
    uint32_t clFreq[kCodeLenSymbols] = {};
    const int total = hlit + hdist;
    for (int i = 0; i < total;) {
      const uint8_t l = lens[i];
      int n = 1;
      while (i + n < total && lens[i + n] == l) ++n;
      i += n;
      if (l == 0) {
        while (n >= 11) {
          const int r = std::min(n, 138);
          runs[nRuns++] = {18, uint8_t(r - 11)};
          n -= r;
        }
        if (n >= 3) {
          runs[nRuns++] = {17, uint8_t(n - 3)};
          n = 0;
        }
      } else {
        runs[nRuns++] = {l, 0};
        --n;
        while (n >= 3) {
          const int r = std::min(n, 6);
          runs[nRuns++] = {16, uint8_t(r - 3)};
          n -= r;
        }
      }
      for (; n > 0; --n) runs[nRuns++] = {l, 0};
    }
    for (int r = 0; r < nRuns; ++r) ++clFreq[runs[r].symbol];
    codeLengths(clFreq, kCodeLenSymbols, 7, clLens);
    canonicalCodes(clLens, kCodeLenSymbols, clCodes);
    while (hclen > 4 && clLens[kCodeLenOrder[hclen - 1]] == 0) --hclen;
  }

  static int runExtraBits(uint8_t symbol) {
    return symbol == 16 ? 2 : symbol == 17 ? 3 : symbol == 18 ? 7 : 0;
  }

  // The header's size in bits, from the block type to the last code length.
  uint64_t headerBits() const {
    uint64_t bits = 3 + 5 + 5 + 4 + 3 * uint64_t(hclen);
    for (int r = 0; r < nRuns; ++r) bits += uint64_t(clLens[runs[r].symbol] + runExtraBits(runs[r].symbol));
    return bits;
  }

  template <class Bits>
  void putHeader(Bits& bw, bool last) const {
    bw.put(last ? 1 : 0, 1);
    bw.put(2, 2);  // dynamic Huffman tables
    bw.put(uint32_t(hlit - 257), 5);
    bw.put(uint32_t(hdist - 1), 5);
    bw.put(uint32_t(hclen - 4), 4);
    for (int i = 0; i < hclen; ++i) bw.put(clLens[kCodeLenOrder[i]], 3);
    for (int r = 0; r < nRuns; ++r) {
      const uint8_t s = runs[r].symbol;
      bw.put(clCodes[s], clLens[s]);
      if (const int extra = runExtraBits(s)) bw.put(runs[r].extra, extra);
    }
  }
};

void writeBlock(Band& band, bool last, BitWriter& bw) {
  const Tables& t = tables();
  band.litLen[kEndOfBlock] = 1;
  const BlockCodes codes(band.litLen, band.dist, 15);
  const uint8_t *litLens = codes.litLens, *distLens = codes.distLens;
  const uint16_t *litCodes = codes.litCodes, *distCodes = codes.distCodes;
  codes.putHeader(bw, last);
  // Codes of up to 15 bits: two literals go out as one put.
  uint32_t litBits[kLitLenSymbols];
  for (int i = 0; i < kLitLenSymbols; ++i) litBits[i] = uint32_t(litCodes[i]) | uint32_t(litLens[i]) << 16;
  for (const uint32_t* tp = band.tokens.get(); tp < band.end; ++tp) {
    const uint32_t tok = *tp;
    if (!(tok & kMatch)) {
      const uint32_t a = litBits[tok];
      if (tp + 1 < band.end && !(tp[1] & kMatch)) {
        const uint32_t b = litBits[*++tp];
        bw.put((a & 0xFFFF) | (b & 0xFFFF) << (a >> 16), int((a >> 16) + (b >> 16)));
      } else {
        bw.put(a & 0xFFFF, int(a >> 16));
      }
      continue;
    }
    const int length = int(tok & 511), distance = int((tok >> 9) & 0xFFFF);
    const int lc = t.lenCode[size_t(length)], dc = t.distCode[size_t(distance)];
    bw.put(litCodes[257 + lc], litLens[257 + lc]);
    if (kLenExtra[lc]) bw.put(uint32_t(length - kLenBase[lc]), kLenExtra[lc]);
    bw.put(distCodes[dc], distLens[dc]);
    if (kDistExtra[dc]) bw.put(uint32_t(distance - kDistBase[dc]), kDistExtra[dc]);
  }
  bw.put(litCodes[kEndOfBlock], litLens[kEndOfBlock]);
  band.end = band.tokens.get();
  std::fill(std::begin(band.litLen), std::end(band.litLen), 0u);
  std::fill(std::begin(band.dist), std::end(band.dist), 0u);
}

inline uint32_t load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// How many whole pixels from a and b are equal, at most `limit`.
inline int samePixels(const uint8_t* a, const uint8_t* b, int limit) {
  int n = 0;
  while (n + 2 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + 4 * n, 8);
    std::memcpy(&y, b + 4 * n, 8);
    if (x != y) return n + (uint32_t(x) == uint32_t(y));
    n += 2;
  }
  return n < limit && load32(a + 4 * n) == load32(b + 4 * n) ? n + 1 : n;
}

// The same, four pixels a step: for runs already known to start alike, as the fast effort's are.
inline int sameRun(const uint8_t* a, const uint8_t* b, int limit) {
  int n = 0;
#if defined(__SSE2__)
  for (; n + 4 <= limit; n += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * n));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * n));
    const unsigned same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi32(x, y)));
    if (same != 0xFFFF) return n + std::countr_one(same) / 4;
  }
#endif
  return n + samePixels(a + 4 * n, b + 4 * n, limit - n);
}

constexpr int kHashBits = 12;
inline uint32_t hashPixel(uint32_t px) { return (px * 2654435761u) >> (32 - kHashBits); }

void putBigEndian(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// The chunks around a zlib stream written from f + kStreamStart up to `end` (its Adler-32 still
// to come): the signature, IHDR (RGBA, 8 bits), one IDAT, IEND; each with its CRC. Returns the
// file's end.
constexpr size_t kStreamStart = 8 + 25 + 8 + 2;  // signature, IHDR, IDAT's length and type, zlib header
uint8_t* wrapStream(uint8_t* f, uint8_t* end, uint32_t adler, int width, int height) {
  putBigEndian(end, adler);
  end += 4;
  // The chunks around the stream: IHDR (RGBA, 8 bits), one IDAT, IEND; each with its CRC.
  static const uint8_t kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
  std::memcpy(f, kSignature, 8);
  putBigEndian(f + 8, 13);
  std::memcpy(f + 12, "IHDR", 4);
  putBigEndian(f + 16, uint32_t(width));
  putBigEndian(f + 20, uint32_t(height));
  const uint8_t ihdrRest[5] = {8, 6, 0, 0, 0};  // depth, colour type RGBA, deflate, filters, no interlace
  std::memcpy(f + 24, ihdrRest, 5);
  putBigEndian(f + 29, crc32(f + 12, 17));
  uint8_t* idat = f + 33;
  const size_t idatLength = size_t(end - (idat + 8));
  putBigEndian(idat, uint32_t(idatLength));
  std::memcpy(idat + 4, "IDAT", 4);
  idat[8] = 0x78;  // zlib: deflate, 32 KB window
  idat[9] = 0x01;  // fastest; (0x78 << 8 | 0x01) is a multiple of 31 as the header needs
  putBigEndian(end, crc32(idat + 4, idatLength + 4));
  end += 4;
  static const uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  std::memcpy(end, kEnd, 12);
  end += 12;
  return end;
}

// The writer's state between bands of rows, so a picture can be written a few rows at a time.
class RgbaEncoder {
 public:
  RgbaEncoder(const uint8_t* pixels, int width, int height)
      : _pixels(pixels),
        _width(width),
        _height(height),
        _rowBytes(size_t(width) * 4),
        _stride(_rowBytes + 1),
        _file(new uint8_t[kStreamStart + bound() + 4 + 4 + 12]),
        _bw{_file.get() + kStreamStart},
        _band(size_t(kBandRows) * _stride),
        _lastSeen(size_t(1) << kHashBits, 0),
        _keep(std::min(size_t(height), size_t(kWindow) / _stride + 2)),
        _capacity(_keep + kBandRows),
        _raw(new uint8_t[_capacity * _stride]) {}

  // Encodes up to `count` more rows; true once every row is in.
  bool rows(int count) {
    for (; count > 0 && _y < _height; --count, ++_y) row(_y);
    return _y == _height;
  }

  // The whole file, once every row is in.
  std::vector<uint8_t> file() {
    _bw.flushBytes();
    uint8_t* end = wrapStream(_file.get(), _bw.out, _adler, _width, _height);
    return std::vector<uint8_t>(_file.get(), end);
  }

 private:
  // Deflate, one block per band of rows. Matches stay within a row and are whole pixels: a run
  // of the pixel before (distance 4), the same stretch of the row above, or the last place the
  // pixel's value was seen (the hash table, within the 32 KB window).
  static constexpr int kBandRows = 32;

  size_t bound() const {
    const size_t bands = size_t(_height + kBandRows - 1) / kBandRows;
    return _stride * size_t(_height) * 15 / 8 + bands * 512 + 64;
  }
  uint8_t* at(size_t offset) { return _raw.get() + (offset - _firstRow * _stride); }
  void row(int y);

  const uint8_t* _pixels;
  const int _width, _height;
  const size_t _rowBytes, _stride;
  std::unique_ptr<uint8_t[]> _file;
  BitWriter _bw;
  Band _band;
  std::vector<uint32_t> _lastSeen;  // stream offset + 1, 0 for none
  // The filtered stream as the reader will inflate it: a filter byte, then the row less the row
  // above (Up); the first row is stored as it is. Only the rows the window can still reach are
  // kept: a band's worth more than 32 KB, moved down when full.
  const size_t _keep, _capacity;
  std::unique_ptr<uint8_t[]> _raw;
  size_t _firstRow = 0;  // the stream row held at raw[0]
  uint32_t _adler = 1;
  int _y = 0;
};

void RgbaEncoder::row(int y) {
  const int width = _width;
  const size_t stride = _stride;
  if (size_t(y) - _firstRow == _capacity) {
    std::memmove(_raw.get(), _raw.get() + (_capacity - _keep) * stride, _keep * stride);
    _firstRow = size_t(y) - _keep;
  }
  const size_t rowStart = size_t(y) * stride;
  uint8_t* out = at(rowStart);
  const uint8_t* source = _pixels + size_t(y) * _rowBytes;
  out[0] = y == 0 ? 0 : 2;
  if (y == 0) {
    std::memcpy(out + 1, source, _rowBytes);
  } else {
    // The row above through its own pointer: source[i - rowBytes] wraps the unsigned index
    // round, which is undefined however the address comes out.
    const uint8_t* previous = source - _rowBytes;
    for (size_t i = 0; i < _rowBytes; ++i) out[1 + i] = uint8_t(source[i] - previous[i]);
  }
  _adler = adler32(_adler, out, stride);

  _band.literal(out[0]);
  const uint8_t* row = out + 1;
  const uint8_t* above = y > 0 ? row - stride : nullptr;
  for (int x = 0; x < width;) {
    const uint8_t* p = row + 4 * x;
    const uint32_t px = load32(p);
    const int left = width - x;
    int best = 0, bestDist = 0;
    if (x > 0 && load32(p - 4) == px) {
      best = samePixels(p, p - 4, left);
      bestDist = 4;
    }
    if (above && best < left && stride <= size_t(kWindow)) {
      const int n = samePixels(p, above + 4 * x, left);
      if (n > best) best = n, bestDist = int(stride);
    }
    const uint32_t h = hashPixel(px);
    const size_t pos = rowStart + 1 + size_t(x) * 4;
    if (best < left && _lastSeen[h]) {
      const size_t cand = _lastSeen[h] - 1, distance = pos - cand;
      if (distance <= size_t(kWindow)) {
        const int n = samePixels(p, at(cand), left);
        if (n > best) best = n, bestDist = int(distance);
      }
    }
    _lastSeen[h] = uint32_t(pos + 1);
    if (best > 0) {
      _band.match(best * 4, bestDist);
      x += best;
    } else {
      for (int c = 0; c < 4; ++c) _band.literal(p[c]);
      ++x;
    }
  }
  if ((y + 1) % kBandRows == 0 || y + 1 == _height) writeBlock(_band, y + 1 == _height, _bw);
}

// The picture is held here while it is written.
class RgbaEncoding : public PngEncoding {
 public:
  explicit RgbaEncoding(Image image) : _image(std::move(image)) {
    if (!_image.empty() && _image.pixels.size() == size_t(_image.width) * size_t(_image.height) * 4)
      _encoder.emplace(_image.pixels.data(), _image.width, _image.height);
  }
  bool advance(int rows) override { return !_encoder || _encoder->rows(rows); }
  std::optional<Bytes> take() override {
    if (!_encoder) return std::nullopt;
    _encoder->rows(_image.height);
    return _encoder->file();
  }

 private:
  Image _image;
  std::optional<RgbaEncoder> _encoder;
};

// ---- the fast effort ----

// Bits gathered in 64 and written eight bytes at a time without a test: between flushes at most
// 56 bits are added, and the output keeps 8 bytes to spare past its end.
struct WideBits {
  uint8_t* out;
  uint64_t acc = 0;
  unsigned bits = 0;
  void add(uint64_t value, unsigned count) {
    acc |= value << bits;
    bits += count;
  }
  void flush() {
    std::memcpy(out, &acc, 8);  // little-endian, as the stream is
    out += bits >> 3;
    acc >>= bits & ~7u;
    bits &= 7;
  }
  void put(uint32_t value, int count) {
    add(value, unsigned(count));
    flush();
  }
  // On to the next whole byte, as a stored block's length must be.
  void align() {
    flush();
    if (bits) ++out, acc = 0, bits = 0;
  }
};

// The fast effort: rows filtered Up, and for each pixel one look at the pixel before and one at
// the pixel above (a run, or a stretch that repeats the row above); the rest goes out as
// literals, read where they lie in the filtered rows when the band is coded. A band that would
// not shrink goes out stored.
class FastEncoder {
 public:
  FastEncoder(const uint8_t* pixels, int width, int height, PngScratch& scratch)
      : _pixels(pixels),
        _width(width),
        _height(height),
        _rowBytes(size_t(width) * 4),
        _stride(_rowBytes + 1),
        _bandRows(int(std::clamp<size_t>(kBandBytes / _stride, 1, size_t(height)))),
        _rowMatches(_rowBytes / kMaxMatch + size_t(width) + 2),
        _scratch(scratch) {
    const size_t rows = (size_t(_bandRows) + 1) * _stride;
    if (_scratch.rows.size() < rows) _scratch.rows.resize(rows);
    _raw = _scratch.rows.data();
  }

  void encode(std::vector<uint8_t>& out);

 private:
  // Bands of about this many bytes, each one deflate block: its tables cost a little to build
  // and to send, and its rows must stay in the cache until they are coded.
  static constexpr size_t kBandBytes = 512 * 1024;

  // Literals, then a match (none when length is 0); a band is a list of them, each packed in 64
  // bits as the literals, the length and the distance.
  static uint64_t sequence(uint32_t literals, int length, int distance) {
    return literals | uint64_t(length) << 32 | uint64_t(distance) << 48;
  }

  // Row y of the band, or the row above the band's first.
  uint8_t* row(int y) { return _raw + size_t(y - _bandStart + 1) * _stride; }
  void filterBand(int y0, int y1);
  void matchRow(int y);
  // Writes the band as one block (or stored blocks), making room in `out` first.
  void writeBand(int y0, int y1, bool last, std::vector<uint8_t>& out, WideBits& bw);

  const uint8_t* _pixels;
  const int _width, _height;
  const size_t _rowBytes, _stride;
  const int _bandRows;
  const size_t _rowMatches;  // the most sequences a row can give
  PngScratch& _scratch;
  // The band's filtered rows, after the last row of the band before.
  uint8_t* _raw = nullptr;
  int _bandStart = 0;
  size_t _sequenceCount = 0;
  uint32_t _pending = 0;             // literals not yet followed by a match
  uint32_t _byteCount[4][256] = {};  // literals by value, for each byte of a pixel
  uint32_t _lengthCount[kLitLenSymbols] = {}, _distanceCount[kDistSymbols] = {};
  uint32_t _adler = 1;
};

void FastEncoder::filterBand(int y0, int y1) {
  if (y0 > 0) std::memcpy(_raw, row(_bandStart + _bandRows - 1), _stride);
  _bandStart = y0;
  for (int y = y0; y < y1; ++y) {
    uint8_t* __restrict out = row(y);
    const uint8_t* __restrict source = _pixels + size_t(y) * _rowBytes;
    out[0] = y == 0 ? 0 : 2;
    if (y == 0) {
      std::memcpy(out + 1, source, _rowBytes);
    } else {
      const uint8_t* __restrict previous = source - _rowBytes;
      for (size_t i = 0; i < _rowBytes; ++i) out[1 + i] = uint8_t(source[i] - previous[i]);
    }
  }
  _adler = adler32(_adler, row(y0), size_t(y1 - y0) * _stride);
}

void FastEncoder::matchRow(int y) {
  const Tables& t = tables();
  std::vector<uint64_t>& list = _scratch.sequences;
  if (list.size() < _sequenceCount + _rowMatches)
    list.resize(std::max(2 * list.size(), _sequenceCount + _rowMatches));
  // In locals: the stores of sequences might otherwise be taken to change the members.
  uint64_t* sequences = list.data() + _sequenceCount;
  uint32_t pending = _pending;
  auto match = [&](int length, int distance) {
    const uint8_t distanceCode = t.distCode[size_t(distance)];
    while (length > kMaxMatch) {
      // Never a piece shorter than deflate's three bytes left at the end.
      const int piece = length - kMaxMatch < 3 ? kMaxMatch - 4 : kMaxMatch;
      *sequences++ = sequence(pending, piece, distance);
      pending = 0;
      ++_lengthCount[257 + t.lenCode[size_t(piece)]];
      ++_distanceCount[distanceCode];
      length -= piece;
    }
    *sequences++ = sequence(pending, length, distance);
    pending = 0;
    ++_lengthCount[257 + t.lenCode[size_t(length)]];
    ++_distanceCount[distanceCode];
  };
  const uint8_t* p = row(y);
  ++_byteCount[0][p[0]];  // the filter byte
  ++pending;
  ++p;
  const uint8_t* const end = p + _rowBytes;
  const int stride = int(_stride);
  auto literal = [&] {
    ++_byteCount[0][p[0]], ++_byteCount[1][p[1]], ++_byteCount[2][p[2]], ++_byteCount[3][p[3]];
    pending += 4;
    p += 4;
  };
  auto matchFrom = [&](int distance) {
    const int n = sameRun(p, p - distance, int(end - p) / 4);
    match(4 * n, distance);
    p += 4 * n;
  };
  // The first pixel has no run before it; the row above is a match only within the window.
  if (y == 0 || _stride > size_t(kWindow)) {
    literal();
    while (p < end) {
      if (load32(p) == load32(p - 4))
        matchFrom(4);
      else
        literal();
    }
  } else {
    load32(p) == load32(p - stride) ? matchFrom(stride) : literal();
    while (p < end) {
      const uint32_t px = load32(p);
      if (px == load32(p - 4))
        matchFrom(4);
      else if (px == load32(p - stride))
        matchFrom(stride);
      else
        literal();
    }
  }
  _sequenceCount = size_t(sequences - list.data());
  _pending = pending;
}

void FastEncoder::writeBand(int y0, int y1, bool last, std::vector<uint8_t>& out, WideBits& bw) {
  const Tables& t = tables();
  uint32_t litCount[kLitLenSymbols], distCount[kDistSymbols];
  std::memcpy(litCount, _lengthCount, sizeof litCount);
  std::memcpy(distCount, _distanceCount, sizeof distCount);
  for (int s = 0; s < 256; ++s)
    litCount[s] = _byteCount[0][s] + _byteCount[1][s] + _byteCount[2][s] + _byteCount[3][s];
  litCount[kEndOfBlock] = 1;
  // Codes of up to 14 bits, so four literals fit between two flushes.
  const BlockCodes codes(litCount, distCount, 14);
  uint64_t bits = codes.headerBits();
  for (int s = 0; s < kLitLenSymbols; ++s)
    bits += uint64_t(litCount[s]) * (codes.litLens[s] + (s > kEndOfBlock ? kLenExtra[s - 257] : 0));
  for (int s = 0; s < kDistSymbols; ++s) bits += uint64_t(distCount[s]) * (codes.distLens[s] + kDistExtra[s]);
  const size_t rawBytes = size_t(y1 - y0) * _stride, storedBlocks = (rawBytes + 65534) / 65535;
  const size_t storedBytes = rawBytes + 5 * storedBlocks + 1;
  const bool stored = bits / 8 + 1 >= storedBytes;

  // Room for the band, the 8 bytes a flush writes past the end, and the stream's tail.
  const size_t used = size_t(bw.out - out.data());
  const size_t need = used + (stored ? storedBytes : bits / 8 + 1) + 8 + 4 + 16;
  if (out.size() < need) {
    out.resize(std::max(need, out.size() + out.size() / 2));
    bw.out = out.data() + used;
  }

  const uint8_t* p = row(y0);
  if (stored) {
    for (size_t left = rawBytes; left > 0;) {
      const size_t n = std::min<size_t>(left, 65535);
      bw.add(last && n == left ? 1 : 0, 3);  // final or not; stored
      bw.align();
      const uint8_t header[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)};
      std::memcpy(bw.out, header, 4);
      std::memcpy(bw.out + 4, p, n);
      bw.out += 4 + n, p += n, left -= n;
    }
  } else {
    codes.putHeader(bw, last);
    uint64_t code[256];
    uint8_t length[256];
    for (int s = 0; s < 256; ++s) code[s] = codes.litCodes[s], length[s] = codes.litLens[s];
    // Every match is a run (distance 4) or the row above: each length's whole code for both.
    struct MatchCode {
      uint64_t bits;
      unsigned count;
    };
    MatchCode nearMatch[kMaxMatch + 1], farMatch[kMaxMatch + 1];
    for (int distance : {4, int(_stride)}) {
      if (distance > kWindow) continue;
      const int dc = t.distCode[size_t(distance)];
      const uint64_t distanceBits = codes.distCodes[dc] | uint64_t(distance - kDistBase[dc])
                                                              << codes.distLens[dc];
      const unsigned distanceCount = codes.distLens[dc] + kDistExtra[dc];
      MatchCode* table = distance == 4 ? nearMatch : farMatch;
      for (int length = 3; length <= kMaxMatch; ++length) {
        const int lc = t.lenCode[size_t(length)];
        const unsigned lengthCount = codes.litLens[257 + lc] + kLenExtra[lc];
        const uint64_t lengthBits = codes.litCodes[257 + lc] | uint64_t(length - kLenBase[lc])
                                                                   << codes.litLens[257 + lc];
        table[length] = {lengthBits | distanceBits << lengthCount, lengthCount + distanceCount};
      }
    }
    // The writer in locals, so that the stores through its byte pointer do not make the compiler
    // read its fields back after every flush.
    uint64_t acc = bw.acc;
    unsigned bits = bw.bits;
    uint8_t* o = bw.out;
    auto flush = [&] {
      std::memcpy(o, &acc, 8);
      o += bits >> 3;
      acc >>= bits & ~7u;
      bits &= 7;
    };
    const uint64_t* end = _scratch.sequences.data() + _sequenceCount;
    for (const uint64_t* q = _scratch.sequences.data(); q < end; ++q) {
      uint32_t n = uint32_t(*q);
      const int matchLength = int(*q >> 32 & 0xFFFF), distance = int(*q >> 48);
      // A pixel's four literals joined first, then added at once: at most 56 bits.
      for (; n >= 4; n -= 4, p += 4) {
        uint64_t v = code[p[0]];
        unsigned used = length[p[0]];
        v |= code[p[1]] << used;
        used += length[p[1]];
        v |= code[p[2]] << used;
        used += length[p[2]];
        v |= code[p[3]] << used;
        used += length[p[3]];
        acc |= v << bits;
        bits += used;
        flush();
      }
      for (; n > 0; --n, ++p) {
        acc |= code[*p] << bits;
        bits += length[*p];
      }
      flush();
      if (matchLength == 0) continue;
      p += matchLength;
      const MatchCode& m = distance == 4 ? nearMatch[matchLength] : farMatch[matchLength];
      acc |= m.bits << bits;
      bits += m.count;
      flush();
    }
    bw.acc = acc, bw.bits = bits, bw.out = o;
    bw.put(codes.litCodes[kEndOfBlock], codes.litLens[kEndOfBlock]);
  }
  _sequenceCount = 0;
  std::memset(_byteCount, 0, sizeof _byteCount);
  std::fill(std::begin(_lengthCount), std::end(_lengthCount), 0u);
  std::fill(std::begin(_distanceCount), std::end(_distanceCount), 0u);
}

void FastEncoder::encode(std::vector<uint8_t>& out) {
  if (out.size() < kStreamStart + 64) out.resize(kStreamStart + 64);
  WideBits bw{out.data() + kStreamStart};
  for (int y0 = 0; y0 < _height; y0 += _bandRows) {
    const int y1 = std::min(_height, y0 + _bandRows);
    filterBand(y0, y1);
    for (int y = y0; y < y1; ++y) matchRow(y);
    if (_pending) _scratch.sequences[_sequenceCount++] = sequence(_pending, 0, 0);  // room kept by the row
    _pending = 0;
    writeBand(y0, y1, y1 == _height, out, bw);
  }
  bw.align();
  const size_t end = size_t(wrapStream(out.data(), bw.out, _adler, _width, _height) - out.data());
  out.resize(end);
}

// A whole PNG at the fast effort into `out`.
void fastPng(std::vector<uint8_t>& out, const uint8_t* pixels, int width, int height, PngScratch* scratch) {
  if (!pixels || width <= 0 || height <= 0) {
    out.clear();
    return;
  }
  PngScratch own;
  FastEncoder(pixels, width, height, scratch ? *scratch : own).encode(out);
}

}  // namespace

std::vector<uint8_t> writePngRgba(const uint8_t* pixels, int width, int height, PngEffort effort) {
  if (!pixels || width <= 0 || height <= 0) return {};
  if (effort == PngEffort::Fast) {
    std::vector<uint8_t> file;
    fastPng(file, pixels, width, height, nullptr);
    return file;
  }
  RgbaEncoder encoder(pixels, width, height);
  encoder.rows(height);
  return encoder.file();
}

void writePngRgba(std::vector<uint8_t>& out, const uint8_t* pixels, int width, int height, PngEffort effort,
                  PngScratch* scratch) {
  if (effort == PngEffort::Fast)
    fastPng(out, pixels, width, height, scratch);
  else
    out = writePngRgba(pixels, width, height, effort);
}

std::unique_ptr<PngEncoding> startPngRgba(Image image) {
  return std::make_unique<RgbaEncoding>(std::move(image));
}

}  // namespace vel
