// What the scene graph needs from the frame loop: the scheduler (timers), the action manager, the
// touch dispatcher and the window's size. Nodes, menus and scroll views reach these through this context
// only; the scene manager above them drives the scheduler and the dispatcher and hands its window
// size down with setWinSizeSource(), so nothing in the scene graph reaches up to it.
// It is the scene floor's process-wide state, made and destroyed by the engine's owner
// (core/EngineState.h), so every count in it starts again with a new engine.
#pragma once

#include <functional>

#include "actions/ActionManager.h"
#include "base/FloorState.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "input/EventDispatcher.h"
#include "render/Texture.h"
#include "time/Scheduler.h"

namespace vel {

struct SceneContext : FloorState<SceneContext> {
  static constexpr const char* kFloor = "scene (the scheduler, actions and touches)";
  SceneContext();

  // Each step runs the scheduler's timers, then the actions (time/Scheduler.h).
  Scheduler scheduler;
  ActionManager actions{scheduler.clock()};
  EventDispatcher touches;
  // The design size once set (the scene manager's getWinSize()); empty until a source is handed down.
  Size winSize() const { return _winSize ? _winSize() : Size(); }
  void setWinSizeSource(std::function<Size()> source) { _winSize = std::move(source); }

  // Order of adding: ties in z-order keep it (scene/Node.h).
  unsigned nextArrival = 1;
  // Particle systems made so far, which seeds each one's own random numbers.
  uint64_t particleSystems = 0;
  // The built-in particle picture, made when first needed.
  RefPtr<Texture> particleDot;

 private:
  std::function<Size()> _winSize;
};

}  // namespace vel
