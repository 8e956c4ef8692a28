/*
 * Builds the title scene and answers its three buttons. init lays everything out against a 768 x
 * 1024 design, starts the endless animations and the delayed entrances, and registers a listener
 * whose touches go to onTouchBegan, where the buttons act on the press and not on the release.
 * Play leads to LoadingScreen, which reads LEVEL only once its bar is full, so LEVEL carries the
 * destination across the scene change. MUSIC also outlives the scene; it picks the sound button's
 * picture and decides whether music and clicks start.
 */
#include "HelloWorld.h"

#include "Globals.h"
#include "LoadingScreen.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/Animation.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Transition.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "services/Services.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

// Every button press: a short squeeze and back to its resting scale.
void bounce(vel::Node* button, float avg) {
  // Both targets are absolute scales, so pressing again during a squeeze cannot shrink the button
  // further and further: with avg 1 it goes to 0.9 and ends at 1 after 0.2 s.
  button->runAction(vel::Sequence::create(vel::ScaleTo::create(0.1f, 0.9f * avg),
                                          vel::ScaleTo::create(0.1f, avg), nullptr));
}

// The buttons' entrance: after a wait, one turn while growing to their size.
vel::Action* spinIn(float delay, float scale) {
  // The turn and the growth run side by side, so the entrance is over delay + 1 s after init: at
  // 2.0 s for play, 2.25 s for sound and 2.5 s for more.
  return vel::Sequence::create(
      vel::DelayTime::create(delay),
      vel::Spawn::create(vel::RotateBy::create(1.0f, 360.0f), vel::ScaleTo::create(1.0f, scale), nullptr),
      nullptr);
}

// MUSIC 0 means sound on, so a muted game skips the effect altogether instead of playing it at
// volume 0.
void playClick() {
  if (MUSIC == 0) vel::Services::get().audio->playEffect("click.mp3", false, 1.0f, 0.0f, 1.0f);
}

}  // namespace

vel::Scene* HelloWorld::createScene() { return vel::Scene::createWithLayer<HelloWorld>(); }

HelloWorld* HelloWorld::create() { return vel::createNode<HelloWorld>(); }

