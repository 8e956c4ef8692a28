// Tools dragged by held flags: a touch that begins on a tool's panel picture sets the tool's flag,
// each move while the flag is set puts the picture in the hand at the finger plus its offset, and
// the end of the touch clears the flag and sends the tool home.
//
// The flags stay plain bools of the scene (tests read them); these helpers only do the geometry,
// so every scene picks up, drags and sends home the same way.
#pragma once

#include "base/Types.h"
#include "input/EventDispatcher.h"

namespace vel {
class Node;
class Touch;
}  // namespace vel

namespace kit {

// Sets `held` when `location` (in the icon's parent space) lies in the icon's bounding box.
// Returns whether it did; a flag already set stays set.
bool pickUp(bool& held, const vel::Node* icon, const vel::Vec2& location);

// Whether the bounding boxes of two nodes of one parent meet: a tool's tip on its target.
bool boxesMeet(const vel::Node* a, const vel::Node* b);

// One move of a held tool: hides the panel picture (when there is one) and puts the picture in
// the hand at location + offset.
void followFinger(vel::Node* icon, vel::Node* inHand, const vel::Vec2& location, const vel::Vec2& offset);

// Ends a hold: clears the flag, shows the panel picture again and moves the picture in the hand to
// `home` (at once when `seconds` is 0, otherwise in a plain move of that length). Returns whether
// the flag was set; nothing happens when it was not.
bool sendHome(bool& held, vel::Node* icon, vel::Node* inHand, const vel::Vec2& home, float seconds = 0.f);

// A looping effect started once per drag: when `loop` is 0 and sound is on, plays `intro` (unless
// null) once, then `file` looping, and keeps the loop's id in `loop`. Returns whether it started.
bool startLoopOnce(unsigned& loop, const char* intro, const char* file);

// Ends a drag's loop: stops that loop alone and sets `loop` back to 0. One-shot sounds just
// started (a pluck, a burst, a button's click) and other tools' loops play on.
void stopLoop(unsigned& loop);

// A touch the engine cancels (the app went to the background mid-drag) ends like a lifted
// finger: the layer's onTouchEnded sends every held tool home and stops the loops.
template <class LayerType>
void endHoldsOnCancel(vel::EventListenerTouchOneByOne* listener, LayerType* layer) {
  listener->onTouchCancelled = [layer](vel::Touch* touch) { layer->onTouchEnded(touch); };
}

}  // namespace kit
