// AVX2 versions of the two hottest row kernels and of the scaled erase's filter passes: eight pixels a step.
// Built with the AVX2 target attribute and chosen at run time, so the program still runs on processors
// without it.
#include "render/raster/RowKernels.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>

#include <cstring>

namespace vel::rows {

namespace {

// Lets one function use AVX2 while the rest of the file is compiled for the base processor. The
// inline helpers need it as well as the kernels, because the intrinsics in them only compile
// inside a function with the same target.
#define VEL_AVX2 __attribute__((target("avx2")))

// round(x / 255) in 16-bit lanes, exact for x <= 65025.
VEL_AVX2 inline __m256i div255x16(__m256i x) {
  // Computes (x + 128) · 257 >> 16. The sum stays within an unsigned lane, since 65025 + 128 =
  // 65153. At the rounding edge, x = 127 gives 255 · 257 = 65535, so 0, and x = 128 gives 256 ·
  // 257 = 65792, so 1.
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Copies each pixel's alpha, the fourth of its four lanes, over all four. One shuffle handles the
// lower pixel of each 128-bit half, the other the upper one.
VEL_AVX2 inline __m256i alphas16(__m256i px16) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)),
                                _MM_SHUFFLE(3, 3, 3, 3));
}

// Alpha for the colour lanes, 255 for the alpha lane: premultiplying keeps a itself there.
VEL_AVX2 inline __m256i premultipliers(__m256i px16) {
  // The set lists the highest lane first, so the leading 0 of each four is the alpha lane. There
  // the 255 makes the later product a · 255 / 255 = a.
  return _mm256_or_si256(_mm256_and_si256(alphas16(px16), _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0,
                                                                           -1, -1, -1, 0, -1, -1, -1)),
                         _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0));
}

// Eight pixels of the normal blend.
VEL_AVX2 inline void normal8(uint8_t* d, const uint8_t* s) {
  const __m256i amask = _mm256_set1_epi32(int(0xFF000000u)), zero = _mm256_setzero_si256();
  const __m256i ff = _mm256_set1_epi16(255);
  const __m256i vs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
  const __m256i a = _mm256_and_si256(vs, amask);
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, amask)) == -1) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), vs);
    return;
  }
  if (_mm256_testz_si256(a, a)) return;
  const __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
  const __m256i sl = _mm256_unpacklo_epi8(vs, zero), sh = _mm256_unpackhi_epi8(vs, zero);
  const __m256i dl = _mm256_unpacklo_epi8(vd, zero), dh = _mm256_unpackhi_epi8(vd, zero);
  const __m256i al = alphas16(sl), ah = alphas16(sh);
  // Colour times alpha, alpha times 255 (kept as it is by the division).
  const __m256i ml = _mm256_blend_epi16(al, ff, 0x88), mh = _mm256_blend_epi16(ah, ff, 0x88);
  const __m256i rl = _mm256_add_epi16(div255x16(_mm256_mullo_epi16(sl, ml)),
                                      div255x16(_mm256_mullo_epi16(dl, _mm256_xor_si256(al, ff))));
  const __m256i rh = _mm256_add_epi16(div255x16(_mm256_mullo_epi16(sh, mh)),
                                      div255x16(_mm256_mullo_epi16(dh, _mm256_xor_si256(ah, ff))));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(rl, rh));
}

// A row's last few pixels through the same eight-pixel step, padded with clear texels, which
// leave the target alone: rows trimmed of their clear ends end in pixels that need blending.
template <typename Step>
VEL_AVX2 inline void padded(uint8_t* d, const uint8_t* s, int rest, const Step& step) {
  uint8_t src[32] = {}, dst[32];
  std::memcpy(src, s, size_t(rest) * 4);
  std::memcpy(dst, d, size_t(rest) * 4);
  step(dst, src);
  std::memcpy(d, dst, size_t(rest) * 4);
}

VEL_AVX2 void normalAvx2(uint8_t* d, const uint8_t* s, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8, d += 32, s += 32) normal8(d, s);
  if (i < n) padded(d, s, n - i, normal8);
}

// The source premultiplied, then faded: pm' = round(round(c · a / 255) · op / 255), likewise a.
VEL_AVX2 inline __m256i fadedOver(__m256i s16, __m256i d16, __m256i op) {
  // The two roundings must stay separate to match the plain version. With c = 200, a = 128, op =
  // 128 the colour goes 100, then 50, and the alpha lane goes 128, then 64.
  const __m256i src =
      div255x16(_mm256_mullo_epi16(div255x16(_mm256_mullo_epi16(s16, premultipliers(s16))), op));
  // The target is weighted by the faded alpha, not the texel's own. Continuing with alpha 64 over
  // d = 100: 50 + round(100 · 191 / 255) = 50 + 75 = 125.
  return _mm256_add_epi16(
      src, div255x16(_mm256_mullo_epi16(d16, _mm256_xor_si256(alphas16(src), _mm256_set1_epi16(255)))));
}

