// The spa's care tools: cucumber slices laid on the eyes, the steamer, the tweezers plucking stray
// hairs, and the pimple remover squeezing under the magnifier.
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/Animation.h"
#include "common/HeldTool.h"
#include "common/SceneKit.h"
#include "scene/Sprite.h"
#include "spa/SpaParking.h"
#include "spa/Spa_Girl.h"

void Spa_Girl::moveCareTools(const vel::Vec2& location) {
  if (plate_held) {
    // One slice at a time follows the finger until it lands on its eye.
    struct Slice {
      int& done;
      vel::Sprite* slice;
      vel::Sprite* onPlate;
      vel::Sprite* target;
      vel::Vec2 rest;
    };
    Slice slices[] = {{cuke1_done, cuke1, plate_cuke1, eye_target1, at(263, 534)},
                      {cuke2_done, cuke2, plate_cuke2, eye_target2, at(485, 535)}};
    for (Slice& s : slices) {
      if (s.done != 0 || !plate_held) continue;
      s.slice->setPosition(location);
      probe->setPosition(location);
      s.onPlate->setVisible(false);
      if (!kit::boxesMeet(probe, s.target)) continue;
      plate_held = false;
      s.done = 1;
      kit::playEffect("Eyemask (4).mp3");
      if (s.slice == cuke1) cuke2_done = 0;
      s.slice->setPosition(s.rest);
      s.slice->runAction(vel::Sequence::create(
          vel::DelayTime::create(3.0f), vel::MoveTo::create(2.0f, vel::Vec2(s.rest.x, -100 * scaleFactory))));
    }
  }

  if (steam_held) kit::followFinger(steam_icon, steamer, location, {0, 100});

  if (tweezers_held) {
    kit::followFinger(tweezers_icon, tweezers, location, {-50, 10});
    probe->setPosition(location + vel::Vec2(-120, 20));
    for (int i = 1; i <= 4; ++i) {
      for (auto [hair, done] : {std::pair{hair1[i], &hair1_done[i]}, std::pair{hair2[i], &hair2_done[i]}}) {
        if (*done != 0 || !kit::boxesMeet(hair, probe)) continue;
        *done = 1;
        hair->runAction(vel::MoveTo::create(2.0f, vel::Vec2(hair->getPositionX(), -50 * scaleFactory)));
        tweezers->setTexture("use_eyebraw_remover1.png");
        scheduleOnce([this](float dt) { eyebrow_anim(dt); }, 0.2f, "eyebrow_anim");
        kit::playEffect("Twizzer.mp3");
      }
    }
  }

  if (pimple_remover_held) {
    // Picked up while its page slides in, the slide would carry it back onto the shelf.
    pimple_remover_icon->stopAllActions();
    pimple_remover_icon->setPosition(spa::kPimpleRemoverParked);
    pimple_hand->setPosition(location + vel::Vec2(50, 20));
    probe->setPosition(location + vel::Vec2(100, 30));
    // From the first squeeze on the probe stays small, for every tool.
    probe->setScale(0.2f * scaleFactorx, 0.2f * scaleFactory);
    for (int i = 1; i <= 6; ++i) {
      if (pimple_done[i] != 0 || !kit::boxesMeet(pimple[i], probe)) continue;
      pimple_done[i] = 1;
      pimple_remover_held = false;
      const vel::Vec2 spot = pimple[i]->getPosition();
      pimple_hand->setPosition(spot - vel::Vec2(60, 0));
      magnifier->setPosition(spot);
      magnifier->runAction(vel::EaseBackOut::create(vel::ScaleTo::create(0.5f, scaleFactorx, scaleFactory)));
      scheduleOnce([this](float dt) { pimple_anim1(dt); }, 1.0f, "pimple_anim1");
      auto* frames = vel::Animation::create(
          {"spa_pimple2.png", "spa_pimple3.png", "spa_pimple4.png", "spa_pimple5.png", "spa_pimple6.png"},
          0.1f);
      pimple[i]->runAction(vel::Sequence::create(vel::DelayTime::create(1.0f), vel::Animate::create(frames),
                                                 vel::FadeOut::create(1.0f),
                                                 vel::CallFunc::create([this] { tool_set(); })));
    }
  }
}

void Spa_Girl::eyebrow_anim(float) { tweezers->setTexture("use_eyebraw_remover2.png"); }

void Spa_Girl::pimple_anim1(float) {
  kit::playEffect("Pimple Burst.mp3");
  pimple_hand->setTexture("pimple_hand2.png");
  scheduleOnce([this](float dt) { pimple_anim(dt); }, 0.2f, "pimple_anim");
}

void Spa_Girl::pimple_anim(float) { pimple_hand->setTexture("pimple_hand1.png"); }

void Spa_Girl::pimpleRemoverHome() {
  // A slide begun while the remover was away would carry it off again (or leave it over another
  // page's tool), so it lands where the page now shown keeps it.
  pimple_remover_icon->stopAllActions();
  pimple_remover_icon->setPosition(at(page == 4 ? 559.f : 1200.f, 137));
}

void Spa_Girl::tool_set() {
  pimpleRemoverHome();
  pimple_hand->setPosition(at(spa::kPimpleHandParked));
  magnifier->setPosition(spa::kCareToolParked);
  magnifier->runAction(vel::EaseBackOut::create(vel::ScaleTo::create(0.5f, 0.f)));
}

void Spa_Girl::releaseCareTools() {
  if (plate_held) {
    plate_held = false;
    if (cuke1_done == 0) {
      cuke1->setPosition(at(spa::kShelfParked));
      probe->setPosition(at(spa::kShelfParked));
      plate_cuke1->setVisible(true);
    }
    if (cuke2_done == 0) {
      cuke2->setPosition(at(spa::kShelfParked));
      probe->setPosition(at(spa::kShelfParked));
      plate_cuke2->setVisible(true);
    }
  }
  // The care tools play no loop: a release lets their pluck and burst ring out.
  kit::sendHome(steam_held, steam_icon, steamer, spa::kCareToolParked);
  kit::sendHome(tweezers_held, tweezers_icon, tweezers, spa::kCareToolParked);
  if (pimple_remover_held) {
    pimple_remover_held = false;
    pimpleRemoverHome();
    pimple_hand->setPosition(spa::kCareToolParked);
  }
}
