// What the player sees when the spa opens, the sound button's picture, and the scene's lifetime.
#include <filesystem>
#include <fstream>

#include "SpaScene.h"
#include "core/Transition.h"
#include "render/Texture.h"
#include "scene/Menu.h"
#include "scene/ParticleSystem.h"

namespace {

// Judges by the node's position alone, edges included: a sprite parked at x 1200 is off the
// screen, while a hidden or fully transparent one inside 768 by 1024 still counts as on it.
bool onScreen(const vel::Node* node) {
  const vel::Vec2 p = node->getPosition();
  return p.x >= 0 && p.x <= 768 && p.y >= 0 && p.y <= 1024;
}

TEST_F(SpaTest, OpensOnPageZeroWithTheFaceCoveredAndNothingInHand) {
  EXPECT_EQ(spa->page, 0);
  EXPECT_EQ(spa->prev_arrow->getOpacity(), 100);
  EXPECT_EQ(spa->next_arrow->getOpacity(), 255);
  EXPECT_TRUE(spa->next_arrow->isFlippedX());
  for (vel::Sprite* s : {spa->tool1_base, spa->tool1_icon, spa->shower_icon1, spa->towel_icon1})
    EXPECT_TRUE(onScreen(s));
  for (vel::Sprite* s :
       {spa->tool2_base,    spa->tool2_icon,     spa->shower_icon2,  spa->towel_icon2,
        spa->tool3_base,    spa->tool3_icon,     spa->shower_icon3,  spa->towel_icon3,
        spa->plate,         spa->steam_icon,     spa->tweezers_icon, spa->pimple_remover_icon,
        spa->tool1_in_hand, spa->shower_in_hand, spa->towel_in_hand, spa->cuke1,
        spa->cuke2,         spa->steamer,        spa->tweezers,      spa->pimple_hand,
        spa->next_btn})
    EXPECT_FALSE(onScreen(s));
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(spa->drop[i]->getOpacity(), 0);
  for (vel::Sprite* m : {spa->mask1, spa->mask2, spa->mask3}) EXPECT_FALSE(m->isVisible());
  EXPECT_EQ(spa->dirty_face->getOpacity(), 255);
  EXPECT_EQ(spa->magnifier->getScaleX(), 0.f);
  EXPECT_EQ(spa->cuke1_done, 0);
  EXPECT_EQ(spa->cuke2_done, 1);
  // The fan-out's three menus start stacked on the settings button's place and disabled, so a tap
  // there reaches the settings button and not one of them.
  for (vel::Menu* m : {spa->sound_menu, spa->home_menu, spa->previous_menu}) {
    EXPECT_FALSE(m->isEnabled());
    EXPECT_EQ(m->getPosition(), vel::Vec2(82, 800));
  }
  EXPECT_EQ(spa->sound_menu->getLocalZOrder(), 14);
  EXPECT_EQ(spa->previous_menu->getLocalZOrder(), 12);
  EXPECT_TRUE(host->logContains("WIDTH==768.000000"));

  // The overlay covers the screen, opaque, and the scene holds one more reference to it and the
  // brush than their parent does.
  ASSERT_NE(spa->overlay, nullptr);
  EXPECT_EQ(spa->overlay->getImage().width, 768);
  EXPECT_EQ(spa->overlay->getImage().height, 1024);
  EXPECT_EQ(overlayAt(384, 600).a, 255);
  EXPECT_EQ(spa->overlay->getReferenceCount(), 2u);
  EXPECT_EQ(spa->brush->getReferenceCount(), 2u);
  // With these factors the brush adds no colour and scales what is already in the overlay by one
  // minus its own alpha: an opaque brush pixel wipes the overlay pixel to 0, a half transparent
  // one leaves about half.
  EXPECT_EQ(spa->brush->getBlendFunc(),
            (vel::BlendFunc{vel::BlendFactor::Zero, vel::BlendFactor::OneMinusSrcAlpha}));
}

TEST_F(SpaTest, TheEyesBlinkEveryFewSeconds) {
  // The lids must still be open at 3.9 s, closed at 4.1 s and open again at 4.4 s, so both the
  // wait before the blink and its length are bounded.
  host->advance(3.9f);
  EXPECT_FALSE(spa->closed_eyes->isVisible());
  host->advance(0.2f);
  EXPECT_TRUE(spa->closed_eyes->isVisible());
  host->advance(0.3f);
  EXPECT_FALSE(spa->closed_eyes->isVisible());
}

TEST(SpaComposition, TheSoundButtonShowsTheSwitch) {
  // MUSIC 0 means sound on and 1 means muted. It is set after the shared state is reset and before
  // the scene is built, because the button's picture is chosen while building.
  for (const auto& [music, picture] : {std::pair{0, "sound_btn.png"}, std::pair{1, "mute_btn.png"}}) {
    resetSharedState();
    MUSIC = music;
    vel::HeadlessHost host(frontConfig());
    ASSERT_TRUE(host.launch(std::make_unique<ScreenApp>(&Spa_Girl::createScene)));
    auto* spa = host.layer<Spa_Girl>();
    EXPECT_EQ(pictureOf(spa->sound_item->getNormalImage()), picture);
    EXPECT_EQ(pictureOf(spa->sound_item->getSelectedImage()), picture);
  }
}

TEST(SpaComposition, AScreenOfAnotherSizeKeepsEveryPlaceRelative) {
  resetSharedState();
  vel::HeadlessConfig config = frontConfig();
  config.frameSize = {600, 800};
  vel::HeadlessHost host(config);
  // A view whose visible size is not the design size: the scene scales every place by it.
  struct OddApp : vel::Application {
    bool applicationDidFinishLaunching() override {
      auto* director = vel::Director::getInstance();
      // The fractional width makes the scale factors uneven and also shows how the overlay, which
      // needs whole pixels, rounds its size.
      director->getView()->setDesignResolutionSize(600.5f, 800.f, vel::ResolutionPolicy::ShowAll);
      director->runWithScene(Spa_Girl::createScene());
      return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
  };
  ASSERT_TRUE(host.launch(std::make_unique<OddApp>()));
  auto* spa = host.layer<Spa_Girl>();
  ASSERT_NE(spa, nullptr);
  // Places are written for 768 by 1024. At a visible size of 600.5 by 800, sx is about 0.782 and
  // the girl's x of 384 becomes 300.25; sy is 0.78125 and the towel's y of 115 becomes about
  // 89.84.
  const float sx = spa->visible_size.width / 768.f, sy = spa->visible_size.height / 1024.f;
  EXPECT_FLOAT_EQ(spa->scaleFactorx, sx);
  EXPECT_NEAR(spa->girl->getPositionX(), 384 * sx, 1e-3);
  EXPECT_NEAR(spa->towel_icon1->getPositionY(), 115 * sy, 1e-3);
  EXPECT_FLOAT_EQ(spa->girl->getScaleY(), sy);
  // The conversion to int cuts the fraction off, so a visible width of 600.5 expects an overlay
  // 600 pixels wide.
  EXPECT_EQ(spa->overlay->getImage().width, int(spa->visible_size.width));
  EXPECT_EQ(spa->overlay->getImage().height, int(spa->visible_size.height));
}

struct Counted : Spa_Girl {
  // Set by the destructor and never put back to false, so only one test per process can rely on
  // it.
  static inline bool destroyed = false;
  ~Counted() override { destroyed = true; }
  // Hides the createScene inherited from Spa_Girl. Without it &Counted::createScene would build a
  // plain Spa_Girl and the flag would never be set.
  static vel::Scene* createScene() {
    auto* scene = vel::Scene::create();
    scene->addChild(vel::create<Counted>());
    return scene;
  }
};

TEST(SpaComposition, TheSceneIsDestroyedWhenReplaced) {
  resetSharedState();
  vel::HeadlessHost host(frontConfig());
  ASSERT_TRUE(host.launch(std::make_unique<ScreenApp>(&Counted::createScene)));
  host.step();
  host.tap(82, 800);  // settings
  // The wait lets the fan-out finish opening, since the button that leads back to the title
  // listens at (82, 500) only then. The second wait outlasts the fade, during which the old scene
  // is still alive.
  host.advance(1.1f);
  host.tap(82, 500);  // back to the title
  host.advance(1.1f);
  EXPECT_TRUE(Counted::destroyed);
}

// Without its pictures, sounds and particle lists the spa still builds, logs each file once and
// plays: a scrub, a shower and a page turn go through.
TEST(SpaComposition, MissingAssetsGiveALogLineAndTheSpaStillPlays) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "velmora-spa-broken-assets";
  // Clears what an earlier run may have left: a failed ASSERT returns from the test before the
  // clean-up at its end.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Builds a complete copy of the real asset folder except for four files, so whatever goes wrong
  // below comes from those four and the spoiled backdrop.
  for (const auto& entry : fs::directory_iterator(VELMORA_ASSET_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == "Spa_Girl_char.png" || name == "Smoke.plist" || name == "Scrubber.mp3" || name == "mask1.png")
      continue;
    if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / name);
  }
  // An undecodable picture in place of the backdrop.
  fs::remove(dir / "Spa_bg.jpg");
  { std::ofstream(dir / "Spa_bg.jpg") << "not a picture"; }

