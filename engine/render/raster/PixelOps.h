// Per-pixel operations of the rasterizer: sample a picture at (u, v), blend into the target.
// Each gives exactly the results of px::blendGeneric for its blend and mask. Internal to
// engine/render.
#pragma once

#include <cstring>

#include "render/raster/RowKernels.h"
#include "render/raster/Sampler.h"
#include "render/raster/Simd.h"

namespace vel::raster {

// Per-pixel blend operations on a sampled source. Each matches px::blendGeneric for its blend
// and mask.
struct NormalBlend {
  void operator()(const Source& s, uint8_t* d) const {
    const uint32_t ia = 255 - s.a;
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(s.pm[c] + div255(d[c] * ia));
    d[3] = uint8_t(s.a + div255(d[3] * ia));
  }
};
struct AdditiveBlend {
  void operator()(const Source& s, uint8_t* d) const {
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(px::clamp255(s.pm[c] + d[c]));
    d[3] = uint8_t(px::clamp255(s.a + d[3]));
  }
};
struct EraseBlend {
  void operator()(const Source& s, uint8_t* d) const { d[3] = uint8_t(div255(d[3] * (255 - s.a))); }
};
struct GenericBlend {
  BlendFunc blend;
  ColorMask mask;
  void operator()(const Source& s, uint8_t* d) const { px::blendGeneric(s, d, blend, mask); }
};

// Pixel operations: sample at (u, v), then blend into d.
template <bool Straight, typename Blend>
struct SampledOp {
  Modulation mod;
  Blend blend;
  void operator()(const Image& tex, int64_t u, int64_t v, const Clamp& cl, uint8_t* d) const {
    Source s{};
    sample<Straight>(tex, u, v, cl, s);
    if (mod.on) modulate(s, mod);
    blend(s, d);
  }
};

// A one-texel picture (fillRect) is the same everywhere: sampled once.
template <typename Blend>
struct ConstantOp {
  Source src;
  Blend blend;
  void operator()(const Image&, int64_t, int64_t, const Clamp&, uint8_t* d) const { blend(src, d); }
};

// The fade curtain and colour layers: one colour, normal blend, a row at a time.
struct FillNormalOp {
  uint8_t colour[4];  // pm r, g, b and alpha
  void operator()(const Image&, int64_t, int64_t, const Clamp&, uint8_t* d) const {
    rows::fillNormalScalar(d, colour, 1);
  }
  void row(uint8_t* d, int n) const { rows::fillNormal(d, colour, n); }
};

// The erase reads only the brush's alpha.
struct EraseOp {
  static constexpr bool kInterior = true;
  void interior(const Image& tex, int64_t u, int64_t v, uint8_t* d) const {
    const int64_t us = u - kHalf, vs = v - kHalf;
    const size_t stride = size_t(tex.width) * 4;
    const uint8_t* p = tex.pixels.data() + size_t(vs >> 16) * stride + size_t(us >> 16) * 4;
    const uint32_t wx = uint32_t(us >> 8) & 255, wy = uint32_t(vs >> 8) & 255;
    const uint32_t a = ((256 - wx) * (256 - wy) * p[3] + wx * (256 - wy) * p[7] +
                        (256 - wx) * wy * p[stride + 3] + wx * wy * p[stride + 7] + 32768) >>
                       16;
    d[3] = uint8_t(div255(d[3] * (255 - a)));
  }
  void operator()(const Image& tex, int64_t u, int64_t v, const Clamp& cl, uint8_t* d) const {
    const Taps t = taps(tex, u, v, cl);
    const uint32_t a =
        (t.w00 * t.p00[3] + t.w10 * t.p10[3] + t.w01 * t.p01[3] + t.w11 * t.p11[3] + 32768) >> 16;
    d[3] = uint8_t(div255(d[3] * (255 - a)));
  }
};

// A picture whose edge texels are all clear, premultiplied with a ring of clear texels around it
// (`width` texels a row, the picture's own from (1, 1)). Clamping a tap to the edge then gives what
// the ring gives, so every pixel the picture covers has its four taps inside: a row goes to the
// kernel whole.
struct PaddedTexels {
  const uint8_t* texels = nullptr;  // null: none kept
  int width = 0;
  // The n pixels of a row from (u, v), as turnedRow; false when there is no such copy.
  bool row(int64_t u, int64_t v, int64_t du, int64_t dv, uint8_t* d, int64_t n, uint32_t opacity,
           const uint32_t tint[3], bool additive) const {
    if (!texels || n < 1) return texels != nullptr;
    rows::blendTurnedAvx2(d, texels, true, width, uint32_t(u - kHalf + kOne), uint32_t(v - kHalf + kOne),
                          uint32_t(du), uint32_t(dv), int(n), opacity, tint, additive);
    return true;
  }
};

#if defined(__SSE2__)
// The bilinear filter of four taps in SSE2, in exact float arithmetic (every partial sum is an
// integer below 2^24), four channels at once: res holds P and A as 32-bit lanes. False when all
// four taps are clear (so is the result); `opaque` when all four are opaque.
inline bool filterSse(uint64_t row0, uint64_t row1, uint32_t wx, uint32_t wy, bool& opaque, __m128i& res) {
  constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
  if (((row0 | row1) & kAlphas) == 0) return false;
  opaque = (row0 & row1 & kAlphas) == kAlphas;
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(row0)), zero);
  __m128i hi = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(row1)), zero);
  if (!opaque) {
    // q = round(c · a / 255); the alpha lane is multiplied by 255 and so kept.
    const __m128i keepAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    auto mulLo = _mm_or_si128(_mm_and_si128(alphas16(lo), colourLanes), keepAlpha);
    auto mulHi = _mm_or_si128(_mm_and_si128(alphas16(hi), colourLanes), keepAlpha);
    lo = div255x8(_mm_mullo_epi16(lo, mulLo));
    hi = div255x8(_mm_mullo_epi16(hi, mulHi));
  }
  // Across x in integers (pairs of 16-bit products), then across y in exact float: every sum is
  // an integer below 2^24, the same Σ w·q as the general path.
  const __m128i wxv = _mm_set1_epi32(int((wx << 16) | (256 - wx)));
  const __m128i x0 = _mm_madd_epi16(_mm_unpacklo_epi16(lo, _mm_srli_si128(lo, 8)), wxv);
  const __m128i x1 = _mm_madd_epi16(_mm_unpacklo_epi16(hi, _mm_srli_si128(hi, 8)), wxv);
  const __m128 sum = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(x0), _mm_set1_ps(float(256 - wy))),
                                _mm_mul_ps(_mm_cvtepi32_ps(x1), _mm_set1_ps(float(wy))));
  res = truncToInt32(_mm_add_ps(_mm_mul_ps(sum, _mm_set1_ps(1.f / 65536.f)), _mm_set1_ps(0.5f)));
  return true;
}

