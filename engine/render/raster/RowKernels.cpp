/*
 * Blends, fades, tints, erases and filters rows of RGBA pixels, 8 bits a channel, onto a
 * premultiplied target. The scalar functions spell out the arithmetic; the SSE2 ones take the same
 * steps on groups of pixels and hand the leftover pixels of a row to the scalar one, so the two
 * must change together. Scaled drawing works in two stages: a pass across leaves 16-bit rows
 * weighted in 256ths, and a pass down mixes two such rows, rounds to bytes and blends or erases.
 * Most public entry points choose a kernel on their first call and keep that choice for the life
 * of the process.
 */
#include "render/raster/RowKernels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/raster/PixelMath.h"
#include "render/raster/Simd.h"

namespace vel::rows {

using px::div255;

// The source has straight alpha, so its colour is multiplied by a here. Neither term can exceed
// its share, a or 255 − a, so the sum fits a byte unclamped. Source 200 at alpha 128 over 100
// gives 100 + 50 = 150.
void blendNormalScalar(uint8_t* d, const uint8_t* s, int n) {
  for (int i = 0; i < n; ++i, d += 4, s += 4) {
    const uint32_t a = s[3], ia = 255 - a;
    if (a == 0) continue;
    // With a = 255 the formula gives back the source exactly, so the copy is a shortcut and not a
    // different result.
    if (a == 255) {
      std::memcpy(d, s, 4);
      continue;
    }
    d[0] = uint8_t(div255(s[0] * a) + div255(d[0] * ia));
    d[1] = uint8_t(div255(s[1] * a) + div255(d[1] * ia));
    d[2] = uint8_t(div255(s[2] * a) + div255(d[2] * ia));
    d[3] = uint8_t(a + div255(d[3] * ia));
  }
}

// Premultiplies first, then fades, rounding after each step; the vector versions must keep this
// order to give the same bytes. Source 200 at alpha 128 and opacity 128 becomes 100, then 50, with
// a faded alpha of 64; over a target of 100 that makes 50 + 75 = 125.
void blendNormalOpacityScalar(uint8_t* d, const uint8_t* s, int n, uint32_t op) {
  for (int i = 0; i < n; ++i, d += 4, s += 4) {
    const uint32_t a = div255(s[3] * op), ia = 255 - a;
    // The faded colour is never larger than the faded alpha, so at zero alpha there is nothing to
    // add and the target can be left alone.
    if (a == 0) continue;
    d[0] = uint8_t(div255(div255(s[0] * s[3]) * op) + div255(d[0] * ia));
    d[1] = uint8_t(div255(div255(s[1] * s[3]) * op) + div255(d[1] * ia));
    d[2] = uint8_t(div255(div255(s[2] * s[3]) * op) + div255(d[2] * ia));
    d[3] = uint8_t(a + div255(d[3] * ia));
  }
}

// Works in place on premultiplied pixels: colour and alpha shrink by the same factor, which is why
// all n * 4 bytes are treated alike.
void scaleByOpacityScalar(uint8_t* p, int n, uint32_t opacity) {
  for (int i = 0; i < n * 4; ++i) p[i] = uint8_t(div255(p[i] * opacity));
}

// Tint and opacity are applied with a rounding after each, not as one product: a value of 1 with
// tint 128 and opacity 128 stays 1, where a single rounding would give 0. Alpha takes the opacity
// but no tint.
void tintByOpacityScalar(uint8_t* p, int n, uint32_t opacity, const uint32_t tint[3]) {
  for (int i = 0; i < n; ++i, p += 4) {
    for (int c = 0; c < 3; ++c) p[c] = uint8_t(div255(div255(p[c] * tint[c]) * opacity));
    p[3] = uint8_t(div255(p[3] * opacity));
  }
}

// Writes the target's alpha and leaves its colour bytes as they were, so after an erase a colour
// may be larger than its alpha.
void eraseAlphaScalar(uint8_t* d, const uint8_t* s, int n) {
  for (int i = 0; i < n; ++i, d += 4, s += 4) d[3] = uint8_t(div255(d[3] * (255u - s[3])));
}

// Both terms can be large, so the sum is clamped: 200 plus a source of 150 at alpha 200 (118
// premultiplied) is 318 and becomes 255. Alpha adds up in the same way.
void blendAdditiveScalar(uint8_t* d, const uint8_t* s, int n) {
  for (int i = 0; i < n; ++i, d += 4, s += 4) {
    const uint32_t a = s[3];
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(px::clamp255(d[c] + div255(s[c] * a)));
    d[3] = uint8_t(px::clamp255(d[3] + a));
  }
}

// Needs a source whose colours are no larger than its alpha. That keeps the sum within 255; a
// straight-alpha row passed here could go past it and wrap in the cast to a byte.
void blendNormalPremultipliedScalar(uint8_t* d, const uint8_t* s, int n) {
  for (int i = 0; i < n; ++i, d += 4, s += 4) {
    const uint32_t ia = 255u - s[3];
    for (int c = 0; c < 4; ++c) d[c] = uint8_t(s[c] + div255(d[c] * ia));
  }
}

void blendAdditivePremultipliedScalar(uint8_t* d, const uint8_t* s, int n) {
  for (int i = 0; i < n; ++i, d += 4, s += 4)
    for (int c = 0; c < 4; ++c) d[c] = uint8_t(px::clamp255(uint32_t(d[c]) + s[c]));
}

// `t` holds one byte a texel. Each weight word packs the share of texel ix[j] in its low half and
// that of the next texel in its high half. With shares that add up to 256 the largest result is
// 256 · 255 = 65280, which fits 16 bits. Texels 100 and 200 with shares 192 and 64 give 32000,
// that is 125 in 256ths.
void filterAlphaAcrossScalar(const uint8_t* t, const int32_t* ix, const uint32_t* weights, int n,
                             uint16_t* h) {
  for (int j = 0; j < n; ++j) {
    // The texel after ix[j] is read even when its share is zero, so it must be readable.
    const uint8_t* q = t + ix[j];
    h[j] = uint16_t((weights[j] & 0xFFFF) * q[0] + (weights[j] >> 16) * q[1]);
  }
}

// As the alpha version, but ix counts four-byte texels, and the neighbour of a channel lies four
// bytes on. Each column fills four values of h.
void filterRgbaAcrossScalar(const uint8_t* t, const int32_t* ix, const uint32_t* weights, int n,
                            uint16_t* h) {
  for (int j = 0; j < n; ++j) {
    const uint8_t* q = t + size_t(ix[j]) * 4;
    const uint32_t w0 = weights[j] & 0xFFFF, w1 = weights[j] >> 16;
    for (int c = 0; c < 4; ++c) h[j * 4 + c] = uint16_t(w0 * q[c] + w1 * q[c + 4]);
  }
}

void eraseFilteredAlphaScalar(uint8_t* d, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n) {
  for (int j = 0; j < n; ++j, d += 4) {
    // The two passes each scale by 256, so the sum is in 65536ths and 32768 is the half that
    // rounds it. With h0 = 32000, h1 = 16000 and wy = 128 the sum is 6144000, or 93.75, which
    // gives 94.
    const uint32_t sa = ((256 - wy) * h0[j] + wy * h1[j] + 32768) >> 16;
    d[3] = uint8_t(div255(d[3] * (255u - sa)));
  }
}

// Prepares byte shuffles for the across pass, eight columns to a group, so the work on ix can be
// done once and used for many rows. `starts` needs one entry and `masks` 32 bytes for each whole
// group.
void planAlphaAcross(const int32_t* ix, int n, int32_t* starts, uint8_t* masks) {
  // Columns left over after the last whole group get no plan, so the user of the plan has to
  // filter them another way.
  for (int g = 0; g * 8 + 8 <= n; ++g) {
    const int32_t* col = ix + g * 8;
    // The smallest and largest are searched for, since a mirrored picture can have its columns
    // running backwards.
    const int32_t first = *std::min_element(col, col + 8), last = *std::max_element(col, col + 8);
    // The group fits one 16-byte load when its last pair ends within 15 bytes of the first texel.
    // Columns 10 to 17 span 18 − 10 = 8, so the start is 10; a group spread wider is marked −1 and
    // must not be shuffled.
    starts[g] = last + 1 - first <= 15 ? first : -1;
    // Column k's pair as two 16-bit lanes: texel, 0, next texel, 0 (0x80 gives a zero byte).
    uint8_t* m = masks + g * 32;
    for (int k = 0; k < 8; ++k) {
      // Offsets count from the group's first texel: column 13 in a group starting at 10 gives
      // bytes 3 and 4. In a group marked −1 the offset is a filler 0, which also keeps the
      // subtraction from wrapping.
      const uint8_t off = uint8_t(starts[g] < 0 ? 0 : col[k] - first);
      const uint8_t lane[4] = {off, 0x80, uint8_t(off + 1), 0x80};
      std::memcpy(m + k * 4, lane, 4);
    }
  }
}

// `m` counts single channel values, not pixels: a row of RGBA pixels passes four times its pixel
// count.
void filterDownScalar(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int m, uint8_t* out) {
  for (int i = 0; i < m; ++i) out[i] = uint8_t(((256 - wy) * h0[i] + wy * h1[i] + 32768) >> 16);
}

namespace {

// One pixel of the two filtered rows, filtered down, tinted and faded: premultiplied.
inline void filteredDownPixel(const uint16_t* h0, const uint16_t* h1, uint32_t wy, uint32_t opacity,
                              const uint32_t tint[3], uint32_t v[4]) {
  for (int c = 0; c < 4; ++c) v[c] = ((256 - wy) * h0[c] + wy * h1[c] + 32768) >> 16;
  // Tint comes before opacity with a rounding between, as in tintByOpacityScalar, so doing these
  // steps in separate passes over bytes gives the same values.
  for (int c = 0; c < 3; ++c) v[c] = div255(div255(v[c] * tint[c]) * opacity);
  v[3] = div255(v[3] * opacity);
}

}  // namespace

// The filtered rows must come from premultiplied texels. Filtering, tinting and fading all keep
// colour at or below alpha, so the sum below stays within 255 with no clamp.
void blendNormalFilteredDownScalar(uint8_t* d, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n,
                                   uint32_t opacity, const uint32_t tint[3]) {
  for (int j = 0; j < n; ++j, d += 4, h0 += 4, h1 += 4) {
    uint32_t v[4];
    filteredDownPixel(h0, h1, wy, opacity, tint, v);
    const uint32_t ia = 255u - v[3];
    for (int c = 0; c < 4; ++c) d[c] = uint8_t(v[c] + div255(d[c] * ia));
  }
}

void blendAdditiveFilteredDownScalar(uint8_t* d, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n,
                                     uint32_t opacity, const uint32_t tint[3]) {
  for (int j = 0; j < n; ++j, d += 4, h0 += 4, h1 += 4) {
    uint32_t v[4];
    filteredDownPixel(h0, h1, wy, opacity, tint, v);
    // Nothing bounds the source by the room left in the target here, so the clamp is needed.
    for (int c = 0; c < 4; ++c) d[c] = uint8_t(std::min(255u, v[c] + d[c]));
  }
}

// `c` is already premultiplied, so its colour is added as it is. A colour of four zeros leaves the
// target unchanged, since d · 255 / 255 is d.
void fillNormalScalar(uint8_t* d, const uint8_t* c, int n) {
  const uint32_t a = c[3], ia = 255 - a, sa = a;
  for (int i = 0; i < n; ++i, d += 4) {
    d[0] = uint8_t(c[0] + div255(d[0] * ia));
    d[1] = uint8_t(c[1] + div255(d[1] * ia));
    d[2] = uint8_t(c[2] + div255(d[2] * ia));
    d[3] = uint8_t(sa + div255(d[3] * ia));
  }
}

#if defined(__SSE2__)

namespace {

using raster::alphas16;
using raster::div255x8;
using raster::truncToInt32;

// The multipliers that premultiply a pixel: its alpha for the colour lanes, 255 for the alpha
// lane (which so stays a).
inline __m128i premultipliers(__m128i px16) {
  return _mm_or_si128(_mm_and_si128(alphas16(px16), _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)),
                      _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
}

// Blends four straight-alpha pixels. Bytes are widened to 16-bit lanes because a product reaches
// 65025, which fits such a lane when read as unsigned.
inline __m128i blendNormal4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
  __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
  __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
  // For a value of 0 to 255, the exclusive-or with 255 used below is 255 minus that value.
  __m128i al = alphas16(sl), ah = alphas16(sh);
  __m128i rl = _mm_add_epi16(div255x8(_mm_mullo_epi16(sl, premultipliers(sl))),
                             div255x8(_mm_mullo_epi16(dl, _mm_xor_si128(al, ff))));
  __m128i rh = _mm_add_epi16(div255x8(_mm_mullo_epi16(sh, premultipliers(sh))),
                             div255x8(_mm_mullo_epi16(dh, _mm_xor_si128(ah, ff))));
  return _mm_packus_epi16(rl, rh);
}

inline __m128i premultiplied4(__m128i s) {
  const __m128i zero = _mm_setzero_si128();
  __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
  return _mm_packus_epi16(div255x8(_mm_mullo_epi16(sl, premultipliers(sl))),
                          div255x8(_mm_mullo_epi16(sh, premultipliers(sh))));
}

// The two tests spare the arithmetic for groups that are wholly opaque or wholly clear, common
// inside and outside a shape. A group that mixes them takes the full blend, which gives the same
// result for such pixels.
void normalSse2(uint8_t* d, const uint8_t* s, int n) {
  const __m128i amask = _mm_set1_epi32(int(0xFF000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4, d += 16, s += 16) {
    __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i a = _mm_and_si128(vs, amask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, amask)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), vs);
      continue;
    }
    // Tested on alpha alone, since clear texels with straight alpha may still carry colour bytes.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;
    __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), blendNormal4(vs, vd));
  }
  // d and s have moved along with i, so they already point at the first of the at most three
  // pixels left.
  blendNormalScalar(d, s, n - i);
}

