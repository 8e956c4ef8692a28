// The headless runner, played against a small app of its own: events.log says what the script
// made happen, at the right times; shots show it; the same script gives the same bytes; and an
// output folder that cannot be made is an error, not a half-written run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EventRecorders.h"
#include "Runner.h"
#include "base/Log.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/EngineState.h"
#include "core/View.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "native/NativeImageCodec.h"
#include "render/ImageSaveQueue.h"
#include "render/Renderer.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "services/Services.h"

namespace fs = std::filesystem;

namespace {

constexpr vel::Color4B kSquare{255, 0, 128, 255};
constexpr vel::Color4B kSecondBackground{0, 0, 255, 255};

// A square that follows the finger; letting go on the right half moves on to the second screen.
class Board : public vel::Layer {
 public:
  static Board* create() { return vel::create<Board>(); }
  bool init() override {
    if (!Layer::init()) return false;
    auto* listener = vel::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](vel::Touch* t) {
      _square = t->getLocation();
      vel::log("began %.0f %.0f", _square.x, _square.y);
      vel::Services::get().audio->playEffect("tick.mp3", false, 1.f, 0.f, 1.f);
      return true;
    };
    listener->onTouchMoved = [this](vel::Touch* t) {
      _square = t->getLocation();
      if (_square.x < 0) std::abort();  // a fault of the game, for the crash test
    };
    listener->onTouchEnded = [](vel::Touch* t) {
      vel::log("ended %.0f %.0f", t->getLocation().x, t->getLocation().y);
      if (t->getLocation().x > 384) vel::Director::getInstance()->replaceScene(sceneWith(Second::create()));
    };
    addTouchListener(listener);
    return true;
  }
  void draw(vel::Renderer& r, const vel::AffineTransform& toWorld) override {
    r.fillRect({40, 40}, toWorld * vel::AffineTransform::translation(_square.x - 20, _square.y - 20), kSquare,
               vel::BlendFunc::alphaBlend());
  }

  // Blue, and half a second after it starts it saves a photo into the writable folder.
  class Second : public vel::Layer {
   public:
    static Second* create() { return vel::create<Second>(); }
    void onEnter() override {
      Layer::onEnter();
      scheduleOnce([](float) { vel::queueImageSave(vel::Image(4, 4, kSquare), "photo1.png"); }, 0.5f,
                   "photo");
    }
    void draw(vel::Renderer& r, const vel::AffineTransform& toWorld) override {
      r.fillRect({768, 1024}, toWorld, kSecondBackground, vel::BlendFunc::alphaBlend());
    }
  };

  static vel::Scene* sceneWith(vel::Node* layer) {
    auto* scene = vel::Scene::create();
    scene->addChild(layer);
    return scene;
  }

 private:
  vel::Vec2 _square{-100, -100};
};

class BoardApp : public vel::Application {
 public:
  bool applicationDidFinishLaunching() override {
    auto* director = vel::Director::getInstance();
    director->getView()->setDesignResolutionSize(768, 1024, vel::ResolutionPolicy::ShowAll);
    vel::Services::get().audio->playBackgroundMusic("song.mp3", true);
    vel::Services::get().bridge->showBanner(1);
    director->runWithScene(Board::sceneWith(Board::create()));
    return true;
  }
  void applicationDidEnterBackground() override {
    vel::Director::getInstance()->stopAnimation();
    vel::Services::get().audio->pauseBackgroundMusic();
  }
  void applicationWillEnterForeground() override {
    vel::Director::getInstance()->startAnimation();
    vel::Services::get().audio->resumeBackgroundMusic();
  }
};

const char* kJourney =
    "tap 100 100\n"
    "wait 0.5\n"
    "shot first\n"
    "drag 100 100 700 500 0.25   # lets go on the right: the second screen\n"
    "wait 1\n"
    "shot second\n"
    "background\n"
    "wait 1\n"
    "foreground\n";

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _root = fs::temp_directory_path() / ("velmora-runner-" + std::to_string(::getpid()));
    fs::remove_all(_root);
    fs::create_directories(_root);
  }
  void TearDown() override { fs::remove_all(_root); }

  std::optional<velmora::RunSummary> play(const std::string& script, const std::string& outName,
                                          std::string* error = nullptr, const std::string& writable = {},
                                          bool savesBetweenFrames = false) {
    velmora::Script s;
    auto bad = s.append(script, "journey.txt");
    EXPECT_FALSE(bad) << bad->describe();
    velmora::RunOptions options;
    options.assetDir = (_root / "no-assets").string();
    options.outDir = (_root / outName).string();
    options.writableDir = writable;
    options.savesBetweenFrames = savesBetweenFrames;
    std::string message;
    auto summary = velmora::runScript(
        s, options, [] { return std::make_unique<BoardApp>(); }, message);
    if (error) *error = message;
    return summary;
  }

  vel::Image shot(const std::string& out, const std::string& name) {
    std::string bytes = readText(_root / out / "shots" / (name + ".png"));
    auto image = vel::NativeImageCodec().decode(vel::Bytes(bytes.begin(), bytes.end()));
    return image ? *image : vel::Image();
  }

  fs::path _root;
};

}  // namespace

