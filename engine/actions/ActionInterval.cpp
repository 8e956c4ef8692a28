/*
 * Turns elapsed time into changes of a node. A step adds to the elapsed time and passes the
 * fraction done to update, which computes the value afresh from the start and end instead of
 * adding to the last one, so rounding does not build up. Starting values are read in
 * startWithTarget, which must therefore come before any update. Sequence and Spawn drive their
 * children through update alone, while RepeatForever steps its child because it needs the child's
 * leftover time.
 */
#include "actions/ActionInterval.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Log.h"
#include "scene/Node.h"

namespace vel {

namespace {
template <typename T>
T* make() {
  return autoreleased(new (std::nothrow) T());
}

// Keeps the non-null actions, retained.
std::vector<RefPtr<FiniteTimeAction>> retainAll(const std::vector<FiniteTimeAction*>& actions) {
  // The references held here keep the children alive for as long as the composite that owns the
  // list.
  std::vector<RefPtr<FiniteTimeAction>> kept;
  for (FiniteTimeAction* a : actions)
    if (a) kept.emplace_back(a);
  return kept;
}

uint8_t toOpacity(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

// --- ActionInterval ---------------------------------------------------------------------------

void ActionInterval::initWithDuration(float duration) { _duration = std::max(duration, 0.f); }

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  _elapsed = 0.0;
}

void ActionInterval::step(float dt) {
  // Not capped at the duration, since overshoot reads the excess: 0.6 s elapsed of a 0.5 s action
  // leaves 0.1 s.
  _elapsed += double(dt);
  // Within the epsilon of the end counts as the end, so the last update is exactly 1.
  float t = isDone() ? 1.f : float(_elapsed / double(_duration));
  update(std::clamp(t, 0.f, 1.f));
}

// A zero duration is done from the start, which also keeps step from dividing by zero.
bool ActionInterval::isDone() const { return _elapsed + kTimeEpsilon >= double(_duration); }

double ActionInterval::overshoot() const {
  return isDone() ? std::max(0.0, _elapsed - double(_duration)) : 0.0;
}

// --- moves, scales, rotations, fades ----------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  MoveTo* a = make<MoveTo>();
  a->initWithDuration(duration);
  a->_end = position;
  return a;
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getPosition();
}

void MoveTo::update(float t) { _target->setPosition(_start + (_end - _start) * t); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  MoveBy* a = make<MoveBy>();
  a->initWithDuration(duration);
  a->_delta = delta;
  return a;
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getPosition();
}

void MoveBy::update(float t) { _target->setPosition(_start + _delta * t); }

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  ScaleTo* a = make<ScaleTo>();
  a->initWithDuration(duration);
  a->_endX = scaleX;
  a->_endY = scaleY;
  return a;
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _startX = target->getScaleX();
  _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
  _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
  RotateTo* a = make<RotateTo>();
  a->initWithDuration(duration);
  a->_end = degrees;
  return a;
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getRotation();
  // From 350 to 10 degrees the difference is -340, which becomes +20, so the node turns forward
  // and finishes at 370 rather than 10. An exact half turn keeps its sign.
  float diff = std::fmod(_end - _start, 360.f);
  if (diff > 180.f) diff -= 360.f;
  if (diff < -180.f) diff += 360.f;
  _delta = diff;
}

void RotateTo::update(float t) { _target->setRotation(_start + _delta * t); }

RotateBy* RotateBy::create(float duration, float degrees) {
  RotateBy* a = make<RotateBy>();
  a->initWithDuration(duration);
  a->_delta = degrees;
  return a;
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _start = target->getRotation();
}

void RotateBy::update(float t) { _target->setRotation(_start + _delta * t); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  FadeTo* a = make<FadeTo>();
  a->initWithDuration(duration);
  a->_to = opacity;
  return a;
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _from = target->getOpacity();
}

void FadeTo::update(float t) {
  _target->setOpacity(toOpacity(float(_from) + (float(_to) - float(_from)) * t));
}

FadeIn* FadeIn::create(float duration) {
  FadeIn* a = make<FadeIn>();
  a->initWithDuration(duration);
  a->_to = 255;
  return a;
}

FadeOut* FadeOut::create(float duration) {
  FadeOut* a = make<FadeOut>();
  a->initWithDuration(duration);
  a->_to = 0;
  return a;
}

DelayTime* DelayTime::create(float duration) {
  DelayTime* a = make<DelayTime>();
  a->initWithDuration(duration);
  return a;
}

