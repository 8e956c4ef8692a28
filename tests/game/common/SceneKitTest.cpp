// The scene kit: scale factors, placing sprites, the press pulse, the sound switch and the
// makeup choices cleared in one call.
#include <vector>

#include "FrontScreens.h"
#include "common/SceneKit.h"
#include "scene/Layer.h"

namespace {

// A bare layer to hang the kit's sprites and actions on.
class KitLayer : public vel::Layer {
 public:
  static vel::Scene* createScene() { return vel::Scene::createWithLayer<KitLayer>(); }
  static KitLayer* create() { return vel::create<KitLayer>(); }
};

class SceneKitTest : public FrontScreenTest {};

TEST(SceneKitScale, FactorsFollowTheVisibleSizeAndMapDesignPointsToScreenUnits) {
  const kit::Scale design = kit::scaleFor(vel::Size(768, 1024));
  EXPECT_FLOAT_EQ(design.x, 1.0f);
  EXPECT_FLOAT_EQ(design.y, 1.0f);

  // The two factors are taken separately: 1536 / 768 gives 2 across and 512 / 1024 gives 0.5 up.
  // Their mean is 1.25, and the design point (384, 512) lands on (768, 256).
  const kit::Scale wide = kit::scaleFor(vel::Size(1536, 512));
  EXPECT_FLOAT_EQ(wide.x, 2.0f);
  EXPECT_FLOAT_EQ(wide.y, 0.5f);
  EXPECT_FLOAT_EQ(wide.mean(), 1.25f);
  EXPECT_EQ(wide.at(384, 512), vel::Vec2(768, 256));
}

TEST(SceneKitNames, NumberedNamesFillTheOneConversionWithTheNumber) {
  EXPECT_EQ((kit::Numbered{"Girl_Makeup_Use_Lips_%d.png", 8}.name(3)), "Girl_Makeup_Use_Lips_3.png");
  // The conversion may be written as %zd as well as %d; the number replaces it in the same way. A
  // name with no conversion, as in the last case below, comes back unchanged.
  EXPECT_EQ((kit::Numbered{"d_panel_saree_%zd.png", 8}.name(8)), "d_panel_saree_8.png");
  EXPECT_EQ((kit::Numbered{"panelbutton%d.png", 11}.name(11)), "panelbutton11.png");
  EXPECT_EQ((kit::Numbered{"plain.png", 1}.name(1)), "plain.png");
}

TEST_F(SceneKitTest, SpritesTakeTheFactorsAsScaleAndDesignPointsAsPlace) {
  KitLayer* layer = start<KitLayer>();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(kit::sceneScale().x, 1.0f);  // the design resolution shows 768 x 1024 everywhere

  // The factors differ from each other and from 1, so a swapped axis or a skipped factor changes
  // the results below: the design point (10, 20) becomes (10 * 2, 20 * 0.5) = (20, 10).
  const kit::Scale scale{2.0f, 0.5f};
  vel::Sprite* placed = kit::addSprite(layer, "ms_bg.jpg", scale, 10, 20, 7);
  EXPECT_EQ(pictureOf(placed), "ms_bg.jpg");
  EXPECT_EQ(placed->getParent(), layer);
  EXPECT_EQ(placed->getLocalZOrder(), 7);
  EXPECT_EQ(placed->getPosition(), vel::Vec2(20, 10));
  EXPECT_FLOAT_EQ(placed->getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(placed->getScaleY(), 0.5f);

  // A place in screen units is taken as it is; the scale still applies.
  vel::Sprite* parked = kit::addSpriteAt(layer, "ms_bg.jpg", scale, vel::Vec2(10, 20));
  EXPECT_EQ(parked->getPosition(), vel::Vec2(10, 20));
  EXPECT_FLOAT_EQ(parked->getScaleY(), 0.5f);
  EXPECT_EQ(parked->getLocalZOrder(), 0);
}

TEST_F(SceneKitTest, OneTouchPressesOnlyTheButtonDrawnOnTop) {
  KitLayer* layer = start<KitLayer>();
  ASSERT_NE(layer, nullptr);
  // Two 92 x 96 buttons whose boxes overlap between y 842 and 848, as settings and more do.
  vel::Sprite* low = kit::addSprite(layer, "setting_btn.png", kit::Scale{}, 82, 800, 15);
  vel::Sprite* high = kit::addSprite(layer, "more_btn.png", kit::Scale{}, 82, 890, 20);
  const vel::Vec2 overlap(82, 845), lowOnly(82, 790), highOnly(82, 900), neither(300, 300);
  EXPECT_EQ(kit::buttonAt({low, high}, overlap), high);  // the higher z, in either order given
  EXPECT_EQ(kit::buttonAt({high, low}, overlap), high);
  EXPECT_EQ(kit::buttonAt({low, high}, lowOnly), low);
  EXPECT_EQ(kit::buttonAt({low, nullptr, high}, highOnly), high);
  EXPECT_EQ(kit::buttonAt({low, high}, neither), nullptr);
  // At equal z the one added later is drawn over the other.
  vel::Sprite* later = kit::addSprite(layer, "more_btn.png", kit::Scale{}, 82, 890, 20);
  EXPECT_EQ(kit::buttonAt({later, high, low}, overlap), later);
  layer->reorderChild(low, 25);
  EXPECT_EQ(kit::buttonAt({low, high, later}, overlap), low);
  // A hidden button is not drawn, so it takes no touch.
  low->setVisible(false);
  EXPECT_EQ(kit::buttonAt({low, high}, overlap), high);
}

TEST_F(SceneKitTest, PressPulseSqueezesToNinetyPercentInATenthAndComesBackInAnother) {
  KitLayer* layer = start<KitLayer>();
  ASSERT_NE(layer, nullptr);
  vel::Sprite* button = kit::addSprite(layer, "more_btn.png", kit::Scale{}, 100, 100);
  button->setScale(1.5f);
  // The pulse is told the resting scale, here 1.5, and works relative to it. It squeezes to 0.9 *
  // 1.5 = 1.35, so halfway down, after 0.05 s, the scale is 1.425.
  kit::pressPulse(button, 1.5f);

  host->advance(0.05f);
  EXPECT_NEAR(button->getScaleX(), 1.425f, 1e-3);
  host->advance(0.05f);
  EXPECT_NEAR(button->getScaleX(), 1.35f, 1e-3);
  EXPECT_NEAR(button->getScaleY(), 1.35f, 1e-3);
  host->advance(0.1f);
  EXPECT_NEAR(button->getScaleX(), 1.5f, 1e-3);
  // Well after the 0.2 s are over the scale must still be exactly the resting one, so that
  // repeated presses cannot make a button drift in size.
  host->advance(0.5f);
  EXPECT_FLOAT_EQ(button->getScaleX(), 1.5f);
}

TEST_F(SceneKitTest, EffectsPlayOnlyWhileSoundIsOnAndTheToggleMovesOnlyTheMusicVolume) {
  ASSERT_NE(start<KitLayer>(), nullptr);
  EXPECT_STREQ(kit::soundButtonPicture(), "sound_btn.png");
  kit::playEffect("click.mp3");
  EXPECT_EQ(effectsPlayed("click.mp3"), 1);

  EXPECT_TRUE(host->audio().callsNamed("stopAllEffects").empty());
  EXPECT_STREQ(kit::toggleSound(), "mute_btn.png");
  EXPECT_EQ(MUSIC, 1);
  // Switching off silences every effect playing at once, a drag's loop with them.
  EXPECT_EQ(host->audio().callsNamed("stopAllEffects").size(), 1u);
  EXPECT_FLOAT_EQ(host->audio().getBackgroundMusicVolume(), 0.0f);
  EXPECT_STREQ(kit::soundButtonPicture(), "mute_btn.png");
  kit::playEffect("click.mp3");
  EXPECT_EQ(effectsPlayed("click.mp3"), 1);

  EXPECT_STREQ(kit::toggleSound(), "sound_btn.png");
  EXPECT_EQ(MUSIC, 0);
  EXPECT_EQ(host->audio().callsNamed("stopAllEffects").size(), 1u);
  EXPECT_FLOAT_EQ(host->audio().getBackgroundMusicVolume(), 1.0f);
  EXPECT_TRUE(host->audio().callsNamed("stopBackgroundMusic").empty());
  kit::playEffect("click.mp3");
  EXPECT_EQ(effectsPlayed("click.mp3"), 2);
}

TEST(SceneKitChoices, ClearingTheMakeupChoicesResetsAllTwelveAndNothingElse) {
  std::vector<int*> choices = {&N_eyebrow, &N_eyeshadow, &N_eyelinear, &N_maskara, &N_lips,     &N_blusher,
                               &N_eyeball, &N_earring,   &N_bindi,     &N_nath,    &N_neckless, &N_zoomer};
  int n = 1;
  // The choices get 1 to 12, all of them non-zero, so a variable that the clearing misses still
  // holds its number and fails the check.
  for (int* choice : choices) *choice = n++;
  MUSIC = 1;
  LEVEL = kLevelDressup;
  SNAP = 3;

  clearMakeupChoices();
  for (int* choice : choices) EXPECT_EQ(*choice, 0);
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(LEVEL, 4);
  EXPECT_EQ(SNAP, 3);
  // This is a plain TEST without the fixture, so it must put the shared variables back itself;
  // otherwise the values set above would leak into later tests in the same process.
  resetSharedState();
}

}  // namespace
