// A replaced front screen is destroyed: nothing the screen set up (timers, listeners, actions)
// keeps it alive once the fade to the next scene is over.
#include <functional>
#include <string>

#include "FrontScreens.h"
#include "core/Transition.h"
#include "front/HelloWorld.h"
#include "front/Level_Screen.h"
#include "front/LoadingScreen.h"

namespace {

// Wraps any screen so that its destruction can be seen. Each T gives a class of its own with its
// own static flag, so one screen's end cannot be mistaken for another's.
template <class T>
struct Probe : T {
  static inline bool destroyed = false;
  ~Probe() override { destroyed = true; }
  static vel::Scene* createScene() {
    auto* scene = vel::Scene::create();
    scene->addChild(vel::create<Probe<T>>());
    return scene;
  }
};

TEST(FrontLifetime, EveryFrontScreenIsDestroyedWhenReplaced) {
  struct Case {
    const char* screen;
    std::function<vel::Scene*()> make;
    std::function<void(vel::HeadlessHost&)> leave;
    // A reference, not a copy: the table is built before any screen runs, and a copied bool would
    // stay false for good.
    const bool& destroyed;
  };
  const Case cases[] = {
      {"loading screen", &Probe<LoadingScreen>::createScene, [](vel::HeadlessHost& h) { h.advance(10.2f); },
       Probe<LoadingScreen>::destroyed},
      {"title", &Probe<HelloWorld>::createScene,
       [](vel::HeadlessHost& h) {
         h.advance(2.6f);
         h.tap(610, 436);
       },
       Probe<HelloWorld>::destroyed},
      {"selection", &Probe<Level_Screen>::createScene,
       [](vel::HeadlessHost& h) {
         h.step();
         h.tap(384, 400);
       },
       Probe<Level_Screen>::destroyed},
  };
  // The loading screen leaves by itself after its wait; the others need a tap. In each case the
  // fade must be running first, with the old screen still alive, before 1.1 s more ends it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    resetSharedState();
    vel::HeadlessHost host(frontConfig());
    ASSERT_TRUE(host.launch(std::make_unique<ScreenApp>(c.make)));
    c.leave(host);
    ASSERT_NE(vel::asTransition(host.runningScene()), nullptr);
    EXPECT_FALSE(c.destroyed);
    host.advance(1.1f);
    EXPECT_TRUE(c.destroyed);
  }
}

}  // namespace
