/*
 * Builds scene nodes that take the window size once, at init.
 */
#include "scene/Scene.h"

#include "scene/SceneContext.h"

namespace vel {

Scene* Scene::create() { return vel::create<Scene>(); }

bool Scene::init() {
  setContentSize(SceneContext::get().winSize());
  return true;
}

}  // namespace vel
