// What the scheduler steps: something reference counted that says whether it runs now. A node is
// one (it runs while it is part of the running scene); the scheduler knows nothing more of it.
#pragma once

#include "base/Ref.h"

namespace vel {

class StepTarget : public Ref {
 public:
  virtual bool isRunning() const = 0;
};

}  // namespace vel
