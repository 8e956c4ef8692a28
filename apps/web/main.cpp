// velmora in the browser: the page (index.html, page.js) starts this with the mode its address
// asks for. Without arguments the game plays in the canvas; --script FILE (or "tour") plays a
// headless script at the fixed step into /run/ as velmora-headless does; --drive lets a test step
// the game and touch it through real pointer events (DrivenRun.h).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BuiltInTour.h"
#include "DrivenRun.h"
#include "Runner.h"
#include "Script.h"
#include "WebGlCanvas.h"
#include "WebHost.h"
#include "WebServices.h"
#include "app/GameApplication.h"

namespace {

constexpr const char* kAssets = "/assets/";
constexpr const char* kWritable = "/velmora/";
constexpr const char* kRunDir = "/run";

velmora::AppFactory gameFactory() {
  return [] { return std::make_unique<GameApplication>(); };
}

int playScript(const std::string& path, bool webgl) {
  velmora::Script script;
  std::optional<velmora::ScriptError> bad;
  if (path == "tour") {
    for (const auto& part : velmora::builtInTour())
      if ((bad = script.append(part.text, std::string(part.name)))) break;
  } else {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    bad = script.append(text.str(), "script");
  }
  if (bad) {
    std::fprintf(stderr, "velmora: %s\n", bad->describe().c_str());
    return 2;
  }
  velmora::RunOptions options;
  options.assetDir = kAssets;
  options.outDir = kRunDir;
  options.platform = vel::webServices(kAssets, "/run/writable/");
  options.shotThreads = 0;  // the page runs the game on its one thread
  // The shots drawn by the GPU and read back from it, as velmora-headless --renderer gl draws
  // them; only the frames shot are drawn (the browser's software GL is slow).
  std::unique_ptr<vel::GlBackend> gl = webgl ? vel::openWebGlCanvas() : nullptr;
  options.frameBackend = gl.get();
  options.frameEveryStep = false;
  std::string error;
  auto summary = velmora::runScript(script, options, gameFactory(), error);
  if (!summary) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 1;
  }
  std::printf("velmora: %s\n", velmora::describe(*summary).c_str());
  return summary->lostShots > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  // --renderer webgl|canvas, last: the page's choice (play: WebGL where there is one).
  std::string renderer = mode == "--script" || mode == "--drive" ? "canvas" : "webgl";
  if (argc > 2 && std::string(argv[argc - 2]) == "--renderer") renderer = argv[argc - 1];
  if (mode == "--script" && argc > 2) return playScript(argv[2], renderer == "webgl");
  if (mode == "--drive") {
    return velmora::startDrivenRun(kAssets, kRunDir, vel::webServices(kAssets, "/run/writable/"),
                                   gameFactory())
               ? 0
               : 1;
  }
  vel::runWebHost(gameFactory()(), vel::webServices(kAssets, kWritable), renderer == "webgl");
  return 0;
}
