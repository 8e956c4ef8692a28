// What every scene does the same way: its scale factors, sprites placed in design coordinates, the
// press pulse of its buttons, sound effects that respect the sound switch, the sound toggle, its
// touch listener, and the scene change inside a fade. Free functions over engine types, so that a
// scene keeps its own members and calls only what it needs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "base/Types.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"

namespace vel {
class ActionInterval;
class Node;
class Scene;
class Sprite;
}  // namespace vel

namespace kit {

// The design area every scene lays itself out against.
inline constexpr float kDesignWidth = 768.0f;
inline constexpr float kDesignHeight = 1024.0f;

// A scene's scale factors: visible width / 768 and visible height / 1024 (1.0 under the game's
// design resolution, but every scene computes and applies them).
struct Scale {
  float x = 1.0f;
  float y = 1.0f;

  // The uniform scale of buttons and of their press pulses.
  constexpr float mean() const { return (x + y) / 2; }
  // A design point in screen units.
  constexpr vel::Vec2 at(float designX, float designY) const { return vel::Vec2(x * designX, y * designY); }
};

// A family of numbered asset names: `format` (with one %d or %zd) filled with 1 .. count. Declare
// each family as kit::Numbered{"format", count} with a literal count: the asset test reads these
// declarations from the source to check every member is in the pack.
struct Numbered {
  const char* format;
  int count;

  // Member n's name; the number replaces the format's one conversion (nothing else is formatted).
  std::string name(int n) const;
};

// Opacities that carry a button's state instead of a flag.
namespace opacity {
inline constexpr uint8_t kActive = 255;    // listening: an enabled arrow, a picture that can be chosen
inline constexpr uint8_t kPhotoUp = 254;   // a camera whose photo is up
inline constexpr uint8_t kChosen = 250;    // an activity picture already chosen
inline constexpr uint8_t kDisabled = 200;  // a disabled arrow of the selection screen and makeup panel
inline constexpr uint8_t kDimmed = 100;    // a disabled arrow of a tool panel
}  // namespace opacity

// How far beside the middle, in screen units, the selection screen's waiting pictures sit.
inline constexpr float kParkingDistance = 1500.0f;

// The scale factors from a visible size.
Scale scaleFor(vel::Size visible);
// The scale factors from the scene manager's visible size now.
Scale sceneScale();
// The scene manager's visible size now.
vel::Size visibleSize();

// A sprite of `file` scaled (scale.x, scale.y), at design point (x, y), added to `parent` at z.
vel::Sprite* addSprite(vel::Node* parent, const char* file, Scale scale, float x, float y, int z = 0);
// The same at a point already in screen units (the visible area's centre, a parked place).
vel::Sprite* addSpriteAt(vel::Node* parent, const char* file, Scale scale, vel::Vec2 position, int z = 0);

// One touch presses one button. Of `buttons` (children of one parent; null entries skipped), the
// visible ones whose bounding box holds `location` (in the parent's space) are hit, and the one
// drawn on top of them takes the touch: the last in the parent's draw order (higher z, or equal z
// and added later). Null when none is hit. A button that takes a touch while it is locked presses
// nothing, and the buttons under it stay untouched too.
const vel::Node* buttonAt(std::initializer_list<const vel::Node*> buttons, const vel::Vec2& location);

// The press pulse: to 0.9 × rest in 0.1 s, then back to rest in 0.1 s; rest is usually mean().
vel::ActionInterval* pressPulseAction(float rest);
// Runs the press pulse on a button.
void pressPulse(vel::Node* button, float rest);

// Whether effects may play: MUSIC is 0. The one place that tests it.
bool soundOn();
// Plays an effect once (pitch 1, pan 0, gain 1) only while sound is on.
void playEffect(const char* file);
// The same, looping until it is stopped (a tool's sound while it is dragged). Returns its id for
// stopEffect, or 0 when sound is off and nothing started.
unsigned playLoopingEffect(const char* file);
// Stops the one effect of that id (0: nothing); the other effects and the music go on.
void stopEffect(unsigned id);
// Stops every effect that is playing; the background music goes on.
void stopEffects();
// The sound button's picture for the current MUSIC: "sound_btn.png" on, "mute_btn.png" off.
const char* soundButtonPicture();
// Flips MUSIC and the music volume (0.0 off, 1.0 on; the music keeps running); switching off also
// stops every effect playing, so no loop goes on into the silence. Returns the picture the sound
// button shows now.
const char* toggleSound();

// Replaces the running scene with `next` inside a fade of `seconds`.
void fadeTo(vel::Scene* next, float seconds);

// Registers a one-by-one touch listener for `layer` at its scene-graph priority, calling the
// layer's onTouchBegan, onTouchMoved and onTouchEnded.
template <class LayerType>
vel::EventListenerTouchOneByOne* listenToTouches(LayerType* layer, bool swallow = false);

template <class LayerType>
vel::EventListenerTouchOneByOne* listenToTouches(LayerType* layer, bool swallow) {
  auto* listener = vel::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(swallow);
  listener->onTouchBegan = [layer](vel::Touch* touch) { return layer->onTouchBegan(touch); };
  listener->onTouchMoved = [layer](vel::Touch* touch) { layer->onTouchMoved(touch); };
  listener->onTouchEnded = [layer](vel::Touch* touch) { layer->onTouchEnded(touch); };
  layer->addTouchListener(listener);
  return listener;
}

}  // namespace kit
