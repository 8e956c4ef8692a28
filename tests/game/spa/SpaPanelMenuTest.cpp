// The spa's shelf pages, its settings fan-out, sound switch and routes, and the cases where a
// drag is cut short or the remover is away while the player pages.
#include <functional>

#include "SpaScene.h"
#include "core/Transition.h"
#include "front/HelloWorld.h"
#include "front/LoadingScreen.h"
#include "makeup/MakeUp_Girl.h"
#include "scene/Menu.h"

namespace {

// Finds a sprite's resting x by its member pointer. A member that is not in the table gives -1,
// where no sprite rests, so a forgotten entry fails the comparison instead of passing unnoticed.
float placeOf(const std::vector<std::pair<vel::Sprite * Spa_Girl::*, float>>& places,
              vel::Sprite* Spa_Girl::*member) {
  for (const auto& [m, x] : places)
    if (m == member) return x;
  return -1;
}

TEST_F(SpaTest, ThePagesTurnWithTheirSlidesArrowsAndFaceResets) {
  // One press of an arrow and the state it must leave: the page then shown, the sprites standing
  // on the shelf, the opacity of both arrows (100 is dimmed, 255 full) and whether the face starts
  // afresh.
  struct Turn {
    bool forward;
    int page;
    std::vector<vel::Sprite * Spa_Girl::*> shown;
    uint8_t prev, next;
    bool faceReset;
  };
  // The rows run in order on one scene, each starting from the page the row before it left, so
  // they cannot be reordered or removed singly. Forward turns into pages 1, 2 and 3 reset the
  // face, the one into 4 does not; going back, the turn into 3 does not, those into 2, 1 and 0 do.
  // The fifth forward press stays on page 4 and dims the next arrow.
  const Turn turns[] = {
      {true,
       1,
       {&Spa_Girl::tool2_base, &Spa_Girl::tool2_icon, &Spa_Girl::shower_icon2, &Spa_Girl::towel_icon2},
       255,
       255,
       true},
      {true,
       2,
       {&Spa_Girl::tool3_base, &Spa_Girl::tool3_icon, &Spa_Girl::shower_icon3, &Spa_Girl::towel_icon3},
       255,
       255,
       true},
      {true, 3, {&Spa_Girl::plate, &Spa_Girl::steam_icon}, 255, 255, true},
      {true, 4, {&Spa_Girl::tweezers_icon, &Spa_Girl::pimple_remover_icon}, 255, 255, false},
      {true, 4, {&Spa_Girl::tweezers_icon, &Spa_Girl::pimple_remover_icon}, 255, 100, false},  // next comes
                                                                                               // in
      {false, 3, {&Spa_Girl::plate, &Spa_Girl::steam_icon}, 255, 255, false},
      {false, 2, {&Spa_Girl::tool3_base, &Spa_Girl::tool3_icon}, 255, 255, true},
      {false, 1, {&Spa_Girl::tool2_icon, &Spa_Girl::towel_icon2}, 255, 255, true},
      {false,
       0,
       {&Spa_Girl::tool1_base, &Spa_Girl::tool1_icon, &Spa_Girl::shower_icon1, &Spa_Girl::towel_icon1},
       100,
       255,
       true},
  };
  // The x at which each sprite rests while its page is shown. Heights are left out because a turn
  // moves the shelf sideways only.
  const std::vector<std::pair<vel::Sprite * Spa_Girl::*, float>> places = {
      {&Spa_Girl::tool1_base, 200},    {&Spa_Girl::tool1_icon, 201},
      {&Spa_Girl::shower_icon1, 395},  {&Spa_Girl::towel_icon1, 565},
      {&Spa_Girl::tool2_base, 202},    {&Spa_Girl::tool2_icon, 205},
      {&Spa_Girl::shower_icon2, 395},  {&Spa_Girl::towel_icon2, 565},
      {&Spa_Girl::tool3_base, 181},    {&Spa_Girl::tool3_icon, 202},
      {&Spa_Girl::shower_icon3, 395},  {&Spa_Girl::towel_icon3, 565},
      {&Spa_Girl::plate, 206},         {&Spa_Girl::steam_icon, 588},
      {&Spa_Girl::tweezers_icon, 211}, {&Spa_Girl::pimple_remover_icon, 559}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(testing::Message() << (t.forward ? "forward to " : "back to ") << t.page);
    // Half-scrub a mask and leave drops, to see whether the turn starts the face afresh.
    spa->drop[1]->setOpacity(200);
    // These planted values differ from a fresh face in every checked respect: a turn that resets
    // must bring the drop to 0, this flag to 0 and the overlay's alpha to 255, and any other turn
    // must leave 200, 1 and 0.
    spa->complete_shown = 1;
    spa->overlay->clear(0, 0, 0, 0);
    // Read before the turn and compared after it, to show that the slide does not change the
    // height.
    const float y = spa->tool1_icon->getPositionY();
    if (t.forward)
      forward();
    else
      back();
    EXPECT_EQ(spa->page, t.page);
    for (auto member : t.shown) EXPECT_NEAR((spa->*member)->getPositionX(), placeOf(places, member), 0.01f);
    EXPECT_EQ(spa->tool1_icon->getPositionY(), y);
    EXPECT_EQ(spa->prev_arrow->getOpacity(), t.prev);
    EXPECT_EQ(spa->next_arrow->getOpacity(), t.next);
    EXPECT_EQ(spa->drop[1]->getOpacity(), t.faceReset ? 0 : 200);
    EXPECT_EQ(spa->complete_shown, t.faceReset ? 0 : 1);
    EXPECT_EQ(overlayAt(384, 600).a, t.faceReset ? 255 : 0);
  }
  // Pages left forward wait on the left, pages left back on the right.
  EXPECT_NEAR(spa->tool2_icon->getPositionX(), 1200, 0.01f);
  EXPECT_NEAR(spa->tweezers_icon->getPositionX(), 1200, 0.01f);
  // The next button came in past the last page and stays.
  EXPECT_NEAR(spa->next_btn->getPositionX(), 700, 0.01f);
  EXPECT_EQ(spa->next_btn->getPositionY(), 800);
}

TEST_F(SpaTest, AnyTouchLocksTheArrowsFor1point2Seconds) {
  host->tap(384, 600);  // on nothing
  host->advance(1.0f);
  // This tap comes about 1.0 s into the lock and is ignored. It does not start the lock again
  // either: 0.3 s later, about 1.3 s after the first touch, the same tap turns the page.
  host->tap(715, 121);
  host->advance(0.3f);
  EXPECT_EQ(spa->page, 0);
  host->tap(715, 121);
  host->tap(715, 121);  // within the lock of the one before
  host->advance(1.3f);
  // Two taps were made but only one page was turned, so the second was dropped and not queued.
  EXPECT_EQ(spa->page, 1);
  // The dimmed previous arrow on page 0 does nothing but lock.
  back();
  host->advance(0.1f);
  EXPECT_EQ(spa->page, 0);
  back();
  EXPECT_EQ(spa->page, 0);
  EXPECT_EQ(spa->prev_arrow->getOpacity(), 100);
}

TEST_F(SpaTest, TheFanOutOpensOnceInTwoSecondsAndItsButtonsListenOnlyOpen) {
  host->tap(82, 600);  // the home button, still stacked under the settings: nothing
  // A route out of the spa puts a fade in as the running scene, so finding the current scene there
  // shows that the tap started none.
  EXPECT_EQ(host->runningScene(), host->currentScene());
  EXPECT_TRUE(host->bridge().calls().empty());
  host->tap(82, 800);
  host->tap(82, 800);  // within the lock: ignored, silent
  // Exactly one click is heard for two taps, because the ignored one returns without a sound.
  EXPECT_EQ(plays("Bottoms.mp3").size(), 1u);
  host->advance(1.1f);
  EXPECT_TRUE(spa->menu_open);
  EXPECT_EQ(spa->sound_menu->getPosition(), vel::Vec2(82, 700));
  EXPECT_EQ(spa->home_menu->getPosition(), vel::Vec2(82, 600));
  EXPECT_EQ(spa->previous_menu->getPosition(), vel::Vec2(82, 500));
  // Together with the 1.1 s above this makes 2.1 s since the opening tap, past the two second
  // lock, so the next tap is taken and closes the fan-out.
  host->advance(1.0f);
  host->tap(82, 800);
  host->advance(1.1f);
  EXPECT_FALSE(spa->menu_open);
  // Once closed the buttons are disabled again as well as stacked, since they lie under the
  // settings button and must not answer its taps.
  EXPECT_FALSE(spa->home_menu->isEnabled());
  EXPECT_EQ(spa->home_menu->getPosition(), vel::Vec2(82, 800));
}

TEST_F(SpaTest, TheSoundSwitchMutesTheMusicOnlyAndIsKeptForTheNextVisit) {
  host->tap(82, 800);
  host->advance(1.1f);
  host->tap(82, 700);
  EXPECT_EQ(MUSIC, 1);
  EXPECT_FLOAT_EQ(host->audio().getBackgroundMusicVolume(), 0.f);
  EXPECT_EQ(pictureOf(spa->sound_item->getNormalImage()), "mute_btn.png");
  EXPECT_EQ(pictureOf(spa->sound_item->getSelectedImage()), "mute_btn.png");
  host->advance(1.3f);
  // With MUSIC at 1 the towel's rubbing sound is not started at all, whereas the music is kept and
  // only has its volume set to 0.
  dragFrom(565, 115, 384, 500, 3);  // the towel, silent
  EXPECT_TRUE(plays("towel rub.mp3").empty());
  lift(384, 500);
  host->tap(82, 700);
  EXPECT_EQ(MUSIC, 0);
  EXPECT_FLOAT_EQ(host->audio().getBackgroundMusicVolume(), 1.f);
  EXPECT_EQ(pictureOf(spa->sound_item->getNormalImage()), "sound_btn.png");
  // The third tap takes MUSIC from 0 back to 1, the value that differs from the default, so a new
  // spa that ignored the switch would show the wrong picture.
  host->tap(82, 700);
  // Back to the title and into a new spa: the button shows the switch as it was left.
  host->tap(82, 500);
  host->advance(1.2f);
  ASSERT_NE(host->layer<HelloWorld>(), nullptr);
  vel::Director::getInstance()->replaceScene(Spa_Girl::createScene());
  host->step();
  // The layer has to be looked up again: spa still points to the one that went away with its
  // scene.
  auto* again = host->layer<Spa_Girl>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(pictureOf(again->sound_item->getNormalImage()), "mute_btn.png");
}

// Each route is checked twice: at once for the fade, the bridge calls and LEVEL, which are all
// settled when the tap returns, and after the fade for the screen it leads to.
TEST_F(SpaTest, EachRouteLeavesWithItsAdAndLevel) {
  struct Route {
    const char* name;
    std::function<void()> leave;
    std::vector<std::string> bridge;
    int level;
    bool loading;
  };
  const Route routes[] = {
      {"home",
       [this] {
         host->tap(82, 800);
         host->advance(1.1f);
         host->tap(82, 600);
       },
       {"showAdmobFullscreen"},
       1,
       true},
      {"previous",
       [this] {
         host->tap(82, 800);
         host->advance(1.1f);
         host->tap(82, 500);
       },
       {"showBanner"},  // the title's own banner and LEVEL, stored as it is built
       0,
       false},
      {"next",
       [this] {
         // Four turns reach page 4 and the fifth press brings in the next button, which rests at
         // (700, 800).
         forward(5);
         host->tap(700, 800);
       },
       {"showAdmobFullscreen"},
       3,
       true},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.name);
    // Run by hand so that every route starts with a new host and spa; otherwise the scene left
    // behind and the bridge calls of the route before would still be there.
    TearDown();
    SetUp();
    // A level that no route expects (they give 1, 0 and 3), so a route that forgot to store its
    // own would fail.
    LEVEL = 7;
    r.leave();
    EXPECT_NE(dynamic_cast<vel::TransitionFade*>(host->runningScene()), nullptr);
    std::vector<std::string> calls;
    for (const auto& call : host->bridge().calls()) calls.push_back(call.name);
    EXPECT_EQ(calls, r.bridge);
    EXPECT_EQ(LEVEL, r.level);
    host->advance(1.05f);
    if (r.loading)
      EXPECT_NE(host->layer<LoadingScreen>(), nullptr);
    else
      EXPECT_NE(host->layer<HelloWorld>(), nullptr);
    // Only the next button leads on to the makeup: the loading screen must have handed over to it
    // within the further 11.2 s.
    if (r.level == 3) {
      host->advance(11.2f);
      EXPECT_NE(host->layer<MakeUp_Girl>(), nullptr);
    }
  }
}