VEL_AVX2 inline void normalOpacity8(uint8_t* d, const uint8_t* s, __m256i op) {
  const __m256i zero = _mm256_setzero_si256(), amask = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i vs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
  const __m256i a = _mm256_and_si256(vs, amask);
  if (_mm256_testz_si256(a, a)) return;  // clear texels leave the target alone
  const __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
  const __m256i lo = fadedOver(_mm256_unpacklo_epi8(vs, zero), _mm256_unpacklo_epi8(vd, zero), op);
  const __m256i hi = fadedOver(_mm256_unpackhi_epi8(vs, zero), _mm256_unpackhi_epi8(vd, zero), op);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(lo, hi));
}

VEL_AVX2 void normalOpacityAvx2(uint8_t* d, const uint8_t* s, int n, uint32_t opacity) {
  const __m256i op = _mm256_set1_epi16(short(opacity));
  int i = 0;
  for (; i + 8 <= n; i += 8, d += 32, s += 32) normalOpacity8(d, s, op);
  if (i < n)
    padded(d, s, n - i, [op](uint8_t* dd, const uint8_t* ss) VEL_AVX2 { normalOpacity8(dd, ss, op); });
}

// Works on the alphas alone, one per 32-bit lane. Example: da = 200 and sa = 64 give round(200 ·
// 191 / 255) = 150.
VEL_AVX2 void eraseAvx2(uint8_t* d, const uint8_t* s, int n) {
  const __m256i ff = _mm256_set1_epi32(255), c128 = _mm256_set1_epi32(128), m257 = _mm256_set1_epi32(257);
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  int i = 0;
  for (; i + 8 <= n; i += 8, d += 32, s += 32) {
    const __m256i sa = _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)), 24);
    if (_mm256_testz_si256(sa, sa)) continue;  // a clear stretch of brush
    const __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    // A 16-bit multiply is enough in 32-bit lanes: both factors are at most 255, the product fits
    // the low half, and the upper halves are zero.
    const __m256i t =
        _mm256_add_epi32(_mm256_mullo_epi16(_mm256_srli_epi32(vd, 24), _mm256_sub_epi32(ff, sa)), c128);
    const __m256i a = _mm256_mulhi_epu16(t, m257);
    // Puts the new alpha back over the untouched colour bytes.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                        _mm256_or_si256(_mm256_and_si256(vd, rgb), _mm256_slli_epi32(a, 24)));
  }
  eraseAlphaScalar(d, s, n - i);
}

// Eight columns: each gathers its texel pair as one 32-bit word, weighted by madd.
VEL_AVX2 inline __m256i alphaAcross8(const uint8_t* t, const int32_t* ix, const uint32_t* weights) {
  // Scale 1 makes ix a byte offset, one byte per texel. Each lane loads four bytes, of which the
  // lowest two are the texel pair.
  const __m256i v = _mm256_i32gather_epi32(reinterpret_cast<const int*>(t),
                                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ix)), 1);
  // Spreads the pair into two 16-bit lanes: the left texel stays in the low one, and the right
  // texel moves from bits 8-15 up to bits 16-23. That matches the layout of weights, 256 − wx low
  // and wx high.
  const __m256i pair =
      _mm256_or_si256(_mm256_and_si256(v, _mm256_set1_epi32(0xFF)),
                      _mm256_and_si256(_mm256_slli_epi32(v, 8), _mm256_set1_epi32(0xFF0000)));
  // Texels 40 and 80 with wx = 64 give 192 · 40 + 64 · 80 = 12800, which is 50 in units of 1/256.
  // The largest sum is 255 · 256 = 65280.
  return _mm256_madd_epi16(pair, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights)));
}

VEL_AVX2 void alphaAcrossAvx2(const uint8_t* t, const int32_t* ix, const uint32_t* weights, int n,
                              uint16_t* h) {
  int j = 0;
  for (; j + 16 <= n; j += 16) {
    // Sums can exceed 32767, so the pack has to be the unsigned one. It interleaves the two inputs
    // by halves, and the permute below swaps the middle quarters to restore column order.
    const __m256i packed = _mm256_packus_epi32(alphaAcross8(t, ix + j, weights + j),
                                               alphaAcross8(t, ix + j + 8, weights + j + 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(h + j),
                        _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
  }
  filterAlphaAcrossScalar(t, ix + j, weights + j, n - j, h + j);
}

// Eight values down as 32-bit lanes, exact in float: every sum is an integer below 2^24.
VEL_AVX2 inline __m256i down8(const uint16_t* h0, const uint16_t* h1, __m256 w0, __m256 w1) {
  const __m256 a =
      _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h0))));
  const __m256 b =
      _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h1))));
  // The weights add up to 256, so rows of at most 65280 give at most 16711680, which a float holds
  // exactly.
  const __m256 sum = _mm256_add_ps(_mm256_mul_ps(a, w0), _mm256_mul_ps(b, w1));
  // Scaling by a power of two and adding a half are exact here too, so truncating gives the same
  // as (sum + 32768) >> 16.
  return _mm256_cvttps_epi32(
      _mm256_add_ps(_mm256_mul_ps(sum, _mm256_set1_ps(1.f / 65536.f)), _mm256_set1_ps(0.5f)));
}

