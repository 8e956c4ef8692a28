// A frame drawer other than the software renderer (the GPU): the scene manager hands it each
// frame's draw list, recorded as the software renderer records it, instead of rasterizing the
// frame itself. Render textures are still drawn by the software renderer; their pictures reach the
// backend as textures like any other (their content stamp tells it when they changed).
#pragma once

#include <vector>

#include "base/Image.h"
#include "render/Renderer.h"

namespace vel {

class FrameBackend {
 public:
  virtual ~FrameBackend() = default;
  // Brings its frame of width × height pixels up to date: cleared to opaque black, then `commands`
  // in order, with world points mapped to pixels by worldToPixels (y down from the top row). Only
  // the pixels inside `damage` can differ from the frame it drew last (the whole frame when the
  // size changed or nothing was drawn before). Called only when something changed; the pictures
  // named in `commands` are alive for the call.
  virtual void drawFrame(const std::vector<DrawCommand>& commands, const AffineTransform& worldToPixels,
                         int width, int height, const std::vector<PixelBox>& damage) = 0;
  // The last frame drawn, as an image (top row first, straight alpha). False when it cannot be read.
  virtual bool readBack(Image& into) = 0;
};

}  // namespace vel
