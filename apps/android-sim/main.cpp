// velmora-android-sim: the game played through its Android host on the simulated runtime. It
// takes velmora-headless's options and writes the same out folder: the script's touches go into
// the activity's input queue, its background and foreground are Android's callback orders (home
// and back, then the screen off and on, in turn), and every frame is drawn into the window.
// events.log equals velmora-headless's apart from the lines of the kind "android" (the
// callbacks), and the shots are the same pixels; each shot is also checked against what the
// window shows. With --renderer gl the host draws on Mesa's GL ES 2 into an offscreen surface
// that stands for the window's (OffscreenGlSurface.h), and falls back as the phone does.
#include <android/input.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "AndroidHost.h"
#include "CommandLine.h"
#include "NdkSim.h"
#include "OffscreenGlSurface.h"
#include "SimGame.h"
#include "app/GameApplication.h"

namespace {

constexpr const char* kProgram = "velmora-android-sim";

// A touch's design point as the window carries it: the window's pixels are floats with y down,
// so a point low on the screen keeps only the precision of a pixel value near the top.
float carriedY(float y, float height) { return height - (height - y); }

// Writes the script as the phone plays it, one touch or wait a line, every touch where the
// window put it: velmora-headless plays this one exactly as the simulator does.
bool writeCarried(const velmora::Script& script, float dt, float height, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  for (const velmora::Command& c : script.commands()) {
    velmora::expandCommand(c, dt, [&](const velmora::Action& a) {
      using K = velmora::Action::Kind;
      const char* touch = a.kind == K::Down   ? "down"
                          : a.kind == K::Move ? "move"
                          : a.kind == K::Up   ? "up"
                                              : nullptr;
      if (touch)
        std::fprintf(f, "%s %.9g %.9g\n", touch, double(a.x), double(carriedY(a.y, height)));
      else if (a.kind == K::Steps && a.steps > 0)
        std::fprintf(f, "wait %.9g\n", double(float(double(a.steps) * double(dt))));
      else if (a.kind == K::Shot)
        std::fprintf(f, "shot %s\n", c.name.c_str());
      else if (a.kind == K::Background)
        std::fputs("background\n", f);
      else if (a.kind == K::Foreground)
        std::fputs("foreground\n", f);
    });
  }
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // --carried FILE: only writes the script as the window carries it (writeCarried), and plays nothing.
  std::string carried;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--carried") == 0 && i + 1 < argc) {
      carried = argv[++i];
      continue;
    }
    args.push_back(argv[i]);
  }
  velmora::CommandLine line;
  if (auto status =
          velmora::readCommandLine(int(args.size()), args.data(), kProgram, VELMORA_ASSET_DIR, line))
    return *status;
  const velmora::RunOptions& options = line.options;
  constexpr float kWindowHeight = 1024.f;  // the window of the game's portrait design size
  if (!carried.empty()) {
    if (writeCarried(line.script, float(options.dt), kWindowHeight, carried)) return 0;
    std::fprintf(stderr, "%s: cannot write %s\n", kProgram, carried.c_str());
    return 1;
  }

  velmora::SimGame* game = nullptr;
  vel::AndroidHost* host = nullptr;
  // The activity's own data folder stands beside the out folder's; the run's writable folder is
  // the one the game writes its photos in, as on the headless host.
  std::error_code ec;
  const std::string dataDir = std::filesystem::absolute(options.outDir, ec).string() + "/android-data";
  std::filesystem::create_directories(dataDir, ec);
  vel::sim::SimActivity activity(options.assetDir, dataDir, [&](ANativeActivity* a) {
    auto own =
        std::make_unique<velmora::SimGame>(options, [] { return std::make_unique<GameApplication>(); });
    game = own.get();
    vel::AndroidHostConfig config{true, float(options.dt), {}};
    if (line.renderer == "gl")
      config.glSurface = [] { return std::make_unique<vel::sim::OffscreenGlSurface>(); };
    host = new vel::AndroidHost(a, std::move(own), config);
    host->attach();
  });
  activity.coldStart();

  bool started = false;
  std::string gl, glProblem;
  host->onGameThread([&] {
    started = game->run() != nullptr;
    gl = host->glRenderer();
    glProblem = host->glProblem();
  });
  if (line.renderer == "gl" && started) {
    if (!gl.empty())
      std::printf("%s: drawing with GL ES 2 on %s\n", kProgram, gl.c_str());
    else
      std::fprintf(stderr, "%s: no GL context: %s; drawing with the software renderer\n", kProgram,
                   glProblem.c_str());
  }
  if (!started) {
    std::string error;
    host->onGameThread([&] { error = game->error(); });
    activity.finish();
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return 1;
  }

  const float height = float(activity.height());
  int backgrounds = 0, windowMismatches = 0;
  bool inputWaiting = false;
  auto touch = [&](int32_t action, float x, float y) {
    activity.touch(action, {{0, x, height - y}});
    inputWaiting = true;
  };
  for (const velmora::Command& c : line.script.commands()) {
    velmora::expandCommand(c, float(options.dt), [&](const velmora::Action& a) {
      using K = velmora::Action::Kind;
      switch (a.kind) {
        case K::Down:
          return touch(AMOTION_EVENT_ACTION_DOWN, a.x, a.y);
        case K::Move:
          return touch(AMOTION_EVENT_ACTION_MOVE, a.x, a.y);
        case K::Up:
          return touch(AMOTION_EVENT_ACTION_UP, a.x, a.y);
        case K::Steps:
          for (int64_t i = 0; i < a.steps; ++i) host->step();
          if (a.steps > 0) inputWaiting = false;
          return;
        case K::Shot:
          host->onGameThread([&] {
            game->run()->shot(c.name, c.file(), c.line);
            // A window of the frame's size shows the frame pixel for pixel.
            ANativeWindow* window = activity.window();
            const vel::Image& frame = game->frame();
            if (!window || vel::sim::windowPosts(window) == 0) return;
            if (vel::sim::windowPixels(window) != frame.pixels) {
              ++windowMismatches;
              std::fprintf(stderr, "%s: %s:%d: the window does not show the frame of shot %s\n", kProgram,
                           c.file().c_str(), c.line, c.name.c_str());
            }
          });
          return;
        case K::Background:
          return (backgrounds++ % 2 == 0) ? activity.home() : activity.screenOff();
        case K::Foreground:
          return (backgrounds % 2 == 1) ? activity.back() : activity.screenOn();
      }
    });
  }
  // A script that ends on a touch still has it reach the game, as on the headless host.
  if (inputWaiting) host->step();

  std::optional<velmora::RunSummary> summary;
  std::string error;
  host->onGameThread([&] {
    game->end();
    summary = game->summary();
    error = game->error();
  });
  activity.finish();  // the host and its game go with the activity
  const int status = velmora::reportRun(kProgram, summary, error);
  return windowMismatches > 0 ? 1 : status;
}
