// The framed photo: its numbering (never overwriting), what the saved picture shows, the card and
// its reuse, share, cancel and home, silence, a folder that refuses the file, and a card touch
// that is used up. Driven through the dress-up scene and through a bare layer wired the way the
// makeup scene wires it (card first, no SNAP reset).
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/SceneKit.h"
#include "dressup/DressupScene.h"
#include "front/LoadingScreen.h"
#include "photo/PhotoChecks.h"
#include "photo/PhotoFlow.h"
#include "photo/ShareSettings.h"
#include "render/TextureCache.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "state/Globals.h"

namespace fs = std::filesystem;

namespace {

// A scene of the other kind: the card is tested before its own buttons, its camera sits where
// the makeup scene's does, it never resets SNAP, and a "next" button lies under the card's cancel.
class CardFirstLayer : public vel::Layer {
 public:
  static vel::Scene* createScene() { return vel::Scene::createWithLayer<CardFirstLayer>(); }
  static CardFirstLayer* create() { return vel::create<CardFirstLayer>(); }

  bool init() override {
    if (!vel::Layer::init()) return false;
    const kit::Scale s = kit::sceneScale();
    kit::addSprite(this, "Girl_Makeup_BG.png", s, 384, 512);
    next_btn = kit::addSprite(this, "next_btn.png", s, 639, 856, 10);
    view_btn = kit::addSprite(this, "view_btn.png", s, 80, 250, 10);
    frame = kit::addSprite(this, "frame_1.png", s, 384, 512, 101);
    frame->setVisible(false);
    flash = kit::addSprite(this, "flash.png", s, 384, 512, 150);
    flash->setOpacity(0);
    kit::listenToTouches(this, true);
    photo.wire({.layer = this,
                .camera = view_btn,
                .frame = frame,
                .flash = flash,
                .card = {&preview, &cancel_btn, &share_btn, &photo_home_btn},
                .hiddenWhileDrawing = {view_btn, next_btn},
                .onCameraTaken = [this] { input_enabled = false; },
                .onCancelled = [this] { input_enabled = true; },
                .pulseCamera = false,
                .cardButtonsY = 38,
                .scaleFactorx = s.x,
                .scaleFactory = s.y});
    return true;
  }
  bool onTouchBegan(vel::Touch* touch) {
    if (preview && photo.cardTouch(touch)) return true;
    if (!input_enabled) return true;
    const vel::Vec2 p = convertTouchToNodeSpace(touch);
    photo.cameraTap(p);
    if (next_btn->getBoundingBox().containsPoint(p)) ++next_presses;
    return true;
  }
  void onTouchMoved(vel::Touch*) {}
  void onTouchEnded(vel::Touch*) {}

