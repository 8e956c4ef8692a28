// Each spa tool the way a player uses it: picked from the shelf, dragged, released, with its
// sounds heard only while sound is on; and the care tools' timed steps.
#include "SpaScene.h"
#include "render/Texture.h"
#include "scene/ParticleSystem.h"

namespace {

struct WashingTool {
  const char* name;
  int page;
  vel::Vec2 icon;
  vel::Sprite* Spa_Girl::*iconSprite;
  vel::Sprite* Spa_Girl::*inHand;
  vel::Vec2 offset;  // from the finger to the picture in the hand
  vel::Vec2 water;   // from the finger to the shower's water, for the showers
  bool Spa_Girl::*held;
  unsigned Spa_Girl::*soundOn;
  std::vector<std::pair<const char*, bool>> sounds;  // file, looping
};

const std::vector<std::pair<const char*, bool>> kScrub = {{"Scrubber (1).mp3", false},
                                                          {"Scrubber.mp3", true}};
const std::vector<std::pair<const char*, bool>> kShower = {{"Shower (5).mp3", false}, {"Shower.mp3", true}};
const std::vector<std::pair<const char*, bool>> kTowel = {{"towel rub.mp3", true}};

// On a 768 x 1024 screen the shower of page 0 (offsets in design units) and those of pages 1 and
// 2 (offsets in points) differ only in the water's height.
const WashingTool kWashingTools[] = {
    {"scrubber 1",
     0,
     {201, 96},
     &Spa_Girl::tool1_icon,
     &Spa_Girl::tool1_in_hand,
     {80, 3},
     {},
     &Spa_Girl::tool1_held,
     &Spa_Girl::scrub_sound_on,
     kScrub},
    {"shower 1",
     0,
     {395, 165},
     &Spa_Girl::shower_icon1,
     &Spa_Girl::shower_in_hand,
     {-50, 50},
     {-60, 140},
     &Spa_Girl::shower1_held,
     &Spa_Girl::shower_sound_on,
     kShower},
    {"towel 1",
     0,
     {565, 115},
     &Spa_Girl::towel_icon1,
     &Spa_Girl::towel_in_hand,
     {0, 0},
     {},
     &Spa_Girl::towel1_held,
     &Spa_Girl::towel_sound_on,
     kTowel},
    {"scrubber 2",
     1,
     {205, 83},
     &Spa_Girl::tool2_icon,
     &Spa_Girl::tool2_in_hand,
     {80, 3},
     {},
     &Spa_Girl::tool2_held,
     &Spa_Girl::scrub_sound_on,
     kScrub},
    {"shower 2",
     1,
     {395, 165},
     &Spa_Girl::shower_icon2,
     &Spa_Girl::shower_in_hand,
     {-50, 50},
     {-60, 150},
     &Spa_Girl::shower2_held,
     &Spa_Girl::shower_sound_on,
     kShower},
    {"towel 2",
     1,
     {565, 115},
     &Spa_Girl::towel_icon2,
     &Spa_Girl::towel_in_hand,
     {0, 0},
     {},
     &Spa_Girl::towel2_held,
     &Spa_Girl::towel_sound_on,
     kTowel},
    {"scrubber 3",
     2,
     {202, 95},
     &Spa_Girl::tool3_icon,
     &Spa_Girl::tool3_in_hand,
     {80, 1},
     {},
     &Spa_Girl::tool3_held,
     &Spa_Girl::scrub_sound_on,
     kScrub},
    {"shower 3",
     2,
     {395, 165},
     &Spa_Girl::shower_icon3,
     &Spa_Girl::shower_in_hand,
     {-50, 50},
     {-60, 150},
     &Spa_Girl::shower3_held,
     &Spa_Girl::shower_sound_on,
     kShower},
    {"towel 3",
     2,
     {565, 115},
     &Spa_Girl::towel_icon3,
     &Spa_Girl::towel_in_hand,
     {0, 0},
     {},
     &Spa_Girl::towel3_held,
     &Spa_Girl::towel_sound_on,
     kTowel},
};

TEST_F(SpaTest, WashingToolsArePickedDraggedAndSentHomeWithTheirLoops) {
  for (const WashingTool& tool : kWashingTools) {
    for (int music : {0, 1}) {
      SCOPED_TRACE(testing::Message() << tool.name << " MUSIC=" << music);
      TearDown();
      SetUp();
      forward(tool.page);
      host->audio().clear();
      MUSIC = music;
      vel::Sprite* icon = spa->*tool.iconSprite;
      vel::Sprite* inHand = spa->*tool.inHand;
      const vel::Vec2 home = inHand->getPosition();
      press(tool.icon.x, tool.icon.y);
      EXPECT_TRUE(spa->*tool.held);
      EXPECT_TRUE(icon->isVisible());  // hidden from the first move on
      for (int i = 0; i < 6; ++i) moveTo(300.f + 10 * float(i), 500);
      EXPECT_FALSE(icon->isVisible());
      EXPECT_EQ(inHand->getPosition(), vel::Vec2(350, 500) + tool.offset);
      if (tool.water != vel::Vec2()) {
        EXPECT_EQ(spa->shower_water->getPosition(), vel::Vec2(350, 500) + tool.water);
      }
      // Its loop starts once in the drag, and only with sound on.
      for (const auto& [file, loop] : tool.sounds)
        EXPECT_EQ(plays(file), music == 0 ? std::vector<bool>{loop} : std::vector<bool>{});
      EXPECT_EQ(spa->*tool.soundOn != 0, music == 0);
      lift(350, 500);
      EXPECT_FALSE(spa->*tool.held);
      EXPECT_TRUE(icon->isVisible());
      EXPECT_GT(inHand->getPositionX(), 10000.f);
      EXPECT_NE(inHand->getPosition(), home);  // parked, not back where it waited
      EXPECT_EQ(spa->*tool.soundOn, 0u);
      // The release stops its own loop, and only that: the intro and other sounds ring out.
      const char* loop = tool.sounds.back().first;
      EXPECT_EQ(loopStops(), music == 0 ? std::vector<std::string>{loop} : std::vector<std::string>{});
      EXPECT_EQ(stops(), 0u);
      EXPECT_GT(spa->probe->getPositionX(), 1e7f);
      EXPECT_GT(spa->brush->getPositionX(), 1e7f);
    }
  }
}

TEST_F(SpaTest, AScrubberSoundsOnlyOnceTheFingerIsOverItsMask) {
  dragFrom(201, 96, 100, 200, 4);  // off the mask's box: scrubs but stays quiet
  EXPECT_TRUE(plays("Scrubber.mp3").empty());
  moveTo(300, 500);
  moveTo(700, 990);  // and keeps looping off it again
  EXPECT_EQ(plays("Scrubber.mp3").size(), 1u);
  EXPECT_EQ(stops(), 0u);
}

TEST_F(SpaTest, ATapOnAScrubberLeavesTheScrubbingAsItWasAndSoundsNothing) {
  dragFrom(201, 96, 300, 600, 3);
  lift(300, 600);
  ASSERT_LT(overlayAt(437, 432).a, 255);  // on the stroke, 170 right of the second move
  host->advance(1.3f);
  press(201, 96);
  lift(201, 96);
  EXPECT_LT(overlayAt(437, 432).a, 255);  // a tap does not undo the player's work
  EXPECT_TRUE(spa->tool1_icon->isVisible());
  EXPECT_EQ(plays("Scrubber (1).mp3").size(), 1u);  // from the first drag only
}

TEST_F(SpaTest, PickingAnotherScrubberShowsOnlyItsMaskUnderAWholeOverlay) {
  dragFrom(201, 96, 300, 600, 3);
  lift(300, 600);
  host->advance(1.3f);
  forward();
  dragFrom(205, 83, 300, 600, 1);
  EXPECT_FALSE(spa->mask1->isVisible());
  EXPECT_TRUE(spa->mask2->isVisible());
  EXPECT_EQ(overlayAt(404, 264).a, 255);  // rubbed by the first scrubber only
}

TEST_F(SpaTest, CucumberSlicesLandOnTheEyesOneAfterTheOther) {
  forward(3);
  // Off the eye: the slice goes back onto the plate.
  dragFrom(206, 109, 384, 300, 3);
  EXPECT_FALSE(spa->plate_cuke1->isVisible());
  lift(384, 300);
  EXPECT_TRUE(spa->plate_cuke1->isVisible());
  EXPECT_GT(spa->cuke1->getPositionX(), 10000.f);
  EXPECT_EQ(spa->cuke1_done, 0);

  host->advance(1.3f);
  dragFrom(206, 109, 262, 532, 4);
  EXPECT_EQ(spa->cuke1_done, 1);
  EXPECT_EQ(spa->cuke2_done, 0);
  EXPECT_FALSE(spa->plate_held);
  EXPECT_EQ(spa->cuke1->getPosition(), vel::Vec2(263, 534));
  EXPECT_EQ(plays("Eyemask (4).mp3").size(), 1u);
  moveTo(100, 100);  // no longer follows the finger
  EXPECT_EQ(spa->cuke1->getPosition(), vel::Vec2(263, 534));
  lift(100, 100);
  // It rests 3 s, then slides off the bottom in 2 s.
  host->advance(2.9f);
  EXPECT_EQ(spa->cuke1->getPositionY(), 534.f);
  host->advance(2.2f);
  EXPECT_EQ(spa->cuke1->getPositionY(), -100.f);

  host->advance(1.3f);
  dragFrom(206, 109, 487, 528, 4);
  EXPECT_EQ(spa->cuke2_done, 1);
  EXPECT_EQ(spa->cuke2->getPosition(), vel::Vec2(485, 535));
  lift(487, 528);

  host->advance(5.1f);
  EXPECT_EQ(spa->cuke2->getPositionY(), -100.f);

  // Both placed: the plate is held but moves nothing.
  host->advance(1.3f);
  dragFrom(206, 109, 262, 532, 3);
  EXPECT_TRUE(spa->plate_held);
  EXPECT_EQ(spa->cuke1->getPositionY(), -100.f);
  EXPECT_EQ(plays("Eyemask (4).mp3").size(), 2u);
}

TEST_F(SpaTest, TheSteamerCarriesItsSteamAndChangesNothing) {
  forward(3);
  const uint8_t dirt = spa->dirty_face->getOpacity();
  dragFrom(588, 188, 384, 400, 5);
  EXPECT_FALSE(spa->steam_icon->isVisible());
  EXPECT_EQ(spa->steamer->getPosition(), vel::Vec2(384, 500));
  EXPECT_EQ(spa->smoke->getParent(), spa->steamer);
  lift(384, 400);
  EXPECT_TRUE(spa->steam_icon->isVisible());
  EXPECT_EQ(spa->steamer->getPosition(), vel::Vec2(10000, 100000));
  EXPECT_EQ(spa->dirty_face->getOpacity(), dirt);
  EXPECT_TRUE(host->audio().callsNamed("playEffect").empty());
}

TEST_F(SpaTest, TweezersPluckEachHairOnceAndSnapShut) {
  for (int music : {0, 1}) {
    SCOPED_TRACE(music);
    TearDown();
    SetUp();
    MUSIC = music;
    forward(4);
    // The tip is 120 points left of and 20 below the finger: this finger puts it on hair1[3].
    dragFrom(211, 92, 455 + 120, 603 - 20, 6);
    EXPECT_EQ(spa->hair1_done[3], 1);
    EXPECT_EQ(spa->hair1_done[1], 0);
    EXPECT_TRUE(spa->tweezers_held);  // a pluck keeps the tweezers in the hand
    EXPECT_EQ(pictureOf(spa->tweezers), "use_eyebraw_remover1.png");
    EXPECT_EQ(plays("Twizzer (3).mp3").size(), music == 0 ? 1u : 0u);
    EXPECT_EQ(plays("Twizzer.mp3").size(), music == 0 ? 1u : 0u);
    host->advance(0.2f);
    EXPECT_EQ(pictureOf(spa->tweezers), "use_eyebraw_remover2.png");
    moveTo(455 + 121, 603 - 20);  // the same hair again: nothing
    EXPECT_LE(plays("Twizzer.mp3").size(), 1u);
    lift(576, 583);
    // The tweezers play no loop: the release lets the pluck ring out.
    EXPECT_EQ(stops(), 0u);
    EXPECT_TRUE(loopStops().empty());
    host->advance(2.0f);
    EXPECT_EQ(spa->hair1[3]->getPositionY(), -50.f);
  }
}

TEST_F(SpaTest, ASqueezeRunsItsTimelineAndTheRemoverComesBack) {
  forward(4);
  const vel::Vec2 spot = spa->pimple[4]->getPosition();
  // The remover's tip is 100 right of and 30 above the finger.
  press(559, 137);
  moveTo(spot.x - 100, 200);
  moveTo(spot.x - 100, spot.y - 30);
  EXPECT_EQ(spa->pimple_done[4], 1);
  EXPECT_FALSE(spa->pimple_remover_held);
  EXPECT_EQ(spa->pimple_hand->getPosition(), spot - vel::Vec2(60, 0));
  EXPECT_EQ(spa->magnifier->getPosition(), spot);
  EXPECT_EQ(spa->probe->getScaleX(), 0.2f);
  lift(spot.x - 100, spot.y - 30);
  EXPECT_EQ(spa->pimple_hand->getPosition(), spot - vel::Vec2(60, 0));  // the release leaves it

  host->advance(0.5f);
  EXPECT_NEAR(spa->magnifier->getScaleX(), 1.f, 1e-3);
  EXPECT_TRUE(plays("Pimple Burst.mp3").empty());
  host->advance(0.5f);  // 1.0 s
  EXPECT_EQ(plays("Pimple Burst.mp3").size(), 1u);
  EXPECT_EQ(pictureOf(spa->pimple_hand), "pimple_hand2.png");
  EXPECT_EQ(pictureOf(spa->pimple[4]), "spa_pimple2.png");
  host->advance(0.2f);  // 1.2 s
  EXPECT_EQ(pictureOf(spa->pimple_hand), "pimple_hand1.png");
  host->advance(0.3f);  // 1.5 s
  EXPECT_EQ(pictureOf(spa->pimple[4]), "spa_pimple6.png");
  EXPECT_GE(spa->pimple[4]->getOpacity(), 245);  // its fade has at most just begun
  host->advance(0.5f);                           // 2.0 s
  EXPECT_NEAR(spa->pimple[4]->getOpacity(), 128, 8);
  EXPECT_GT(spa->pimple_remover_icon->getPositionY(), 1e6f);
  host->advance(0.52f);  // 2.5 s: back on the shelf
  EXPECT_EQ(spa->pimple[4]->getOpacity(), 0);
  EXPECT_EQ(spa->pimple_remover_icon->getPosition(), vel::Vec2(559, 137));
  EXPECT_EQ(spa->pimple_hand->getPosition(), vel::Vec2(10545, 78));
  host->advance(0.5f);
  EXPECT_EQ(spa->magnifier->getScaleX(), 0.f);

  // Showers never bring it back.
  host->advance(1.3f);
  back();
  back();
  back();
  back();
  dragFrom(395, 165, 300, 500, 3);
  host->advance(0.6f);
  EXPECT_EQ(spa->pimple[4]->getOpacity(), 0);
}

TEST_F(SpaTest, TheRemoversPickUpSoundIsSpentOnlyOnceHeard) {
  forward(4);
  MUSIC = 1;
  host->tap(559, 137);
  EXPECT_EQ(spa->pimple_sound_played, 0);  // muted: kept for a pick-up the player hears
  host->advance(1.3f);
  MUSIC = 0;
  host->tap(559, 137);
  EXPECT_EQ(plays("pimple remover (1).mp3").size(), 1u);
  EXPECT_EQ(spa->pimple_sound_played, 1);
  host->advance(1.3f);
  host->tap(559, 137);
  EXPECT_EQ(plays("pimple remover (1).mp3").size(), 1u);
}

TEST_F(SpaTest, ReleasingTheRemoverLetsThePimpleBurstRingOut) {
  forward(4);
  const vel::Vec2 spot = spa->pimple[4]->getPosition();
  dragFrom(559, 137, spot.x - 100, spot.y - 30, 2);
  ASSERT_EQ(spa->pimple_done[4], 1);
  host->advance(1.05f);  // the burst has just started
  ASSERT_EQ(plays("Pimple Burst.mp3").size(), 1u);
  lift(spot.x - 100, spot.y - 30);
  EXPECT_EQ(stops(), 0u);
  EXPECT_TRUE(loopStops().empty());
}

}  // namespace