// Sixteen columns a step, in 16-bit lanes. sa exactly, by madd on (h − 32768) pairs:
// (256 − wy)(h0 − 32768) + wy(h1 − 32768) = sum − 2^23, within 32 bits.
VEL_AVX2 void eraseDownAvx2(uint8_t* d, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n) {
  // The low half weighs h0 and the high half h1, the order in which the unpacks below pair the
  // rows.
  const __m256i weights = _mm256_set1_epi32(int(wy << 16 | (256 - wy)));
  // madd takes signed lanes, but h can reach 65280. Flipping the top bit turns h into h − 32768,
  // and the bias adds back the resulting 2^23 together with the rounding half.
  const __m256i flip = _mm256_set1_epi16(-32768), bias = _mm256_set1_epi32((1 << 23) + 32768);
  const __m256i ff = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128), m257 = _mm256_set1_epi16(257);
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  int j = 0;
  for (; j + 16 <= n; j += 16, d += 64) {
    const __m256i a = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(h0 + j)), flip);
    const __m256i b = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(h1 + j)), flip);
    // With h0 = 12800, h1 = 25600 and wy = 128, madd gives −3473408. Adding the bias makes
    // 4947968, and the shift leaves 75, midway between 50 and 100.
    const __m256i lo = _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), weights), bias), 16);
    const __m256i hi = _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), weights), bias), 16);
    // Columns 0-7 | 8-15 in order; put them in the order the target's alphas pack to below.
    const __m256i sa = _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), _MM_SHUFFLE(3, 1, 2, 0));
    if (_mm256_testz_si256(sa, sa)) continue;  // a clear stretch of brush
    const __m256i d0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i d1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 32));
    // Alphas of pixels 0-3, 8-11 | 4-7, 12-15.
    const __m256i da = _mm256_packus_epi32(_mm256_srli_epi32(d0, 24), _mm256_srli_epi32(d1, 24));
    // The products are at most 65025, so sixteen alphas fit in 16-bit lanes, with the same
    // rounding as div255x16.
    const __m256i na =
        _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(da, _mm256_sub_epi16(ff, sa)), c128), m257);
    const __m256i zero = _mm256_setzero_si256();
    // The low four lanes of each half are pixels 0-3 and 4-7, which belong to d0. The high four,
    // used for the second store, are 8-11 and 12-15.
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(d),
        _mm256_or_si256(_mm256_and_si256(d0, rgb), _mm256_slli_epi32(_mm256_unpacklo_epi16(na, zero), 24)));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(d + 32),
        _mm256_or_si256(_mm256_and_si256(d1, rgb), _mm256_slli_epi32(_mm256_unpackhi_epi16(na, zero), 24)));
  }
  // d has advanced in the loop but h0 and h1 have not, so only the rows are offset by j.
  eraseFilteredAlphaScalar(d, h0 + j, h1 + j, wy, n - j);
}

// Eight columns from one 16-byte window of texels: the shuffles lay out each column's pair as
// two 16-bit lanes, madd weighs them.
VEL_AVX2 void alphaAcrossShuffledAvx2(const uint8_t* t, const int32_t* ix, const uint32_t* weights,
                                      const int32_t* starts, const uint8_t* masks, int n, uint16_t* h) {
  int j = 0;
  // g must step once for every eight columns, also when a group takes the plain pass, since starts
  // and masks are indexed by group.
  for (int g = 0; j + 8 <= n; ++g, j += 8) {
    if (starts[g] < 0) {
      filterAlphaAcrossScalar(t, ix + j, weights + j, 8, h + j);
      continue;
    }
    const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + starts[g]));
    // A byte shuffle cannot cross 128-bit halves, so both halves get the whole window. The first
    // 16 mask bytes of a group serve columns 0-3, the other 16 columns 4-7.
    const __m256i pairs =
        _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(window),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(masks + g * 32)));
    const __m256i sums =
        _mm256_madd_epi16(pairs, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + j)));
    // At most 65280 each, so the unsigned pack keeps them; it packs within halves, hence the permute.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(sums, sums), _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h + j), _mm256_castsi256_si128(packed));
  }
  // Fewer than eight columns remain; they need neither starts nor masks.
  filterAlphaAcrossScalar(t, ix + j, weights + j, n - j, h + j);
}

