// Fast paths, each giving exactly these results:
// - Rows of a picture at an integer offset (upright, upside down, mirrored across: its rows read
//   backwards into a scratch row first) go through row kernels (normal, fading, additive, erase),
//   which also skip runs of clear pixels and copy runs of opaque ones; the rows of a wholly opaque
//   picture under the normal blend are copied whole. A larger picture's rows lose their clear
//   ends before they are read, found once per picture content.
// - One-colour fills go a row at a time.
// - Scale plus translation, mirrors included (no turn, no shear, or one too slight to move a 16.16
//   coordinate), for the normal, additive and erase blends at any opacity and tint: each pixel
//   column's texel column and weight are worked out once per draw; each texel row used is filtered
//   across once (premultiplied first when enlarging, as read when shrinking; small pictures kept
//   premultiplied), over only the columns whose texel pair reaches past the row's clear ends, and
//   kept while the next pixel rows need it; each pixel row is then filtered down and handed,
//   trimmed of the ends too faint to show at the draw's opacity (sa and pm both 0), to a row
//   kernel, faded and tinted a row at a time (the normal and additive blends and the erase filter
//   down, fade and blend in one pass). Shrinking reads only the texels it uses; rows shrunk by less
//   than half share their texel rows. The down passes have AVX2 variants, the erase's across pass
//   shuffles texels (AVX2). The split sums are the bilinear rule's integers.
// - Other turned pictures with the normal blend, and tinted or additive ones, use a SIMD per-pixel
//   path that skips edge clamping inside the picture, eight pixels a step there (AVX2); a picture
//   whose edge texels are all clear needs no clamping anywhere, drawn from a copy with a clear ring.
// - Rows drawn one texel a pixel, upright, work out only their texel row.
#include "render/Renderer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/Log.h"
#include "render/FrameBackend.h"
#include "render/RenderState.h"
#include "render/raster/FixedPoint.h"
#include "render/raster/PixelOps.h"
#include "render/raster/RowKernels.h"
#include "render/raster/Sampler.h"
#include "render/raster/Simd.h"

namespace vel {

namespace {

using namespace raster;

using RowKernel = void (*)(uint8_t*, const uint8_t*, int);

// `count` texels premultiplied as the general path samples them: q = round(c · a / 255), a kept.
void premultiplyTexels(const uint8_t* from, uint8_t* to, size_t count) {
  for (size_t i = 0; i < count * 4; i += 4) {
    const uint32_t a = from[i + 3];
    for (size_t c = 0; c < 3; ++c) to[i + c] = uint8_t(div255(from[i + c] * a));
    to[i + 3] = uint8_t(a);
  }
}

// Everything a draw needs once its geometry is known.
struct Draw {
  const Image* tex;
  Image* dst;
  Affine64 m;  // pixel space -> texel space
  int64_t ulo, uhi, vlo, vhi;
  Clamp clamp;
  int64_t cx0, cx1;  // clipped pixel columns [cx0, cx1)
  int py0, py1;      // rows [py0, py1)
  Modulation mod;
  RowKernel kernel;                                                // for integer-aligned rows, or null
  void (*opacityKernel)(uint8_t*, const uint8_t*, int, uint32_t);  // the same, with an opacity
  bool trimClear;        // the kernel leaves the target alone under clear texels: skip a row's clear ends
  RasterCaches* caches;  // the renderer's
};

// How far each texel row of a picture runs with one alpha (255: opaque, 0: clear) from either
// end: the first column from the left that has another alpha (width when none has) and the last
// from the right (−1 when none has). Worked out row by row when first asked and kept for the
// content stamp, since the same pictures are drawn frame after frame.
// A few entries kept by their picture's content stamp, the least recently asked for giving way.
template <typename Entry, size_t N>
class KeptByStamp {
 public:
  // The stamp's entry; `fresh` when it was just taken over for the stamp and is to be filled.
  Entry& find(uint64_t stamp, bool& fresh) {
    Slot* slot = &_slots[0];
    for (Slot& k : _slots) {
      if (k.stamp == stamp) {
        k.lastUse = ++_uses;
        fresh = false;
        return k.entry;
      }
      if (k.lastUse < slot->lastUse) slot = &k;
    }
    slot->stamp = stamp;
    slot->lastUse = ++_uses;
    fresh = true;
    return slot->entry;
  }

 private:
  struct Slot {
    uint64_t stamp = 0, lastUse = 0;
    Entry entry;
  };
  Slot _slots[N];
  uint64_t _uses = 0;
};

template <uint8_t Alpha>
class AlphaRuns {
 public:
  // The runs of the pictures asked about last, the least recently asked giving way.
  class Kept;

  // Row y's columns [left, right]: outside them every texel has the alpha.
  std::pair<int, int> others(const Image& picture, int y) {
    if (_left[size_t(y)] == kUnknown) {
      const uint8_t* row = picture.pixels.data() + size_t(y) * size_t(picture.width) * 4;
      const int n = picture.width;
      int left = 0, right = n;
      while (left + 8 <= n && matching(row + size_t(left) * 4) == 0xFF) left += 8;
      while (left < n && row[size_t(left) * 4 + 3] == Alpha) ++left;
      while (right - 8 >= left && matching(row + size_t(right - 8) * 4) == 0xFF) right -= 8;
      while (right > left && row[size_t(right - 1) * 4 + 3] == Alpha) --right;
      _left[size_t(y)] = left;
      _right[size_t(y)] = right - 1;
    }
    return {_left[size_t(y)], _right[size_t(y)]};
  }
  // Whether texels lo..hi of row y all have the alpha: within a run from either end, or found so
  // by reading them (a towel opaque between its clear edges). A row found so keeps its longest such
  // stretch for the next ask, one found not so the texel that told; the reading stops there, so a
  // picture whose content keeps changing (the scrubbed overlay) costs no whole rows.
  bool all(const Image& picture, int y, int lo, int hi) {
    const auto [left, right] = others(picture, y);
    if (hi < left || lo > right) return true;
    if (lo >= _runFirst[size_t(y)] && hi < _runEnd[size_t(y)]) return true;
    if (lo <= _other[size_t(y)] && _other[size_t(y)] <= hi) return false;
    const uint8_t* row = picture.pixels.data() + size_t(y) * size_t(picture.width) * 4;
    int x = lo;
    while (x + 8 <= hi + 1 && matching(row + size_t(x) * 4) == 0xFF) x += 8;
    while (x <= hi && row[size_t(x) * 4 + 3] == Alpha) ++x;
    if (x <= hi) {
      _other[size_t(y)] = x;
      return false;
    }
    if (_runFirst[size_t(y)] == kUnknown) keepLongest(picture, y);
    return true;
  }

 private:
  static constexpr int32_t kUnknown = -2;
  // Row y's longest stretch of texels that all have the alpha, [first, end).
  void keepLongest(const Image& picture, int y) {
    const uint8_t* row = picture.pixels.data() + size_t(y) * size_t(picture.width) * 4;
    const int n = picture.width;
    int best0 = 0, best1 = 0, start = -1;
    auto close = [&](int end) {
      if (start >= 0 && end - start > best1 - best0) best0 = start, best1 = end;
      start = -1;
    };
    for (int x = 0; x < n;) {
      // Eight texels a step where they all have the alpha or none has.
      if (x + 8 <= n) {
        const unsigned m = matching(row + size_t(x) * 4);
        if (m == 0xFF || m == 0) {
          if (m == 0)
            close(x);
          else if (start < 0)
            start = x;
          x += 8;
          continue;
        }
      }
      if (row[size_t(x) * 4 + 3] != Alpha)
        close(x);
      else if (start < 0)
        start = x;
      ++x;
    }
    close(n);
    _runFirst[size_t(y)] = best0;
    _runEnd[size_t(y)] = best1;
  }
  // A bit for each of eight pixels whose alpha it is.
  static unsigned matching(const uint8_t* p) {
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi32(int(uint32_t(Alpha) << 24)),
                  alphas = _mm_set1_epi32(int(0xFF000000u));
    auto four = [&](const uint8_t* q) {
      const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), alphas);
      return unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, want))));
    };
    return four(p) | four(p + 16) << 4;
#else
    unsigned m = 0;
    for (unsigned k = 0; k < 8; ++k) m |= unsigned(p[k * 4 + 3] == Alpha) << k;
    return m;
#endif
  }
  std::vector<int32_t> _left, _right, _runFirst, _runEnd, _other;
};

