/*
 * Plays a list of textures on a sprite over time. The animation holds the frames and the delay and
 * can be given to an animate action, which turns its fraction into a frame index and swaps the
 * sprite's texture. On any other kind of node the action logs an error at the start and then runs
 * its time without effect.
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
  auto* animation = autoreleased(new (std::nothrow) Animation());
  if (!animation) return nullptr;
  animation->_delay = std::max(delayPerUnit, 0.f);
  for (const std::string& file : files)
    animation->_frames.emplace_back(TextureCache::getInstance()->addImage(file));
  return animation;
}

Animation::~Animation() = default;

Animate* Animate::create(Animation* animation) {
  if (!animation) {
    logError("Animate: the animation is null");
    return nullptr;
  }
  auto* animate = autoreleased(new (std::nothrow) Animate());
  if (!animate) return nullptr;
  animate->_animation = animation;
  // Taken once, so a later change to the animation does not alter this action's length.
  animate->initWithDuration(animation->getDuration());
  return animate;
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Matches no index, so the first update sets a texture even for frame 0.
  _shown = -1;
  _original = nullptr;
  if (auto* sprite = dynamic_cast<Sprite*>(target)) {
    _original = sprite->getTexture();
  } else {
    logError("Animate: the target is not a sprite");
  }
}

void Animate::stop() {
  auto* sprite = dynamic_cast<Sprite*>(_target);
  // Done before the base stop, which lets go of the target.
  if (sprite && _animation->getRestoreOriginalFrame() && _original) sprite->setTexture(_original);
  ActionInterval::stop();
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(_target);
  const auto& frames = _animation->getFrames();
  if (!sprite || frames.empty()) return;
  // With 4 frames, t = 0.5 gives index 2, and t = 1 gives 4, clamped to the last frame, 3.
  int n = int(frames.size());
  // Frame i shows from i * delay on; the small epsilon keeps a frame boundary from being missed
  // by rounding of the accumulated time.
  int index = std::clamp(int(std::floor(double(t) * n + 1e-4)), 0, n - 1);
  if (index == _shown) return;
  _shown = index;
  sprite->setTexture(frames[size_t(index)]);
}

}  // namespace vel