VEL_AVX2 void downAvx2(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int m, uint8_t* out) {
  const __m256 w0 = _mm256_set1_ps(float(256 - wy)), w1 = _mm256_set1_ps(float(wy));
  int i = 0;
  for (; i + 16 <= m; i += 16) {
    // The packs work within 128-bit halves; the permutes put the sixteen values back in order.
    const __m256i words = _mm256_permute4x64_epi64(
        _mm256_packs_epi32(down8(h0 + i, h1 + i, w0, w1), down8(h0 + i + 8, h1 + i + 8, w0, w1)),
        _MM_SHUFFLE(3, 1, 2, 0));
    const __m256i bytes =
        _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(bytes));
  }
  filterDownScalar(h0 + i, h1 + i, wy, m - i, out + i);
}

// Sixteen values down, as two runs of eight that lie 16 values apart (pixels 0-1 and 4-5 of a
// step), by madd on (h − 32768) pairs as eraseDownAvx2: in the lane order unpacking eight target
// pixels gives.
VEL_AVX2 inline __m256i loadPairs(const uint16_t* h) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 16)), 1);
}

VEL_AVX2 inline __m256i downPairs(__m256i h0, __m256i h1, __m256i weights) {
  const __m256i bias = _mm256_set1_epi32((1 << 23) + 32768), flip = _mm256_set1_epi16(-32768);
  const __m256i a = _mm256_xor_si256(h0, flip), b = _mm256_xor_si256(h1, flip);
  const __m256i lo =
      _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), weights), bias), 16);
  const __m256i hi =
      _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), weights), bias), 16);
  return _mm256_packus_epi32(lo, hi);  // back in the order loaded, within each half
}

// Two columns' texel pairs, one column a half: each half loads the 16 bytes from the column's
// first texel, and the shuffle lays its pair out as 16-bit lanes side by side per channel (q0, q1).
VEL_AVX2 inline __m256i rgbaPairs(const uint8_t* t, int32_t i0, int32_t i1, __m256i spread) {
  const __m256i both = _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + size_t(i0) * 4))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + size_t(i1) * 4)), 1);
  return _mm256_shuffle_epi8(both, spread);
}

// Four columns a step, weighed by madd; every sum is at most 65280, so the unsigned pack keeps it.
VEL_AVX2 void rgbaAcrossAvx2(const uint8_t* t, const int32_t* ix, const uint32_t* weights, int n,
                             uint16_t* h) {
  const __m256i spread = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,  //
                                          0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  const __m256i firstTwo = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
  const __m256i lastTwo = _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3);
  int j = 0;
  for (; j + 4 <= n; j += 4) {
    const __m256i w4 = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + j)));
    const __m256i ab =
        _mm256_madd_epi16(rgbaPairs(t, ix[j], ix[j + 1], spread), _mm256_permutevar8x32_epi32(w4, firstTwo));
    const __m256i cd = _mm256_madd_epi16(rgbaPairs(t, ix[j + 2], ix[j + 3], spread),
                                         _mm256_permutevar8x32_epi32(w4, lastTwo));
    // a, c | b, d after the pack; the permute puts them in order.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(h + j * 4),
                        _mm256_permute4x64_epi64(_mm256_packus_epi32(ab, cd), _MM_SHUFFLE(3, 1, 2, 0)));
  }
  filterRgbaAcrossScalar(t, ix + j, weights + j, n - j, h + j * 4);
}

