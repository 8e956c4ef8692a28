#include "scene/Layer.h"

#include "core/Director.h"

namespace vel {

Layer* Layer::create() { return createNode<Layer>(); }

bool Layer::init() {
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

}  // namespace vel