  vel::Sprite *next_btn = nullptr, *view_btn = nullptr, *frame = nullptr, *flash = nullptr;
  vel::Sprite *preview = nullptr, *cancel_btn = nullptr, *share_btn = nullptr, *photo_home_btn = nullptr;
  bool input_enabled = true;
  int next_presses = 0;
  photo::PhotoFlow photo;
};

int colourDistance(vel::Color4B a, vel::Color4B b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

}  // namespace

class PhotoTest : public DressupTest {
 protected:
  // The camera, then time for snap (0.1 s), frame_set (0.3 s later) and the card's settling.
  void takePhoto(vel::Sprite* camera) {
    tapNode(camera);
    host->advance(0.8f);
  }
  void tapCardButton(vel::Sprite* button) { tapAt(worldCentre(button)); }
  void writePhoto(int n, const std::string& bytes) {
    std::ofstream(writable() + "screenshot" + std::to_string(n) + ".png", std::ios::binary) << bytes;
  }
  std::vector<std::string> shares() const {
    std::vector<std::string> paths;
    for (const auto& call : host->bridge().calls())
      if (call.name == "shareFacebook") paths.push_back(call.args.at(4));
    return paths;
  }
};

TEST_F(PhotoTest, PhotosAreNumberedFromSnapStepPastEveryFileThereAndNeverOverwrite) {
  struct Case {
    const char* what;
    bool dressup;            // else the card-first scene, which keeps SNAP
    int snapBefore;          // SNAP when the scene is entered
    std::vector<int> there;  // photos already in the folder
    std::vector<int> taken;  // the numbers three photos get
  };
  const Case cases[] = {
      {"fresh folder", true, 0, {}, {1, 2, 3}},
      {"files already there", true, 0, {1, 3}, {2, 4, 5}},
      {"dress-up after three makeup photos", true, 3, {1, 2, 3}, {4, 5, 6}},
      {"makeup after a dress-up visit with two", false, 2, {1, 2}, {3, 4, 5}},
      {"makeup keeps counting where SNAP is", false, 4, {}, {5, 6, 7}},
      {"a SNAP that cannot count on starts again", false, INT_MAX, {1}, {2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    fs::remove_all(writable());
    fs::create_directories(writable());
    for (int n : c.there) writePhoto(n, "an earlier photo " + std::to_string(n));
    SNAP = c.snapBefore;
    vel::Sprite* camera = nullptr;
    std::function<void()> cancel;
    if (c.dressup) {
      DressupView* d = enter();
      camera = d->view_btn;
      cancel = [this, d] { tapCardButton(d->cancel_btn); };
    } else {
      auto* layer = start<CardFirstLayer>();
      host->advance(0.5f);
      camera = layer->view_btn;
      cancel = [this, layer] { tapCardButton(layer->cancel_btn); };
    }
    for (int n : c.taken) {
      takePhoto(camera);
      EXPECT_EQ(SNAP, n);
      EXPECT_TRUE(photoExists(n)) << n;
      EXPECT_TRUE(host->logContains("photo saved as screenshot" + std::to_string(n) + ".png"));
      cancel();
      host->advance(1.1f);
    }
    for (int n : c.there)
      EXPECT_EQ(readFile(writable() + "screenshot" + std::to_string(n) + ".png"),
                "an earlier photo " + std::to_string(n));
    for (const auto& entry : fs::directory_iterator(writable()))
      EXPECT_EQ(entry.path().extension(), ".png") << "no temporary file is left: " << entry.path();
  }
}

TEST_F(PhotoTest, ThePhotoShowsTheDressedBrideUnderTheFrameAndNoneOfTheControls) {
  DressupView* d = enter();
  openCategory(d, 1);
  tapCell(d, 1, 1);
  host->advance(3.0f);  // the sparkles are gone
  takePhoto(d->view_btn);
  EXPECT_FALSE(d->frame->getTexture()->decoded()) << "the frame's pixels go once the photo is taken";
  const std::string png = readFile(writable() + "screenshot1.png");
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png[25], 6) << "PNG colour type: RGB with alpha";
  const vel::Image photo = decodeFile(writable() + "screenshot1.png");
  ASSERT_EQ(photo.width, 768);
  ASSERT_EQ(photo.height, 1024);
  const vel::Image& frame = vel::TextureCache::getInstance()->addImage("frame_1.png")->image();
  ASSERT_EQ(frame.width, 768);
  int opaque = 0;
  for (int y = 0; y < 1024; y += 7)
    for (int x = 0; x < 768; x += 5)
      if (frame.at(x, y).a == 255) {
        ++opaque;
        ASSERT_EQ(photo.at(x, y), frame.at(x, y)) << x << "," << y;
      }
  EXPECT_GT(opaque, 500) << "the frame has a border";
  // Where the category buttons, camera, more and home stand there is only the backdrop (or the
  // frame over it); the open wardrobe column is gone too.
  const vel::Image& backdrop = vel::TextureCache::getInstance()->addImage("dbg3.png")->image();
  for (const vel::Node* control :
       {static_cast<vel::Node*>(d->panel_btn[1]), static_cast<vel::Node*>(d->panel_btn[5]),
        static_cast<vel::Node*>(d->more_btn), static_cast<vel::Node*>(d->home_btn)}) {
    const vel::Vec2 c = worldCentre(control);
    const int x = int(c.x), y = 1024 - int(c.y);
    if (frame.at(x, y).a == 255) continue;
    EXPECT_EQ(photo.at(x, y), backdrop.at(x, y)) << "a control shows at " << x << "," << y;
  }
  // The saree she wears.
  const vel::Texture* sareePicture = vel::TextureCache::getInstance()->addImage("d_use_saree_2.png");
  const vel::Image& saree = sareePicture->image();  // maybe only the window of the picture it keeps
  const vel::Texture::Window place = sareePicture->window();
  for (vel::Vec2 p : {vel::Vec2{369, 300}, vel::Vec2{369, 560}}) {
    const int tx = int(sareePicture->width() / 2.f + (p.x - 372)) - place.x;
    const int ty = int(sareePicture->height() / 2.f - (p.y - 458)) - place.y;
    ASSERT_EQ(saree.at(tx, ty).a, 255);
    EXPECT_LE(colourDistance(photo.at(int(p.x), 1024 - int(p.y)), saree.at(tx, ty)), 24);
  }
  // On screen the controls stayed, and the frame is hidden again.
  EXPECT_TRUE(d->panel_btn[1]->isVisible());
  EXPECT_TRUE(d->view_btn->isVisible());
  EXPECT_FALSE(d->frame->isVisible());
}

TEST_F(PhotoTest, TheCardComesUpAndASecondPhotoReusesItAndShareSendsTheLatest) {
  DressupView* d = enter();
  openCategory(d, 2);
  host->audio().clear();
  tapNode(d->view_btn);
  EXPECT_EQ(d->view_btn->getOpacity(), 254);
  EXPECT_TRUE(d->photo_mode);
  EXPECT_EQ(effectsPlayed("camera_sound.mp3"), 1);
  host->advance(0.12f);  // snap: the flash at 250, fading
  EXPECT_TRUE(d->flash->isVisible());
  EXPECT_GE(d->flash->getOpacity(), 200);
  EXPECT_EQ(SNAP, 1);
  host->advance(0.3f);  // frame_set: the second shutter and the card
  EXPECT_EQ(effectsPlayed("camera_sound.mp3"), 2);
  ASSERT_NE(d->preview, nullptr);
  vel::Sprite* card = d->preview;
  EXPECT_EQ(card->getParent(), d);
  EXPECT_EQ(card->getLocalZOrder(), 100);
  EXPECT_EQ(pictureOf(card), photo::photoPath(1));
  EXPECT_EQ(d->cancel_btn->getPosition(), vel::Vec2(768 - 20, 1024 - 20));
  EXPECT_EQ(d->share_btn->getPosition(), vel::Vec2(384 - 125, 40));
  EXPECT_EQ(d->photo_home_btn->getPosition(), vel::Vec2(384 + 125, 40));
  host->advance(0.5f);
  EXPECT_FLOAT_EQ(card->getScaleX(), 0.7f);
  EXPECT_FLOAT_EQ(d->share_btn->getScaleX(), 0.8f);
  EXPECT_FLOAT_EQ(d->photo_home_btn->getScaleX(), 0.8f);
  EXPECT_FLOAT_EQ(d->cancel_btn->getScaleX(), 1.f);
  EXPECT_EQ(d->flash->getOpacity(), 0);

  // Behind the card the whole scene is dimmed, the category buttons and the live figure's skirt
  // below the card too; the card itself is not.
  vel::Sprite* dim = d->photo.dimLayer();
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ(dim->getOpacity(), photo::PhotoFlow::kDimOpacity);
  EXPECT_EQ(dim->getLocalZOrder(), card->getLocalZOrder() - 1);
  {
    const vel::Image dimmed = host->frame();
    const vel::Image lit = [&] {
      dim->setVisible(false);
      vel::Image shot = host->frame();
      dim->setVisible(true);
      return shot;
    }();
    const auto luma = [](vel::Color4B c) { return c.r + c.g + c.b; };
    for (vel::Vec2 p : {worldCentre(d->panel_btn[4]), vel::Vec2{369, 90}, vel::Vec2{700, 1000}}) {
      const int x = int(p.x), y = 1024 - int(p.y);
      EXPECT_LT(luma(dimmed.at(x, y)), luma(lit.at(x, y)) * 6 / 10) << x << "," << y;
    }
    EXPECT_EQ(dimmed.at(384, 512), lit.at(384, 512)) << "the card is above the dim";
  }

  // A second tap on the camera while the card is up does nothing; nor do the scene's buttons.
  tapNode(d->view_btn);
  tapNode(d->panel_btn[3]);
  host->advance(0.6f);
  EXPECT_EQ(SNAP, 1);
  for (int k = 1; k <= 8; ++k) EXPECT_FLOAT_EQ(d->grid[k]->getPositionX(), 1000.f) << k;
  EXPECT_FLOAT_EQ(d->side_panel->getPositionX(), 1000.f);

  host->audio().clear();
  tapCardButton(d->share_btn);
  EXPECT_EQ(effectsPlayed("Bottoms.mp3"), 1);
  host->advance(0.3f);
  tapCardButton(d->cancel_btn);
  EXPECT_EQ(effectsPlayed("Bottoms.mp3"), 2);
  EXPECT_FALSE(d->photo_mode);
  EXPECT_EQ(d->view_btn->getOpacity(), 255);
  host->advance(0.7f);
  EXPECT_FLOAT_EQ(card->getPositionX(), 1500.f);
  EXPECT_FLOAT_EQ(d->share_btn->getScaleX(), 0.f);
  EXPECT_FLOAT_EQ(d->photo_home_btn->getScaleX(), 0.f);
  EXPECT_FLOAT_EQ(d->side_panel->getPositionX(), 1000.f) << "the wardrobe stays away until a category";
  EXPECT_EQ(dim->getOpacity(), 0) << "the dim leaves with the card";

  host->advance(0.5f);  // the camera's lock from the cancel tap
  tapCell(d, 2, 0);     // out of sight: nothing dresses
  takePhoto(d->view_btn);
  EXPECT_EQ(d->preview, card) << "the card is reused";
  EXPECT_EQ(pictureOf(card), photo::photoPath(2));
  EXPECT_EQ(card->getPosition(), vel::Vec2(384, 512));
  EXPECT_FLOAT_EQ(d->share_btn->getScaleX(), 0.8f) << "grown back from 0";
  tapCardButton(d->share_btn);
  const std::vector<std::string> sent = shares();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], photo::photoPath(1));
  EXPECT_EQ(sent[1], photo::photoPath(2));
  const auto& last = host->bridge().calls().back();
  EXPECT_EQ(last.args, (std::vector<std::string>{"Velmora", photo::kStoreLink, "", "", photo::photoPath(2)}));
  EXPECT_TRUE(fs::exists(photo::photoPath(2)));
}

