#include "render/Texture.h"

#include <algorithm>
#include <new>

#include "render/ImageLoader.h"
#include "render/Placeholder.h"

namespace vel {

Texture* Texture::create(Image image, std::string name, bool placeholder) {
  return autoreleased(new (std::nothrow) Texture(std::move(image), std::move(name), placeholder));
}

Texture* Texture::createDeferred(std::string file, PixelSize size, std::string name, float density,
                                 std::string fallback) {
  Texture* t = create(Image(), std::move(name));
  if (!t) return nullptr;
  t->_image.width = size.width;
  t->_image.height = size.height;
  t->_image.density = density;
  t->_deferredFile = std::move(file);
  t->_fallbackFile = std::move(fallback);
  return t;
}

void Texture::decode() const {
  bool ok = false;
  const float density = _image.density;
  _image = loadImageOrPlaceholder(_deferredFile, &ok);
  _image.density = ok ? density : 1.f;
  if (!ok && !_fallbackFile.empty()) _image = loadImageOrPlaceholder(_fallbackFile, &ok);
  _placeholder = !ok;
  _deferredFile.clear();
  _fallbackFile.clear();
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
      auto mean = [sa](uint32_t sum) { return sa ? uint8_t((sum + sa / 2) / sa) : uint8_t(0); };
      out.set(x, y, {mean(sr), mean(sg), mean(sb), uint8_t((sa + 2) >> 2)});
    }
  }
  return out;
}

const Image& Texture::level(int k) {
  if (k <= 0 || image().empty()) return image();
  while (int(_levels.size()) < k) {
    const Image& above = _levels.empty() ? _image : *_levels.back();
    if (above.width == 1 && above.height == 1) break;
    _levels.push_back(std::make_unique<Image>(halve(above)));
  }
  return _levels.empty() ? _image : *_levels[size_t(std::min<int>(k, int(_levels.size())) - 1)];
}

}  // namespace vel
