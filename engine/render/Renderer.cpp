#include "render/Renderer.h"

#include <cmath>
#include <cstring>

#include "render/FixedPoint.h"
#include "render/PixelOps.h"
#include "render/RowKernels.h"
#include "render/Sampler.h"

namespace vel {

namespace {

using namespace raster;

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
