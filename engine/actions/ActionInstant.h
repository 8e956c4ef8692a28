// Instant actions: they run once, when reached, and take no time.
#pragma once

#include <functional>

#include "actions/Action.h"

namespace vel {

// Holds the run-once state shared by the actions below, which supply just the effect in update.
// Starting the action again clears that state, so one object can be run many times.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return _done; }
  double overshoot() const override { return _overshoot; }

 protected:
  // Set by step alone: an action driven through update by a sequence or spawn leaves this false,
  // and the parent keeps its own record of what has finished.
  bool _done = false;
  double _overshoot = 0.0;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  void update(float t) override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  void update(float t) override;
};

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> callback);
  void update(float t) override;

 private:
  std::function<void()> _callback;
};

}  // namespace vel
