// Start-up and the app's life: the surface, the design area on any screen, the
// first scene, and going to the background and back.
#include <string>
#include <vector>

#include "FrontScreens.h"
#include "app/GameApplication.h"
#include "front/HelloWorld.h"
#include "front/LoadingScreen.h"

namespace {

class GameApplicationTest : public FrontScreenTest {};

TEST_F(GameApplicationTest, LaunchFixesTheDesignAreaAndRunsTheLoadingScreenFirst) {
  vel::Director::getInstance()->setDisplayStats(true);
  vel::View::setSurfaceAttributes({5, 6, 5, 0, 16, 0});  // what the game asks for must replace this
  ASSERT_TRUE(host->launch(std::make_unique<GameApplication>()));

  const vel::SurfaceAttributes& surface = vel::View::getSurfaceAttributes();
  EXPECT_EQ(std::vector<int>(
                {surface.red, surface.green, surface.blue, surface.alpha, surface.depth, surface.stencil}),
            std::vector<int>({8, 8, 8, 8, 24, 8}));
  auto* director = vel::Director::getInstance();
  ASSERT_NE(director->getView(), nullptr);
  EXPECT_NE(director->getView()->getName(),
            "extra");  // the host's view is used as it is
  EXPECT_EQ(director->getView()->getDesignResolutionSize(), vel::Size(768, 1024));
  EXPECT_EQ(director->getView()->getResolutionPolicy(), vel::ResolutionPolicy::ShowAll);
  EXPECT_FALSE(director->isDisplayStats());
  EXPECT_NE(host->layer<LoadingScreen>(), nullptr);
  EXPECT_TRUE(host->audio().calls().empty());
  EXPECT_TRUE(host->bridge().calls().empty());

  // LEVEL is 0 at load, so the first loading screen leads to the title.
  host->advance(10.2f + 1.05f);
  EXPECT_NE(host->layer<HelloWorld>(), nullptr);
}

TEST_F(GameApplicationTest, MakesTheExtraViewWhenThereIsNone) {
  auto* director = vel::Director::getInstance();
  director->setView(nullptr);
  GameApplication app;
  EXPECT_TRUE(app.applicationDidFinishLaunching());
  ASSERT_NE(director->getView(), nullptr);
  EXPECT_EQ(director->getView()->getName(), "extra");
  EXPECT_EQ(director->getVisibleSize(), vel::Size(768, 1024));
  EXPECT_NE(dynamic_cast<LoadingScreen*>(director->getRunningScene()->getChildren().front().get()), nullptr);
}

TEST(GameApplicationScreens, EveryScreenShapeShowsTheWholeDesignArea) {
  struct Screen {
    float width, height;
    vel::Rect viewport;  // where the design area lands, pixels, y down
  };
  const Screen screens[] = {
      {768, 1024, {0, 0, 768, 1024}},
      {1080, 1920, {0, 240, 1080, 1440}},  // taller: bars above and below
      {2048, 1536, {448, 0, 1152, 1536}},  // wider: bars left and right
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(std::to_string(int(s.width)) + " x " + std::to_string(int(s.height)));
    resetSharedState();
    vel::HeadlessConfig config = frontConfig();
    config.frameSize = vel::Size(s.width, s.height);
    vel::HeadlessHost host(config);
    ASSERT_TRUE(host.launch(std::make_unique<GameApplication>()));
    auto* view = vel::Director::getInstance()->getView();
    EXPECT_EQ(view->getVisibleSize(), vel::Size(768, 1024));
    EXPECT_EQ(view->getViewportRect(), s.viewport);
    auto* screen = host.layer<LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->scaleFactorx, 1.0f);
    EXPECT_FLOAT_EQ(screen->scaleFactory, 1.0f);
    EXPECT_EQ(screen->background->getPosition(), vel::Vec2(384, 512));
  }
}

TEST_F(GameApplicationTest, BackgroundPausesTheMusicAndStopsEffectsAndForegroundResumesTheMusic) {
  ASSERT_TRUE(host->launch(std::make_unique<GameApplication>()));
  host->advance(10.2f + 1.05f + 2.6f);
  ASSERT_NE(host->layer<HelloWorld>(), nullptr);
  host->tap(697, 56);  // sound off
  ASSERT_EQ(MUSIC, 1);
  host->audio().clear();

  host->background();
  EXPECT_FALSE(vel::Director::getInstance()->isAnimating());
  host->foreground();
  EXPECT_TRUE(vel::Director::getInstance()->isAnimating());

  std::vector<std::string> calls;
  for (const auto& call : host->audio().calls()) calls.push_back(call.name);
  // The music pauses and resumes, every effect (a tool's loop) stops, and the
  // sound switch is left as it was.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"pauseBackgroundMusic", "stopAllEffects", "resumeBackgroundMusic"}));
  EXPECT_FLOAT_EQ(host->audio().getBackgroundMusicVolume(), 0.0f);
  EXPECT_EQ(MUSIC, 1);
}

}  // namespace
