// The real game for the scene benchmarks: the asset pack, the game's own scene classes through
// the headless host, brought to a moment by a script of touches and waits in the tour's format.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessHost.h"
#include "PixmanReplay.h"
#include "render/Renderer.h"

namespace bench {

class GameScene {
 public:
  // Launches the game and plays `script` (tour commands; shots are ignored). Stops with a
  // message when the script is malformed. The frame has `pixelScale` pixels a design point.
  explicit GameScene(const std::string& script, float pixelScale = 1);
  ~GameScene();

  vel::HeadlessHost& host() { return *_host; }
  // A frame as the scene manager draws it: whole, or only where something changed since the last.
  const vel::Image& drawWhole();
  const vel::Image& drawChanges();
  std::vector<vel::DrawCommand> record() { return recordFrame(); }
  // Plays more script.
  void play(const std::string& script);

 private:
  std::unique_ptr<vel::HeadlessHost> _host;
};

}  // namespace bench
