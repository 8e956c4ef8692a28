#include "scene/SceneContext.h"

namespace vel {

SceneContext& SceneContext::get() {
  static SceneContext* context = new SceneContext();
  return *context;
}

}  // namespace vel
