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
  setContentSize(texture ? texture->image().pointSize() : Size());
}

AffineTransform Sprite::quadToNodeTransform() const {
  float w = _contentSize.width, h = _contentSize.height;
  // A mirror is a scale of -1 about the picture's centre.
  return {_flippedX ? -1.f : 1.f, 0.f, 0.f, _flippedY ? -1.f : 1.f, _flippedX ? w : 0.f, _flippedY ? h : 0.f};
}

int Sprite::shrinkLevel(const AffineTransform& quadToPixels) {
  const float sx = std::hypot(quadToPixels.a, quadToPixels.b),
              sy = std::hypot(quadToPixels.c, quadToPixels.d);
  const float s = std::max(sx, sy);
  int k = 0;
  // Stops at a 1 x 1 level; 24 levels cover any picture size.
  while (s > 0.f && s * float(1 << (k + 1)) <= 1.f && k < 24) ++k;
  return k;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (!_texture || _texture->image().empty()) return;
  const Image& image = _texture->image();
  AffineTransform quadToWorld = nodeToWorld * quadToNodeTransform();
  // Texels, not points, against target pixels.
  const int k = shrinkLevel(renderer.worldToPixels() * quadToWorld *
                            AffineTransform::scale(1.f / image.density, 1.f / image.density));
  const Image& drawn = _texture->level(k);
  if (&drawn != &image)
    quadToWorld = quadToWorld * AffineTransform::scale(float(image.width) / float(drawn.width),
                                                       float(image.height) / float(drawn.height));
  renderer.drawTexture(drawn, Rect(0, 0, float(drawn.width), float(drawn.height)), quadToWorld, _opacity,
                       _color, _blend);
}

}  // namespace vel
