// The desktop host's parts that need no window: mouse and fingers become touches in design
// points through policy 2's bars, the bridge's line and notice, the notice's card, the first
// window size, and sound that never fails the game.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DesktopBridge.h"
#include "NoticePainter.h"
#include "SdlAudioEngine.h"
#include "SdlTouchInput.h"
#include "WindowFit.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "core/EngineState.h"
#include "core/View.h"
#include "native/NativeServices.h"
#include "portable/StbFontService.h"

using vel::TouchEvent;

namespace {

// A 1000 x 600 frame: the design area is 450 x 600 at x = 275, with bars left and right.
vel::View* wideView() {
  auto* view = vel::View::createWithFrameSize("test", vel::Size(1000, 600));  // the pool holds it
  // ShowAll takes the smaller of the two scales, 1000 / 768 = 1.30 and 600 / 1024 = 0.586, so the
  // height is filled and the width is 768 * 0.586 = 450.
  view->setDesignResolutionSize(768, 1024, vel::ResolutionPolicy::ShowAll);
  return view;
}

// SDL_Event is a union, so the type decides which member is filled. A motion is made with the left
// button held, as in a drag; a caller that wants a hover clears the state itself.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, where the mouse has window
// points: x = 0.725 in a window 1000 wide is 725, the right edge of the design area (275 + 450).
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// One call of the touch input's callback, kept so that the number and order of the calls can be
// checked after all the input is handled.
struct Seen {
  vel::TouchPhase phase;
  vel::Vec2 frame;
};

}  // namespace

TEST(DesktopTouches, MouseAndFingersLandInDesignPointsPastTheBars) {
  vel::EngineState engine;
  vel::View* view = wideView();
  std::vector<Seen> primary;
  vel::SdlTouchInput input([&](vel::TouchPhase p, vel::Vec2 f) { primary.push_back({p, f}); });

  // The bar is taken off before scaling: (500 - 275) / 0.586 = 384. SDL counts y down from the top
  // and the design area counts it up from the bottom, so a window y of 600 becomes 0 and a y of 0
  // becomes 1024.
  input.handle(mouse(SDL_MOUSEBUTTONDOWN, 500, 300), *view, 1000, 600, 1.f);     // the middle
  input.handle(mouse(SDL_MOUSEMOTION, 275, 600), *view, 1000, 600, 1.f);         // bottom left corner
  input.handle(finger(SDL_FINGERDOWN, 42, 0.725f, 0.f), *view, 1000, 600, 1.f);  // top right corner
  input.handle(mouse(SDL_MOUSEBUTTONUP, 275, 600), *view, 1000, 600, 1.f);
  input.handle(finger(SDL_FINGERUP, 42, 0.725f, 0.f), *view, 1000, 600, 1.f);
  // A touch screen's copy of the finger as a mouse, and a mouse moving with no button, are no touches.
  input.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), *view, 1000, 600, 1.f);
  // The helper marks the left button as held, so the state must be cleared to make this a plain
  // hover.
  SDL_Event hover = mouse(SDL_MOUSEMOTION, 20, 20);
  hover.motion.state = 0;
  input.handle(hover, *view, 1000, 600, 1.f);

  auto events = view->takeQueuedTouches();
  // Seven events went in and five come out. It has to be an ASSERT, because the loop below uses
  // the same index into the five wanted entries.
  ASSERT_EQ(events.size(), 5u);
  struct Want {
    vel::TouchPhase phase;
    intptr_t id;
    vel::Vec2 at;
  };
  // The ids are small numbers given out as touches begin, not SDL's own: the mouse gets 0 and
  // finger 42 gets 1, and each keeps its id until it ends.
  const Want want[] = {{vel::TouchPhase::Began, 0, {384, 512}},
                       {vel::TouchPhase::Moved, 0, {0, 0}},
                       {vel::TouchPhase::Began, 1, {768, 1024}},
                       {vel::TouchPhase::Ended, 0, {0, 0}},
                       {vel::TouchPhase::Ended, 1, {768, 1024}}};
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].phase, want[i].phase) << i;
    EXPECT_EQ(events[i].id, want[i].id) << i;
    EXPECT_NEAR(events[i].location.x, want[i].at.x, 0.01) << i;
    EXPECT_NEAR(events[i].location.y, want[i].at.y, 0.01) << i;
  }
  // Only the first finger down (here the mouse) is followed by a recording.
  ASSERT_EQ(primary.size(), 3u);
  EXPECT_EQ(primary[0].phase, vel::TouchPhase::Began);
  EXPECT_EQ(primary[2].phase, vel::TouchPhase::Ended);
  // The pool holds the view, so it is emptied last, after the final use of the view and while the
  // engine declared at the top still stands.
  vel::AutoreleasePool::getInstance().clear();
}

