// Placeholder until the makeup scene is built.
#include "makeup/MakeUp_Girl.h"

#include "common/SceneKit.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

vel::Scene* MakeUp_Girl::createScene() { return vel::Scene::createWithLayer<MakeUp_Girl>(); }

MakeUp_Girl* MakeUp_Girl::create() { return vel::create<MakeUp_Girl>(); }

bool MakeUp_Girl::init() {
  if (!vel::Layer::init()) return false;
  const kit::Scale scale = kit::sceneScale();
  scaleFactorx = scale.x;
  scaleFactory = scale.y;
  background = kit::addSprite(this, "Girl_Makeup_BG.png", scale, 384.0f, 512.0f);
  return true;
}
