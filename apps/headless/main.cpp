// velmora-headless: plays a script of touches against the game with no display, on a fixed clock,
// and writes the frames, the game's files and the event log. Without --script it plays the tour.
#include <cstdio>
#include <memory>

#include "CommandLine.h"
#include "EglContext.h"
#include "GlBackend.h"
#include "SceneName.h"
#include "app/GameApplication.h"
#include "core/Director.h"
#include "portable/StopSignals.h"

int main(int argc, char** argv) {
  constexpr const char* kProgram = "velmora-headless";
  constexpr int kBadUsage = 2;
  velmora::CommandLine line;
  if (auto status = velmora::readCommandLine(argc, argv, kProgram, VELMORA_ASSET_DIR, line)) return *status;
  velmora::RunOptions& options = line.options;

  // A stop asked for by a signal still writes every shot the log lists, and the log.
  vel::catchStopSignals();
  options.stopRequested = [] { return vel::stopSignal() != 0; };
  // The GPU, where a GL context can be made; the software renderer otherwise, said once.
  std::unique_ptr<vel::EglContext> context;
  std::unique_ptr<vel::GlBackend> backend;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> counts(nullptr, std::fclose);
  if (line.renderer == "gl") {
    std::string why;
    context = vel::EglContext::create(why);
    if (context) backend = vel::GlBackend::create(context->api(), why);
    if (!backend) {
      std::fprintf(stderr, "%s: no GL context: %s; drawing with the software renderer\n", kProgram,
                   why.c_str());
    } else {
      std::printf("%s: drawing with GL ES 2 on %s (EGL %s)\n", kProgram, backend->rendererName().c_str(),
                  context->platform().c_str());
      options.frameBackend = backend.get();
    }
  }
  if (!line.countsPath.empty() && backend) {
    counts.reset(std::fopen(line.countsPath.c_str(), "w"));
    if (!counts) {
      std::fprintf(stderr, "%s: cannot write %s\n", kProgram, line.countsPath.c_str());
      return kBadUsage;
    }
    options.afterStep = [&counts, &backend, step = uint64_t(0)]() mutable {
      vel::Director* director = vel::Director::getInstance();
      // A frame that changed nothing asked the GPU for nothing.
      const vel::GlFrameCounts c =
          director->lastDamage().empty() ? vel::GlFrameCounts{} : backend->lastCounts();
      std::fprintf(counts.get(), "%llu %s %d %d %d %zu %zu %d %d\n", (unsigned long long)++step,
                   velmora::sceneName(director->getRunningScene()).c_str(), c.drawCalls, c.quads,
                   c.textureUploads, c.textureBytes, c.vertexBytes, c.framebufferSwitches, c.readBacks);
    };
  }

  std::string error;
  auto summary = velmora::runScript(
      line.script, options, [] { return std::make_unique<GameApplication>(); }, error);
  return velmora::reportRun(kProgram, summary, error);
}
