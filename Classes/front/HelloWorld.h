// The title screen: the animated girl, the title texts with sparkles, and play, more and sound
// buttons that spin in one after another. It starts the music and shows the banner ad.
#pragma once

#include "base/Types.h"
#include "scene/Layer.h"

namespace vel {
class ParticleSystem;
class Scene;
class Sprite;
class Touch;
}  // namespace vel

class HelloWorld : public vel::Layer {
 public:
  // A new scene holding one new title screen.
  static vel::Scene* createScene();
  static HelloWorld* create();

  bool init() override;

  // The three buttons are plain sprites, hit-tested here in a fixed order.
  bool onTouchBegan(vel::Touch* touch);
  void onTouchMoved(vel::Touch* touch);
  void onTouchEnded(vel::Touch* touch);

  vel::Size visible_size;
  float scaleFactorx = 0.f;
  float scaleFactory = 0.f;
  vel::Sprite* background = nullptr;
  vel::Sprite* girl = nullptr;
  vel::Sprite* play_button = nullptr;
  vel::Sprite* more_button = nullptr;
  vel::Sprite* sound_button = nullptr;
  vel::Sprite* title_text = nullptr;
  vel::Sprite* girl_text = nullptr;
  vel::ParticleSystem* sparkles = nullptr;
};
