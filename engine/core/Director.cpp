#include "core/Director.h"

#include <cmath>

#include "base/Log.h"
#include "base/Ref.h"
#include "core/CoreState.h"
#include "core/Transition.h"
#include "core/View.h"
#include "render/FrameBackend.h"
#include "render/FrameDamage.h"
#include "render/ImageSaveQueue.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/SceneContext.h"
#include "services/Services.h"

namespace vel {

Director* Director::getInstance() { return &CoreState::get().director; }

namespace {
Scheduler& scheduler() { return SceneContext::get().scheduler; }
EventDispatcher& dispatcher() { return SceneContext::get().touches; }
}  // namespace

// Hands the window size down to the scene graph, which never asks the scene manager itself.
Director::Director() {
  SceneContext::get().setWinSizeSource([this] { return getWinSize(); });
}

Director::~Director() = default;

Scheduler* Director::getScheduler() { return &scheduler(); }

EventDispatcher* Director::getEventDispatcher() { return &dispatcher(); }

bool Director::isInTransition() const { return asTransition(_running) != nullptr; }

void Director::setView(View* view) {
  _view = view;
  syncPictureDensity();
}

Size Director::getFramePixelSize() const {
  const Size win = getWinSize();
  const float s = _view ? _view->getPixelScale() : 1.f;
  return {float(std::lround(win.width * s)), float(std::lround(win.height * s))};
}

void Director::syncPictureDensity() {
  TextureCache::getInstance()->setDensity(_view ? _view->getPictureDensity() : 1.f);
}

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : getWinSize(); }

Size Director::getWinSize() const {
  if (!_view) return Size();
  const Size& design = _view->getDesignResolutionSize();
  return design.width > 0.f ? design : _view->getFrameSize();
}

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
  RefPtr<Scene> held = scene;
  if (_observer) _observer(innerScene(scene));
  setRunning(std::move(held));
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    logError("replaceScene: the scene is null");
    return;
  }
  // A later hand-over within the same step wins.
  _pending = scene;
  if (_observer) _observer(innerScene(scene));
}

void Director::setRunning(RefPtr<Scene> scene) {
  RefPtr<Scene> old = std::move(_running);
  // A transition cut short: its new scene counts as the one leaving.
  if (auto* t = asTransition(old)) {
    RefPtr<Scene> in = t->finish();
    retire(std::exchange(old, std::move(in)));
  }
  if (auto* t = asTransition(scene))
    t->start(std::move(old));
  else
    retire(std::move(old));
  _running = std::move(scene);
  _running->onEnter();
}

void Director::switchToPending() {
  if (RefPtr<Scene> next = std::exchange(_pending, nullptr)) setRunning(std::move(next));
}

void Director::stopAnimation() {
  _animating = false;
  if (_view) _view->clearQueuedTouches();
  if (dispatcher().hasTouchesInProgress()) _cancelTouchesOnResume = true;
}

void Director::step(float dt) {
  if (!_animating) return;
  if (_pending) switchToPending();
  // From here on, what touch handlers start waits for the next step like anything else.
  scheduler().beginStep();
  if (_cancelTouchesOnResume) {
    _cancelTouchesOnResume = false;
    dispatcher().cancelAllTouches();
  }
  if (_view) {
    std::vector<TouchEvent> events = _view->takeQueuedTouches();
    // No touch reaches a scene while a transition runs, nor a scene already handed over.
    for (const TouchEvent& e : events) {
      if (!_running || isInTransition() || _pending) break;
      dispatcher().dispatchTouch(e, _running);
    }
  }
  scheduler().update(dt);
  if (auto* t = asTransition(_running)) {
    t->advance(dt);
    if (t->isFinished() && !_pending) retire(std::exchange(_running, t->finish()));
  }
  if (_pending) switchToPending();
  ++_frames;
  AutoreleasePool::getInstance().clear();
  TextureCache::getInstance()->trim();
}

const Image& Director::render() {
  if (!_animating && !_frame.empty()) return _frame;
  Size win = getWinSize();
  const Size pixels = getFramePixelSize();
  const int w = int(pixels.width), h = int(pixels.height);
  syncPictureDensity();
  if (_frame.width != w || _frame.height != h) {
    _frame = Image(w, h);
    _frameHoldsDrawn = false;
  }
  Renderer& renderer = Renderer::getInstance();
  renderer.pushTarget(&_frame, Renderer::worldToPixelsFor(w, h, win.width, win.height));
  renderer.startRecording(_drawing);
  if (_running) _running->visit(renderer, AffineTransform::identity());
  renderer.stopRecording();
  const bool tracked = _damageTracking && _frameHoldsDrawn;
  if (_backend) {
    _damage = tracked ? frameDamage(_drawn, _drawing, nullptr) : std::vector<PixelBox>{{0, 0, w, h}};
    if (!_damage.empty()) _backend->drawFrame(_drawing, renderer.worldToPixels(), w, h, _damage);
  } else {
    _damage = drawFrame(renderer, _drawing, tracked ? &_drawn : nullptr);
  }
  _drawn.swap(_drawing);
  _frameHoldsDrawn = true;
  renderer.flush();
  renderer.popTarget();
  // Saves queued during the step see the finished frame's world (render textures drawn by then).
  if (!_savesBetweenFrames) writeQueuedSaves();
  return _frame;
}

void Director::writeQueuedSaves() {
  if (queuedImageSaves() == 0) return;
  runQueuedImageSaves();
  // A picture rewritten there must load afresh, not come back stale from the cache.
  TextureCache::getInstance()->removeTexturesUnder(Services::get().files->writablePath());
}

bool Director::workOnQueuedSaves(int rows) {
  const int before = queuedImageSaves();
  if (before == 0) return false;
  const int after = workOnQueuedImageSaves(rows);
  if (after < before) TextureCache::getInstance()->removeTexturesUnder(Services::get().files->writablePath());
  return after > 0;
}

void Director::setFrameBackend(FrameBackend* backend) {
  if (backend == _backend) return;
  _backend = backend;
  _frameHoldsDrawn = false;  // neither side holds what the other drew
  Renderer::getInstance().setTargetBackend(backend && backend->keepsRenderTargets() ? backend : nullptr);
}

void Director::reset() {
  _pending = nullptr;
  retire(std::exchange(_running, nullptr));
  scheduler().unscheduleAll();
  SceneContext::get().actions.removeAll();
  dispatcher().removeAllEventListeners();
  // Objects released by the pool may autorelease others; drain until it stays empty.
  for (int i = 0; i < 8 && AutoreleasePool::getInstance().size() > 0; ++i)
    AutoreleasePool::getInstance().clear();
  TextureCache::getInstance()->removeAllTextures();
  setView(nullptr);
  _animating = true;
  _cancelTouchesOnResume = false;
  _displayStats = false;
  _animationInterval = 1.f / 60.f;
  _frames = 0;
  _observer = nullptr;
  _frame = Image();
  _frameHoldsDrawn = false;
  setFrameBackend(nullptr);
  _damageTracking = true;
  _drawn.clear();
  _drawing.clear();
  _damage.clear();
}

}  // namespace vel
