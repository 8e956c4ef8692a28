// Building the makeup scene: the default face whatever the choices hold, every layer where the
// scene puts it, the tools and grids waiting off screen, the blink, and the scene still playing
// with broken pictures.
#include <filesystem>
#include <fstream>

#include "MakeupScene.h"
#include "scene/Menu.h"
#include "scene/ParticleSystem.h"

namespace fs = std::filesystem;

namespace {

// One row per node of the built scene. `what` labels failures only. A non-null `picture` also
// promises that the node is a `vel::Sprite`, since the loop downcasts it on that basis, so a menu
// or other plain node must keep null there.
struct Layer {
  const char* what;
  vel::Node* node;
  const char* picture;  // null: not a sprite of its own picture
  float x, y;
  int z;
  bool visible;
};

TEST_F(MakeupTest, BuildsTheDefaultFaceWithEveryLayerInPlaceWhateverTheChoicesHold) {
  // Earlier choices stay in the shared variables but do not show.
  N_lips = N_eyeball = N_bindi = 5;
  // Destroying the old host first keeps the two from overlapping; assigning straight from
  // `make_unique` would construct the new one while the old still lived.
  host.reset();
  host = std::make_unique<vel::HeadlessHost>(frontConfig());
  // Set before the scene starts, because the sound button's picture is settled while the scene is
  // built. The value 1 means sound off.
  MUSIC = 1;
  scene = start<MakeUp_Girl>();
  ASSERT_NE(scene, nullptr);
  host->step();
  // The choice survives the build, yet the lips row below expects picture 1, so the face is not
  // drawn from the stored 5.
  EXPECT_EQ(N_lips, 5);
  EXPECT_TRUE(host->logContains("WIDTH==768.000000"));
  EXPECT_TRUE(host->logContains("HEIGHT==1024.000000"));
  EXPECT_FLOAT_EQ(scene->scaleFactorx, 1.f);

  MakeUp_Girl& s = *scene;
  // Positions are design points on a 768 by 1024 page, so (384, 512) is its centre and x = 1000
  // lies past the right edge. The z column fixes what covers what: the closed eyes at 7 hide the
  // eyeball at 4 and the eyeliner at 5. `visible` is just the node's flag: `flash` and `next_btn`
  // are flagged visible but show nothing, being at opacity 0 and scale 0.
  const Layer layers[] = {
      {"background", s.background, "Girl_Makeup_BG.png", 384, 512, 0, true},
      {"stars", s.stars, nullptr, 384, 512, 0, true},
      {"girl", s.girl, "Girl_Makeup_char.png", 384, 512, 0, true},
      {"eyebrow", s.eyebrow, "girl_makeup_dflt_eyebrow.png", 385, 555, 0, true},
      {"lips", s.lips, "Girl_Makeup_Use_Lips_1.png", 387, 551, 0, true},
      {"white_eye", s.white_eye, "girl_makeup_dflt_white_eyes.png", 386, 624, 0, true},
      {"eyeball", s.eyeball, "girl_makeup_dflt_eyeball.png", 384, 551, 4, true},
      {"eyeliner", s.eyeliner, "girl_makeup_dflt_eyeliner.png", 385, 552, 5, true},
      {"closed_eyes", s.closed_eyes, "closed_eyesmkup.png", 383, 554, 7, true},
      {"eyeshadow_closed", s.eyeshadow_closed, "Girl_Makeup_Use_Eyeshadow_1.png", 383, 554, 7, false},
      {"closed_maskara", s.closed_maskara, "Close_maskara_1.png", 385, 554, 7, false},
      {"maskara", s.maskara, "Girl_Makeup_Use_Maskara_1.png", 384, 553, 5, false},
      {"maskara_blink", s.maskara_blink, "Girl_Makeup_Use_Maskara_1.png", 384, 553, 5, false},
      {"closed_liner", s.closed_liner, "dflt_closed_liner.png", 385, 554, 7, true},
      {"hair", s.hair, "girl_makeup_dflt_hair.png", 382, 516, 7, true},
      {"bottom_panel", s.bottom_panel, "Mkup_girl_bottom_panel.png", 383, 74, 12, true},
      {"eyeshadow_box", s.eyeshadow_box, "eyeshadow_box.png", 1000, 120, 12, true},
      {"eyeshadow_tool", s.eyeshadow_tool, "paneluse_eyeshadow_tool.png", 1000, 115, 12, true},
      {"eyebrow_tool", s.eyebrow_tool, "eyebrow_tool.png", 1000, 85, 12, true},
      {"maskara_tube", s.maskara_tube, "panel_maskara_tool.png", 1000, 135, 12, true},
      {"maskara_wand", s.maskara_wand, "use_maskara_tool.png", 1000, 170, 12, true},
      {"lips_tool", s.lips_tool, "lips_tool.png", 1000, 145, 12, true},
      {"lipstick_cap", s.lipstick_cap, "lipstic_cap.png", 1000, 100, -12, true},
      {"eyeball_tool", s.eyeball_tool, "eyeball_tool.png", 1000, 105, 12, true},
      {"bindi_box", s.bindi_box, "BindiBox.png", 1000, 100, 12, true},
      {"nath_box", s.nath_box, "NathBox.png", 1000, 100, 12, true},
      {"earring_tool", s.earring_tool, "earring_tool.png", 1000, 115, 12, true},
      {"neckless_box", s.neckless_box, "necklash_box.png", 1000, 110, 12, true},
      {"zoomer_icon", s.zoomer_icon, "Zoomer_icon.png", 1000, 110, 12, true},
      {"side_panel", s.side_panel, "Mkupside_panel.png", 1000, 530, 10, true},
      {"prev_arrow", s.prev_arrow, "mkupnext_down.png", 70, 75, 12, true},
      {"next_arrow", s.next_arrow, "mkupnext_down.png", 700, 75, 12, true},
      {"overlay", s.overlay, nullptr, 384, 512, 3, true},
      {"brush", s.brush, "makup_Brush.png", 1000000, 100000, -10, true},
      {"setting_btn", s.setting_btn, "setting_btn.png", 82, 800, 20, true},
      {"sound_menu", s.sound_menu, nullptr, 82, 800, 19, true},
      {"home_menu", s.home_menu, nullptr, 82, 800, 18, true},
      {"refresh_menu", s.refresh_menu, nullptr, 82, 800, 17, true},
      {"view_btn", s.view_btn, "view_btn.png", 80, 250, 10, true},
      {"next_btn", s.next_btn, "next_btn.png", 700, 855, 10, true},
      {"more_btn", s.more_btn, "more_btn.png", 82, 890, 10, true},
      {"frame", s.frame, "frame_1.png", 384, 512, 101, false},
      {"flash", s.flash, "flash.png", 384, 512, 150, true},
  };
  for (const Layer& l : layers) {
    SCOPED_TRACE(l.what);
    // A fatal check, because the lines after it dereference the node; the trace above tells which
    // row stopped the test.
    ASSERT_NE(l.node, nullptr);
    // The positions and z orders compared below are relative to the parent, so they mean what the
    // table says only for direct children of the scene.
    EXPECT_EQ(l.node->getParent(), scene);
    EXPECT_FLOAT_EQ(l.node->getPositionX(), l.x);
    EXPECT_FLOAT_EQ(l.node->getPositionY(), l.y);
    EXPECT_EQ(l.node->getLocalZOrder(), l.z);
    EXPECT_EQ(l.node->isVisible(), l.visible);
    if (l.picture) {
      EXPECT_EQ(pictureOf(static_cast<vel::Sprite*>(l.node)), l.picture);
    }
  }
  // Both arrows use one picture file, so the flip is what makes this one point the other way.
  EXPECT_TRUE(s.prev_arrow->isFlippedX());
  EXPECT_EQ(s.prev_arrow->getOpacity(), 200);
  EXPECT_EQ(s.next_arrow->getOpacity(), 255);
  EXPECT_EQ(s.flash->getOpacity(), 0);
  EXPECT_EQ(s.view_btn->getOpacity(), 255);
  EXPECT_FLOAT_EQ(s.view_btn->getScale(), 1.1f);
  EXPECT_FLOAT_EQ(s.next_btn->getScale(), 0.f);
  EXPECT_FLOAT_EQ(s.brush->getScale(), 2.5f);
  // With these factors the result is destination * (1 - source alpha): the brush adds no colour of
  // its own and just wears the overlay away. An opaque brush texel turns alpha 255 into 0, while
  // one at alpha 51 leaves 204.
  EXPECT_EQ(s.brush->getBlendFunc().src, vel::BlendFactor::Zero);
  EXPECT_EQ(s.brush->getBlendFunc().dst, vel::BlendFactor::OneMinusSrcAlpha);
  // Once the pool has drained, the scene's own reference is the one beside the parent's.
  EXPECT_EQ(s.overlay->getReferenceCount(), 2u);
  EXPECT_EQ(s.brush->getReferenceCount(), 2u);
  // The overlay has one texel per design point, which lets tests look up a design position in its
  // image directly.
  EXPECT_EQ(s.overlay->getImage().width, 768);
  EXPECT_EQ(s.overlay->getImage().height, 1024);
  // The three menus share the settings button's position, stacked beneath it at z 19, 18 and 17,
  // and must not react while the menu is closed.
  for (vel::Menu* menu : {s.sound_menu, s.home_menu, s.refresh_menu}) EXPECT_FALSE(menu->isEnabled());
  // Sound was off when the scene was built.
  EXPECT_EQ(pictureOf(s.sound_item->getNormalImage()), "mute_btn.png");
  EXPECT_EQ(pictureOf(s.sound_item->getSelectedImage()), "mute_btn.png");
  EXPECT_EQ(pictureOf(s.home_item->getNormalImage()), "home_btn.png");
  EXPECT_EQ(pictureOf(s.refresh_item->getNormalImage()), "refresh_Btn.png");

  // Every item picture is made hidden, in its place, over or under the overlay.
  struct Items {
    // A reference to the scene's own array, so the rows are valid only while the scene lives.
    MakeUp_Girl::ItemPictures& items;
    const char* format;
    float x, y;
    int z;
  };
  // The overlay stands at z 3. Items at 0 lie under it and appear where it is rubbed away; those
  // at 4 and above show as soon as they are made visible. Eyebrow, lips, eyeball and mascara items
  // share the position of their face layer, so a chosen one lands exactly over it.
  const Items items[] = {
      {s.eyeshadow_use, "Girl_Makeup_Use_Eyeshadow_%d.png", 383, 554, 0},
      {s.maskara_use, "Girl_Makeup_Use_Maskara_%d.png", 384, 553, 0},
      {s.eyebrow_use, "Girl_Makeup_Use_Eyebrow_%d.png", 385, 555, 0},
      {s.eyeball_use, "Girl_Makeup_Use_Eyeball_%d.png", 384, 551, 4},
      {s.blush_use, "Girl_Makeup_Use_Blush_%d.png", 384, 550, 0},
      {s.lips_use, "Girl_Makeup_Use_Lips_%d.png", 387, 551, 0},
      {s.earring_use, "Girl_Makeup_Use_Earring_%d.png", 384, 512, 12},
      {s.bindi_use, "Use_Bind%d.png", 387, 551, 12},
      {s.nath_use, "Use_Nath_%d.png", 387, 551, 12},
      {s.neckless_use, "makup_necless_%d.png", 384, 512, 6},
      {s.zoomer_use, "mkup_use_zoomer%d.png", 384, 512, 15},
  };
  for (const Items& it : items) {
    SCOPED_TRACE(it.format);
    // Slot 0 stays empty so that slot n holds picture n, and a stored choice can index the array
    // without an offset.
    EXPECT_EQ(it.items[0], nullptr);
    for (int n = 1; n <= 8; ++n) {
      vel::Sprite* item = it.items[size_t(n)];
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(pictureOf(item), itemName(it.format, n));
      EXPECT_FALSE(item->isVisible());
      EXPECT_FLOAT_EQ(item->getPositionX(), it.x);
      EXPECT_FLOAT_EQ(item->getPositionY(), it.y);
      EXPECT_EQ(item->getLocalZOrder(), it.z);
    }
  }

  // The grids wait off screen, by tag, one column of eight cells each.
  const std::pair<GridView*, int> grids[] = {
      {s.eyeball_grid, 101}, {s.eyebrow_grid, 102},  {s.eyeshadow_grid, 103}, {s.maskara_grid, 104},
      {s.earring_grid, 106}, {s.blush_grid, 107},    {s.lips_grid, 108},      {s.bindi_grid, 109},
      {s.nath_grid, 110},    {s.neckless_grid, 111}, {s.zoomer_grid, 112}};
  for (auto [grid, tag] : grids) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(grid->getTag(), tag);
    // x = 1200 is well beyond the 768-point page, so a grid has to be moved in before it can be
    // seen or touched.
    EXPECT_FLOAT_EQ(grid->getPositionX(), 1200);
    EXPECT_FLOAT_EQ(grid->getPositionY(), 254);
    EXPECT_EQ(grid->getLocalZOrder(), 10);
    EXPECT_EQ(grid->_colNum, 1);
    EXPECT_FALSE(grid->isBounceable());
    EXPECT_EQ(grid->getViewSize().width, 110);
    EXPECT_EQ(grid->getViewSize().height, 550);
    // One cell per item picture: cell index i stands for item i + 1, so indexes 0 to 7 cover items
    // 1 to 8.
    EXPECT_EQ(grid->_cellCount, 8);
  }

