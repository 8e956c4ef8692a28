// Numbers the scheduler's steps, so that whatever is added while a step runs (a timer, an action)
// waits for the next step. Timers and actions share one clock.
#pragma once

#include <cstdint>

namespace vel {

// Times are kept in double so that many small steps add up exactly enough; within this of an end
// counts as the end (timers and actions alike).
inline constexpr double kTimeEpsilon = 1e-6;

struct StepClock {
  // Opens a step; a second call within the same step does nothing.
  void begin() {
    if (open) return;
    ++step;
    open = true;
  }
  void end() { open = false; }
  // The stamp for something added now; between steps that is the last step, so it runs at the next.
  uint64_t stamp() const { return step; }
  bool runsThisStep(uint64_t addedIn) const { return addedIn < step; }

  uint64_t step = 0;
  bool open = false;
};

}  // namespace vel
