/*
 * Prints the floor's name to standard error and aborts; FloorState::get() would dereference null
 * if this ever returned.
 */
#include "base/FloorState.h"

#include <cstdio>
#include <cstdlib>

namespace vel {

void noEngineRunning(const char* floor) {
  std::fprintf(stderr,
               "vel: the engine's %s state was asked for while no engine runs; a host makes a "
               "vel::EngineState before it touches the engine and keeps it until it is done\n",
               floor);
  std::abort();
}

}  // namespace vel
