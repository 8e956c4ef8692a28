// The software frame shown in a window of another size: scaled uniformly by
// min(windowW / frameW, windowH / frameH), nearest pixel, centred, black bars on the other axis.
// A window of the frame's size shows it pixel for pixel, and a touch maps back to the very
// frame pixel it was made on.
#pragma once

#include <cstdint>

#include "base/Image.h"

namespace vel {

struct Letterbox {
  int frameW = 0, frameH = 0;
  int x = 0, y = 0, w = 0, h = 0;  // where the frame lands in the window, in window pixels

  static Letterbox fit(int frameW, int frameH, int windowW, int windowH);
  // Window pixels (y down) to frame pixels (y down).
  float frameX(float windowX) const;
  float frameY(float windowY) const;
};

// Copies `frame` into a locked window buffer of `width` x `height` pixels, `stride` pixels a row,
// four bytes a pixel (RGBA_8888 or RGBX_8888: the same bytes), bars and all.
void blitLetterboxed(const Image& frame, uint8_t* bits, int width, int height, int stride);

}  // namespace vel
