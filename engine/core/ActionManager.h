// Runs the actions of every node, in the order they were run. The manager retains an action until
// it is done or stopped; it does not retain the target (a node's destructor stops its actions).
// Actions of a node that is not running keep their state and do not advance.
#pragma once

#include <cstddef>
#include <vector>

namespace vel {

class Action;
class Node;

class ActionManager {
 public:
  ~ActionManager();
  // Starts the action on the target at once; it first advances at the next step.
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
    Action* action = nullptr;
    Node* target = nullptr;
    bool dead = false;
    bool fresh = true;
  };
  void sweep();

  std::vector<Entry> _entries;
  bool _updating = false;
};

}  // namespace vel