TEST(DesktopTouches, HighDensityScreensAndCancelWhenTheWindowGoesAway) {
  vel::EngineState engine;
  vel::View* view = wideView();
  int ups = 0;
  vel::SdlTouchInput input([&](vel::TouchPhase p, vel::Vec2) { ups += p == vel::TouchPhase::Ended; });
  // Window points are half the drawable's pixels: (250, 150) is the frame's middle.
  input.handle(mouse(SDL_MOUSEBUTTONDOWN, 250, 150), *view, 500, 300, 2.f);
  // A fraction needs no density to find the middle: half of the window is half of the drawable
  // too, so this lands on the same design point as the mouse.
  input.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), *view, 500, 300, 2.f);
  // Both touches are still down, so the view gets two cancels. The callback hears of the mouse
  // alone, as it came down first, and is told Ended rather than Cancelled, which is what `ups`
  // counts.
  input.cancelAll(*view);
  input.handle(mouse(SDL_MOUSEBUTTONUP, 250, 150), *view, 500, 300, 2.f);  // already let go: ignored

  auto events = view->takeQueuedTouches();
  ASSERT_EQ(events.size(), 4u);
  // cancelAll is given no position, so the two cancels can be in the middle only if the input
  // remembers where each touch last was.
  for (const auto& e : events) {
    EXPECT_NEAR(e.location.x, 384, 0.01);
    EXPECT_NEAR(e.location.y, 512, 0.01);
  }
  EXPECT_EQ(events[2].phase, vel::TouchPhase::Cancelled);
  EXPECT_EQ(events[3].phase, vel::TouchPhase::Cancelled);
  EXPECT_EQ(ups, 1) << "the recording sees the primary touch end once";
  vel::AutoreleasePool::getInstance().clear();
}

TEST(DesktopBridge, EachCallIsOneLineAndATwoSecondNotice) {
  char* buffer = nullptr;
  size_t size = 0;
  // The stream grows its own buffer, and `buffer` and `size` can be relied on only after a flush
  // or a close, so the text is compared after fclose.
  std::FILE* out = open_memstream(&buffer, &size);
  // The bridge reads the time through a lambda that refers to this variable, so the test moves the
  // clock by adding to it and never has to sleep.
  double now = 10.0;
  vel::DesktopBridge bridge([&now] { return now; }, out);
  EXPECT_EQ(bridge.currentNotice(), "");

  bridge.showBanner(1);
  EXPECT_NE(bridge.currentNotice().find("banner"), std::string::npos);
  bridge.showAdmobFullscreen();
  bridge.showChartboostFullscreen();
  // A share writes two lines to the stream and shows three lines of text, yet it must count as a
  // single new notice.
  unsigned before = bridge.noticeSerial();
  bridge.shareFacebook("Velmora", "https://example.org/velmora", "", "", "/data/velmora/screenshot1.png");
  EXPECT_EQ(bridge.noticeSerial(), before + 1);
  EXPECT_EQ(bridge.currentNotice(),
            "Shared to Facebook: screenshot1.png\nVelmora https://example.org/velmora\nThe photo is in "
            "/data/velmora/");
  // The share was made at 10.0, so its notice is still there at 11.9 and gone at 12.0: the two
  // seconds do not include their end.
  now += 1.9;
  EXPECT_NE(bridge.currentNotice(), "");
  now += 0.1;
  EXPECT_EQ(bridge.currentNotice(), "") << "gone after two seconds";

  std::fclose(out);
  // The two empty arguments keep their place between the bars, so a share line has five fields
  // whatever is left blank.
  EXPECT_EQ(std::string(buffer, size),
            "bridge banner 1\nbridge admob\nbridge chartboost\n"
            "bridge share Velmora|https://example.org/velmora|||/data/velmora/screenshot1.png\n"
            "photo /data/velmora/screenshot1.png\n");
  // The memory of open_memstream belongs to the caller once the stream is closed.
  std::free(buffer);
}

TEST(DesktopBridge, ShareTextsWithLineBreaksOrBarsStayOneLine) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  vel::DesktopBridge bridge([] { return 0.0; }, out);
  // Each argument holds a character that would break the format. A line break is written as a
  // backslash and an n, a bar gets a backslash before it, and a backslash is doubled, so the title
  // cannot pass for a second "bridge admob" line.
  bridge.shareFacebook("a\nbridge admob", "x|y", "", "", "/w/p\\q.png");
  std::fclose(out);
  EXPECT_EQ(std::string(buffer, size),
            "bridge share a\\nbridge admob|x\\|y|||/w/p\\\\q.png\nphoto /w/p\\\\q.png\n");
  std::free(buffer);
}