// Four pixels of the erase: da' = round(da · (255 − sa) / 255) = ((x + 128) · 257) >> 16.
inline void erase4(uint8_t* d, __m128i vs) {
  const __m128i sa = _mm_srli_epi32(vs, 24);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, _mm_setzero_si128())) == 0xFFFF) return;
  const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
  // The 16-bit multiply is enough in 32-bit lanes: the upper halves are zero, and 65025 + 128
  // still fits the lower one. For da = 200 and sa = 55, 40000 + 128 = 40128, times 257 and shifted
  // by 16 gives 157.
  const __m128i t = _mm_add_epi32(
      _mm_mullo_epi16(_mm_srli_epi32(vd, 24), _mm_sub_epi32(_mm_set1_epi32(255), sa)), _mm_set1_epi32(128));
  const __m128i a = _mm_mulhi_epu16(t, _mm_set1_epi32(257));
  // Puts the new alpha back in the top byte and keeps the three colour bytes of the target.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                   _mm_or_si128(_mm_and_si128(vd, _mm_set1_epi32(0x00FFFFFF)), _mm_slli_epi32(a, 24)));
}

void eraseSse2(uint8_t* d, const uint8_t* s, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8, d += 32, s += 32) {
    const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    // A clear stretch of brush (its corners) leaves the target as it is.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(_mm_or_si128(s0, s1), 24), _mm_setzero_si128())) ==
        0xFFFF)
      continue;
    erase4(d, s0);
    erase4(d + 16, s1);
  }
  for (; i + 4 <= n; i += 4, d += 16, s += 16)
    erase4(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
  eraseAlphaScalar(d, s, n - i);
}

}  // namespace

