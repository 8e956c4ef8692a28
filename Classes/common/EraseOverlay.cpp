/*
 * Creates the overlay and its brush, fills the overlay with a snapshot of nodes and rubs holes
 * into it. A refill has to come before the stamps, since each stamp only lowers the alpha already
 * there. Drawing into the overlay happens between its begin and end.
 */
#include "common/EraseOverlay.h"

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
  vel::TextureCache::getInstance()->removeUnusedTextures();
  if (!overlay) return;
  // Alpha 1 undoes all earlier rubbing before the layers are drawn again.
  overlay->clear(0, 0, 0, 1);
  overlay->begin();
  for (vel::Node* layer : layers)
    if (layer) overlay->drawNode(layer);
  overlay->end();
}

void refillOverlay(vel::RenderTexture* overlay, std::initializer_list<vel::Node*> layers) {
  refillOverlay(overlay, std::span<vel::Node* const>(layers.begin(), layers.size()));
}

void stampBrush(vel::RenderTexture* overlay, vel::Node* brush) {
  vel::TextureCache::getInstance()->removeUnusedTextures();
  vel::Renderer& renderer = vel::Renderer::getInstance();
  renderer.flush();
  if (!overlay || !brush) return;
  overlay->begin();
  // The renderer is shared, so its mask is saved and put back; otherwise later drawing would write
  // alpha only. Two stamps of brush alpha 0.25 take the overlay from 1 to 0.75, then to 0.5625.
  const vel::ColorMask before = renderer.colorMask();
  renderer.setColorMask(vel::ColorMask::alphaOnly());
  overlay->drawNode(brush);
  renderer.setColorMask(before);
  overlay->end();
}

}  // namespace kit