template <uint8_t Alpha>
class AlphaRuns<Alpha>::Kept {
 public:
  AlphaRuns& of(const Image& picture) {
    bool fresh = false;
    AlphaRuns& runs = _kept.find(picture.stamp(), fresh);
    if (fresh) {
      runs._left.assign(size_t(picture.height), kUnknown);
      runs._right.resize(size_t(picture.height));
      runs._runFirst.assign(size_t(picture.height), kUnknown);
      runs._runEnd.assign(size_t(picture.height), kUnknown);
      runs._other.assign(size_t(picture.height), kUnknown);
    }
    return runs;
  }

 private:
  KeptByStamp<AlphaRuns, 64> _kept;  // more than the larger pictures of any one frame
};
using OpaqueRows = AlphaRuns<255>;
using ClearRows = AlphaRuns<0>;

// Pictures whose rows' clear ends are worth finding once and skipping at every draw.
bool bigEnoughToTrim(const Image& picture) {
  return size_t(picture.width) * size_t(picture.height) >= 64 * 64;
}

// n pixels of `row` in the opposite order, into `out`.
const uint8_t* reverseRow(const uint8_t* row, int64_t n, uint8_t* out) {
  int64_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + (n - 4 - i) * 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3)));
  }
#endif
  for (; i < n; ++i) std::memcpy(out + i * 4, row + (n - 1 - i) * 4, 4);
  return out;
}

// Scale plus translation, mirrors included: every pixel column maps to the same texel column on
// every row and every row to one texel row, so the filter splits into a pass across each texel
// row used and a pass down, with exactly the integer sums of the general path.
enum class ScaledBlend { Normal, Additive, Erase };

// One texel row filtered across for every pixel column: (256 − wx) · q0 + wx · q1, at most 65280;
// four channels a column, or alpha alone. Columns outside [first, last) leave the target alone at
// the draw's opacity (clear, or too faint to show); their values are still exact, since the row
// below or above may need them. Four channels: only columns [dirty0, dirty1) may be nonzero.
struct FilteredRow {
  int y = -1;
  size_t first = 0, last = 0;
  size_t dirty0 = 0, dirty1 = 0;
  std::vector<uint16_t> h;
};

struct ScaledScratch {
  // Texel column ix of each pixel column, counted from ixmin, and its weight wx. The filter reads
  // texels ix and ix + 1, clamped to the source rectangle: `texels` holds them so, side by side.
  std::vector<int32_t> ix;
  std::vector<int32_t> texel;  // ixmin + ix: the texel column itself
  std::vector<uint16_t> wx;
  std::vector<uint32_t> weights;  // wx << 16 | (256 − wx)
  int ixmin = 0, texelCount = 0;
  bool rowFirst = true;        // premultiply each texel row used first (enlarging)
  bool rising = true;          // ix rises across the row (falls when mirrored)
  ClearRows* clear = nullptr;  // the picture's clear row ends
  // How many columns read a pair whose upper (lower) texel, clamped, lies left of clamp.x0 + i:
  // the columns a row's clear ends leave out are counted off these.
  std::vector<int32_t> upperBelow, lowerBelow;
  // Filtered alphas below this give pixels the draw leaves alone: A = round(h-weighted sum / 65536)
  // at most 127 / opacity, so sa = round(A · opacity / 255) is 0, and so is pm <= sa.
  uint16_t faint = 128;
  size_t inside0 = 0, inside1 = 0;         // the columns whose texel pair lies inside the source rectangle
  std::vector<uint8_t> texels;             // premultiplied RGBA, or alpha alone
  const uint8_t* premultiplied = nullptr;  // the whole picture premultiplied, when kept
  std::vector<int32_t> starts;             // the shuffled across pass's plan (alpha alone)
  std::vector<uint8_t> masks;
  FilteredRow rows[2];
  std::vector<uint32_t> src;  // the filtered row for the row kernel: RGBA words, R the low byte
};

// Small pictures drawn scaled frame after frame (particles) keep a premultiplied copy, by content
// stamp, so that their texel rows are not premultiplied again for every draw: the same values as
// q = round(c · a / 255) each time, with 32 bytes to spare after the last row for the wide passes
// (across, and the turned kernel's). The dress-up's face alone shows a dozen such pictures shrunk,
// with the sparkles' over them, so enough are kept for a frame's all. Pictures drawn turned (the
// title's swinging logo) keep one too, a few of them up to a megabyte.
template <size_t MaxTexels, size_t Kept>
class PremultipliedCopies {
 public:
  // Null for larger pictures.
  const uint8_t* of(const Image& tex) {
    if (size_t(tex.width) * size_t(tex.height) > MaxTexels) return nullptr;
    bool fresh = false;
    std::vector<uint8_t>& pixels = _kept.find(tex.stamp(), fresh);
    if (!fresh) return pixels.data();
    pixels.resize(tex.pixels.size() + 32);
    premultiplyTexels(tex.pixels.data(), pixels.data(), tex.pixels.size() / 4);
    return pixels.data();
  }

 private:
  KeptByStamp<std::vector<uint8_t>, Kept> _kept;
};

// Turned pictures whose edge texels are all clear (sparkles, most sprites) keep a premultiplied
// copy with a ring of clear texels around it, by content stamp, so that their rows need no edge
// clamping (raster::PaddedTexels); a picture with any edge texel showing keeps nothing here.
template <size_t MaxTexels, size_t Kept>
class PaddedCopies {
 public:
  raster::PaddedTexels of(const Image& tex) {
    if (size_t(tex.width) * size_t(tex.height) > MaxTexels) return {};
    bool fresh = false;
    Entry& e = _kept.find(tex.stamp(), fresh);
    if (fresh) fill(tex, e);
    return {e.width ? e.pixels.data() : nullptr, e.width};
  }

 private:
  struct Entry {
    std::vector<uint8_t> pixels;
    int width = 0;  // 0: an edge texel shows
  };
  static void fill(const Image& tex, Entry& e) {
    const int w = tex.width, h = tex.height;
    auto alpha = [&](int x, int y) { return tex.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; };
    e.width = 0;
    e.pixels.clear();
    for (int x = 0; x < w; ++x)
      if (alpha(x, 0) || alpha(x, h - 1)) return;
    for (int y = 0; y < h; ++y)
      if (alpha(0, y) || alpha(w - 1, y)) return;
    e.width = w + 2;
    e.pixels.assign(size_t(w + 2) * size_t(h + 2) * 4 + 32, 0);
    for (int y = 0; y < h; ++y)
      premultiplyTexels(tex.pixels.data() + size_t(y) * size_t(w) * 4,
                        e.pixels.data() + (size_t(y + 1) * size_t(w + 2) + 1) * 4, size_t(w));
  }
  KeptByStamp<Entry, Kept> _kept;
};

}  // namespace

struct RasterCaches {
  OpaqueRows::Kept opaqueRows;
  ClearRows::Kept clearRows;
  PremultipliedCopies<128 * 128, 32> premultiplied;
  PremultipliedCopies<512 * 512, 2> turned;  // larger pictures, drawn turned
  PaddedCopies<128 * 128, 32> paddedSmall;   // pictures drawn turned whose edges are clear
  PaddedCopies<512 * 512, 2> padded;
  std::vector<uint8_t> reversed;  // a mirrored row, read backwards
  ScaledScratch scaled;
  std::vector<size_t> bandStarts;  // bandsUnderOpaqueRows: the command each row starts at
};

