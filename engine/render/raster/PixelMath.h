// Integer pixel arithmetic shared by every drawing path, so fast paths and the general path round
// the same way. Values are 0..255; products of two values are 0..65025.
#pragma once

#include <cstdint>

#include "base/Types.h"

namespace vel::px {

// round(x / 255) for any x >= 0 (the blend sums reach 2 · 65025).
constexpr uint32_t div255(uint32_t x) { return (x + 127) / 255; }
constexpr uint32_t clamp255(uint32_t x) { return x > 255 ? 255 : x; }

// One source pixel after sampling and modulation.
struct Source {
  uint32_t pm[3];  // premultiplied colour, 0..255
  uint32_t s[3];   // straight colour, 0..255 (filled only when a blend needs it)
  uint32_t a;      // alpha, 0..255
};

// The blend factor for channel `c` (0..2 colour, 3 alpha), 0..255.
inline uint32_t factor(BlendFactor f, const Source& src, const uint8_t* dst, int c) {
  const uint32_t sc = c < 3 ? src.s[c] : src.a;
  switch (f) {
    case BlendFactor::Zero:
      return 0;
    case BlendFactor::One:
      return 255;
    case BlendFactor::SrcColor:
      return sc;
    case BlendFactor::OneMinusSrcColor:
      return 255 - sc;
    case BlendFactor::SrcAlpha:
      return src.a;
    case BlendFactor::OneMinusSrcAlpha:
      return 255 - src.a;
    case BlendFactor::DstColor:
      return dst[c];
    case BlendFactor::OneMinusDstColor:
      return 255u - dst[c];
    case BlendFactor::DstAlpha:
      return dst[3];
    case BlendFactor::OneMinusDstAlpha:
      return 255u - dst[3];
  }
  return 0;
}

// True when the blend reads the straight source colour (anything but SrcAlpha/Zero as the source
// factor, or a colour-dependent destination factor).
constexpr bool needsStraight(BlendFunc b) {
  return !(b.src == BlendFactor::SrcAlpha || b.src == BlendFactor::Zero) || b.dst == BlendFactor::SrcColor ||
         b.dst == BlendFactor::OneMinusSrcColor;
}

// The general blend of one pixel, honouring the write mask: each term rounded, then summed.
inline void blendGeneric(const Source& src, uint8_t* dst, BlendFunc b, ColorMask m) {
  const bool on[4] = {m.r, m.g, m.b, m.a};
  uint8_t out[4];
  for (int c = 0; c < 4; ++c) {
    uint32_t srcTerm;
    if (b.src == BlendFactor::SrcAlpha)
      srcTerm = c < 3 ? src.pm[c] : src.a;
    else
      srcTerm = div255((c < 3 ? src.s[c] : src.a) * factor(b.src, src, dst, c));
    out[c] = uint8_t(clamp255(srcTerm + div255(uint32_t(dst[c]) * factor(b.dst, src, dst, c))));
  }
  for (int c = 0; c < 4; ++c)
    if (on[c]) dst[c] = out[c];
}

}  // namespace vel::px
