/*
 * Keeps the list of running actions and steps them in order. Removing an action marks its entry
 * dead and stops it; the entry itself leaves in sweep, at once outside an update and otherwise
 * when the update ends. The indexes that update walks thus stay valid while call-backs add or
 * remove actions.
 */
#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "scene/Node.h"

namespace vel {

ActionManager::~ActionManager() { removeAll(); }

void ActionManager::addAction(Action* action, Node* target) {
  if (!action || !target) return;
  RefPtr<Action> held = action;
  held->startWithTarget(target);
  _entries.push_back({std::move(held), target, false, _clock.stamp()});
}

void ActionManager::removeAction(Action* action) {
  for (Entry& e : _entries)
    if (!e.dead && e.action == action) {
      e.dead = true;
      e.action->stop();
    }
  if (!_updating) sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  for (Entry& e : _entries)
    if (!e.dead && e.target == target) {
      e.dead = true;
      e.action->stop();
    }
  if (!_updating) sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  for (Entry& e : _entries)
    if (!e.dead && e.target == target && e.action->getTag() == tag) {
      e.dead = true;
      e.action->stop();
      break;
    }
  if (!_updating) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  for (const Entry& e : _entries)
    if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action;
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  return size_t(std::count_if(_entries.begin(), _entries.end(),
                              [&](const Entry& e) { return !e.dead && e.target == target; }));
}

void ActionManager::removeAll() {
  for (Entry& e : _entries)
    if (!e.dead) {
      e.dead = true;
      e.action->stop();
    }
  if (!_updating) sweep();
}

void ActionManager::sweep() {
  // Released after the erase: a destructor may call back into the manager.
  std::vector<RefPtr<Action>> released;
  // Leaves the dead entries without an action; the erase below drops them.
  for (Entry& e : _entries)
    if (e.dead) released.push_back(std::move(e.action));
  std::erase_if(_entries, [](const Entry& e) { return e.dead; });
}

void ActionManager::update(float dt) {
  _clock.begin();
  _updating = true;
  // Entries added by call-backs land past this count, and nothing is erased before the final
  // sweep, so every index below it stays valid.
  size_t count = _entries.size();
  for (size_t i = 0; i < count; ++i) {
    // Actions run during this step wait for the next.
    if (_entries[i].dead || !_clock.runsThisStep(_entries[i].addedIn) || !_entries[i].target->isRunning())
      continue;
    // A call-back may stop this action or destroy its node; both stay alive until it returns.
    RefPtr<Action> action = _entries[i].action;
    RefPtr<Node> target = _entries[i].target;
    action->step(dt);
    // Indexed afresh, because a call-back that adds an action can move the vector's storage. An
    // entry already dead was stopped by whoever removed it and must not be stopped twice.
    if (!_entries[i].dead && action->isDone()) {
      _entries[i].dead = true;
      action->stop();
    }
  }
  // Cleared before the sweep, so that a removal made by a destructor during it is swept at once,
  // not left until the next update.
  _updating = false;
  sweep();
}

}  // namespace vel
