/*
 * Runs actions that take no time: the whole effect happens in one update call and the fraction
 * passed is ignored. An action run on its own gets there through step, which fires once per start;
 * a sequence or spawn calls update directly.
 */
#include "actions/ActionInstant.h"

#include <new>

#include "scene/Node.h"

namespace vel {

namespace {
template <typename T>
T* make() {
  return autoreleased(new (std::nothrow) T());
}
}  // namespace

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  _done = false;
  _overshoot = 0.0;
}

void ActionInstant::step(float dt) {
  if (_done) return;
  _done = true;
  // None of the step was used, so all of dt is left over.
  _overshoot = dt;
  update(1.f);
}

Show* Show::create() { return make<Show>(); }
void Show::update(float) {
  if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return make<Hide>(); }
void Hide::update(float) {
  if (_target) _target->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> callback) {
  CallFunc* action = make<CallFunc>();
  if (action) action->_callback = std::move(callback);
  return action;
}

void CallFunc::update(float) {
  if (_callback) _callback();
}

}  // namespace vel