namespace {

template <typename Op>
void rasterize(const Draw& dr, const Op& op) {
  const int64_t du = fixed(dr.m.a), dv = fixed(dr.m.b);
  const int texStride = dr.tex->width * 4;
  const size_t stride = size_t(dr.dst->width) * 4;
  ClearRows* clear = nullptr;
  // Without a shear every row starts at the same texel column, so its span is limited once.
  const bool sameColumns = dr.m.c == 0;
  int64_t across0 = dr.cx0, across1 = dr.cx1;
  if (sameColumns) limitSpan(fixed(dr.m.a * 0.5 + dr.m.tx), du, dr.ulo, dr.uhi, across0, across1);
  const bool kernels = (dr.kernel || dr.opacityKernel) && (du == kOne || du == -kOne) && dv == 0;

  // Texels lo..hi of row ty, inside the source rectangle, onto the pixels from d: rising, or
  // falling for a mirror.
  auto copyRow = [&](uint8_t* d, int64_t lo, int64_t hi, int64_t ty) {
    int64_t first = lo, last = hi;  // the texels drawn
    if (dr.trimClear) {
      if (!clear) clear = &dr.caches->clearRows.of(*dr.tex);
      const auto [left, right] = clear->others(*dr.tex, int(ty));
      first = std::max<int64_t>(lo, left);
      last = std::min<int64_t>(hi, right);
      if (first > last) return;
      d += (du > 0 ? first - lo : hi - last) * 4;  // pixel k shows texel lo + k, or hi − k
    }
    const int64_t count = last - first + 1;
    const uint8_t* s = dr.tex->pixels.data() + ty * texStride + first * 4;
    if (du < 0) {
      // A mirrored row is read backwards once, into the order the kernels take.
      std::vector<uint8_t>& reversed = dr.caches->reversed;
      reversed.resize(size_t(count) * 4);
      s = reverseRow(s, count, reversed.data());
    }
    if (dr.kernel)
      dr.kernel(d, s, int(count));
    else
      dr.opacityKernel(d, s, int(count), dr.mod.opacity);
  };

  auto row = [&](int py) {
    const double cy = py + 0.5;
    const int64_t urow = fixed(dr.m.a * 0.5 + dr.m.c * cy + dr.m.tx);
    const int64_t vrow = fixed(dr.m.b * 0.5 + dr.m.d * cy + dr.m.ty);
    int64_t p0 = across0, p1 = across1;
    if (!sameColumns) limitSpan(urow, du, dr.ulo, dr.uhi, p0, p1);
    limitSpan(vrow, dv, dr.vlo, dr.vhi, p0, p1);
    if (p0 >= p1) return;
    uint8_t* d = dr.dst->pixels.data() + size_t(py) * stride + size_t(p0) * 4;
    int64_t u = urow + p0 * du, v = vrow + p0 * dv;
    if (kernels && ((u - kHalf) & 0xFFFF) == 0 && ((v - kHalf) & 0xFFFF) == 0) {
      const int64_t n = p1 - p0, tx0 = (u - kHalf) >> 16, ty = (v - kHalf) >> 16;
      const int64_t lo = du > 0 ? tx0 : tx0 - (n - 1), hi = du > 0 ? tx0 + (n - 1) : tx0;
      if (lo >= dr.clamp.x0 && hi <= dr.clamp.x1 && ty >= dr.clamp.y0 && ty <= dr.clamp.y1) {
        copyRow(d, lo, hi, ty);
        return;
      }
    }
    if constexpr (requires { op.row(d, 1); }) {
      op.row(d, int(p1 - p0));
      return;
    }
    if constexpr (requires { op.paddedRow(u, v, du, dv, d, p1 - p0); }) {
      if (op.paddedRow(u, v, du, dv, d, p1 - p0)) return;
    }
    int64_t q0 = p1, q1 = p1;
    if constexpr (requires { Op::kInterior; }) {
      // The pixels whose four taps all lie inside the source rectangle skip the clamping.
      q0 = p0;
      limitSpan(urow - kHalf, du, int64_t(dr.clamp.x0) << 16, int64_t(dr.clamp.x1) << 16, q0, q1);
      limitSpan(vrow - kHalf, dv, int64_t(dr.clamp.y0) << 16, int64_t(dr.clamp.y1) << 16, q0, q1);
      if (q0 >= q1) q0 = q1 = p1;
    }
    int64_t p = p0;
    for (; p < q0; ++p, d += 4, u += du, v += dv) op(*dr.tex, u, v, dr.clamp, d);
    if constexpr (requires { Op::kInterior; }) {
      if constexpr (requires { op.interiorRow(*dr.tex, u, v, du, dv, d, q1 - p); }) {
        const int64_t done = op.interiorRow(*dr.tex, u, v, du, dv, d, q1 - p);
        p += done;
        d += done * 4;
        u += done * du;
        v += done * dv;
      }
      for (; p < q1; ++p, d += 4, u += du, v += dv) op.interior(*dr.tex, u, v, d);
    }
    for (; p < p1; ++p, d += 4, u += du, v += dv) op(*dr.tex, u, v, dr.clamp, d);
  };

  // The commonest draw, upright one texel a pixel across: every row covers the same pixels from
  // the same texel columns, so a row only works out its texel row (others go as above).
  if (kernels && sameColumns && across0 < across1) {
    const int64_t u = fixed(dr.m.a * 0.5 + dr.m.tx) + across0 * du;
    const int64_t n = across1 - across0, tx0 = (u - kHalf) >> 16;
    const int64_t lo = du > 0 ? tx0 : tx0 - (n - 1), hi = du > 0 ? tx0 + (n - 1) : tx0;
    if (((u - kHalf) & 0xFFFF) == 0 && lo >= dr.clamp.x0 && hi <= dr.clamp.x1) {
      uint8_t* first = dr.dst->pixels.data() + size_t(across0) * 4;
      for (int py = dr.py0; py < dr.py1; ++py) {
        const int64_t v = fixed(dr.m.b * 0.5 + dr.m.d * (py + 0.5) + dr.m.ty);
        if (v < dr.vlo || v >= dr.vhi) continue;
        const int64_t ty = (v - kHalf) >> 16;
        if (((v - kHalf) & 0xFFFF) == 0 && ty >= dr.clamp.y0 && ty <= dr.clamp.y1)
          copyRow(first + size_t(py) * stride, lo, hi, ty);
        else
          row(py);
      }
      return;
    }
  }
  for (int py = dr.py0; py < dr.py1; ++py) row(py);
}

template <bool Straight, typename Blend>
void dispatchSampled(const Draw& dr, const Blend& blend, bool constant) {
  if (constant) {
    ConstantOp<Blend> op{{}, blend};
    sample<Straight>(*dr.tex, kHalf, kHalf, dr.clamp, op.src);
    if (dr.mod.on) modulate(op.src, dr.mod);
    rasterize(dr, op);
  } else {
    rasterize(dr, SampledOp<Straight, Blend>{dr.mod, blend});
  }
}

// Columns j0..j1 of a row across: texels base + 4 · ix[j] and the next one, weighted by wx,
// premultiplied here when Premultiply (else they already are, with 16 bytes readable past the row).
template <bool Premultiply>
void acrossRgba(const uint8_t* base, const int32_t* ix, const ScaledScratch& sc, size_t j0, size_t j1,
                uint16_t* h) {
  static const rows::RgbaAcrossFn wide = rows::hasAvx2() ? rows::filterRgbaAcrossAvx2 : nullptr;
  if (!Premultiply && wide && j0 < j1) {
    wide(base, ix + j0, sc.weights.data() + j0, int(j1 - j0), h + j0 * 4);
    return;
  }
  size_t j = j0;
#if defined(__SSE2__)
  // Two columns a step: texel pairs side by side in 16-bit lanes, summed by madd.
  const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi32(32768), flip = _mm_set1_epi16(-32768);
  const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i keepAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  auto column = [&](size_t c) {
    uint64_t pair;
    std::memcpy(&pair, base + size_t(ix[c]) * 4, 8);
    __m128i px = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(pair)), zero);
    if constexpr (Premultiply)  // q = round(c · a / 255); the alpha lane is multiplied by 255
      px = div255x8(_mm_mullo_epi16(px, _mm_or_si128(_mm_and_si128(alphas16(px), colourLanes), keepAlpha)));
    const __m128i weights = _mm_set1_epi32(int(sc.weights[c]));
    // Less 32768, so the signed pack below keeps values up to 65280.
    return _mm_sub_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(px, _mm_srli_si128(px, 8)), weights), bias);
  };
  for (; j + 2 <= j1; j += 2)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h + j * 4),
                     _mm_xor_si128(_mm_packs_epi32(column(j), column(j + 1)), flip));
#endif
  for (; j < j1; ++j) {
    const uint32_t w = sc.wx[j];
    const uint8_t* q = base + size_t(ix[j]) * 4;
    for (size_t c = 0; c < 4; ++c) {
      uint32_t q0 = q[c], q1 = q[c + 4];
      if (Premultiply && c < 3) {
        q0 = div255(q0 * q[3]);
        q1 = div255(q1 * q[7]);
      }
      h[j * 4 + c] = uint16_t((256 - w) * q0 + w * q1);
    }
  }
}

