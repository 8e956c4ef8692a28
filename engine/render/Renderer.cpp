#include "render/Renderer.h"

#include <cmath>
#include <cstring>

#include "render/PixelMath.h"
#include "render/RowKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vel {

namespace {

using px::div255;
using px::Source;

constexpr int64_t kOne = 65536;   // 1.0 in 16.16
constexpr int64_t kHalf = 32768;  // a texel centre

struct Affine64 {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Affine64() = default;
  Affine64(double a_, double b_, double c_, double d_, double tx_, double ty_)
      : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}
  explicit Affine64(const AffineTransform& t) : a(t.a), b(t.b), c(t.c), d(t.d), tx(t.tx), ty(t.ty) {}
  Affine64 operator*(const Affine64& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  double det() const { return a * d - b * c; }
  Affine64 inverse() const {
    double id = 1.0 / det();
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
};

int64_t fixed(double v) { return std::llround(v * double(kOne)); }

int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// The pixels p with lo <= base + p * step < hi, intersected into [p0, p1).
void limitSpan(int64_t base, int64_t step, int64_t lo, int64_t hi, int64_t& p0, int64_t& p1) {
  if (step == 0) {
    if (base < lo || base >= hi) p1 = p0;
    return;
  }
  int64_t a, b;
  if (step > 0) {
    a = ceilDiv(lo - base, step);
    b = ceilDiv(hi - base, step);
  } else {
    a = floorDiv(base - hi, -step) + 1;
    b = floorDiv(base - lo, -step) + 1;
  }
  p0 = std::max(p0, a);
  p1 = std::min(p1, b);
}

// Texel bounds of the source rectangle, for clamping.
struct Clamp {
  int x0, x1, y0, y1;  // inclusive
};

struct Modulation {
  bool on = false;
  uint32_t opacity = 255;
  uint32_t tint[3] = {255, 255, 255};
};

inline void modulate(Source& s, const Modulation& m) {
  s.a = div255(s.a * m.opacity);
  for (int c = 0; c < 3; ++c) {
    s.pm[c] = div255(div255(s.pm[c] * m.tint[c]) * m.opacity);
    s.s[c] = div255(s.s[c] * m.tint[c]);
  }
}

#if defined(__SSE2__)
// round(x / 255), exact for x <= 65025, in 16-bit and 32-bit lanes.
inline __m128i div255x8(__m128i x) {
  const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
inline __m128i div255x32(__m128i x) {
  const __m128i t = _mm_add_epi32(x, _mm_set1_epi32(128));
  return _mm_srli_epi32(_mm_add_epi32(t, _mm_srli_epi32(t, 8)), 8);
}
inline __m128i alphas16(__m128i px16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

inline uint32_t premul(const uint8_t* p, int c) { return div255(uint32_t(p[c]) * p[3]); }

struct Taps {
  const uint8_t *p00, *p10, *p01, *p11;
  uint32_t w00, w10, w01, w11;
  bool single;  // the pixel centre is on a texel centre: p00 alone
};

inline Taps taps(const Image& tex, int64_t u, int64_t v, const Clamp& cl) {
  const int64_t us = u - kHalf, vs = v - kHalf;
  const int ix = int(us >> 16), iy = int(vs >> 16);
  const uint32_t wx = uint32_t(us >> 8) & 255, wy = uint32_t(vs >> 8) & 255;
  const size_t stride = size_t(tex.width) * 4;
  const uint8_t* base = tex.pixels.data();
  const int x0 = std::clamp(ix, cl.x0, cl.x1), y0 = std::clamp(iy, cl.y0, cl.y1);
  const int x1 = std::clamp(ix + 1, cl.x0, cl.x1), y1 = std::clamp(iy + 1, cl.y0, cl.y1);
  Taps t;
  t.p00 = base + size_t(y0) * stride + size_t(x0) * 4;
  t.p10 = base + size_t(y0) * stride + size_t(x1) * 4;
  t.p01 = base + size_t(y1) * stride + size_t(x0) * 4;
  t.p11 = base + size_t(y1) * stride + size_t(x1) * 4;
  t.w00 = (256 - wx) * (256 - wy);
  t.w10 = wx * (256 - wy);
  t.w01 = (256 - wx) * wy;
  t.w11 = wx * wy;
  t.single = wx == 0 && wy == 0;
  return t;
}

// Bilinear sample at the 16.16 texel coordinate (u, v) of the pixel centre.
template <bool Straight>
inline void sample(const Image& tex, int64_t u, int64_t v, const Clamp& cl, Source& out) {
  const Taps t = taps(tex, u, v, cl);
  if (t.single) {
    out.a = t.p00[3];
    for (int c = 0; c < 3; ++c) {
      out.pm[c] = premul(t.p00, c);
      if constexpr (Straight) out.s[c] = t.p00[c];
    }
    return;
  }
  const uint32_t aw = t.w00 * t.p00[3] + t.w10 * t.p10[3] + t.w01 * t.p01[3] + t.w11 * t.p11[3];
  out.a = (aw + uint32_t(kHalf)) >> 16;
  const bool opaque = (t.p00[3] & t.p10[3] & t.p01[3] & t.p11[3]) == 255;
  for (int c = 0; c < 3; ++c) {
    const uint32_t q = opaque ? t.w00 * t.p00[c] + t.w10 * t.p10[c] + t.w01 * t.p01[c] + t.w11 * t.p11[c]
                              : t.w00 * premul(t.p00, c) + t.w10 * premul(t.p10, c) +
                                    t.w01 * premul(t.p01, c) + t.w11 * premul(t.p11, c);
    out.pm[c] = (q + uint32_t(kHalf)) >> 16;
    if constexpr (Straight) out.s[c] = out.a ? std::min(255u, (out.pm[c] * 255 + out.a / 2) / out.a) : 0;
  }
}

// Per-pixel blend operations on a sampled source. Each matches px::blendGeneric for its blend
// and mask.
struct NormalBlend {
  void operator()(const Source& s, uint8_t* d) const {
    const uint32_t ia = 255 - s.a;
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(s.pm[c] + div255(d[c] * ia));
    d[3] = uint8_t(div255(s.a * s.a) + div255(d[3] * ia));
  }
};
struct AdditiveBlend {
  void operator()(const Source& s, uint8_t* d) const {
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(px::clamp255(s.pm[c] + d[c]));
    d[3] = uint8_t(px::clamp255(div255(s.a * s.a) + d[3]));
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

#if defined(__SSE2__)
// Normal blend, white tint, full opacity: the filter in exact float arithmetic (every partial sum
// is an integer below 2^24), four channels at once.
template <bool Opacity>
struct NormalOpSse {
  static constexpr bool kInterior = true;
  uint32_t opacity = 255;
  void operator()(const Image& tex, int64_t u, int64_t v, const Clamp& cl, uint8_t* d) const {
    const Taps t = taps(tex, u, v, cl);
    uint32_t t00, t10, t01, t11;
    std::memcpy(&t00, t.p00, 4);
    std::memcpy(&t10, t.p10, 4);
    std::memcpy(&t01, t.p01, 4);
    std::memcpy(&t11, t.p11, 4);
    blend(uint64_t(t00) | uint64_t(t10) << 32, uint64_t(t01) | uint64_t(t11) << 32, t.w00, t.w10, t.w01,
          t.w11, d);
  }
  // All four taps inside the source rectangle: two 8-byte loads, no clamping.
  void interior(const Image& tex, int64_t u, int64_t v, uint8_t* d) const {
    const int64_t us = u - kHalf, vs = v - kHalf;
    const size_t stride = size_t(tex.width) * 4;
    const uint8_t* p = tex.pixels.data() + size_t(vs >> 16) * stride + size_t(us >> 16) * 4;
    uint64_t r0, r1;
    std::memcpy(&r0, p, 8);
    std::memcpy(&r1, p + stride, 8);
    const uint32_t wx = uint32_t(us >> 8) & 255, wy = uint32_t(vs >> 8) & 255;
    blend(r0, r1, (256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy, d);
  }
  // row0 = texels 00 and 10, row1 = texels 01 and 11, each as two RGBA words.
  void blend(uint64_t row0, uint64_t row1, uint32_t w00, uint32_t w10, uint32_t w01, uint32_t w11,
             uint8_t* d) const {
    constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
    if (((row0 | row1) & kAlphas) == 0) return;  // all four clear: the target stays
    const bool opaque = (row0 & row1 & kAlphas) == kAlphas;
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
    __m128 sum = _mm_set1_ps(32768.f);
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)), _mm_set1_ps(float(w00))));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero)), _mm_set1_ps(float(w10))));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)), _mm_set1_ps(float(w01))));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero)), _mm_set1_ps(float(w11))));
    __m128i res = _mm_cvttps_epi32(_mm_mul_ps(sum, _mm_set1_ps(1.f / 65536.f)));  // P r, g, b, A
    if constexpr (Opacity) res = div255x32(_mm_mullo_epi16(res, _mm_set1_epi32(int(opacity))));  // pm', sa'
    uint32_t d32;
    if (opaque && (!Opacity || opacity == 255)) {  // the target's share is zero
      d32 = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(res, zero), zero)));
      std::memcpy(d, &d32, 4);
      return;
    }
    std::memcpy(&d32, d, 4);
    const __m128i dv = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(d32)), zero), zero);
    const __m128i a = _mm_shuffle_epi32(res, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i dterm = div255x32(_mm_mullo_epi16(dv, _mm_sub_epi32(_mm_set1_epi32(255), a)));
    const __m128i alphaLane = _mm_set_epi32(-1, 0, 0, 0);
    const __m128i srcv = _mm_or_si128(_mm_andnot_si128(alphaLane, res),
                                      _mm_and_si128(alphaLane, div255x32(_mm_mullo_epi16(a, a))));
    const __m128i out32 = _mm_add_epi32(srcv, dterm);
    const __m128i out8 = _mm_packus_epi16(_mm_packs_epi32(out32, zero), zero);
    d32 = uint32_t(_mm_cvtsi128_si32(out8));
    std::memcpy(d, &d32, 4);
  }
};
using NormalOp = NormalOpSse<false>;
using NormalOpacityOp = NormalOpSse<true>;
#define VEL_HAVE_NORMAL_OPACITY_OP 1
#else
using NormalOp = SampledOp<false, NormalBlend>;
#endif

