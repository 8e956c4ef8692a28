// The base floor's process-wide state: the autorelease pool, the log sink and the assets named as
// missing or damaged so far. Made and destroyed by the engine's owner (core/EngineState.h).
#pragma once

#include <set>
#include <string>

#include "base/FloorState.h"
#include "base/Log.h"
#include "base/Ref.h"

namespace vel {

struct BaseState : FloorState<BaseState> {
  static constexpr const char* kFloor = "base (the autorelease pool)";
  AutoreleasePool pool;
  LogSink logSink;
  std::set<std::string> assetProblems;
};

}  // namespace vel
