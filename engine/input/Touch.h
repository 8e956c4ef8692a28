// One finger on the screen. All locations are in design (world) points, origin bottom left, y up.
#pragma once

#include <cstdint>

#include "base/Ref.h"
#include "base/Types.h"

namespace vel {

// The one phase type of a touch: the engine's queue, the dispatcher, the window host and the tests
// all speak it.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One queued touch event, already in design points.
struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  intptr_t id = 0;
  Vec2 location;
};

class Touch : public Ref {
 public:
  Touch(intptr_t id, const Vec2& location)
      : _id(id), _start(location), _previous(location), _location(location) {}

  intptr_t getId() const { return _id; }
  Vec2 getLocation() const { return _location; }
  Vec2 getPreviousLocation() const { return _previous; }
  Vec2 getStartLocation() const { return _start; }
  Vec2 getDelta() const { return _location - _previous; }

  // The previous location becomes the old current one.
  void moveTo(const Vec2& location) {
    _previous = _location;
    _location = location;
  }

 private:
  intptr_t _id;
  Vec2 _start, _previous, _location;
};

}  // namespace vel
