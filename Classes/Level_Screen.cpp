/*
 * Shows three activity pictures one at a time and opens the one that is tapped. shown_index says
 * which picture is in the middle; the arrows change it and slide the pictures, and the opacity of
 * arrows and pictures doubles as their enabled state. touch_enabled locks both while a slide runs,
 * until a timer gives it back. onTouchBegan does this work on the press and tests the arrows
 * before the pictures, so an arrow step also locks the pictures for the same touch. The two menu
 * buttons have their own callbacks and do not look at the lock.
 */
#include "Level_Screen.h"

#include "DressupView.h"
#include "Globals.h"
#include "HelloWorld.h"
#include "MakeUp_Girl.h"
#include "Spa_Girl.h"
#include "actions/ActionEase.h"
#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Transition.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "services/Services.h"
#include "scene/Menu.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

// These opacities are states as well as looks: the touch tests demand exactly kEnabled, so an
// arrow at 200 or a picture at 250 does not react. Changing a sprite's opacity for effect alone
// would switch it off.
constexpr uint8_t kEnabled = 255;
constexpr uint8_t kDisabled = 200;
constexpr uint8_t kChosen = 250;
// Waiting pictures sit this far beside the middle, in screen units on every screen size.
constexpr float kOffside = 1500.0f;
// The slide lasts 1.0 s; the arrows and pictures stay deaf a little longer.
constexpr float kLockSeconds = 1.5f;

void playEffect(const char* file) {
  if (MUSIC == 0) vel::Services::get().audio->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Slides a picture sideways to x, overshooting slightly before it settles.
void slideTo(vel::Sprite* picture, float x) {
  // The target keeps the picture's current y, so only x changes.
  picture->runAction(vel::Sequence::create(
      vel::EaseBackOut::create(vel::MoveTo::create(1.0f, vel::Vec2(x, picture->getPositionY()))), nullptr));
}

}  // namespace

vel::Scene* Level_Screen::createScene() { return vel::Scene::createWithLayer<Level_Screen>(); }

Level_Screen* Level_Screen::create() { return vel::createNode<Level_Screen>(); }

bool Level_Screen::init() {
  if (!vel::Layer::init()) return false;

  touch_enabled = true;

  // Every visit here starts the activities from the default face.
  N_eyebrow = 0;
  N_eyeshadow = 0;
  N_eyelinear = 0;
  N_maskara = 0;
  N_lips = 0;
  N_blusher = 0;
  N_eyeball = 0;
  N_earring = 0;
  N_bindi = 0;
  N_nath = 0;
  N_neckless = 0;
  N_zoomer = 0;

  visible_size = vel::Director::getInstance()->getVisibleSize();
  scaleFactorx = visible_size.width / 768.0f;
  scaleFactory = visible_size.height / 1024.0f;
  // 0 is spa, 1 makeup, 2 dress-up. It has to agree with the starting places below: spa in the
  // middle, the other two waiting on the right.
  shown_index = 0;
  vel::log("WIDTH==%f", visible_size.width);
  vel::log("HEIGHT==%f", visible_size.height);
  const float avg = (scaleFactorx + scaleFactory) / 2;
  const float middle = 384.0f * scaleFactorx;

  // Adds everything at z-order 0, so the order of the calls is the drawing order: the background
  // has to come first and the arrows lie over the pictures.
  auto addSprite = [this](const char* file, float x, float y) {
    auto* sprite = vel::Sprite::create(file);
    sprite->setScale(scaleFactorx, scaleFactory);
    sprite->setPosition(x, y);
    addChild(sprite, 0);
    return sprite;
  };
  background = addSprite("ls_bg.jpg", visible_size.width / 2, visible_size.height / 2);
  spa_picture = addSprite("ls_spaview.png", middle, 400.0f * scaleFactory);
  // With a width factor of 1 the middle is 384 and this picture waits at 1884, far beyond the 768
  // wide screen.
  makeup_picture = addSprite("ls_makeupview.png", middle + kOffside, 400.0f * scaleFactory);
  dressup_picture = addSprite("ls_dressupview.png", middle + kOffside, 400.0f * scaleFactory);
  next_arrow = addSprite("ls_next.png", 700.0f * scaleFactorx, 400.0f * scaleFactory);
  next_arrow->setOpacity(kEnabled);
  previous_arrow = addSprite("ls_previous.png", 50.0f * scaleFactorx, 400.0f * scaleFactory);
  // Nothing comes before the first picture, so this arrow starts dimmed and deaf.
  previous_arrow->setOpacity(kDisabled);

  home_item = vel::MenuItemImage::create("mainhome.png", "mainhome.png",
                                         [this](vel::Ref* sender) { Home_Method(sender); });
  home_item->setScale(avg);
  home_menu = vel::Menu::createWithArray({home_item});
  home_menu->setPosition(692.0f * scaleFactorx, 877.0f * scaleFactory);
  addChild(home_menu, 50);

  more_item = vel::MenuItemImage::create("more_btn.png", "more_btn.png",
                                         [this](vel::Ref* sender) { more_method(sender); });
  more_item->setScale(avg);
  more_menu = vel::Menu::createWithArray({more_item});
  more_menu->setPosition(82.0f * scaleFactorx, 877.0f * scaleFactory);
  addChild(more_menu, 50);

  auto* listener = vel::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](vel::Touch* touch) { return onTouchBegan(touch); };
  listener->onTouchMoved = [this](vel::Touch* touch) { onTouchMoved(touch); };
  listener->onTouchEnded = [this](vel::Touch* touch) { onTouchEnded(touch); };
  vel::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Goes to the title directly, without a loading screen; HelloWorld::init then sets LEVEL back to