  // Members start as the scene's first page: nothing chosen, nothing held, nothing locked.
  EXPECT_EQ(s.page, 0);
  EXPECT_TRUE(s.input_enabled);
  EXPECT_FALSE(s.menu_open);
  for (int h : s.hint_shown) EXPECT_EQ(h, 0);
  EXPECT_EQ(s.preview, nullptr);
}

TEST_F(MakeupTest, ThePageZeroPairSlidesInAndTheEyesBlinkHalfASecondInTwoAndAHalf) {
  EXPECT_FLOAT_EQ(scene->blusher_box->getPositionX(), 370);
  EXPECT_FLOAT_EQ(scene->blusher_tool->getPositionX(), 390);
  // Built at 0 and stepped 1.6 s so far: the closed eyes show for the first 2.5 s, then for the
  // last half second of every 2.5 s; the open-eye mascara loop is the exact complement.
  struct Moment {
    float at;
    bool closed;
  };
  double now = 1.6;
  // The closed spans are 0 to 2.5, 4.5 to 5.0 and 7.0 to 7.5, and the rows probe either side of
  // their edges. They must stay in rising order, as each wait is the difference from the row
  // before.
  for (const Moment m : {Moment{2.4f, true},
                         {2.6f, false},
                         {4.4f, false},
                         {4.6f, true},
                         {4.95f, true},
                         {5.1f, false},
                         {7.2f, true}}) {
    // The host takes a step rather than a time of day: the first row waits 2.4 - 1.6 = 0.8 s, the
    // second 0.2 s.
    host->advance(float(m.at - now));
    now = m.at;
    SCOPED_TRACE(m.at);
    // The blink works through horizontal scale, not visibility. Two of these sprites are hidden on
    // the default face, yet they keep time with the rest and so are in step once shown.
    for (vel::Sprite* closed :
         {scene->closed_eyes, scene->closed_liner, scene->eyeshadow_closed, scene->closed_maskara})
      EXPECT_FLOAT_EQ(closed->getScaleX(), m.closed ? 1.f : 0.f);
    EXPECT_FLOAT_EQ(scene->maskara_blink->getScaleX(), m.closed ? 0.f : 1.f);
  }
}

