// The makeup table's photo: the picture (the frame on top, the made-up face as on screen, none of
// the buttons, panels, tools or grids), the card reused and sharing the latest picture, SNAP kept
// when the scene is built again, silence with the sound off, and a cancel over the next button.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "MakeupScene.h"
#include "core/Director.h"
#include "photo/PhotoChecks.h"
#include "photo/PhotoFlow.h"
#include "photo/ShareSettings.h"
#include "render/TextureCache.h"
#include "scene/Menu.h"
#include "state/Globals.h"

namespace fs = std::filesystem;

namespace {

class MakeupPhotoTest : public MakeupTest {
 protected:
  // A writable folder of its own: ctest runs the tests side by side.
  void SetUp() override {
    FrontScreenTest::SetUp();
    host.reset();
    config = frontConfig();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    config.writableDir = ::testing::TempDir() + "velmora-makeup-photo-" + info->name() + "/";
    fs::remove_all(config.writableDir);
    fs::create_directories(config.writableDir);
    host = std::make_unique<vel::HeadlessHost>(config);
    startMakeup();
  }
  void TearDown() override {
    MakeupTest::TearDown();
    fs::remove_all(config.writableDir);
  }

  // The camera, then snap (0.1 s), frame_set (0.3 s later) and the card settling.
  void takePhoto() {
    tapNode(scene->view_btn);
    host->advance(0.8f);
  }
  void tapCard(const vel::Sprite* button) {
    const vel::Vec2 p = worldCentre(button);
    host->tap(p.x, p.y);
  }
  std::vector<std::string> shares() const {
    std::vector<std::string> paths;
    for (const auto& call : host->bridge().calls())
      if (call.name == "shareFacebook") paths.push_back(call.args.at(4));
    return paths;
  }

