// A scene: the root of one screen's node tree. Its content size is the window size.
#pragma once

#include "scene/Node.h"

namespace vel {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
  // True only for a transition between two scenes (the scene manager's top floor defines them).
  virtual bool isTransition() const { return false; }

  // A new scene holding one new layer made by LayerType::create() as its only child; the scene stays
  // empty when the layer cannot be built.
  template <typename LayerType>
  static Scene* createWithLayer() {
    Scene* scene = create();
    Node* layer = LayerType::create();
    if (scene && layer) scene->addChild(layer);
    return scene;
  }
};

}  // namespace vel
