// A picture in memory: 8-bit RGBA with straight (not premultiplied) alpha, rows stored top row
// first, as in PNG files. Both textures and render targets use it.
//
// Density: the picture's pixels per point. A picture made for 2 × screens holds twice the pixels
// across for the same size in points, so it is `width / density` points wide wherever it is shown
// (render/Renderer.h). Copies keep it; a new picture has density 1.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/Types.h"

namespace vel {

// The content stamp: a number no other picture's content has had, given to every new picture,
// copy or assignment and taken again whenever something draws into it (the renderer does; code that
// writes pixels itself calls markChanged()). The renderer's damage tracking compares stamps to tell
// a picture it drew last frame from the same one with new content.
inline uint64_t nextImageStamp() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes: r, g, b, a
  float density = 1.f;          // pixels per point

  Image() = default;
  Image(int w, int h, Color4B fill = {0, 0, 0, 0}) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4) {
    if (fill == Color4B{0, 0, 0, 0}) return;  // the vector starts zeroed
    for (size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = fill.r;
      pixels[i + 1] = fill.g;
      pixels[i + 2] = fill.b;
      pixels[i + 3] = fill.a;
    }
  }
  Image(const Image& o) : width(o.width), height(o.height), pixels(o.pixels), density(o.density) {}
  Image(Image&& o) noexcept
      : width(o.width), height(o.height), pixels(std::move(o.pixels)), density(o.density) {
    o.markChanged();
  }
  Image& operator=(const Image& o) {
    width = o.width;
    height = o.height;
    pixels = o.pixels;
    density = o.density;
    markChanged();
    return *this;
  }
  Image& operator=(Image&& o) noexcept {
    width = o.width;
    height = o.height;
    pixels = std::move(o.pixels);
    density = o.density;
    markChanged();
    o.markChanged();
    return *this;
  }
  uint64_t stamp() const { return _stamp; }
  void markChanged() { _stamp = nextImageStamp(); }
  // Whether every pixel's alpha is 255; worked out once per content stamp.
  bool opaque() const {
    if (_opaqueStamp != _stamp) {
      bool all = !pixels.empty() && pixels.size() % 4 == 0;
      // Eight bytes (two alphas) a step, 64 of them between tests, so the loop vectorises.
      constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
      size_t i = 0;
      for (; all && i + 64 <= pixels.size(); i += 64) {
        uint64_t both = kAlphas;
        for (size_t k = 0; k < 64; k += 8) {
          uint64_t w;
          std::memcpy(&w, pixels.data() + i + k, 8);
          both &= w;
        }
        all = (both & kAlphas) == kAlphas;
      }
      for (i += 3; all && i < pixels.size(); i += 4) all = pixels[i] == 255;
      _opaque = all;
      _opaqueStamp = _stamp;
    }
    return _opaque;
  }

  bool empty() const { return width <= 0 || height <= 0; }
  // The size in points.
  Size pointSize() const { return {float(width) / density, float(height) / density}; }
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

 private:
  uint64_t _stamp = nextImageStamp();
  mutable uint64_t _opaqueStamp = 0;
  mutable bool _opaque = false;
};

}  // namespace vel