namespace {

void normalOpacitySse2(uint8_t* d, const uint8_t* s, int n, uint32_t opacity) {
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
  const __m128i op = _mm_set1_epi16(short(opacity)), amask = _mm_set1_epi32(int(0xFF000000u));
  // Handles two pixels widened to 16 bits. The target's share is taken from the alpha after fading
  // and rounding, as the scalar version does; using the texel's own alpha would darken what lies
  // behind a faded picture.
  auto half = [&](__m128i s16, __m128i d16) {
    const __m128i mul = premultipliers(s16);
    const __m128i src = div255x8(_mm_mullo_epi16(div255x8(_mm_mullo_epi16(s16, mul)), op));  // pm', sa'
    const __m128i sa = alphas16(src);
    return _mm_add_epi16(src, div255x8(_mm_mullo_epi16(d16, _mm_xor_si128(sa, ff))));
  };
  int i = 0;
  for (; i + 4 <= n; i += 4, d += 16, s += 16) {
    const __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    // Clear texels stay clear at any opacity: the target keeps its pixels.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(vs, amask), zero)) == 0xFFFF) continue;
    // A pixel that fades to zero is not skipped here as in the scalar version, but it adds nothing
    // and keeps the whole of the target, so the result is the same.
    const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i lo = half(_mm_unpacklo_epi8(vs, zero), _mm_unpacklo_epi8(vd, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(vs, zero), _mm_unpackhi_epi8(vd, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
  }
  blendNormalOpacityScalar(d, s, n - i, opacity);
}

void scaleSse2(uint8_t* p, int n, uint32_t opacity) {
  const __m128i zero = _mm_setzero_si128(), op = _mm_set1_epi16(short(opacity));
  int i = 0;
  for (; i + 4 <= n; i += 4, p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), op));
    const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), op));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
  }
  scaleByOpacityScalar(p, n - i, opacity);
}

