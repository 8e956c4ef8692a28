#include "scene/Scene.h"

#include "core/Director.h"

namespace vel {

Scene* Scene::create() { return createNode<Scene>(); }

bool Scene::init() {
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

}  // namespace vel
