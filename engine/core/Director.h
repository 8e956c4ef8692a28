// The scene manager: runs one scene at a time and drives the frame loop.
//
// Frame loop (the host calls these):
// - step(dt): dispatch queued input (not during a transition), run the scheduler (timers, then
//   actions), advance a transition, switch to a pending scene, drain the autorelease pool.
// - render(): a frame of getFramePixelSize(), cleared to opaque black, with the running scene (and a
//   fade transition) drawn into it; then the queued picture saves run (render/ImageSaveQueue.h)
//   and the texture cache forgets the pictures it loaded from the writable folder, so a file saved
//   again under an old name loads afresh. Only what changed since the last frame is drawn again
//   (render/FrameDamage.h: the scene's draw list is recorded and compared with the last one); the
//   pixels are exactly those of a whole redraw. lastDamage() tells the host what changed, and is
//   empty when nothing did: a window then has nothing to show anew.
// - After each step the texture cache drops the unused pictures beyond its budget
//   (render/TextureCache.h): the pool is drained then, so whatever is in use is held.
// - While the animation is stopped (the app in the background), step() does nothing at all and
//   render() returns the last frame.
//
// Input across a stop: no touch handler runs in the background, and nothing the player did while
// the app was hidden acts later. stopAnimation() drops the touches still queued, the view drops
// every touch that arrives while stopped, and a touch in progress at the stop is cancelled to its
// claimers (onTouchCancelled) at the first step after startAnimation(); the rest of that finger's
// events are ignored until it comes down again.
//
// Once a step hands a scene over (replaceScene), the rest of that step's queued touches are
// dropped: the leaving scene takes no more taps.
//
// Scene switch timing: runWithScene makes the scene running at once (onEnter now), so its timers
// count from the first step. replaceScene hands over a scene or a transition that becomes
// running at the end of the current step (called between steps: before the next step does
// anything), so its timers count from the following step; the replaced scene exits and is
// released then, or, with a transition, when the transition ends.
#pragma once

#include <functional>

#include "base/Image.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "render/Renderer.h"

namespace vel {

class EventDispatcher;
class FrameBackend;
class Scene;
class Scheduler;
class View;

class Director {
 public:
  // The running engine's scene manager (core/CoreState.h).
  static Director* getInstance();

  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  // The running scene: the transition while one runs; null before the first scene.
  Scene* getRunningScene() const { return _running; }
  // A scene handed over with replaceScene that has not yet started running.
  Scene* getPendingScene() const { return _pending; }
  bool isInTransition() const;

  View* getView() const { return _view; }
  void setView(View* view);
  Size getVisibleSize() const;
  // The design size once set, the frame size before (empty without a view). The scene graph reads
  // it through its context (scene/SceneContext.h).
  Size getWinSize() const;
  // The frame's size in pixels: the win size times the view's pixel scale, rounded (core/View.h).
  // The frame maps the win size onto it whole (Renderer::worldToPixelsFor); render textures and
  // labels made meanwhile take the view's picture density.
  Size getFramePixelSize() const;

  void setDisplayStats(bool on) { _displayStats = on; }
  bool isDisplayStats() const { return _displayStats; }
  void stopAnimation();
  void startAnimation() { _animating = true; }
  bool isAnimating() const { return _animating; }
  void setAnimationInterval(float interval) { _animationInterval = interval; }
  float getAnimationInterval() const { return _animationInterval; }

  // The scene graph's scheduler and touch dispatcher (scene/SceneContext.h), driven from here.
  Scheduler* getScheduler();
  EventDispatcher* getEventDispatcher();

  void step(float dt);
  const Image& render();
  // A host that cannot spare a frame for a large picture save (render/ImageSaveQueue.h) writes
  // the saves itself: render() leaves them queued, the host works on them between its frames
  // (workOnQueuedSaves) and calls writeQueuedSaves() before the next step, so the game and the
  // files see the same order as when the frame writes them.
  void setSavesBetweenFrames(bool on) { _savesBetweenFrames = on; }
  bool savesBetweenFrames() const { return _savesBetweenFrames; }
  // Writes every queued save now, as render() does at its end.
  void writeQueuedSaves();
  // Encodes up to `rows` rows of the oldest save, writing it once done; whether any still waits.
  bool workOnQueuedSaves(int rows);
  // The boxes of frame pixels the last render() drew again; empty when the frame did not change.
  const std::vector<PixelBox>& lastDamage() const { return _damage; }
  // Off, every frame is drawn whole (tests compare the two).
  void setDamageTracking(bool on) { _damageTracking = on; }
  // With a backend (render/FrameBackend.h), render() records the draw list, works out the damage
  // and hands the list to the backend when anything changed; the returned frame's pixels are then
  // not drawn (the backend reads its own back). A backend that keeps render targets draws the
  // render textures too (render/FrameBackend.h). Null gives the software renderer back.
  void setFrameBackend(FrameBackend* backend);
  FrameBackend* getFrameBackend() const { return _backend; }
  // The draw list of the last render().
  const std::vector<DrawCommand>& lastDrawList() const { return _drawn; }
  // The number of steps taken while animating.
  uint64_t getTotalFrames() const { return _frames; }

  // Told of every scene handed over (for a transition, the scene inside it).
  void setSceneObserver(std::function<void(Scene*)> observer) { _observer = std::move(observer); }

  // Tears everything down (scenes, timers, actions, listeners, textures, the pool) so tests and
  // hosts start clean.
  void reset();

 private:
  friend struct CoreState;
  Director();
  ~Director();  // out of line, where Scene is known
  void switchToPending();
  void setRunning(RefPtr<Scene> scene);
  void syncPictureDensity();

  RefPtr<Scene> _running;
  RefPtr<Scene> _pending;
  RefPtr<View> _view;
  bool _displayStats = false;
  bool _animating = true;
  bool _cancelTouchesOnResume = false;
  float _animationInterval = 1.f / 60.f;
  uint64_t _frames = 0;
  std::function<void(Scene*)> _observer;
  Image _frame;
  bool _damageTracking = true;
  bool _savesBetweenFrames = false;
  bool _frameHoldsDrawn = false;  // _frame shows _drawn, so the next frame may draw less
  std::vector<DrawCommand> _drawn, _drawing;
  std::vector<PixelBox> _damage;
  FrameBackend* _backend = nullptr;
};

}  // namespace vel
