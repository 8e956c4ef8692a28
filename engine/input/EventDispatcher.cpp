#include "input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "base/Log.h"
#include "input/Touch.h"
#include "scene/Node.h"

namespace vel {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return autoreleased(new (std::nothrow) EventListenerTouchOneByOne());
}

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener,
                                                             Node* node) {
  if (!listener || !node) {
    logError("addEventListenerWithSceneGraphPriority: the listener or the node is null");
    return;
  }
  if (listener->_registered) {
    logError("addEventListenerWithSceneGraphPriority: the listener is already registered");
    return;
  }
  listener->_registered = true;
  listener->_target = node;
  listener->_serial = _nextSerial++;
  _listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListenerTouchOneByOne* listener) {
  if (!listener || !listener->_registered) return;
  listener->_registered = false;
  if (!_dispatching) sweep();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
  for (EventListenerTouchOneByOne* l : _listeners)
    if (l->_registered && l->_target == node) l->_registered = false;
  if (!_dispatching) sweep();
}

void EventDispatcher::removeAllEventListeners() {
  for (EventListenerTouchOneByOne* l : _listeners) l->_registered = false;
  // During a dispatch the touches are left to the closing sweep(), which forgets those whose
  // claimers are no longer registered.
  if (!_dispatching) {
    sweep();
    forgetTouches();
  }
}

size_t EventDispatcher::listenerCount() const {
  return size_t(
      std::count_if(_listeners.begin(), _listeners.end(), [](const auto& l) { return l->_registered; }));
}

void EventDispatcher::sweep() {
  // What goes is let go of only once the lists are settled: a listener's call-backs may hold the
  // last reference to a node, whose destructor comes back here.
  std::vector<RefPtr<EventListenerTouchOneByOne>> released;
  std::vector<RefPtr<Touch>> forgotten;
  auto takeUnregistered = [&](std::vector<RefPtr<EventListenerTouchOneByOne>>& listeners) {
    for (RefPtr<EventListenerTouchOneByOne>& l : listeners)
      if (!l->_registered) released.push_back(std::move(l));
    std::erase_if(listeners, [](const auto& l) { return !l; });
  };
  for (EventListenerTouchOneByOne* l : _listeners)
    if (!l->_registered) l->_target = nullptr;
  takeUnregistered(_listeners);
  // A touch keeps only claimers still registered; one with none left is forgotten, so a screen
  // that left mid-touch is not kept half alive by the finger still down.
  for (auto it = _touches.begin(); it != _touches.end();) {
    takeUnregistered(it->second.claimers);
    if (it->second.claimers.empty()) {
      forgotten.push_back(std::move(it->second.touch));
      it = _touches.erase(it);
    } else {
      ++it;
    }
  }
  released.clear();
  forgotten.clear();
}

namespace {
// Numbers the nodes of the tree in draw order: children with z < 0, the node, the rest.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
  const auto& children = node->getChildren();
  size_t i = 0;
  // Relies on the children being sorted by z: the loop stops at the first one that is not
  // negative. A node with children at z -1 and 0 gets number 1, between their 0 and 2.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    numberInDrawOrder(children[i], order, next);
  order[node] = next++;
  for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}
}  // namespace

std::vector<EventListenerTouchOneByOne*> EventDispatcher::orderedListeners(Node* root) const {
  std::unordered_map<const Node*, int> order;
  int next = 0;
  if (root) numberInDrawOrder(root, order, next);
  std::vector<std::pair<int, EventListenerTouchOneByOne*>> ranked;
  for (EventListenerTouchOneByOne* l : _listeners) {
    if (!l->_registered) continue;
    // A listener whose node is not under the root has no number and is left out.
    auto it = order.find(l->_target);
    if (it != order.end()) ranked.push_back({it->second, l});
  }
  // Drawn last is asked first; among the listeners of one node the first registered goes first.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return a.second->_serial < b.second->_serial;
  });
  std::vector<EventListenerTouchOneByOne*> result;
  for (auto& [rank, l] : ranked) result.push_back(l);
  return result;
}

void EventDispatcher::endTouch(intptr_t id) {
  auto it = _touches.find(id);
  if (it == _touches.end()) return;
  TouchState state = std::move(it->second);
  _touches.erase(it);
  state.claimers.clear();  // the claimers go before the touch
}

void EventDispatcher::dispatchTouch(const TouchEvent& event, Node* root) {
  ++_dispatching;
  using Phase = TouchPhase;
  if (event.phase == Phase::Began) {
    // A finger that is already down starts over; its lost touch is cancelled to its claimers, so
    // no drag stays held.
    if (_touches.count(event.id)) deliverToClaimers(Phase::Cancelled, event.id, nullptr);
    endTouch(event.id);
    // Held here too: a handler may start this finger over and drop the map's reference.
    auto touch = RefPtr<Touch>::adopt(new Touch(event.id, event.location));
    _touches[event.id].touch = touch;
    for (EventListenerTouchOneByOne* l : orderedListeners(root)) {
      if (!l->_registered || !l->_enabled || !l->onTouchBegan) continue;
      if (!l->_target || !l->_target->isRunning()) continue;
      RefPtr<EventListenerTouchOneByOne> asked = l;
      bool claimed = l->onTouchBegan(touch);
      auto it = _touches.find(event.id);
      if (claimed && l->_registered && it != _touches.end() && it->second.touch.get() == touch.get())
        it->second.claimers.push_back(std::move(asked));
      if (claimed && l->_swallow) break;
    }
  } else {
    deliverToClaimers(event.phase, event.id, &event.location);
  }
  --_dispatching;
  if (!_dispatching) sweep();
}

void EventDispatcher::deliverToClaimers(TouchPhase phase, intptr_t id, const Vec2* location) {
  using Phase = TouchPhase;
  auto it = _touches.find(id);
  if (it == _touches.end()) return;
  ++_dispatching;
  RefPtr<Touch> touch = it->second.touch;
  if (location) touch->moveTo(*location);
  // A copy that holds the claimers: a handler may end the touch or let go of a listener.
  std::vector<RefPtr<EventListenerTouchOneByOne>> claimers = it->second.claimers;
  for (EventListenerTouchOneByOne* l : claimers) {
    // A claimer whose node left the running tree hears no more of the touch.
    if (!l->_registered || !l->_target || !l->_target->isRunning()) continue;
    if (phase == Phase::Moved && l->onTouchMoved) l->onTouchMoved(touch);
    if (phase == Phase::Ended && l->onTouchEnded) l->onTouchEnded(touch);
    if (phase == Phase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(touch);
  }
  claimers.clear();
  // A handler may have started this finger over; only the state we served ends.
  if (phase != Phase::Moved) {
    auto now = _touches.find(id);
    if (now != _touches.end() && now->second.touch.get() == touch.get()) endTouch(id);
  }
  touch = nullptr;
  --_dispatching;
  if (!_dispatching) sweep();
}

void EventDispatcher::cancelAllTouches() {
  // The ids are copied first because each delivery removes its entry from _touches.
  std::vector<intptr_t> ids;
  for (const auto& [id, state] : _touches) ids.push_back(id);
  for (intptr_t id : ids) deliverToClaimers(TouchPhase::Cancelled, id, nullptr);
}

// Drops touches without telling their claimers, unlike cancelAllTouches(). Each endTouch() erases
// one entry, so the loop ends.
void EventDispatcher::forgetTouches() {
  while (!_touches.empty()) endTouch(_touches.begin()->first);
}

}  // namespace vel
