// The row kernels on arm64's NEON, eight pixels a step, split into planes by vld4: each gives
// exactly the scalar kernel's bytes (RowKernels.h), held to the same pixel tests.
#include "render/raster/RowKernels.h"

#if defined(__ARM_NEON)
#include <arm_neon.h>

namespace vel::rows {

namespace {

// round(x / 255) for x <= 65025, as the scalar div255.
inline uint16x8_t div255(uint16x8_t x) {
  // Adding 128 rounds, and folding in t >> 8 turns division by 256 into division by 255. At the
  // limit, 65025 becomes 65153, plus 254 is 65407, which still fits 16 bits and shifts down to
  // 255.
  const uint16x8_t t = vaddq_u16(x, vdupq_n_u16(128));
  return vshrq_n_u16(vaddq_u16(t, vshrq_n_u16(t, 8)), 8);
}
inline uint8x8_t mulDiv255(uint8x8_t a, uint8x8_t b) { return vmovn_u16(div255(vmull_u8(a, b))); }

void normalNeon(uint8_t* d, const uint8_t* s, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8, d += 32, s += 32) {
    const uint8x8x4_t vs = vld4_u8(s);
    const uint8x8_t a = vs.val[3];
    // With all eight alphas at 255 the blend would return the source bytes unchanged, so they are
    // copied without reading the target.
    if (vminv_u8(a) == 255) {
      vst4_u8(d, vs);
      continue;
    }
    if (vmaxv_u8(a) == 0) continue;
    uint8x8x4_t vd = vld4_u8(d);
    const uint8x8_t ia = vmvn_u8(a);
    // The source is straight and gets its alpha here; the target is weighted only by the inverse
    // alpha. The terms are at most a and 255 - a, so the plain add cannot wrap. Colour 200 at
    // alpha 128 over 100 gives 100 + 50 = 150.
    for (int c = 0; c < 3; ++c) vd.val[c] = vadd_u8(mulDiv255(vs.val[c], a), mulDiv255(vd.val[c], ia));
    vd.val[3] = vadd_u8(a, mulDiv255(vd.val[3], ia));
    vst4_u8(d, vd);
  }
  // Both pointers have advanced with i, so the scalar kernel finishes the last 0 to 7 pixels in
  // place.
  blendNormalScalar(d, s, n - i);
}

void normalOpacityNeon(uint8_t* d, const uint8_t* s, int n, uint32_t opacity) {
  // The cast keeps the low eight bits, so opacity must be 0..255; 256 would act as 0.
  const uint8x8_t op = vdup_n_u8(uint8_t(opacity));
  int i = 0;
  for (; i + 8 <= n; i += 8, d += 32, s += 32) {
    const uint8x8x4_t vs = vld4_u8(s);
    const uint8x8_t a = mulDiv255(vs.val[3], op);
    if (vmaxv_u8(a) == 0) continue;  // clear stays clear at any opacity
    uint8x8x4_t vd = vld4_u8(d);
    const uint8x8_t ia = vmvn_u8(a);
    // Alpha first, then opacity, rounding after each. Multiplying by the combined a can differ:
    // colour 128, alpha 2, opacity 100 gives 1 then 0, while a is 1 and would give 1.
    for (int c = 0; c < 3; ++c)
      vd.val[c] = vadd_u8(mulDiv255(mulDiv255(vs.val[c], vs.val[3]), op), mulDiv255(vd.val[c], ia));
    vd.val[3] = vadd_u8(a, mulDiv255(vd.val[3], ia));
    vst4_u8(d, vd);
  }
  blendNormalOpacityScalar(d, s, n - i, opacity);
}

void scaleNeon(uint8_t* p, int n, uint32_t opacity) {
  const uint8x8_t op = vdup_n_u8(uint8_t(opacity));
  int i = 0;
  // All four channels take the same factor, so the pixels stay interleaved, four to a 16-byte
  // register.
  for (; i + 4 <= n; i += 4, p += 16) {
    const uint8x16_t v = vld1q_u8(p);
    vst1q_u8(p, vcombine_u8(mulDiv255(vget_low_u8(v), op), mulDiv255(vget_high_u8(v), op)));
  }
  scaleByOpacityScalar(p, n - i, opacity);
}

void tintNeon(uint8_t* p, int n, uint32_t opacity, const uint32_t tint[3]) {
  const uint8x8_t op = vdup_n_u8(uint8_t(opacity));
  // Two pixels' worth of factors in memory order. The 255 in each alpha slot leaves alpha to be
  // scaled by opacity alone.
  const uint8_t t[8] = {uint8_t(tint[0]), uint8_t(tint[1]), uint8_t(tint[2]), 255,
                        uint8_t(tint[0]), uint8_t(tint[1]), uint8_t(tint[2]), 255};
  const uint8x8_t tints = vld1_u8(t);
  int i = 0;
  for (; i + 4 <= n; i += 4, p += 16) {
    const uint8x16_t v = vld1q_u8(p);
    vst1q_u8(p, vcombine_u8(mulDiv255(mulDiv255(vget_low_u8(v), tints), op),
                            mulDiv255(mulDiv255(vget_high_u8(v), tints), op)));
  }
  tintByOpacityScalar(p, n - i, opacity, tint);
}

void eraseNeon(uint8_t* d, const uint8_t* s, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8, d += 32, s += 32) {
    const uint8x8x4_t vs = vld4_u8(s);
    if (vmaxv_u8(vs.val[3]) == 0) continue;  // a clear stretch of brush
    uint8x8x4_t vd = vld4_u8(d);
    // Only alpha shrinks; the colour planes are stored back as loaded. Source alpha 255 brings the
    // target's to 0.
    vd.val[3] = mulDiv255(vd.val[3], vmvn_u8(vs.val[3]));
    vst4_u8(d, vd);
  }
  eraseAlphaScalar(d, s, n - i);
}