TEST_F(RunnerTest, EventsLogTellsWhatTheScriptDidAndWhen) {
  auto summary = play(kJourney, "out");
  ASSERT_TRUE(summary);
  // Launch at 0; the tap's down is dispatched by its one step (1/60 s), its up by the next.
  // The drag starts at 0.517 and lets go 15 steps later; the step after dispatches the release.
  // The board's sounds are not in its asset folder: each is named once, at its first play.
  EXPECT_EQ(readText(_root / "out" / "events.log"),
            "0.000 log error: sound \"song.mp3\" not found; it is not heard\n"
            "0.000 audio music song.mp3 loop=1\n"
            "0.000 bridge banner 1\n"
            "0.000 scene Board\n"
            "0.017 log began 100 100\n"
            "0.017 log error: sound \"tick.mp3\" not found; it is not heard\n"
            "0.017 audio effect tick.mp3 loop=0 pitch=1.0 pan=0.0 gain=1.0\n"
            "0.033 log ended 100 100\n"
            "0.517 shot first\n"
            "0.533 log began 100 100\n"
            "0.533 audio effect tick.mp3 loop=0 pitch=1.0 pan=0.0 gain=1.0\n"
            "0.783 log ended 700 500\n"
            "0.783 scene Second\n"
            "1.283 file photo1.png\n"
            "1.767 shot second\n"
            "1.767 audio music-pause\n"
            "2.767 audio music-resume\n");
  EXPECT_EQ(summary->scenes, 2);
  EXPECT_EQ(summary->shots, 2);
  EXPECT_EQ(summary->files, 1);
  EXPECT_EQ(summary->events, 17);
  EXPECT_EQ(summary->assetProblems, 2);
  EXPECT_TRUE(fs::exists(_root / "out" / "writable" / "photo1.png"));
}

TEST_F(RunnerTest, ScriptEndingOnATouchStillDeliversIt) {
  ASSERT_TRUE(play("tap 100 100\n", "out"));
  std::string log = readText(_root / "out" / "events.log");
  EXPECT_NE(log.find("0.033 log ended 100 100\n"), std::string::npos) << log;
}

