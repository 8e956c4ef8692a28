/*
 * Builds a retained list of textures and plays it on a sprite by turning elapsed progress into a
 * frame index. Starting saves the sprite's current texture, updates swap textures only when the
 * index changes, and stopping can put the saved one back. The animation is shared by reference,
 * while the saved texture and shown index belong to each Animate.
 */
#include "actions/Animation.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Log.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"

namespace vel {

Animation* Animation::create(const std::vector<std::string>& files, float delayPerUnit) {
  auto* animation = new (std::nothrow) Animation();
  if (!animation) return nullptr;
  animation->autorelease();
  animation->_delay = std::max(delayPerUnit, 0.f);
  for (const std::string& file : files) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    texture->retain();
    animation->_frames.push_back(texture);
  }
  return animation;
}

Animation::~Animation() {
  for (Texture* t : _frames) t->release();
}

Animate* Animate::create(Animation* animation) {
  if (!animation) {
    logError("Animate: the animation is null");
    return nullptr;
  }
  auto* animate = new (std::nothrow) Animate();
  if (!animate) return nullptr;
  animate->autorelease();
  animation->retain();
  animate->_animation = animation;
  animate->initWithDuration(animation->getDuration());
  return animate;
}

Animate::~Animate() {
  if (_original) _original->release();
  if (_animation) _animation->release();
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No frame has index -1, so the first update after a start or restart sets a texture even for
  // frame 0.
  _shown = -1;
  if (_original) _original->release();
  _original = nullptr;
  if (auto* sprite = dynamic_cast<Sprite*>(target)) {
    _original = sprite->getTexture();
    // Held because the sprite is about to be given other textures, and stop() may need this one
    // again.
    if (_original) _original->retain();
  } else {
    logError("Animate: the target is not a sprite");
  }
}

void Animate::stop() {
  auto* sprite = dynamic_cast<Sprite*>(_target);
  if (sprite && _animation->getRestoreOriginalFrame() && _original) sprite->setTexture(_original);
  ActionInterval::stop();
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(_target);
  const auto& frames = _animation->getFrames();
  if (!sprite || frames.empty()) return;
  // t is the fraction played: with 4 frames, 0.5 gives frame 2, and 1 gives 4, which is clamped to
  // the last frame, 3.
  int n = int(frames.size());
  // Frame i shows from i * delay on; the small epsilon keeps a frame boundary from being missed
  // by rounding of the accumulated time.
  int index = std::clamp(int(std::floor(double(t) * n + 1e-4)), 0, n - 1);
  if (index == _shown) return;
  _shown = index;
  sprite->setTexture(frames[size_t(index)]);
}

}  // namespace vel
