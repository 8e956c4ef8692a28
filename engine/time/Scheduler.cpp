#include "time/Scheduler.h"

#include <algorithm>

namespace vel {

namespace {
// A repeating timer stops catching up after this many firings in one step (a huge dt).
constexpr int kMaxFiringsPerStep = 1000;
}  // namespace

void Scheduler::schedule(StepTarget* target, Callback callback, float interval, const std::string& key) {
  unschedule(target, key);
  Timer t;
  t.target = target;
  t.key = key;
  t.callback = std::move(callback);
  t.interval = std::max(0.0, double(interval));
  t.addedIn = _clock.stamp();
  _timers.push_back(std::move(t));
}

void Scheduler::scheduleOnce(StepTarget* target, Callback callback, float delay, const std::string& key) {
  schedule(target, std::move(callback), delay, key);
  _timers.back().once = true;
}

void Scheduler::unschedule(StepTarget* target, const std::string& key) {
  for (Timer& t : _timers)
    if (!t.dead && t.target == target && t.key == key) t.dead = true;
  if (!_updating) sweep();
}

void Scheduler::unscheduleAllForTarget(StepTarget* target) {
  for (Timer& t : _timers)
    if (t.target == target) t.dead = true;
  if (!_updating) sweep();
}

bool Scheduler::isScheduled(const StepTarget* target, const std::string& key) const {
  return std::any_of(_timers.begin(), _timers.end(),
                     [&](const Timer& t) { return !t.dead && t.target == target && t.key == key; });
}

void Scheduler::unscheduleAll() {
  for (Timer& t : _timers) t.dead = true;
  if (!_updating) sweep();
}

void Scheduler::sweep() {
  std::erase_if(_timers, [](const Timer& t) { return t.dead; });
}

void Scheduler::beginStep() { _clock.begin(); }

void Scheduler::update(float dt) {
  beginStep();
  _updating = true;
  size_t count = _timers.size();
  for (size_t i = 0; i < count; ++i) {
    // Timers added during this step wait for the next.
    if (_timers[i].dead || !_clock.runsThisStep(_timers[i].addedIn) || !_timers[i].target->isRunning())
      continue;
    _timers[i].elapsed += double(dt);
    // The callback may unschedule itself or destroy its node; keep the node alive meanwhile.
    RefPtr<StepTarget> target = _timers[i].target;
    if (_timers[i].once) {
      if (_timers[i].elapsed + kTimeEpsilon >= _timers[i].interval) {
        _timers[i].dead = true;
        Callback callback = std::move(_timers[i].callback);
        callback(float(_timers[i].elapsed));
      }
    } else if (_timers[i].interval <= 0.0) {
      Callback callback = _timers[i].callback;
      callback(dt);
    } else {
      for (int n = 0; n < kMaxFiringsPerStep; ++n) {
        // Index, not reference: a callback may schedule new timers and grow the vector.
        if (_timers[i].dead || _timers[i].elapsed + kTimeEpsilon < _timers[i].interval) break;
        _timers[i].elapsed -= _timers[i].interval;
        Callback callback = _timers[i].callback;
        callback(float(_timers[i].interval));
      }
    }
  }
  _updating = false;
  sweep();
  if (_afterTimers) _afterTimers(dt);
  _clock.end();
}

}  // namespace vel