// ((256 − wy) · h0 + wy · h1 + 32768) >> 16 for eight values: every sum fits 32 bits.
inline uint8x8_t down8(const uint16_t* h0, const uint16_t* h1, uint32_t wy) {
  // wy must be 0..256, and inputs up to 255 * 256 keep the result within a byte. With wy 64, 25600
  // and 51200 give (192 * 25600 + 64 * 51200 + 32768) >> 16 = 125.
  const uint16x8_t a = vld1q_u16(h0), b = vld1q_u16(h1);
  const uint16x4_t w0 = vdup_n_u16(uint16_t(256 - wy)), w1 = vdup_n_u16(uint16_t(wy));
  const uint32x4_t lo = vmlal_u16(vmull_u16(vget_low_u16(a), w0), vget_low_u16(b), w1);
  const uint32x4_t hi = vmlal_u16(vmull_u16(vget_high_u16(a), w0), vget_high_u16(b), w1);
  // The rounding shift adds the 32768 itself before narrowing.
  return vmovn_u16(vcombine_u16(vrshrn_n_u32(lo, 16), vrshrn_n_u32(hi, 16)));
}

void downNeon(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int m, uint8_t* out) {
  int i = 0;
  for (; i + 8 <= m; i += 8) vst1_u8(out + i, down8(h0 + i, h1 + i, wy));
  filterDownScalar(h0 + i, h1 + i, wy, m - i, out + i);
}

void eraseDownNeon(uint8_t* d, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n) {
  int j = 0;
  for (; j + 8 <= n; j += 8, d += 32) {
    // The eraser's alpha is blended from two rows holding one value per pixel, so h0 and h1 step
    // by j while d moves four bytes per pixel.
    const uint8x8_t sa = down8(h0 + j, h1 + j, wy);
    if (vmaxv_u8(sa) == 0) continue;
    uint8x8x4_t vd = vld4_u8(d);
    vd.val[3] = mulDiv255(vd.val[3], vmvn_u8(sa));
    vst4_u8(d, vd);
  }
  eraseFilteredAlphaScalar(d, h0 + j, h1 + j, wy, n - j);
}

}  // namespace

const RowFn blendNormalNeon = normalNeon;
const OpacityRowFn blendNormalOpacityNeon = normalOpacityNeon;
const ScaleFn scaleByOpacityNeon = scaleNeon;
const TintFn tintByOpacityNeon = tintNeon;
const RowFn eraseAlphaNeon = eraseNeon;
const DownFn filterDownNeon = downNeon;
const EraseDownFn eraseFilteredAlphaNeon = eraseDownNeon;

void blendAdditive(uint8_t* d, const uint8_t* s, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8, d += 32, s += 32) {
    const uint8x8x4_t vs = vld4_u8(s);
    uint8x8x4_t vd = vld4_u8(d);
    // Sums can pass 255 here, so the add saturates: 200 + 100 stays at 255 instead of wrapping to
    // 44.
    for (int c = 0; c < 3; ++c) vd.val[c] = vqadd_u8(vd.val[c], mulDiv255(vs.val[c], vs.val[3]));
    vd.val[3] = vqadd_u8(vd.val[3], vs.val[3]);
    vst4_u8(d, vd);
  }
  blendAdditiveScalar(d, s, n - i);
}

void blendNormalPremultiplied(uint8_t* d, const uint8_t* s, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8, d += 32, s += 32) {
    const uint8x8x4_t vs = vld4_u8(s);
    if (vminv_u8(vs.val[3]) == 255) {  // the target's share is zero
      vst4_u8(d, vs);
      continue;
    }
    if (vmaxv_u8(vs.val[3]) == 0) continue;  // pm <= sa, so all zero
    uint8x8x4_t vd = vld4_u8(d);
    const uint8x8_t ia = vmvn_u8(vs.val[3]);
    // Colour already carries its alpha and is added as is. This relies on pm <= sa: colour 255
    // with alpha 128 over 255 would make 382 and wrap to 126.
    for (int c = 0; c < 4; ++c) vd.val[c] = vadd_u8(vs.val[c], mulDiv255(vd.val[c], ia));
    vst4_u8(d, vd);
  }
  blendNormalPremultipliedScalar(d, s, n - i);
}

void blendAdditivePremultiplied(uint8_t* d, const uint8_t* s, int n) {
  int i = 0;
  // Every byte, alpha included, gets the same saturating add, so no split into planes is needed.
  for (; i + 4 <= n; i += 4, d += 16, s += 16) vst1q_u8(d, vqaddq_u8(vld1q_u8(d), vld1q_u8(s)));
  blendAdditivePremultipliedScalar(d, s, n - i);
}

void fillNormal(uint8_t* d, const uint8_t* c, int n) {
  const uint8x8_t ia = vdup_n_u8(uint8_t(255 - c[3]));
  int i = 0;
  for (; i + 8 <= n; i += 8, d += 32) {
    uint8x8x4_t vd = vld4_u8(d);
    // The fill colour is added unscaled, so c must be premultiplied, with no channel above c[3],
    // or the add could wrap. At c[3] = 255 the target's share is zero and this becomes a plain
    // fill.
    for (int k = 0; k < 4; ++k) vd.val[k] = vadd_u8(vdup_n_u8(c[k]), mulDiv255(vd.val[k], ia));
    vst4_u8(d, vd);
  }
  fillNormalScalar(d, c, n - i);
}

}  // namespace vel::rows

#endif
