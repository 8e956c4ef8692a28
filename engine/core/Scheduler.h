// The scheduler: member timers of nodes, and the action manager, advanced once per step.
//
// Timing rules:
// - Each step runs the timers first, then the actions.
// - A repeating timer fires once for every whole interval elapsed (elapsed time is compared with
//   a tiny epsilon, so 0.1 s at 60 steps per second fires 10 times in 1 s); interval 0 fires on
//   every step. Its callback gets the interval's time (or the step's dt for interval 0).
// - A one-shot timer fires once its delay has elapsed; with delay 0 it fires on the next step.
// - Timers added during a step start counting at the next step.
// - Timers of a node advance only while the node is running; they keep their elapsed time while
//   it is not.
// - While the scene manager's animation is stopped the scheduler is not stepped at all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ActionManager.h"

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

  // Timers, then actions.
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
    bool fresh = true;  // added during the current step
  };
  void sweep();

  std::vector<Timer> _timers;
  bool _updating = false;
  ActionManager _actions;
};

}  // namespace vel
