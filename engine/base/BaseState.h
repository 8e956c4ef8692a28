// The base floor's process-wide state: the autorelease pool, the log sink, the assets named as
// missing or damaged so far and the number of reference-counted objects alive. Made and destroyed by the
// engine's owner (core/EngineState.h).
#pragma once

#include <cstdint>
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
  int64_t liveRefs = 0;
};

}  // namespace vel