// Texel row ty's alphas across (the brush erase).
void filterAlphaAcross(const Draw& dr, ScaledScratch& sc, int ty, FilteredRow& out) {
  const size_t n = sc.wx.size();
  const uint8_t* texRow = dr.tex->pixels.data() + size_t(ty) * size_t(dr.tex->width) * 4;
  out.y = ty;
  out.h.resize(n + 8);
  uint16_t* h = out.h.data();
  sc.texels.resize(size_t(sc.texelCount) + 16);
  uint8_t* t = sc.texels.data();
  // Texels [lo, hi) lie inside the source rectangle; those before and after take its edges.
  const int lo = std::clamp(dr.clamp.x0 - sc.ixmin, 0, sc.texelCount);
  const int hi = std::clamp(dr.clamp.x1 + 1 - sc.ixmin, lo, sc.texelCount);
  int k = 0;
  for (; k < lo; ++k) t[k] = texRow[size_t(dr.clamp.x0) * 4 + 3];
  for (; k < hi; ++k) t[k] = texRow[size_t(sc.ixmin + k) * 4 + 3];
  for (; k < sc.texelCount; ++k) t[k] = texRow[size_t(dr.clamp.x1) * 4 + 3];
  // Only the columns whose texel pair holds some alpha can erase anything: the rest are zero,
  // found from the texels (a brush's clear corners) rather than filtered.
  int first = 0, last = sc.texelCount - 1;
  while (first <= last && t[first] == 0) ++first;
  while (last >= first && t[last] == 0) --last;
  const int32_t* ix = sc.ix.data();
  size_t a = 0, b = 0;
  if (first <= last) {
    auto at = [&](auto before) { return size_t(std::partition_point(ix, ix + n, before) - ix); };
    a = sc.rising ? at([&](int v) { return v < first - 1; }) : at([&](int v) { return v > last; });
    b = sc.rising ? at([&](int v) { return v <= last; }) : at([&](int v) { return v >= first - 1; });
  }
  const size_t j0 = a & ~size_t(7);  // the shuffled pass goes by groups of eight
  if (a < b) {
    if (rows::filterAlphaAcrossShuffledAvx2 && rows::hasAvx2())
      rows::filterAlphaAcrossShuffledAvx2(t, ix + j0, sc.weights.data() + j0, sc.starts.data() + j0 / 8,
                                          sc.masks.data() + j0 / 8 * 32, int(b - j0), h + j0);
    else
      rows::filterAlphaAcross(t, ix + j0, sc.weights.data() + j0, int(b - j0), h + j0);
  } else {
    a = b = 0;
  }
  // The down pass reads both rows over either's columns.
  std::fill(h, h + (a < b ? j0 : 0), uint16_t(0));
  std::fill(h + (a < b ? b : 0), h + n, uint16_t(0));
  out.first = a;
  out.last = b;
}

// Texel row ty across in four channels. Only the columns whose texel pair holds some alpha are
// filtered (a puff's clear corners cost nothing), the rest hold zero.
void filterRgbaAcross(const Draw& dr, ScaledScratch& sc, int ty, FilteredRow& out) {
  const size_t n = sc.wx.size();
  const size_t rowOffset = size_t(ty) * size_t(dr.tex->width) * 4;
  const uint8_t* texRow = dr.tex->pixels.data() + rowOffset;
  const uint8_t* pmRow = sc.premultiplied ? sc.premultiplied + rowOffset : nullptr;
  out.y = ty;
  out.h.resize(n * 4 + 8);
  uint16_t* h = out.h.data();
  // Columns [a, b): those whose pair, clamped to the source rectangle, reaches a texel with alpha.
  size_t a = 0, b = 0;
  const std::pair<int, int> span = sc.clear->others(*dr.tex, ty);
  const int left = span.first, right = span.second;
  if (left <= right) {
    const int w = dr.clamp.x1 - dr.clamp.x0 + 1;
    const size_t before = size_t(sc.upperBelow[size_t(std::clamp(left - dr.clamp.x0, 0, w))]);
    const size_t upTo = size_t(sc.lowerBelow[size_t(std::clamp(right - dr.clamp.x0 + 1, 0, w))]);
    a = sc.rising ? before : n - upTo;
    b = sc.rising ? upTo : n - before;
  }
  if (a >= b) a = b = 0;
  // What an earlier row left outside [a, b) goes back to zero.
  if (out.dirty0 < std::min(out.dirty1, a))
    std::fill(h + out.dirty0 * 4, h + std::min(out.dirty1, a) * 4, uint16_t(0));
  if (std::max(out.dirty0, b) < out.dirty1)
    std::fill(h + std::max(out.dirty0, b) * 4, h + out.dirty1 * 4, uint16_t(0));
  out.dirty0 = a;
  out.dirty1 = b;
  out.first = out.last = 0;
  if (a >= b) return;

  // The columns whose pair lies inside the source rectangle, [c0, c1), take the wide pass; those
  // crossing its edge clamp the pair.
  const size_t c0 = std::max(a, sc.inside0), c1 = std::min(b, sc.inside1);
  bool edges = true;
  if (pmRow) {
    // In whole groups of four where the source rectangle allows: the columns added lie outside
    // [a, b), so they filter to the zero they hold.
    const size_t want = (c1 - std::min(c0, c1) + 3) & ~size_t(3);
    const size_t k1 = std::min(sc.inside1, c0 + want), k0 = std::max(sc.inside0, k1 - std::min(k1, want));
    if (c0 < c1) acrossRgba<false>(pmRow, sc.texel.data(), sc, k0, k1, h);
  } else if (sc.rowFirst) {
    // Enlarging a larger picture: each texel of the stretch used premultiplied once, as the
    // general path's q = round(c · a / 255), edges clamped.
    sc.texels.resize(size_t(sc.texelCount) * 4 + 16);
    uint8_t* t = sc.texels.data();
    const int k0 = std::min(sc.ix[a], sc.ix[b - 1]), k1 = std::max(sc.ix[a], sc.ix[b - 1]) + 2;
    for (int k = k0; k < k1; ++k)
      premultiplyTexels(texRow + size_t(std::clamp(sc.ixmin + k, dr.clamp.x0, dr.clamp.x1)) * 4,
                        t + size_t(k) * 4, 1);
    acrossRgba<false>(t, sc.ix.data(), sc, a, b, h);
    edges = false;
  } else if (c0 < c1) {
    // Shrinking: most texels are never read, so the ones read are premultiplied as they are.
    acrossRgba<true>(texRow, sc.texel.data(), sc, c0, c1, h);
  }
  if (edges) {
    for (size_t j = a; j < b; ++j) {
      if (j == c0 && c0 < c1) j = c1;
      if (j >= b) break;
      const int ix = sc.texel[j];
      const uint8_t* p0 = texRow + size_t(std::clamp(ix, dr.clamp.x0, dr.clamp.x1)) * 4;
      const uint8_t* p1 = texRow + size_t(std::clamp(ix + 1, dr.clamp.x0, dr.clamp.x1)) * 4;
      const uint32_t w = sc.wx[j];
      for (size_t c = 0; c < 4; ++c) {
        const uint32_t q0 = c < 3 ? div255(uint32_t(p0[c]) * p0[3]) : p0[3];
        const uint32_t q1 = c < 3 ? div255(uint32_t(p1[c]) * p1[3]) : p1[3];
        h[j * 4 + c] = uint16_t((256 - w) * q0 + w * q1);
      }
    }
  }
  // Premultiplied colour never exceeds alpha, so the alpha alone says whether a column shows.
  size_t first = a, last = b;
#if defined(__SSE2__)
  // Two columns a step: every value at most faint − 1.
  const __m128i most = _mm_set1_epi16(short(sc.faint - 1)), zero = _mm_setzero_si128();
  auto faintPair = [&](size_t j) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + j * 4));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, most), zero)) == 0xFFFF;
  };
  while (first + 2 <= last && faintPair(first)) first += 2;
  while (last >= first + 2 && faintPair(last - 2)) last -= 2;
#endif
  while (first < last && h[first * 4 + 3] < sc.faint) ++first;
  while (last > first && h[(last - 1) * 4 + 3] < sc.faint) --last;
  if (first < last) {
    out.first = first;
    out.last = last;
  }
}

// The 16.16 texel column of row py's first pixel centre, as the general path works it out.
int64_t rowStartU(const Draw& dr, int py) { return fixed(dr.m.a * 0.5 + dr.m.c * (py + 0.5) + dr.m.tx); }

// Whether every pixel row of the draw maps to one texel row and starts at the same texel column,
// as the scaled path takes it: no turn or shear, or one too slight to move a 16.16 coordinate (a
// button that turned back to rest by a ten-thousandth of a degree). The column moves one way down
// the rows, so the first and last rows tell.
bool upright(const Draw& dr) {
  if (dr.m.b == 0 && dr.m.c == 0) return true;
  return fixed(dr.m.b) == 0 && rowStartU(dr, dr.py0) == rowStartU(dr, dr.py1 - 1);
}