void tintSse2(uint8_t* p, int n, uint32_t opacity, const uint32_t tint[3]) {
  const __m128i zero = _mm_setzero_si128(), op = _mm_set1_epi16(short(opacity));
  // The alpha lanes hold 255, so the tint step leaves alpha as it is and the opacity step alone
  // changes it.
  const __m128i tints = _mm_set_epi16(255, short(tint[2]), short(tint[1]), short(tint[0]), 255,
                                      short(tint[2]), short(tint[1]), short(tint[0]));
  auto half = [&](__m128i v16) {
    return div255x8(_mm_mullo_epi16(div255x8(_mm_mullo_epi16(v16, tints)), op));
  };
  int i = 0;
  for (; i + 4 <= n; i += 4, p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_packus_epi16(half(_mm_unpacklo_epi8(v, zero)), half(_mm_unpackhi_epi8(v, zero))));
  }
  tintByOpacityScalar(p, n - i, opacity, tint);
}

}  // namespace

// These pointers give the kernels of the unnamed namespace a name outside it. In builds without
// SSE2 they are null, and the selection below passes over them.
const OpacityRowFn blendNormalOpacitySse2 = normalOpacitySse2;
const ScaleFn scaleByOpacitySse2 = scaleSse2;
const TintFn tintByOpacitySse2 = tintSse2;

