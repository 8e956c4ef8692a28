// Placeholder until the dress-up scene is built.
#include "DressupView.h"

#include "core/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

vel::Scene* DressupView::createScene() { return vel::Scene::createWithLayer<DressupView>(); }

DressupView* DressupView::create() { return vel::createNode<DressupView>(); }

bool DressupView::init() {
  if (!vel::Layer::init()) return false;
  const vel::Size visible = vel::Director::getInstance()->getVisibleSize();
  // Factors from the 768 x 1024 design to the visible area: 1536 x 2048 gives 2 and 2.
  scaleFactorx = visible.width / 768.0f;
  scaleFactory = visible.height / 1024.0f;
  background = vel::Sprite::create("dbg3.png");
  background->setScale(scaleFactorx, scaleFactory);
  // Half the design size times the factors is the centre: with factors of 2 that is (768, 1024).
  background->setPosition(384.0f * scaleFactorx, 512.0f * scaleFactory);
  addChild(background, 0);
  return true;
}