// Eight pixels of the one-pass scaled normal (or additive) blend, from the filtered rows' pixels
// 0, 1 | 4, 5 (h00, h10) and 2, 3 | 6, 7 (h01, h11): tinted when Tint, faded when Fade (a faded
// source is never opaque). A row's last few pixels load and store only the pixels in `keep`.
template <bool Tint, bool Fade, bool Tail, bool Additive = false>
VEL_AVX2 inline void downBlend8(uint8_t* d, __m256i h00, __m256i h01, __m256i h10, __m256i h11,
                                __m256i weights, __m256i op, __m256i tints, __m256i keep) {
  const __m256i ff = _mm256_set1_epi16(255), zero = _mm256_setzero_si256();
  const __m256i alphaLanes = _mm256_set1_epi64x(int64_t(0xFFFF) << 48);
  __m256i lo = downPairs(h00, h10, weights);  // pixels 0, 1 | 4, 5
  __m256i hi = downPairs(h01, h11, weights);  // pixels 2, 3 | 6, 7
  if constexpr (Tint) {
    lo = div255x16(_mm256_mullo_epi16(lo, tints));
    hi = div255x16(_mm256_mullo_epi16(hi, tints));
  }
  if constexpr (Fade) {
    lo = div255x16(_mm256_mullo_epi16(lo, op));
    hi = div255x16(_mm256_mullo_epi16(hi, op));
  }
  const __m256i alphas = _mm256_and_si256(_mm256_or_si256(lo, hi), alphaLanes);
  if (_mm256_testz_si256(alphas, alphas)) return;  // clear: pm <= sa, so all zero
  auto store = [&](__m256i v) VEL_AVX2 {
    if constexpr (Tail)
      _mm256_maskstore_epi32(reinterpret_cast<int*>(d), keep, v);
    else
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), v);
  };
  auto target = [&]() VEL_AVX2 {
    return Tail ? _mm256_maskload_epi32(reinterpret_cast<const int*>(d), keep)
                : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
  };
  if constexpr (Additive) {  // min(1, pm + d)
    store(_mm256_adds_epu8(target(), _mm256_packus_epi16(lo, hi)));
    return;
  }
  if constexpr (!Fade) {
    const __m256i both = _mm256_and_si256(_mm256_and_si256(lo, hi), alphaLanes);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(both, _mm256_and_si256(ff, alphaLanes))) == -1) {
      store(_mm256_packus_epi16(lo, hi));  // opaque
      return;
    }
  }
  const __m256i vd = target();
  // 255 − sa in each pixel's four lanes: one byte shuffle spreads the alpha lane, flipped first.
  const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                          6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  const __m256i rl = _mm256_add_epi16(
      lo, div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(vd, zero),
                                       _mm256_shuffle_epi8(_mm256_xor_si256(lo, ff), spread))));
  const __m256i rh = _mm256_add_epi16(
      hi, div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(vd, zero),
                                       _mm256_shuffle_epi8(_mm256_xor_si256(hi, ff), spread))));
  store(_mm256_packus_epi16(rl, rh));
}

template <bool Tint, bool Fade, bool Additive = false>
VEL_AVX2 void downBlendAvx2(uint8_t* d, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n,
                            uint32_t opacity, const uint32_t tint[3]) {
  const __m256i weights = _mm256_set1_epi32(int(wy << 16 | (256 - wy)));
  const __m256i op = _mm256_set1_epi16(short(opacity));
  const short t0 = short(tint[0]), t1 = short(tint[1]), t2 = short(tint[2]);
  const __m256i tints = _mm256_set_epi16(255, t2, t1, t0, 255, t2, t1, t0, 255, t2, t1, t0, 255, t2, t1, t0);
  const __m256i all = _mm256_set1_epi32(-1);
  int j = 0;
  for (; j + 8 <= n; j += 8, d += 32, h0 += 32, h1 += 32)
    downBlend8<Tint, Fade, false, Additive>(d, loadPairs(h0), loadPairs(h0 + 8), loadPairs(h1),
                                            loadPairs(h1 + 8), weights, op, tints, all);
  if (j == n) return;
  // The last few pixels through the same step, reading and writing only theirs: each pixel is a
  // 32-bit word of the target and two of each filtered row.
  const int rest = n - j;
  const __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), index);
  const __m256i first4 = _mm256_cmpgt_epi32(_mm256_set1_epi32(2 * rest), index);     // pixels 0-3
  const __m256i last4 = _mm256_cmpgt_epi32(_mm256_set1_epi32(2 * rest - 8), index);  // pixels 4-7
  auto rows = [&](const uint16_t* h, __m256i& pairs01, __m256i& pairs23) VEL_AVX2 {
    const __m256i a = _mm256_maskload_epi32(reinterpret_cast<const int*>(h), first4);
    const __m256i b = _mm256_maskload_epi32(reinterpret_cast<const int*>(h + 16), last4);
    pairs01 = _mm256_permute2x128_si256(a, b, 0x20);
    pairs23 = _mm256_permute2x128_si256(a, b, 0x31);
  };
  __m256i h00, h01, h10, h11;
  rows(h0, h00, h01);
  rows(h1, h10, h11);
  downBlend8<Tint, Fade, true, Additive>(d, h00, h01, h10, h11, weights, op, tints, keep);
}