// An asset folder with every generated file but some makeup pictures missing or broken.
class BrokenMakeupPicturesTest : public MakeupTest {
 protected:
  // Takes the place of the base SetUp instead of calling it, because the host has to be created
  // with the altered asset folder.
  void SetUp() override {
    resetSharedState();
    dir = fs::path(::testing::TempDir()) / "velmora-makeup-broken";
    // Clears what an interrupted run may have left; `create_symlink` throws if the name already
    // exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The iterator does not descend, so a subfolder would be linked as a single entry.
    for (const auto& entry : fs::directory_iterator(VELMORA_ASSET_DIR)) {
      const std::string name = entry.path().filename().string();
      // These files are absent altogether, while the next group exists but cannot be decoded, so
      // both ways of failing to load are covered.
      if (name == "Girl_Makeup_Use_Lips_3.png" || name == "makup_Brush.png" || name == "Tool_Complit.plist")
        continue;
      if (name == "Girl_Makeup_BG.png" || name == "Girl_Makeup_Side_Lips_2.png") {
        std::ofstream(dir / name) << "not a picture";
        continue;
      }
      // The link stores the path as `VELMORA_ASSET_DIR` spells it, so that must be absolute to
      // resolve from the new folder.
      fs::create_symlink(entry.path(), dir / name);
    }
    vel::HeadlessConfig config = frontConfig();
    config.assetDir = dir.string();
    host = std::make_unique<vel::HeadlessHost>(config);
    startMakeup();
  }
  void TearDown() override {
    // The base teardown runs while the folder still exists. `remove_all` then deletes the links
    // themselves and does not follow them, leaving the real assets alone.
    MakeupTest::TearDown();
    fs::remove_all(dir);
  }
  int linesNaming(const std::string& file) const {
    int n = 0;
    // Adds 1 per matching line, however often the line repeats the name.
    for (const vel::LogLine& line : host->logLines()) n += line.text.find(file) != std::string::npos;
    return n;
  }
  fs::path dir;
};

