// The monkey: random play over the whole game, seeded, on the headless host's fixed clock. It
// knows each scene's hot areas and ways out (MonkeyAreas.h), so it plays the way a restless
// child would — taps, long drags across the face, tools dragged off the shelf, grids scrolled and
// flung, two fingers at once, taps during fades, the app sent to the background at any moment,
// photos taken — and it moves on from every scene after a while, so every scene gets its share.
//
// An event is one input the game receives: a touch going down, moving, lifting or being
// cancelled, or the app going to the background or coming back. The same seed, count and mix
// always play the same events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Application.h"

namespace velmora {

// Relative weights of the gestures; 0 turns one off.
struct MonkeyMix {
  float tap = 30;    // a tap on a hot area, now and then anywhere
  float face = 12;   // a long drag across the face
  float tool = 15;   // a drag from a shelf tool or panel tool onto the face
  float grid = 8;    // a drag starting on a grid cell, up, down or out of the grid
  float fling = 5;   // a short fast drag along a grid
  float two = 5;     // two fingers at once
  float camera = 3;  // the camera, then the photo card's buttons
  float life = 3;    // background and foreground, also in the middle of the other gestures
  float wait = 8;    // a pause
  float fade = 50;   // percent of the ways out followed by taps during the fade
};

// "tap=30,face=10,..." over the defaults; false with `error` set on an unknown name or bad number.
bool parseMix(const std::string& text, MonkeyMix& mix, std::string& error);

struct MonkeyOptions {
  uint64_t count = 100000;
  uint64_t seed = 1;
  MonkeyMix mix;
  std::string assetDir;
  std::string writableDir;  // ends with '/'
  std::string outDir;       // absolute; the frames of scenes it gave up on go here
  int frameEvery = 10;      // a frame is drawn (and timed) every this many steps
  double maxShare = 0.5;    // the largest share of game time one scene may take
  bool checkFlat = false;   // memory and frame time must not grow over the run
  bool quiet = false;       // no progress lines
  bool trace = false;       // a line on stderr at every scene change
};

struct SceneStats {
  std::string name;
  uint64_t visits = 0, events = 0, steps = 0;
  uint64_t effects = 0, bridgeCalls = 0;  // sound effects played and ads or shares asked for there
  size_t maxNodes[2] = {0, 0};            // the most nodes seen in the scene, first and second half
  double frameSeconds[2] = {0, 0};
  uint64_t frames[2] = {0, 0};
};

struct MonkeyReport {
  uint64_t events = 0, steps = 0, frames = 0;
  uint64_t relaunches = 0;  // stuck in a scene with no way out that worked: the app was restarted
  std::vector<std::string> stuckIn;
  std::vector<SceneStats> scenes;
  // Resident memory at its highest in each quarter of the run (the first one warms up: every
  // scene's pictures are loaded once), and the textures cached at the end of each quarter.
  size_t rssPeakKb[4] = {0, 0, 0, 0};
  size_t textures[4] = {0, 0, 0, 0};
  int assetProblems = 0;
  std::vector<std::string> soundsHeard;  // every sound file played, once each
  std::vector<std::string> failures;     // what broke the run's promises; empty when all held

  std::string describe() const;
};

using MonkeyAppFactory = std::function<std::unique_ptr<vel::Application>()>;

MonkeyReport runMonkey(const MonkeyOptions& options, const MonkeyAppFactory& makeApp);

}  // namespace velmora
