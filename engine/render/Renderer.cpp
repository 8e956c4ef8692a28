// Placeholder until the rasterizer lands: keeps the target stack so callers link and run.
#include "render/Renderer.h"

namespace vel {

Renderer& Renderer::getInstance() {
  static Renderer r;
  return r;
}

void Renderer::pushTarget(Image* target, const AffineTransform& worldToPixels) {
  _targets.push_back({target, worldToPixels});
}

void Renderer::popTarget() {
  if (!_targets.empty()) _targets.pop_back();
}

Image* Renderer::currentTarget() const { return _targets.empty() ? nullptr : _targets.back().image; }

const AffineTransform& Renderer::worldToPixels() const {
  static const AffineTransform identity;
  return _targets.empty() ? identity : _targets.back().worldToPixels;
}

AffineTransform Renderer::worldToPixelsFor(int w, int h, float ww, float wh) {
  float sx = ww > 0 ? float(w) / ww : 1.f;
  float sy = wh > 0 ? float(h) / wh : 1.f;
  return {sx, 0, 0, -sy, 0, float(h)};
}

void Renderer::pushClip(const Rect& r) { _clips.push_back(r); }

void Renderer::popClip() {
  if (!_clips.empty()) _clips.pop_back();
}

void Renderer::drawTexture(const Image&, const Rect&, const AffineTransform&, uint8_t, Color3B, BlendFunc) {}

void Renderer::fillRect(const Size&, const AffineTransform&, Color4B, BlendFunc) {}

}  // namespace vel
