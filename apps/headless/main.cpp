// velmora-headless: plays a script of touches against the game with no display, on a fixed clock,
// and writes the frames, the game's files and the event log. Without --script it plays the tour.
#include "CommandLine.h"
#include "app/GameApplication.h"

int main(int argc, char** argv) {
  constexpr const char* kProgram = "velmora-headless";
  velmora::CommandLine line;
  if (auto status = velmora::readCommandLine(argc, argv, kProgram, VELMORA_ASSET_DIR, line)) return *status;
  std::string error;
  auto summary = velmora::runScript(
      line.script, line.options, [] { return std::make_unique<GameApplication>(); }, error);
  return velmora::reportRun(kProgram, summary, error);
}
