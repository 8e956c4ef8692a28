/*
 * Holds a picture's pixels, decoding a deferred file on first use, and builds smaller copies on
 * demand. image() runs decode() while a deferred file name is set; decoding then trims wide clear
 * margins, so _image may be only a window into the picture. level() halves step by step from that
 * window, and window() follows the same steps to give each level's place. releasePixels() puts a
 * file's picture back to its undecoded state.
 */
#include "render/Texture.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "render/ImageLoader.h"
#include "render/Placeholder.h"

namespace vel {

Texture* Texture::create(Image image, std::string name, bool placeholder) {
  return autoreleased(new (std::nothrow) Texture(std::move(image), std::move(name), placeholder));
}

// The empty image carries the given size and density, so size queries work before decoding. A
// non-empty _deferredFile is what marks the picture undecoded; _file and _fallback outlive
// decoding so that releasePixels() can restore it.
Texture* Texture::createDeferred(std::string file, PixelSize size, std::string name, float density,
                                 std::string fallback) {
  Texture* t = create(Image(), std::move(name));
  if (!t) return nullptr;
  t->_image.width = t->_width = size.width;
  t->_image.height = t->_height = size.height;
  t->_image.density = density;
  t->_file = t->_deferredFile = std::move(file);
  t->_fallback = t->_fallbackFile = std::move(fallback);
  t->_fileDensity = density;
  return t;
}

void Texture::releasePixels() {
  if (!decoded() || !_fromFile) return;
  _image = Image();
  _image.width = _width;
  _image.height = _height;
  _image.density = _fileDensity;
  // Destroys the images level() handed out, so no reference to one may be kept across this call.
  _levels.clear();
  _x = _y = 0;
  _deferredFile = _file;
  _fallbackFile = _fallback;
  _fromFile = false;
}

// Both names are cleared even on failure, so a broken file is not tried again at every draw. A
// fallback that loads is no placeholder, but leaves _fromFile false, so releasePixels() keeps it.
void Texture::decode() const {
  bool ok = false;
  const float density = _image.density;
  _image = loadImageOrPlaceholder(_deferredFile, &ok);
  _image.density = ok ? density : 1.f;
  _fromFile = ok;
  if (!ok && !_fallbackFile.empty()) _image = loadImageOrPlaceholder(_fallbackFile, &ok);
  _placeholder = !ok;
  _deferredFile.clear();
  _fallbackFile.clear();
  _width = _image.width;
  _height = _image.height;
  if (ok) cropClearMargins();
}

namespace {

// Colour must be zero too: (255, 255, 255, 0) does not count as clear.
bool clearTexel(const uint8_t* p) {
  uint32_t word;
  std::memcpy(&word, p, 4);
  return word == 0;
}

}  // namespace

void Texture::cropClearMargins() const {
  const int w = _image.width, h = _image.height;
  // Small pictures (particles, buttons) are not worth a window.
  if (w < 4 * kMarginTexels || h < 4 * kMarginTexels) return;
  int x0 = w, x1 = -1, y0 = h, y1 = -1;  // the texels that are not clear, inclusive
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = &_image.pixels[size_t(y) * size_t(w) * 4];
    int first = 0;
    while (first < w && clearTexel(row + size_t(first) * 4)) ++first;
    if (first == w) continue;
    // Needs no bound: the row holds a texel that is not clear, so the scan stops at `first` at the
    // latest.
    int last = w - 1;
    while (clearTexel(row + size_t(last) * 4)) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (y1 < 0) return;  // wholly clear: nothing to frame
  constexpr int m = kMarginTexels;
  // With w = 200 and texels 50 to 120 in use, the window runs from 34 / 16 * 16 = 32 to 152 / 16 *
  // 16 = 144, leaving 18 clear columns on the left and 23 on the right.
  const int wx0 = std::max(0, x0 - m) / m * m, wy0 = std::max(0, y0 - m) / m * m;
  const int wx1 = std::min(w, (x1 + 1 + m + m - 1) / m * m), wy1 = std::min(h, (y1 + 1 + m + m - 1) / m * m);
  const size_t kept = size_t(wx1 - wx0) * size_t(wy1 - wy0), whole = size_t(w) * size_t(h);
  if (16 * kept > 15 * whole) return;
  Image window(wx1 - wx0, wy1 - wy0);
  window.density = _image.density;
  for (int y = wy0; y < wy1; ++y)
    std::memcpy(&window.pixels[size_t(y - wy0) * size_t(window.width) * 4],
                &_image.pixels[(size_t(y) * size_t(w) + size_t(wx0)) * 4], size_t(window.width) * 4);
  _image = std::move(window);
  _x = wx0;
  _y = wy0;
}

// Counts from the whole size, not the window's: 5 × 3 gives 3 × 2, 2 × 1, 1 × 1, so 3.
int Texture::levelCount() const {
  int n = 0;
  for (int w = _width, h = _height; w > 1 || h > 1; w = (w + 1) / 2, h = (h + 1) / 2) ++n;
  return n;
}

// Does not decode, so the place is right only once image() or level() has been called. A window at
// x = 32 sits at 2 on level 4.
Texture::Window Texture::window(int k) const {
  k = std::clamp(k, 0, levelCount());
  Window place{_x, _y, _width, _height};
  for (int i = 0; i < k; ++i) {
    place.width = (place.width + 1) / 2;
    place.height = (place.height + 1) / 2;
  }
  if (k > kWindowedLevels) {
    place.x = place.y = 0;
  } else {
    place.x >>= k;
    place.y >>= k;
  }
  return place;
}

Image Texture::placeholderImage() { return vel::placeholderImage(); }

Image Texture::halve(const Image& src) {
  if (src.empty()) return src;
  const int w = (src.width + 1) / 2, h = (src.height + 1) / 2;
  Image out(w, h);
  out.density = src.density;  // a level stands for the same points
  for (int y = 0; y < h; ++y) {
    const int y0 = 2 * y, y1 = std::min(2 * y + 1, src.height - 1);
    for (int x = 0; x < w; ++x) {
      const int x0 = 2 * x, x1 = std::min(2 * x + 1, src.width - 1);
      const Color4B t[4] = {src.at(x0, y0), src.at(x1, y0), src.at(x0, y1), src.at(x1, y1)};
      uint32_t sa = 0, sr = 0, sg = 0, sb = 0;
      for (const Color4B& c : t) {
        sa += c.a;
        sr += uint32_t(c.r) * c.a;
        sg += uint32_t(c.g) * c.a;
        sb += uint32_t(c.b) * c.a;
      }
      // One texel of red 200 at alpha 255 beside three clear ones keeps red 200, with alpha 257 >>
      // 2 = 64.
      auto mean = [sa](uint32_t sum) { return sa ? uint8_t((sum + sa / 2) / sa) : uint8_t(0); };
      out.set(x, y, {mean(sr), mean(sg), mean(sb), uint8_t((sa + 2) >> 2)});
    }
  }
  return out;
}

// image() decodes first, so the size and window read below are final.
const Image& Texture::level(int k) {
  if (k <= 0 || image().empty()) return image();
  k = std::min(k, levelCount());
  if (k == 0) return _image;
  const bool windowed = _x != 0 || _y != 0 || _image.width != _width || _image.height != _height;
  while (int(_levels.size()) < k) {
    const int made = int(_levels.size());  // the level to halve
    const Image& above = made == 0 ? _image : *_levels.back();
    if (windowed && made == kWindowedLevels) {
      // Past the aligned levels a window would no longer line up: the level is laid back whole.
      const Window place = window(made);
      Image whole(place.width, place.height);
      whole.density = above.density;
      for (int y = 0; y < above.height; ++y)
        std::memcpy(&whole.pixels[(size_t(y + place.y) * size_t(whole.width) + size_t(place.x)) * 4],
                    &above.pixels[size_t(y) * size_t(above.width) * 4], size_t(above.width) * 4);
      _levels.push_back(std::make_unique<Image>(halve(whole)));
    } else {
      _levels.push_back(std::make_unique<Image>(halve(above)));
    }
  }
  return *_levels[size_t(k) - 1];
}

}  // namespace vel
