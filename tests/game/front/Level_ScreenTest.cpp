// The activity selection screen: the cleared choices, paging with the arrows
// and their lock, choosing an activity once, and the home and more buttons.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FrontScreens.h"
#include "core/Transition.h"
#include "dressup/DressupView.h"
#include "front/HelloWorld.h"
#include "front/Level_Screen.h"
#include "input/Touch.h"
#include "makeup/MakeUp_Girl.h"
#include "scene/Menu.h"
#include "scene/ParticleSystem.h"
#include "spa/Spa_Girl.h"

namespace {

// Exercises the selection screen, where three activity pictures share one row: the shown one
// stands in the middle and the others wait 1500 units to a side. Tests build the screen, tap
// points worked out from the nodes themselves, and check the shown index, the arrows' opacity, the
// picture positions and the recorded sounds. A step with an arrow locks arrows and pictures
// together for 1.5 s, so a test that pages on must first advance past the lock, while the home and
// more menus keep answering during it.
constexpr float kMiddle = 384;
// At -1116 and 1884 the waiting pictures' centres lie well outside the 768-wide view.
constexpr float kLeft = kMiddle - 1500;
constexpr float kRight = kMiddle + 1500;

// Tap points come from the nodes' present places, so they hold wherever a slide has left the
// pictures. Arrows and pictures are direct children of the screen, which lets their bounding boxes
// be compared.
class LevelScreenTest : public FrontScreenTest {
 protected:
  // A point on the node that lies on no activity picture, where there is one;
  // else its centre.
  static vel::Vec2 spotOn(const vel::Node* node, const Level_Screen* screen) {
    const vel::Rect box = node->getBoundingBox();
    // Tries the middle, then near the right edge, then near the left, at half height. A point
    // shared with a picture would be ambiguous, as the picture could take the touch instead of the
    // arrow.
    for (float fx : {0.5f, 0.9f, 0.1f}) {
      const vel::Vec2 p(box.origin.x + fx * box.size.width, box.getMidY());
      bool onPicture = false;
      for (const vel::Sprite* picture :
           {screen->spa_picture, screen->makeup_picture, screen->dressup_picture})
        onPicture = onPicture || picture->getBoundingBox().containsPoint(p);
      if (!onPicture) return p;
    }
    return vel::Vec2(box.getMidX(), box.getMidY());
  }
  void tapNode(const vel::Node* node, const Level_Screen* screen) {
    const vel::Vec2 p = spotOn(node, screen);
    host->tap(p.x, p.y);
  }
  // Taps the middle of a menu's one item (the menus sit at their item's
  // centre).
  void tapMenu(const vel::Menu* menu) { host->tap(menu->getPositionX(), menu->getPositionY()); }
};

TEST_F(LevelScreenTest, BuildingClearsTheTwelveChoicesAndLaysOutTheSpaFirst) {
  int* choices[] = {&N_eyebrow, &N_eyeshadow, &N_eyelinear, &N_maskara, &N_lips,     &N_blusher,
                    &N_eyeball, &N_earring,   &N_bindi,     &N_nath,    &N_neckless, &N_zoomer};
  for (int* c : choices) *c = 5;
  // These three are non-zero like the choices above, to show that the build clears the choices but
  // leaves these alone.
  MUSIC = 1;
  LEVEL = 1;
  SNAP = 2;
  Level_Screen* screen = start<Level_Screen>();
  ASSERT_NE(screen, nullptr);
  for (int* c : choices) EXPECT_EQ(*c, 0);
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(LEVEL, 1);
  EXPECT_EQ(SNAP, 2);

  EXPECT_TRUE(host->logContains("WIDTH==768.000000"));
  EXPECT_TRUE(host->logContains("HEIGHT==1024.000000"));
  EXPECT_TRUE(screen->touch_enabled);
  EXPECT_EQ(screen->shown_index, 0);
  EXPECT_EQ(screen->next_arrow->getOpacity(), 255);
  // Opacity doubles as state: 255 is an arrow that answers, 200 one that is dimmed and ignores
  // taps.
  EXPECT_EQ(screen->previous_arrow->getOpacity(), 200);
  struct Place {
    vel::Node* node;
    float x, y;
    int z;
  };
  const Place places[] = {{screen->background, 384, 512, 0},        {screen->spa_picture, kMiddle, 400, 0},
                          {screen->makeup_picture, kRight, 400, 0}, {screen->dressup_picture, kRight, 400, 0},
                          {screen->next_arrow, 700, 400, 0},        {screen->previous_arrow, 50, 400, 0},
                          {screen->home_menu, 692, 877, 50},        {screen->more_menu, 82, 877, 50}};
  for (const Place& p : places) {
    EXPECT_FLOAT_EQ(p.node->getPositionX(), p.x);
    EXPECT_FLOAT_EQ(p.node->getPositionY(), p.y);
    EXPECT_EQ(p.node->getLocalZOrder(), p.z);
  }
  EXPECT_FLOAT_EQ(screen->home_item->getScale(), 1.0f);
  EXPECT_FLOAT_EQ(screen->more_item->getScale(), 1.0f);
  // The background first, under everything; the menus over the pictures.
  const std::vector<vel::RefPtr<vel::Node>> drawn = {
      screen->background, screen->spa_picture,    screen->makeup_picture, screen->dressup_picture,
      screen->next_arrow, screen->previous_arrow, screen->home_menu,      screen->more_menu};
  EXPECT_EQ(screen->getChildren(), drawn);
}

TEST_F(LevelScreenTest, ArrowsPageBothWaysAndKeepTheirStateInOpacity) {
  Level_Screen* screen = start<Level_Screen>();
  ASSERT_NE(screen, nullptr);
  host->step();
  enum Arrow { Next, Previous };
  struct Step {
    const char* what;
    Arrow arrow;
    int index;
    uint8_t next, previous;
    float spa, makeup, dressup;
    int clicks;  // so far
  };
  const Step walk[] = {
      {"previous is dimmed at the start", Previous, 0, 255, 200, kMiddle, kRight, kRight, 0},
      {"next shows the makeup picture", Next, 1, 255, 255, kLeft, kMiddle, kRight, 1},
      {"next shows the dress-up picture", Next, 2, 200, 255, kLeft, kLeft, kMiddle, 2},
      {"next is dimmed at the end", Next, 2, 200, 255, kLeft, kLeft, kMiddle, 2},
      {"previous brings the makeup back", Previous, 1, 255, 255, kLeft, kMiddle, kRight, 3},
      {"previous brings the spa back", Previous, 0, 255, 200, kMiddle, kRight, kRight, 4},
      {"previous is dimmed again", Previous, 0, 255, 200, kMiddle, kRight, kRight, 4},
  };
  // Pictures already passed gather at the left and those to come wait at the right: at index 2 the
  // spa and makeup pictures both stand at -1116. Three of the seven taps hit a dimmed arrow, so
  // the clicks end at 4.
  for (const Step& s : walk) {
    SCOPED_TRACE(s.what);
    tapNode(s.arrow == Next ? static_cast<vel::Node*>(screen->next_arrow) : screen->previous_arrow, screen);
    EXPECT_EQ(screen->shown_index, s.index);
    EXPECT_EQ(screen->next_arrow->getOpacity(), s.next);
    EXPECT_EQ(screen->previous_arrow->getOpacity(), s.previous);
    EXPECT_EQ(effectsPlayed("click.mp3"), s.clicks);
    // A slide lasts 1.0 s; the arrows listen again after 1.5 s.
    host->advance(1.1f);
    EXPECT_NEAR(screen->spa_picture->getPositionX(), s.spa, 0.01);
    EXPECT_NEAR(screen->makeup_picture->getPositionX(), s.makeup, 0.01);
    EXPECT_NEAR(screen->dressup_picture->getPositionX(), s.dressup, 0.01);
    for (const vel::Sprite* picture : {screen->spa_picture, screen->makeup_picture, screen->dressup_picture})
      EXPECT_FLOAT_EQ(picture->getPositionY(), 400);
    // 1.1 and 0.5 make 1.6 s, past the lock, so the next tap is judged by the arrow's opacity
    // alone.
    host->advance(0.5f);
  }
  EXPECT_EQ(host->layer<Level_Screen>(), screen);
}

TEST_F(LevelScreenTest, ArrowsAndPicturesIgnoreTouchesForAMomentAndAHalfAfterAStep) {
  Level_Screen* screen = start<Level_Screen>();
  ASSERT_NE(screen, nullptr);
  host->step();
  tapNode(screen->next_arrow, screen);
  ASSERT_EQ(screen->shown_index, 1);
  // The lock is measured from here; the three taps that follow fall about 0.3, 0.6 and 1.2 s
  // later.
  const double stepped = host->now();

  host->advance(0.3f);
  tapNode(screen->next_arrow, screen);
  host->advance(0.3f);
  tapNode(screen->previous_arrow, screen);
  host->advance(0.6f);
  host->tap(kMiddle, 400);  // the makeup picture, settled but still locked
  // Guards the test itself: had the lock already run out, the ignored taps would prove nothing.
  EXPECT_LT(host->now() - stepped, 1.5);
  EXPECT_EQ(screen->shown_index, 1);
  EXPECT_EQ(screen->makeup_picture->getOpacity(), 255);
  EXPECT_EQ(effectsPlayed("click.mp3"), 1);
  EXPECT_EQ(host->layer<Level_Screen>(), screen);

  host->advance(static_cast<float>(stepped + 1.55 - host->now()));
  EXPECT_TRUE(screen->touch_enabled);
  tapNode(screen->next_arrow, screen);
  EXPECT_EQ(screen->shown_index, 2);

  // A step back locks the same way.
  host->advance(1.55f);
  tapNode(screen->previous_arrow, screen);
  EXPECT_EQ(screen->shown_index, 1);
  host->advance(0.3f);
  tapNode(screen->previous_arrow, screen);
  tapNode(screen->next_arrow, screen);
  EXPECT_EQ(screen->shown_index, 1);
  // Two steps forward and one back; the taps during the lock add nothing.
  EXPECT_EQ(effectsPlayed("click.mp3"), 3);
}

TEST_F(LevelScreenTest, SlidesOvershootBeforeTheySettle) {
  Level_Screen* screen = start<Level_Screen>();
  ASSERT_NE(screen, nullptr);
  host->step();
  tapNode(screen->next_arrow, screen);
  float leftmost = kRight;
  for (int i = 0; i < 60; ++i) {
    host->step();
    leftmost = std::min(leftmost, screen->makeup_picture->getPositionX());
  }
  // The picture comes in from the right, so an overshoot shows as an x below 384; a full unit is
  // asked for to rule out rounding.
  EXPECT_LT(leftmost, kMiddle - 1.0f);
  host->advance(0.2f);
  EXPECT_NEAR(screen->makeup_picture->getPositionX(), kMiddle, 0.01);
}

TEST_F(LevelScreenTest, ChoosingThePictureInTheMiddleStartsItsActivityOnce) {
  using Reached = std::function<bool(vel::HeadlessHost&)>;
  struct Choice {
    const char* activity;
    // Steps with the next arrow that bring the picture to the middle; also its index in the array
    // of pictures below.
    int pages;
    Reached reached;
  };
  const Choice choices[] = {
      {"spa", 0, [](vel::HeadlessHost& h) { return h.layer<Spa_Girl>() != nullptr; }},
      {"makeup", 1, [](vel::HeadlessHost& h) { return h.layer<MakeUp_Girl>() != nullptr; }},
      {"dress-up", 2, [](vel::HeadlessHost& h) { return h.layer<DressupView>() != nullptr; }},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.activity);
    // Each choice leaves the screen, so every round needs a fresh fixture, and LEVEL is set after
    // that.
    TearDown();
    SetUp();
    LEVEL = 1;
    Level_Screen* screen = start<Level_Screen>();
    ASSERT_NE(screen, nullptr);
    host->step();
    for (int i = 0; i < c.pages; ++i) {
      tapNode(screen->next_arrow, screen);
      host->advance(1.6f);
    }
    vel::Sprite* pictures[] = {screen->spa_picture, screen->makeup_picture, screen->dressup_picture};
    vel::Sprite* chosen = pictures[c.pages];
    // Forgets the clicks made while paging, so the empty lists at the end speak for the choice
    // alone.
    host->audio().clear();
    host->bridge().clear();
    const size_t children = screen->getChildrenCount();

    host->tap(kMiddle, 400);
    EXPECT_EQ(chosen->getOpacity(), 250);
    ASSERT_EQ(screen->getChildrenCount(), children + 1);
    // Children are in draw order, and z 150 puts the burst last, above the menus at 50.
    vel::Node* burst = screen->getChildren().back();
    EXPECT_NE(dynamic_cast<vel::ParticleSystem*>(burst), nullptr);
    EXPECT_EQ(burst->getLocalZOrder(), 150);
    EXPECT_EQ(burst->getPosition(), chosen->getPosition());
    auto* fade = vel::asTransition(host->runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);

    // Even if a touch reached it again, a chosen picture no longer passes its
    // test.
    vel::Scene* pending = fade->getInScene();
    // Handed straight to the screen rather than through the host; the test owns this touch and
    // releases it itself.
    auto* again = new vel::Touch(7, vel::Vec2(kMiddle, 400));
    screen->onTouchBegan(again);
    again->release();
    EXPECT_EQ(screen->getChildrenCount(), children + 1);
    EXPECT_EQ(host->runningScene(), fade);
    EXPECT_EQ(vel::Director::getInstance()->getPendingScene(), nullptr);

    host->advance(0.6f);
    EXPECT_TRUE(c.reached(*host));
    // The scene that arrives is the one the first tap's fade was carrying, so the repeated touch
    // put nothing in its place.
    EXPECT_EQ(host->currentScene(), pending);
    // Choosing here goes straight to the activity and leaves LEVEL alone, unlike the loading
    // screen, which finds its route by it.
    EXPECT_EQ(LEVEL, 1);
    EXPECT_TRUE(host->audio().calls().empty());
    EXPECT_TRUE(host->bridge().calls().empty());
  }
}