// As normalSse2 without the multiplication of the source, so rows must already be premultiplied.
// It also serves as the last pass of the scaled drawing without AVX2.
void blendNormalPremultiplied(uint8_t* d, const uint8_t* s, int n) {
  const __m128i amask = _mm_set1_epi32(int(0xFF000000u)), zero = _mm_setzero_si128(),
                ff = _mm_set1_epi16(255);
  int i = 0;
  for (; i + 4 <= n; i += 4, d += 16, s += 16) {
    const __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i a = _mm_and_si128(vs, amask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, amask)) == 0xFFFF) {  // the target's share is zero
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), vs);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;  // pm <= sa, so all zero
    const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i sl = _mm_unpacklo_epi8(vs, zero), sh = _mm_unpackhi_epi8(vs, zero);
    const __m128i rl = _mm_add_epi16(
        sl, div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(vd, zero), _mm_xor_si128(alphas16(sl), ff))));
    const __m128i rh = _mm_add_epi16(
        sh, div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(vd, zero), _mm_xor_si128(alphas16(sh), ff))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(rl, rh));
  }
  blendNormalPremultipliedScalar(d, s, n - i);
}

void blendAdditivePremultiplied(uint8_t* d, const uint8_t* s, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4, d += 16, s += 16) {
    const __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    // The byte addition saturates at 255, which is the scalar version's clamp.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_adds_epu8(vd, vs));
  }
  blendAdditivePremultipliedScalar(d, s, n - i);
}

