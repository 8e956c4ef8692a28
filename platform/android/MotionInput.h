// Touches from the input queue: a motion event's fingers handed to the view in frame pixels.
// The first finger and any that join (POINTER_DOWN) begin, every finger moves, the finger that
// lifts ends, and a cancel (the system took the gesture) cancels every finger still down.
#pragma once

#include <android/input.h>

#include "Letterbox.h"

namespace vel {

class View;

// Returns whether the event was a touch the view was given.
bool deliverMotion(const AInputEvent* event, const Letterbox& box, View& view);

}  // namespace vel