TEST_F(SpaTest, MoreShowsAnAdAndTheSpaStays) {
  host->tap(82, 905);
  ASSERT_EQ(host->bridge().calls().size(), 1u);
  EXPECT_EQ(host->bridge().calls()[0].name, "showChartboostFullscreen");
  EXPECT_EQ(plays("Bottoms.mp3").size(), 1u);
  // Long enough for a fade to have finished, so finding the same layer shows that no route was
  // started.
  host->advance(1.1f);
  EXPECT_EQ(host->layer<Spa_Girl>(), spa);
  EXPECT_FALSE(spa->menu_open);  // 905 is above the settings button's box
}

TEST_F(SpaTest, TheRemoverComesBackToThePageShownWhenThePlayerPagedAway) {
  forward(4);
  press(559, 137);
  moveTo(280 - 100, 200);
  // The finger stops 100 left of and 30 below (280, 387), at (180, 357): the tool works at a
  // distance from the finger, and moves must allow for it.
  moveTo(280 - 100, 387 - 30);  // squeezes pimple 3
  ASSERT_EQ(spa->pimple_done[3], 1);
  lift(180, 357);
  // Just past the 1.2 s arrow lock, so the turn back is accepted while the squeeze is still going
  // on.
  host->advance(1.25f);
  back();  // to page 3 while it squeezes
  host->advance(1.5f);
  // On page 3 it waits with page 4, off the screen, not over the steamer.
  EXPECT_EQ(spa->pimple_remover_icon->getPosition(), vel::Vec2(1200, 137));
  // With no action left running, nothing can later carry the icon back onto a page it does not
  // belong to.
  EXPECT_EQ(spa->pimple_remover_icon->getNumberOfRunningActions(), 0u);
  forward();
  EXPECT_EQ(spa->pimple_remover_icon->getPosition(), vel::Vec2(559, 137));
  host->tap(559, 137);
  EXPECT_TRUE(spa->pimple_remover_held || spa->pimple_sound_played == 1);
}