// A turned picture's pixels, eight a step: each pixel's two texel pairs loaded (upper, then
// lower row), premultiplied unless all 32 texels are opaque, filtered down in 16-bit lanes
// ((256 − wy) · q0 + wy · q1 <= 65280), then across by madd on (v − 32768) pairs, as
// eraseDownAvx2 goes down: the same integer sums as the bilinear rule, in whichever order. The
// lanes come out in the order unpacking eight target pixels gives (0, 1, 4, 5 | 2, 3, 6, 7).
// Kind 0: as sampled; 1: faded; 2: tinted and faded; 3: the same, added rather than blended.
template <int Kind, bool Premultiplied>
VEL_AVX2 void turnedAvx2(uint8_t* d, const uint8_t* texels, int width, uint32_t us, uint32_t vs, uint32_t du,
                         uint32_t dv, int n, uint32_t opacity, const uint32_t tint[3]) {
  constexpr bool Fade = Kind >= 1;
  const short t0 = short(tint[0]), t1 = short(tint[1]), t2 = short(tint[2]);
  const __m256i tints = _mm256_set_epi16(255, t2, t1, t0, 255, t2, t1, t0, 255, t2, t1, t0, 255, t2, t1, t0);
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  // The coordinates in 32-bit lanes, stepped modulo 2^32: every value reached fits.
  __m256i u =
      _mm256_add_epi32(_mm256_set1_epi32(int(us)), _mm256_mullo_epi32(steps, _mm256_set1_epi32(int(du))));
  __m256i v =
      _mm256_add_epi32(_mm256_set1_epi32(int(vs)), _mm256_mullo_epi32(steps, _mm256_set1_epi32(int(dv))));
  const __m256i du8 = _mm256_set1_epi32(int(du * 8u)), dv8 = _mm256_set1_epi32(int(dv * 8u));
  const __m256i w = _mm256_set1_epi32(width), byte = _mm256_set1_epi32(255), c256 = _mm256_set1_epi16(256);
  const __m256i alphaMask = _mm256_set1_epi64x(int64_t(0xFF000000FF000000ull));
  const __m256i flip = _mm256_set1_epi16(-32768), bias = _mm256_set1_epi32((1 << 23) + 32768);
  const __m256i ff = _mm256_set1_epi16(255), zero = _mm256_setzero_si256(),
                op = _mm256_set1_epi16(short(opacity));
  const uint8_t* base = texels;
  const size_t rowBytes = size_t(width) * 4;
  // At most one texel a pixel rightwards: eight pixels span at most eight texel columns.
  const bool narrowStep = du <= uint32_t(65536);
  // Eight pixels, or the row's last `rest` through a mask: the lanes past them read pixel 0's
  // texels and write nothing.
  auto step = [&]<bool Tail>(int rest) VEL_AVX2 {
    const __m256i keep = Tail ? _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), steps) : _mm256_set1_epi32(-1);
    auto target = [&]() VEL_AVX2 {
      return Tail ? _mm256_maskload_epi32(reinterpret_cast<const int*>(d), keep)
                  : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    };
    auto store = [&](__m256i px) VEL_AVX2 {
      if constexpr (Tail)
        _mm256_maskstore_epi32(reinterpret_cast<int*>(d), keep, px);
      else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), px);
    };
    // Each pixel's texel pairs loaded one by one: gathers are slow on processors that guard them
    // against leaking data, and no faster elsewhere.
    alignas(32) int32_t at[8];
    _mm256_store_si256(
        reinterpret_cast<__m256i*>(at),
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(v, 16), w), _mm256_srli_epi32(u, 16)));
    if constexpr (Tail)
      for (int k = rest; k < 8; ++k) at[k] = at[0];
    auto pairs = [&](int i, int j, int k, int l, size_t row) VEL_AVX2 {  // pixels i, j | k, l
      auto two = [&](int x, int y) VEL_AVX2 {
        const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + size_t(at[x]) * 4 + row));
        return _mm_castpd_si128(_mm_loadh_pd(
            _mm_castsi128_pd(lo), reinterpret_cast<const double*>(base + size_t(at[y]) * 4 + row)));
      };
      return _mm256_inserti128_si256(_mm256_castsi128_si256(two(i, j)), two(k, l), 1);
    };
    __m256i ta, tb, ba, bb;
    const __m256i col = _mm256_srli_epi32(u, 16), row = _mm256_srli_epi32(v, 16);
    const __m256i firstRow = _mm256_broadcastd_epi32(_mm256_castsi256_si128(row));
    if (Premultiplied && narrowStep && _mm256_movemask_epi8(_mm256_cmpeq_epi32(row, firstRow)) == -1) {
      // All eight on one texel row (a picture turned a little): their texels lie among the nine
      // from pixel 0's, two loads of eight a row, picked out by lane.
      const __m256i pick = _mm256_sub_epi32(col, _mm256_broadcastd_epi32(_mm256_castsi256_si128(col)));
      auto both = [&](size_t offset, __m256i& first, __m256i& second) VEL_AVX2 {
        const uint8_t* p = base + size_t(at[0]) * 4 + offset;
        const __m256i left =
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), pick);
        const __m256i right =
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 4)), pick);
        first = _mm256_unpacklo_epi32(left, right);   // pixels 0, 1 | 4, 5
        second = _mm256_unpackhi_epi32(left, right);  // 2, 3 | 6, 7
      };
      both(0, ta, tb);
      both(rowBytes, ba, bb);
    } else {
      ta = pairs(0, 1, 4, 5, 0);
      tb = pairs(2, 3, 6, 7, 0);
      ba = pairs(0, 1, 4, 5, rowBytes);
      bb = pairs(2, 3, 6, 7, rowBytes);
    }
    const __m256i any =
        _mm256_and_si256(_mm256_or_si256(_mm256_or_si256(ta, tb), _mm256_or_si256(ba, bb)), alphaMask);
    if (_mm256_testz_si256(any, any)) return;  // all clear: the target stays
    const __m256i every =
        _mm256_and_si256(_mm256_and_si256(_mm256_and_si256(ta, tb), _mm256_and_si256(ba, bb)), alphaMask);
    const bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(every, alphaMask)) == -1;
    // Each pixel's weights in every 16-bit lane of its half: wy for the down pass, the madd
    // pair (256 − wx, wx) across.
    const __m256i wx = _mm256_and_si256(_mm256_srli_epi32(u, 8), byte),
                  wy = _mm256_and_si256(_mm256_srli_epi32(v, 8), byte);
    const __m256i wy2 = _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16));
    const __m256i wxp =
        _mm256_or_si256(_mm256_slli_epi32(wx, 16), _mm256_sub_epi32(_mm256_set1_epi32(256), wx));
    // Each pixel's texel pair side by side per channel (left r, right r, left g, ...), for the madd.
    const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,  //
                                                0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    auto pixel = [&]<int k>(__m256i top, __m256i bottom) VEL_AVX2 {  // pixels k and k + 4
      // Lane k of either half: pixel k's weights in the lower, pixel k + 4's in the upper.
      const __m256i y1 = _mm256_shuffle_epi32(wy2, k * 0x55), y0 = _mm256_sub_epi16(c256, y1);
      if (!Premultiplied && !opaque) {
        top = div255x16(_mm256_mullo_epi16(top, premultipliers(top)));
        bottom = div255x16(_mm256_mullo_epi16(bottom, premultipliers(bottom)));
      }
      const __m256i down = _mm256_xor_si256(
          _mm256_add_epi16(_mm256_mullo_epi16(top, y0), _mm256_mullo_epi16(bottom, y1)), flip);
      const __m256i pairs = _mm256_shuffle_epi8(down, interleave);
      return _mm256_srli_epi32(
          _mm256_add_epi32(_mm256_madd_epi16(pairs, _mm256_shuffle_epi32(wxp, k * 0x55)), bias), 16);
    };
    // ta holds pixels 0, 1 | 4, 5 and tb 2, 3 | 6, 7, as the order above put them.
    __m256i lo = _mm256_packs_epi32(
        pixel.template operator()<0>(_mm256_unpacklo_epi8(ta, zero), _mm256_unpacklo_epi8(ba, zero)),
        pixel.template operator()<1>(_mm256_unpackhi_epi8(ta, zero), _mm256_unpackhi_epi8(ba, zero)));
    __m256i hi = _mm256_packs_epi32(
        pixel.template operator()<2>(_mm256_unpacklo_epi8(tb, zero), _mm256_unpacklo_epi8(bb, zero)),
        pixel.template operator()<3>(_mm256_unpackhi_epi8(tb, zero), _mm256_unpackhi_epi8(bb, zero)));
    if constexpr (Kind >= 2) {
      lo = div255x16(_mm256_mullo_epi16(lo, tints));
      hi = div255x16(_mm256_mullo_epi16(hi, tints));
    }
    if constexpr (Fade) {
      lo = div255x16(_mm256_mullo_epi16(lo, op));
      hi = div255x16(_mm256_mullo_epi16(hi, op));
    }
    if constexpr (Kind == 3) {  // min(1, pm + d)
      store(_mm256_adds_epu8(target(), _mm256_packus_epi16(lo, hi)));
      return;
    }
    if (opaque && !Fade) {  // every sample opaque: the target's share is zero
      store(_mm256_packus_epi16(lo, hi));
      return;
    }
    const __m256i vd = target();
    const __m256i rl = _mm256_add_epi16(
        lo,
        div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(vd, zero), _mm256_xor_si256(alphas16(lo), ff))));
    const __m256i rh = _mm256_add_epi16(
        hi,
        div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(vd, zero), _mm256_xor_si256(alphas16(hi), ff))));
    store(_mm256_packus_epi16(rl, rh));
  };
  int j = 0;
  for (; j + 8 <= n; j += 8, d += 32, u = _mm256_add_epi32(u, du8), v = _mm256_add_epi32(v, dv8))
    step.template operator()<false>(8);
  if (j < n) step.template operator()<true>(n - j);
}

