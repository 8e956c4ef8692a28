#include "render/Renderer.h"

#include <cmath>
#include <cstring>

#include "render/PixelMath.h"
#include "render/RowKernels.h"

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
    s.pm[c] = uint32_t((uint64_t(s.pm[c]) * m.tint[c] * m.opacity + 32512) / 65025);
    s.s[c] = div255(s.s[c] * m.tint[c]);
  }
}

// Bilinear sample at the 16.16 texel coordinate (u, v) of the pixel centre.
template <bool Straight>
inline void sample(const Image& tex, int64_t u, int64_t v, const Clamp& cl, Source& out) {
  const int64_t us = u - kHalf, vs = v - kHalf;
  const int ix = int(us >> 16), iy = int(vs >> 16);
  const uint32_t wx = uint32_t(us >> 8) & 255, wy = uint32_t(vs >> 8) & 255;
  const int stride = tex.width * 4;
  const uint8_t* base = tex.pixels.data();
  const int x0 = std::clamp(ix, cl.x0, cl.x1), y0 = std::clamp(iy, cl.y0, cl.y1);
  if (wx == 0 && wy == 0) {
    const uint8_t* p = base + y0 * stride + x0 * 4;
    out.a = p[3];
    for (int c = 0; c < 3; ++c) {
      out.pm[c] = uint32_t(p[c]) * p[3];
      if constexpr (Straight) out.s[c] = p[3] ? p[c] : 0;
    }
    return;
  }
  const int x1 = std::clamp(ix + 1, cl.x0, cl.x1), y1 = std::clamp(iy + 1, cl.y0, cl.y1);
  const uint8_t* p00 = base + y0 * stride + x0 * 4;
  const uint8_t* p10 = base + y0 * stride + x1 * 4;
  const uint8_t* p01 = base + y1 * stride + x0 * 4;
  const uint8_t* p11 = base + y1 * stride + x1 * 4;
  const uint32_t w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy), w01 = (256 - wx) * wy, w11 = wx * wy;
  if ((p00[3] & p10[3] & p01[3] & p11[3]) == 255) {
    // Opaque neighbourhood: P = 255 · Σ w·c, A = 255, P / A = Σ w·c.
    out.a = 255;
    for (int c = 0; c < 3; ++c) {
      const uint32_t sum = w00 * p00[c] + w10 * p10[c] + w01 * p01[c] + w11 * p11[c];
      out.pm[c] = uint32_t((uint64_t(sum) * 255 + kHalf) >> 16);
      if constexpr (Straight) out.s[c] = (sum + uint32_t(kHalf)) >> 16;
    }
    return;
  }
  const uint32_t a00 = w00 * p00[3], a10 = w10 * p10[3], a01 = w01 * p01[3], a11 = w11 * p11[3];
  const uint32_t aw = a00 + a10 + a01 + a11;
  out.a = (aw + uint32_t(kHalf)) >> 16;
  for (int c = 0; c < 3; ++c) {
    const uint64_t cw =
        uint64_t(a00) * p00[c] + uint64_t(a10) * p10[c] + uint64_t(a01) * p01[c] + uint64_t(a11) * p11[c];
    out.pm[c] = uint32_t((cw + uint64_t(kHalf)) >> 16);
    if constexpr (Straight) out.s[c] = aw ? uint32_t((cw + aw / 2) / aw) : 0;
  }
}

// Per-pixel blend operations. Each matches px::blendGeneric for its blend and mask.
struct NormalOp {
  static constexpr bool kStraight = false;
  void operator()(const Source& s, uint8_t* d) const {
    const uint32_t ia = 255 - s.a;
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(div255(s.pm[c] + d[c] * ia));
    d[3] = uint8_t(div255(s.a * s.a + d[3] * ia));
  }
};
struct AdditiveOp {
  static constexpr bool kStraight = false;
  void operator()(const Source& s, uint8_t* d) const {
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(px::clamp255(div255(s.pm[c] + d[c] * 255u)));
    d[3] = uint8_t(px::clamp255(div255(s.a * s.a + d[3] * 255u)));
  }
};
struct EraseOp {
  static constexpr bool kStraight = false;
  void operator()(const Source& s, uint8_t* d) const { d[3] = uint8_t(div255(d[3] * (255 - s.a))); }
};
struct GenericOp {
  BlendFunc blend;
  ColorMask mask;
  void operator()(const Source& s, uint8_t* d) const { px::blendGeneric(s, d, blend, mask); }
};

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
  RowKernel kernel;  // for integer-aligned rows, or null
};

template <bool Straight, typename Op>
void rasterize(const Draw& dr, const Op& op) {
  const int64_t du = fixed(dr.m.a), dv = fixed(dr.m.b);
  const bool constant = dr.tex->width == 1 && dr.tex->height == 1;
  Source src{};
  if (constant) {
    sample<Straight>(*dr.tex, kHalf, kHalf, dr.clamp, src);
    if (dr.mod.on) modulate(src, dr.mod);
  }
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
    if (dr.kernel && du == kOne && dv == 0 && ((u - kHalf) & 0xFFFF) == 0 && ((v - kHalf) & 0xFFFF) == 0) {
      const int64_t tx0 = (u - kHalf) >> 16, ty = (v - kHalf) >> 16, tx1 = tx0 + (p1 - p0) - 1;
      if (tx0 >= dr.clamp.x0 && tx1 <= dr.clamp.x1 && ty >= dr.clamp.y0 && ty <= dr.clamp.y1) {
        dr.kernel(d, dr.tex->pixels.data() + ty * texStride + tx0 * 4, int(p1 - p0));
        continue;
      }
    }
    for (int64_t p = p0; p < p1; ++p, d += 4, u += du, v += dv) {
      if (!constant) {
        sample<Straight>(*dr.tex, u, v, dr.clamp, src);
        if (dr.mod.on) modulate(src, dr.mod);
      }
      op(src, d);
    }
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
  if (texture.pixels.size() != size_t(texture.width) * size_t(texture.height) * 4) return;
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
  if (blend == BlendFunc::alphaBlend() && all) {
    dr.kernel = dr.mod.on ? nullptr : rows::blendNormal;
    rasterize<false>(dr, NormalOp{});
  } else if (blend == BlendFunc::additive() && all) {
    dr.kernel = dr.mod.on ? nullptr : rows::blendAdditive;
    rasterize<false>(dr, AdditiveOp{});
  } else if (blend == BlendFunc{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha} &&
             _mask == ColorMask::alphaOnly()) {
    dr.kernel = dr.mod.on ? nullptr : rows::eraseAlpha;
    rasterize<false>(dr, EraseOp{});
  } else {
    dr.kernel = nullptr;
    if (px::needsStraight(blend))
      rasterize<true>(dr, GenericOp{blend, _mask});
    else
      rasterize<false>(dr, GenericOp{blend, _mask});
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
