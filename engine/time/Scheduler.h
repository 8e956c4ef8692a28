// The scheduler: member timers of nodes (any StepTarget), then the actions, once per step.
//
// Timing rules:
// - Each step runs the timers first, then the actions.
// - A repeating timer fires once for every whole interval elapsed (elapsed time is compared with
//   a tiny epsilon, so 0.1 s at 60 steps per second fires 10 times in 1 s); interval 0 fires on
//   every step. Its callback gets the interval's time (or the step's dt for interval 0).
// - A one-shot timer fires once its delay has elapsed; with delay 0 it fires on the next step.
// - Timers added during a step (from a touch handler, a timer or an action) start counting at the
//   next step; so do actions run during a step. The step opens with beginStep(), which the scene
//   manager calls before it dispatches input; update() opens it too when nobody did.
// - Timers of a node advance only while the node is running; they keep their elapsed time while
//   it is not.
// - While the scene manager's animation is stopped the scheduler is not stepped at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "time/StepClock.h"
#include "time/StepTarget.h"

namespace vel {

class Scheduler {
 public:
  using Callback = std::function<void(float)>;

  // Repeats until unscheduled. Scheduling a (target, key) again replaces the old timer.
  void schedule(StepTarget* target, Callback callback, float interval, const std::string& key);
  void scheduleOnce(StepTarget* target, Callback callback, float delay, const std::string& key);
  void unschedule(StepTarget* target, const std::string& key);
  void unscheduleAllForTarget(StepTarget* target);
  bool isScheduled(const StepTarget* target, const std::string& key) const;
  void unscheduleAll();

  // Marks the start of a step: whatever is added from here on waits for the next one.
  void beginStep();
  // Timers, then the actions (the phase handed in with setAfterTimers); closes the step.
  void update(float dt);
  // The actions' part of every step, run after the timers. The action manager lives a floor up
  // (actions/), so the scene context hands its update in.
  void setAfterTimers(std::function<void(float)> phase) { _afterTimers = std::move(phase); }
  // The step numbers timers and actions share.
  StepClock& clock() { return _clock; }

 private:
  struct Timer {
    StepTarget* target = nullptr;
    std::string key;
    Callback callback;
    double interval = 0.0;
    double elapsed = 0.0;
    bool once = false;
    bool dead = false;
    uint64_t addedIn = 0;  // the step it was added in (or the last one, between steps)
  };
  void sweep();

  std::vector<Timer> _timers;
  bool _updating = false;
  StepClock _clock;
  std::function<void(float)> _afterTimers;
};

}  // namespace vel