  vel::HeadlessConfig config;
};

TEST_F(MakeupPhotoTest, ThePhotoShowsTheFaceAsOnScreenUnderTheFrameAndNoneOfTheControls) {
  // Page 5 with the eye-lens grid open: the case and the grid stand on screen, lens 3 is worn.
  pageTo(5);
  pick(scene->eyeball_tool);
  chooseCell(scene->eyeball_grid, 2);
  host->advance(1.0f);
  const vel::Image onScreen = host->frame();
  std::vector<vel::Node*> controls = {scene->view_btn,     scene->setting_btn,  scene->more_btn,
                                      scene->prev_arrow,   scene->next_arrow,   scene->bottom_panel,
                                      scene->eyeball_tool, scene->eyeball_grid, scene->side_panel};
  std::vector<vel::Vec2> stood;
  for (vel::Node* control : controls) stood.push_back(worldCentre(control));

  takePhoto();
  const vel::Image photo = decodeFile(config.writableDir + "screenshot1.png");
  ASSERT_EQ(photo.width, 768);
  ASSERT_EQ(photo.height, 1024);
  const vel::Image& frame = vel::TextureCache::getInstance()->addImage("frame_1.png")->image();
  int opaque = 0;
  for (int y = 0; y < 1024; y += 7)
    for (int x = 0; x < 768; x += 5)
      if (frame.at(x, y).a == 255) {
        ++opaque;
        ASSERT_EQ(photo.at(x, y), frame.at(x, y)) << x << "," << y;
      }
  EXPECT_GT(opaque, 500);
  // Where each control stood the photo shows the face's snapshot (the overlay) and nothing over it.
  const vel::Image& face = scene->overlay->getImage();
  for (size_t i = 0; i < stood.size(); ++i) {
    const int x = int(stood[i].x), y = 1023 - int(stood[i].y);
    if (frame.at(x, y).a == 255) continue;
    EXPECT_EQ(photo.at(x, y), face.at(x, y)) << "control " << i << " shows at " << x << "," << y;
  }
  // The face itself, lens and lips included, is as the player saw it (the flash is not in it).
  for (vel::Vec2 p : {vel::Vec2{388, 434}, vel::Vec2{384, 480}, vel::Vec2{300, 560}, vel::Vec2{384, 700}})
    EXPECT_EQ(photo.at(int(p.x), 1023 - int(p.y)), onScreen.at(int(p.x), 1023 - int(p.y)))
        << p.x << "," << p.y;
  const vel::Vec2 lens = worldCentre(scene->eyeball_use[3]);
  EXPECT_TRUE(scene->eyeball_use[3]->isVisible());
  EXPECT_EQ(photo.at(int(lens.x), 1023 - int(lens.y)), onScreen.at(int(lens.x), 1023 - int(lens.y)));
  // On screen the controls stayed.
  for (vel::Node* control : controls) EXPECT_TRUE(control->isVisible());
  EXPECT_FALSE(scene->frame->isVisible());
}

TEST_F(MakeupPhotoTest, TheCardIsReusedSharesTheLatestPictureAndANewSceneKeepsSnap) {
  pick(scene->blusher_box);  // the blusher grid comes in
  host->audio().clear();
  const float cameraScale = scene->view_btn->getScaleX();
  tapNode(scene->view_btn);
  EXPECT_EQ(scene->view_btn->getOpacity(), 254);
  EXPECT_FALSE(scene->input_enabled);
  EXPECT_EQ(effectsPlayed("camera_sound.mp3"), 1);
  host->advance(0.8f);
  EXPECT_FLOAT_EQ(scene->view_btn->getScaleX(), cameraScale) << "the makeup camera does not squeeze";
  EXPECT_EQ(effectsPlayed("camera_sound.mp3"), 2);
  EXPECT_EQ(SNAP, 1);
  ASSERT_NE(scene->preview, nullptr);
  vel::Sprite* card = scene->preview;
  EXPECT_FLOAT_EQ(card->getScaleX(), 0.7f);
  EXPECT_EQ(scene->share_btn->getPositionY(), 38);
  EXPECT_EQ(scene->photo_home_btn->getPositionY(), 38);
  host->advance(0.3f);
  EXPECT_FLOAT_EQ(scene->side_panel->getPositionX(), 1000);
  EXPECT_FLOAT_EQ(scene->blush_grid->getPositionX(), 1000);

  // While the card is up the panel does not listen.
  tapNode(scene->next_arrow);
  host->advance(0.1f);
  EXPECT_EQ(scene->page, 0);

  tapCard(scene->share_btn);
  tapCard(scene->cancel_btn);
  EXPECT_TRUE(scene->input_enabled);
  EXPECT_EQ(scene->view_btn->getOpacity(), 255);
  host->advance(0.7f);
  EXPECT_FLOAT_EQ(card->getPositionX(), 1500);
  takePhoto();
  EXPECT_EQ(scene->preview, card) << "the card is reused";
  EXPECT_EQ(pictureOf(card), photo::photoPath(2));
  EXPECT_FLOAT_EQ(scene->share_btn->getScaleX(), 0.8f) << "grown back from 0";
  tapCard(scene->share_btn);
  EXPECT_EQ(shares(), (std::vector<std::string>{photo::photoPath(1), photo::photoPath(2)}));
  EXPECT_EQ(host->bridge().calls().back().args,
            (std::vector<std::string>{"Velmora", photo::kStoreLink, "", "", photo::photoPath(2)}));

  // Replay builds the scene again; the numbering goes on.
  tapCard(scene->cancel_btn);
  host->advance(1.3f);
  tapNode(scene->setting_btn);
  host->advance(1.1f);
  host->tap(scene->refresh_menu->getPositionX(), scene->refresh_menu->getPositionY());
  host->advance(1.5f);
  scene = host->layer<MakeUp_Girl>();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->preview, nullptr);
  EXPECT_EQ(SNAP, 2);
  host->advance(kPastSlides);
  takePhoto();
  EXPECT_EQ(SNAP, 3);
  EXPECT_TRUE(fs::exists(photo::photoPath(3)));
}

TEST_F(MakeupPhotoTest, WithSoundOffThePhotoIsSilent) {
  MUSIC = 1;
  host->audio().clear();
  takePhoto();
  tapCard(scene->share_btn);
  tapCard(scene->cancel_btn);
  host->advance(1.0f);
  EXPECT_TRUE(fs::exists(photo::photoPath(1)));
  EXPECT_EQ(shares().size(), 1u);
  EXPECT_TRUE(host->audio().callsNamed("playEffect").empty());
}

TEST_F(MakeupPhotoTest, ACancelOverTheNextButtonDoesNotAlsoLeave) {
  pageTo(10);  // the next button has grown in
  host->advance(0.5f);
  takePhoto();
  const std::optional<vel::Vec2> overlap = pointOverBoth(scene->cancel_btn, scene->next_btn);
  ASSERT_TRUE(overlap) << "the card's cancel overlaps the next button";
  host->bridge().clear();
  host->tap(overlap->x, overlap->y);
  EXPECT_TRUE(scene->input_enabled);
  host->advance(0.2f);
  EXPECT_EQ(host->bridge().count("showAdmobFullscreen"), 0u);
  EXPECT_FALSE(vel::Director::getInstance()->isInTransition());
  host->advance(1.2f);
  tapNode(scene->next_btn);
  EXPECT_EQ(host->bridge().count("showAdmobFullscreen"), 1u) << "and next works once the card is gone";
}

}  // namespace
