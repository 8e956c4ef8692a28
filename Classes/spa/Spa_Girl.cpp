// The spa scene's composition: every layer, tool, particle system and button at its place.
#include "spa/Spa_Girl.h"

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/Animation.h"
#include "base/Log.h"
#include "common/EraseOverlay.h"
#include "common/HeldTool.h"
#include "common/SceneKit.h"
#include "common/SettingsFanOut.h"
#include "input/EventDispatcher.h"
#include "scene/Menu.h"
#include "scene/ParticleSystem.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "spa/SpaParking.h"
#include "state/Globals.h"

namespace {

// Builds the scene once, in init, from design coordinates multiplied by the screen's two scale
// factors, and keeps the nodes in members that the touch code later moves, fades and hides. The
// order in init counts: the factors come before any sprite, and the backdrop and the girl before
// the overlay is filled with them. Depth does the rest, with the masks below the overlay, the dirt
// and the details above it, tools in hand over their shelf icons, and the hit-test sprites behind
// the backdrop.
struct Place {
  float x, y;
};
// These tables count from 0 and the sprite arrays from 1, so sprite i takes entry i - 1.
constexpr Place kPimplePlaces[] = {{371, 643}, {197, 450}, {292, 387}, {523, 462}, {501, 347}, {380, 264}};
constexpr Place kHair1Places[] = {{204, 613}, {283, 610}, {455, 603}, {535, 622}};
constexpr Place kHair2Places[] = {{226, 592}, {306, 566}, {488, 580}, {557, 590}};
constexpr Place kDropPlaces[] = {{313, 640}, {444, 628}, {240, 469}, {286, 331}, {349, 447},
                                 {463, 435}, {531, 381}, {449, 309}, {381, 571}, {215, 395}};

}  // namespace

vel::Scene* Spa_Girl::createScene() { return vel::Scene::createWithLayer<Spa_Girl>(); }

Spa_Girl* Spa_Girl::create() { return vel::create<Spa_Girl>(); }

vel::Sprite* Spa_Girl::addSprite(const char* file, float x, float y, int z, bool mirrored) {
  vel::Sprite* sprite = kit::addSprite(this, file, {scaleFactorx, scaleFactory}, x, y, z);
  sprite->setFlippedX(mirrored);
  return sprite;
}

