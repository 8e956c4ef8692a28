// Actions: changes of a node over time, run by the action manager on every step.
//
// Timing rules:
// - An interval action accumulates the time it is stepped and is updated with the fraction done
//   (elapsed / duration, at most 1); it is done once the whole duration has elapsed.
// - A sequence carries the leftover time of an action that ends into the next one; repeat-forever
//   carries it into the next cycle.
// - Instant actions (show, hide, call-back, zero-duration scale) run when they are reached: at the
//   first step for an action run on its own, inside a sequence as soon as the time before them
//   has elapsed.
// - An action run during a step starts advancing at the next step; its starting values (the
//   position a move-by starts from, ...) are taken when it is run (startWithTarget).
// - A node's actions only advance while the node is running.
#pragma once

#include "base/Ref.h"
#include "time/StepClock.h"

namespace vel {

class Node;

class Action : public Ref {
 public:
  static constexpr double kTimeEpsilon = vel::kTimeEpsilon;  // time/StepClock.h

  virtual void startWithTarget(Node* target);
  // Called when the action ends or is stopped.
  virtual void stop();
  // Advances by dt seconds.
  virtual void step(float dt) = 0;
  // t is the fraction done, 0 to 1 (easing may go beyond).
  virtual void update(float t) = 0;
  virtual bool isDone() const = 0;

  Node* getTarget() const { return _target; }
  void setTag(int tag) { _tag = tag; }
  int getTag() const { return _tag; }

 protected:
  Node* _target = nullptr;
  int _tag = -1;
};

// An action with a known duration (interval and instant actions).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return _duration; }
  // Time stepped past the end (what a sequence or repeat carries on); 0 until done.
  virtual double overshoot() const = 0;

 protected:
  float _duration = 0.f;
};

}  // namespace vel
