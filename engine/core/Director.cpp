#include "core/Director.h"

#include <cmath>

#include "base/Log.h"
#include "base/Ref.h"
#include "core/Scheduler.h"
#include "core/Transition.h"
#include "core/View.h"
#include "input/EventDispatcher.h"
#include "platform/Services.h"
#include "render/ImageSaveQueue.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"

namespace vel {

Director* Director::getInstance() {
  // Never destroyed: nodes released during process exit still reach it.
  static Director* director = new Director();
  return director;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()), _dispatcher(std::make_unique<EventDispatcher>()) {}

TextureCache* Director::getTextureCache() { return TextureCache::getInstance(); }

Renderer* Director::getRenderer() { return &Renderer::getInstance(); }

bool Director::isInTransition() const { return dynamic_cast<TransitionFade*>(_running) != nullptr; }

void Director::setView(View* view) {
  if (view == _view) return;
  if (view) view->retain();
  if (_view) _view->release();
  _view = view;
}

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2(); }

Size Director::getWinSize() const {
  if (!_view) return {768.f, 1024.f};
  const Size& design = _view->getDesignResolutionSize();
  return design.width > 0.f ? design : _view->getFrameSize();
}

namespace {
Scene* innerScene(Scene* scene) {
  auto* t = dynamic_cast<TransitionFade*>(scene);
  return t ? t->getInScene() : scene;
}

// The scene leaving: it stops and gives up the scene manager's reference.
void retire(Scene* scene) {
  if (!scene) return;
  if (scene->isRunning()) scene->onExit();
  scene->cleanup();
  scene->release();
}
}  // namespace

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    logError("runWithScene: the scene is null");
    return;
  }
  if (_running) {
    // A second first scene is a replacement.
    replaceScene(scene);
    return;
  }
  scene->retain();
  if (_observer) _observer(innerScene(scene));
  setRunning(scene);
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    logError("replaceScene: the scene is null");
    return;
  }
  scene->retain();
  // A later hand-over within the same step wins.
  if (_pending) _pending->release();
  _pending = scene;
  if (_observer) _observer(innerScene(scene));
}

void Director::setRunning(Scene* scene) {
  Scene* old = _running;
  // A transition cut short: its new scene counts as the one leaving.
  if (auto* t = dynamic_cast<TransitionFade*>(old)) {
    Scene* in = t->finish();
    retire(t);
    old = in;
  }
  if (auto* t = dynamic_cast<TransitionFade*>(scene)) {
    t->start(old);  // the transition takes over the old scene's reference
    _running = scene;
    scene->onEnter();
    return;
  }
  retire(old);
  _running = scene;
  scene->onEnter();
}

void Director::switchToPending() {
  Scene* next = _pending;
  _pending = nullptr;
  if (next) setRunning(next);
}

void Director::stopAnimation() {
  _animating = false;
  if (_view) _view->clearQueuedTouches();
  if (_dispatcher->hasTouchesInProgress()) _cancelTouchesOnResume = true;
}

void Director::step(float dt) {
  if (!_animating) return;
  _inStep = true;
  if (_pending) switchToPending();
  // From here on, what touch handlers start waits for the next step like anything else.
  _scheduler->beginStep();
  if (_cancelTouchesOnResume) {
    _cancelTouchesOnResume = false;
    _dispatcher->cancelAllTouches();
  }
  if (_view) {
    std::vector<TouchEvent> events = _view->takeQueuedTouches();
    // No touch reaches a scene while a transition runs, nor a scene already handed over.
    for (const TouchEvent& e : events) {
      if (!_running || isInTransition() || _pending) break;
      _dispatcher->dispatchTouch(e, _running);
    }
  }
  _scheduler->update(dt);
  if (auto* t = dynamic_cast<TransitionFade*>(_running)) {
    t->advance(dt);
    if (t->isFinished() && !_pending) {
      Scene* in = t->finish();
      _running = in;
      retire(t);
    }
  }
  if (_pending) switchToPending();
  _totalTime += double(dt);
  ++_frames;
  AutoreleasePool::getInstance().clear();
  _inStep = false;
}

const Image& Director::render() {
  if (!_animating && !_frame.empty()) return _frame;
  Size win = getWinSize();
  int w = int(std::lround(win.width)), h = int(std::lround(win.height));
  if (_frame.width != w || _frame.height != h) _frame = Image(w, h);
  Renderer& renderer = Renderer::getInstance();
  renderer.pushTarget(&_frame, Renderer::worldToPixelsFor(w, h, win.width, win.height));
  renderer.clearTarget({0, 0, 0, 255});
  if (_running) _running->visit(renderer, AffineTransform::identity());
  renderer.flush();
  renderer.popTarget();
  // Saves queued during the step see the finished frame's world (render textures drawn by then).
  if (queuedImageSaves() > 0) {
    runQueuedImageSaves();
    // A picture rewritten there must load afresh, not come back stale from the cache.
    TextureCache::getInstance()->removeTexturesUnder(Services::get().files->writablePath());
  }
  return _frame;
}

void Director::reset() {
  if (_pending) {
    _pending->release();
    _pending = nullptr;
  }
  Scene* running = _running;
  _running = nullptr;
  retire(running);
  _scheduler->unscheduleAll();
  _dispatcher->removeAllEventListeners();
  // Objects released by the pool may autorelease others; drain until it stays empty.
  for (int i = 0; i < 8 && AutoreleasePool::getInstance().size() > 0; ++i)
    AutoreleasePool::getInstance().clear();
  TextureCache::getInstance()->removeAllTextures();
  setView(nullptr);
  _animating = true;
  _cancelTouchesOnResume = false;
  _displayStats = false;
  _animationInterval = 1.f / 60.f;
  _totalTime = 0.0;
  _frames = 0;
  _observer = nullptr;
  _frame = Image();
}

}  // namespace vel
