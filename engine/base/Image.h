// A picture in memory: 8-bit RGBA with straight (not premultiplied) alpha, rows stored top row
// first, as in PNG files. Both textures and render targets use it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Types.h"

namespace vel {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes: r, g, b, a

  Image() = default;
  Image(int w, int h, Color4B fill = {0, 0, 0, 0}) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = fill.r;
      pixels[i + 1] = fill.g;
      pixels[i + 2] = fill.b;
      pixels[i + 3] = fill.a;
    }
  }
  bool empty() const { return width <= 0 || height <= 0; }
  // (x, y) with y counted from the top row.
  Color4B at(int x, int y) const {
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void set(int x, int y, Color4B c) {
    uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
  }
};

}  // namespace vel
