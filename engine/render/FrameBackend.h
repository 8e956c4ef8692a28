// A frame drawer other than the software renderer (the GPU): the scene manager hands it each
// frame's draw list, recorded as the software renderer records it, instead of rasterizing the
// frame itself.
//
// Render textures may stay with it too (keepsRenderTargets): the renderer then records what is
// drawn into a render texture's picture and hands it over when the texture stops being the target
// (render/Renderer.h, pushTextureTarget), and the picture's own pixels are brought up to date only
// when something reads them. Without that, render textures are drawn by the software renderer and
// reach the backend as pictures like any other (their content stamp tells it when they changed).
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

  // Render textures kept by the backend. Its copy of a target is made from the target's pixels the
  // first time it is drawn into or cleared, and taken from them again whenever their content stamp
  // is not the one it last gave them (code wrote them itself). Each call below that changes the copy
  // or reads it gives the target a new stamp and keeps it. The pictures are the bytes the software
  // renderer would leave: straight alpha, drawn by the same rules.
  virtual bool keepsRenderTargets() const { return false; }
  // Draws `commands`, recorded into `target` with world → pixel transform worldToPixels, into its
  // copy.
  virtual void drawIntoTarget(Image& /*target*/, const std::vector<DrawCommand>& /*commands*/,
                              const AffineTransform& /*worldToPixels*/) {}
  // Sets the pixels of `box` of the target's copy to `color`.
  virtual void clearTarget(Image& /*target*/, Color4B /*color*/, const PixelBox& /*box*/) {}
  // Copies its copy of `target` into target.pixels; false when it has none or cannot read it.
  virtual bool readTarget(Image& /*target*/) { return false; }
  // Lets its copy of `target` go (the render texture is gone, or the backend is being left).
  virtual void releaseTarget(const Image& /*target*/) {}
};

}  // namespace vel
