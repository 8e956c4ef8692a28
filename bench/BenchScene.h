// The synthetic frame shared by the rasterizer and pixman benchmarks: an opaque 768 × 1024
// background, three full-screen pictures with alpha, 40 icons of 64 × 64, four 200 × 200 cards
// turned by 3°, and a full-screen render texture with alpha on top.
#pragma once

#include <vector>

#include "base/Image.h"

namespace bench {

constexpr int kWidth = 768, kHeight = 1024;

struct Placed {
  const vel::Image* image;
  float x, y;  // lower-left corner in design space (y up); for turned cards, the centre
};

struct Scene {
  vel::Image background, layers[3], icon, card, overlay, brush, smallBrush;
  std::vector<Placed> icons, cards;
  static constexpr float kCardDegrees = 3.f;
};

const Scene& scene();

}  // namespace bench