// --- Sequence ---------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  Sequence* s = make<Sequence>();
  s->_actions = retainAll(actions);
  double total = 0.0;
  // Each child's start is the sum of the durations before it: 0.5, 0 and 1 s give starts 0, 0.5
  // and 0.5 and a total of 1.5.
  for (FiniteTimeAction* a : s->_actions) {
    s->_starts.push_back(total);
    total += double(a->getDuration());
  }
  s->initWithDuration(float(total));
  return s;
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _next = 0;
  _started = false;
}

void Sequence::stop() {
  // Only the current child can be started and unfinished; those before it were stopped in update,
  // and those after it have not been started.
  if (_started && _next < _actions.size()) _actions[_next]->stop();
  _started = false;
  ActionInterval::stop();
}

void Sequence::update(float t) {
  // Walk the timeline up to the time reached: each action that ends before it is finished with
  // update(1), so time left over runs on into the next one.
  double now = double(t) * double(_duration);
  // Caps an eased fraction above 1 at the end of the timeline.
  if (t >= 1.f) now = double(_duration);
  while (_next < _actions.size()) {
    FiniteTimeAction* a = _actions[_next];
    double start = _starts[_next];
    // An ease that pulls back can put the time before this child's start; nothing is updated until
    // it comes forward again.
    if (now + kTimeEpsilon < start) break;
    // Started only when reached, so a child takes its starting values from what the children
    // before it left: a move-by after a move-to sets out from the place reached.
    if (!_started) {
      a->startWithTarget(_target);
      _started = true;
    }
    double d = double(a->getDuration());
    // A zero-length child that has been reached always ends here, so the division below never sees
    // d = 0.
    if (now + kTimeEpsilon >= start + d) {
      a->update(1.f);
      // A call-back may have stopped this sequence (its target is gone then).
      if (!_target) return;
      a->stop();
      ++_next;
      _started = false;
      continue;
    }
    // With a start of 0.5, a length of 1 and now at 0.75, the child gets 0.25.
    a->update(float((now - start) / d));
    break;
  }
}

// --- Spawn ------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  Spawn* s = make<Spawn>();
  s->_actions = retainAll(actions);
  float longest = 0.f;
  for (FiniteTimeAction* a : s->_actions) longest = std::max(longest, a->getDuration());
  s->initWithDuration(longest);
  return s;
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Sized here to match the children, so a spawn must be started before update or stop reads the
  // flags.
  _finished.assign(_actions.size(), false);
  for (FiniteTimeAction* a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
  for (size_t i = 0; i < _actions.size(); ++i)
    if (!_finished[i]) _actions[i]->stop();
  ActionInterval::stop();
}

void Spawn::update(float t) {
  double now = t >= 1.f ? double(_duration) : double(t) * double(_duration);
  for (size_t i = 0; i < _actions.size(); ++i) {
    if (_finished[i]) continue;
    double d = double(_actions[i]->getDuration());
    // With children of 0.5 and 1 s, at 0.6 s the first gets its last update and is stopped, while
    // the second gets 0.6.
    if (now + kTimeEpsilon >= d) {
      _actions[i]->update(1.f);
      // A call-back stopped the spawn, and stop has already reached every unfinished child, this
      // one included.
      if (!_target) return;
      _actions[i]->stop();
      _finished[i] = true;
    } else {
      _actions[i]->update(float(now / d));
    }
  }
}

// --- RepeatForever ----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
  if (!action) {
    logError("RepeatForever: the action is null");
    return nullptr;
  }
  // No duration is set; the isDone override, which answers false, is what keeps the action
  // running.
  RepeatForever* r = make<RepeatForever>();
  r->_inner = action;
  return r;
}

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _inner->startWithTarget(target);
}

void RepeatForever::stop() {
  _inner->stop();
  ActionInterval::stop();
}

void RepeatForever::step(float dt) {
  _elapsed += double(dt);
  _inner->step(dt);
  // A call-back inside the cycle may have stopped this action; restarting the inner one would then
  // have no target.
  if (!_target) return;
  // Time past the end of a cycle counts in the next; a step longer than several cycles runs them
  // all. A zero-length cycle runs once per step.
  for (int guard = 0; _inner->isDone() && guard < 10000; ++guard) {
    // Read before the restart, which sets the inner elapsed time back to 0. With a 0.5 s cycle, a
    // step of 1.2 s leaves 0.7, then 0.2, and ends 0.2 s into the third cycle.
    double left = _inner->overshoot();
    _inner->stop();
    _inner->startWithTarget(_target);
    // A zero-length cycle would be done again at once and keep the loop going up to its guard.
    if (_inner->getDuration() <= 0.f) break;
    _inner->step(float(left));
    if (!_target) return;
  }
}

}  // namespace vel
