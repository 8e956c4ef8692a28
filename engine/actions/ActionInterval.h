// Actions that take time: moves, scales, rotations, fades, delays, sequences, spawns, repeats.
#pragma once

#include <type_traits>
#include <vector>

#include "actions/Action.h"
#include "base/Types.h"

namespace vel {

class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  double overshoot() const override;
  double getElapsed() const { return _elapsed; }

 protected:
  void initWithDuration(float duration);

  double _elapsed = 0.0;
};

class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 _start, _end;
};

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 _start, _delta;
};

// Zero duration allowed: the scale is set when the action is reached.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float _startX = 1.f, _startY = 1.f, _endX = 1.f, _endY = 1.f;
};

// Turns the short way round to the angle (degrees, clockwise positive).
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float _start = 0.f, _end = 0.f, _delta = 0.f;
};

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float _start = 0.f, _delta = 0.f;
};

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  uint8_t _from = 255, _to = 255;
};

// Fades from the current opacity to 255.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
};

// Fades from the current opacity to 0.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
};

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  void update(float) override {}
};

// Runs its actions one after another; leftover time passes on to the next.
class Sequence : public ActionInterval {
 public:
  // Sequence::create(a, b, c): the actions in order, no closing nullptr (a null action is skipped).
  template <typename... Actions>
  requires(sizeof...(Actions) > 0 && (std::is_convertible_v<Actions, FiniteTimeAction*> &&
                                      ...)) static Sequence* create(Actions... actions) {
    static_assert((!std::is_null_pointer_v<Actions> && ...), "Sequence::create takes no closing nullptr");
    return create(std::vector<FiniteTimeAction*>{actions...});
  }
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> _actions;
  std::vector<double> _starts;
  size_t _next = 0;       // first action not yet finished
  bool _started = false;  // whether _actions[_next] has been started
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  // Spawn::create(a, b): no closing nullptr (a null action is skipped).
  template <typename... Actions>
  requires(sizeof...(Actions) > 0 && (std::is_convertible_v<Actions, FiniteTimeAction*> &&
                                      ...)) static Spawn* create(Actions... actions) {
    static_assert((!std::is_null_pointer_v<Actions> && ...), "Spawn::create takes no closing nullptr");
    return create(std::vector<FiniteTimeAction*>{actions...});
  }
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> _actions;
  std::vector<bool> _finished;
};

// Repeats its action for ever; time past the end of one cycle counts in the next. A cycle of zero
// duration runs once per step.
class RepeatForever : public ActionInterval {
 public:
  static RepeatForever* create(ActionInterval* action);
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  void update(float) override {}
  bool isDone() const override { return false; }
  ActionInterval* getInnerAction() const { return _inner; }

 private:
  RefPtr<ActionInterval> _inner;
};

}  // namespace vel