TEST_F(SpaTest, TheRemoverPickedWhileItsPageSlidesInLeavesTheShelf) {
  forward(3);
  // Taps the arrow directly instead of calling forward(), after which the slide is already over;
  // here the icon must still be moving when it is picked.
  host->tap(715, 121);
  host->advance(0.6f);  // page 4 halfway in
  const vel::Vec2 sliding = spa->pimple_remover_icon->getPosition();
  // Guards the test itself: if the slide had already ended, the rest would pass without trying the
  // case.
  ASSERT_GT(spa->pimple_remover_icon->getNumberOfRunningActions(), 0u);
  press(sliding.x, sliding.y);
  ASSERT_TRUE(spa->pimple_remover_held);
  moveTo(100, 700);
  host->advance(0.6f);                                        // past the end of the slide
  // Picking the icon up parks it far outside the screen. A slide left running would bring it back
  // to the shelf at its end, which is why the check waits until then.
  EXPECT_GT(spa->pimple_remover_icon->getPositionY(), 1e6f);  // in the hand, not on the shelf too
  lift(100, 700);
  // It goes back to the page's resting place and not to the point halfway through the slide where
  // it was picked.
  EXPECT_EQ(spa->pimple_remover_icon->getPosition(), vel::Vec2(559, 137));
}

