#include "scene/ProgressTimer.h"

#include <algorithm>

#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Sprite.h"

namespace vel {

ProgressTimer::ProgressTimer() { _anchor = {0.5f, 0.5f}; }

ProgressTimer::~ProgressTimer() = default;

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  return vel::create<ProgressTimer>(&ProgressTimer::initWithSprite, sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  _sprite = sprite;
  setContentSize(sprite ? sprite->getContentSize() : Size());
  return true;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
  _midpoint = {std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
  _barChangeRate = {std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f)};
}

void ProgressTimer::setPercentage(float percentage) { _percentage = std::clamp(percentage, 0.f, 100.f); }

namespace {
// The covered span [lo, hi] of one axis, as fractions of the picture.
void span(float midpoint, float rate, float alpha, float& lo, float& hi) {
  // Rate 0.5 with alpha 0.25 gives 0.5 + 0.125 = 0.625: half is shown from the start and the rest
  // grows.
  float extent = (1.f - rate) + alpha * rate;
  lo = midpoint - extent * 0.5f;
  hi = midpoint + extent * 0.5f;
  // A span that sticks out is slid, not cut, to keep its length: midpoint 0 with extent 0.25 gives
  // -0.125 to 0.125, moved to 0 to 0.25.
  if (lo < 0.f) {
    hi -= lo;
    lo = 0.f;
  }
  if (hi > 1.f) {
    lo -= hi - 1.f;
    hi = 1.f;
  }
  lo = std::max(lo, 0.f);
}
}  // namespace

Rect ProgressTimer::visibleRect() const {
  float alpha = _percentage / 100.f;
  float x0, x1, y0, y1;
  span(_midpoint.x, _barChangeRate.x, alpha, x0, x1);
  span(_midpoint.y, _barChangeRate.y, alpha, y0, y1);
  float w = _contentSize.width, h = _contentSize.height;
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (!_sprite || !_sprite->getTexture()) return;
  const Texture& texture = *_sprite->getTexture();
  const Image& image = texture.image();
  if (image.empty()) return;
  Rect part = visibleRect();
  if (part.size.width <= 0.f || part.size.height <= 0.f) return;
  // Picture pixels are counted from the top row; the node's space is y up. A picture kept as a
  // window of itself is drawn with the rectangle shifted by the window's place.
  float sx = float(texture.width()) / std::max(_contentSize.width, 1e-6f);
  float sy = float(texture.height()) / std::max(_contentSize.height, 1e-6f);
  const Texture::Window place = texture.window();
  Rect src(part.origin.x * sx, (_contentSize.height - part.getMaxY()) * sy, part.size.width * sx,
           part.size.height * sy);
  src.origin.x -= float(place.x);
  src.origin.y -= float(place.y);
  // The quad is src.size / density points (render/Renderer.h).
  AffineTransform quadToWorld = nodeToWorld * AffineTransform::translation(part.origin.x, part.origin.y) *
                                AffineTransform::scale(image.density / sx, image.density / sy);
  renderer.drawTexture(image, src, quadToWorld, _opacity, _sprite->getColor(), _sprite->getBlendFunc());
}

}  // namespace vel
