// Bilinear sampling of a picture at a 16.16 texel coordinate, and the opacity and tint applied
// to the sample (the rules are in Renderer.h). Internal to engine/render.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/Image.h"
#include "render/raster/FixedPoint.h"
#include "render/raster/PixelMath.h"

namespace vel::raster {

using px::div255;
using px::Source;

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

inline uint32_t premul(const uint8_t* p, int c) { return div255(uint32_t(p[c]) * p[3]); }

struct Taps {
  const uint8_t *p00, *p10, *p01, *p11;
  uint32_t w00, w10, w01, w11;
  uint32_t wx, wy;  // the fractions, 0..255
  bool single;      // the pixel centre is on a texel centre: p00 alone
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
  t.wx = wx;
  t.wy = wy;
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

}  // namespace vel::raster
