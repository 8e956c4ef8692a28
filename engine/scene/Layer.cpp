/*
 * Gives a layer the window's size, read once when init runs.
 */
#include "scene/Layer.h"

#include "scene/SceneContext.h"

namespace vel {

Layer* Layer::create() { return vel::create<Layer>(); }

bool Layer::init() {
  setContentSize(SceneContext::get().winSize());
  return true;
}

}  // namespace vel