namespace {

// Exact in float: every sum is an integer below 2^24.
void eraseDownSse2(uint8_t* d, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n) {
  const __m128 w0 = _mm_set1_ps(float(256 - wy)), w1 = _mm_set1_ps(float(wy));
  // Scaling by 1/65536 only shifts the exponent, and the half added before truncation matches the
  // + 32768 of the integer form.
  const __m128 scale = _mm_set1_ps(1.f / 65536.f), half = _mm_set1_ps(0.5f);
  const __m128i zero = _mm_setzero_si128();
  int j = 0;
  for (; j + 4 <= n; j += 4, d += 16) {
    const __m128i a = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(h0 + j)), zero);
    const __m128i b = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(h1 + j)), zero);
    const __m128 sum = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(a), w0), _mm_mul_ps(_mm_cvtepi32_ps(b), w1));
    // erase4 reads the source alpha from the top byte of each pixel, so the filtered value is
    // shifted there and the colour bytes are left zero.
    erase4(d, _mm_slli_epi32(truncToInt32(_mm_add_ps(_mm_mul_ps(sum, scale), half)), 24));
  }
  // d was advanced in the loop while h0 and h1 were indexed, so j is added to the two rows and not
  // to d.
  eraseFilteredAlphaScalar(d, h0 + j, h1 + j, wy, n - j);
}

void downSse2(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int m, uint8_t* out) {
  const __m128 w0 = _mm_set1_ps(float(256 - wy)), w1 = _mm_set1_ps(float(wy));
  const __m128 scale = _mm_set1_ps(1.f / 65536.f), half = _mm_set1_ps(0.5f);
  const __m128i zero = _mm_setzero_si128();
  auto four = [&](int at) {
    const __m128i a = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(h0 + at)), zero);
    const __m128i b = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(h1 + at)), zero);
    const __m128 sum = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(a), w0), _mm_mul_ps(_mm_cvtepi32_ps(b), w1));
    return truncToInt32(_mm_add_ps(_mm_mul_ps(sum, scale), half));
  };
  int i = 0;
  // Eight values a turn are narrowed in two steps to bytes. They are at most 255 already, so the
  // saturating packs change nothing.
  for (; i + 8 <= m; i += 8)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                     _mm_packus_epi16(_mm_packs_epi32(four(i), four(i + 4)), zero));
  filterDownScalar(h0 + i, h1 + i, wy, m - i, out + i);
}

}  // namespace

const DownFn filterDownSse2 = downSse2;
const EraseDownFn eraseFilteredAlphaSse2 = eraseDownSse2;
const RowFn blendNormalSse2 = normalSse2;
const RowFn eraseAlphaSse2 = eraseSse2;

void blendAdditive(uint8_t* d, const uint8_t* s, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4, d += 16, s += 16) {
    __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_adds_epu8(vd, premultiplied4(vs)));
  }
  blendAdditiveScalar(d, s, n - i);
}

void fillNormal(uint8_t* d, const uint8_t* c, int n) {
  const uint32_t a = c[3];
  const __m128i zero = _mm_setzero_si128();
  // Lanes are listed from the highest down, so this is the colour twice in r, g, b, a order. One
  // source serves both halves of every group, as the colour is the same along the row.
  const __m128i src = _mm_set_epi16(short(a), c[2], c[1], c[0], short(a), c[2], c[1], c[0]);
  const __m128i ia = _mm_set1_epi16(short(255 - a));
  int i = 0;
  for (; i + 4 <= n; i += 4, d += 16) {
    __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    __m128i lo = _mm_add_epi16(src, div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(vd, zero), ia)));
    __m128i hi = _mm_add_epi16(src, div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(vd, zero), ia)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
  }
  fillNormalScalar(d, c, n - i);
}

