// Fixed-point geometry of the rasterizer: 16.16 texel coordinates stepped along pixel rows.
// Internal to engine/render.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/Types.h"

namespace vel::raster {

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

// Rounded half away from zero, as std::llround, without its library call: x − trunc(x) is exact.
inline int64_t roundHalfAway(double x) {
  int64_t t = int64_t(x);
  const double f = x - double(t);
  if (f >= 0.5)
    ++t;
  else if (f <= -0.5)
    --t;
  return t;
}
inline int64_t fixed(double v) { return roundHalfAway(v * double(kOne)); }

inline int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
inline int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// The pixels p with lo <= base + p * step < hi, intersected into [p0, p1).
inline void limitSpan(int64_t base, int64_t step, int64_t lo, int64_t hi, int64_t& p0, int64_t& p1) {
  if (step == 0) {
    if (base < lo || base >= hi) p1 = p0;
    return;
  }
  int64_t a, b;
  if (step == kOne) {  // one texel a pixel, the commonest: the divisions are shifts
    a = -((base - lo) >> 16);
    b = -((base - hi) >> 16);
  } else if (step == -kOne) {
    a = ((base - hi) >> 16) + 1;
    b = ((base - lo) >> 16) + 1;
  } else if (step > 0) {
    a = ceilDiv(lo - base, step);
    b = ceilDiv(hi - base, step);
  } else {
    a = floorDiv(base - hi, -step) + 1;
    b = floorDiv(base - lo, -step) + 1;
  }
  p0 = std::max(p0, a);
  p1 = std::min(p1, b);
}

}  // namespace vel::raster