TEST_F(LevelScreenTest, HomeAndMoreWorkDuringTheArrowLock) {
  Level_Screen* screen = start<Level_Screen>();
  ASSERT_NE(screen, nullptr);
  host->step();
  tapNode(screen->next_arrow, screen);
  // Without the lock in force the taps below would show nothing about it.
  ASSERT_FALSE(screen->touch_enabled);

  tapMenu(screen->more_menu);
  EXPECT_EQ(effectsPlayed("Bottoms.mp3"), 1);
  EXPECT_EQ(host->bridge().count("showChartboostFullscreen"), 1u);
  // 0.05 s falls inside the squeeze and 0.25 s after its end.
  host->advance(0.05f);
  EXPECT_LT(screen->more_item->getScale(), 1.0f);
  host->advance(0.2f);
  EXPECT_NEAR(screen->more_item->getScale(), 1.0f, 1e-4);

  LEVEL = 1;
  tapMenu(screen->home_menu);
  EXPECT_EQ(effectsPlayed("Button.mp3"), 1);
  auto* fade = vel::asTransition(host->runningScene());
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
  host->advance(1.05f);
  EXPECT_NE(host->layer<HelloWorld>(), nullptr);
  EXPECT_EQ(LEVEL, 0);  // stored by the title itself
  EXPECT_EQ(host->bridge().count("showAdmobFullscreen"), 0u);
}

TEST_F(LevelScreenTest, WithSoundOffNothingClicks) {
  MUSIC = 1;
  Level_Screen* screen = start<Level_Screen>();
  ASSERT_NE(screen, nullptr);
  host->step();
  tapNode(screen->next_arrow, screen);
  EXPECT_EQ(screen->shown_index, 1);
  tapMenu(screen->more_menu);
  tapMenu(screen->home_menu);
  // Covers the arrow and both menus at once; paging and the full-screen call still work without
  // sound.
  EXPECT_TRUE(host->audio().callsNamed("playEffect").empty());
  EXPECT_EQ(host->bridge().count("showChartboostFullscreen"), 1u);
}

}  // namespace
