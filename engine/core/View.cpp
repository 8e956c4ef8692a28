#include "core/View.h"

#include <algorithm>
#include <new>

#include "core/CoreState.h"
#include "core/Director.h"
#include "render/TextureCache.h"

namespace vel {

namespace {
SurfaceAttributes& surfaceAttributes() { return CoreState::get().surface; }
}  // namespace

View* View::create(const std::string& name) { return autoreleased(new (std::nothrow) View(name)); }

View* View::createWithFrameSize(const std::string& name, const Size& frameSize) {
  View* view = create(name);
  if (view) view->setFrameSize(frameSize);
  return view;
}

void View::setFrameSize(float width, float height) {
  _frameSize = {std::max(width, 0.f), std::max(height, 0.f)};
  updateScale();
}

void View::setPixelScale(float scale) {
  if (!(scale > 0.f)) return;  // NaN and nonsense keep the scale there is
  _pixelScale = std::clamp(scale, 0.25f, 4.f);
  // Pictures loaded from now on are made for it (the first scene's included).
  if (Director::getInstance()->getView() == this)
    TextureCache::getInstance()->setDensity(getPictureDensity());
}

void View::setPixelScaleFollowsFrame(bool on) {
  _pixelScaleFollowsFrame = on;
  if (on) setPixelScale(_scaleX);
}

void View::setScreenPixels(float width, float height) {
  _screenPixels = width > 0.f && height > 0.f ? Size{width, height} : Size{};
  updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  // A size that is not positive leaves the earlier size and policy in place; updateScale() divides
  // by these values.
  if (width <= 0.f || height <= 0.f) return;
  _designSize = {width, height};
  _policy = policy;
  // A view no host gave a frame (one made by the game itself) shows the design area as it is.
  if (_frameSize.width <= 0.f || _frameSize.height <= 0.f) _frameSize = _designSize;
  updateScale();
}

void View::updateScale() {
  if (_designSize.width <= 0.f || _designSize.height <= 0.f) {
    _scaleX = _scaleY = 1.f;
    return;
  }
  float sx = _frameSize.width / _designSize.width;
  float sy = _frameSize.height / _designSize.height;
  switch (_policy) {
    case ResolutionPolicy::ExactFit:
      _scaleX = sx;
      _scaleY = sy;
      break;
    case ResolutionPolicy::NoBorder:
      _scaleX = _scaleY = std::max(sx, sy);
      break;
    case ResolutionPolicy::ShowAll:
      _scaleX = _scaleY = std::min(sx, sy);
      break;
    case ResolutionPolicy::FixedHeight:
      _scaleX = _scaleY = sy;
      break;
    case ResolutionPolicy::FixedWidth:
      _scaleX = _scaleY = sx;
      break;
  }
  if (_pixelScaleFollowsFrame) setPixelScale(_scaleX);
  if (_screenPixels.width > 0.f)
    setPixelScale(
        std::min(_screenPixels.width / _designSize.width, _screenPixels.height / _designSize.height));
}

Size View::getVisibleSize() const {
  if (_designSize.width <= 0.f) return _frameSize;
  switch (_policy) {
    case ResolutionPolicy::NoBorder:
      // In the 400 x 300 example the scale 2.5 shows 400 x 240 design points of the 1000 x 600
      // frame.
      return {_frameSize.width / _scaleX, _frameSize.height / _scaleY};
    case ResolutionPolicy::FixedHeight:
    case ResolutionPolicy::FixedWidth:
      return {_frameSize.width / _scaleX, _frameSize.height / _scaleY};
    default:
      return _designSize;
  }
}

Vec2 View::getVisibleOrigin() const {
  Size visible = getVisibleSize();
  if (_designSize.width <= 0.f) return {};
  // Centres the visible part on the design area: 240 of 300 points shown puts the origin at y =
  // 30. It turns negative where more than the design area shows, as when FixedHeight shows 500 of
  // 400 points and x becomes -50.
  return {(_designSize.width - visible.width) / 2.f, (_designSize.height - visible.height) / 2.f};
}

Rect View::getViewportRect() const {
  if (_designSize.width <= 0.f) return {0, 0, _frameSize.width, _frameSize.height};
  float w = _designSize.width * _scaleX;
  float h = _designSize.height * _scaleY;
  // Under NoBorder the area can exceed the frame, and the origin is then negative.
  return {(_frameSize.width - w) / 2.f, (_frameSize.height - h) / 2.f, w, h};
}

Vec2 View::convertToDesign(const Vec2& framePoint) const {
  if (_designSize.width <= 0.f) return {framePoint.x, _frameSize.height - framePoint.y};
  Rect vp = getViewportRect();
  // Takes off the bar, undoes the scale and flips y. Under ShowAll in the same example the
  // viewport starts at x = 100, so pixel (300, 200) becomes design point (100, 200).
  return {(framePoint.x - vp.origin.x) / _scaleX,
          _designSize.height - (framePoint.y - vp.origin.y) / _scaleY};
}

void View::push(TouchPhase phase, intptr_t id, const Vec2& point) {
  // In the background no touch may wait to act on return.
  if (!Director::getInstance()->isAnimating()) return;
  _queue.push_back({phase, id, point});
}

void View::queue(TouchPhase phase, int count, const intptr_t ids[], const float xs[], const float ys[]) {
  for (int i = 0; i < count; ++i) push(phase, ids[i], convertToDesign({xs[i], ys[i]}));
}

void View::handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]) {
  queue(TouchPhase::Began, count, ids, xs, ys);
}
void View::handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]) {
  queue(TouchPhase::Moved, count, ids, xs, ys);
}
void View::handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]) {
  queue(TouchPhase::Ended, count, ids, xs, ys);
}
void View::handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]) {
  queue(TouchPhase::Cancelled, count, ids, xs, ys);
}

void View::handleTouchBeginDesign(intptr_t id, const Vec2& p) { push(TouchPhase::Began, id, p); }
void View::handleTouchMoveDesign(intptr_t id, const Vec2& p) { push(TouchPhase::Moved, id, p); }
void View::handleTouchEndDesign(intptr_t id, const Vec2& p) { push(TouchPhase::Ended, id, p); }
void View::handleTouchCancelDesign(intptr_t id, const Vec2& p) { push(TouchPhase::Cancelled, id, p); }

std::vector<TouchEvent> View::takeQueuedTouches() {
  std::vector<TouchEvent> events;
  // Swapping empties the queue before any handler runs, so touches queued during dispatch wait for
  // the next step.
  events.swap(_queue);
  return events;
}

void View::setSurfaceAttributes(const SurfaceAttributes& attributes) { surfaceAttributes() = attributes; }

const SurfaceAttributes& View::getSurfaceAttributes() { return surfaceAttributes(); }

}  // namespace vel