template <bool Premultiplied>
VEL_AVX2 void turnedKindAvx2(uint8_t* d, const uint8_t* texels, int width, uint32_t us, uint32_t vs,
                             uint32_t du, uint32_t dv, int n, uint32_t opacity, const uint32_t tint[3],
                             bool additive) {
  const bool tinted = tint[0] != 255 || tint[1] != 255 || tint[2] != 255;
  if (additive)
    turnedAvx2<3, Premultiplied>(d, texels, width, us, vs, du, dv, n, opacity, tint);
  else if (tinted)
    turnedAvx2<2, Premultiplied>(d, texels, width, us, vs, du, dv, n, opacity, tint);
  else if (opacity != 255)
    turnedAvx2<1, Premultiplied>(d, texels, width, us, vs, du, dv, n, opacity, tint);
  else
    turnedAvx2<0, Premultiplied>(d, texels, width, us, vs, du, dv, n, opacity, tint);
}

VEL_AVX2 void turnedAnyAvx2(uint8_t* d, const uint8_t* texels, bool premultiplied, int width, uint32_t us,
                            uint32_t vs, uint32_t du, uint32_t dv, int n, uint32_t opacity,
                            const uint32_t tint[3], bool additive) {
  if (premultiplied)
    turnedKindAvx2<true>(d, texels, width, us, vs, du, dv, n, opacity, tint, additive);
  else
    turnedKindAvx2<false>(d, texels, width, us, vs, du, dv, n, opacity, tint, additive);
}