// A window that goes away cancels the held touch; a recorded session replays that without a release.
TEST_F(RunnerTest, BackgroundCancelsTheTouchStillHeld) {
  ASSERT_TRUE(
      play("down 100 100\nwait 0.1\nbackground\nwait 0.1\nforeground\nup 100 100\nwait 0.1\n", "out"));
  std::string log = readText(_root / "out" / "events.log");
  EXPECT_NE(log.find("log began 100 100\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("log ended"), std::string::npos) << "a cancelled touch has no release\n" << log;
}

// A finger number makes a touch another finger's: it begins and ends while the first stays down.
TEST_F(RunnerTest, ASecondFingerTouchesBesideTheFirst) {
  ASSERT_TRUE(
      play("down 100 100\nwait 0.1\ndown 300 200 2\nwait 0.1\nup 300 200 2\nwait 0.1\nup 100 120\n", "out"));
  std::string log = readText(_root / "out" / "events.log");
  const size_t first = log.find("log began 100 100\n"), second = log.find("log began 300 200\n"),
               secondEnds = log.find("log ended 300 200\n"), firstEnds = log.find("log ended 100 120\n");
  ASSERT_NE(firstEnds, std::string::npos) << log;
  EXPECT_LT(first, second) << log;
  EXPECT_LT(second, secondEnds) << log;
  EXPECT_LT(secondEnds, firstEnds) << log;
}

TEST_F(RunnerTest, AShotThatCannotBeWrittenIsCountedAsLost) {
  fs::create_directories(_root / "out" / "shots" / "first.png" / "in-the-way");
  auto summary = play(kJourney, "out");
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->shots, 1);
  EXPECT_EQ(summary->lostShots, 1);
  EXPECT_EQ(readText(_root / "out" / "events.log").find("shot first"), std::string::npos);
}

TEST_F(RunnerTest, OutputFoldersThatAreLinksAreNotEmptied) {
  for (const char* own : {"shots", "writable"}) {
    fs::path elsewhere = _root / ("elsewhere-" + std::string(own)), out = _root / ("out-" + std::string(own));
    fs::create_directories(elsewhere);
    fs::create_directories(out);
    std::ofstream(elsewhere / "keep.png") << "not the runner's";
    fs::create_directory_symlink(elsewhere, out / own);
    std::string error;
    EXPECT_FALSE(play("wait 0.1\n", out.filename().string(), &error)) << own;
    EXPECT_NE(error.find("link"), std::string::npos) << error;
    EXPECT_EQ(readText(elsewhere / "keep.png"), "not the runner's") << own;
  }
}

TEST_F(RunnerTest, ShotsShowTheFrameAtThatMoment) {
  ASSERT_TRUE(play(kJourney, "out"));
  vel::Image first = shot("out", "first"), second = shot("out", "second");
  ASSERT_EQ(first.width, 768);
  ASSERT_EQ(first.height, 1024);
  // Design (100, 100) is frame pixel (100, 923) counted from the top.
  EXPECT_EQ(first.at(100, 923), kSquare);
  EXPECT_EQ(first.at(384, 512), (vel::Color4B{0, 0, 0, 255}));
  ASSERT_EQ(second.width, 768);
  EXPECT_EQ(second.at(100, 923), kSecondBackground);
}

TEST_F(RunnerTest, SameScriptTwiceGivesTheSameBytes) {
  ASSERT_TRUE(play(kJourney, "a"));
  ASSERT_TRUE(play(kJourney, "b"));
  for (const char* file : {"events.log", "shots/first.png", "shots/second.png", "writable/photo1.png"})
    EXPECT_EQ(readText(_root / "a" / file), readText(_root / "b" / file)) << file;
  EXPECT_FALSE(readText(_root / "a" / "events.log").empty());
}

// The browser's way of writing the photo, between frames, gives the very run of the frame's way:
// the file and its line come before the next step, and before a shot, a note or the background
// that follows at once (the photo is queued 0.5 s after the second screen starts).
TEST_F(RunnerTest, SavesWrittenBetweenFramesGiveTheSameRun) {
  for (const char* wait : {"0.45", "0.5", "0.517", "0.55"}) {
    for (const char* after : {"shot then", "background\nforeground", "wait 0.1"}) {
      SCOPED_TRACE(std::string(wait) + ", " + after);
      const std::string script =
          "tap 100 100\ndrag 100 100 700 500 0.25\nwait " + std::string(wait) + "\n" + after + "\nwait 0.2\n";
      ASSERT_TRUE(play(script, "frame"));
      ASSERT_TRUE(play(script, "between", nullptr, {}, true));
      for (const char* file : {"events.log", "writable/photo1.png"})
        EXPECT_EQ(readText(_root / "frame" / file), readText(_root / "between" / file)) << file;
      EXPECT_NE(readText(_root / "between" / "events.log").find("file photo1.png"), std::string::npos);
    }
  }
}

TEST_F(RunnerTest, RerunIntoTheSameFolderLeavesNoStaleShots) {
  ASSERT_TRUE(play(kJourney, "out"));
  ASSERT_TRUE(play("wait 0.1\nshot only\n", "out"));
  EXPECT_FALSE(fs::exists(_root / "out" / "shots" / "first.png"));
  EXPECT_TRUE(fs::exists(_root / "out" / "shots" / "only.png"));
  EXPECT_FALSE(fs::exists(_root / "out" / "writable" / "photo1.png"));
}

TEST_F(RunnerTest, AWritableFolderGivenIsPlayedAgainstAsItStands) {
  const fs::path players = _root / "players-folder";
  fs::create_directories(players);
  std::ofstream(players / "screenshot1.png") << "an earlier game's photo";
  ASSERT_TRUE(play(kJourney, "given", nullptr, players.string()));
  EXPECT_EQ(readText(players / "screenshot1.png"), "an earlier game's photo") << "nothing is cleared";
  EXPECT_TRUE(fs::exists(players / "photo1.png"));
  EXPECT_FALSE(fs::exists(_root / "given" / "writable" / "photo1.png"));
  // The log names the file inside the folder, so it reads as a run into OUT/writable/ does.
  ASSERT_TRUE(play(kJourney, "own"));
  EXPECT_EQ(readText(_root / "given" / "events.log"), readText(_root / "own" / "events.log"));
}

// A player's folder that takes no files (here a plain file stands where it should be) is played
// against as the window does: the run goes on, says so once, and the game's failed save shows.
TEST_F(RunnerTest, AWritableFolderGivenThatRefusesFilesIsPlayedAgainstWithAWarning) {
  std::ofstream(_root / "blocker") << "a file, not a folder";
  const fs::path refusing = _root / "blocker" / "photos";
  std::string error;
  auto summary = play(kJourney, "out", &error, refusing.string());
  ASSERT_TRUE(summary) << error;
  EXPECT_NE(summary->warning.find(refusing.string()), std::string::npos) << summary->warning;
  EXPECT_EQ(summary->files, 0);
  const std::string log = readText(_root / "out" / "events.log");
  EXPECT_EQ(log.find("file photo1.png"), std::string::npos) << log;
  EXPECT_NE(log.find("photo1.png"), std::string::npos) << "the failed save is logged\n" << log;
  EXPECT_NE(log.find("shot second"), std::string::npos) << "the script played to its end\n" << log;
  // The runner's own folder must take files: there it stays an error.
  EXPECT_FALSE(play(kJourney, "blocker/out"));
}

TEST_F(RunnerTest, GameThatCrashesLeavesTheEventsUpToTheCrash) {
  EXPECT_DEATH(play("tap 100 100\nwait 0.5\ndown 10 10\nmove -5 10\nwait 1\n", "out"), "");
  EXPECT_FALSE(fs::exists(_root / "out" / "events.log")) << "no half a log under the real name";
  std::string part = readText(_root / "out" / "events.log.part");
  EXPECT_NE(part.find("0.033 log ended 100 100\n"), std::string::npos) << part;
  EXPECT_NE(part.find("0.533 log began 10 10\n"), std::string::npos) << part;
}

TEST_F(RunnerTest, OutputThatCannotBeMadeIsAnErrorWithNothingWritten) {
  std::ofstream(_root / "taken") << "a file, not a folder";
  std::string error;
  EXPECT_FALSE(play(kJourney, "taken", &error));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  EXPECT_EQ(readText(_root / "taken"), "a file, not a folder");
}

TEST(EventRecorders, SoundNamesStayInOneLine) {
  vel::EngineState engine;
  velmora::EventLog log([] { return 0.5; });
  vel::RecordingAudio audio;
  audio.setObserver([&log](const vel::AudioCall& c) { log.add("audio", velmora::audioEventText(c)); });
  audio.playBackgroundMusic("a\n0.500 scene Forged", true);
  audio.playEffect("b\nc.mp3", false, 1.f, 0.f, 1.f);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0], "0.500 audio music a\\n0.500 scene Forged loop=1");
  EXPECT_EQ(log.lines()[1], "0.500 audio effect b\\nc.mp3 loop=0 pitch=1.0 pan=0.0 gain=1.0");
}

