// Who else hears a touch: the loading screen keeps every touch to itself, while the title and
// the selection screen claim theirs and let it go on to whatever lies under them.
#include <functional>
#include <string>

#include "FrontScreens.h"
#include "front/HelloWorld.h"
#include "front/Level_Screen.h"
#include "front/LoadingScreen.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"

namespace {

TEST(FrontTouch, OnlyTheLoadingScreenSwallowsItsTouches) {
  struct Case {
    const char* screen;
    std::function<vel::Scene*()> make;
    bool swallows;
  };
  const Case cases[] = {
      {"loading screen", &LoadingScreen::createScene, true},
      {"title", &HelloWorld::createScene, false},
      {"selection", &Level_Screen::createScene, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    resetSharedState();
    vel::HeadlessHost host(frontConfig());
    ASSERT_TRUE(host.launch(std::make_unique<ScreenApp>(c.make)));
    host.step();
    vel::Scene* scene = host.runningScene();

    // A node drawn under the screen, so its listener is asked after the screen's.
    int heard = 0;
    auto* under = vel::Node::create();
    scene->addChild(under, -1);
    auto* listener = vel::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&heard](vel::Touch*) {
      ++heard;
      return true;
    };
    under->addTouchListener(listener);

    host.tap(384, 960);  // on no button of any of the three
    EXPECT_EQ(heard, c.swallows ? 0 : 1);
    EXPECT_EQ(host.runningScene(), scene);
  }
}

}  // namespace
