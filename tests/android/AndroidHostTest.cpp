// The Android host over the simulated runtime, with the phone's own engine (AndroidEngine): the
// start-up hook, the frames in the window (copied in software, or drawn with GL ES 2 on Mesa)
// through a rotation and a window made again while paused, the activity made again in one
// process, and the phone's files and bridge.
#include <android/log.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AndroidEngine.h"
#include "AndroidEntry.h"
#include "AndroidHost.h"
#include "AssetFileService.h"
#include "JniBridge.h"
#include "Letterbox.h"
#include "MotionInput.h"
#include "NdkSim.h"
#include "OffscreenGlSurface.h"
#include "app/GameApplication.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/EngineState.h"
#include "core/View.h"

namespace {

namespace fs = std::filesystem;

int logged(const std::string& tag, const std::string& text) {
  int n = 0;
  for (const auto& l : vel::sim::logLines()) n += l.tag == tag && l.text.find(text) != std::string::npos;
  return n;
}

struct Phone {
  explicit Phone(vel::WindowGl::MakeSurface gl = {}) : glSurface(std::move(gl)) {}
  vel::WindowGl::MakeSurface glSurface;
  fs::path data = fs::path(::testing::TempDir()) / "android-host-data";
  vel::AndroidHost* host = nullptr;
  vel::sim::SimActivity activity{VELMORA_ASSET_DIR, data.string(), [this](ANativeActivity* a) {
                                   host = new vel::AndroidHost(a, std::make_unique<vel::AndroidEngine>(a),
                                                               {true, 1.f / 60.f, glSurface});
                                   host->attach();
                                 }};
  void steps(int n) {
    for (int i = 0; i < n; ++i) host->step();
  }
  std::vector<uint8_t> shown() { return vel::sim::windowPixels(activity.window()); }
};

// The RGBA of a window pixel.
uint32_t at(const std::vector<uint8_t>& pixels, int width, int x, int y) {
  const uint8_t* p = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The same lifecycle drawn in software and on the GPU. On the GPU a frame is swapped exactly when
// the game drew one: a step that changed nothing posts nothing.
TEST(AndroidHost, PlaysThroughRotationAWindowMadeAgainAndTheActivityMadeAgain) {
  struct Case {
    const char* renderer;
    vel::WindowGl::MakeSurface gl;
    uint32_t bar;  // a bar pixel: the software copy leaves it clear, GL clears it opaque black
  } cases[] = {
      {"software", {}, 0u},
      {"gl", [] { return std::make_unique<vel::sim::OffscreenGlSurface>(); }, 0xffu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer);
    vel::sim::clearLog();
    Phone phone(c.gl);
    phone.activity.coldStart();
    if (c.gl) {
      std::string gl, problem;
      phone.host->onGameThread([&] {
        gl = phone.host->glRenderer();
        problem = phone.host->glProblem();
      });
      if (gl.empty()) {
        phone.activity.finish();
        GTEST_SKIP() << "no GL context here: " << problem;
      }
      // Swapped only after a step that drew something.
      for (int i = 0; i < 90; ++i) {
        const int before = vel::sim::windowPosts(phone.activity.window());
        bool drew = false;
        phone.host->step();
        phone.host->onGameThread([&] { drew = !vel::Director::getInstance()->lastDamage().empty(); });
        ASSERT_EQ(vel::sim::windowPosts(phone.activity.window()) - before, drew ? 1 : 0) << "step " << i;
      }
    }
    // The start-up hook wrote its name under "main", once, and made the one application.
    EXPECT_EQ(logged("main", "vel_android_app_init"), 1);
    for (const auto& line : vel::sim::logLines()) {
      if (line.tag == "main") {
        EXPECT_EQ(line.priority, ANDROID_LOG_DEBUG);
      }
    }
    vel::Application* app = vel::Application::getInstance();
    ASSERT_NE(dynamic_cast<GameApplication*>(app), nullptr);
    phone.steps(60);
    const std::vector<uint8_t> portrait = phone.shown();
    ASSERT_EQ(portrait.size(), size_t(768 * 1024 * 4));
    int lit = 0;
    for (size_t i = 0; i < portrait.size(); i += 4)
      lit += portrait[i] | portrait[i + 1] | portrait[i + 2] ? 1 : 0;
    EXPECT_GT(lit, 768 * 1024 / 2) << "the loading screen is not in the window";

    // Turned on its side: the whole design area shows, scaled to 768 rows, with bars left and right.
    phone.activity.rotate();
    phone.steps(2);
    const std::vector<uint8_t> landscape = phone.shown();
    ASSERT_EQ(landscape.size(), size_t(1024 * 768 * 4));
    const vel::Letterbox box = vel::Letterbox::fit(768, 1024, 1024, 768);
    EXPECT_EQ(box.w, 576);
    EXPECT_EQ(at(landscape, 1024, 0, 384), c.bar);
    EXPECT_EQ(at(landscape, 1024, box.x - 1, 100), c.bar);
    EXPECT_EQ(at(landscape, 1024, box.x + box.w, 700), c.bar);
    int litInBox = 0;
    for (int y = 0; y < 768; y += 7) litInBox += at(landscape, 1024, box.x + box.w / 2, y) >> 8 ? 1 : 0;
    EXPECT_GT(litInBox, 50);
    phone.activity.rotate();

    // A new surface while paused: frames go to the new window once resumed.
    phone.activity.recreateWindowWhilePaused();
    phone.steps(2);
    EXPECT_GT(vel::sim::windowPosts(phone.activity.window()), 0);

    // Low on memory, the screen off and on, home and back: the game plays on into the new window.
    phone.activity.activity()->callbacks->onLowMemory(phone.activity.activity());
    phone.activity.screenOff();
    phone.steps(5);
    phone.activity.screenOn();
    phone.steps(5);
    phone.activity.home();
    phone.steps(5);
    phone.activity.back();
    phone.steps(5);
    const std::vector<uint8_t> back = phone.shown();
    ASSERT_EQ(back.size(), size_t(768 * 1024 * 4));
    EXPECT_GT(at(back, 768, 384, 512) >> 8, 0u) << "nothing in the window made again";

    // Made again in the same process: the engine is built anew over the same application, which
    // launches again into its loading screen.
    phone.activity.recreate();
    EXPECT_EQ(vel::Application::getInstance(), app);
    EXPECT_EQ(logged("main", "vel_android_app_init"), 2);
    phone.steps(30);
    EXPECT_GT(vel::sim::windowPosts(phone.activity.window()), 0);
    EXPECT_NE(vel::Director::getInstance()->getRunningScene(), nullptr);
    phone.activity.finish();
    EXPECT_FALSE(vel::EngineState::running()) << "the engine outlived its activity";
  }
}

// On its own clock (the phone's), the host draws frame after frame while resumed with a window,
// and none while paused.
TEST(AndroidHost, OnItsOwnClockDrawsOnlyWhileResumed) {
  const fs::path data = fs::path(::testing::TempDir()) / "android-own-clock";
  vel::sim::SimActivity activity(VELMORA_ASSET_DIR, data.string(), [](ANativeActivity* a) {
    (new vel::AndroidHost(a, std::make_unique<vel::AndroidEngine>(a)))->attach();
  });
  activity.coldStart();
  auto postsAfter = [&](int atLeast) {
    for (int i = 0; i < 1000 && vel::sim::windowPosts(activity.window()) < atLeast; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return vel::sim::windowPosts(activity.window());
  };
  EXPECT_GE(postsAfter(10), 10);
  activity.screenOff();
  const int paused = vel::sim::windowPosts(activity.window());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(vel::sim::windowPosts(activity.window()), paused) << "frames were drawn while paused";
  activity.screenOn();
  EXPECT_GE(postsAfter(paused + 5), paused + 5);
  activity.finish();
}

TEST(AndroidHost, LetterboxMapsATouchBackToTheFramePixelItShows) {
  struct Case {
    int w, h;
  };
  for (Case c : {Case{768, 1024}, Case{1080, 2400}, Case{2048, 1536}, Case{384, 512}}) {
    const vel::Letterbox box = vel::Letterbox::fit(768, 1024, c.w, c.h);
    EXPECT_TRUE(box.w == c.w || box.h == c.h) << c.w << "x" << c.h;
    vel::Image frame(768, 1024);
    for (int y = 0; y < 1024; ++y)
      for (int x = 0; x < 768; ++x) {
        uint8_t* p = frame.pixels.data() + (size_t(y) * 768 + size_t(x)) * 4;
        p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x >> 8 | (y >> 8) << 4), p[3] = 255;
      }
    const int stride = c.w + 3;  // rows with padding, as window buffers have
    std::vector<uint8_t> bits(size_t(stride) * size_t(c.h) * 4, 0x5a);
    vel::blitLetterboxed(frame, bits.data(), c.w, c.h, stride);
    for (int wy : {box.y, box.y + box.h / 3, box.y + box.h - 1})
      for (int wx : {box.x, box.x + box.w / 2, box.x + box.w - 1}) {
        const int fx = int(box.frameX(float(wx) + 0.5f)), fy = int(box.frameY(float(wy) + 0.5f));
        const uint8_t* shown = bits.data() + (size_t(wy) * size_t(stride) + size_t(wx)) * 4;
        const uint8_t* want = frame.pixels.data() + (size_t(fy) * 768 + size_t(fx)) * 4;
        EXPECT_EQ(std::vector<uint8_t>(shown, shown + 4), std::vector<uint8_t>(want, want + 4))
            << c.w << "x" << c.h << " at " << wx << "," << wy;
      }
    if (box.x > 0) {
      EXPECT_EQ(bits[size_t(box.y) * size_t(stride) * 4], 0);
    }
    if (box.y > 0) {
      EXPECT_EQ(bits[0], 0);
    }
  }
  // The window of the frame's size moves no touch at all.
  const vel::Letterbox same = vel::Letterbox::fit(768, 1024, 768, 1024);
  EXPECT_EQ(same.frameX(123.456f), 123.456f);
  EXPECT_EQ(same.frameY(901.0001f), 901.0001f);
}

// Every finger of a motion event reaches the view, in design points through the letterbox: the
// first and any that join begin, all move, the one that lifts ends, a cancel cancels all.
TEST(AndroidHost, EveryFingerOfAMotionEventReachesTheView) {
  vel::EngineState engine;
  vel::View* view = vel::View::createWithFrameSize("fingers", {768, 1024});
  view->setDesignResolutionSize(768, 1024, vel::ResolutionPolicy::ShowAll);
  vel::Director::getInstance()->setView(view);
  // A landscape window: the frame is scaled by 0.75 and centred, 224 pixels in.
  const vel::Letterbox box = vel::Letterbox::fit(768, 1024, 1024, 768);
  const vel::sim::Finger a{7, 224.f + 75.f, 768.f - 150.f}, b{9, 224.f + 300.f, 0.f};
  const int32_t second = 1 << AMOTION_EVENT_ACTION_POINTER_INDEX_SHIFT;
  using P = vel::TouchPhase;
  struct Case {
    int32_t action;
    std::vector<vel::sim::Finger> fingers;
    std::vector<std::pair<P, intptr_t>> want;
  } cases[] = {
      {AMOTION_EVENT_ACTION_DOWN, {a}, {{P::Began, 7}}},
      {AMOTION_EVENT_ACTION_POINTER_DOWN | second, {a, b}, {{P::Began, 9}}},
      {AMOTION_EVENT_ACTION_MOVE, {a, b}, {{P::Moved, 7}, {P::Moved, 9}}},
      {AMOTION_EVENT_ACTION_POINTER_UP, {a, b}, {{P::Ended, 7}}},
      {AMOTION_EVENT_ACTION_CANCEL, {b}, {{P::Cancelled, 9}}},
      {AMOTION_EVENT_ACTION_HOVER_MOVE, {a}, {}},
  };
  for (const Case& c : cases) {
    AInputEvent* event = vel::sim::newMotion(c.action, c.fingers);
    EXPECT_EQ(vel::deliverMotion(event, box, *view), !c.want.empty()) << "action " << c.action;
    vel::sim::freeMotion(event);
    const std::vector<vel::TouchEvent> got = view->takeQueuedTouches();
    ASSERT_EQ(got.size(), c.want.size()) << "action " << c.action;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].phase, c.want[i].first) << "action " << c.action;
      EXPECT_EQ(got[i].id, c.want[i].second) << "action " << c.action;
      const vel::Vec2 at = got[i].id == 7 ? vel::Vec2(100.f, 200.f) : vel::Vec2(400.f, 1024.f);
      EXPECT_FLOAT_EQ(got[i].location.x, at.x);
      EXPECT_FLOAT_EQ(got[i].location.y, at.y);
    }
  }
  AInputEvent* key = vel::sim::newMotion(AMOTION_EVENT_ACTION_DOWN, {a}, AINPUT_EVENT_TYPE_KEY);
  EXPECT_FALSE(vel::deliverMotion(key, box, *view));
  vel::sim::freeMotion(key);
}