VEL_AVX2 void downAddAnyAvx2(uint8_t* d, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n,
                             uint32_t opacity, const uint32_t tint[3]) {
  const bool tinted = tint[0] != 255 || tint[1] != 255 || tint[2] != 255, faded = opacity != 255;
  if (tinted && faded)
    downBlendAvx2<true, true, true>(d, h0, h1, wy, n, opacity, tint);
  else if (tinted)
    downBlendAvx2<true, false, true>(d, h0, h1, wy, n, opacity, tint);
  else if (faded)
    downBlendAvx2<false, true, true>(d, h0, h1, wy, n, opacity, tint);
  else
    downBlendAvx2<false, false, true>(d, h0, h1, wy, n, opacity, tint);
}

VEL_AVX2 void downBlendAnyAvx2(uint8_t* d, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n,
                               uint32_t opacity, const uint32_t tint[3]) {
  const bool tinted = tint[0] != 255 || tint[1] != 255 || tint[2] != 255, faded = opacity != 255;
  if (tinted && faded)
    downBlendAvx2<true, true>(d, h0, h1, wy, n, opacity, tint);
  else if (tinted)
    downBlendAvx2<true, false>(d, h0, h1, wy, n, opacity, tint);
  else if (faded)
    downBlendAvx2<false, true>(d, h0, h1, wy, n, opacity, tint);
  else
    downBlendAvx2<false, false>(d, h0, h1, wy, n, opacity, tint);
}

#undef VEL_AVX2

}  // namespace

const RowFn blendNormalAvx2 = normalAvx2;
const RowFn eraseAlphaAvx2 = eraseAvx2;
const OpacityRowFn blendNormalOpacityAvx2 = normalOpacityAvx2;
const AlphaAcrossFn filterAlphaAcrossAvx2 = alphaAcrossAvx2;
const EraseDownFn eraseFilteredAlphaAvx2 = eraseDownAvx2;
const AlphaAcrossShuffledFn filterAlphaAcrossShuffledAvx2 = alphaAcrossShuffledAvx2;
const DownFn filterDownAvx2 = downAvx2;
const DownBlendFn blendNormalFilteredDownAvx2 = downBlendAnyAvx2;
const DownBlendFn blendAdditiveFilteredDownAvx2 = downAddAnyAvx2;
const RgbaAcrossFn filterRgbaAcrossAvx2 = rgbaAcrossAvx2;
const TurnedFn blendTurnedAvx2 = turnedAnyAvx2;

}  // namespace vel::rows

#else

namespace vel::rows {
const RowFn blendNormalAvx2 = nullptr;
const RowFn eraseAlphaAvx2 = nullptr;
const OpacityRowFn blendNormalOpacityAvx2 = nullptr;
const AlphaAcrossFn filterAlphaAcrossAvx2 = nullptr;
const EraseDownFn eraseFilteredAlphaAvx2 = nullptr;
const AlphaAcrossShuffledFn filterAlphaAcrossShuffledAvx2 = nullptr;
const DownFn filterDownAvx2 = nullptr;
const DownBlendFn blendNormalFilteredDownAvx2 = nullptr;
const DownBlendFn blendAdditiveFilteredDownAvx2 = nullptr;
const RgbaAcrossFn filterRgbaAcrossAvx2 = nullptr;
const TurnedFn blendTurnedAvx2 = nullptr;
}  // namespace vel::rows

#endif
