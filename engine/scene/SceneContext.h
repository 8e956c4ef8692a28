// What the scene graph needs from the frame loop: the scheduler (timers), the action manager, the
// touch dispatcher and the window's size. Nodes, menus and scroll views reach these through this context
// only; the scene manager above them drives the scheduler and the dispatcher and hands its window
// size down with setWinSizeSource(), so nothing in the scene graph reaches up to it.
#pragma once

#include <functional>

#include "actions/ActionManager.h"
#include "base/Types.h"
#include "input/EventDispatcher.h"
#include "time/Scheduler.h"

namespace vel {

struct SceneContext {
  SceneContext();

  // Each step runs the scheduler's timers, then the actions (time/Scheduler.h).
  Scheduler scheduler;
  ActionManager actions{scheduler.clock()};
  EventDispatcher touches;
  // The design size once set (the scene manager's getWinSize()); empty until a source is handed down.
  Size winSize() const { return _winSize ? _winSize() : Size(); }
  void setWinSizeSource(std::function<Size()> source) { _winSize = std::move(source); }

  // The process's one context. Never destroyed: nodes released during process exit still reach it.
  static SceneContext& get();

 private:
  std::function<Size()> _winSize;
};

}  // namespace vel
