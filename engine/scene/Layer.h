// A layer: a full-window node at the origin that game screens derive from. Game layers write
// their own `static T* create()` (see vel::create in base/Ref.h).
#pragma once

#include "scene/Node.h"

namespace vel {

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
};

}  // namespace vel