template <ScaledBlend Kind>
void rasterizeScaled(const Draw& dr) {
  constexpr bool kAlphaOnly = Kind == ScaledBlend::Erase;
  const int64_t du = fixed(dr.m.a);
  // The same expression as the general path, so every row rounds alike.
  const int64_t urow = rowStartU(dr, dr.py0);
  int64_t p0 = dr.cx0, p1 = dr.cx1;
  limitSpan(urow, du, dr.ulo, dr.uhi, p0, p1);
  if (p0 >= p1) return;
  const size_t n = size_t(p1 - p0);

  ScaledScratch& sc = dr.caches->scaled;
  sc.ix.resize(n);
  sc.wx.resize(n);
  sc.weights.resize(n);
  int ixmin = INT32_MAX, ixmax = INT32_MIN;
  for (size_t j = 0; j < n; ++j) {
    const int64_t us = urow + (p0 + int64_t(j)) * du - kHalf;
    sc.ix[j] = int(us >> 16);
    sc.wx[j] = uint16_t(uint32_t(us >> 8) & 255);
    sc.weights[j] = uint32_t(sc.wx[j]) << 16 | (256u - sc.wx[j]);
    ixmin = std::min(ixmin, sc.ix[j]);
    ixmax = std::max(ixmax, sc.ix[j]);
  }
  sc.texel.resize(n);
  for (size_t j = 0; j < n; ++j) {
    sc.texel[j] = sc.ix[j];
    sc.ix[j] -= ixmin;
  }
  sc.ixmin = ixmin;
  sc.rising = sc.ix[n - 1] >= sc.ix[0];
  sc.texelCount = ixmax - ixmin + 2;
  sc.rowFirst = size_t(sc.texelCount) <= n;
  // ix runs one way across the row, so the columns inside form one stretch.
  auto inside = [&](size_t j) {
    return ixmin + sc.ix[j] >= dr.clamp.x0 && ixmin + sc.ix[j] + 1 <= dr.clamp.x1;
  };
  sc.inside0 = 0;
  while (sc.inside0 < n && !inside(sc.inside0)) ++sc.inside0;
  sc.inside1 = n;  // found from the far end: most columns lie inside
  while (sc.inside1 > sc.inside0 && !inside(sc.inside1 - 1)) --sc.inside1;
  for (FilteredRow& r : sc.rows) {
    r.y = -1;
    r.dirty0 = 0;  // left by an earlier draw
    r.dirty1 = n;
  }
  sc.premultiplied = kAlphaOnly ? nullptr : dr.caches->premultiplied.of(*dr.tex);
  sc.clear = kAlphaOnly ? nullptr : &dr.caches->clearRows.of(*dr.tex);
  if (!kAlphaOnly) {
    const int w = dr.clamp.x1 - dr.clamp.x0 + 1;
    sc.upperBelow.assign(size_t(w) + 1, 0);
    sc.lowerBelow.assign(size_t(w) + 1, 0);
    for (size_t j = 0; j < n; ++j) {
      ++sc.upperBelow[size_t(std::clamp(sc.texel[j] + 1, dr.clamp.x0, dr.clamp.x1) - dr.clamp.x0 + 1)];
      ++sc.lowerBelow[size_t(std::clamp(sc.texel[j], dr.clamp.x0, dr.clamp.x1) - dr.clamp.x0 + 1)];
    }
    for (size_t i = 1; i <= size_t(w); ++i) {
      sc.upperBelow[i] += sc.upperBelow[i - 1];
      sc.lowerBelow[i] += sc.lowerBelow[i - 1];
    }
  }
  sc.faint = uint16_t(256 * (127 / std::max<uint32_t>(dr.mod.opacity, 1)) + 128);
  if (Kind != ScaledBlend::Normal) sc.src.resize(n);
  if (kAlphaOnly) {
    sc.starts.resize(n / 8 + 1);
    sc.masks.resize((n / 8 + 1) * 32);
    rows::planAlphaAcross(sc.ix.data(), int(n), sc.starts.data(), sc.masks.data());
  }

  // A texel row filtered across, from the two kept (rows are met in order, so two suffice).
  auto across = [&](int ty, int keep) -> const FilteredRow& {
    for (FilteredRow& r : sc.rows)
      if (r.y == ty) return r;
    FilteredRow& r = sc.rows[0].y != keep ? sc.rows[0] : sc.rows[1];
    if constexpr (kAlphaOnly)
      filterAlphaAcross(dr, sc, ty, r);
    else
      filterRgbaAcross(dr, sc, ty, r);
    return r;
  };

  for (int py = dr.py0; py < dr.py1; ++py) {
    const double cy = py + 0.5;
    const int64_t vrow = fixed(dr.m.b * 0.5 + dr.m.d * cy + dr.m.ty);
    if (vrow < dr.vlo || vrow >= dr.vhi) continue;
    const int64_t vs = vrow - kHalf;
    const int iy = int(vs >> 16);
    const uint32_t wy = uint32_t(vs >> 8) & 255;
    const int y0 = std::clamp(iy, dr.clamp.y0, dr.clamp.y1);
    const int y1 = wy ? std::clamp(iy + 1, dr.clamp.y0, dr.clamp.y1) : y0;  // weight 0: not read
    const FilteredRow& r0 = across(y0, y1);
    const FilteredRow& r1 = across(y1, y0);
    // Either row's columns, or the other's alone when one shows nothing.
    const bool none0 = r0.first >= r0.last, none1 = r1.first >= r1.last;
    if (none0 && none1) continue;
    const size_t first = none0 ? r1.first : none1 ? r0.first : std::min(r0.first, r1.first);
    const size_t last = none0 ? r1.last : none1 ? r0.last : std::max(r0.last, r1.last);
    const size_t count = last - first;
    uint8_t* d = dr.dst->pixels.data() + (size_t(py) * size_t(dr.dst->width) + size_t(p0) + first) * 4;
    if (kAlphaOnly && !dr.mod.on) {  // filtered down and erased with in one pass
      rows::eraseFilteredAlpha(d, r0.h.data() + first, r1.h.data() + first, wy, int(count));
      continue;
    }
    if constexpr (Kind == ScaledBlend::Normal) {  // filtered down, faded, tinted and blended in one pass
      rows::blendNormalFilteredDown(d, r0.h.data() + first * 4, r1.h.data() + first * 4, wy, int(count),
                                    dr.mod.opacity, dr.mod.tint);
      continue;
    }
    if constexpr (Kind == ScaledBlend::Additive) {  // the same for particles, added
      rows::blendAdditiveFilteredDown(d, r0.h.data() + first * 4, r1.h.data() + first * 4, wy, int(count),
                                      dr.mod.opacity, dr.mod.tint);
      continue;
    }
    uint32_t* s = sc.src.data() + first;
    if constexpr (kAlphaOnly) {
      const uint16_t *h0 = r0.h.data() + first, *h1 = r1.h.data() + first;
      for (size_t j = 0; j < count; ++j) s[j] = (((256 - wy) * h0[j] + wy * h1[j] + 32768) >> 16) << 24;
    } else {
      rows::filterDown(r0.h.data() + first * 4, r1.h.data() + first * 4, wy, int(count * 4),
                       reinterpret_cast<uint8_t*>(s));
    }
    if (dr.mod.on && dr.mod.tint[0] == 255 && dr.mod.tint[1] == 255 && dr.mod.tint[2] == 255) {
      rows::scaleByOpacity(reinterpret_cast<uint8_t*>(s), int(count), dr.mod.opacity);
    } else if (dr.mod.on) {
      rows::tintByOpacity(reinterpret_cast<uint8_t*>(s), int(count), dr.mod.opacity, dr.mod.tint);
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(s);
    if constexpr (Kind == ScaledBlend::Additive)
      rows::blendAdditivePremultiplied(d, bytes, int(count));
    else
      rows::eraseAlpha(d, bytes, int(count));
  }
}

// Pictures at integer offsets (mirrored either way or not) go to the row kernels straight from
// the texture, which beats filtering them.
bool copiesTexels(const Draw& dr) {
  if (std::llabs(fixed(dr.m.a)) != kOne || std::llabs(fixed(dr.m.d)) != kOne) return false;
  const int64_t u = fixed(dr.m.a * 0.5 + dr.m.c * 0.5 + dr.m.tx);
  const int64_t v = fixed(dr.m.b * 0.5 + dr.m.d * (dr.py0 + 0.5) + dr.m.ty);
  return ((u - kHalf) & 0xFFFF) == 0 && ((v - kHalf) & 0xFFFF) == 0;
}

// A picture drawn turned, whole, with clear edges: premultiplied once with a clear ring for the
// AVX2 kernel to read, every row whole (none: turnedCopy).
raster::PaddedTexels paddedCopy(const Draw& dr) {
  if ((dr.m.b == 0 && dr.m.c == 0) || !rows::blendTurnedAvx2 || !rows::hasAvx2()) return {};
  const Image& tex = *dr.tex;
  // The source rectangle must be the picture itself: every pixel drawn then maps inside the ring.
  if (dr.ulo != 0 || dr.vlo != 0 || dr.uhi != int64_t(tex.width) * kOne ||
      dr.vhi != int64_t(tex.height) * kOne)
    return {};
  const raster::PaddedTexels small = dr.caches->paddedSmall.of(tex);
  return small.texels ? small : dr.caches->padded.of(tex);
}

// A picture drawn turned, premultiplied once for the AVX2 kernel to read (null: it premultiplies
// the texels it reads itself).
const uint8_t* turnedCopy(const Draw& dr) {
  if ((dr.m.b == 0 && dr.m.c == 0) || !rows::blendTurnedAvx2 || !rows::hasAvx2()) return nullptr;
  if (const uint8_t* small = dr.caches->premultiplied.of(*dr.tex)) return small;
  return dr.caches->turned.of(*dr.tex);
}

// A turned draw reads a kept copy where its op can (the SIMD ones); the plain op, where there is
// none, samples the picture itself.
template <typename Op>
void readKeptCopy(Op& op, const Draw& dr) {
  if constexpr (requires { op.padded; }) {
    op.padded = paddedCopy(dr);
    if (!op.padded.texels) op.premultiplied = turnedCopy(dr);
  }
}

#if defined(VEL_HAVE_MODULATED_OP)
// Tinted pictures and particles: turned ones from a kept copy.
template <bool Additive>
void rasterizeModulated(const Draw& dr) {
  ModulatedOpSse<Additive> op(dr.mod);
  readKeptCopy(op, dr);
  rasterize(dr, op);
}
#endif

}  // namespace

