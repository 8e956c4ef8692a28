// The pixman reference of every scene benchmark: the draw list our renderer records for the very
// frame (or render-texture refill, or brush stamp) it draws, replayed through pixman with the same
// pictures, transforms, clips, opacities, tints and blends. Pictures are premultiplied once for
// the run, when a replay is made, so only the compositing is timed.
#pragma once

#include <pixman.h>

#include <functional>
#include <vector>

#include "render/Renderer.h"

namespace bench {

// What `draw` asks the renderer to draw into `target` (whose world is its own pixel grid, y up,
// as a render texture's), recorded rather than drawn; draws into other targets happen as usual.
std::vector<vel::DrawCommand> recordDraws(vel::Image& target, const std::function<void()>& draw);
// The running scene's draw list for a frame of 768 × 1024 points at `scale` pixels a point.
std::vector<vel::DrawCommand> recordFrame(float scale = 1);

// A draw list replayed through pixman into a picture of its own, cleared first to `clear`
// (opaque black, as the scene manager clears a frame, unless told otherwise). Its world is its
// pixel grid at `scale` pixels a point; each picture is its pixels over its density in points.
class PixmanReplay {
 public:
  PixmanReplay(const std::vector<vel::DrawCommand>& commands, int width = 768, int height = 1024,
               vel::Color4B clear = {0, 0, 0, 255}, float scale = 1);
  ~PixmanReplay();
  PixmanReplay(const PixmanReplay&) = delete;
  PixmanReplay& operator=(const PixmanReplay&) = delete;
  // Clears, then draws every command.
  void draw();
  // Draws command i only, over what is there (a brush stamp after the last).
  void drawOne(size_t i);
  size_t size() const { return _steps.size(); }
  const uint32_t* pixels() const { return _frame.data(); }

 private:
  struct Step {
    pixman_op_t op;
    pixman_image_t* source;  // owned here
    pixman_image_t* mask;    // owned here, or null
    int x, y, w, h;          // the destination pixels
  };
  std::vector<pixman_image_t*> _owned;
  std::vector<Step> _steps;
  std::vector<uint32_t> _frame;
  pixman_image_t* _target = nullptr;
  pixman_image_t* _clear = nullptr;
  int _width, _height;
};

}  // namespace bench
