// The scheduler: member timers of nodes, and the action manager, advanced once per step.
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

#include "time/ActionManager.h"

namespace vel {

class Node;

class Scheduler {
 public:
  using Callback = std::function<void(float)>;

  // Repeats until unscheduled. Scheduling a (target, key) again replaces the old timer.
  void schedule(Node* target, Callback callback, float interval, const std::string& key);
  void scheduleOnce(Node* target, Callback callback, float delay, const std::string& key);
  void unschedule(Node* target, const std::string& key);
  void unscheduleAllForTarget(Node* target);
  bool isScheduled(const Node* target, const std::string& key) const;
  void unscheduleAll();

  // Marks the start of a step: whatever is added from here on waits for the next one.
  void beginStep();
  // Timers, then actions; closes the step.
  void update(float dt);

  ActionManager& getActionManager() { return _actions; }

 private:
  struct Timer {
    Node* target = nullptr;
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
  ActionManager _actions{_clock};
};

}  // namespace vel
