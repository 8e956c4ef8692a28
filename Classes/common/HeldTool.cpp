/*
 * Keeps no state of its own: the caller's flag says whether a tool is held, and the caller's loop
 * id says whether its sound runs.
 */
#include "common/HeldTool.h"

#include "actions/ActionInterval.h"
#include "common/SceneKit.h"
#include "scene/Node.h"

namespace kit {

bool pickUp(bool& held, const vel::Node* icon, const vel::Vec2& location) {
  if (!icon || !icon->getBoundingBox().containsPoint(location)) return false;
  held = true;
  return true;
}

bool boxesMeet(const vel::Node* a, const vel::Node* b) {
  return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

void followFinger(vel::Node* icon, vel::Node* inHand, const vel::Vec2& location, const vel::Vec2& offset) {
  if (icon) icon->setVisible(false);
  if (inHand) inHand->setPosition(location + offset);
}

bool sendHome(bool& held, vel::Node* icon, vel::Node* inHand, const vel::Vec2& home, float seconds) {
  // Lets the end of a touch call this for each tool in turn; those not held stay where they are.
  if (!held) return false;
  held = false;
  if (icon) icon->setVisible(true);
  if (!inHand) return true;
  if (seconds > 0.f)
    inHand->runAction(vel::MoveTo::create(seconds, home));
  else
    inHand->setPosition(home);
  return true;
}

bool startLoopOnce(unsigned& loop, const char* intro, const char* file) {
  // A nonzero id marks a running loop, so calls on later moves do nothing. If playback yields 0,
  // the next call tries again, intro included.
  if (!soundOn() || loop != 0) return false;
  if (intro) playEffect(intro);
  loop = playLoopingEffect(file);
  return loop != 0;
}

void stopLoop(unsigned& loop) {
  stopEffect(loop);
  loop = 0;
}

}  // namespace kit
