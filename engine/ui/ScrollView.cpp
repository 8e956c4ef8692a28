/*
 * Slides a container node behind a fixed-size window in answer to touches, flings and timed moves.
 * onEnter registers the touch listener and the per-frame update, and onExit takes both away and
 * drops the touch state. Finger moves go through setContentOffset, which clamps the offset and
 * passes it to applyOffset, where the container moves and the delegate hears of it. When the
 * finger lifts, a flag can start a fling or a slide back into bounds, and update carries that on
 * frame by frame.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "input/Touch.h"
#include "render/Renderer.h"
#include "scene/SceneContext.h"

namespace vel {

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
  return vel::create<ScrollView>(&ScrollView::initWithViewSize, viewSize, container);
}

ScrollView::~ScrollView() = default;

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
  if (!Node::init()) return false;
  setViewSize(viewSize);
  setContainer(container ? container : Node::create());
  return _container != nullptr;
}

void ScrollView::setViewSize(const Size& size) {
  Size safe = size;
  // Written as negated >= tests so that a NaN, which fails them, is caught along with negative
  // values; infinity passes them and needs isfinite.
  if (!(safe.width >= 0.f) || !(safe.height >= 0.f) || !std::isfinite(safe.width) ||
      !std::isfinite(safe.height)) {
    logError("ScrollView: view size %f x %f is not usable; using 0 x 0", size.width, size.height);
    safe = Size();
  }
  Node::setContentSize(safe);
}

Rect ScrollView::getViewRect() const {
  return getNodeToWorldTransform().applyRect(Rect(Vec2(), getViewSize()));
}

void ScrollView::setContainer(Node* container) {
  if (!container || container == _container) return;
  if (_container) removeChild(_container, true);
  // A container that already lives elsewhere would be refused by addChild; take it over.
  RefPtr<Node> taken = container;
  if (container->getParent()) container->removeFromParentAndCleanup(false);
  _container = container;
  _container->setAnchorPoint(Vec2());
  _container->setPosition(Vec2());
  addChild(_container);
}

void ScrollView::setContainerSize(const Size& size) {
  if (_container) _container->setContentSize(size);
}

const Size& ScrollView::getContainerSize() const {
  static const Size kNone;
  return _container ? _container->getContentSize() : kNone;
}

Vec2 ScrollView::getContentOffset() const { return _container ? _container->getPosition() : Vec2(); }

Vec2 ScrollView::minContainerOffset() const {
  if (!_container) return Vec2();
  const Size& content = _container->getContentSize();
  // A view 100 wide over content 300 wide gives -200 at scale 1 and -500 at scale 2, so the
  // container's x runs from there up to 0.
  return Vec2(getViewSize().width - content.width * _container->getScaleX(),
              getViewSize().height - content.height * _container->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(); }

// slack is a fraction of the view size: 0.2 on a view 200 tall lets a vertical scroll go 40 past
// either bound, while 0 allows no overshoot.
Vec2 ScrollView::clampOffset(Vec2 offset, float slack) const {
  Vec2 lo = minContainerOffset();
  Vec2 hi = maxContainerOffset();
  auto axis = [](float v, float low, float high, float margin) {
    // Content smaller than the view has a positive minimum, such as 100 - 60 = 40. Lowering it to
    // the maximum of 0 makes that axis rest at 0 and keeps the range in order, which std::clamp
    // requires.
    if (low > high) low = high;
    return std::clamp(v, low - margin, high + margin);
  };
  // Only the axes that scroll may overshoot.
  Vec2 margin = alongDirection(Vec2(slack * getViewSize().width, slack * getViewSize().height));
  return Vec2(axis(offset.x, lo.x, hi.x, margin.x), axis(offset.y, lo.y, hi.y, margin.y));
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
  if (!_container) return;
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    logError("ScrollView: content offset (%f, %f) is not a number; ignored", offset.x, offset.y);
    return;
  }
  offset = clampOffset(offset, _bounceable ? kBounceFraction : 0.f);
  if (animated) {
    // The slide starts from wherever the content is now, so a call in the middle of a fling or
    // another slide goes on without a jump. The container itself first moves in the next update.
    _flinging = false;
    _animating = true;
    _animFrom = getContentOffset();
    _animTo = offset;
    _animElapsed = 0.f;
    return;
  }
  stopScrolling();
  applyOffset(offset);
}

void ScrollView::applyOffset(Vec2 offset) {
  _container->setPosition(offset);
  if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::stopScrolling() {
  _flinging = false;
  _animating = false;
}

void ScrollView::keepOffsetInBounds() {
  if (!_container) return;
  stopScrolling();
  _container->setPosition(clampOffset(getContentOffset(), 0.f));
}

void ScrollView::relocateContainer() {
  Vec2 inside = clampOffset(getContentOffset(), 0.f);
  if (inside != getContentOffset()) setContentOffset(inside, true);
}

void ScrollView::update(float dt) {
  if (!_container || dt <= 0.f) return;
  if (_animating) {
    _animElapsed += dt;
    float t = std::min(1.f, _animElapsed / kRelocateDuration);
    // Cleared before applyOffset so that a delegate which starts a new animated scroll from its
    // callback does not have its flag wiped out afterwards.
    if (t >= 1.f) _animating = false;
    applyOffset(_animFrom + (_animTo - _animFrom) * t);
  } else if (_flinging) {
    // The fling is measured per 1/60 s so that any step length gives the same path.
    float steps = dt * 60.f;
    // A step of 1/30 s counts as 2: a distance of 10 moves the content by 20 and is then reduced
    // to 10 * 0.95 * 0.95 = 9.025.
    Vec2 wanted = getContentOffset() + _scrollDistance * steps;
    _scrollDistance = _scrollDistance * std::pow(1.f - kDecelerationRate, steps);
    Vec2 allowed = clampOffset(wanted, _bounceable ? kBounceFraction : 0.f);
    applyOffset(allowed);
    // A changed offset means the fling ran into its limit. With bounce on, that limit lies beyond
    // the bounds, so the content still has to slide back.
    if (allowed != wanted || _scrollDistance.length() < 1.f) {
      _flinging = false;
      relocateContainer();
    }
  }
}

bool ScrollView::isShownOnScreen() const {
  for (const Node* n = this; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

Vec2 ScrollView::touchInViewSpace(const Touch* touch) const {
  return convertToNodeSpace(touch->getLocation());
}

Vec2 ScrollView::alongDirection(Vec2 v) const {
  switch (_direction) {
    case Direction::Horizontal:
      return Vec2(v.x, 0.f);
    case Direction::Vertical:
      return Vec2(0.f, v.y);
    case Direction::Both:
      return v;
    case Direction::None:
      break;
  }
  return Vec2();
}

bool ScrollView::isTracked(const Touch* touch) const {
  return std::find(_touchIds.begin(), _touchIds.end(), touch->getId()) != _touchIds.end();
}

void ScrollView::forget(const Touch* touch) {
  _touchIds.erase(std::remove(_touchIds.begin(), _touchIds.end(), touch->getId()), _touchIds.end());
}

bool ScrollView::onTouchBegan(Touch* touch) {
  if (!touch || !isShownOnScreen()) return false;
  // A finger id we still track never ended for us (lost while we were away): start afresh.
  if (isTracked(touch)) {
    _touchIds.clear();
    _dragging = false;
    _touchMoved = false;
  }
  if (_touchIds.size() >= 2 || _touchMoved) return false;
  if (!getViewRect().containsPoint(touch->getLocation())) return false;
  _touchIds.push_back(touch->getId());
  if (_touchIds.size() == 1) {
    stopScrolling();
    _touchStart = touch->getLocation();
    _touchPoint = touchInViewSpace(touch);
    _scrollDistance = Vec2();
    _touchMoved = false;
    _dragging = true;
  } else {
    // Dragging stays off when one of the two fingers lifts; it takes a new touch with no other
    // finger down to turn it on again.
    _dragging = false;
  }
  return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
  if (!touch || !isTracked(touch) || _touchIds.size() != 1 || !_dragging) return;
  Vec2 now = touchInViewSpace(touch);
  if (!_touchMoved) {
    if (alongDirection(touch->getLocation() - _touchStart).length() <= kScrollThreshold) return;
    // From here on the content follows the finger, without jumping by the threshold.
    _touchMoved = true;
    _touchPoint = now;
    return;
  }
  Vec2 delta = alongDirection(now - _touchPoint);
  _touchPoint = now;
  // Only the latest move is kept; it becomes the starting speed of a fling if the finger lifts
  // now.
  _scrollDistance = delta;
  setContentOffset(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch) {
  if (!touch || !isTracked(touch)) return;
  forget(touch);
  if (!_touchIds.empty()) return;
  // When a fling starts, the return to bounds is left to update; a slower release has to ask for
  // it here.
  if (_dragging && _touchMoved && _scrollDistance.length() >= 1.f) {
    _flinging = true;
  } else {
    relocateContainer();
  }
  _dragging = false;
  _touchMoved = false;
}

void ScrollView::onTouchCancelled(Touch* touch) {
  if (!touch || !isTracked(touch)) return;
  forget(touch);
  if (!_touchIds.empty()) return;
  _dragging = false;
  _touchMoved = false;
  relocateContainer();
}

void ScrollView::onEnter() {
  Node::onEnter();
  if (!_listener) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The handlers are virtual, so a subclass's overrides run. The lambdas capture this, which is
    // why onExit has to remove the listener.
    listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    addTouchListener(listener);
    // Our own reference keeps the pointer good even if someone clears the dispatcher first.
    _listener = listener;
  }
  scheduleUpdate();
}

void ScrollView::onExit() {
  if (_listener) {
    removeTouchListener(_listener);
    _listener = nullptr;
  }
  unscheduleUpdate();
  // With the listener gone, no end or cancel will arrive for fingers still down, so their state is
  // dropped here.
  _touchIds.clear();
  _dragging = false;
  _touchMoved = false;
  stopScrolling();
  Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  if (!isVisible()) return;
  if (!_clipping) {
    Node::visit(renderer, parentToWorld);
    return;
  }
  Rect clip = (parentToWorld * getNodeToParentTransform()).applyRect(Rect(Vec2(), getViewSize()));
  renderer.pushClip(clip);
  Node::visit(renderer, parentToWorld);
  renderer.popClip();
}

}  // namespace vel
