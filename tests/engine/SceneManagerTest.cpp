#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "core/Transition.h"
#include "input/EventDispatcher.h"
#include "render/TextureCache.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

namespace vel::test {
namespace {

using SceneManagerTest = EngineTest;

// Counts like the loading screen: a tick every 0.1 s, and after 101 ticks a one-shot with delay 0.
class Countdown : public Layer {
 public:
  std::function<void()> onLeave;
  int ticks = 0;
  bool init() override {
    Layer::init();
    schedule([this](float) { tick(); }, 0.1f, "count");
    return true;
  }
  void tick() {
    if (++ticks < 101) return;
    unschedule("count");
    scheduleOnce([this](float) { onLeave(); }, 0, "leave");
  }
};

Scene* countdownScene(std::function<void()> onLeave) {
  Scene* s = Scene::create();
  auto* layer = vel::create<Countdown>();
  layer->onLeave = std::move(onLeave);
  s->addChild(layer);
  return s;
}

TEST_F(SceneManagerTest, ReplacedSceneStartsAtTheEndOfTheStepSoItsTimersCountFromTheNext) {
  // Handed over between steps (t = 0) and from inside step 1: both leave 607 steps later.
  for (bool fromInsideAStep : {false, true}) {
    SCOPED_TRACE(fromInsideAStep ? "handed over in step 1" : "handed over at t = 0");
    director()->reset();
    View* view = View::create("test");
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::ShowAll);
    director()->setView(view);
    director()->runWithScene(Scene::create());
    int step = 0, leftAt = -1;
    auto handOver = [&] {
      director()->replaceScene(TransitionFade::create(1, countdownScene([&] { leftAt = step; })));
    };
    if (fromInsideAStep) {
      director()->getRunningScene()->scheduleOnce([&](float) { handOver(); }, 0, "go");
    } else {
      handOver();
    }
    for (step = 1; step <= 700 && leftAt < 0; ++step) steps(1);
    EXPECT_EQ(leftAt, fromInsideAStep ? 608 : 607);
  }
}

TEST_F(SceneManagerTest, RunWithSceneIsRunningAtOnce) {
  director()->reset();
  Scene* s = Scene::create();
  director()->runWithScene(s);
  EXPECT_TRUE(s->isRunning());
  EXPECT_EQ(director()->getRunningScene(), s);
}

TEST_F(SceneManagerTest, FadeReplacesTheSceneAndDestroysTheOldOneWhenItEnds) {
  int64_t before = Ref::liveCount();
  // The old scene holds a sprite with one extra reference it gives up in its destructor.
  struct Holder : public Layer {
    Sprite* brush = nullptr;
    ~Holder() override {
      if (brush) brush->release();
    }
  };
  Scene* old = Scene::create();
  auto* holder = vel::create<Holder>();
  holder->brush = retained(Sprite::create());
  holder->addChild(holder->brush);
  old->addChild(holder);
  director()->replaceScene(old);
  steps(1);
  ASSERT_EQ(director()->getRunningScene(), old);
  EXPECT_EQ(old->getReferenceCount(), 1u);

  Scene* next = Scene::create();
  director()->replaceScene(TransitionFade::create(0.5f, next));
  steps(1);
  EXPECT_TRUE(director()->isInTransition());
  EXPECT_TRUE(old->isRunning() && next->isRunning());  // both run during the fade
  steps(29);
  EXPECT_EQ(director()->getRunningScene(), next);
  // The first scene went for `old`; `old` with its layer and sprite, and the fade, are gone too.
  EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(SceneManagerTest, FadeCurtainThickensToItsColourAtHalfTimeAndClearsByTheEnd) {
  director()->replaceScene(TransitionFade::create(1, Scene::create(), {255, 0, 0}));
  auto red = [&] { return int(director()->render().at(10, 10).r); };
  EXPECT_EQ(red(), 0);  // handed over, not yet running
  steps(15);
  EXPECT_NEAR(red(), 128, 1);
  steps(15);
  EXPECT_EQ(red(), 255);
  steps(15);
  EXPECT_NEAR(red(), 128, 1);
  steps(15);
  EXPECT_FALSE(director()->isInTransition());
  EXPECT_EQ(red(), 0);
}

TEST_F(SceneManagerTest, NoTouchReachesAnySceneDuringTheFade) {
  Scene* next = Scene::create();
  int began = 0;
  for (Scene* s : {scene, next}) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*) { return ++began, true; };
    s->addTouchListener(l);
  }
  director()->replaceScene(TransitionFade::create(1, next));
  steps(1);
  touch(TouchPhase::Began, 10, 10);
  touch(TouchPhase::Ended, 10, 10);
  EXPECT_EQ(began, 0);
  steps(60);
  touch(TouchPhase::Began, 10, 10);
  EXPECT_EQ(began, 1);
}

