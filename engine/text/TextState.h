// The text floor's process-wide state: the font faces loaded so far, by file name. Made and
// destroyed by the engine's owner (core/EngineState.h).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/FloorState.h"
#include "services/Services.h"

namespace vel {

struct TextState : FloorState<TextState> {
  static constexpr const char* kFloor = "text (the font cache)";
  std::map<std::string, std::shared_ptr<FontFace>> faces;
};

}  // namespace vel
