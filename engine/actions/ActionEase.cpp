/*
 * Runs an interval action on a bent fraction of time. The wrapper copies the inner action's
 * duration and keeps the time itself. The inner action is started and stopped along with it but
 * gets only update calls, not step, so its own elapsed time does not advance.
 */
#include "actions/ActionEase.h"

#include <new>

#include "base/Log.h"

namespace vel {

namespace {
constexpr float kBack = 1.70158f;

template <typename T>
T* wrap(ActionInterval* action) {
  if (!action) {
    logError("ease: the action is null");
    return nullptr;
  }
  T* ease = autoreleased(new (std::nothrow) T());
  if (!ease) return nullptr;
  ease->initWithInner(action);
  return ease;
}
}  // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
  _inner = action;
  initWithDuration(action->getDuration());
  return true;
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _inner->startWithTarget(target);
}

void ActionEase::stop() {
  _inner->stop();
  ActionInterval::stop();
}

void ActionEase::update(float t) { _inner->update(ease(t)); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return wrap<EaseBackOut>(action); }

float EaseBackOut::ease(float t) const {
  if (t >= 1.f) return 1.f;
  t -= 1.f;
  // At t = 0.5 this gives about 1.088: already past the end, to settle back to 1.
  return t * t * ((kBack + 1.f) * t + kBack) + 1.f;
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) { return wrap<EaseBackInOut>(action); }

float EaseBackInOut::ease(float t) const {
  if (t >= 1.f) return 1.f;
  if (t <= 0.f) return 0.f;
  constexpr float o = kBack * 1.525f;
  t *= 2.f;
  // At t = 0.25 this gives about -0.1, so the inner action must accept fractions outside 0 to 1.
  if (t < 1.f) return (t * t * ((o + 1.f) * t - o)) / 2.f;
  t -= 2.f;
  return (t * t * ((o + 1.f) * t + o)) / 2.f + 1.f;
}

}  // namespace vel
