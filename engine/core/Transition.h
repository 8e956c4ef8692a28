// A fade transition between the running scene and the next one.
//
// The old scene fades to the colour in the first half of the duration, the new one fades in from
// it in the second half. Both scenes run (timers, actions) during the transition; touches are not
// dispatched. The new scene enters when the transition starts running; when the transition ends
// the old scene exits and is released (and destroyed unless someone else holds it), and the new
// scene becomes the running scene.
#pragma once

#include "scene/Scene.h"

namespace vel {

class TransitionFade : public Scene {
 public:
  static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::black());
  bool initWithDuration(float duration, Scene* scene, const Color3B& color);
  ~TransitionFade() override;
  bool isTransition() const override { return true; }

  Scene* getInScene() const { return _inScene; }
  Scene* getOutScene() const { return _outScene; }
  float getDuration() const { return _duration; }
  double getElapsed() const { return _elapsed; }
  bool isFinished() const;

  // Called by the scene manager when the transition becomes running; the transition takes over
  // the old scene's reference.
  void start(RefPtr<Scene> outScene);
  // Advances the fade (the scene manager calls this once per step, after the actions).
  void advance(float dt);
  // Hands the in-scene back (the caller gets its reference) and lets the out-scene go.
  RefPtr<Scene> finish();

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

 private:
  float _duration = 0.f;
  Color3B _color;
  double _elapsed = 0.0;
  RefPtr<Scene> _inScene;
  RefPtr<Scene> _outScene;
};

// A scene leaving the screen: it exits if it runs, stops its actions and timers, and the holder's
// reference goes with it.
void retire(RefPtr<Scene> scene);

// The transition a scene is, or null: the scene manager and hosts tell transitions apart by
// Scene::isTransition(), not by casting.
inline TransitionFade* asTransition(Scene* scene) {
  return scene && scene->isTransition() ? static_cast<TransitionFade*>(scene) : nullptr;
}
// The scene the game sees in `scene`: the incoming scene of a transition, else the scene itself.
inline Scene* innerScene(Scene* scene) {
  TransitionFade* t = asTransition(scene);
  return t ? t->getInScene() : scene;
}

}  // namespace vel
