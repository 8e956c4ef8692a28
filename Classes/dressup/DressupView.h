// Placeholder for the dress-up scene until that activity is built: its backdrop and nothing else, so
// the routes into it can already be walked.
#pragma once

#include "scene/Layer.h"

namespace vel {
class Scene;
class Sprite;
}  // namespace vel

class DressupView : public vel::Layer {
 public:
  // A new scene holding one new DressupView.
  static vel::Scene* createScene();
  static DressupView* create();

  bool init() override;

  float scaleFactorx = 0.f;
  float scaleFactory = 0.f;
  vel::Sprite* background = nullptr;
};
