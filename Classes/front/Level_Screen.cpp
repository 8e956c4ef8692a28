/*
 * Runs a carousel of three pictures, one in the middle and the others parked to the sides. A touch
 * on an arrow moves shown_index by one, slides the two pictures concerned and updates the arrows'
 * opacity, which is both their look and their permission to act. The step also clears
 * touch_enabled, which arrows and pictures share, and a one-shot timer sets it again. A touch on a
 * picture at full opacity fades to its activity. Home and more are menu items with their own
 * callbacks, outside that lock.
 */
#include "front/Level_Screen.h"

#include "actions/ActionEase.h"
#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "common/SceneKit.h"
#include "input/Touch.h"
#include "scene/Menu.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "services/Services.h"
#include "state/Globals.h"
#include "state/Router.h"

namespace {

using kit::kParkingDistance;
using kit::opacity::kActive;
using kit::opacity::kChosen;
using kit::opacity::kDisabled;

// The slide lasts 1.0 s; the arrows and pictures stay deaf a little longer.
constexpr float kLockSeconds = 1.5f;

// Slides a picture sideways to x, overshooting slightly before it settles.
void slideTo(vel::Sprite* picture, float x) {
  // No earlier slide is stopped here. The 1.5 s lock outlasts this 1.0 s move, so the next step
  // finds the pictures at rest; a shorter lock would let two moves pull at one picture.
  picture->runAction(vel::Sequence::create(
      vel::EaseBackOut::create(vel::MoveTo::create(1.0f, vel::Vec2(x, picture->getPositionY())))));
}

}  // namespace

vel::Scene* Level_Screen::createScene() { return vel::Scene::createWithLayer<Level_Screen>(); }

Level_Screen* Level_Screen::create() { return vel::create<Level_Screen>(); }

bool Level_Screen::init() {
  if (!vel::Layer::init()) return false;

  // The member starts as false, and without this line neither arrows nor pictures would react
  // until a timer ran.
  touch_enabled = true;

  // Every visit here starts the activities from the default face.
  clearMakeupChoices();

  visible_size = kit::visibleSize();
  const kit::Scale scale = kit::scaleFor(visible_size);
  scaleFactorx = scale.x;
  scaleFactory = scale.y;
  // Counts 0 for spa, 1 for makeup and 2 for dress-up, matching the spa picture placed in the
  // middle below.
  shown_index = 0;
  vel::log("WIDTH==%f", visible_size.width);
  vel::log("HEIGHT==%f", visible_size.height);
  const float avg = scale.mean();
  const float middle = 384.0f * scaleFactorx;
  const float row = 400.0f * scaleFactory;

  background =
      kit::addSpriteAt(this, "ls_bg.jpg", scale, vel::Vec2(visible_size.width / 2, visible_size.height / 2));
  spa_picture = kit::addSpriteAt(this, "ls_spaview.png", scale, vel::Vec2(middle, row));
  // Makeup and dress-up wait at the same spot on the right. They never need to be told apart
  // there, because each step names the picture it brings in.
  makeup_picture =
      kit::addSpriteAt(this, "ls_makeupview.png", scale, vel::Vec2(middle + kParkingDistance, row));
  dressup_picture =
      kit::addSpriteAt(this, "ls_dressupview.png", scale, vel::Vec2(middle + kParkingDistance, row));
  next_arrow = kit::addSprite(this, "ls_next.png", scale, 700.0f, 400.0f);
  next_arrow->setOpacity(kActive);
  previous_arrow = kit::addSprite(this, "ls_previous.png", scale, 50.0f, 400.0f);
  // Nothing lies before the first picture, so the way back starts closed; the step to index 1
  // opens it.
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

  kit::listenToTouches(this);
  return true;
}

// Does not look at touch_enabled, so home also answers while a picture is sliding.
void Level_Screen::Home_Method(vel::Ref*) {
  kit::playEffect("Button.mp3");
  kit::fadeTo(titleScene(), 1.0f);
}