// The normal blend of a premultiplied source (pm, sa as 32-bit lanes) onto the target pixel:
// pm + d(1 − sa), sa + da(1 − sa).
inline void overNormal(__m128i res, uint8_t* d) {
  const __m128i zero = _mm_setzero_si128();
  uint32_t d32;
  std::memcpy(&d32, d, 4);
  const __m128i dv = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(d32)), zero), zero);
  const __m128i a = _mm_shuffle_epi32(res, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i dterm = div255x32(_mm_mullo_epi16(dv, _mm_sub_epi32(_mm_set1_epi32(255), a)));
  const __m128i out8 = _mm_packus_epi16(_mm_packs_epi32(_mm_add_epi32(res, dterm), zero), zero);
  d32 = uint32_t(_mm_cvtsi128_si32(out8));
  std::memcpy(d, &d32, 4);
}

// The four taps of a pixel handed to Op::blend as two rows of two RGBA words (texels 00 and 10,
// then 01 and 11): clamped at the source rectangle's edges, or, with all four inside, as two
// 8-byte loads.
template <typename Op>
struct TapsSse {
  static constexpr bool kInterior = true;
  void operator()(const Image& tex, int64_t u, int64_t v, const Clamp& cl, uint8_t* d) const {
    const Taps t = taps(tex, u, v, cl);
    uint32_t t00, t10, t01, t11;
    std::memcpy(&t00, t.p00, 4);
    std::memcpy(&t10, t.p10, 4);
    std::memcpy(&t01, t.p01, 4);
    std::memcpy(&t11, t.p11, 4);
    static_cast<const Op*>(this)->blend(uint64_t(t00) | uint64_t(t10) << 32,
                                        uint64_t(t01) | uint64_t(t11) << 32, t.wx, t.wy, d);
  }
  void interior(const Image& tex, int64_t u, int64_t v, uint8_t* d) const {
    const int64_t us = u - kHalf, vs = v - kHalf;
    const size_t stride = size_t(tex.width) * 4;
    const uint8_t* p = tex.pixels.data() + size_t(vs >> 16) * stride + size_t(us >> 16) * 4;
    uint64_t r0, r1;
    std::memcpy(&r0, p, 8);
    std::memcpy(&r1, p + stride, 8);
    static_cast<const Op*>(this)->blend(r0, r1, uint32_t(us >> 8) & 255, uint32_t(vs >> 8) & 255, d);
  }
};

