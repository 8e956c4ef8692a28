// pixman as the reference for the scenes' pixel work: the draws a scene asks of the renderer,
// collected from its node tree, and composited by pixman from the same pictures (premultiplied
// once, up front), so that each game benchmark has a reference doing the same pixels.
#pragma once

#include <pixman.h>

#include <vector>

#include "base/Image.h"
#include "base/Types.h"

namespace vel {
class Node;
}

namespace bench {

// The picture as a pixman image, premultiplied the first time a draw needs it and kept for the run.
pixman_image_t* cachedPicture(const vel::Image& img);

// One draw of a picture: what the renderer is asked to do, taken from the scene itself.
struct Draw {
  const vel::Image* image;
  vel::AffineTransform quadToWorld;
  uint8_t opacity;
  pixman_op_t op;
  vel::Rect clip = vel::Rect(0, 0, 768, 1024);  // in frame pixels, y down (a scroll view's window)
};

// The draws of `node` and its subtree, in drawing order: sprites (the erase blend as OUT_REVERSE;
// a strongly shrunk one from its shrink level, as the renderer is handed it),
// render textures, particles (additive) and the window of a clipping scroll view.
void collect(vel::Node* node, const vel::AffineTransform& parentToWorld, std::vector<Draw>& out,
             const vel::Rect& clip = vel::Rect(0, 0, 768, 1024));

// A 768 x 1024 pixman target with one solid mask per opacity.
struct PixmanTarget {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(768 * 1024);
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8b8g8r8, 768, 1024, pixels.data(), 768 * 4);
  pixman_image_t* masks[256] = {};
  pixman_image_t* black = nullptr;
  PixmanTarget();
  ~PixmanTarget();
  PixmanTarget(const PixmanTarget&) = delete;
  PixmanTarget& operator=(const PixmanTarget&) = delete;
  // Fills the target with opaque black, as the scene manager clears a frame.
  void clearToBlack();
};

// Composites one draw into the target, 768 x 1024, pixel y down.
void composite(const Draw& d, PixmanTarget& target);

}  // namespace bench
