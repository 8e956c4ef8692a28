// Easing: runs an inner interval action with its fraction reshaped. Back easings overshoot
// (1.70158, the usual "back" amount) and both end exactly at 1.
#pragma once

#include "actions/ActionInterval.h"

namespace vel {

class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  ActionInterval* getInnerAction() const { return _inner; }
  virtual float ease(float t) const = 0;
  bool initWithInner(ActionInterval* action) { return initWithAction(action); }

 protected:
  bool initWithAction(ActionInterval* action);
  RefPtr<ActionInterval> _inner;
};

// Shoots past the end and settles back.
class EaseBackOut : public ActionEase {
 public:
  static EaseBackOut* create(ActionInterval* action);
  float ease(float t) const override;
};

// Pulls back before starting and overshoots before ending.
class EaseBackInOut : public ActionEase {
 public:
  static EaseBackInOut* create(ActionInterval* action);
  float ease(float t) const override;
};

}  // namespace vel
