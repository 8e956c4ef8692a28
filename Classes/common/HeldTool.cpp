#include "common/HeldTool.h"

#include "actions/ActionInterval.h"
#include "common/SceneKit.h"
#include "services/Services.h"
#include "scene/Node.h"

namespace kit {

bool pickUp(bool& held, const vel::Node* icon, const vel::Vec2& location) {
  if (!icon || !icon->getBoundingBox().containsPoint(location)) return false;
  held = true;
  return true;
}

void followFinger(vel::Node* icon, vel::Node* inHand, const vel::Vec2& location, const vel::Vec2& offset) {
  if (icon) icon->setVisible(false);
  if (inHand) inHand->setPosition(location + offset);
}

bool sendHome(bool& held, vel::Node* icon, vel::Node* inHand, const vel::Vec2& home, float seconds) {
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

bool startLoopOnce(int& started, const char* intro, const char* loop) {
  if (!soundOn() || started != 0) return false;
  auto* audio = vel::Services::get().audio;
  if (intro) audio->playEffect(intro, false, 1.0f, 0.0f, 1.0f);
  audio->playEffect(loop, true, 1.0f, 0.0f, 1.0f);
  started = 1;
  return true;
}

void stopLoop(int& started) {
  started = 0;
  vel::Services::get().audio->stopAllEffects();
}

}  // namespace kit
