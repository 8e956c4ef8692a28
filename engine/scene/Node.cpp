/*
 * Keeps the scene tree, works out where its nodes lie, and passes entering, leaving, cleanup and
 * drawing down through it. Adding and reordering only mark the child list as unsorted; the sort
 * waits until getChildren() or visit() needs the order. A child's parent pointer, its entry in the
 * list and its running state change together in the add and remove methods, which call onEnter()
 * and onExit() when the parent or child is running. Actions, timers and touch listeners live in
 * the shared SceneContext, registered under the node.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "actions/Action.h"
#include "base/Log.h"
#include "input/Touch.h"
#include "render/Renderer.h"
#include "scene/SceneContext.h"

namespace vel {

namespace {
Scheduler& scheduler() { return SceneContext::get().scheduler; }
ActionManager& actions() { return SceneContext::get().actions; }
}  // namespace

Node::Node() = default;

Node* Node::create() { return vel::create<Node>(); }

Node::~Node() {
  // Children first lose their parent, so their destructors see a detached node.
  for (Node* child : _children) child->_parent = nullptr;
  _children.clear();
  // A node let go after its engine was torn down has nothing registered anywhere any more.
  SceneContext* context = SceneContext::current();
  if (!context) return;
  // These registrations are made under this node's address, so they must go before the address
  // stops being valid.
  context->scheduler.unscheduleAllForTarget(this);
  context->actions.removeAllActionsFromTarget(this);
  context->touches.removeEventListenersForTarget(this);
}

void Node::setPosition(const Vec2& position) { _position = position; }
void Node::setAnchorPoint(const Vec2& anchor) { _anchor = anchor; }
void Node::setContentSize(const Size& size) { _contentSize = size; }
void Node::setScale(float scale) { setScale(scale, scale); }
void Node::setScale(float scaleX, float scaleY) {
  // Both scale forms end in the virtual per-axis setters, so a subclass that overrides those sees
  // uniform scaling too.
  setScaleX(scaleX);
  setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) { _scaleX = scaleX; }
void Node::setScaleY(float scaleY) { _scaleY = scaleY; }
void Node::setRotation(float degrees) { _rotation = degrees; }

// The shorter forms keep the z-order and tag the child already has. They test for null only to
// read those; the full form logs the error.
void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_tag : -1); }

void Node::addChild(Node* child, int localZOrder, int tag) {
  if (!child) {
    logError("addChild: the child is null");
    return;
  }
  if (child->_parent) {
    logError("addChild: the child already has a parent");
    return;
  }
  if (child == this) {
    logError("addChild: a node cannot be its own child");
    return;
  }
  child->_parent = this;
  child->_localZOrder = localZOrder;
  child->_tag = tag;
  // The counter is shared by the whole context and goes up with each add, so a later child sorts
  // after earlier ones of equal z.
  child->_orderOfArrival = SceneContext::get().nextArrival++;
  _children.emplace_back(child);
  _childrenDirty = true;
  // Enter last: onEnter() may look at its parent or remove itself, so the links must be complete
  // and nothing here may follow.
  if (_running) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanupChild) {
  auto it = std::find(_children.begin(), _children.end(), child);
  if (it == _children.end()) return;
  // Exit and cleanup run while the child still has its parent, so overrides can reach it.
  if (child->_running) child->onExit();
  if (cleanupChild) child->cleanup();
  child->_parent = nullptr;
  // Take the reference out before erasing. If it is the last one, the child is destroyed at the
  // end of this method, when the list no longer holds it. Erasing keeps the others in order, so no
  // new sort is needed.
  RefPtr<Node> removed = std::move(*it);
  _children.erase(it);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanupChild);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanupNode) {
  if (_parent) _parent->removeChild(this, cleanupNode);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanupChildren) {
  std::vector<RefPtr<Node>> children;
  // Empty the list before the callbacks run: they see a node without children, and a child they
  // add goes into the fresh list and survives.
  children.swap(_children);
  for (RefPtr<Node>& slot : children) {
    RefPtr<Node> child = std::move(slot);  // let go of each as soon as it is out
    if (child->_running) child->onExit();
    if (cleanupChildren) child->cleanup();
    child->_parent = nullptr;
  }
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->_parent != this) return;
  child->_localZOrder = localZOrder;
  child->_orderOfArrival = SceneContext::get().nextArrival++;
  _childrenDirty = true;
}

void Node::setLocalZOrder(int localZOrder) {
  if (_parent) {
    // The parent has to mark its order as changed. Even an unchanged z gives a new arrival number,
    // which moves the node above its equals.
    _parent->reorderChild(this, localZOrder);
  } else {
    _localZOrder = localZOrder;
  }
}

void Node::sortChildren() const {
  if (!_childrenDirty) return;
  // Children with (z, arrival) of (0, 5), (-1, 7) and (0, 6) end up as 7, 5, 6: z decides first,
  // then arrival.
  std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
    if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
    return a->_orderOfArrival < b->_orderOfArrival;
  });
  _childrenDirty = false;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
  sortChildren();
  // This is the live list, not a copy. Code that may add or remove children while walking it needs
  // its own copy, as in onEnter().
  return _children;
}

Node* Node::getChildByTag(int tag) const {
  // With duplicate tags the first in draw order wins. Asking for -1 finds children that were never
  // given a tag.
  for (Node* child : getChildren())
    if (child->_tag == tag) return child;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : getChildren())
    if (child->_name == name) return child;
  return nullptr;
}

AffineTransform Node::getNodeToParentTransform() const {
  double radians = double(_rotation) * std::numbers::pi / 180.0;
  float c = float(std::cos(radians));
  float s = float(std::sin(radians));
  // Clockwise rotation in a y-up space, after the scale and the anchor shift.
  AffineTransform m{c * _scaleX, -s * _scaleX, s * _scaleY, c * _scaleY, _position.x, _position.y};
  // Shifting by the anchor first puts the anchor point on _position. A 100 × 40 node with anchor
  // (0.5, 0.5) moves by (-50, -20), so its centre lands there, and scale and rotation turn about
  // it.
  Vec2 anchorPoints{_anchor.x * _contentSize.width, _anchor.y * _contentSize.height};
  return m * AffineTransform::translation(-anchorPoints.x, -anchorPoints.y);
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // The right-hand transform applies first, so each ancestor is multiplied on the left, from the
  // nearest up to the root.
  for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  // A null touch gives a default point rather than a crash.
  return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

Action* Node::runAction(Action* action) {
  if (!action) {
    logError("runAction: the action is null");
    return nullptr;
  }
  actions().addAction(action, this);
  return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions().getNumberOfRunningActionsInTarget(this); }

void Node::addTouchListener(EventListenerTouchOneByOne* listener) {
  SceneContext::get().touches.addEventListenerWithSceneGraphPriority(listener, this);
}

void Node::removeTouchListener(EventListenerTouchOneByOne* listener) {
  SceneContext::get().touches.removeEventListener(listener);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
  scheduler().schedule(this, std::move(callback), interval, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
  scheduler().scheduleOnce(this, std::move(callback), delay, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }

namespace {
// Shares the key space of schedule(): a timer given this same key would replace the update timer.
const char* const kUpdateKey = "__update";
}

void Node::scheduleUpdate() {
  // The fixed key means a second call replaces the timer instead of running update() twice per
  // step.
  schedule([this](float dt) { update(dt); }, 0.f, kUpdateKey);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::onEnter() {
  // Set before the walk, so a child added during it is entered by addChild(); the copy below does
  // not contain it.
  _running = true;
  // A child's onEnter may add or remove siblings; walk a retained copy.
  std::vector<RefPtr<Node>> children = getChildren();
  for (RefPtr<Node>& slot : children) {
    RefPtr<Node> child = std::move(slot);
    // Skip a sibling that was removed meanwhile or has already been entered.
    if (child->_parent == this && !child->_running) child->onEnter();
  }
}

void Node::onExit() {
  // Cleared first, so a child added during the walk is not entered by a node that is leaving.
  _running = false;
  std::vector<RefPtr<Node>> children = getChildren();
  for (RefPtr<Node>& slot : children) {
    RefPtr<Node> child = std::move(slot);
    if (child->_parent == this && child->_running) child->onExit();
  }
}

// Touch listeners are left alone here; they go in the destructor.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  for (Node* child : _children) child->cleanup();
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  if (!_visible) return;
  // The parent's transform is handed down, so drawing does not climb the ancestors again for each
  // node.
  AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
  sortChildren();
  // One index serves both loops, which works only on a sorted list. With z of -2, 0 and 3, the
  // first loop draws one child and stops at 1, the node draws itself, and the second loop draws
  // the other two.
  size_t i = 0;
  for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->visit(renderer, toWorld);
  draw(renderer, toWorld);
  for (; i < _children.size(); ++i) _children[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace vel
