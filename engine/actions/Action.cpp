/*
 * Ties an action to its node while it runs; composites read a null target as having been stopped.
 */
#include "actions/Action.h"

namespace vel {

void Action::startWithTarget(Node* target) { _target = target; }

void Action::stop() { _target = nullptr; }

}  // namespace vel
