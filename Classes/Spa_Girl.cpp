// Placeholder until the spa scene is built.
#include "Spa_Girl.h"

#include "core/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

vel::Scene* Spa_Girl::createScene() { return vel::Scene::createWithLayer<Spa_Girl>(); }

Spa_Girl* Spa_Girl::create() { return vel::createNode<Spa_Girl>(); }

bool Spa_Girl::init() {
  if (!vel::Layer::init()) return false;
  const vel::Size visible = vel::Director::getInstance()->getVisibleSize();
  // Each axis has its own factor, so the background may stretch: 768 x 1280 gives 1 and 1.25, and
  // (384, 640) as its centre.
  scaleFactorx = visible.width / 768.0f;
  scaleFactory = visible.height / 1024.0f;
  background = vel::Sprite::create("Spa_bg.jpg");
  background->setScale(scaleFactorx, scaleFactory);
  background->setPosition(384.0f * scaleFactorx, 512.0f * scaleFactory);
  addChild(background, 0);
  return true;
}