TEST(NoticePainter, CardHoldsTheTextAndSurvivesAMissingFontOrBrokenText) {
  std::ifstream in("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", std::ios::binary);
  std::string ttf((std::istreambuf_iterator<char>(in)), {});
  // A file that cannot be opened reads as an empty string, so a machine without this font skips
  // the test instead of failing it.
  if (ttf.empty()) GTEST_SKIP() << "fonts-liberation is not installed";
  vel::StbFontService fonts;
  vel::NoticePainter painter(fonts.loadFace(vel::Bytes(ttf.begin(), ttf.end())));

  EXPECT_TRUE(painter.paint("", 20).empty());
  // The second text has one line more, and that line is longer than "Share", so the card must grow
  // both ways.
  vel::Image one = painter.paint("Share", 20), two = painter.paint("Share\nVelmora link", 20);
  ASSERT_FALSE(one.empty());
  EXPECT_GT(two.height, one.height);
  EXPECT_GT(two.width, one.width);
  // The corner is the card's dark half-clear colour; somewhere the glyphs are drawn light on it.
  EXPECT_EQ(one.at(0, 0), (vel::Color4B{24, 20, 32, 210}));
  // The card's own red is 24, far below 200, so only a drawn glyph can set this.
  bool light = false;
  for (int y = 0; y < one.height; ++y)
    for (int x = 0; x < one.width; ++x) light |= one.at(x, y).r > 200;
  EXPECT_TRUE(light);

  // The bytes ff and fe never occur in UTF-8, and e2 82 is a three-byte character cut short at the
  // end of the text. A card must still come out, as it must with no font at all.
  EXPECT_FALSE(painter.paint("bad \xff\xfe utf-8 \xe2\x82", 20).empty());
  EXPECT_FALSE(vel::NoticePainter(nullptr).paint("no font", 20).empty());
}

TEST(WindowFit, OpensAtThreeByFourWithinTheScreen) {
  struct Case {
    int screenW, screenH, w, h;
  };
  // The laptop gives 800 * 0.9 = 720 high and 720 * 3 / 4 = 540 wide; the narrow screen gives 600
  // * 0.9 = 540 wide and 540 * 4 / 3 = 720 high. On the smallest, 90 % would be 135 high, so the
  // lower limit of 180 x 240 wins even though it is larger than the screen.
  const Case cases[] = {{1280, 800, 540, 720},    // a laptop: 90 % of the height
                        {3840, 2160, 768, 1024},  // a large screen: never above the design size
                        {600, 2000, 540, 720},    // a tall narrow screen: the width decides
                        {200, 150, 180, 240}};    // absurdly small: still a usable window
  for (const auto& c : cases) {
    vel::WindowSize s = vel::fitPortraitWindow(c.screenW, c.screenH, 768, 1024);
    EXPECT_EQ(s.width, c.w) << c.screenW << "x" << c.screenH;
    EXPECT_EQ(s.height, c.h) << c.screenW << "x" << c.screenH;
  }
}

TEST(WindowFit, AskedSizeShrinksToTheScreenKeepingItsShape) {
  // The shrunk side is rounded down: 1000 * 1280 / 3000 = 426.7 becomes 426. A screen of 0 x 0
  // means the size is unknown and must not shrink the window to nothing.
  const struct {
    int w, h, screenW, screenH, fitW, fitH;
  } cases[] = {{1000, 600, 1280, 800, 1000, 600},    // fits: as asked
               {16384, 16384, 1280, 800, 800, 800},  // square on a wide screen: the height decides
               {3000, 1000, 1280, 800, 1280, 426},   // wide: the width decides
               {1280, 800, 1280, 800, 1280, 800},    // exactly the screen
               {2000, 2000, 0, 0, 2000, 2000}};      // no screen known: as asked
  for (const auto& c : cases) {
    vel::WindowSize s = vel::clampWindowToScreen(c.w, c.h, c.screenW, c.screenH);
    EXPECT_EQ(s.width, c.fitW) << c.w << "x" << c.h << " on " << c.screenW << "x" << c.screenH;
    EXPECT_EQ(s.height, c.fitH) << c.w << "x" << c.h << " on " << c.screenW << "x" << c.screenH;
  }
}