TEST(AndroidHost, FilesComeFromThePackAndGoToTheDataFolder) {
  vel::EngineState engine;
  const fs::path dir = fs::path(::testing::TempDir()) / "android-files";
  fs::remove_all(dir);
  fs::create_directories(dir / "pack" / "fonts");
  std::ofstream(dir / "pack" / "fonts" / "a.ttf") << "face";
  std::ofstream(dir / "secret") << "outside";
  vel::sim::SimActivity activity((dir / "pack").string(), (dir / "data").string(), [](ANativeActivity*) {});
  vel::AssetFileService files(activity.activity()->assetManager, (dir / "data").string());
  auto face = files.readFile("fonts/a.ttf");
  ASSERT_TRUE(face);
  EXPECT_EQ(std::string(face->begin(), face->end()), "face");
  EXPECT_TRUE(files.fileExists("fonts/a.ttf"));
  EXPECT_FALSE(files.fileExists("fonts"));
  EXPECT_FALSE(files.readFile("../secret")) << "an asset name climbed out of the pack";
  EXPECT_FALSE(files.readFile("missing.png"));
  ASSERT_TRUE(files.writeFileAtomic("screenshot1.png", {1, 2, 3}));
  EXPECT_TRUE(fs::exists(dir / "data" / "screenshot1.png"));
  auto back = files.readFile(files.writablePath() + "screenshot1.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size(), 3u);
}

TEST(AndroidHost, ABridgeCallNobodyAnswersIsLogged) {
  vel::EngineState engine;
  std::vector<std::string> lines;
  vel::setLogSink([&lines](vel::LogLevel, const std::string& line) { lines.push_back(line); });
  ANativeActivity activity{};  // no Java VM: a plain NativeActivity
  vel::JniBridge bridge(&activity);
  bridge.showBanner(1);
  bridge.shareFacebook("t", "l", "d", "c", "/data/screenshot1.png");
  vel::setLogSink({});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "bridge: no Java side answers showBanner");
  EXPECT_EQ(lines[1], "bridge: no Java side answers share");
}

}  // namespace
