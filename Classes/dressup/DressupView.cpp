// Placeholder until the dress-up scene is built.
#include "dressup/DressupView.h"

#include "common/SceneKit.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

vel::Scene* DressupView::createScene() { return vel::Scene::createWithLayer<DressupView>(); }

DressupView* DressupView::create() { return vel::create<DressupView>(); }

bool DressupView::init() {
  if (!vel::Layer::init()) return false;
  const kit::Scale scale = kit::sceneScale();
  scaleFactorx = scale.x;
  scaleFactory = scale.y;
  background = kit::addSprite(this, "dbg3.png", scale, 384.0f, 512.0f);
  return true;
}