void Level_Screen::more_method(vel::Ref*) {
  kit::playEffect("Bottoms.mp3");
  kit::pressPulse(more_item, kit::Scale{scaleFactorx, scaleFactory}.mean());
  vel::Services::get().bridge->showChartboostFullscreen();
}

void Level_Screen::is_TouchEnable(float) { touch_enabled = true; }

// Tests next, then previous, then the pictures, all against the same touch. Each test reads
// touch_enabled afresh, so a step taken early in the call shuts out everything after it.
bool Level_Screen::onTouchBegan(vel::Touch* touch) {
  const vel::Vec2 location = convertTouchToNodeSpace(touch);
  const float middle = 384.0f * scaleFactorx;
  // Closes the arrows and pictures at once and reopens them through is_TouchEnable after 1.5 s.
  auto lockTouches = [this] {
    touch_enabled = false;
    scheduleOnce([this](float dt) { is_TouchEnable(dt); }, kLockSeconds, "is_TouchEnable");
  };

  if (touch_enabled) {
    if (next_arrow->getBoundingBox().containsPoint(location) && next_arrow->getOpacity() == kActive &&
        touch_enabled) {
      kit::playEffect("click.mp3");
      // Needs no upper bound check: next is disabled on reaching 2 and previous on reaching 0, so
      // the index stays within 0 to 2.
      shown_index += 1;
      lockTouches();
      // From 0 to 1, spa leaves to the left and makeup arrives from the right. Next stays active,
      // as dress-up is still to come.
      if (shown_index == 1) {
        previous_arrow->setOpacity(kActive);
        slideTo(spa_picture, middle - kParkingDistance);
        slideTo(makeup_picture, middle);
      } else if (shown_index == 2) {
        previous_arrow->setOpacity(kActive);
        next_arrow->setOpacity(kDisabled);
        slideTo(makeup_picture, middle - kParkingDistance);
        slideTo(dressup_picture, middle);
      }
    }
    // touch_enabled is false after a next step, so one touch never steps both ways.
    if (previous_arrow->getBoundingBox().containsPoint(location) && previous_arrow->getOpacity() == kActive &&
        touch_enabled) {
      kit::playEffect("click.mp3");
      shown_index -= 1;
      lockTouches();
      // Back from 1 to 0, the slides of the first step are reversed and makeup returns to its
      // place on the right.
      if (shown_index == 0) {
        previous_arrow->setOpacity(kDisabled);
        next_arrow->setOpacity(kActive);
        slideTo(spa_picture, middle);
        slideTo(makeup_picture, middle + kParkingDistance);
      } else if (shown_index == 1) {
        // Back from 2 to 1, only next has to be reopened; previous is already active, since it is
        // disabled only at index 0.
        next_arrow->setOpacity(kActive);
        slideTo(makeup_picture, middle);
        slideTo(dressup_picture, middle + kParkingDistance);
      }
    }
  }

  struct Choice {
    vel::Sprite* picture;
    int level;
  };
  const Choice choices[3] = {
      {spa_picture, kLevelSpa}, {makeup_picture, kLevelMakeup}, {dressup_picture, kLevelDressup}};
  for (const Choice& choice : choices) {
    vel::Sprite* picture = choice.picture;
    // The lock matters here too: if an arrow lies over a picture, a touch on both takes the step
    // and does not also start the activity. A picture already chosen fails the opacity test.
    if (!picture->getBoundingBox().containsPoint(location) || picture->getOpacity() != kActive ||
        !touch_enabled)
      continue;
    // The burst sits at the picture's centre, at depth 150, above the menus at 50.
    auto* burst = vel::ParticleSystem::create("Dressup.plist");
    burst->setPosition(picture->getPosition());
    addChild(burst, 150);
    // Marked as chosen, so a second touch starts no second scene change.
    picture->setOpacity(kChosen);
    // Straight into the activity: LEVEL is neither read nor written here.
    kit::fadeTo(sceneForLevel(choice.level), 0.5f);
  }
  return true;
}

void Level_Screen::onTouchMoved(vel::Touch*) {}

void Level_Screen::onTouchEnded(vel::Touch*) {}