TEST_F(PhotoTest, TheCardsHomeShowsAnAdAndLeavesThroughTheLoadingScreen) {
  DressupView* d = enter();
  takePhoto(d->view_btn);
  tapCardButton(d->photo_home_btn);
  EXPECT_EQ(host->bridge().count("showAdmobFullscreen"), 1u);
  EXPECT_EQ(LEVEL, 1);
  host->advance(1.2f);
  EXPECT_NE(host->layer<LoadingScreen>(), nullptr);
}

TEST_F(PhotoTest, WithSoundOffTheWholeFlowIsSilent) {
  MUSIC = 1;
  DressupView* d = enter();
  takePhoto(d->view_btn);
  tapCardButton(d->share_btn);
  tapCardButton(d->cancel_btn);
  host->advance(1.0f);
  EXPECT_TRUE(photoExists(1));
  EXPECT_EQ(shares().size(), 1u);
  EXPECT_TRUE(host->audio().callsNamed("playEffect").empty());
}

// The writable folder is a plain file at first, so nothing can be written into it; then it
// becomes a folder and the next photo works.
TEST_F(PhotoTest, AFailedSaveIsShownButNeverSharedAndTheNextPhotoWorks) {
  host.reset();
  const fs::path base = fs::path(::testing::TempDir()) / "velmora-refusing";
  fs::remove_all(base);
  fs::create_directories(base);
  const fs::path blocker = base / "writable";
  std::ofstream(blocker) << "a file where the folder should be";
  vel::HeadlessConfig config = DressupTest::config();
  config.writableDir = blocker.string() + "/";
  host = std::make_unique<vel::HeadlessHost>(config);

  DressupView* d = enter();
  host->clearLog();
  takePhoto(d->view_btn);
  std::vector<std::string> errors;
  for (const vel::LogLine& line : host->logLines())
    if (line.level == vel::LogLevel::Error) errors.push_back(line.text);
  ASSERT_EQ(errors.size(), 1u) << "one line for the failed photo";
  EXPECT_NE(errors[0].find("screenshot1.png"), std::string::npos) << errors[0];
  EXPECT_EQ(SNAP, 0) << "SNAP names no photo that is not there";
  ASSERT_NE(d->preview, nullptr);
  ASSERT_NE(d->preview->getTexture(), nullptr);
  EXPECT_FALSE(d->preview->getTexture()->isPlaceholder()) << "the card shows the picture just taken";
  EXPECT_EQ(d->preview->getContentSize(), vel::Size(768, 1024));
  EXPECT_FALSE(d->photo.cardPictureSaved());
  tapCardButton(d->share_btn);
  EXPECT_TRUE(shares().empty());
  EXPECT_TRUE(host->logContains("nothing shared"));
  tapCardButton(d->cancel_btn);
  host->advance(1.1f);

  fs::remove(blocker);
  takePhoto(d->view_btn);
  EXPECT_EQ(SNAP, 1);
  EXPECT_TRUE(fs::exists(blocker / "screenshot1.png"));
  EXPECT_TRUE(d->photo.cardPictureSaved());
  tapCardButton(d->share_btn);
  EXPECT_EQ(shares(), std::vector<std::string>{(blocker / "screenshot1.png").string()});
}