TEST(SdlAudio, MissingSoundsAreSilentWithOneLineAndVolumesAreKept) {
  vel::EngineState engine;
  // SDL reads this variable when audio is opened, so it must be set before the audio engine is
  // made.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<std::string> lines;
  vel::setLogSink([&](vel::LogLevel, const std::string& l) { lines.push_back(l); });
  {
    vel::SdlAudioEngine audio;
    // A machine where audio does not open may log that while the engine is made. Such lines are
    // dropped, so the count below covers the missing files alone.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.find("no sound") != std::string::npos; }),
                lines.end());
    audio.playEffect("missing.mp3", false, 1.f, 0.f, 1.f);
    // The same missing effect again must add no second line, and neither may the pause, resume and
    // stop calls below, which have nothing to act on.
    audio.playEffect("missing.mp3", false, 1.f, 0.f, 1.f);
    audio.playBackgroundMusic("missing-music.mp3", true);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopAllEffects();
    audio.setBackgroundMusicVolume(0.f);
    audio.setEffectsVolume(1.5f);
    // The volumes are checked whether or not audio opened, since the engine keeps them itself; 1.5
    // is cut to 1. The log lines are checked only when it is open.
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.f);
    if (audio.isOpen()) {
      ASSERT_EQ(lines.size(), 2u) << "one line for the effect, one for the music";
      EXPECT_NE(lines[0].find("missing.mp3"), std::string::npos);
      EXPECT_NE(lines[1].find("missing-music.mp3"), std::string::npos);
    }
  }
  // The sink refers to the local `lines`, so it is taken out before that goes away.
  vel::setLogSink({});
}

// Half a second of a quiet tone as a 16-bit mono WAV file, for the mixer to decode.
static std::string toneWav() {
  const uint32_t rate = 22050, samples = rate / 2, dataBytes = samples * 2;
  std::string w;
  // The bytes are written one by one, lowest first, as WAV requires, so the host's own byte order
  // does not matter.
  auto u32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += char((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&w](uint16_t v) { w += char(v & 0xff), w += char(v >> 8); };
  // The comma operator runs from left to right, which keeps the header's fields in order. The 36
  // is what follows the size field before the samples: 4 for "WAVE", 8 + 16 for the format chunk
  // and 8 for the data chunk's head.
  w += "RIFF", u32(36 + dataBytes), w += "WAVEfmt ", u32(16), u16(1), u16(1), u32(rate), u32(rate * 2),
      u16(2), u16(16), w += "data", u32(dataBytes);
  // The wave repeats every 50 samples, 22050 / 50 = 441 times a second.
  for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t((i % 50) < 25 ? 800 : -800)));
  return w;
}

TEST(SdlAudio, VolumesReachTheMixerAndStoppingEffectsLeavesTheMusic) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("velmora-sound-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary and closes at the end of this statement, so the whole file is on
  // disk before the mixer opens it.
  std::ofstream(dir / "tone.wav", std::ios::binary) << toneWav();
  vel::EngineState engine;  // the services in use are the engine's
  const vel::ScopedServices native(vel::nativeServices(dir.string() + "/", dir.string() + "/"));
  {
    vel::SdlAudioEngine audio;
    if (!audio.isOpen()) GTEST_SKIP() << "no audio driver, not even the dummy one";
    // Set before the music starts, so the start itself must apply it; the later change to 1 must
    // reach music already playing.
    audio.setBackgroundMusicVolume(0.25f);
    audio.playBackgroundMusic("tone.wav", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4) << "0.0 to 1.0 maps onto the mixer's range";
    audio.setBackgroundMusicVolume(1.f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);

    // Looped, because the tone lasts half a second and must still be playing at the checks below.
    audio.playEffect("tone.wav", true, 1.f, 0.f, 1.f);
    // Exactly one channel must be playing, or the search for it below would have no end.
    ASSERT_EQ(Mix_Playing(-1), 1);
    int channel = 0;
    while (!Mix_Playing(channel)) ++channel;
    audio.setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2) << "a playing effect follows the volume";
    // Gain 0.5 times the effects volume 0.5 is 0.25, a quarter of the mixer's range.
    audio.playEffect("tone.wav", true, 1.f, 0.f, 0.5f);
    int second = channel + 1;
    while (second < 32 && !Mix_Playing(second)) ++second;
    ASSERT_LT(second, 32);
    EXPECT_EQ(Mix_Volume(second, -1), MIX_MAX_VOLUME / 4) << "a new effect: its gain times the volume";

    audio.pauseBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.resumeBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // The mixer plays music apart from its effect channels, so Mix_Playing(-1) can fall to 0 while
    // the music goes on.
    audio.stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "stopping the effects leaves the music";
  }
  fs::remove_all(dir);
}
