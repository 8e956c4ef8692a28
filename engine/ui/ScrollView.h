// The scroll view: a window of `viewSize` onto a larger container node that the player drags.
//
// Rules the game relies on:
// - Geometry: the scroll view's own content size is its view size, so its bounding box is the
//   view rectangle in the parent's space. The container is its child with anchor (0, 0); the
//   scrollable area is the container's content size (setContainerSize), and the content offset
//   is the container's position. minContainerOffset() = view size - container size * container
//   scale; maxContainerOffset() = (0, 0). Where the container is smaller than the view on an
//   axis, that axis rests at 0.
// - Bounce: when off, every offset is clamped into [min, max] on both axes. When on, an offset
//   may overshoot the bounds along the scroll direction by up to kBounceFraction of the view
//   size (the other axis stays clamped), and the content slides back into bounds over
//   kRelocateDuration when the finger lifts (or a fling stops).
// - setContentOffset (also to the same value), every drag move and every step of a fling or an
//   animated scroll tell the delegate scrollViewDidScroll.
// - Touches: a one-by-one swallowing listener registered with the scroll view's scene-graph
//   priority while it runs. It claims a touch that begins inside the view rectangle on screen,
//   while the view and all its ancestors are visible, and while no drag is under way; it tracks
//   at most two touches. Only a lone touch drags. A touch counts as a scroll (isTouchMoved) once
//   it has moved more than kScrollThreshold design points from where it began along the scroll
//   direction (any way for Both); the content follows the finger from that point on.
// - Fling: when a dragging touch ends, the content keeps the distance of its last move per
//   1/60 s and loses kDecelerationRate of it every 1/60 s (scaled to the step's dt), stopping
//   below 1 point per 1/60 s or at a bound. It runs on update(), so a fixed-dt run repeats
//   exactly. A new touch stops it.
// - Drawing clips the content to the view rectangle on screen (Renderer::pushClip).
#pragma once

#include <cstdint>
#include <vector>

#include "input/EventDispatcher.h"
#include "scene/Node.h"

namespace vel {

class ScrollView;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
  virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Node {
 public:
  enum class Direction { None = -1, Horizontal = 0, Vertical = 1, Both = 2 };

  static constexpr float kScrollThreshold = 8.f;
  static constexpr float kDecelerationRate = 0.05f;
  static constexpr float kBounceFraction = 0.2f;
  static constexpr float kRelocateDuration = 0.15f;

  // A null container gets a new empty node.
  static ScrollView* create(const Size& viewSize, Node* container = nullptr);
  static ScrollView* create() { return create(Size()); }
  ~ScrollView() override;

  // Builds the view; false only when the node itself cannot be built.
  virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);
  bool init() override { return initWithViewSize(Size()); }

  void setViewSize(const Size& size);
  const Size& getViewSize() const { return _contentSize; }
  // The view rectangle in world space.
  Rect getViewRect() const;

  Node* getContainer() const { return _container; }
  void setContainer(Node* container);
  // The scrollable area (the container's content size).
  void setContainerSize(const Size& size);
  const Size& getContainerSize() const;

  void setDirection(Direction direction) { _direction = direction; }
  Direction getDirection() const { return _direction; }
  void setBounceable(bool bounceable) { _bounceable = bounceable; }
  bool isBounceable() const { return _bounceable; }
  void setClippingToBounds(bool clipping) { _clipping = clipping; }
  bool isClippingToBounds() const { return _clipping; }

  void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
  ScrollViewDelegate* getDelegate() const { return _delegate; }

  // Moves the container; animated scrolls take kRelocateDuration.
  void setContentOffset(Vec2 offset, bool animated = false);
  Vec2 getContentOffset() const;
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const;

  // Touch state for subclasses and tests.
  size_t getTouchCount() const { return _touchIds.size(); }
  bool isTouchMoved() const { return _touchMoved; }
  bool isDragging() const { return _dragging; }
  // True while a fling or an animated scroll is moving the content.
  bool isScrolling() const { return _flinging || _animating; }

  // The touch handlers the listener calls; subclasses extend them.
  virtual bool onTouchBegan(Touch* touch);
  virtual void onTouchMoved(Touch* touch);
  virtual void onTouchEnded(Touch* touch);
  virtual void onTouchCancelled(Touch* touch);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

 protected:
  // The view and every ancestor are visible.
  bool isShownOnScreen() const;
  // Puts an offset left outside the bounds (the content shrank) back inside, without telling
  // the delegate.
  void keepOffsetInBounds();

  Node* _container = nullptr;
  Direction _direction = Direction::Both;
  ScrollViewDelegate* _delegate = nullptr;

 private:
  Vec2 clampOffset(Vec2 offset, float slack) const;
  Vec2 touchInViewSpace(const Touch* touch) const;
  Vec2 alongDirection(Vec2 v) const;
  bool isTracked(const Touch* touch) const;
  void forget(const Touch* touch);
  void stopScrolling();
  void relocateContainer();
  void startUpdates();
  void applyOffset(Vec2 offset);

  bool _bounceable = true;
  bool _clipping = true;
  std::vector<intptr_t> _touchIds;
  bool _dragging = false;
  bool _touchMoved = false;
  Vec2 _touchStart;  // view space
  Vec2 _touchPoint;  // view space, last point that moved the content
  Vec2 _scrollDistance;
  bool _flinging = false;
  bool _animating = false;
  Vec2 _animFrom, _animTo;
  float _animElapsed = 0.f;
  bool _updating = false;
  RefPtr<EventListenerTouchOneByOne> _listener;
};

}  // namespace vel
