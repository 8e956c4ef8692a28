// Placeholder for the spa scene until that activity is built: its backdrop and nothing else, so
// the routes into it can already be walked.
#pragma once

#include "scene/Layer.h"

namespace vel {
class Scene;
class Sprite;
}  // namespace vel

class Spa_Girl : public vel::Layer {
 public:
  // A new scene holding one new Spa_Girl.
  static vel::Scene* createScene();
  static Spa_Girl* create();

  bool init() override;

  float scaleFactorx = 0.f;
  float scaleFactory = 0.f;
  vel::Sprite* background = nullptr;
};
