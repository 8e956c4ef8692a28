// Placeholder until the spa scene is built.
#include "spa/Spa_Girl.h"

#include "common/SceneKit.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

vel::Scene* Spa_Girl::createScene() { return vel::Scene::createWithLayer<Spa_Girl>(); }

Spa_Girl* Spa_Girl::create() { return vel::create<Spa_Girl>(); }

bool Spa_Girl::init() {
  if (!vel::Layer::init()) return false;
  const kit::Scale scale = kit::sceneScale();
  scaleFactorx = scale.x;
  scaleFactory = scale.y;
  background = kit::addSprite(this, "Spa_bg.jpg", scale, 384.0f, 512.0f);
  return true;
}