TEST_F(SpaTest, ACancelledDragEndsLikeALiftedFingerForEveryTool) {
  struct Case {
    int page;
    vel::Vec2 icon;
    // Member pointers let one loop check nine tools whose state lives in differently named fields.
    // They stay valid when the spa is rebuilt for each case, which plain pointers to its sprites
    // would not.
    bool Spa_Girl::*held;
    vel::Sprite* Spa_Girl::*inHand;
  };
  const Case cases[] = {
      {0, {201, 96}, &Spa_Girl::tool1_held, &Spa_Girl::tool1_in_hand},
      {0, {395, 165}, &Spa_Girl::shower1_held, &Spa_Girl::shower_in_hand},
      {0, {565, 115}, &Spa_Girl::towel1_held, &Spa_Girl::towel_in_hand},
      {1, {205, 83}, &Spa_Girl::tool2_held, &Spa_Girl::tool2_in_hand},
      {2, {202, 95}, &Spa_Girl::tool3_held, &Spa_Girl::tool3_in_hand},
      {3, {206, 109}, &Spa_Girl::plate_held, &Spa_Girl::cuke1},
      {3, {588, 188}, &Spa_Girl::steam_held, &Spa_Girl::steamer},
      {4, {211, 92}, &Spa_Girl::tweezers_held, &Spa_Girl::tweezers},
      {4, {559, 137}, &Spa_Girl::pimple_remover_held, &Spa_Girl::pimple_hand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " at " << c.icon.x);
    TearDown();
    SetUp();
    forward(c.page);
    dragFrom(c.icon.x, c.icon.y, 120, 700, 4);  // clear of every pimple and hair
    ASSERT_TRUE(spa->*c.held);
    const size_t stopsBefore = stops();
    // Sending the app to the background cancels the touch, so the tool gets no ordinary lift and
    // must be put away all the same.
    host->background();
    EXPECT_GT(stops(), stopsBefore);  // no loop plays on behind another app
    host->advance(0.5f);
    host->foreground();
    host->step();
    EXPECT_FALSE(spa->*c.held);
    EXPECT_FALSE(spa->*c.inHand == nullptr);
    // Adding both distances accepts a tool parked far away along either axis; a place on the
    // screen gives at most 768 + 1024 = 1792.
    EXPECT_GT(std::abs((spa->*c.inHand)->getPositionX()) + std::abs((spa->*c.inHand)->getPositionY()),
              10000.f);
    EXPECT_EQ(spa->scrub_sound_on + spa->shower_sound_on + spa->towel_sound_on, 0);
    // The probe and the brush must leave with the tool, or they would stay on the face where the
    // drag ended.
    EXPECT_GT(spa->probe->getPositionX(), 1e6f);
    EXPECT_GT(spa->brush->getPositionX(), 1e6f);
    // The finger's later moves go nowhere.
    moveTo(300, 500);
    EXPECT_FALSE(spa->*c.held);
  }
}