bool HelloWorld::init() {
  if (!vel::Layer::init()) return false;

  // The title is the start of every road; the next loading screen shows it unless play says
  // otherwise.
  LEVEL = 0;

  visible_size = vel::Director::getInstance()->getVisibleSize();
  // Positions below are design coordinates times these factors: on 1536 x 2048 both are 2, and the
  // girl at (208, 248) stands at (416, 496).
  scaleFactorx = visible_size.width / 768.0f;
  scaleFactory = visible_size.height / 1024.0f;
  // One factor for both axes keeps the buttons' proportions when the screen's shape differs from
  // the design: 1.0 and 1.2 give 1.1.
  const float avg = (scaleFactorx + scaleFactory) / 2;

  auto* listener = vel::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](vel::Touch* touch) { return onTouchBegan(touch); };
  listener->onTouchMoved = [this](vel::Touch* touch) { onTouchMoved(touch); };
  listener->onTouchEnded = [this](vel::Touch* touch) { onTouchEnded(touch); };
  vel::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

  vel::Services::get().bridge->showBanner(1);

  background = vel::Sprite::create("ms_bg.jpg");
  background->setScale(scaleFactorx, scaleFactory);
  background->setPosition(384.0f * scaleFactorx, 512.0f * scaleFactory);
  addChild(background, 0);

  girl = vel::Sprite::create("ms_girl1.png");
  girl->setScale(scaleFactorx, scaleFactory);
  girl->setPosition(208.0f * scaleFactorx, 248.0f * scaleFactory);
  addChild(girl, 0);
  // Two frames of 1.0 s each, so the girl changes picture every second and the loop takes 2 s.
  girl->runAction(vel::RepeatForever::create(
      vel::Animate::create(vel::Animation::create({"ms_girl1.png", "ms_girl2.png"}, 1.0f))));

  // Drawn before the background, so under it.
  title_text = vel::Sprite::create("Brisvane_txt.png");
  title_text->setScale(scaleFactorx, scaleFactory);
  title_text->setPosition(384.0f * scaleFactorx, 795.0f * scaleFactory);
  addChild(title_text, -1);

  girl_text = vel::Sprite::create("girl_txt.png");
  girl_text->setScale(scaleFactorx, scaleFactory);
  girl_text->setPosition(384.0f * scaleFactorx, 752.0f * scaleFactory);
  addChild(girl_text, 0);
  // Pulses for 1.0 s and rocks for 1.6 s, together, forever.
  girl_text->runAction(vel::RepeatForever::create(vel::Spawn::create(
      vel::Sequence::create(vel::ScaleTo::create(0.5f, 0.97f * scaleFactorx, 0.97f * scaleFactory),
                            vel::ScaleTo::create(0.5f, scaleFactorx, scaleFactory), nullptr),
      vel::Sequence::create(vel::RotateTo::create(0.4f, 3.0f), vel::RotateTo::create(0.4f, 0.0f),
                            vel::RotateTo::create(0.4f, -3.0f), vel::RotateTo::create(0.4f, 0.0f), nullptr),
      nullptr)));

  sparkles = vel::ParticleSystem::create("titleSparkles.plist");
  // Takes its place from girl_text, so it has to come after that sprite is positioned; z-order 50
  // puts it above the buttons at 10.
  sparkles->setPosition(girl_text->getPosition());
  addChild(sparkles, 50);

  // Scale 0 for the first second: its box is empty, so touches miss it until it spins in.
  play_button = vel::Sprite::create("play_btn.png");
  play_button->setScale(0);
  play_button->setPosition(610.0f * scaleFactorx, 436.0f * scaleFactory);
  addChild(play_button, 10);
  play_button->runAction(spinIn(1.0f, avg));

  if (MUSIC == 0) {
    auto* audio = vel::Services::get().audio;
    audio->setEffectsVolume(0.5f);
    audio->playBackgroundMusic("BG_Sound.mp3", true);
  }

  // MUSIC may already be 1 from an earlier visit, so the picture follows the switch instead of
  // starting as on.
  sound_button = vel::Sprite::create(MUSIC == 0 ? "sound_btn.png" : "mute_btn.png");
  sound_button->setScale(avg);
  sound_button->setPosition(697.0f * scaleFactorx, 56.0f * scaleFactory);
  addChild(sound_button, 10);
  sound_button->runAction(spinIn(1.25f, 1.1f * avg));

  more_button = vel::Sprite::create("more_btn.png");
  more_button->setScale(avg);
  more_button->setPosition(509.0f * scaleFactorx, 199.0f * scaleFactory);
  addChild(more_button, 10);
  more_button->runAction(spinIn(1.5f, 1.1f * avg));

  return true;
}

bool HelloWorld::onTouchBegan(vel::Touch* touch) {
  // The buttons are children of this layer and their boxes are in its space, so the touch is
  // converted before it is compared with them.
  const vel::Vec2 location = convertTouchToNodeSpace(touch);
  const float avg = (scaleFactorx + scaleFactory) / 2;
  auto& services = vel::Services::get();

  // Each test stands on its own: one touch may hit more than one button.
  if (play_button->getBoundingBox().containsPoint(location)) {
    // Replaces the 0 set in init; LoadingScreen finds 1 when its bar is full and goes on to
    // Level_Screen instead of back to the title.
    LEVEL = 1;
    services.bridge->showAdmobFullscreen();
    vel::Director::getInstance()->replaceScene(
        vel::TransitionFade::create(0.5f, LoadingScreen::createScene()));
    bounce(play_button, avg);
    playClick();
  }
  if (more_button->getBoundingBox().containsPoint(location)) {
    bounce(more_button, avg);
    playClick();
    services.bridge->showChartboostFullscreen();
  }
  if (sound_button->getBoundingBox().containsPoint(location)) {
    // The music keeps running; switching sound off only silences it. No click either way.
    bounce(sound_button, avg);
    // Only the music's volume changes here. Clicks fall silent because playClick reads MUSIC, so
    // the flag, the volume and the picture have to change together.
    if (MUSIC == 0) {
      services.audio->setBackgroundMusicVolume(0.0f);
      sound_button->setTexture("mute_btn.png");
      MUSIC = 1;
    } else {
      services.audio->setBackgroundMusicVolume(1.0f);
      sound_button->setTexture("sound_btn.png");
      MUSIC = 0;
    }
  }
  // Claims the touch even when no button was hit, which is what lets onTouchEnded receive and log
  // its end.
  return true;
}

void HelloWorld::onTouchMoved(vel::Touch*) {}

void HelloWorld::onTouchEnded(vel::Touch* touch) {
  const vel::Vec2 location = touch->getLocation();
  vel::log("%f %f", location.x, location.y);
}
