// The top floor's process-wide state: the scene manager and the surface attributes every view is
// made with. Made and destroyed by the engine's owner (core/EngineState.h).
#pragma once

#include "base/FloorState.h"
#include "core/Director.h"
#include "core/View.h"

namespace vel {

struct CoreState : FloorState<CoreState> {
  static constexpr const char* kFloor = "core (the scene manager)";
  Director director;
  SurfaceAttributes surface;
};

}  // namespace vel