using RowKernel = void (*)(uint8_t*, const uint8_t*, int);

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
};

template <typename Op>
void rasterize(const Draw& dr, const Op& op) {
  const int64_t du = fixed(dr.m.a), dv = fixed(dr.m.b);
  const int texStride = dr.tex->width * 4;
  for (int py = dr.py0; py < dr.py1; ++py) {
    const double cy = py + 0.5;
    const int64_t urow = fixed(dr.m.a * 0.5 + dr.m.c * cy + dr.m.tx);
    const int64_t vrow = fixed(dr.m.b * 0.5 + dr.m.d * cy + dr.m.ty);
    int64_t p0 = dr.cx0, p1 = dr.cx1;
    limitSpan(urow, du, dr.ulo, dr.uhi, p0, p1);
    limitSpan(vrow, dv, dr.vlo, dr.vhi, p0, p1);
    if (p0 >= p1) continue;
    uint8_t* d = dr.dst->pixels.data() + (size_t(py) * size_t(dr.dst->width) + size_t(p0)) * 4;
    int64_t u = urow + p0 * du, v = vrow + p0 * dv;
    if ((dr.kernel || dr.opacityKernel) && du == kOne && dv == 0 && ((u - kHalf) & 0xFFFF) == 0 &&
        ((v - kHalf) & 0xFFFF) == 0) {
      const int64_t tx0 = (u - kHalf) >> 16, ty = (v - kHalf) >> 16, tx1 = tx0 + (p1 - p0) - 1;
      if (tx0 >= dr.clamp.x0 && tx1 <= dr.clamp.x1 && ty >= dr.clamp.y0 && ty <= dr.clamp.y1) {
        const uint8_t* s = dr.tex->pixels.data() + ty * texStride + tx0 * 4;
        if (dr.kernel)
          dr.kernel(d, s, int(p1 - p0));
        else
          dr.opacityKernel(d, s, int(p1 - p0), dr.mod.opacity);
        continue;
      }
    }
    if constexpr (requires { op.row(d, 1); }) {
      op.row(d, int(p1 - p0));
      continue;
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
      for (; p < q1; ++p, d += 4, u += du, v += dv) op.interior(*dr.tex, u, v, d);
    }
    for (; p < p1; ++p, d += 4, u += du, v += dv) op(*dr.tex, u, v, dr.clamp, d);
  }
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

}  // namespace

