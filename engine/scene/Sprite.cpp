#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>

#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TextureCache.h"

namespace vel {

Sprite::Sprite() { _anchor = {0.5f, 0.5f}; }

Sprite::~Sprite() = default;

Sprite* Sprite::create() { return vel::create<Sprite>(); }

Sprite* Sprite::create(const std::string& file) { return vel::create<Sprite>(&Sprite::initWithFile, file); }

Sprite* Sprite::createWithTexture(Texture* texture) {
  return vel::create<Sprite>(&Sprite::initWithTexture, texture);
}

bool Sprite::init() { return true; }

bool Sprite::initWithFile(const std::string& file) {
  setTexture(file);
  return true;
}

bool Sprite::initWithTexture(Texture* texture) {
  setTexture(texture);
  return true;
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::getInstance()->addImage(file)); }

void Sprite::setTexture(Texture* texture) {
  _texture = texture;
  setContentSize(texture ? texture->pointSize() : Size());
}

AffineTransform Sprite::quadToNodeTransform() const {
  // A scale of -1 puts the picture at -w to 0, so adding w brings it back: x = 0 goes to w and x =
  // w to 0.
  float w = _contentSize.width, h = _contentSize.height;
  // A mirror is a scale of -1 about the picture's centre.
  return {_flippedX ? -1.f : 1.f, 0.f, 0.f, _flippedY ? -1.f : 1.f, _flippedX ? w : 0.f, _flippedY ? h : 0.f};
}

int Sprite::shrinkLevel(const AffineTransform& quadToPixels) {
  const float sx = std::hypot(quadToPixels.a, quadToPixels.b),
              sy = std::hypot(quadToPixels.c, quadToPixels.d);
  const float s = std::max(sx, sy);
  // For s = 0.2 the loop accepts 0.4 and 0.8 and stops at 1.6, so k is 2.
  int k = 0;
  // Stops at a 1 x 1 level; 24 levels cover any picture size.
  while (s > 0.f && s * float(1 << (k + 1)) <= 1.f && k < 24) ++k;
  return k;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  // Invisible at opacity 0 (a flash waiting for the camera): its picture stays undecoded.
  if (!_texture || Renderer::changesNothing(_blend, renderer.colorMask(), _opacity)) return;
  if (_texture->image().empty()) return;
  const Image& image = _texture->image();
  AffineTransform quadToWorld = nodeToWorld * quadToNodeTransform();
  // Texels, not points, against target pixels.
  const int k = shrinkLevel(renderer.worldToPixels() * quadToWorld *
                            AffineTransform::scale(1.f / image.density, 1.f / image.density));
  const Image& drawn = _texture->level(k);
  // The level's whole rectangle, shifted where only a window of it is kept (render/Texture.h).
  const Texture::Window place = _texture->window(&drawn == &image ? 0 : k);
  if (&drawn != &image)
    quadToWorld = quadToWorld * AffineTransform::scale(float(_texture->width()) / float(place.width),
                                                       float(_texture->height()) / float(place.height));
  const Rect src(-float(place.x), -float(place.y), float(place.width), float(place.height));
  const bool windowed =
      place.x != 0 || place.y != 0 || drawn.width != place.width || drawn.height != place.height;
  if (!windowed || !clearKeepsTarget(_blend)) {
    renderer.drawTexture(drawn, src, quadToWorld, _opacity, _color, _blend);
    return;
  }
  // Outside the window every texel is clear and leaves the target as it is: clipped to the
  // window, the draw skips those pixels and takes the copying paths inside it.
  renderer.pushClip(windowClip(drawn, place, quadToWorld, renderer.worldToPixels()));
  renderer.drawTexture(drawn, src, quadToWorld, _opacity, _color, _blend);
  renderer.popClip();
}

bool Sprite::clearKeepsTarget(const BlendFunc& blend) {
  return blend.dst == BlendFactor::One || blend.dst == BlendFactor::OneMinusSrcAlpha ||
         blend.dst == BlendFactor::OneMinusSrcColor;
}

Rect Sprite::windowClip(const Image& kept, const Texture::Window& place, const AffineTransform& quadToWorld,
                        const AffineTransform& worldToPixels) {
  // The window in quad space (y up); a side on the picture's edge reaches a whole picture past
  // it, so the clip never trims what the picture's own edge decides.
  const float d = kept.density > 0.f ? kept.density : 1.f;
  const float w = float(place.width), h = float(place.height);
  const float x0 = place.x > 0 ? float(place.x) : -w;
  const float x1 = place.x + kept.width < place.width ? float(place.x + kept.width) : 2 * w;
  const float y0 = place.y + kept.height < place.height ? h - float(place.y + kept.height) : -h;
  const float y1 = place.y > 0 ? h - float(place.y) : 2 * h;
  const Vec2 corners[4] = {{x0 / d, y0 / d}, {x1 / d, y0 / d}, {x0 / d, y1 / d}, {x1 / d, y1 / d}};
  float lx = 0, ly = 0, hx = 0, hy = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = quadToWorld.apply(corners[i]);
    lx = i ? std::min(lx, p.x) : p.x;
    hx = i ? std::max(hx, p.x) : p.x;
    ly = i ? std::min(ly, p.y) : p.y;
    hy = i ? std::max(hy, p.y) : p.y;
  }
  // A quarter pixel more on every side: no pixel centre the window reaches is lost to rounding.
  const float ppp =
      std::max(std::hypot(worldToPixels.a, worldToPixels.b), std::hypot(worldToPixels.c, worldToPixels.d));
  const float grow = ppp > 0.f ? 0.25f / ppp : 0.f;
  return {lx - grow, ly - grow, hx - lx + 2 * grow, hy - ly + 2 * grow};
}

}  // namespace vel