Renderer& Renderer::getInstance() { return RenderState::get().renderer; }

Renderer::Renderer() : _caches(std::make_unique<RasterCaches>()) {}

Renderer::~Renderer() = default;

void Renderer::pushTarget(Image* target, const AffineTransform& worldToPixels) {
  _targets.push_back({target, worldToPixels, false, {}});
}

void Renderer::pushTextureTarget(Image* target, const AffineTransform& worldToPixels) {
  pushTarget(target, worldToPixels);
  if (!_targetBackend || !target || target->empty()) return;
  _targets.back().onGpu = true;
  _held.try_emplace(target, false);
}

void Renderer::popTarget() {
  if (_targets.empty()) return;
  if (_targets.back().onGpu) handOver(_targets.back());
  _targets.pop_back();
}

void Renderer::handOver(Target& target) {
  if (target.pending.empty()) return;
  _targetBackend->drawIntoTarget(*target.image, target.pending, target.worldToPixels);
  target.pending.clear();
  _held[target.image] = true;
}

void Renderer::setTargetBackend(FrameBackend* backend) {
  if (backend == _targetBackend) return;
  // Whatever is still being drawn into goes to the backend that took it.
  for (Target& t : _targets)
    if (t.onGpu) {
      handOver(t);
      t.onGpu = backend != nullptr;
    }
  for (auto& [picture, newer] : _held) {
    bringDown(*picture);
    _targetBackend->releaseTarget(*picture);
  }
  _held.clear();
  _targetBackend = backend;
  for (Target& t : _targets)
    if (t.onGpu) _held.try_emplace(t.image, false);
}

bool Renderer::bringDown(const Image& picture) {
  auto it = _held.find(&picture);
  if (it == _held.end() || !it->second) return true;
  it->second = false;
  // The backend's copy and these pixels agree again, whatever comes of the read.
  Image& pixels = const_cast<Image&>(picture);
  if (_targetBackend->readTarget(pixels)) return true;
  logError("the GPU's copy of a %d x %d render texture cannot be read back; its former pixels stay",
           picture.width, picture.height);
  return false;
}

void Renderer::bringDownAll() {
  for (auto& [picture, newer] : _held) bringDown(*picture);
}

void Renderer::forgetTarget(const Image& picture) {
  if (_held.erase(&picture) && _targetBackend) _targetBackend->releaseTarget(picture);
}

std::vector<DrawCommand>* Renderer::recordingFor(Image& target) {
  if (_recording && &target == _recordTarget) return _recording;
  if (_targets.back().onGpu) return &_targets.back().pending;
  return nullptr;
}

Image* Renderer::currentTarget() const { return _targets.empty() ? nullptr : _targets.back().image; }

const AffineTransform& Renderer::worldToPixels() const {
  static const AffineTransform identity;
  return _targets.empty() ? identity : _targets.back().worldToPixels;
}

AffineTransform Renderer::worldToPixelsFor(int w, int h, float ww, float wh) {
  float sx = ww > 0 ? float(w) / ww : 1.f;
  float sy = wh > 0 ? float(h) / wh : 1.f;
  return {sx, 0, 0, -sy, 0, float(h)};
}

void Renderer::pushClip(const Rect& r) { _clips.push_back(r); }

void Renderer::popClip() {
  if (!_clips.empty()) _clips.pop_back();
}

void Renderer::clearTarget(Color4B color) {
  if (Image* t = currentTarget()) clearTarget(color, {0, 0, t->width, t->height});
}

void Renderer::clearTarget(Color4B color, const PixelBox& box) {
  Image* t = currentTarget();
  if (!t || t->empty() || t->pixels.size() != size_t(t->width) * size_t(t->height) * 4) return;
  const PixelBox b = box.intersect({0, 0, t->width, t->height});
  if (b.empty()) return;
  if (Target& top = _targets.back(); top.onGpu) {
    handOver(top);
    _targetBackend->clearTarget(*t, color, b);
    _held[t] = true;
    return;
  }
  t->markChanged();
  // One row filled, then copied down.
  const uint8_t px4[4] = {color.r, color.g, color.b, color.a};
  const size_t stride = size_t(t->width) * 4, rowBytes = size_t(b.x1 - b.x0) * 4;
  uint8_t* first = t->pixels.data() + size_t(b.y0) * stride + size_t(b.x0) * 4;
  for (size_t i = 0; i < rowBytes; i += 4) std::memcpy(first + i, px4, 4);
  for (int y = b.y0 + 1; y < b.y1; ++y) std::memcpy(first + size_t(y - b.y0) * stride, first, rowBytes);
}

bool Renderer::coversOpaquely(const DrawCommand& c, const PixelBox& box,
                              const AffineTransform& worldToPixels) {
  if (!c.texture || c.stamp != c.texture->stamp()) return false;
  if (c.opacity != 255 || !(c.mask == ColorMask::all()) || c.clip.intersect(box) != box) return false;
  if (!(c.blend == BlendFunc::alphaBlend() || c.blend == BlendFunc::disable())) return false;
  const AffineTransform q = worldToPixels * c.quadToWorld;
  if (q.b != 0 || q.c != 0) return false;
  // Every pixel centre of the box must fall inside the quad (so inside the source rectangle).
  const float k = c.texture->density > 0.f ? c.texture->density : 1.f;
  const float w = c.src.size.width / k, h = c.src.size.height / k;
  const float xa = q.tx, xb = q.a * w + q.tx, ya = q.ty, yb = q.d * h + q.ty;
  const float slack = 0.25f;
  // The picture's alphas last: a render texture changed since it was last asked is read whole.
  return std::min(xa, xb) <= float(box.x0) + slack && std::max(xa, xb) >= float(box.x1) - slack &&
         std::min(ya, yb) <= float(box.y0) + slack && std::max(ya, yb) >= float(box.y1) - slack &&
         c.texture->opaque();
}

size_t Renderer::lastOpaqueCover(const std::vector<DrawCommand>& commands, const PixelBox& box,
                                 const AffineTransform& worldToPixels) {
  for (size_t i = commands.size(); i-- > 0;) {
    // Cheap tests first: most commands are small or see-through.
    if (commands[i].bounds.intersect(box) != box) continue;
    if (coversOpaquely(commands[i], box, worldToPixels)) return i;
  }
  return commands.size();
}