Renderer& Renderer::getInstance() {
  static Renderer r;
  return r;
}

void Renderer::pushTarget(Image* target, const AffineTransform& worldToPixels) {
  _targets.push_back({target, worldToPixels});
}

void Renderer::popTarget() {
  if (!_targets.empty()) _targets.pop_back();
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
  Image* t = currentTarget();
  if (!t || t->empty()) return;
  uint8_t* p = t->pixels.data();
  const uint8_t px4[4] = {color.r, color.g, color.b, color.a};
  for (size_t i = 0; i < t->pixels.size(); i += 4) std::memcpy(p + i, px4, 4);
}

void Renderer::drawTexture(const Image& texture, const Rect& src, const AffineTransform& quadToWorld,
                           uint8_t opacity, Color3B color, BlendFunc blend) {
  Image* target = currentTarget();
  if (!target || target->empty() || texture.empty()) return;
  if (texture.pixels.size() != size_t(texture.width) * size_t(texture.height) * 4 ||
      target->pixels.size() != size_t(target->width) * size_t(target->height) * 4)
    return;
  if (!(src.size.width > 0.f) || !(src.size.height > 0.f)) return;
  if (_mask == ColorMask{false, false, false, false}) return;
  // A fully transparent source leaves the target alone under every blend the game uses.
  const bool keepsDstAtZeroAlpha =
      (blend.src == BlendFactor::SrcAlpha || blend.src == BlendFactor::Zero) &&
      (blend.dst == BlendFactor::OneMinusSrcAlpha || blend.dst == BlendFactor::One);
  if (opacity == 0 && keepsDstAtZeroAlpha) return;

  Draw dr{};
  dr.tex = &texture;
  dr.dst = target;
  dr.clamp = {std::max(0, int(std::floor(src.origin.x))),
              std::min(texture.width, int(std::ceil(src.origin.x + src.size.width))) - 1,
              std::max(0, int(std::floor(src.origin.y))),
              std::min(texture.height, int(std::ceil(src.origin.y + src.size.height))) - 1};
  if (dr.clamp.x1 < dr.clamp.x0 || dr.clamp.y1 < dr.clamp.y0) return;

  // quad -> pixels, and quad -> texels (texture rows run down, quad y runs up).
  const Affine64 quadToPixels = Affine64(worldToPixels()) * Affine64(quadToWorld);
  const double det = quadToPixels.det();
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return;
  const Affine64 quadToTexels(1, 0, 0, -1, src.origin.x, double(src.origin.y) + src.size.height);
  dr.m = quadToTexels * quadToPixels.inverse();
  // A quad so thin that one pixel spans a million texels shows nothing; this also keeps the
  // 16.16 arithmetic far from overflow.
  constexpr double kMaxStep = double(1 << 20), kMaxOffset = double(1 << 30);
  if (!(std::fabs(dr.m.a) < kMaxStep && std::fabs(dr.m.b) < kMaxStep && std::fabs(dr.m.c) < kMaxStep &&
        std::fabs(dr.m.d) < kMaxStep && std::fabs(dr.m.tx) < kMaxOffset && std::fabs(dr.m.ty) < kMaxOffset))
    return;
  dr.ulo = fixed(src.origin.x);
  dr.uhi = fixed(double(src.origin.x) + src.size.width);
  dr.vlo = fixed(src.origin.y);
  dr.vhi = fixed(double(src.origin.y) + src.size.height);

  // Pixel bounds: the quad's box, the target, then every clip.
  const double w = src.size.width, h = src.size.height;
  const double xs[4] = {quadToPixels.tx, quadToPixels.a * w + quadToPixels.tx,
                        quadToPixels.c * h + quadToPixels.tx,
                        quadToPixels.a * w + quadToPixels.c * h + quadToPixels.tx};
  const double ys[4] = {quadToPixels.ty, quadToPixels.b * w + quadToPixels.ty,
                        quadToPixels.d * h + quadToPixels.ty,
                        quadToPixels.b * w + quadToPixels.d * h + quadToPixels.ty};
  double x0 = std::max(0.0, std::floor(*std::min_element(xs, xs + 4)));
  double x1 = std::min(double(target->width), std::ceil(*std::max_element(xs, xs + 4)));
  double y0 = std::max(0.0, std::floor(*std::min_element(ys, ys + 4)));
  double y1 = std::min(double(target->height), std::ceil(*std::max_element(ys, ys + 4)));
  for (const Rect& clip : _clips) {
    const Rect r = worldToPixels().applyRect(clip);
    x0 = std::max(x0, std::ceil(double(r.getMinX()) - 0.5));
    x1 = std::min(x1, std::ceil(double(r.getMaxX()) - 0.5));
    y0 = std::max(y0, std::ceil(double(r.getMinY()) - 0.5));
    y1 = std::min(y1, std::ceil(double(r.getMaxY()) - 0.5));
  }
  if (!(x0 < x1) || !(y0 < y1)) return;
  dr.cx0 = int64_t(x0);
  dr.cx1 = int64_t(x1);
  dr.py0 = int(y0);
  dr.py1 = int(y1);

  dr.mod.on = opacity != 255 || color != Color3B::white();
  dr.mod.opacity = opacity;
  dr.mod.tint[0] = color.r;
  dr.mod.tint[1] = color.g;
  dr.mod.tint[2] = color.b;

  const bool all = _mask == ColorMask::all();
  const bool constant = texture.width == 1 && texture.height == 1;
  const bool fast = _fastPaths && !dr.mod.on;
  // Fading pictures (white tint, opacity below 255) have fast paths of their own.
  const bool fastFade = _fastPaths && dr.mod.on && color == Color3B::white();
  if (blend == BlendFunc::alphaBlend() && all) {
    dr.kernel = fast ? rows::blendNormal : nullptr;
    dr.opacityKernel = fastFade ? rows::blendNormalOpacity : nullptr;
    if (fast && !constant) {
      rasterize(dr, NormalOp{});
#if defined(VEL_HAVE_NORMAL_OPACITY_OP)
    } else if (fastFade && !constant) {
      rasterize(dr, NormalOpacityOp{opacity});
#endif
    } else if (_fastPaths && constant) {
      Source c{};
      sample<false>(texture, kHalf, kHalf, dr.clamp, c);
      if (dr.mod.on) modulate(c, dr.mod);
      rasterize(dr, FillNormalOp{{uint8_t(c.pm[0]), uint8_t(c.pm[1]), uint8_t(c.pm[2]), uint8_t(c.a)}});
    } else {
      dispatchSampled<false>(dr, NormalBlend{}, constant);
    }
  } else if (blend == BlendFunc::additive() && all) {
    dr.kernel = fast ? rows::blendAdditive : nullptr;
    dispatchSampled<false>(dr, AdditiveBlend{}, constant);
  } else if (blend == BlendFunc{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha} &&
             _mask == ColorMask::alphaOnly()) {
    dr.kernel = fast ? rows::eraseAlpha : nullptr;
    if (fast && !constant)
      rasterize(dr, EraseOp{});
    else
      dispatchSampled<false>(dr, EraseBlend{}, constant);
  } else if (px::needsStraight(blend)) {
    dispatchSampled<true>(dr, GenericBlend{blend, _mask}, constant);
  } else {
    dispatchSampled<false>(dr, GenericBlend{blend, _mask}, constant);
  }
}

void Renderer::fillRect(const Size& size, const AffineTransform& quadToWorld, Color4B color,
                        BlendFunc blend) {
  if (!(size.width > 0.f) || !(size.height > 0.f)) return;
  Image one(1, 1, color);
  drawTexture(one, Rect(0, 0, 1, 1), quadToWorld * AffineTransform::scale(size.width, size.height), 255,
              Color3B::white(), blend);
}

}  // namespace vel