// A title or path the player can shape must not end the line early and forge another event.
TEST(EventRecorders, SharedTextsStayInOneLineAndTheirOwnField) {
  struct Case {
    const char* title;
    const char* path;
    const char* line;
  } cases[] = {
      {"Velmora", "/w/screenshot1.png", "0.250 bridge share Velmora|L|||/w/screenshot1.png"},
      {"a\n0.250 scene Forged", "/w/p.png", "0.250 bridge share a\\n0.250 scene Forged|L|||/w/p.png"},
      {"x|y", "/w/a\rb", "0.250 bridge share x\\|y|L|||/w/a\\rb"},
      {"back\\slash", "/w/p.png", "0.250 bridge share back\\\\slash|L|||/w/p.png"},
  };
  for (const auto& c : cases) {
    velmora::EventLog log([] { return 0.25; });
    vel::RecordingBridge bridge;
    bridge.setObserver([&log](const vel::BridgeCall& c) { log.add("bridge", velmora::bridgeEventText(c)); });
    bridge.shareFacebook(c.title, "L", "", "", c.path);
    ASSERT_EQ(log.lines().size(), 1u) << c.title;
    EXPECT_EQ(log.lines()[0], c.line);
  }
}

// A photo shared from the writable folder is logged by its place there; the bridge gets the path.
TEST(EventRecorders, ASharedPhotoIsLoggedRelativeToTheWritableFolder) {
  for (const auto& [path, logged] :
       {std::pair{"/home/p/velmora/screenshot3.png", "writable/screenshot3.png"},
        std::pair{"/elsewhere/screenshot3.png", "/elsewhere/screenshot3.png"}, std::pair{"", ""}}) {
    velmora::EventLog log([] { return 1.0; });
    vel::RecordingBridge bridge;
    bridge.setObserver([&log](const vel::BridgeCall& c) {
      log.add("bridge", velmora::bridgeEventText(c, "/home/p/velmora/"));
    });
    bridge.shareFacebook("Velmora", "L", "", "", path);
    EXPECT_EQ(log.lines().at(0), std::string("1.000 bridge share Velmora|L|||") + logged);
    EXPECT_EQ(bridge.calls().back().args.at(4), path);
  }
}
