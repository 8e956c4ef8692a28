/*
 * Gives scenes their shared layout, hit-testing, sound and scene-change steps. Design points
 * become screen points through factors taken from the director's visible size. The sound functions
 * share the global MUSIC, where 0 means on: starting an effect checks it first, while stopping one
 * works whatever its value.
 */
#include "common/SceneKit.h"

#include <algorithm>

#include "actions/ActionInterval.h"
#include "core/Director.h"
#include "core/Transition.h"
#include "scene/Sprite.h"
#include "services/Services.h"
#include "state/Globals.h"

namespace kit {

// Replaces everything from the first '%' through the next 'd', which covers both %d and %zd:
// "Use_Nath_%d.png" with 3 gives "Use_Nath_3.png". A format without a conversion comes back
// unchanged, so a fixed file name works with any n.
std::string Numbered::name(int n) const {
  std::string out = format;
  const size_t at = out.find('%');
  if (at == std::string::npos) return out;
  const size_t end = out.find('d', at);
  if (end == std::string::npos) return out;
  return out.replace(at, end - at + 1, std::to_string(n));
}

Scale scaleFor(vel::Size visible) {
  return Scale{visible.width / kDesignWidth, visible.height / kDesignHeight};
}

Scale sceneScale() { return scaleFor(visibleSize()); }

vel::Size visibleSize() { return vel::Director::getInstance()->getVisibleSize(); }

vel::Sprite* addSprite(vel::Node* parent, const char* file, Scale scale, float x, float y, int z) {
  return addSpriteAt(parent, file, scale, scale.at(x, y), z);
}

vel::Sprite* addSpriteAt(vel::Node* parent, const char* file, Scale scale, vel::Vec2 position, int z) {
  auto* sprite = vel::Sprite::create(file);
  sprite->setScale(scale.x, scale.y);
  sprite->setPosition(position);
  parent->addChild(sprite, z);
  return sprite;
}

const vel::Node* buttonAt(std::initializer_list<const vel::Node*> buttons, const vel::Vec2& location) {
  const vel::Node* top = nullptr;
  size_t topOrder = 0;
  for (const vel::Node* button : buttons) {
    if (!button || !button->isVisible() || !button->getBoundingBox().containsPoint(location)) continue;
    const vel::Node* parent = button->getParent();
    if (!parent) continue;
    const auto& drawn = parent->getChildren();
    const size_t order = size_t(std::find(drawn.begin(), drawn.end(), button) - drawn.begin());
    // The test for no button yet is needed because the first child has index 0, which is not
    // greater than the initial topOrder.
    if (!top || order > topOrder) top = button, topOrder = order;
  }
  return top;
}

vel::ActionInterval* pressPulseAction(float rest) {
  // Both targets are absolute, not relative to the current scale: a rest of 0.5 goes to 0.45 and
  // back to 0.5.
  return vel::Sequence::create(vel::ScaleTo::create(0.1f, 0.9f * rest), vel::ScaleTo::create(0.1f, rest));
}

void pressPulse(vel::Node* button, float rest) { button->runAction(pressPulseAction(rest)); }

bool soundOn() { return MUSIC == 0; }

void playEffect(const char* file) {
  if (soundOn()) vel::Services::get().audio->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

unsigned playLoopingEffect(const char* file) {
  return soundOn() ? vel::Services::get().audio->playEffect(file, true, 1.0f, 0.0f, 1.0f) : 0;
}

void stopEffect(unsigned id) {
  if (id != 0) vel::Services::get().audio->stopEffect(id);
}

void stopEffects() { vel::Services::get().audio->stopAllEffects(); }

const char* soundButtonPicture() { return MUSIC == 0 ? "sound_btn.png" : "mute_btn.png"; }

const char* toggleSound() {
  // Must change before the lines below, since the volume, the stop and the returned picture all
  // follow the new value.
  MUSIC = MUSIC == 0 ? 1 : 0;
  vel::Services::get().audio->setBackgroundMusicVolume(MUSIC == 0 ? 1.0f : 0.0f);
  if (MUSIC != 0) stopEffects();
  return soundButtonPicture();
}

void fadeTo(vel::Scene* next, float seconds) {
  vel::Director::getInstance()->replaceScene(vel::TransitionFade::create(seconds, next));
}

}  // namespace kit
