// Which pixels of a frame can differ from the last one, from the two frames' draw lists
// (Renderer::startRecording). Pixels outside the boxes are touched by exactly the same draws, in
// the same order, with the same pictures in the same state, so they come out the same.
//
// - Lists of the same length are compared draw by draw: each pair that differs (position,
//   picture, its content stamp, opacity, colour, blend, clip) adds the pixels both may touch.
// - Lists of different lengths (a node added or removed, a reordering) keep their common start
//   and end; everything the rest of either list may touch is damaged.
// - Boxes that overlap, or nearly do, are merged; past a handful they become one.
#pragma once

#include <vector>

#include "render/Renderer.h"

namespace vel {

std::vector<PixelBox> frameDamage(const std::vector<DrawCommand>& before,
                                  const std::vector<DrawCommand>& after);

// Brings the renderer's current target, a frame cleared to opaque black before its draws, up to
// date with `commands`: whole when `previous` is null, else only inside the damage against
// `previous` (the list whose result the target holds). The clear is skipped where the first draw
// covers it opaquely. Returns the boxes drawn.
std::vector<PixelBox> drawFrame(Renderer& renderer, const std::vector<DrawCommand>& commands,
                                const std::vector<DrawCommand>* previous);

}  // namespace vel