TEST_F(SpaTest, ASecondFingerLiftingSendsEveryToolHome) {
  dragFrom(201, 96, 300, 500, 3);
  // Finger 1 goes down on an empty spot while finger 0 still holds the tool. Its lift alone puts
  // the tool back, as letting go does not ask which finger was holding.
  host->down(600, 600, 1);
  host->step();
  host->up(600, 600, 1);
  host->step();
  EXPECT_FALSE(spa->tool1_held);
  EXPECT_TRUE(spa->tool1_icon->isVisible());
  moveTo(320, 520);  // the first finger's moves hold nothing now
  EXPECT_GT(spa->tool1_in_hand->getPositionX(), 10000.f);
  lift(320, 520);
}

TEST_F(SpaTest, LeavingWhileAnotherFingerDragsStopsTheToolsLoop) {
  for (const vel::Vec2 route : {vel::Vec2(82, 600), vel::Vec2(82, 500)}) {  // home, previous
    SCOPED_TRACE(route.y);
    TearDown();
    SetUp();
    host->tap(82, 800);
    host->advance(2.1f);
    dragFrom(565, 115, 300, 500, 3);  // the towel's loop plays
    ASSERT_NE(spa->towel_sound_on, 0u);
    host->down(route.x, route.y, 1);
    host->step();
    host->up(route.x, route.y, 1);
    host->step();
    ASSERT_NE(dynamic_cast<vel::TransitionFade*>(host->runningScene()), nullptr);
    EXPECT_EQ(loopStops(), std::vector<std::string>{"towel rub.mp3"});
    EXPECT_FALSE(spa->towel1_held);
    EXPECT_TRUE(spa->towel_icon1->isVisible());
  }
}

