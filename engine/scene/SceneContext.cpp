/*
 * Chains action updates behind the scheduler's timers through a captured this.
 */
#include "scene/SceneContext.h"

namespace vel {

SceneContext::SceneContext() {
  scheduler.setAfterTimers([this](float dt) { actions.update(dt); });
}

}  // namespace vel