PixelBox Renderer::clipBox(const Image& target) const {
  PixelBox box{0, 0, target.width, target.height};
  for (const Rect& clip : _clips) {
    const Rect r = worldToPixels().applyRect(clip);
    auto edge = [](float v, int limit) {
      return int(std::clamp(std::ceil(double(v) - 0.5), 0.0, double(limit)));
    };
    box = box.intersect({edge(r.getMinX(), target.width), edge(r.getMinY(), target.height),
                         edge(r.getMaxX(), target.width), edge(r.getMaxY(), target.height)});
  }
  return box;
}

namespace {

// The geometry of a draw: the mapping back into the texture and the pixels it may touch, within
// `clip`. False when it draws nothing.
bool layOut(Draw& dr, const Image& texture, Image& target, const AffineTransform& worldToPixels,
            const Rect& src, const AffineTransform& quadToWorld, const PixelBox& clip) {
  if (target.empty() || texture.empty()) return false;
  if (texture.pixels.size() != size_t(texture.width) * size_t(texture.height) * 4 ||
      target.pixels.size() != size_t(target.width) * size_t(target.height) * 4)
    return false;
  if (!(src.size.width > 0.f) || !(src.size.height > 0.f)) return false;
  dr.tex = &texture;
  dr.dst = &target;
  dr.clamp = {std::max(0, int(std::floor(src.origin.x))),
              std::min(texture.width, int(std::ceil(src.origin.x + src.size.width))) - 1,
              std::max(0, int(std::floor(src.origin.y))),
              std::min(texture.height, int(std::ceil(src.origin.y + src.size.height))) - 1};
  if (dr.clamp.x1 < dr.clamp.x0 || dr.clamp.y1 < dr.clamp.y0) return false;

  // quad -> pixels, and quad -> texels (texture rows run down, quad y runs up).
  const Affine64 quadToPixels = Affine64(worldToPixels) * Affine64(quadToWorld);
  const double det = quadToPixels.det();
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  // A picture of density k holds k texels per point: the quad is src.size / k points.
  const double k = texture.density > 0.f ? double(texture.density) : 1.0;
  const Affine64 quadToTexels(k, 0, 0, -k, src.origin.x, double(src.origin.y) + src.size.height);
  dr.m = quadToTexels * quadToPixels.inverse();
  // A quad so thin that one pixel spans a million texels shows nothing; this also keeps the
  // 16.16 arithmetic far from overflow.
  constexpr double kMaxStep = double(1 << 20), kMaxOffset = double(1 << 30);
  if (!(std::fabs(dr.m.a) < kMaxStep && std::fabs(dr.m.b) < kMaxStep && std::fabs(dr.m.c) < kMaxStep &&
        std::fabs(dr.m.d) < kMaxStep && std::fabs(dr.m.tx) < kMaxOffset && std::fabs(dr.m.ty) < kMaxOffset))
    return false;
  dr.ulo = fixed(src.origin.x);
  dr.uhi = fixed(double(src.origin.x) + src.size.width);
  dr.vlo = fixed(src.origin.y);
  dr.vhi = fixed(double(src.origin.y) + src.size.height);

  // Pixel bounds: the quad's box, the target, then the clip.
  const double w = src.size.width / k, h = src.size.height / k;
  const double xs[4] = {quadToPixels.tx, quadToPixels.a * w + quadToPixels.tx,
                        quadToPixels.c * h + quadToPixels.tx,
                        quadToPixels.a * w + quadToPixels.c * h + quadToPixels.tx};
  const double ys[4] = {quadToPixels.ty, quadToPixels.b * w + quadToPixels.ty,
                        quadToPixels.d * h + quadToPixels.ty,
                        quadToPixels.b * w + quadToPixels.d * h + quadToPixels.ty};
  double x0 = std::max(0.0, std::floor(*std::min_element(xs, xs + 4)));
  double x1 = std::min(double(target.width), std::ceil(*std::max_element(xs, xs + 4)));
  double y0 = std::max(0.0, std::floor(*std::min_element(ys, ys + 4)));
  double y1 = std::min(double(target.height), std::ceil(*std::max_element(ys, ys + 4)));
  x0 = std::max(x0, double(clip.x0));
  x1 = std::min(x1, double(clip.x1));
  y0 = std::max(y0, double(clip.y0));
  y1 = std::min(y1, double(clip.y1));
  if (!(x0 < x1) || !(y0 < y1)) return false;
  dr.cx0 = int64_t(x0);
  dr.cx1 = int64_t(x1);
  dr.py0 = int(y0);
  dr.py1 = int(y1);
  return true;
}

bool drawsNothing(BlendFunc blend, ColorMask mask, uint8_t opacity) {
  if (mask == ColorMask{false, false, false, false}) return true;
  // A fully transparent source leaves the target alone under every blend the game uses.
  const bool keepsDstAtZeroAlpha =
      (blend.src == BlendFactor::SrcAlpha || blend.src == BlendFactor::Zero) &&
      (blend.dst == BlendFactor::OneMinusSrcAlpha || blend.dst == BlendFactor::One);
  return opacity == 0 && keepsDstAtZeroAlpha;
}

}  // namespace

bool Renderer::changesNothing(BlendFunc blend, ColorMask mask, uint8_t opacity) {
  return drawsNothing(blend, mask, opacity);
}

void Renderer::drawTexture(const Image& texture, const Rect& src, const AffineTransform& quadToWorld,
                           uint8_t opacity, Color3B color, BlendFunc blend) {
  Image* target = currentTarget();
  if (!target) return;
  if (std::vector<DrawCommand>* into = recordingFor(*target)) {
    record(*into, *target, &texture, {}, src, quadToWorld, opacity, color, blend);
    return;
  }
  if (!_held.empty()) bringDown(texture);
  drawWithin(*target, texture, src, quadToWorld, opacity, color, blend, _mask, clipBox(*target));
}

void Renderer::record(std::vector<DrawCommand>& into, Image& target, const Image* texture, Color4B fill,
                      const Rect& src, const AffineTransform& quadToWorld, uint8_t opacity, Color3B color,
                      BlendFunc blend) {
  DrawCommand c;
  c.texture = texture;
  c.stamp = texture ? texture->stamp() : 0;
  c.fill = fill;
  c.src = src;
  c.quadToWorld = quadToWorld;
  c.opacity = opacity;
  c.color = color;
  c.blend = blend;
  c.mask = _mask;
  c.clip = clipBox(target);
  if (!drawsNothing(blend, _mask, opacity)) {
    static const Image one(1, 1);
    Draw dr{};
    if (layOut(dr, texture ? *texture : one, target, worldToPixels(), src, quadToWorld, c.clip))
      c.bounds = {int(dr.cx0), dr.py0, int(dr.cx1), dr.py1};
  }
  into.push_back(c);
}

void Renderer::startRecording(std::vector<DrawCommand>& into) {
  into.clear();
  _recording = &into;
  _recordTarget = currentTarget();
}

void Renderer::stopRecording() {
  _recording = nullptr;
  _recordTarget = nullptr;
}

