// The real game for the scene benchmarks: the asset pack, the game's own scene classes through
// the headless host, brought to a moment by a script of touches and waits in the tour's format.
// Also the pixman reference: the frame's draw list, recorded by the renderer, replayed through
// pixman with the same pictures, transforms, opacities and blends.
#pragma once

#include <pixman.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessHost.h"
#include "render/Renderer.h"

namespace bench {

// The running scene's draw list for a frame of 768 × 1024.
std::vector<vel::DrawCommand> recordFrame();

class GameScene {
 public:
  // Launches the game and plays `script` (tour commands; shots are ignored). Stops with a
  // message when the script is malformed.
  explicit GameScene(const std::string& script);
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

// A draw list replayed through pixman into a frame of its own; the pictures are premultiplied
// once, when the replay is made.
class PixmanReplay {
 public:
  PixmanReplay(const std::vector<vel::DrawCommand>& commands, int width, int height);
  ~PixmanReplay();
  PixmanReplay(const PixmanReplay&) = delete;
  PixmanReplay& operator=(const PixmanReplay&) = delete;
  void draw();
  const uint32_t* pixels() const { return _frame.data(); }

 private:
  struct Picture {
    std::vector<uint32_t> pixels;
    pixman_image_t* image = nullptr;
  };
  struct Step {
    pixman_op_t op;
    pixman_image_t* source;  // owned by a Picture, or a fill owned here
    pixman_image_t* mask;    // owned here, or null
    int x, y, w, h;          // the destination pixels
  };
  std::map<const vel::Image*, Picture> _pictures;
  std::vector<pixman_image_t*> _owned;
  std::vector<Step> _steps;
  std::vector<uint32_t> _frame;
  pixman_image_t* _target = nullptr;
  int _width, _height;
};

}  // namespace bench
