/*
 * Drives a small two-screen app through HeadlessHost and checks what the host recorded: audio and
 * bridge calls with their times, log lines, the current scene and saved pictures. Each test builds
 * a host, directly or through playOnce, and launches TestApp, which sets the design size and runs
 * the first scene; then it moves time on in steps or seconds. Taps at (384, 512) land on the first
 * screen's button. Services, the Director and the count of live Ref objects are shared by the
 * whole process, so the later tests run one host after another to show that nothing carries over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HeadlessHost.h"
#include "core/Transition.h"
#include "core/View.h"
#include "render/ImageSaveQueue.h"
#include "render/Texture.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "services/Services.h"
#include "text/FontCache.h"

namespace vel::test {
namespace {

// A two-screen app: the first screen's button plays a sound, asks for an ad and fades to the
// second screen.
class SecondScreen : public Layer {};

class FirstScreen : public Layer {
 public:
  bool init() override {
    Layer::init();
    auto* button = MenuItemImage::create("button.png", "button.png", [](Ref*) {
      // The sound, the ad and the log line come before the scene change and in the same callback,
      // so all of them belong to the step in which the finger lifts.
      Services::get().audio->playEffect("click.mp3", false, 1.f, 0.f, 1.f);
      Services::get().bridge->showAdmobFullscreen();
      log("leaving at %d", 1);
      Scene* next = Scene::create();
      next->addChild(vel::create<SecondScreen>());
      Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
    });
    // The middle of the 768 x 1024 design area (768 / 2, 1024 / 2), the point the tests tap.
    // Moving the button means changing those taps too.
    button->setPosition(384, 512);
    addChild(Menu::create(button));
    return true;
  }
};

class TestApp : public Application {
 public:
  // Takes the view from the Director without a check, so a view must be set there before the app
  // is launched.
  bool applicationDidFinishLaunching() override {
    Director* d = Director::getInstance();
    d->getView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::ShowAll);
    Scene* s = Scene::create();
    s->addChild(vel::create<FirstScreen>());
    d->runWithScene(s);
    return true;
  }
  // The music is paused besides the clock, and applicationWillEnterForeground undoes both. The
  // background test relies on the resume being the last audio call recorded.
  void applicationDidEnterBackground() override {
    Director::getInstance()->stopAnimation();
    Services::get().audio->pauseBackgroundMusic();
  }
  void applicationWillEnterForeground() override {
    Director::getInstance()->startAnimation();
    Services::get().audio->resumeBackgroundMusic();
  }
  void initSurfaceAttributes() override { View::setSurfaceAttributes({8, 8, 8, 8, 24, 8}); }
};

// Builds the two paths and creates no folder. The paths are the same for each host, so a file
// written by one test or an earlier run is still there for the next.
HeadlessConfig config() {
  auto dir = std::filesystem::temp_directory_path() / "velmora-headless-test";
  return {dir.string(), (dir / "out").string()};
}

struct Recording {
  std::vector<std::string> log;
  std::vector<std::string> calls;
};

// Plays one fixed script on a host of its own. The host is gone when this returns, so the
// recording holds copied strings and no references into it.
Recording playOnce() {
  HeadlessHost host(config());
  host.launch(std::make_unique<TestApp>());
  host.advance(0.5f);
  host.tap(384, 512);
  host.advance(1.f);
  Recording run;
  // The time goes in front of the text, so a line that comes at another moment makes two runs
  // differ even if the words match. std::to_string gives six decimals, so smaller differences do
  // not count.
  for (const LogLine& l : host.logLines()) run.log.push_back(std::to_string(l.time) + " " + l.text);
  // Audio calls come first and bridge calls after them, so the list is not in order of time across
  // the two.
  for (const AudioCall& c : host.audio().calls()) run.calls.push_back(std::to_string(c.time) + " " + c.name);
  for (const BridgeCall& c : host.bridge().calls())
    run.calls.push_back(std::to_string(c.time) + " " + c.name);
  return run;
}

TEST(HeadlessHostTest, TapThroughTheAppRecordsCallsWithTheirTimesAndSwitchesScenes) {
  HeadlessHost host(config());
  ASSERT_TRUE(host.launch(std::make_unique<TestApp>()));
  EXPECT_NE(host.layer<FirstScreen>(), nullptr);
  host.steps(30);
  host.tap(384, 512);  // down in step 31, up (and the click) in step 32
  // Asserted, not expected, because the next line takes element 0.
  ASSERT_EQ(host.audio().calls().size(), 1u);
  const AudioCall& click = host.audio().calls()[0];
  EXPECT_EQ(click.file, "click.mp3");
  EXPECT_DOUBLE_EQ(click.time, 32.0 * double(host.dt()));
  EXPECT_EQ(host.bridge().count("showAdmobFullscreen"), 1u);
  EXPECT_TRUE(host.logContains("leaving at 1"));
  // The game sees the incoming screen as soon as the fade starts.
  EXPECT_NE(host.layer<SecondScreen>(), nullptr);
  // The fade lasts 0.5 s. Until it ends the running scene is the transition, while the current
  // scene is already the incoming one; after it both are the same.
  host.advance(0.5f);
  EXPECT_EQ(host.runningScene(), host.currentScene());
  EXPECT_NE(host.layer<SecondScreen>(), nullptr);
  EXPECT_EQ(host.frame().width, 768);
}

TEST(HeadlessHostTest, BackgroundStopsTimeAndATapMadeWhileHiddenNeverActs) {
  HeadlessHost host(config());
  host.launch(std::make_unique<TestApp>());
  host.background();
  host.tap(384, 512);
  host.advance(1.f);
  host.foreground();
  // Steps after the return give a touch kept from the hidden time the chance to act, so the checks
  // below would catch it.
  host.steps(5);
  EXPECT_TRUE(host.audio().callsNamed("playEffect").empty());
  EXPECT_EQ(host.bridge().count("showAdmobFullscreen"), 0u);
  EXPECT_EQ(host.audio().calls().back().name, "resumeBackgroundMusic");
  host.tap(384, 512);  // after the return the button works again
  // No extra step is needed here: the tap itself runs the steps for down and up.
  EXPECT_EQ(host.audio().calls().back().name, "playEffect");
}

TEST(HeadlessHostTest, ScreenshotSavedAgainUnderTheSameNameLoadsAfresh) {
  // A picture is saved, shown as a sprite, saved again with new content and loaded again: the
  // second load must show the new file, as the photo card does after the numbering restarts.
  HeadlessHost host(config());
  host.launch(std::make_unique<TestApp>());
  const std::string path = Services::get().files->writablePath() + "screenshot1.png";
  EXPECT_EQ(path, host.config().writableDir + "/screenshot1.png");  // the folder ends in its separator
  // Retained because shotOf steps the host, and the autorelease pool gives up its reference in a
  // step. The release at the end of the test balances it.
  auto* picture = retained(RenderTexture::create(4, 4));
  // Clears to the given red with blue and alpha at 1, saves, steps, then loads the file by its
  // full path. The order matters: without the step the file would not yet hold the new picture.
  auto shotOf = [&](float red) {
    picture->clear(red, 0, 1, 1);
    picture->saveToFile("screenshot1.png");
    host.step();  // the save is written with the frame of this step
    Sprite* card = Sprite::create(path);
    return card->getTexture()->image().at(1, 1);
  };
  // Red 1 and blue 1 become 255 each. The second shot differs in red alone, so a stale texture
  // would show 255 where 0 is expected.
  EXPECT_EQ(shotOf(1), (Color4B{255, 0, 255, 255}));
  EXPECT_EQ(shotOf(0), (Color4B{0, 0, 255, 255}));
  picture->release();
}

TEST(HeadlessHostTest, SameInputGivesTheSameRun) {
  Recording a = playOnce();
  Recording b = playOnce();
  // Two empty recordings would also be equal, so this makes sure that the tap did something.
  EXPECT_FALSE(a.calls.empty());
  EXPECT_EQ(a.log, b.log);
  EXPECT_EQ(a.calls, b.calls);
}

TEST(HeadlessHostTest, EndingTheHostDestroysEveryNode) {
  // Counted before the host exists. The inner block ends the host before the second count, so its
  // scenes, layers and menu must be gone by then.
  int64_t before = Ref::liveCount();
  {
    HeadlessHost host(config());
    host.launch(std::make_unique<TestApp>());
    host.steps(10);
  }
  EXPECT_EQ(Ref::liveCount(), before);
}

// Any bytes make a face: a face the cache kept from the first host would show in the second.
class AnyBytesFonts final : public FontService {
  class Face final : public FontFace {
    FontMetrics metrics(float) override { return {}; }
    GlyphBitmap renderGlyph(char32_t, float) override { return {}; }
    float kerning(char32_t, char32_t, float) override { return 0.f; }
  };

 public:
  // Ignores the bytes and never returns null, unlike the host's own font service, which gives no
  // face for the same file further down.
  std::shared_ptr<FontFace> loadFace(const Bytes&) override { return std::make_shared<Face>(); }
};

TEST(HeadlessHostTest, ASecondHostSeesNothingOfTheFirst) {
  const HeadlessConfig cfg = config();
  std::filesystem::create_directories(std::filesystem::path(cfg.assetDir) / "fonts");
  std::ofstream(std::filesystem::path(cfg.assetDir) / "fonts" / "odd.ttf") << "not a font";
  // A file left by an earlier run would make the last check fail although this run wrote nothing.
  std::filesystem::remove(std::filesystem::path(cfg.writableDir) / "never.png");
  const int64_t before = Ref::liveCount();
  // Declared outside the block so that it outlives both the first host and the scoped services
  // that point to it.
  AnyBytesFonts anyBytes;
  {
    HeadlessHost first(cfg);
    first.launch(std::make_unique<TestApp>());
    first.steps(30);
    first.tap(384, 512);
    // Declared after the host, so it is destroyed before it.
    const ScopedServices fonts({.fonts = &anyBytes});
    ASSERT_NE(fontFace("fonts/odd.ttf"), nullptr);
    queueImageSave(Image(2, 2), "never.png");  // no frame is drawn before the host goes
    log("from the first host");
  }
  EXPECT_EQ(Ref::liveCount(), before) << "the first host's scenes are gone";

  // Not launched yet: the checks up to the launch see the engine as a new host leaves it, before
  // an app adds scenes.
  HeadlessHost second(cfg);
  EXPECT_EQ(queuedImageSaves(), 0) << "the save queue is empty";
  EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
  EXPECT_EQ(Services::get().audio, &second.audio()) << "the second host's own recorders are in";
  EXPECT_EQ(Services::get().bridge, &second.bridge());
  EXPECT_EQ(fontFace("fonts/odd.ttf"), nullptr) << "the font cache forgot the first host's face";
  EXPECT_TRUE(second.logContains("odd.ttf")) << "and the second host's sink heard why";
  EXPECT_FALSE(second.logContains("from the first host"));
  ASSERT_TRUE(second.launch(std::make_unique<TestApp>()));
  second.steps(30);
  second.tap(384, 512);
  ASSERT_EQ(second.audio().calls().size(), 1u) << "only the second host's own click";
  EXPECT_DOUBLE_EQ(second.audio().calls()[0].time, 32.0 * double(second.dt())) << "its clock starts at 0";
  // One more step draws a frame, which would write a save left over from the first host.
  second.step();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(cfg.writableDir) / "never.png"));
}

}  // namespace
}  // namespace vel::test