  resetSharedState();
  vel::HeadlessConfig config = frontConfig();
  config.assetDir = dir.string();
  vel::HeadlessHost host(config);
  ASSERT_TRUE(host.launch(std::make_unique<ScreenApp>(&Spa_Girl::createScene)));
  host.step();
  auto* spa = host.layer<Spa_Girl>();
  ASSERT_NE(spa, nullptr);
  // Checked before any drag. Scrubber.mp3 was left out of the folder too but is not on this list.
  for (const char* file : {"Spa_Girl_char.png", "Spa_bg.jpg", "Smoke.plist", "mask1.png"})
    EXPECT_TRUE(host.logContains(file)) << file;
  // Drags the first tool from its shelf place up to the face, which applies the first mask
  // although its picture is missing.
  host.drag(201, 96, 200, 600, 0.3f);
  EXPECT_EQ(spa->mask1_applied, 1);
  // The shower's pass takes the dirty face from opacity 255 down to 200.
  host.drag(395, 165, 300, 500, 0.3f);
  EXPECT_EQ(spa->dirty_face->getOpacity(), 200);
  // Outlasts the 1.2 s for which any touch locks the arrows; without it the tap on the next arrow
  // would be ignored.
  host.advance(1.3f);
  host.tap(715, 121);
  host.advance(1.3f);
  EXPECT_EQ(spa->page, 1);
  // Draws once more after the play, so the missing pictures go through rendering as well as
  // through the game's logic.
  host.frame();
  fs::remove_all(dir);
}

}  // namespace
