#include "front/HelloWorld.h"

#include "actions/ActionInterval.h"
#include "actions/Animation.h"
#include "base/Log.h"
#include "common/SceneKit.h"
#include "input/Touch.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "services/Services.h"
#include "state/Globals.h"
#include "state/Router.h"

namespace {

// The buttons' entrance: after a wait, one turn while growing to their size.
vel::Action* spinIn(float delay, float scale) {
  return vel::Sequence::create(
      vel::DelayTime::create(delay),
      vel::Spawn::create(vel::RotateBy::create(1.0f, 360.0f), vel::ScaleTo::create(1.0f, scale)));
}

}  // namespace

vel::Scene* HelloWorld::createScene() { return vel::Scene::createWithLayer<HelloWorld>(); }

HelloWorld* HelloWorld::create() { return vel::create<HelloWorld>(); }

bool HelloWorld::init() {
  if (!vel::Layer::init()) return false;

  // The title is the start of every road; the next loading screen shows it unless play says
  // otherwise.
  LEVEL = kLevelTitle;

  visible_size = kit::visibleSize();
  const kit::Scale scale = kit::scaleFor(visible_size);
  scaleFactorx = scale.x;
  scaleFactory = scale.y;
  const float avg = scale.mean();

  kit::listenToTouches(this);

  vel::Services::get().bridge->showBanner(1);

  background = kit::addSprite(this, "ms_bg.jpg", scale, 384.0f, 512.0f, 0);

  girl = kit::addSprite(this, "ms_girl1.png", scale, 208.0f, 248.0f, 0);
  girl->runAction(vel::RepeatForever::create(
      vel::Animate::create(vel::Animation::create({"ms_girl1.png", "ms_girl2.png"}, 1.0f))));

  // Drawn before the background, so under it.
  title_text = kit::addSprite(this, "Brisvane_txt.png", scale, 384.0f, 795.0f, -1);

  girl_text = kit::addSprite(this, "girl_txt.png", scale, 384.0f, 752.0f, 0);
  // Pulses for 1.0 s and rocks for 1.6 s, together, forever.
  girl_text->runAction(vel::RepeatForever::create(vel::Spawn::create(
      vel::Sequence::create(vel::ScaleTo::create(0.5f, 0.97f * scaleFactorx, 0.97f * scaleFactory),
                            vel::ScaleTo::create(0.5f, scaleFactorx, scaleFactory)),
      vel::Sequence::create(vel::RotateTo::create(0.4f, 3.0f), vel::RotateTo::create(0.4f, 0.0f),
                            vel::RotateTo::create(0.4f, -3.0f), vel::RotateTo::create(0.4f, 0.0f)))));

  sparkles = vel::ParticleSystem::create("titleSparkles.plist");
  sparkles->setPosition(girl_text->getPosition());
  addChild(sparkles, 50);

  // Scale 0 for the first second: its box is empty, so touches miss it until it spins in.
  play_button = kit::addSprite(this, "play_btn.png", scale, 610.0f, 436.0f, 10);
  play_button->setScale(0);
  play_button->runAction(spinIn(1.0f, avg));

  if (MUSIC == 0) {
    auto* audio = vel::Services::get().audio;
    audio->setEffectsVolume(0.5f);
    audio->playBackgroundMusic("BG_Sound.mp3", true);
  }

  sound_button = kit::addSprite(this, kit::soundButtonPicture(), scale, 697.0f, 56.0f, 10);
  sound_button->setScale(avg);
  sound_button->runAction(spinIn(1.25f, 1.1f * avg));

  more_button = kit::addSprite(this, "more_btn.png", scale, 509.0f, 199.0f, 10);
  more_button->setScale(avg);
  more_button->runAction(spinIn(1.5f, 1.1f * avg));

  return true;
}

bool HelloWorld::onTouchBegan(vel::Touch* touch) {
  const vel::Vec2 location = convertTouchToNodeSpace(touch);
  const float avg = kit::Scale{scaleFactorx, scaleFactory}.mean();
  auto* bridge = vel::Services::get().bridge;

  // Each test stands on its own: one touch may hit more than one button.
  if (play_button->getBoundingBox().containsPoint(location)) {
    LEVEL = kLevelSelection;
    bridge->showAdmobFullscreen();
    kit::fadeTo(loadingScene(), 0.5f);
    kit::pressPulse(play_button, avg);
    kit::playEffect("click.mp3");
  }
  if (more_button->getBoundingBox().containsPoint(location)) {
    kit::pressPulse(more_button, avg);
    kit::playEffect("click.mp3");
    bridge->showChartboostFullscreen();
  }
  if (sound_button->getBoundingBox().containsPoint(location)) {
    // The music keeps running; switching sound off only silences it. No click either way.
    kit::pressPulse(sound_button, avg);
    sound_button->setTexture(kit::toggleSound());
  }
  return true;
}

void HelloWorld::onTouchMoved(vel::Touch*) {}

void HelloWorld::onTouchEnded(vel::Touch* touch) {
  const vel::Vec2 location = touch->getLocation();
  vel::log("%f %f", location.x, location.y);
}