TEST_F(SceneManagerTest, StoppedAnimationKeepsTheLastFrame) {
  Sprite* s = Sprite::create();
  scene->addChild(s);
  const Image& first = director()->render();
  ASSERT_EQ(first.width, 768);
  ASSERT_EQ(first.height, 1024);
  EXPECT_EQ(first.at(0, 0), (Color4B{0, 0, 0, 255}));
  Image copy = first;
  director()->stopAnimation();
  int calls = 0;
  scene->schedule([&](float) { ++calls; }, 0, "t");
  steps(10);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(director()->render().pixels, copy.pixels);
  EXPECT_EQ(director()->getTotalFrames(), 0u);
}

TEST_F(SceneManagerTest, WindowAndVisibleSizeFollowTheDesignResolution) {
  director()->reset();
  EXPECT_EQ(director()->getWinSize(), Size());  // no view yet: the engine knows no size of its own
  View* view = View::createWithFrameSize("wide", {1280, 720});
  director()->setView(view);
  EXPECT_EQ(director()->getWinSize(), Size(1280, 720));
  view->setDesignResolutionSize(768, 1024, 2);
  EXPECT_EQ(director()->getWinSize(), Size(768, 1024));
  EXPECT_EQ(director()->getVisibleSize(), Size(768, 1024));
}

TEST_F(SceneManagerTest, SceneObserverHearsOfTheSceneInsideATransition) {
  std::vector<Scene*> seen;
  director()->setSceneObserver([&](Scene* s) { seen.push_back(s); });
  Scene* next = Scene::create();
  director()->replaceScene(TransitionFade::create(1, next));
  EXPECT_EQ(seen, std::vector<Scene*>{next});
}

// A game screen with what game screens hold: a touch listener, a menu, a pending lock timer, a
// repeating timer and actions for ever; it leaves through `leave`, called from the place named.
class Busy : public Layer {
 public:
  enum class From { MenuItem, Listener, Timer, CallBack };
  static int lockClears;
  From from = From::Timer;
  std::function<void()> leave;
  bool init() override {
    Layer::init();
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch*) {
      if (from == From::Listener) leave();
      return true;
    };
    addTouchListener(l);
    auto* item = MenuItemImage::create("b.png", "b.png", [this](Ref*) { leave(); });
    item->setPosition(100, 100);
    addChild(Menu::create(item));
    scheduleOnce([](float) { ++lockClears; }, 2, "lock");
    schedule([](float) {}, 0.1f, "tick");
    Sprite* s = Sprite::create();
    addChild(s);
    s->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), Show::create())));
    if (from == From::Timer) scheduleOnce([this](float) { leave(); }, 0.5f, "go");
    if (from == From::CallBack)
      runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { leave(); })));
    return true;
  }
};
int Busy::lockClears = 0;

TEST_F(SceneManagerTest, SceneLeftFromItsOwnCallbackIsDestroyedWithEverythingItHeld) {
  TextureCache::getInstance()->placeholder();  // the cache keeps it for good; not the scene's
  for (Busy::From from :
       {Busy::From::MenuItem, Busy::From::Listener, Busy::From::Timer, Busy::From::CallBack}) {
    for (bool fade : {false, true}) {
      SCOPED_TRACE(testing::Message() << "from " << int(from) << (fade ? " with a fade" : " directly"));
      director()->replaceScene(Scene::create());
      steps(2);
      int64_t before = Ref::liveCount();
      size_t listenersBefore = director()->getEventDispatcher()->listenerCount();
      Busy::lockClears = 0;
      Scene* s = Scene::create();
      auto* layer = new Busy();
      layer->from = from;
      layer->leave = [fade] {
        Scene* next = Scene::create();
        director()->replaceScene(fade ? static_cast<Scene*>(TransitionFade::create(0.2f, next)) : next);
      };
      layer->init();
      layer->autorelease();
      s->addChild(layer);
      director()->replaceScene(s);
      steps(1);
      touch(TouchPhase::Began, 100, 100);
      touch(TouchPhase::Ended, 100, 100);
      steps(60);
      EXPECT_FALSE(director()->isInTransition());
      // The next scene took the place of the empty one: the same count of objects and listeners.
      EXPECT_EQ(Ref::liveCount(), before);
      EXPECT_EQ(director()->getEventDispatcher()->listenerCount(), listenersBefore);
      steps(120);
      EXPECT_EQ(Busy::lockClears, 0);  // the lock timer went with its screen
    }
  }
}

}  // namespace
}  // namespace vel::test
