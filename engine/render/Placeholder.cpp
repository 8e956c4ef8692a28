/*
 * Builds the checker on the first call, then returns that same image.
 */
#include "render/Placeholder.h"

namespace vel {

const Image& placeholderImage() {
  static const Image image = [] {
    Image img(64, 64);
    // Pixel (0, 0) sums to 0, magenta; (8, 0) to 1, white.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        img.set(x, y, ((x / 8 + y / 8) % 2) ? Color4B{255, 255, 255, 255} : Color4B{255, 0, 255, 255});
    return img;
  }();
  return image;
}

}  // namespace vel