TEST_F(PhotoTest, ATouchOnACardButtonIsUsedUp) {
  // The card-first scene: its next button lies under the card's cancel.
  auto* layer = start<CardFirstLayer>();
  host->advance(0.5f);
  takePhoto(layer->view_btn);
  ASSERT_TRUE(layer->next_btn->getBoundingBox().containsPoint(worldCentre(layer->cancel_btn)));
  tapCardButton(layer->cancel_btn);
  EXPECT_TRUE(layer->input_enabled);
  EXPECT_EQ(layer->next_presses, 0);
  EXPECT_EQ(layer->share_btn->getPositionY(), 38);
  host->advance(0.6f);
  tapAt(worldCentre(layer->next_btn));
  EXPECT_EQ(layer->next_presses, 1) << "and the button works once the card is gone";

  // The dress-up: the card's cancel lies over the scene's home button.
  restart();
  DressupView* d = enter();
  takePhoto(d->view_btn);
  const std::optional<vel::Vec2> overlap = pointOverBoth(d->cancel_btn, d->home_btn);
  ASSERT_TRUE(overlap) << "the card's cancel overlaps the home button";
  tapAt(*overlap);
  EXPECT_FALSE(d->photo_mode);
  host->advance(1.2f);
  EXPECT_EQ(host->bridge().count("showAdmobFullscreen"), 0u);
  EXPECT_EQ(host->layer<DressupView>(), d);
}
