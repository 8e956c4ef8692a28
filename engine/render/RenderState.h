// The render floor's process-wide state: the renderer (its targets, clips, colour mask, fast
// paths and what they keep between draws), the texture cache and the picture saves waiting for
// the frame. Made and destroyed by the engine's owner (core/EngineState.h).
#pragma once

#include <vector>

#include "base/FloorState.h"
#include "render/ImageSaveQueue.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"

namespace vel {

struct RenderState : FloorState<RenderState> {
  static constexpr const char* kFloor = "render (the renderer and the texture cache)";
  Renderer renderer;
  TextureCache textures;
  std::vector<QueuedImageSave> saves;
};

}  // namespace vel
