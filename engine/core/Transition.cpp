#include "core/Transition.h"

#include <algorithm>

#include "base/Log.h"
#include "core/Director.h"
#include "render/Renderer.h"

namespace vel {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  if (!scene) {
    logError("TransitionFade: the scene is null");
    return nullptr;
  }
  return vel::create<TransitionFade>(&TransitionFade::initWithDuration, duration, scene, color);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
  if (!Scene::init()) return false;
  _duration = std::max(duration, 0.f);
  _color = color;
  _inScene = scene;
  return true;
}

void retire(RefPtr<Scene> scene) {
  if (!scene) return;
  if (scene->isRunning()) scene->onExit();
  scene->cleanup();
}

TransitionFade::~TransitionFade() {
  retire(std::move(_outScene));
  retire(std::move(_inScene));
}

// The margin absorbs rounding in the summed steps, so a total just short of the duration costs no
// extra step. A zero duration is finished at once.
bool TransitionFade::isFinished() const { return _elapsed + 1e-6 >= double(_duration); }

void TransitionFade::start(RefPtr<Scene> outScene) {
  _outScene = std::move(outScene);
  _elapsed = 0.0;
}

void TransitionFade::advance(float dt) { _elapsed += double(dt); }

RefPtr<Scene> TransitionFade::finish() {
  retire(std::move(_outScene));
  return std::exchange(_inScene, nullptr);
}

void TransitionFade::onEnter() {
  Scene::onEnter();
  // The incoming scene may be running already; entering it twice is avoided.
  if (_inScene && !_inScene->isRunning()) _inScene->onEnter();
}

// Only the transition itself stops; the scenes it holds are handled by finish() or the destructor.
void TransitionFade::onExit() { Node::onExit(); }

void TransitionFade::cleanup() { Node::cleanup(); }

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  float f = _duration > 0.f ? float(std::clamp(_elapsed / double(_duration), 0.0, 1.0)) : 1.f;
  // First half: the old scene under a thickening curtain; second half: the new one as it clears.
  Scene* shown = f < 0.5f ? _outScene.get() : _inScene.get();
  float curtain = f < 0.5f ? f * 2.f : (1.f - f) * 2.f;
  if (shown) shown->visit(renderer, parentToWorld);
  uint8_t alpha = uint8_t(std::clamp(curtain, 0.f, 1.f) * 255.f + 0.5f);
  if (alpha > 0)
    renderer.fillRect(Director::getInstance()->getWinSize(), parentToWorld,
                      Color4B{_color.r, _color.g, _color.b, alpha}, BlendFunc::alphaBlend());
}

}  // namespace vel
