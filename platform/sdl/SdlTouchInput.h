// Turns the mouse (one finger, id 0) and touch-screen fingers (several) into the view's touches.
// The first finger down while none is held is the primary one, the one a recording follows.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>

#include "base/Types.h"
#include "core/View.h"

namespace vel {

class SdlTouchInput {
 public:
  // The primary finger's began, moved and ended (a cancel is told as ended).
  using PrimaryObserver = std::function<void(TouchPhase, Vec2 framePoint)>;

  explicit SdlTouchInput(PrimaryObserver observer) : _observer(std::move(observer)) {}

  // Hands a mouse or finger event to the view; returns false for any other event. `pixelsPerPoint`
  // is the drawable size over the window size (above 1 on high-density screens).
  bool handle(const SDL_Event& event, View& view, int windowWidth, int windowHeight, float pixelsPerPoint);
  // Ends every held touch as cancelled (the window lost the game, e.g. when minimised).
  void cancelAll(View& view);

 private:
  void send(View& view, TouchPhase phase, intptr_t id, Vec2 frame);

  struct Held {
    intptr_t id;
    Vec2 last;
  };
  PrimaryObserver _observer;
  std::map<int64_t, Held> _held;  // by SDL finger id; the mouse is key -1
  intptr_t _nextId = 1;
  int64_t _primary = 0;
  bool _hasPrimary = false;
};

}  // namespace vel