TEST_F(BrokenMakeupPicturesTest, GiveOneLineEachAndTheLipstickStillPlays) {
  pageTo(4);
  pick(scene->lips_tool);
  // Cell 2 is item 3, the one whose face picture is missing.
  chooseCell(scene->lips_grid, 2);
  EXPECT_EQ(N_lips, 3);
  // The lipstick rubs 135 above the finger, so the first point, (388, 299), stamps at (388, 434),
  // the spot examined at the end.
  dragFrom(scene->lips_tool, {{388, 299}, {395, 300}, {380, 300}});
  lift();
  host->advance(1.0f);
  EXPECT_FALSE(scene->lips_held);
  // Exactly one, so both a silent failure and a repeated message fail the test.
  EXPECT_EQ(linesNaming("Girl_Makeup_Use_Lips_3.png"), 1);
  EXPECT_EQ(linesNaming("makup_Brush.png"), 1);
  EXPECT_EQ(linesNaming("Girl_Makeup_BG.png"), 1);
  EXPECT_EQ(linesNaming("Girl_Makeup_Side_Lips_2.png"), 1);
  EXPECT_EQ(linesNaming("Tool_Complit.plist"), 1);
  // The placeholder brush still erases: the rubbed lips show through.
  EXPECT_LT(overlayAt(388, 434).a, 255);
  host->frame();
}

}  // namespace
