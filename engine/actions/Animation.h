// Frame animations: a list of picture files shown one after another on a sprite.
#pragma once

#include <string>
#include <vector>

#include "actions/ActionInterval.h"

namespace vel {

class Texture;

// The frames (their textures are loaded once, through the texture cache) and the delay of each.
class Animation : public Ref {
 public:
  static Animation* create(const std::vector<std::string>& files, float delayPerUnit);
  ~Animation() override;  // out of line, where Texture is known
  float getDelayPerUnit() const { return _delay; }
  float getDuration() const { return _delay * float(_frames.size()); }
  const std::vector<RefPtr<Texture>>& getFrames() const { return _frames; }
  // Whether the sprite shows its original picture again at the end (default false).
  void setRestoreOriginalFrame(bool restore) { _restore = restore; }
  bool getRestoreOriginalFrame() const { return _restore; }

 private:
  std::vector<RefPtr<Texture>> _frames;
  float _delay = 0.f;
  bool _restore = false;
};

// Runs a frame animation on a sprite: frame i shows from i * delay to (i + 1) * delay.
class Animate : public ActionInterval {
 public:
  static Animate* create(Animation* animation);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Animation* getAnimation() const { return _animation; }

 private:
  RefPtr<Animation> _animation;
  RefPtr<Texture> _original;
  int _shown = -1;
};

}  // namespace vel
