// The spa's touch callbacks and its washing tools: three scrubbers, the shower and the towel.
#include "base/Log.h"
#include "common/HeldTool.h"
#include "common/PagedPanel.h"
#include "common/SceneKit.h"
#include "common/SettingsFanOut.h"
#include "input/Touch.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "services/Services.h"
#include "spa/SpaParking.h"
#include "spa/Spa_Girl.h"

// Turns a finger's drag into work on the face. A touch first tries the buttons and the shelf
// arrows, then sets the held flag of each tool under it; a move runs the branch of each held flag,
// washing tools before care tools, and the end of the touch sends the tools home. The scrub,
// shower and towel branches work through scrubMask, showermethod and dryStep, so a washing tool
// acts only while the finger moves. Its loop starts on a move too and is stopped at the release.
bool Spa_Girl::onTouchBegan(vel::Touch* touch) {
  const vel::Vec2 location = convertTouchToNodeSpace(touch);

  // The settings and more boxes overlap: the one drawn on top takes the touch.
  const vel::Node* button = kit::buttonAt({setting_btn, next_btn, more_btn}, location);
  if (button == setting_btn)
    kit::settingsPress(
        menu_lock, setting_btn, location, this, 2.0f,
        [this] {
          kit::playEffect("Bottoms.mp3");
          menu_method();
        },
        [this](float dt) { mnu(dt); }, "mnu");
  if (button == next_btn) {
    kit::playEffect("Bottoms.mp3");
    kit::pressPulse(next_btn, mean());
    nxt_method();
    vel::Services::get().bridge->showAdmobFullscreen();
  }
  if (button == more_btn) {
    kit::playEffect("Bottoms.mp3");
    kit::pressPulse(more_btn, mean());
    vel::Services::get().bridge->showChartboostFullscreen();
  }

  // Any touch locks the arrows for a while, on an arrow or not.
  if (panel_lock == 0) {
    // The lock covers the arrows alone: the tools below can still be picked up while it holds.
    kit::lockFor(
        panel_lock, this, 1.2f, [this](float dt) { bottom_panel_t(dt); }, "bottom_panel_t");
    if (kit::arrowHit(next_arrow, location)) {
      kit::pressPulse(next_arrow, mean());
      panel_scroll(kit::kForward);
    }
    if (kit::arrowHit(prev_arrow, location)) {
      kit::pressPulse(prev_arrow, mean());
      panel_scroll(kit::kBack);
    }
  }

  pickUpTools(location);
  return true;
}

// Each icon is tested on its own, with no early return, so one touch where icons overlap can set
// several held flags.
void Spa_Girl::pickUpTools(const vel::Vec2& location) {
  // A scrubber refills the overlay only once it moves: a tap leaves the scrubbing as it was.
  if (kit::pickUp(tool1_held, tool1_icon, location)) refill_pending = true;
  kit::pickUp(shower1_held, shower_icon1, location);
  kit::pickUp(towel1_held, towel_icon1, location);
  if (kit::pickUp(tool2_held, tool2_icon, location)) refill_pending = true;
  kit::pickUp(shower2_held, shower_icon2, location);
  kit::pickUp(towel2_held, towel_icon2, location);
  if (kit::pickUp(tool3_held, tool3_icon, location)) refill_pending = true;
  kit::pickUp(shower3_held, shower_icon3, location);
  kit::pickUp(towel3_held, towel_icon3, location);

  // Picking up the plate puts the first eye target back where init placed it.
  if (kit::pickUp(plate_held, plate, location)) eye_target1->setPosition(at(262, 532));
  kit::pickUp(steam_held, steam_icon, location);
  if (tweezers_icon->getBoundingBox().containsPoint(location)) {
    kit::playEffect("Twizzer (3).mp3");
    tweezers_held = true;
  }
  if (pimple_remover_icon->getBoundingBox().containsPoint(location)) {
    // The pick-up sound is spent only once heard: a pick-up while muted keeps it for later.
    if (pimple_sound_played == 0 && kit::soundOn()) {
      pimple_sound_played = 1;
      kit::playEffect("pimple remover (1).mp3");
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
    // Done once in a drag and before scrubMask, or the refill would cover what was just rubbed
    // free.
    if (refill_pending) {
      refill_pending = false;
      clearTexture();
    }
    kit::followFinger(icon, inHand, location, offset);
    // The probe must move before scrubMask, which tests the pimples against it. Its offset is the
    // one the brush gets there: 170 across and, for mask 3, 15 up in design units.
    probe->setPosition(location + probeOffset);
    scrubMask(mask, location);
  };
  auto shower = [&](vel::Sprite* icon, const vel::Vec2& offset, const vel::Vec2& water) {
    // Reached on every move, so shower_sound_on has to remember the loop already playing.
    kit::startLoopOnce(shower_sound_on, "Shower (5).mp3", "Shower.mp3");
    kit::followFinger(icon, shower_in_hand, location, offset);
    shower_water->setPosition(location + water);
    // One step per move event, so how fast the masks fade depends on the finger's moves and not on
    // time.
    showermethod();
  };
  auto towel = [&](vel::Sprite* icon) {
    kit::followFinger(icon, towel_in_hand, location, {0, 0});
    kit::startLoopOnce(towel_sound_on, nullptr, "towel rub.mp3");
    dryStep();
  };

  // Separate tests rather than an else chain, as several flags can be set at once. The last
  // argument of scrub is the mask that scrubMask shows.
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

void Spa_Girl::onTouchEnded(vel::Touch*) { endDrag(); }

void Spa_Girl::endDrag() {
  releaseWashingTools();
  releaseCareTools();
  probe->setPosition(spa::kParkedAtTouchEnd);
  brush->setPosition(spa::kParkedAtTouchEnd);
  // With the brush parked, a stroke left open would make the next drag rub from the parking place.
  // A refill still pending belongs to a scrubber that was tapped and not moved, and is dropped.
  stroke_open = refill_pending = false;
}

void Spa_Girl::releaseWashingTools() {
  auto scrubber = [this](bool& held, vel::Sprite* icon, vel::Sprite* inHand, const vel::Vec2& park) {
    // The three scrubbers share one loop, so only the release of one that was held stops it.
    if (kit::sendHome(held, icon, inHand, park)) kit::stopLoop(scrub_sound_on);
  };
  auto shower = [this](bool& held, vel::Sprite* icon) {
    // The water, the picture in hand and the loop are shared by the three showers, so a call for
    // one not held leaves them alone.
    if (!held) return;
    shower_water->setPosition(at(spa::kShowerWaterParked));
    kit::sendHome(held, icon, shower_in_hand, at(spa::kShelfParked));
    kit::stopLoop(shower_sound_on);
  };
  auto towel = [this](bool& held, vel::Sprite* icon) {
    if (kit::sendHome(held, icon, towel_in_hand, spa::kTowelParked)) kit::stopLoop(towel_sound_on);
  };

  // The page on show is not asked: all nine are tried, since more than one may be held.
  scrubber(tool1_held, tool1_icon, tool1_in_hand, spa::kScrubber1Parked);
  shower(shower1_held, shower_icon1);
  towel(towel1_held, towel_icon1);
  scrubber(tool2_held, tool2_icon, tool2_in_hand, spa::kBrushParked);
  shower(shower2_held, shower_icon2);
  towel(towel2_held, towel_icon2);
  scrubber(tool3_held, tool3_icon, tool3_in_hand, spa::kBrushParked);
  shower(shower3_held, shower_icon3);
  towel(towel3_held, towel_icon3);
}
