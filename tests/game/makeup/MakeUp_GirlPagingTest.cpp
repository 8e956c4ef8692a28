// The tool panel and the buttons: the eleven pages both ways, the locks, the hints, the settings
// fan-out and sound, each route with its ad and LEVEL, and the tools never stranded by a second
// finger, a page turned mid-return or the app sent to the background mid-drag.
#include <algorithm>
#include <vector>

#include "MakeupScene.h"
#include "core/Director.h"
#include "front/LoadingScreen.h"
#include "scene/Menu.h"
#include "scene/ParticleSystem.h"

namespace {

using Tool = vel::Sprite* MakeUp_Girl::*;

// Each page's tools and the x they stand at while it shows.
struct PageTool {
  Tool tool;
  int page;
  float x;
};
const PageTool kPageTools[] = {
    {&MakeUp_Girl::blusher_box, 0, 370},   {&MakeUp_Girl::blusher_tool, 0, 390},
    {&MakeUp_Girl::eyeshadow_box, 1, 370}, {&MakeUp_Girl::eyeshadow_tool, 1, 370},
    {&MakeUp_Girl::eyebrow_tool, 2, 360},  {&MakeUp_Girl::maskara_tube, 3, 360},
    {&MakeUp_Girl::maskara_wand, 3, 415},  {&MakeUp_Girl::lips_tool, 4, 380},
    {&MakeUp_Girl::eyeball_tool, 5, 380},  {&MakeUp_Girl::bindi_box, 6, 380},
    {&MakeUp_Girl::nath_box, 7, 380},      {&MakeUp_Girl::earring_tool, 8, 380},
    {&MakeUp_Girl::neckless_box, 9, 380},  {&MakeUp_Girl::zoomer_icon, 10, 380},
};

std::vector<GridView*> allGrids(const MakeUp_Girl& s) {
  return {s.eyeball_grid, s.eyebrow_grid, s.eyeshadow_grid, s.maskara_grid,  s.earring_grid, s.blush_grid,
          s.lips_grid,    s.bindi_grid,   s.nath_grid,      s.neckless_grid, s.zoomer_grid};
}

class MakeupPanelTest : public MakeupTest {
 protected:
  int hints() const {
    int n = 0;
    for (vel::Node* child : scene->getChildren())
      n += child->getLocalZOrder() == 25 && dynamic_cast<vel::ParticleSystem*>(child) != nullptr;
    return n;
  }
  void tapMenu(const vel::Menu* menu) { host->tap(menu->getPositionX(), menu->getPositionY()); }
  void openFanOut() {
    tapNode(scene->setting_btn);
    host->advance(1.1f);
  }
};

TEST_F(MakeupPanelTest, PagingBothWaysSlidesEachPageInAndTheOthersAside) {
  auto expectPlaces = [&](bool goingBack) {
    for (const PageTool& t : kPageTools) {
      float x = t.page == scene->page ? t.x : t.page < scene->page ? -200.f : 1000.f;
      if (goingBack && t.page == 5 && scene->page == 5) x = 350;
      EXPECT_FLOAT_EQ((scene->*t.tool)->getPositionX(), x)
          << "tool of page " << t.page << " on page " << scene->page;
    }
  };
  // A grid brought in is sent away again by the next arrow tap, with the side panel.
  pick(scene->blusher_box);
  EXPECT_FLOAT_EQ(scene->blush_grid->getPositionX(), 665);
  for (int p = 1; p <= 10; ++p) {
    host->clearLog();
    host->audio().clear();
    tapNode(scene->next_arrow);
    host->advance(kPastSlides);
    SCOPED_TRACE(p);
    ASSERT_EQ(scene->page, p);
    EXPECT_TRUE(host->logContains("scroll===" + std::to_string(p)));
    EXPECT_EQ(effectsPlayed("Button.mp3"), 1);
    EXPECT_EQ(scene->prev_arrow->getOpacity(), 255);
    EXPECT_EQ(scene->next_arrow->getOpacity(), p == 10 ? 200 : 255);
    EXPECT_FLOAT_EQ(scene->next_btn->getScale(), p == 10 ? 1.f : 0.f);
    EXPECT_FLOAT_EQ(scene->side_panel->getPositionX(), 1000);
    for (GridView* grid : allGrids(*scene)) EXPECT_FLOAT_EQ(grid->getPositionX(), 1000);
    expectPlaces(false);
  }
  // The dimmed next arrow takes no tap: the page stays 10.
  tapNode(scene->next_arrow);
  host->advance(kPastSlides);
  EXPECT_EQ(scene->page, 10);
  for (int p = 9; p >= 0; --p) {
    host->clearLog();
    tapNode(scene->prev_arrow);
    // Coming back onto page 1 takes 1.0 s; every other page slides in over 1.5 s.
    host->advance(1.05f);
    if (p == 1) {
      EXPECT_FLOAT_EQ(scene->eyeshadow_box->getPositionX(), 370);
    }
    if (p == 2) {
      EXPECT_NE(scene->eyebrow_tool->getPositionX(), 360.f);
    }
    host->advance(kPastSlides - 1.05f);
    SCOPED_TRACE(p);
    ASSERT_EQ(scene->page, p);
    EXPECT_TRUE(host->logContains("scroll==" + std::to_string(p)));
    EXPECT_EQ(scene->prev_arrow->getOpacity(), p == 0 ? 200 : 255);
    EXPECT_EQ(scene->next_arrow->getOpacity(), 255);
    // Once grown, the next button stays.
    EXPECT_FLOAT_EQ(scene->next_btn->getScale(), 1.f);
    expectPlaces(true);
  }
  tapNode(scene->prev_arrow);
  host->advance(kPastSlides);
  EXPECT_EQ(scene->page, 0);
}

TEST_F(MakeupPanelTest, AnyTouchHoldsTheArrowsAndToolsFor1Point2Seconds) {
  host->tap(500, 400);  // the face: no control, but the locks start
  host->advance(1.0f);
  tapNode(scene->next_arrow);
  host->advance(0.1f);
  EXPECT_EQ(scene->page, 0);
  host->advance(1.3f);
  tapNode(scene->next_arrow);
  host->advance(0.1f);
  EXPECT_EQ(scene->page, 1);
  host->advance(kPastSlides);
  host->tap(500, 400);
  host->advance(0.5f);
  tapNode(scene->eyeshadow_box);
  host->advance(1.0f);
  EXPECT_FLOAT_EQ(scene->eyeshadow_grid->getPositionX(), 1000);  // sent away by the page turn only
  host->advance(0.3f);
  tapNode(scene->eyeshadow_box);
  host->advance(1.1f);
  EXPECT_FLOAT_EQ(scene->eyeshadow_grid->getPositionX(), 670);
}

TEST_F(MakeupPanelTest, APickOpensItsGridSendsTheOthersAwayAndHintsOncePerEntry) {
  pick(scene->blusher_box);
  EXPECT_EQ(hints(), 2);
  EXPECT_EQ(scene->hint_shown[1], 1);
  EXPECT_FLOAT_EQ(scene->hint_left->getPositionX(), 280);
  EXPECT_FLOAT_EQ(scene->hint_left->getPositionY(), 475);
  EXPECT_FLOAT_EQ(scene->hint_right->getPositionX(), 512);
  pick(scene->blusher_tool);  // the same entry: no second hint
  EXPECT_EQ(hints(), 2);
  pageTo(9);
  pick(scene->neckless_box);
  EXPECT_EQ(hints(), 3);
  EXPECT_FLOAT_EQ(scene->hint_spot->getPositionY(), 265);
  EXPECT_FLOAT_EQ(scene->neckless_grid->getPositionX(), 660);
  for (GridView* grid : allGrids(*scene))
    EXPECT_FLOAT_EQ(grid->getPositionX(), grid == scene->neckless_grid ? 660 : 1000);
  // The nose ring, the necklace and the head jewel each hint on their own entry.
  pageTo(10);
  pick(scene->zoomer_icon);
  EXPECT_EQ(hints(), 4);
  EXPECT_FLOAT_EQ(scene->hint_spot->getPositionY(), 826);
  pageTo(7);
  pick(scene->nath_box);
  EXPECT_EQ(hints(), 5);
  EXPECT_FLOAT_EQ(scene->hint_spot->getPositionY(), 505);
  pageTo(9);
  pick(scene->neckless_box);
  EXPECT_EQ(hints(), 6);
  pageTo(2);
  pick(scene->eyebrow_tool);
  EXPECT_EQ(hints(), 8);
  EXPECT_EQ(scene->hint_shown[10], 0);
  EXPECT_EQ(scene->hint_shown[3], 1);
}

TEST_F(MakeupPanelTest, SettingsFansOutWithItsLockAndSwitchesTheSound) {
  host->audio().clear();
  openFanOut();
  EXPECT_TRUE(scene->menu_open);
  EXPECT_EQ(effectsPlayed("Bottoms.mp3"), 1);
  const std::pair<vel::Menu*, float> places[] = {
      {scene->sound_menu, 700}, {scene->home_menu, 600}, {scene->refresh_menu, 500}};
  for (auto [menu, y] : places) {
    EXPECT_FLOAT_EQ(menu->getPositionY(), y);
    EXPECT_TRUE(menu->isEnabled());
  }
  tapNode(scene->setting_btn);  // within the 2 s lock: nothing
  host->advance(0.5f);
  EXPECT_TRUE(scene->menu_open);

  tapMenu(scene->sound_menu);
  EXPECT_EQ(MUSIC, 1);
  EXPECT_FLOAT_EQ(host->audio().getBackgroundMusicVolume(), 0.f);
  EXPECT_EQ(pictureOf(scene->sound_item->getNormalImage()), "mute_btn.png");
  EXPECT_EQ(pictureOf(scene->sound_item->getSelectedImage()), "mute_btn.png");
  host->audio().clear();
  host->advance(0.5f);
  tapNode(scene->setting_btn);  // the lock is over: it folds back, silently with sound off
  host->advance(1.1f);
  EXPECT_FALSE(scene->menu_open);
  EXPECT_TRUE(host->audio().callsNamed("playEffect").empty());
  for (auto [menu, y] : places) {
    EXPECT_FLOAT_EQ(menu->getPositionY(), 800);
    EXPECT_FALSE(menu->isEnabled());
  }
  host->advance(1.0f);
  openFanOut();
  tapMenu(scene->sound_menu);
  EXPECT_EQ(MUSIC, 0);
  EXPECT_FLOAT_EQ(host->audio().getBackgroundMusicVolume(), 1.f);
  EXPECT_EQ(pictureOf(scene->sound_item->getNormalImage()), "sound_btn.png");
}

TEST_F(MakeupPanelTest, ATapWhereSettingsAndMoreOverlapPressesOnlySettingsDrawnOnTop) {
  host->audio().clear();
  host->bridge().clear();
  host->tap(82, 845);  // inside both boxes; the settings button is drawn over more
  host->advance(1.1f);
  EXPECT_TRUE(scene->menu_open);
  EXPECT_TRUE(host->bridge().calls().empty());
  EXPECT_EQ(effectsPlayed("Bottoms.mp3"), 1);
}

// The camera clears input_enabled for the photo card; the settings lock must still end.
TEST_F(MakeupPanelTest, APhotoTakenWithinTheSettingsLockLeavesTheSettingsWorking) {
  openFanOut();
  scene->input_enabled = false;  // what the camera tap does
  host->advance(2.0f);
  scene->input_enabled = true;  // the card's cancel
  tapNode(scene->setting_btn);
  host->advance(1.1f);
  EXPECT_FALSE(scene->menu_open);
}

TEST_F(MakeupPanelTest, WhileTheCardIsUpOnlyItTakesTouches) {
  openFanOut();
  host->advance(1.0f);
  scene->input_enabled = false;
  const int admob = int(host->bridge().count("showAdmobFullscreen"));
  for (const vel::Menu* menu : {scene->sound_menu, scene->home_menu, scene->refresh_menu}) {
    tapMenu(menu);
    host->advance(0.1f);
  }
  tapNode(scene->more_btn);
  tapNode(scene->next_arrow);
  host->advance(kPastSlides);
  EXPECT_EQ(MUSIC, 0);
  EXPECT_EQ(scene->page, 0);
  EXPECT_EQ(host->bridge().count("showAdmobFullscreen"), size_t(admob));
  EXPECT_EQ(host->bridge().count("showChartboostFullscreen"), 0u);
  EXPECT_EQ(host->currentScene()->getChildren().front(), scene);
}

struct Route {
  const char* name;
  int level;  // -1: LEVEL untouched
  size_t admob, chartboost;
  bool toLoading, toMakeup;
};

class MakeupRouteTest : public MakeupPanelTest, public ::testing::WithParamInterface<Route> {};

TEST_P(MakeupRouteTest, EachButtonLeadsOnWithItsAdAndLevel) {
  const Route& r = GetParam();
  const std::string name = r.name;
  N_lips = 3;
  N_bindi = 6;
  LEVEL = 3;
  host->bridge().clear();
  host->audio().clear();
  if (name == "next") {
    tapNode(scene->next_btn);  // an empty box before the last page
    host->advance(0.2f);
    EXPECT_EQ(host->bridge().count("showAdmobFullscreen"), 0u);
    pageTo(10);
    host->advance(0.5f);
    host->audio().clear();
    tapNode(scene->next_btn);
    host->tap(700, 855);  // a second tap as the fade starts does nothing more
    EXPECT_EQ(effectsPlayed("Bottoms.mp3"), 1);
  } else if (name == "more") {
    tapNode(scene->more_btn);
    EXPECT_EQ(effectsPlayed("Bottoms.mp3"), 1);
  } else {
    openFanOut();
    tapMenu(name == "home" ? scene->home_menu : scene->refresh_menu);
    host->step();
  }
  EXPECT_EQ(LEVEL, r.level < 0 ? 3 : r.level);
  EXPECT_EQ(host->bridge().count("showAdmobFullscreen"), r.admob);
  EXPECT_EQ(host->bridge().count("showChartboostFullscreen"), r.chartboost);
  EXPECT_EQ(host->layer<LoadingScreen>() != nullptr, r.toLoading);
  MakeUp_Girl* now = host->layer<MakeUp_Girl>();
  EXPECT_EQ(now != nullptr && now != scene, r.toMakeup);
  EXPECT_EQ(vel::Director::getInstance()->isInTransition(), r.toLoading || r.toMakeup);
  // Replay starts from the default face in the dress-up too; next carries the choices on.
  EXPECT_EQ(N_lips, name == "replay" ? 0 : 3);
  EXPECT_EQ(N_bindi, name == "replay" ? 0 : 6);
  host->advance(1.2f);
  EXPECT_FALSE(vel::Director::getInstance()->isInTransition());
}

INSTANTIATE_TEST_SUITE_P(Routes, MakeupRouteTest,
                         ::testing::Values(Route{"home", 1, 1, 0, true, false},
                                           Route{"next", 4, 1, 0, true, false},
                                           Route{"replay", -1, 0, 0, false, true},
                                           Route{"more", -1, 0, 1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A replaced makeup scene is destroyed with everything it made, its own references included.
TEST_F(MakeupPanelTest, EachReplayLeavesNoObjectOfTheSceneBefore) {
  auto replay = [&] {
    openFanOut();
    tapMenu(scene->refresh_menu);
    host->advance(1.5f);
    scene = host->layer<MakeUp_Girl>();
    ASSERT_NE(scene, nullptr);
    host->advance(kPastSlides);
  };
  replay();
  const int64_t alive = vel::Ref::liveCount();
  replay();
  replay();
  EXPECT_EQ(vel::Ref::liveCount(), alive);
}

struct Dragged {
  const char* name;
  int page;
  Tool tool;
  bool MakeUp_Girl::*held;
  float homeX, homeY;
};
const Dragged kDragged[] = {
    {"blusher", 0, &MakeUp_Girl::blusher_tool, &MakeUp_Girl::blush_held, 390, 110},
    {"eyeshadow", 1, &MakeUp_Girl::eyeshadow_tool, &MakeUp_Girl::eyeshadow_held, 370, 115},
    {"eyebrow", 2, &MakeUp_Girl::eyebrow_tool, &MakeUp_Girl::eyebrow_held, 360, 85},
    {"mascara", 3, &MakeUp_Girl::maskara_wand, &MakeUp_Girl::maskara_held, 415, 170},
    {"lipstick", 4, &MakeUp_Girl::lips_tool, &MakeUp_Girl::lips_held, 380, 145},
};

// The app sent to the background mid-drag cancels the touch when it comes back: the tool goes
// home as if the finger had lifted, to the very place it stood before its first use, and nothing
// stays armed.
TEST_F(MakeupPanelTest, ABackgroundMidDragPutsEveryToolBack) {
  for (const Dragged& d : kDragged) {
    SCOPED_TRACE(d.name);
    pageTo(d.page);
    vel::Sprite* tool = scene->*d.tool;
    EXPECT_EQ(tool->getPosition(), vel::Vec2(d.homeX, d.homeY));  // where the scene put it
    const vel::Vec2 start = centre(d.page == 3 ? scene->maskara_tube : tool);
    host->down(start.x, start.y);
    host->step();
    host->move(300, 400);
    host->step();
    ASSERT_TRUE(scene->*d.held);
    host->background();
    host->advance(0.5f);
    host->foreground();
    host->advance(0.7f);
    EXPECT_FALSE(scene->*d.held);
    EXPECT_FLOAT_EQ(tool->getPositionX(), d.homeX);
    EXPECT_FLOAT_EQ(tool->getPositionY(), d.homeY);
    EXPECT_FLOAT_EQ(tool->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(scene->brush->getPositionX(), 1000000);
    // The finger that was down is forgotten; its later moves drag nothing.
    host->move(200, 600);
    host->step();
    EXPECT_FLOAT_EQ(tool->getPositionX(), d.homeX);
    host->up(200, 600);
    host->advance(kPastLocks);
  }
  EXPECT_TRUE(scene->maskara_tube->isVisible());
}

TEST_F(MakeupPanelTest, AToolHeldWhileASecondFingerPagesWaitsWithItsPage) {
  pageTo(2);
  const vel::Vec2 pencil = centre(scene->eyebrow_tool);
  host->down(pencil.x, pencil.y, 0);
  host->step();
  host->move(240, 509, 0);
  host->advance(kPastLocks);
  const vel::Vec2 arrow = centre(scene->next_arrow);
  host->down(arrow.x, arrow.y, 1);
  host->step();
  host->up(arrow.x, arrow.y, 1);
  host->step();
  ASSERT_EQ(scene->page, 3);
  host->move(250, 500, 0);
  host->step();
  host->up(250, 500, 0);
  host->advance(kPastSlides);
  // Not on page 3's panel: off to the left with page 2, and back in its place when paged back.
  EXPECT_FLOAT_EQ(scene->eyebrow_tool->getPositionX(), -200);
  EXPECT_FLOAT_EQ(scene->eyebrow_tool->getPositionY(), 85);
  pageTo(2);
  EXPECT_FLOAT_EQ(scene->eyebrow_tool->getPositionX(), 360);
  EXPECT_FLOAT_EQ(scene->eyebrow_tool->getPositionY(), 85);
}

TEST_F(MakeupPanelTest, APageTurnedWhileAToolGoesHomeKeepsItAtItsRestHeight) {
  pageTo(4);
  dragFrom(scene->lips_tool, {{388, 299}, {388, 320}});
  host->advance(kPastLocks);
  lift(388, 320);
  host->step();  // on its way home
  tapNode(scene->next_arrow);
  host->advance(kPastSlides);
  EXPECT_FLOAT_EQ(scene->lips_tool->getPositionY(), 145);
  pageTo(4);
  EXPECT_FLOAT_EQ(scene->lips_tool->getPositionX(), 380);
  EXPECT_FLOAT_EQ(scene->lips_tool->getPositionY(), 145);
}

// The tools come onto the panel over 1.5 s and the lock lets a pick in after 1.2 s: a tool picked
// while still sliding in follows the finger at once, and goes home on release.
TEST_F(MakeupPanelTest, AToolPickedWhileItsPageSlidesInFollowsTheFinger) {
  struct Case {
    int from, page;
    Tool touched, dragged;
    vel::Vec2 offset;
  };
  const Case cases[] = {
      {1, 0, &MakeUp_Girl::blusher_box, &MakeUp_Girl::blusher_tool, {12, 60}},
      {0, 1, &MakeUp_Girl::eyeshadow_box, &MakeUp_Girl::eyeshadow_tool, {0, 60}},
      {1, 2, &MakeUp_Girl::eyebrow_tool, &MakeUp_Girl::eyebrow_tool, {15, 70}},
      {2, 3, &MakeUp_Girl::maskara_tube, &MakeUp_Girl::maskara_wand, {7, 90}},
      {3, 4, &MakeUp_Girl::lips_tool, &MakeUp_Girl::lips_tool, {0, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    pageTo(c.from);
    tapNode(c.page > c.from ? scene->next_arrow : scene->prev_arrow);
    host->advance(1.25f);
    dragFrom(scene->*c.touched, {{300, 400}, {310, 410}});
    host->advance(0.1f);
    vel::Sprite* tool = scene->*c.dragged;
    EXPECT_FLOAT_EQ(tool->getPositionX(), 310 + c.offset.x);
    EXPECT_FLOAT_EQ(tool->getPositionY(), 410 + c.offset.y);
    lift();
    host->advance(kPastLocks);
    EXPECT_LT(tool->getPositionY(), 200.f);
  }
}

TEST_F(MakeupPanelTest, AGridDraggedWhileItSlidesAwayTouchesNoCell) {
  pick(scene->blusher_box);
  N_blusher = 0;
  const vel::Rect box = scene->blush_grid->getBoundingBox();
  host->down(box.getMidX(), box.getMidY(), 0);
  host->step();
  const vel::Vec2 arrow = centre(scene->next_arrow);
  host->tap(arrow.x, arrow.y);  // a second finger pages: the grid slides off
  for (int i = 0; i < 30; ++i) {
    host->move(box.getMidX(), box.getMidY() + float(i) * 4, 0);
    host->step();
  }
  host->up(box.getMidX(), box.getMidY() + 120, 0);
  host->advance(kPastSlides);
  EXPECT_EQ(N_blusher, 0);
  EXPECT_FLOAT_EQ(scene->blush_grid->getPositionX(), 1000);
  EXPECT_EQ(scene->page, 1);
}

}  // namespace