#else

const RowFn blendNormalSse2 = nullptr;
const EraseDownFn eraseFilteredAlphaSse2 = nullptr;
const DownFn filterDownSse2 = nullptr;
const RowFn eraseAlphaSse2 = nullptr;
const OpacityRowFn blendNormalOpacitySse2 = nullptr;
const ScaleFn scaleByOpacitySse2 = nullptr;
const TintFn tintByOpacitySse2 = nullptr;

#endif

// arm64 has its own kernels (RowKernelsNeon.cpp), the rest none.
#if !defined(__ARM_NEON)
const RowFn blendNormalNeon = nullptr;
const OpacityRowFn blendNormalOpacityNeon = nullptr;
const ScaleFn scaleByOpacityNeon = nullptr;
const TintFn tintByOpacityNeon = nullptr;
const RowFn eraseAlphaNeon = nullptr;
const DownFn filterDownNeon = nullptr;
const EraseDownFn eraseFilteredAlphaNeon = nullptr;
#endif

#if !defined(__SSE2__) && !defined(__ARM_NEON)
// Plain forwarding for builds with neither instruction set. The SSE2 section above defines these
// same four names, so the guard must keep the two apart.
void fillNormal(uint8_t* d, const uint8_t* c, int n) { fillNormalScalar(d, c, n); }
void blendNormalPremultiplied(uint8_t* d, const uint8_t* s, int n) {
  blendNormalPremultipliedScalar(d, s, n);
}
void blendAdditivePremultiplied(uint8_t* d, const uint8_t* s, int n) {
  blendAdditivePremultipliedScalar(d, s, n);
}
void blendAdditive(uint8_t* d, const uint8_t* s, int n) { blendAdditiveScalar(d, s, n); }

#endif

namespace {

// The widest kernel this processor runs, picked once (a build has SSE2 or NEON, never both).
template <typename Fn>
Fn pick(Fn avx2, Fn sse2, Fn neon, Fn scalar) {
  // The pointer is tested as well as the processor: a kernel may be null in this build or have no
  // AVX2 form. The scalar function is the last resort and must not be null.
  if (avx2 && hasAvx2()) return avx2;
  if (sse2) return sse2;
  return neon ? neon : scalar;
}

}  // namespace

bool hasAvx2() {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
  // The processor is asked once and the answer kept. On other compilers or processors the function
  // returns false, so no AVX2 kernel is ever picked there.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
#else
  return false;
#endif
}

void blendNormal(uint8_t* d, const uint8_t* s, int n) {
  // The static is set on the first call, so later calls cost one call through a pointer.
  static const RowFn k = pick(blendNormalAvx2, blendNormalSse2, blendNormalNeon, blendNormalScalar);
  k(d, s, n);
}

// For rows known to be opaque: alpha is not looked at, and any clear texel would overwrite the
// target. The rows must not overlap.
void copyOpaque(uint8_t* d, const uint8_t* s, int n) { std::memcpy(d, s, size_t(n) * 4); }

void blendNormalOpacity(uint8_t* d, const uint8_t* s, int n, uint32_t opacity) {
  static const OpacityRowFn k =
      pick(blendNormalOpacityAvx2, blendNormalOpacitySse2, blendNormalOpacityNeon, blendNormalOpacityScalar);
  k(d, s, n, opacity);
}

void scaleByOpacity(uint8_t* p, int n, uint32_t opacity) {
  static const ScaleFn k =
      pick<ScaleFn>(nullptr, scaleByOpacitySse2, scaleByOpacityNeon, scaleByOpacityScalar);
  k(p, n, opacity);
}

