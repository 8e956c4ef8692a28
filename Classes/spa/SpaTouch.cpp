// The spa's touch callbacks and its washing tools: three scrubbers, the shower and the towel.
#include "Spa_Girl.h"
#include "base/Log.h"
#include "common/HeldTool.h"
#include "common/PagedPanel.h"
#include "common/SettingsFanOut.h"
#include "input/Touch.h"
#include "platform/Services.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "spa/SpaHelpers.h"

bool Spa_Girl::onTouchBegan(vel::Touch* touch) {
  const vel::Vec2 location = convertTouchToNodeSpace(touch);

  common::settingsPress(
      menu_lock, setting_btn, location, this, 2.0f,
      [this] {
        spa::playEffect("Bottoms.mp3");
        menu_method();
      },
      [this](float dt) { mnu(dt); }, "mnu");
  if (next_btn->getBoundingBox().containsPoint(location)) {
    spa::playEffect("Bottoms.mp3");
    spa::pressPulse(next_btn, mean());
    nxt_method();
    vel::Services::get().bridge->showAdmobFullscreen();
  }
  if (more_btn->getBoundingBox().containsPoint(location)) {
    spa::playEffect("Bottoms.mp3");
    spa::pressPulse(more_btn, mean());
    vel::Services::get().bridge->showChartboostFullscreen();
  }

  // Any touch locks the arrows for a while, on an arrow or not.
  if (panel_lock == 0) {
    common::lockFor(
        panel_lock, this, 1.2f, [this](float dt) { bottom_panel_t(dt); }, "bottom_panel_t");
    if (common::arrowHit(next_arrow, location)) {
      spa::pressPulse(next_arrow, mean());
      panel_scroll(common::kForward);
    }
    if (common::arrowHit(prev_arrow, location)) {
      spa::pressPulse(prev_arrow, mean());
      panel_scroll(common::kBack);
    }
  }

  pickUpTools(location);
  return true;
}

void Spa_Girl::pickUpTools(const vel::Vec2& location) {
  if (common::pickUp(tool1_held, tool1_icon, location)) clearTexture();
  common::pickUp(shower1_held, shower_icon1, location);
  common::pickUp(towel1_held, towel_icon1, location);
  if (common::pickUp(tool2_held, tool2_icon, location)) clearTexture();
  common::pickUp(shower2_held, shower_icon2, location);
  common::pickUp(towel2_held, towel_icon2, location);
  if (common::pickUp(tool3_held, tool3_icon, location)) clearTexture();
  common::pickUp(shower3_held, shower_icon3, location);
  common::pickUp(towel3_held, towel_icon3, location);

  if (common::pickUp(plate_held, plate, location)) eye_target1->setPosition(at(262, 532));
  common::pickUp(steam_held, steam_icon, location);
  if (tweezers_icon->getBoundingBox().containsPoint(location)) {
    spa::playEffect("Twizzer (3).mp3");
    tweezers_held = true;
  }
  if (pimple_remover_icon->getBoundingBox().containsPoint(location)) {
    // The pick-up sound is spent on the first pick-up, heard or not.
    if (pimple_sound_played == 0) {
      pimple_sound_played = 1;
      spa::playEffect("pimple remover (1).mp3");
    }
    pimple_remover_held = true;
  }
}

void Spa_Girl::onTouchMoved(vel::Touch* touch) {
  const vel::Vec2 location = convertTouchToNodeSpace(touch);
  vel::log("%f %f", location.x, location.y);
  moveWashingTools(location);
  moveCareTools(location);
}

void Spa_Girl::moveWashingTools(const vel::Vec2& location) {
  const vel::Vec2 scrubOffset = at(80, 3);
  const vel::Vec2 showerOffset1 = at(-50, 50), waterOffset1 = at(-60, 140);
  const vel::Vec2 showerOffset = {-50, 50}, waterOffset = {-60, 150};
  auto scrub = [&](vel::Sprite* icon, vel::Sprite* inHand, const vel::Vec2& offset,
                   const vel::Vec2& probeOffset, int mask) {
    common::followFinger(icon, inHand, location, offset);
    probe->setPosition(location + probeOffset);
    scrubMask(mask, location);
  };
  auto shower = [&](vel::Sprite* icon, const vel::Vec2& offset, const vel::Vec2& water) {
    common::startLoopOnce(shower_sound_on, "Shower (5).mp3", "Shower.mp3");
    common::followFinger(icon, shower_in_hand, location, offset);
    shower_water->setPosition(location + water);
    showermethod();
  };
  auto towel = [&](vel::Sprite* icon) {
    common::followFinger(icon, towel_in_hand, location, {0, 0});
    common::startLoopOnce(towel_sound_on, nullptr, "towel rub.mp3");
    dryStep();
  };

  if (tool1_held) scrub(tool1_icon, tool1_in_hand, scrubOffset, at(170, 0), 1);
  if (shower1_held) shower(shower_icon1, showerOffset1, waterOffset1);
  if (towel1_held) towel(towel_icon1);
  if (tool2_held) scrub(tool2_icon, tool2_in_hand, scrubOffset, at(170, 0), 2);
  if (shower2_held) shower(shower_icon2, showerOffset, waterOffset);
  if (towel2_held) towel(towel_icon2);
  if (tool3_held) scrub(tool3_icon, tool3_in_hand, at(80, 1), at(170, 15), 3);
  if (shower3_held) shower(shower_icon3, showerOffset, waterOffset);
  if (towel3_held) towel(towel_icon3);
}

void Spa_Girl::onTouchEnded(vel::Touch*) {
  releaseWashingTools();
  releaseCareTools();
  probe->setPosition(100000000, 1000000);
  brush->setPosition(100000000, 1000000);
}

void Spa_Girl::releaseWashingTools() {
  auto scrubber = [this](bool& held, vel::Sprite* icon, vel::Sprite* inHand, const vel::Vec2& park) {
    if (common::sendHome(held, icon, inHand, park)) common::stopLoop(scrub_sound_on);
  };
  auto shower = [this](bool& held, vel::Sprite* icon) {
    if (!held) return;
    shower_water->setPosition(at(1000000, 100000));
    common::sendHome(held, icon, shower_in_hand, at(1200280, 75));
    common::stopLoop(shower_sound_on);
  };
  auto towel = [this](bool& held, vel::Sprite* icon) {
    if (common::sendHome(held, icon, towel_in_hand, {1000000, 1000000})) common::stopLoop(towel_sound_on);
  };

  scrubber(tool1_held, tool1_icon, tool1_in_hand, {100000, 1000000});
  shower(shower1_held, shower_icon1);
  towel(towel1_held, towel_icon1);
  scrubber(tool2_held, tool2_icon, tool2_in_hand, {1000000, 100000});
  shower(shower2_held, shower_icon2);
  towel(towel2_held, towel_icon2);
  scrubber(tool3_held, tool3_icon, tool3_in_hand, {1000000, 100000});
  shower(shower3_held, shower_icon3);
  towel(towel3_held, towel_icon3);
}