TEST_F(SpaTest, SoundOffWithASecondFingerSilencesTheLoopOfTheToolStillDragged) {
  host->tap(82, 800);
  host->advance(2.1f);
  dragFrom(565, 115, 300, 500, 3);  // the towel's loop plays
  ASSERT_NE(spa->towel_sound_on, 0u);
  const size_t playsBefore = host->audio().callsNamed("playEffect").size();
  host->down(82, 700, 1);  // the sound button, under a second finger
  host->step();
  host->up(82, 700, 1);
  host->step();
  ASSERT_EQ(MUSIC, 1);
  EXPECT_TRUE(spa->towel1_held);  // the first finger still drags the towel
  EXPECT_EQ(stops(), 1u);
  moveTo(320, 520);
  EXPECT_EQ(host->audio().callsNamed("playEffect").size(), playsBefore);
  // Sound on again: the next move of the drag starts its loop afresh.
  host->down(82, 700, 1);
  host->step();
  host->up(82, 700, 1);
  host->step();
  ASSERT_EQ(MUSIC, 0);
  moveTo(330, 530);
  EXPECT_EQ(plays("towel rub.mp3"), (std::vector<bool>{true, true}));
  lift(330, 530);
}

TEST_F(SpaTest, ATapWhereSettingsAndMoreOverlapPressesOnlyMoreDrawnOnTop) {
  host->tap(82, 845);  // inside both boxes; more is drawn over the settings button
  ASSERT_EQ(host->bridge().calls().size(), 1u);
  EXPECT_EQ(host->bridge().calls()[0].name, "showChartboostFullscreen");
  EXPECT_EQ(plays("Bottoms.mp3").size(), 1u);
  host->advance(1.1f);
  EXPECT_FALSE(spa->menu_open);
  EXPECT_EQ(spa->menu_lock, 0);
}

TEST_F(SpaTest, TapsDuringTheFadeOutAreIgnored) {
  host->tap(82, 800);
  host->advance(1.1f);
  host->tap(82, 600);  // home
  host->tap(82, 500);  // previous, during the fade
  host->tap(201, 96);
  host->advance(1.1f);
  EXPECT_NE(host->layer<LoadingScreen>(), nullptr);
  // The single call is home's own ad. Had the tap on previous been taken, the title would have
  // added its banner call as it was built, and its screen would stand here instead of the loading
  // screen.
  EXPECT_EQ(host->bridge().calls().size(), 1u);
}

}  // namespace
