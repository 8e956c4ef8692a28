// The loading screen: its count, its routes out, its touches, and pausing with
// the app.
#include <functional>
#include <string>
#include <vector>

#include "FrontScreens.h"
#include "app/GameApplication.h"
#include "core/Transition.h"
#include "dressup/DressupView.h"
#include "front/HelloWorld.h"
#include "front/Level_Screen.h"
#include "front/LoadingScreen.h"
#include "makeup/MakeUp_Girl.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "spa/Spa_Girl.h"

namespace {

// Runs the loading screen on a simulated clock. A tick every 0.1 s moves the number, its label and
// the bar together, and after the last one the screen fades to the scene that LEVEL selects, while
// the dots follow a cycle of their own. Fixture tests mostly start the screen alone; the
// background test launches the whole application instead. The route test does without the fixture,
// because it builds a new host for each LEVEL.
class LoadingScreenTest : public FrontScreenTest {};

TEST_F(LoadingScreenTest, CountsZeroToNinetyNineAndLeavesOnTheHundredAndFirstTick) {
  LoadingScreen* screen = start<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  vel::Scene* loading = host->runningScene();

  std::vector<std::string> shown;
  while (host->runningScene() == loading && host->now() < 20.0) {
    const std::string text = screen->label->getString();
    // Only changes are kept, so a number that stays up for several steps counts once, and a
    // skipped one would be missed in the comparison.
    if (shown.empty() || shown.back() != text) shown.push_back(text);
    host->step();
  }

  // The text before the first tick has two spaces and the counted ones have one, so 0 appears
  // twice: 101 entries in all.
  std::vector<std::string> expected = {"0  %"};
  for (int i = 0; i <= 99; ++i) expected.push_back(std::to_string(i) + " %");
  EXPECT_EQ(shown, expected);
  // The first tick shows 0, so the hundredth shows 99; the next one leads out instead of showing
  // 100.
  EXPECT_EQ(screen->percent, 99);
  EXPECT_FLOAT_EQ(screen->bar->getPercentage(), 100.0f);
  // 101 ticks of 0.1 s, then the leaving callback on the next step.
  EXPECT_NEAR(host->now(), 10.1, 0.05);

  auto* fade = vel::asTransition(host->runningScene());
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
  host->advance(1.05f);
  EXPECT_NE(host->layer<HelloWorld>(), nullptr);
  EXPECT_EQ(vel::asTransition(host->runningScene()), nullptr);
}

TEST(LoadingRoutes, LevelNamesTheNextScene) {
  using Check = std::function<bool(vel::HeadlessHost&)>;
  struct Route {
    int level;
    const char* scene;
    Check reached;
  };
  // 5 and -1 stand for values with no route of their own: they end at the dress-up, as 4 does.
  const Route routes[] = {
      {0, "title", [](vel::HeadlessHost& h) { return h.layer<HelloWorld>() != nullptr; }},
      {1, "selection", [](vel::HeadlessHost& h) { return h.layer<Level_Screen>() != nullptr; }},
      {2, "spa", [](vel::HeadlessHost& h) { return h.layer<Spa_Girl>() != nullptr; }},
      {3, "makeup", [](vel::HeadlessHost& h) { return h.layer<MakeUp_Girl>() != nullptr; }},
      {4, "dress-up", [](vel::HeadlessHost& h) { return h.layer<DressupView>() != nullptr; }},
      {5, "dress-up", [](vel::HeadlessHost& h) { return h.layer<DressupView>() != nullptr; }},
      {-1, "dress-up", [](vel::HeadlessHost& h) { return h.layer<DressupView>() != nullptr; }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(std::string("LEVEL ") + std::to_string(route.level) + " -> " + route.scene);
    resetSharedState();
    LEVEL = route.level;
    vel::HeadlessHost host(frontConfig());
    ASSERT_TRUE(host.launch(std::make_unique<ScreenApp>(&LoadingScreen::createScene)));
    // 10.0 s is just short of the leaving at about 10.1 s and 10.2 s just past it, so the two
    // checks close in on the moment from both sides.
    host.advance(10.0f);
    EXPECT_NE(host.layer<LoadingScreen>(), nullptr);
    host.advance(0.2f);
    EXPECT_TRUE(host.runningScene() && vel::asTransition(host.runningScene()));
    host.advance(1.05f);
    EXPECT_TRUE(route.reached(host));
  }
}

TEST_F(LoadingScreenTest, LaysOutAtTheCentreOfTheVisibleArea) {
  LoadingScreen* screen = start<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_FLOAT_EQ(screen->scaleFactorx, 1.0f);
  EXPECT_FLOAT_EQ(screen->scaleFactory, 1.0f);
  ASSERT_FALSE(host->logLines().empty());
  EXPECT_EQ(host->logLines().front().text, "768");  // the width, no decimals

  // Added in this order, all at z 0.
  const std::vector<vel::RefPtr<vel::Node>> order = {screen->background, screen->portrait, screen->dots[0],
                                                     screen->dots[1],    screen->dots[2],  screen->label,
                                                     screen->bar_frame,  screen->bar};
  // With equal z the order of adding alone decides what covers what: the label lies over the
  // pictures and the bar over its frame.
  EXPECT_EQ(screen->getChildren(), order);
  struct Place {
    vel::Node* node;
    float x, y;
  };
  const Place places[] = {{screen->background, 384, 512}, {screen->portrait, 384, 512},
                          {screen->dots[0], 568, 615},    {screen->dots[1], 588, 615},
                          {screen->dots[2], 610, 615},    {screen->label, 392, 540},
                          {screen->bar_frame, 392, 455},  {screen->bar, 396, 455}};
  for (const Place& p : places) {
    EXPECT_FLOAT_EQ(p.node->getPosition().x, p.x);
    EXPECT_FLOAT_EQ(p.node->getPosition().y, p.y);
    EXPECT_EQ(p.node->getLocalZOrder(), 0);
  }
  EXPECT_FLOAT_EQ(screen->label->getScale(), 1.0f);
  EXPECT_FLOAT_EQ(screen->label->getFontSize(), 30.0f);
  EXPECT_EQ(screen->label->getFontFile(), "fonts/arial.ttf");
  EXPECT_EQ(screen->label->getDimensions(), vel::Size());
  EXPECT_EQ(screen->label->getHorizontalAlignment(), vel::TextHAlignment::Left);
  EXPECT_EQ(screen->label->getVerticalAlignment(), vel::TextVAlignment::Top);
  EXPECT_EQ(screen->bar->getType(), vel::ProgressTimer::Type::Bar);
  // A midpoint on the left edge and a change rate of 1 across and 0 upwards make the bar grow to
  // the right at full height.
  EXPECT_EQ(screen->bar->getMidpoint(), vel::Vec2(0, 0));
  EXPECT_EQ(screen->bar->getBarChangeRate(), vel::Vec2(1, 0));
  EXPECT_FLOAT_EQ(screen->bar->getPercentage(), 0.0f);
}

TEST_F(LoadingScreenTest, DotsAppearOneAfterAnotherAndVanishTogether) {
  LoadingScreen* screen = start<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  struct Moment {
    double at;
    bool first, second, third;
  };
  // Time 0 is the first frame drawn, before any step has run an action.
  const Moment moments[] = {
      {0.0, false, false, false}, {0.1, false, false, false}, {0.6, true, false, false},
      {0.9, true, true, false},   {1.1, true, true, true},    {1.6, false, false, false},
      {2.1, true, false, false},  {2.6, true, true, true},    {3.1, false, false, false}};
  // The cycle is 1.5 s long: 0.6 and 2.1 s show the first dot alone, 1.1 and 2.6 s all three, 1.6
  // and 3.1 s none.
  for (const Moment& m : moments) {
    host->advance(static_cast<float>(m.at - host->now()));
    SCOPED_TRACE("at " + std::to_string(m.at) + " s");
    EXPECT_EQ(screen->dots[0]->isVisible(), m.first);
    EXPECT_EQ(screen->dots[1]->isVisible(), m.second);
    EXPECT_EQ(screen->dots[2]->isVisible(), m.third);
  }
}

TEST_F(LoadingScreenTest, TouchesChangeNothingAndMovesAreLogged) {
  LoadingScreen* screen = start<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  host->advance(1.0f);
  const int before = screen->percent;
  host->down(100, 200);
  host->step();
  host->clearLog();
  host->move(7.4f, 249.6f);
  host->step();
  host->up(7.4f, 249.6f);
  host->step();
  // Each number rounded and padded to three places; the end writes nothing.
  ASSERT_EQ(host->logLines().size(), 1u);
  EXPECT_EQ(host->logLines()[0].text, "  7 250");
  EXPECT_EQ(host->layer<LoadingScreen>(), screen);
  EXPECT_LE(screen->percent - before, 1);
  EXPECT_TRUE(host->bridge().calls().empty());
  EXPECT_TRUE(host->audio().callsNamed("playEffect").empty());
}

TEST_F(LoadingScreenTest, BackgroundStopsTheBarAndForegroundResumesIt) {
  // Launches the whole application rather than the bare screen, so that its own handling of
  // background and foreground takes part.
  ASSERT_TRUE(host->launch(std::make_unique<GameApplication>()));
  LoadingScreen* screen = host->layer<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  host->advance(3.05f);
  const int reached = screen->percent;
  const float bar = screen->bar->getPercentage();
  const std::string label = screen->label->getString();
  // 30 ticks fit into 3.05 s and the first shows 0, hence 29.
  EXPECT_NEAR(reached, 29, 1);

  host->background();
  // About twice the whole count, so a tick that kept running could not go unnoticed.
  host->advance(20.0f);
  EXPECT_EQ(screen->percent, reached);
  EXPECT_FLOAT_EQ(screen->bar->getPercentage(), bar);
  EXPECT_EQ(screen->label->getString(), label);
  EXPECT_EQ(host->layer<LoadingScreen>(), screen);

  host->foreground();
  host->advance(1.0f);
  EXPECT_NEAR(screen->percent, reached + 10, 1);
  // The rest of the count still takes its own time: about 7 s more to the
  // title.
  host->advance(6.0f);
  EXPECT_NE(host->layer<LoadingScreen>(), nullptr);
  // 3.05 + 1.0 + 6.0 = 10.05 s of running time is just short of the leaving; 1.2 s more makes
  // 11.25 s, past the end of the one-second fade at about 11.1 s.
  host->advance(1.2f);
  EXPECT_NE(host->layer<HelloWorld>(), nullptr);

  // The title starts its music on arrival, so the list is filtered down to the pause and resume
  // calls, which must come once each and in that order.
  const auto calls = host->audio().calls();
  std::vector<std::string> lifecycle;
  for (const auto& call : calls)
    if (call.name == "pauseBackgroundMusic" || call.name == "resumeBackgroundMusic")
      lifecycle.push_back(call.name);
  EXPECT_EQ(lifecycle, (std::vector<std::string>{"pauseBackgroundMusic", "resumeBackgroundMusic"}));
}

}  // namespace
