// Runs the actions of every node, in the order they were run. The manager retains an action until
// it is done or stopped; it does not retain the target (a node's destructor stops its actions).
// Actions of a node that is not running keep their state and do not advance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "actions/Action.h"
#include "base/Ref.h"
#include "time/StepClock.h"

namespace vel {

class Node;

class ActionManager {
 public:
  // Steps are counted by the scheduler's clock.
  explicit ActionManager(StepClock& clock) : _clock(clock) {}
  ~ActionManager();
  // Starts the action on the target at once; it first advances at the next step (an action run
  // while a step is open waits for the step after it).
  void addAction(Action* action, Node* target);
  void removeAction(Action* action);
  void removeAllActionsFromTarget(Node* target);
  void removeActionByTag(int tag, Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  void removeAll();

  void update(float dt);

 private:
  struct Entry {
    RefPtr<Action> action;
    Node* target = nullptr;
    bool dead = false;
    uint64_t addedIn = 0;  // the step it was run in (or the last one, between steps)
  };
  void sweep();

  std::vector<Entry> _entries;
  bool _updating = false;
  StepClock& _clock;
};

}  // namespace vel
