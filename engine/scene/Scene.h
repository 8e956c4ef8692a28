// A scene: the root of one screen's node tree. Its content size is the window size.
#pragma once

#include "scene/Node.h"

namespace vel {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
};

}  // namespace vel