// n pixels whose taps all lie inside, at (u, v) stepped by (du, dv), through the AVX2 kernel where
// the processor has it; the number of pixels drawn (n, or 0 without it). `premultiplied` is the
// picture's texels premultiplied, or null.
inline int64_t turnedRow(const Image& tex, const uint8_t* premultiplied, int64_t u, int64_t v, int64_t du,
                         int64_t dv, uint8_t* d, int64_t n, uint32_t opacity, const uint32_t tint[3],
                         bool additive) {
  if (n < 1 || !rows::blendTurnedAvx2 || tex.width >= 32768 || tex.height >= 32768 || !rows::hasAvx2())
    return 0;
  rows::blendTurnedAvx2(d, premultiplied ? premultiplied : tex.pixels.data(), premultiplied != nullptr,
                        tex.width, uint32_t(u - kHalf), uint32_t(v - kHalf), uint32_t(du), uint32_t(dv),
                        int(n), opacity, tint, additive);
  return n;
}

// Normal blend, white tint, full opacity or a fade.
template <bool Opacity>
struct NormalOpSse : TapsSse<NormalOpSse<Opacity>> {
  uint32_t opacity = 255;
  const uint8_t* premultiplied = nullptr;  // the picture's texels premultiplied, when kept
  PaddedTexels padded;                     // or so with a clear ring, when its edges are clear
  bool paddedRow(int64_t u, int64_t v, int64_t du, int64_t dv, uint8_t* d, int64_t n) const {
    static constexpr uint32_t kWhite[3] = {255, 255, 255};
    return padded.row(u, v, du, dv, d, n, Opacity ? opacity : 255, kWhite, false);
  }
  int64_t interiorRow(const Image& tex, int64_t u, int64_t v, int64_t du, int64_t dv, uint8_t* d,
                      int64_t n) const {
    static constexpr uint32_t kWhite[3] = {255, 255, 255};
    return turnedRow(tex, premultiplied, u, v, du, dv, d, n, Opacity ? opacity : 255, kWhite, false);
  }
  // row0 = texels 00 and 10, row1 = texels 01 and 11, each as two RGBA words.
  void blend(uint64_t row0, uint64_t row1, uint32_t wx, uint32_t wy, uint8_t* d) const {
    bool opaque = false;
    __m128i res;
    if (!filterSse(row0, row1, wx, wy, opaque, res)) return;  // all four clear: the target stays
    if constexpr (Opacity) res = div255x32(_mm_mullo_epi16(res, _mm_set1_epi32(int(opacity))));  // pm', sa'
    const __m128i zero = _mm_setzero_si128();
    uint32_t d32;
    if (opaque && (!Opacity || opacity == 255)) {  // the target's share is zero
      d32 = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(res, zero), zero)));
      std::memcpy(d, &d32, 4);
      return;
    }
    overNormal(res, d);
  }
};

// The same filter with any tint and opacity, for the normal or the additive blend (tinted
// sprites, particles): pm = round(round(P · tint / 255) · opacity / 255), sa = round(A · opacity / 255).
template <bool Additive>
struct ModulatedOpSse : TapsSse<ModulatedOpSse<Additive>> {
  __m128i tint;  // r, g, b and 255, in 32-bit lanes
  __m128i opacity;
  Modulation mod;
  const uint8_t* premultiplied = nullptr;  // the picture's texels premultiplied, when kept
  PaddedTexels padded;                     // or so with a clear ring, when its edges are clear
  explicit ModulatedOpSse(const Modulation& m)
      : tint(_mm_set_epi32(255, int(m.tint[2]), int(m.tint[1]), int(m.tint[0]))),
        opacity(_mm_set1_epi32(int(m.opacity))),
        mod(m) {}
  bool paddedRow(int64_t u, int64_t v, int64_t du, int64_t dv, uint8_t* d, int64_t n) const {
    return padded.row(u, v, du, dv, d, n, mod.opacity, mod.tint, Additive);
  }
  int64_t interiorRow(const Image& tex, int64_t u, int64_t v, int64_t du, int64_t dv, uint8_t* d,
                      int64_t n) const {
    return turnedRow(tex, premultiplied, u, v, du, dv, d, n, mod.opacity, mod.tint, Additive);
  }
  void blend(uint64_t row0, uint64_t row1, uint32_t wx, uint32_t wy, uint8_t* d) const {
    bool opaque = false;
    __m128i res;
    if (!filterSse(row0, row1, wx, wy, opaque, res)) return;
    res = div255x32(_mm_mullo_epi16(div255x32(_mm_mullo_epi16(res, tint)), opacity));
    if constexpr (Additive) {
      uint32_t d32;
      std::memcpy(&d32, d, 4);
      const __m128i zero = _mm_setzero_si128();
      const __m128i src8 = _mm_packus_epi16(_mm_packs_epi32(res, zero), zero);
      d32 = uint32_t(_mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(int(d32)), src8)));  // min(1, pm + d)
      std::memcpy(d, &d32, 4);
    } else {
      overNormal(res, d);
    }
  }
};

using NormalOp = NormalOpSse<false>;
using NormalOpacityOp = NormalOpSse<true>;
#define VEL_HAVE_NORMAL_OPACITY_OP 1
#define VEL_HAVE_MODULATED_OP 1
#else
using NormalOp = SampledOp<false, NormalBlend>;
#endif

}  // namespace vel::raster
