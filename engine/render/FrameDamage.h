// Which pixels of a frame can differ from the last one, from the two frames' draw lists
// (Renderer::startRecording). Pixels outside the boxes are touched by exactly the same draws, in
// the same order, with the same pictures in the same state, so they come out the same.
//
// - Draws that touch no pixels (empty bounds) take no part.
// - The lists are walked side by side. Equal draws (position, picture, its content stamp,
//   opacity, colour, blend, clip) add nothing. Where they part, a draw of one list met again
//   ahead in the other puts them back in step (a particle born or gone, a node added or
//   removed), and the draws skipped over are damaged; otherwise both draws are.
// - Each damaged draw adds the pixels it may touch, unless a later draw equal in both lists
//   covers them opaquely (Renderer::coversOpaquely): there neither frame shows it. Boxes that
//   overlap, or nearly do, are merged; past sixteen, those whose union adds the least (past
//   sixty-four, first by an 8 × 8 grid over them).
#pragma once

#include <vector>

#include "render/Renderer.h"

namespace vel {

// `worldToPixels` is the frame's, to tell what an opaque picture covers; null leaves that out, for
// a backend whose render textures' pixels the renderer cannot read.
std::vector<PixelBox> frameDamage(const std::vector<DrawCommand>& before,
                                  const std::vector<DrawCommand>& after,
                                  const AffineTransform* worldToPixels);

// Brings the renderer's current target, a frame cleared to opaque black before its draws, up to
// date with `commands`: whole when `previous` is null, else only inside the damage against
// `previous` (the list whose result the target holds). The clear is skipped where a draw covers
// the box opaquely. Returns the boxes drawn.
std::vector<PixelBox> drawFrame(Renderer& renderer, const std::vector<DrawCommand>& commands,
                                const std::vector<DrawCommand>* previous);

}  // namespace vel
