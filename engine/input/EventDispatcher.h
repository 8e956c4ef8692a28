// Touch listeners and their dispatch.
//
// Rules:
// - One touch at a time: each finger is dispatched on its own.
// - Listeners registered with a node's scene-graph priority are asked in reverse draw order of the
//   running scene's tree (what is drawn on top is asked first), so a menu or grid added to a
//   layer is asked before the layer itself. Several listeners of one node: first registered first.
// - A listener claims a touch by returning true from onTouchBegan; a claiming listener that
//   swallows hides the touch from the listeners after it.
// - Moved, ended and cancelled go only to the listeners that claimed the touch, in the same order,
//   while their nodes run. A began for a finger already down cancels its old touch first. A
//   touch that no registered listener claims any more is forgotten (its later events go nowhere).
// - Listeners of nodes that are not running, and disabled listeners, get nothing; no touch is
//   dispatched while a scene transition runs.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "base/Ref.h"
#include "input/Touch.h"

namespace vel {

class Node;
class Touch;

class EventListenerTouchOneByOne : public Ref {
 public:
  static EventListenerTouchOneByOne* create();

  std::function<bool(Touch*)> onTouchBegan;
  std::function<void(Touch*)> onTouchMoved;
  std::function<void(Touch*)> onTouchEnded;
  std::function<void(Touch*)> onTouchCancelled;

  void setSwallowTouches(bool swallow) { _swallow = swallow; }
  bool isSwallowTouches() const { return _swallow; }
  void setEnabled(bool enabled) { _enabled = enabled; }
  bool isEnabled() const { return _enabled; }
  Node* getTarget() const { return _target; }

 private:
  friend class EventDispatcher;
  bool _swallow = false;
  bool _enabled = true;
  bool _registered = false;
  Node* _target = nullptr;
  unsigned _serial = 0;  // order of registration
};

class EventDispatcher {
 public:
  ~EventDispatcher();
  // The dispatcher retains the listener until it is removed (or its node is destroyed). A listener
  // can be registered once.
  void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node);
  void removeEventListener(EventListenerTouchOneByOne* listener);
  void removeEventListenersForTarget(Node* node);
  void removeAllEventListeners();
  size_t listenerCount() const;

  // Dispatches one event among the listeners of nodes in `root`'s tree.
  void dispatchTouch(const TouchEvent& event, Node* root);
  // Cancels every touch in progress to its claimers (the app came back from the background).
  void cancelAllTouches();
  bool hasTouchesInProgress() const { return !_touches.empty(); }
  // Forgets every touch in progress without telling the claimers (the scene manager's reset).
  void forgetTouches();

 private:
  // A touch in progress and the listeners that claimed it.
  struct TouchState {
    RefPtr<Touch> touch;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
  };
  std::vector<EventListenerTouchOneByOne*> orderedListeners(Node* root) const;
  void endTouch(intptr_t id);
  // Moves (when a location is given) and hands the phase to the touch's claimers.
  void deliverToClaimers(TouchPhase phase, intptr_t id, const Vec2* location);
  void sweep();

  std::vector<RefPtr<EventListenerTouchOneByOne>> _listeners;
  std::map<intptr_t, TouchState> _touches;
  unsigned _nextSerial = 1;
  int _dispatching = 0;
};

}  // namespace vel