void tintByOpacity(uint8_t* p, int n, uint32_t opacity, const uint32_t tint[3]) {
  static const TintFn k = pick<TintFn>(nullptr, tintByOpacitySse2, tintByOpacityNeon, tintByOpacityScalar);
  k(p, n, opacity, tint);
}

void eraseAlpha(uint8_t* d, const uint8_t* s, int n) {
  static const RowFn k = pick(eraseAlphaAvx2, eraseAlphaSse2, eraseAlphaNeon, eraseAlphaScalar);
  k(d, s, n);
}

void filterAlphaAcross(const uint8_t* t, const int32_t* ix, const uint32_t* weights, int n, uint16_t* h) {
  // There are two candidates, AVX2 and scalar; the empty places stand for SSE2 and NEON.
  static const AlphaAcrossFn k =
      pick<AlphaAcrossFn>(filterAlphaAcrossAvx2, nullptr, nullptr, filterAlphaAcrossScalar);
  k(t, ix, weights, n, h);
}

void eraseFilteredAlpha(uint8_t* d, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n) {
  static const EraseDownFn k =
      pick(eraseFilteredAlphaAvx2, eraseFilteredAlphaSse2, eraseFilteredAlphaNeon, eraseFilteredAlphaScalar);
  k(d, h0, h1, wy, n);
}

void filterDown(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int m, uint8_t* out) {
  static const DownFn k = pick(filterDownAvx2, filterDownSse2, filterDownNeon, filterDownScalar);
  k(h0, h1, wy, m, out);
}

namespace {

// Without AVX2, the scaled paths' last passes one after the other, each the widest this processor
// has, a stretch of the row at a time (every pixel is worked out on its own): filtered down, faded
// and tinted, then blended by `blend`.
template <void (*Blend)(uint8_t*, const uint8_t*, int)>
void filteredDownInStretches(uint8_t* d, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n,
                             uint32_t opacity, const uint32_t tint[3]) {
  // The buffer is 1024 bytes on the stack whatever the row's length. A row of 600 pixels is drawn
  // as 256, 256 and 88.
  constexpr int kStretch = 256;
  alignas(32) uint8_t row[kStretch * 4];
  const bool white = tint[0] == 255 && tint[1] == 255 && tint[2] == 255;
  for (int done = 0; done < n; done += kStretch) {
    const int m = std::min(kStretch, n - done);
    // The count is in channel values, hence m * 4, and the same factor of four steps the 16-bit
    // rows and the target.
    filterDown(h0 + size_t(done) * 4, h1 + size_t(done) * 4, wy, m * 4, row);
    // tintByOpacity applies the opacity too, so one call or the other is made, never both. White
    // and an opacity of 255 change no value, so leaving the step out gives the same pixels.
    if (!white)
      tintByOpacity(row, m, opacity, tint);
    else if (opacity != 255)
      scaleByOpacity(row, m, opacity);
    Blend(d + size_t(done) * 4, row, m);
  }
}

}  // namespace

void blendNormalFilteredDown(uint8_t* d, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n,
                             uint32_t opacity, const uint32_t tint[3]) {
  // The local `pick` hides the function template of that name. Without AVX2 the row goes through
  // the stretches, whose own passes choose their kernels; the one-pixel scalar version is not a
  // candidate here.
  static const DownBlendFn pick =
      hasAvx2() ? blendNormalFilteredDownAvx2 : filteredDownInStretches<blendNormalPremultiplied>;
  pick(d, h0, h1, wy, n, opacity, tint);
}

void blendAdditiveFilteredDown(uint8_t* d, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n,
                               uint32_t opacity, const uint32_t tint[3]) {
  // The same choice with the saturating blend as the last pass; it also takes premultiplied rows,
  // which is what the stretches produce from premultiplied input.
  static const DownBlendFn pick =
      hasAvx2() ? blendAdditiveFilteredDownAvx2 : filteredDownInStretches<blendAdditivePremultiplied>;
  pick(d, h0, h1, wy, n, opacity, tint);
}

}  // namespace vel::rows