std::vector<Renderer::Band> Renderer::bandsUnderOpaqueRows(const std::vector<DrawCommand>& commands,
                                                           size_t start, const PixelBox& within,
                                                           const Image& frame,
                                                           const AffineTransform& worldToPixels) {
  if (within.empty()) return {};
  Image& target = const_cast<Image&>(frame);  // only its size is read
  const int rows = within.y1 - within.y0;
  std::vector<size_t>& from = _caches->bandStarts;
  from.assign(size_t(rows), start);
  bool any = false;
  for (size_t i = start + 1; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    // Cheap tests first: most commands are narrow or see-through.
    if (c.bounds.x0 > within.x0 || c.bounds.x1 < within.x1 || c.bounds.y1 <= within.y0 ||
        c.bounds.y0 >= within.y1)
      continue;
    if (!c.texture || c.stamp != c.texture->stamp() || c.opacity != 255 || !(c.mask == ColorMask::all()))
      continue;
    if (!(c.blend == BlendFunc::alphaBlend() || c.blend == BlendFunc::disable())) continue;
    Draw dr{};
    if (!layOut(dr, *c.texture, target, worldToPixels, c.src, c.quadToWorld, c.clip.intersect(within)))
      continue;
    const int64_t du = fixed(dr.m.a);
    if (dr.m.b != 0 || dr.m.c != 0 || std::llabs(du) != kOne || std::llabs(fixed(dr.m.d)) != kOne) continue;
    // Every column of `within`, on a texel centre inside the source rectangle (as rasterize maps it).
    const int64_t urow = fixed(dr.m.a * 0.5 + dr.m.c * 0.5 + dr.m.tx);
    int64_t p0 = within.x0, p1 = within.x1;
    limitSpan(urow, du, dr.ulo, dr.uhi, p0, p1);
    if (p0 != within.x0 || p1 != within.x1 || dr.cx0 > within.x0 || dr.cx1 < within.x1) continue;
    const int64_t u = urow + p0 * du;
    if (((u - kHalf) & 0xFFFF) != 0) continue;
    const int64_t tx0 = (u - kHalf) >> 16, n = p1 - p0;
    const int64_t lo = du > 0 ? tx0 : tx0 - (n - 1), hi = du > 0 ? tx0 + (n - 1) : tx0;
    if (lo < dr.clamp.x0 || hi > dr.clamp.x1) continue;
    OpaqueRows& opaque = _caches->opaqueRows.of(*c.texture);
    for (int py = std::max(dr.py0, within.y0); py < std::min(dr.py1, within.y1); ++py) {
      const double cy = py + 0.5;
      const int64_t v = fixed(dr.m.b * 0.5 + dr.m.d * cy + dr.m.ty);
      if (v < dr.vlo || v >= dr.vhi || ((v - kHalf) & 0xFFFF) != 0) continue;
      const int ty = int((v - kHalf) >> 16);
      if (ty < dr.clamp.y0 || ty > dr.clamp.y1) continue;
      if (opaque.all(*c.texture, ty, int(lo), int(hi))) {
        from[size_t(py - within.y0)] = i;
        any = true;
      }
    }
  }
  if (!any) return {{start, within}};
  constexpr int kThinnest = 16;
  std::vector<Band> bands;
  for (int y = 0; y < rows;) {
    int end = y + 1;
    while (end < rows && from[size_t(end)] == from[size_t(y)]) ++end;
    const Band b{from[size_t(y)], {within.x0, within.y0 + y, within.x1, within.y0 + end}};
    Band* last = bands.empty() ? nullptr : &bands.back();
    if (last && (b.start == last->start || end - y < kThinnest || last->box.y1 - last->box.y0 < kThinnest)) {
      last->box.y1 = b.box.y1;
      last->start = std::min(last->start, b.start);
    } else {
      bands.push_back(b);
    }
    y = end;
  }
  return bands;
}

void Renderer::replay(const std::vector<DrawCommand>& commands, const PixelBox& within) {
  Image* target = currentTarget();
  if (!target || within.empty()) return;
  const size_t cover = lastOpaqueCover(commands, within, worldToPixels());
  replayFrom(commands, within, cover < commands.size() ? cover : 0);
}

void Renderer::replayFrom(const std::vector<DrawCommand>& commands, const PixelBox& within, size_t first) {
  Image* target = currentTarget();
  if (!target || within.empty()) return;
  const ColorMask mask = _mask;
  for (const Band& band : bandsUnderOpaqueRows(commands, first, within, *target, worldToPixels()))
    drawCommands(commands, band.start, band.box);
  _mask = mask;
}

void Renderer::drawCommands(const std::vector<DrawCommand>& commands, size_t start, const PixelBox& within) {
  Image* target = currentTarget();
  for (size_t i = start; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    if (c.bounds.intersect(within).empty()) continue;
    const PixelBox clip = c.clip.intersect(within);
    if (c.texture) {
      drawWithin(*target, *c.texture, c.src, c.quadToWorld, c.opacity, c.color, c.blend, c.mask, clip);
    } else {
      const Image one(1, 1, c.fill);
      drawWithin(*target, one, c.src, c.quadToWorld, c.opacity, c.color, c.blend, c.mask, clip);
    }
  }
}

void Renderer::drawWithin(Image& targetImage, const Image& texture, const Rect& src,
                          const AffineTransform& quadToWorld, uint8_t opacity, Color3B color, BlendFunc blend,
                          ColorMask mask, const PixelBox& clip) {
  if (drawsNothing(blend, mask, opacity)) return;
  Draw dr{};
  if (!layOut(dr, texture, targetImage, worldToPixels(), src, quadToWorld, clip)) return;
  Image* target = &targetImage;
  target->markChanged();
  dr.caches = _caches.get();

  dr.mod.on = opacity != 255 || color != Color3B::white();
  dr.mod.opacity = opacity;
  dr.mod.tint[0] = color.r;
  dr.mod.tint[1] = color.g;
  dr.mod.tint[2] = color.b;

  const bool all = mask == ColorMask::all();
  const bool constant = texture.width == 1 && texture.height == 1;
  const bool fast = _fastPaths && !dr.mod.on;
  // Fading pictures (white tint, opacity below 255) have fast paths of their own.
  const bool fastFade = _fastPaths && dr.mod.on && color == Color3B::white();
  // No turn or shear: the scaled path, whatever the opacity and tint.
  const bool scaled = _fastPaths && !constant && upright(dr) && !copiesTexels(dr);
  if (scaled && blend == BlendFunc::alphaBlend() && all) {
    rasterizeScaled<ScaledBlend::Normal>(dr);
  } else if (scaled && blend == BlendFunc::additive() && all) {
    rasterizeScaled<ScaledBlend::Additive>(dr);
  } else if (scaled && blend == BlendFunc{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha} &&
             mask == ColorMask::alphaOnly()) {
    rasterizeScaled<ScaledBlend::Erase>(dr);
  } else if (blend == BlendFunc::alphaBlend() && all) {
    // An opaque picture's rows are copied (the check is made once per picture content).
    dr.kernel = fast && copiesTexels(dr) && texture.opaque() ? rows::copyOpaque
                : fast                                       ? rows::blendNormal
                                                             : nullptr;
    dr.opacityKernel = fastFade ? rows::blendNormalOpacity : nullptr;
    dr.trimClear = (dr.kernel == rows::blendNormal || dr.opacityKernel) && bigEnoughToTrim(texture);
    if (fast && !constant) {
      NormalOp op{};
      readKeptCopy(op, dr);
      rasterize(dr, op);
#if defined(VEL_HAVE_NORMAL_OPACITY_OP)
    } else if (fastFade && !constant) {
      NormalOpacityOp op{};
      op.opacity = opacity;
      readKeptCopy(op, dr);
      rasterize(dr, op);
#endif
    } else if (_fastPaths && constant) {
      Source c{};
      sample<false>(texture, kHalf, kHalf, dr.clamp, c);
      if (dr.mod.on) modulate(c, dr.mod);
      rasterize(dr, FillNormalOp{{uint8_t(c.pm[0]), uint8_t(c.pm[1]), uint8_t(c.pm[2]), uint8_t(c.a)}});
#if defined(VEL_HAVE_MODULATED_OP)
    } else if (_fastPaths && !constant) {  // tinted
      rasterizeModulated<false>(dr);
#endif
    } else {
      dispatchSampled<false>(dr, NormalBlend{}, constant);
    }
  } else if (blend == BlendFunc::additive() && all) {
    dr.kernel = fast ? rows::blendAdditive : nullptr;
    dr.trimClear = fast && bigEnoughToTrim(texture);
#if defined(VEL_HAVE_MODULATED_OP)
    if (_fastPaths && !constant)  // turned particles, faded and tinted or not
      rasterizeModulated<true>(dr);
    else
#endif
      dispatchSampled<false>(dr, AdditiveBlend{}, constant);
  } else if (blend == BlendFunc{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha} &&
             mask == ColorMask::alphaOnly()) {
    dr.kernel = fast ? rows::eraseAlpha : nullptr;
    dr.trimClear = fast && bigEnoughToTrim(texture);
    if (fast && !constant)
      rasterize(dr, EraseOp{});
    else
      dispatchSampled<false>(dr, EraseBlend{}, constant);
  } else if (px::needsStraight(blend)) {
    dispatchSampled<true>(dr, GenericBlend{blend, mask}, constant);
  } else {
    dispatchSampled<false>(dr, GenericBlend{blend, mask}, constant);
  }
}

void Renderer::fillRect(const Size& size, const AffineTransform& quadToWorld, Color4B color,
                        BlendFunc blend) {
  if (!(size.width > 0.f) || !(size.height > 0.f)) return;
  Image* target = currentTarget();
  if (!target) return;
  if (std::vector<DrawCommand>* into = recordingFor(*target)) {
    record(*into, *target, nullptr, color, Rect(0, 0, 1, 1),
           quadToWorld * AffineTransform::scale(size.width, size.height), 255, Color3B::white(), blend);
    return;
  }
  Image one(1, 1, color);
  drawTexture(one, Rect(0, 0, 1, 1), quadToWorld * AffineTransform::scale(size.width, size.height), 255,
              Color3B::white(), blend);
}

}  // namespace vel
