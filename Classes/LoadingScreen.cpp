/*
 * Shows a loading screen whose bar is driven by a timer, then moves to the scene that LEVEL names.
 * init builds the picture, the dots, the label and the bar and starts loadingProcess, which adds
 * one percent per tick; no real loading is measured. When the bar is full, loadingProcess stops
 * itself and schedules replaceScreen, which builds the next scene and fades to it. LEVEL is read
 * only at that point, so the value at the end of the wait counts.
 */
#include "LoadingScreen.h"

#include <cstdio>

#include "DressupView.h"
#include "Globals.h"
#include "HelloWorld.h"
#include "Level_Screen.h"
#include "MakeUp_Girl.h"
#include "Spa_Girl.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Transition.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

vel::Scene* LoadingScreen::createScene() { return vel::Scene::createWithLayer<LoadingScreen>(); }

LoadingScreen* LoadingScreen::create() { return vel::createNode<LoadingScreen>(); }

bool LoadingScreen::init() {
  if (!vel::Layer::init()) return false;

  percent = 0;
  const vel::Size visible = vel::Director::getInstance()->getVisibleSize();
  vel::log("%3.0f", visible.width);
  scaleFactorx = visible.width / 768.0f;
  scaleFactory = visible.height / 1024.0f;

  // Both the backdrop and the portrait sit at the centre of the visible area itself.
  background = vel::Sprite::create("ms_bg.jpg");
  background->setScale(scaleFactorx, scaleFactory);
  background->setPosition(visible.width / 2, visible.height / 2);
  addChild(background, 0);

  portrait = vel::Sprite::create("loading_portrait.png");
  portrait->setScale(scaleFactorx, scaleFactory);
  portrait->setPosition(visible.width / 2, visible.height / 2);
  addChild(portrait, 0);

  // The dots appear one after another and vanish together, every 1.5 s.
  const float dot_x[3] = {568.0f, 588.0f, 610.0f};
  // Each pair of waits adds up to 1.5 s (0.5 + 1.0, 0.8 + 0.7, 1.0 + 0.5), which keeps the three
  // separate loops in step. Change one wait and its partner has to change too, or the dots drift
  // apart.
  const float show_after[3] = {0.5f, 0.8f, 1.0f};
  const float hide_after[3] = {1.0f, 0.7f, 0.5f};
  for (int i = 0; i < 3; ++i) {
    dots[i] = vel::Sprite::create("Loadinddot.png");
    dots[i]->setScale(scaleFactorx, scaleFactory);
    // Hides the dot before its loop starts; otherwise all three would show during the first wait.
    dots[i]->runAction(vel::Hide::create());
    dots[i]->setPosition(dot_x[i] * scaleFactorx, 615.0f * scaleFactory);
    addChild(dots[i], 0);
    dots[i]->runAction(vel::RepeatForever::create(
        vel::Sequence::create(vel::DelayTime::create(show_after[i]), vel::Show::create(),
                              vel::DelayTime::create(hide_after[i]), vel::Hide::create(), nullptr)));
  }

  // The text is at most a three-digit number, two spaces and a percent sign, well within 32 bytes;
  // snprintf cuts off anything longer.
  char text[32];
  std::snprintf(text, sizeof text, "%d  %%", percent);
  label = vel::Label::createWithTTF(text, "fonts/arial.ttf", 30, vel::Size(), vel::TextHAlignment::Left,
                                    vel::TextVAlignment::Top);
  label->setPosition(392.0f * scaleFactorx, 540.0f * scaleFactory);
  addChild(label, 0);

  bar_frame = vel::Sprite::create("Loadindbar_1.png");
  bar_frame->setScale(scaleFactorx, scaleFactory);
  bar_frame->setPosition(392.0f * scaleFactorx, 455.0f * scaleFactory);
  addChild(bar_frame, 0);

  // Grows from its left edge and keeps its full height.
  bar = vel::ProgressTimer::create(vel::Sprite::create("Loadindbar_2.png"));
  bar->setType(vel::ProgressTimer::Type::Bar);
  bar->setScale(scaleFactorx, scaleFactory);
  bar->setMidpoint(vel::Vec2(0, 0));
  bar->setBarChangeRate(vel::Vec2(1, 0));
  bar->setPercentage(0);
  bar->setPosition(396.0f * scaleFactorx, 455.0f * scaleFactory);
  addChild(bar, 0);

  // One percent every 0.1 s: 100 ticks fill the bar in about 10 s, and the next tick leaves. The
  // key is the name loadingProcess uses to stop this timer.
  schedule([this](float dt) { loadingProcess(dt); }, 0.1f, "loadingProcess");

  // Claims and swallows every touch, so nothing under the loading screen reacts.
  auto* listener = vel::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](vel::Touch* touch) { return onTouchBegan(touch); };
  listener->onTouchMoved = [this](vel::Touch* touch) { onTouchMoved(touch); };
  listener->onTouchEnded = [this](vel::Touch* touch) { onTouchEnded(touch); };
  vel::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void LoadingScreen::loadingProcess(float) {
  // The label shows the value before the step, so it never reads 100: the tick after the bar
  // fills is the one that leaves.
  if (bar->getPercentage() >= 100.0f) {
    // Stops the repeating timer first, so no later tick can ask for a second scene change. The
    // change itself is left to a one-shot timer with no delay instead of being made inside this
    // callback.
    unschedule("loadingProcess");
    scheduleOnce([this](float dt) { replaceScreen(dt); }, 0, "replaceScreen");
    return;
  }
  // The label is set from the value before the step: at 42 it reads "42 %" and the bar then moves
  // to 43.
  percent = static_cast<int>(bar->getPercentage());
  char text[32];
  std::snprintf(text, sizeof text, "%d %%", percent);
  label->setString(text);
  bar->setPercentage(bar->getPercentage() + 1);
}

void LoadingScreen::replaceScreen(float) {
  vel::Scene* next = nullptr;
  // The play button stores 1, which leads to the selection screen; 0, the value at start, leads to
  // the title. Any value outside 0 to 3 ends at the dress-up.
  switch (LEVEL) {
    case 0:
      next = HelloWorld::createScene();
      break;
    case 1:
      next = Level_Screen::createScene();
      break;
    case 2:
      next = Spa_Girl::createScene();
      break;
    case 3:
      next = MakeUp_Girl::createScene();
      break;
    default:
      next = DressupView::createScene();
      break;
  }
  // Without a scene there is nothing to fade to. The repeating timer has already stopped, so the
  // loading screen stays up with its bar full and the log holds the LEVEL that failed.
  if (!next) {
    vel::logError("LoadingScreen: the scene for LEVEL %d could not be built", LEVEL);
    return;
  }
  vel::Director::getInstance()->replaceScene(vel::TransitionFade::create(1.0f, next));
}

// Only a claimed touch is swallowed, so this has to return true for the listener to block what
// lies below.
bool LoadingScreen::onTouchBegan(vel::Touch*) { return true; }

void LoadingScreen::onTouchMoved(vel::Touch* touch) {
  const vel::Vec2 location = touch->getLocation();
  vel::log("%3.0f %3.0f", location.x, location.y);
}

void LoadingScreen::onTouchEnded(vel::Touch*) {}
