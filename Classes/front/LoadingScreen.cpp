#include "front/LoadingScreen.h"

#include <cstdio>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "common/SceneKit.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "state/Globals.h"
#include "state/Router.h"

vel::Scene* LoadingScreen::createScene() { return vel::Scene::createWithLayer<LoadingScreen>(); }

LoadingScreen* LoadingScreen::create() { return vel::create<LoadingScreen>(); }

bool LoadingScreen::init() {
  if (!vel::Layer::init()) return false;

  percent = 0;
  const vel::Size visible = kit::visibleSize();
  vel::log("%3.0f", visible.width);
  const kit::Scale scale = kit::scaleFor(visible);
  scaleFactorx = scale.x;
  scaleFactory = scale.y;

  // Both the backdrop and the portrait sit at the centre of the visible area itself.
  const vel::Vec2 centre(visible.width / 2, visible.height / 2);
  background = kit::addSpriteAt(this, "ms_bg.jpg", scale, centre);
  portrait = kit::addSpriteAt(this, "loading_portrait.png", scale, centre);

  // The dots appear one after another and vanish together, every 1.5 s. They are hidden before
  // the first step, so the very first frame shows none.
  const float dot_x[3] = {568.0f, 588.0f, 610.0f};
  const float show_after[3] = {0.5f, 0.8f, 1.0f};
  const float hide_after[3] = {1.0f, 0.7f, 0.5f};
  for (int i = 0; i < 3; ++i) {
    dots[i] = kit::addSprite(this, "Loadinddot.png", scale, dot_x[i], 615.0f);
    dots[i]->setVisible(false);
    dots[i]->runAction(vel::RepeatForever::create(
        vel::Sequence::create(vel::DelayTime::create(show_after[i]), vel::Show::create(),
                              vel::DelayTime::create(hide_after[i]), vel::Hide::create())));
  }

  char text[32];
  std::snprintf(text, sizeof text, "%d  %%", percent);
  label = vel::Label::createWithTTF(text, "fonts/arial.ttf", 30, vel::Size(), vel::TextHAlignment::Left,
                                    vel::TextVAlignment::Top);
  label->setPosition(scale.at(392.0f, 540.0f));
  addChild(label, 0);

  bar_frame = kit::addSprite(this, "Loadindbar_1.png", scale, 392.0f, 455.0f);

  // Grows from its left edge and keeps its full height.
  bar = vel::ProgressTimer::create(vel::Sprite::create("Loadindbar_2.png"));
  bar->setType(vel::ProgressTimer::Type::Bar);
  bar->setScale(scaleFactorx, scaleFactory);
  bar->setMidpoint(vel::Vec2(0, 0));
  bar->setBarChangeRate(vel::Vec2(1, 0));
  bar->setPercentage(0);
  bar->setPosition(scale.at(396.0f, 455.0f));
  addChild(bar, 0);

  schedule([this](float dt) { loadingProcess(dt); }, 0.1f, "loadingProcess");

  // Claims and swallows every touch, so nothing under the loading screen reacts.
  kit::listenToTouches(this, true);
  return true;
}

void LoadingScreen::loadingProcess(float) {
  // The label shows the value before the step, so it never reads 100: the tick after the bar
  // fills is the one that leaves.
  if (bar->getPercentage() >= 100.0f) {
    unschedule("loadingProcess");
    scheduleOnce([this](float dt) { replaceScreen(dt); }, 0, "replaceScreen");
    return;
  }
  percent = static_cast<int>(bar->getPercentage());
  char text[32];
  std::snprintf(text, sizeof text, "%d %%", percent);
  label->setString(text);
  bar->setPercentage(bar->getPercentage() + 1);
}

void LoadingScreen::replaceScreen(float) {
  vel::Scene* next = sceneForLevel(LEVEL);
  if (!next) {
    vel::logError("LoadingScreen: the scene for LEVEL %d could not be built", LEVEL);
    return;
  }
  kit::fadeTo(next, 1.0f);
}

bool LoadingScreen::onTouchBegan(vel::Touch*) { return true; }

void LoadingScreen::onTouchMoved(vel::Touch* touch) {
  const vel::Vec2 location = touch->getLocation();
  vel::log("%3.0f %3.0f", location.x, location.y);
}

void LoadingScreen::onTouchEnded(vel::Touch*) {}