// 0.
void Level_Screen::Home_Method(vel::Ref*) {
  playEffect("Button.mp3");
  vel::Director::getInstance()->replaceScene(vel::TransitionFade::create(1.0f, HelloWorld::createScene()));
}

void Level_Screen::more_method(vel::Ref*) {
  const float avg = (scaleFactorx + scaleFactory) / 2;
  playEffect("Bottoms.mp3");
  more_item->runAction(vel::Sequence::create(vel::ScaleTo::create(0.1f, 0.9f * avg),
                                             vel::ScaleTo::create(0.1f, avg), nullptr));
  vel::Services::get().bridge->showChartboostFullscreen();
}

// Timer callback that ends the lock set by lockTouches in onTouchBegan.
void Level_Screen::is_TouchEnable(float) { touch_enabled = true; }

bool Level_Screen::onTouchBegan(vel::Touch* touch) {
  const vel::Vec2 location = convertTouchToNodeSpace(touch);
  const float middle = 384.0f * scaleFactorx;
  // Every arrow step calls this, so a new step cannot begin while the pictures of the last one are
  // still moving.
  auto lockTouches = [this] {
    touch_enabled = false;
    scheduleOnce([this](float dt) { is_TouchEnable(dt); }, kLockSeconds, "is_TouchEnable");
  };

  if (touch_enabled) {
    // The opacity test also keeps shown_index within 0 to 2: at 2 this arrow is dimmed, so it
    // cannot step to 3.
    if (next_arrow->getBoundingBox().containsPoint(location) && next_arrow->getOpacity() == kEnabled &&
        touch_enabled) {
      playEffect("click.mp3");
      shown_index += 1;
      lockTouches();
      // From spa to makeup, with a width factor of 1: spa slides from 384 to -1116 while makeup
      // comes in from 1884 to 384.
      if (shown_index == 1) {
        previous_arrow->setOpacity(kEnabled);
        slideTo(spa_picture, middle - kOffside);
        slideTo(makeup_picture, middle);
      } else if (shown_index == 2) {
        previous_arrow->setOpacity(kEnabled);
        // The dress-up is the last picture, so there is no further step.
        next_arrow->setOpacity(kDisabled);
        slideTo(makeup_picture, middle - kOffside);
        slideTo(dressup_picture, middle);
      }
    }
    // touch_enabled is false after a next step, so one touch never steps both ways.
    if (previous_arrow->getBoundingBox().containsPoint(location) &&
        previous_arrow->getOpacity() == kEnabled && touch_enabled) {
      playEffect("click.mp3");
      shown_index -= 1;
      lockTouches();
      // Mirrors the forward step: the picture in the middle goes back to the right, and the one
      // waiting on the left returns.
      if (shown_index == 0) {
        previous_arrow->setOpacity(kDisabled);
        next_arrow->setOpacity(kEnabled);
        slideTo(spa_picture, middle);
        slideTo(makeup_picture, middle + kOffside);
      } else if (shown_index == 1) {
        // Back from the last picture there is a next one again; the previous arrow stays enabled
        // because spa still lies before makeup.
        next_arrow->setOpacity(kEnabled);
        slideTo(makeup_picture, middle);
        slideTo(dressup_picture, middle + kOffside);
      }
    }
  }

  // Holds the address of each createScene instead of a finished scene, so a scene is built only
  // for the picture that was tapped.
  struct Choice {
    vel::Sprite* picture;
    vel::Scene* (*createScene)();
  };
  const Choice choices[3] = {{spa_picture, &Spa_Girl::createScene},
                             {makeup_picture, &MakeUp_Girl::createScene},
                             {dressup_picture, &DressupView::createScene}};
  for (const Choice& choice : choices) {
    vel::Sprite* picture = choice.picture;
    // The test does not consult shown_index: waiting pictures are out of reach because of their
    // position, and moving ones because touch_enabled is false.
    if (!picture->getBoundingBox().containsPoint(location) || picture->getOpacity() != kEnabled ||
        !touch_enabled)
      continue;
    auto* burst = vel::ParticleSystem::create("Dressup.plist");
    burst->setPosition(picture->getPosition());
    addChild(burst, 150);
    // Marked as chosen, so a second touch starts no second scene change.
    picture->setOpacity(kChosen);
    // Enters the activity directly; LEVEL is not written and no loading screen comes between.
    vel::Director::getInstance()->replaceScene(vel::TransitionFade::create(0.5f, choice.createScene()));
  }
  return true;
}

void Level_Screen::onTouchMoved(vel::Touch*) {}

void Level_Screen::onTouchEnded(vel::Touch*) {}
