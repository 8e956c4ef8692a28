// A picture handed to pixman, the benchmarks' reference: premultiplied once up front, as pixman
// wants its pixels, so that the timed loops compare drawing alone.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <vector>

#include "base/Image.h"

namespace bench {

struct PixmanPicture {
  std::vector<uint32_t> pixels;
  pixman_image_t* image = nullptr;
  int width = 0, height = 0;
};

inline PixmanPicture premultiplied(const vel::Image& img) {
  PixmanPicture p;
  p.width = img.width;
  p.height = img.height;
  p.pixels.resize(size_t(img.width) * size_t(img.height));
  auto* bytes = reinterpret_cast<uint8_t*>(p.pixels.data());
  for (size_t i = 0; i < img.pixels.size(); i += 4) {
    const uint32_t a = img.pixels[i + 3];
    for (int c = 0; c < 3; ++c) bytes[i + size_t(c)] = uint8_t((img.pixels[i + size_t(c)] * a + 127) / 255);
    bytes[i + 3] = uint8_t(a);
  }
  p.image = pixman_image_create_bits(PIXMAN_a8b8g8r8, img.width, img.height, p.pixels.data(), img.width * 4);
  return p;
}

}  // namespace bench
