// The services floor's process-wide state: the services in use and the silent sound engine that
// stands in until a host installs its own (it keeps the volumes set and the effect ids handed out,
// so each engine starts it afresh). Made and destroyed by the engine's owner (core/EngineState.h).
#pragma once

#include <memory>

#include "base/FloorState.h"
#include "services/Services.h"

namespace vel {

struct ServiceState : FloorState<ServiceState> {
  static constexpr const char* kFloor = "services (files, pictures, fonts, sound, the bridge)";
  ServiceState();
  ~ServiceState();
  std::unique_ptr<AudioEngine> silence;
  Services installed;  // slots never null
};

}  // namespace vel