bool Spa_Girl::init() {
  if (!vel::Layer::init()) return false;

  cuke2_done = 1;
  visible_size = kit::visibleSize();
  // at(), mean() and addSprite use these factors, which are 0 until set here; anything placed
  // earlier would land at (0, 0) with no size.
  const kit::Scale scale = kit::scaleFor(visible_size);
  scaleFactorx = scale.x;
  scaleFactory = scale.y;
  vel::log("WIDTH==%f", visible_size.width);
  vel::log("HEIGHT==%f", visible_size.height);

  kit::endHoldsOnCancel(kit::listenToTouches(this), this);

  background = addSprite("Spa_bg.jpg", 384, 512, 0);
  stars = vel::ParticleSystem::create("Bg_Star.plist");
  stars->setScale(scaleFactorx, scaleFactory);
  stars->setPosition(at(384, 512));
  addChild(stars, 2);
  girl = addSprite("Spa_Girl_char.png", 384, 520, 0);
  lips = addSprite("spa_girl_lips.png", 381, 334, -10);
  eyeball = addSprite("spa_eyeball.png", 376, 542, -10);
  eyeliner = addSprite("spa_eyeliner.png", 376, 542, -10);
  eyebrow = addSprite("spa_eye_brow.png", 381, 581, 10);

  closed_eyes = addSprite("closed_eyes.png", 371, 550, 10);
  closed_eyes->setVisible(false);
  blink = vel::Animate::create(vel::Animation::create({"closed_eyes.png"}, 0.3f));
  // One round takes 4.3 seconds: 4 with the eyes open, then the closed picture for its single 0.3
  // second frame.
  closed_eyes->runAction(vel::RepeatForever::create(
      vel::Sequence::create(vel::DelayTime::create(4.0f), vel::Show::create(), blink, vel::Hide::create())));

  dirty_face = addSprite("Dirty_face.png", 384, 533, 10);
  dirty_face->setOpacity(255);
  // Pointers to the members, so that the loop fills mask1 to mask3 themselves. The masks stay
  // invisible until scrubMask shows the one being rubbed on.
  vel::Sprite** masks[] = {&mask1, &mask2, &mask3};
  const char* maskFiles[] = {"mask1.png", "mask2.png", "mask3.png"};
  for (int k = 0; k < 3; ++k) {
    *masks[k] = addSprite(maskFiles[k], 384, 526, 1);
    (*masks[k])->setVisible(false);
  }
  head_towel = addSprite("head_towel.png", 382, 520, 10);

  // Takes design points and scales them: with factors 2 and 1.5, pimple 1 at (371, 643) stands at
  // (742, 964.5).
  auto addDetail = [this](const char* file, const Place& place) {
    vel::Sprite* detail = addSprite(file, spa::kDetailParking, spa::kDetailParking, 10);
    detail->setPosition(at(place.x, place.y));
    return detail;
  };
  for (int i = 1; i <= 6; ++i) pimple[i] = addDetail("spa_pimple1.png", kPimplePlaces[i - 1]);
  for (int i = 1; i <= 4; ++i) hair1[i] = addDetail("extra_hair1.png", kHair1Places[i - 1]);
  for (int i = 1; i <= 4; ++i) hair2[i] = addDetail("extra_hair2.png", kHair2Places[i - 1]);
  for (int i = 1; i <= 10; ++i) {
    drop[i] = addDetail("Drops.png", kDropPlaces[i - 1]);
    // Invisible until the shower raises them, yet the slide below starts with the scene: after ten
    // seconds drop 1 stands at design y 625 instead of 640, showered or not.
    drop[i]->setOpacity(0);
    // The drops run slowly down the face from their places.
    drop[i]->runAction(vel::MoveBy::create(10.0f, vel::Vec2(0, -15 * scaleFactory)));
  }

  bottom_panel = addSprite("Spa_girl_bottom_panel.png", 385, 78, 10);
  prev_arrow = addSprite("next_previous.png", 45, 121, 20);
  prev_arrow->setOpacity(kit::opacity::kDimmed);
  next_arrow = addSprite("next_previous.png", 715, 121, 20, true);
  next_arrow->setOpacity(kit::opacity::kActive);

  // The design is centred on (384, 512), so it is 768 wide: the first page's icons stand inside
  // it, and whatever starts at x 1200 waits past the right edge.
  tool1_base = addSprite("panel_tool1.png", 200, 116, 10);
  tool1_icon = addSprite("panel_tool1_1.png", 201, 96, 10);
  tool1_in_hand = addSprite("use_tool1.png", 1200, 120, 11);
  shower_icon1 = addSprite("panel_shower.png", 395, 165, 10, true);
  towel_icon1 = addSprite("panel_towel.png", 565, 115, 10);
  tool2_base = addSprite("panel_tool2.png", 1200, 133, 10);
  tool2_icon = addSprite("panel_tool2_1.png", 1200, 83, 10);
  tool2_in_hand = addSprite("use_tool2.png", 1200, 83, 11);
  shower_icon2 = addSprite("panel_shower.png", 1200, 165, 10, true);
  towel_icon2 = addSprite("panel_towel.png", 1200, 115, 10);
  tool3_base = addSprite("panel_tool3.png", 1200, 154, 10);
  tool3_icon = addSprite("panel_tool3_1.png", 1200, 95, 10);
  tool3_in_hand = addSprite("use_tool3.png", 1200, 95, 11);
  shower_icon3 = addSprite("panel_shower.png", 1200, 165, 10, true);
  towel_icon3 = addSprite("panel_towel.png", 1200, 115, 10);
  shower_in_hand = addSprite("use_shower.png", 1200, 165, 11, true);
  towel_in_hand = addSprite("usel_towel.png", 1200, 85, 11);

  plate = addSprite("spa_plate.png", 1200, 109, 10);
  // The cucumbers are children of the plate: their positions count in its own space and they take
  // over its scale, so neither gets the screen factors here.
  plate_cuke1 = vel::Sprite::create("panel_cuke.png");
  plate_cuke1->setPosition(135, 76);
  plate->addChild(plate_cuke1, 0);
  plate_cuke2 = vel::Sprite::create("panel_cuke.png");
  plate_cuke2->setFlippedX(true);
  plate_cuke2->setPosition(45, 77);
  plate->addChild(plate_cuke2, 0);
  cuke1 = addSprite("use_cuke.png", 1200, 70, 10);
  cuke2 = addSprite("use_cuke.png", 1200, 70, 10);
  steam_icon = addSprite("use_steam.png", 1200, 188, 10);
  steamer = addSprite("use_steam.png", 1200, 188, 11);
  tweezers_icon = addSprite("panel_eyebraw_remover.png", 1200, 92, 10);
  tweezers = addSprite("use_eyebraw_remover2.png", 1200, 92, 11);
  pimple_remover_icon = addSprite("pimple_remover.png", 1200, 137, 10);
  pimple_hand = addSprite("pimple_hand1.png", 1200, 137, 11);
  // Scaled to nothing below, the magnifier is unseen wherever it stands; z 12 puts it above the
  // tools in hand.
  magnifier = addSprite("manifier.png", 1200, 61, 12);
  magnifier->setScale(0.f);

  shower_water = vel::ParticleSystem::create("Water_Shawer.plist");
  shower_water->setScale(scaleFactorx, scaleFactory);
  shower_water->setPosition(at(spa::kShowerWaterParked));
  addChild(shower_water, 20);
  // A child of the steamer, so the smoke goes wherever that is dragged; -1 draws it behind the
  // picture.
  smoke = vel::ParticleSystem::create("Smoke.plist");
  smoke->setPosition(100, 200);
  steamer->addChild(smoke, -1);

  overlay = kit::createOverlay(visible_size);
  // At 3 the overlay covers the masks, both at their first z of 1 and at the 2 drawTexture gives
  // them, and stays under the dirt and details at 10.
  if (overlay) addChild(overlay, 3);
  clearTexture();

  brush = kit::createEraseBrush("Main_Brush_1.png", 3 * mean());
  brush->setPosition(spa::kBrushParked);
  addChild(brush, -100);

  // z -100 hides the probe and both eye targets behind the backdrop. The half scale shrinks the
  // probe's box, which scrubMask tests the pimples against.
  probe = addSprite("CloseNormal.png", spa::kProbeParked.x, spa::kProbeParked.y, -100);
  probe->setScale(0.5f * scaleFactorx, 0.5f * scaleFactory);
  eye_target1 = addSprite("CloseNormal.png", 262, 532, -100);
  eye_target1->setScale(0.5f * scaleFactorx, 0.5f * scaleFactory);
  eye_target2 = addSprite("CloseNormal.png", 487, 528, -100);
  eye_target2->setScale(0.5f * scaleFactorx, 0.5f * scaleFactory);

  setting_btn = addSprite("setting_btn.png", 82, 800, 15);
  setting_btn->setScale(mean());
  // The three fan-out buttons start on the settings button's own spot, at 14, 13 and 12 under its
  // 15, so they lie behind it until they spread.
  const kit::FanOutButton sound = kit::addFanOutButton(this, kit::soundButtonPicture(), mean(), at(82, 800),
                                                       14, [this](vel::Ref*) { sound_method(); });
  sound_item = sound.item;
  sound_menu = sound.menu;
  const kit::FanOutButton home = kit::addFanOutButton(this, "home_btn.png", mean(), at(82, 800), 13,
                                                      [this](vel::Ref*) { level_method(); });
  home_item = home.item;
  home_menu = home.menu;
  const kit::FanOutButton previous = kit::addFanOutButton(this, "previous_btn.png", mean(), at(82, 800), 12,
                                                          [this](vel::Ref*) { replay_method(); });
  previous_item = previous.item;
  previous_menu = previous.menu;

  next_btn = addSprite("next_btn.png", 1700, 800, 20);
  next_btn->setScale(mean());
  more_btn = addSprite("more_btn.png", 82, 890, 20);
  more_btn->setScale(mean());
  // Two quick dips to nine tenths in each round of 2.4 seconds. The steps scale to fixed sizes,
  // not by a ratio, so the button does not drift.
  more_btn->runAction(vel::RepeatForever::create(
      vel::Sequence::create(vel::DelayTime::create(2.0f), vel::ScaleTo::create(0.1f, 0.9f * mean()),
                            vel::ScaleTo::create(0.1f, mean()), vel::ScaleTo::create(0.1f, 0.9f * mean()),
                            vel::ScaleTo::create(0.1f, mean()))));
  return true;
}
