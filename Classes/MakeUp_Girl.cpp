// Placeholder until the makeup scene is built.
#include "MakeUp_Girl.h"

#include "core/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

vel::Scene* MakeUp_Girl::createScene() { return vel::Scene::createWithLayer<MakeUp_Girl>(); }

MakeUp_Girl* MakeUp_Girl::create() { return vel::createNode<MakeUp_Girl>(); }

bool MakeUp_Girl::init() {
  // The base layer comes first; if it fails, no sprite is created and background is left unset.
  if (!vel::Layer::init()) return false;
  const vel::Size visible = vel::Director::getInstance()->getVisibleSize();
  scaleFactorx = visible.width / 768.0f;
  scaleFactory = visible.height / 1024.0f;
  background = vel::Sprite::create("Girl_Makeup_BG.png");
  background->setScale(scaleFactorx, scaleFactory);
  // Design centre times the factors: on 1152 x 1536 both are 1.5, which gives (576, 768).
  background->setPosition(384.0f * scaleFactorx, 512.0f * scaleFactory);
  addChild(background, 0);
  return true;
}
