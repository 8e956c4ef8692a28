/*
 * Changes an off-screen picture in two ways: a refill replaces its whole content, while a stamp
 * touches only its alpha. Single stamps and strokes meet in stampAt; a stroke first turns its move
 * into a list of places, then stamps them in one pass. The caller remembers where the last stamp
 * fell and passes it in as the next start.
 */
#include "common/EraseOverlay.h"

#include <algorithm>
#include <cmath>

#include "core/Director.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

namespace kit {

vel::RenderTexture* createOverlay(const vel::Size& visibleSize) {
  auto* overlay =
      vel::RenderTexture::create(int(visibleSize.width), int(visibleSize.height), vel::PixelFormat::RGBA8888);
  if (overlay) overlay->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  return overlay;
}

vel::Sprite* createEraseBrush(const char* file, float scale) {
  auto* brush = vel::Sprite::create(file);
  brush->setScale(scale);
  brush->setBlendFunc(kEraseBlend);
  return brush;
}

void refillOverlay(vel::RenderTexture* overlay, std::span<vel::Node* const> layers) {
  // Comes before the null check, so unused textures are dropped even when there is no overlay.
  vel::TextureCache::getInstance()->removeUnusedTextures();
  if (!overlay) return;
  overlay->clear(0, 0, 0, 1);
  vel::ScopedRenderTarget into(overlay);
  for (vel::Node* layer : layers)
    if (layer) overlay->drawNode(layer);
}

void refillOverlay(vel::RenderTexture* overlay, std::initializer_list<vel::Node*> layers) {
  refillOverlay(overlay, std::span<vel::Node* const>(layers.begin(), layers.size()));
}

namespace {

// Draws the brush into the overlay at each place (its current one when none are given), with only
// the alpha channel writable.
void stampAt(vel::RenderTexture* overlay, vel::Node* brush, std::span<const vel::Vec2> places) {
  vel::TextureCache::getInstance()->removeUnusedTextures();
  vel::Renderer& renderer = vel::Renderer::getInstance();
  renderer.flush();
  if (!overlay || !brush) return;
  vel::ScopedRenderTarget into(overlay);
  // Declared after the target, so it is undone first: the full colour mask is back before the
  // previous target is.
  vel::ScopedColorMask alphaOnly(renderer, vel::ColorMask::alphaOnly());
  if (places.empty()) overlay->drawNode(brush);
  for (const vel::Vec2& place : places) {
    brush->setPosition(place);
    overlay->drawNode(brush);
  }
}

}  // namespace

void stampBrush(vel::RenderTexture* overlay, vel::Node* brush) { stampAt(overlay, brush, {}); }

std::vector<vel::Vec2> strokeStamps(std::optional<vel::Vec2> from, const vel::Vec2& to, float spacing) {
  // Written as a negated comparison so that a NaN spacing also ends here, which a test for <= 0
  // would let through.
  if (!from || !(spacing > 0.f)) return {to};
  const vel::Vec2 step = to - *from;
  const float length = std::sqrt(step.x * step.x + step.y * step.y);
  if (!std::isfinite(length)) return {to};
  // From (0, 0) to (100, 0) with spacing 30, 100 / 30 rounds up to 4 stamps, at x = 25, 50, 75 and
  // 100. The lower bound of 1 covers a move of zero length.
  const int count = std::clamp(int(std::ceil(length / spacing)), 1, kMaxStampsPerMove);
  std::vector<vel::Vec2> stamps;
  stamps.reserve(size_t(count));
  for (int i = 1; i < count; ++i) stamps.push_back(*from + step * (float(i) / float(count)));
  // Added as given, not computed, so rounding cannot shift the place from which the next move
  // continues.
  stamps.push_back(to);
  return stamps;
}

float stampSpacing(const vel::Node* brush) {
  if (!brush) return 0.f;
  const vel::Rect box = brush->getBoundingBox();
  return std::min(box.size.width, box.size.height) / 4;
}

void strokeBrush(vel::RenderTexture* overlay, vel::Node* brush, std::optional<vel::Vec2> from,
                 const vel::Vec2& to) {
  if (!brush) return;
  const std::vector<vel::Vec2> stamps = strokeStamps(from, to, stampSpacing(brush));
  stampAt(overlay, brush, stamps);
  // With a null overlay stampAt returns before moving the brush, so this line is what still brings
  // it to the finger.
  brush->setPosition(to);
}

}  // namespace kit
