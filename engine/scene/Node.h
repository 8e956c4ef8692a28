// The scene-graph node: a position, an anchor, a content size, scale, rotation, visibility,
// opacity and colour, children sorted for drawing, actions and member timers.
//
// Rules the game relies on:
// - Transform: nodeToParent = translate(position) * rotate(-rotation) * scale(sx, sy) *
//   translate(-anchor * contentSize). Rotation is in degrees, clockwise positive (y is up).
// - Bounding box: the content rectangle (0, 0, contentSize) under nodeToParent, in the parent's
//   space. It does not depend on visibility; scale 0 gives an empty box, which contains no point.
// - Draw order: children sorted by local z-order, then by order of adding (reorderChild counts as
//   a new adding among equals); a node draws its children with z < 0, then itself, then the rest.
//   An invisible node draws nothing, nor do its children.
// - Opacity (0-255) and colour are the node's own; they are not cascaded to the children.
// - Actions and timers of a node advance only while it is running, that is while it is part of
//   the running scene (or of a running transition). Removing a node with cleanup stops both.
// - Ownership: a parent retains its children; create() returns an autoreleased node.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "time/StepTarget.h"

namespace vel {

class Action;
class EventListenerTouchOneByOne;
class Renderer;
class Touch;

class Node : public StepTarget {
 public:
  static Node* create();
  ~Node() override;
  virtual bool init() { return true; }

  // Geometry.
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return _position; }
  float getPositionX() const { return _position.x; }
  float getPositionY() const { return _position.y; }
  void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
  void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return _anchor; }
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return _contentSize; }
  virtual void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  // The x scale; meaningful as "the" scale only when x and y agree.
  float getScale() const { return _scaleX; }
  float getScaleX() const { return _scaleX; }
  float getScaleY() const { return _scaleY; }
  virtual void setRotation(float degrees);
  float getRotation() const { return _rotation; }

  // Looks.
  virtual void setVisible(bool visible) { _visible = visible; }
  bool isVisible() const { return _visible; }
  virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
  uint8_t getOpacity() const { return _opacity; }
  virtual void setColor(const Color3B& color) { _color = color; }
  const Color3B& getColor() const { return _color; }

  // Identity.
  void setTag(int tag) { _tag = tag; }
  int getTag() const { return _tag; }
  void setName(const std::string& name) { _name = name; }
  const std::string& getName() const { return _name; }

  // Children. addChild retains the child; a child that already has a parent is refused with a
  // log line.
  void addChild(Node* child);
  void addChild(Node* child, int localZOrder);
  void addChild(Node* child, int localZOrder, int tag);
  // cleanup stops the child's actions and timers (and those of its subtree).
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeFromParent();
  void removeFromParentAndCleanup(bool cleanup);
  void removeAllChildren();
  void removeAllChildrenWithCleanup(bool cleanup);
  void reorderChild(Node* child, int localZOrder);
  void setLocalZOrder(int localZOrder);
  int getLocalZOrder() const { return _localZOrder; }
  // In draw order (sorted by z, then order of adding); each element holds the parent's reference.
  const std::vector<RefPtr<Node>>& getChildren() const;
  size_t getChildrenCount() const { return _children.size(); }
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  Node* getParent() const { return _parent; }

  // Spaces.
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  Rect getBoundingBox() const;

  // Actions (see actions/Action.h for timing). runAction returns the action it was given.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // Member timers (see time/Scheduler.h for timing). A key names the timer of this node;
  // scheduling a key again replaces the timer.
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;
  // Calls update(dt) on every step while the node runs.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt) { (void)dt; }

  // Touch listeners with this node's scene-graph priority (input/EventDispatcher.h for the order
  // they are asked in). The dispatcher retains the listener; it goes when the node does.
  void addTouchListener(EventListenerTouchOneByOne* listener);
  void removeTouchListener(EventListenerTouchOneByOne* listener);

  // Lifecycle: onEnter when the node joins the running scene (or its scene starts running),
  // onExit when it leaves. Overrides must call the base version.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const override { return _running; }
  // Stops actions and timers of this node and its subtree.
  virtual void cleanup();

  // Drawing. visit() applies the node's transform, sorts, and draws in order; draw() draws the
  // node's own content (nothing for a plain node).
  virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
  virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

  Node();

 protected:
  void sortChildren() const;

  Vec2 _position;
  Vec2 _anchor;
  Size _contentSize;
  float _scaleX = 1.f;
  float _scaleY = 1.f;
  float _rotation = 0.f;
  bool _visible = true;
  uint8_t _opacity = 255;
  Color3B _color = Color3B::white();
  int _tag = -1;
  std::string _name;
  int _localZOrder = 0;
  unsigned _orderOfArrival = 0;
  bool _running = false;
  Node* _parent = nullptr;
  mutable std::vector<RefPtr<Node>> _children;
  mutable bool _childrenDirty = false;
};

}  // namespace vel
