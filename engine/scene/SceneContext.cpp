/*
 * Creates the shared context on first use and hooks action updates into its scheduler.
 */
#include "scene/SceneContext.h"

namespace vel {

SceneContext::SceneContext() {
  scheduler.setAfterTimers([this](float dt) { actions.update(dt); });
}

SceneContext& SceneContext::get() {
  static SceneContext* context = new SceneContext();
  return *context;
}

}  // namespace vel
