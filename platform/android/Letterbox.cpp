/*
 * Places a frame inside a window of another size, maps touches back and copies the pixels. fit()
 * computes the box that both the touch mapping and the blit rely on, so the picture and the
 * touches agree.
 */
#include "Letterbox.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vel {

Letterbox Letterbox::fit(int frameW, int frameH, int windowW, int windowH) {
  Letterbox box;
  box.frameW = frameW;
  box.frameH = frameH;
  // A size of zero or less leaves w and h at 0, which the callers below test for.
  if (frameW <= 0 || frameH <= 0 || windowW <= 0 || windowH <= 0) return box;
  // A 320x480 frame in a 1080x1920 window scales by min(3.375, 4) = 3.375, giving a 1080x1620 box
  // with y = 150. The clamp keeps very thin frames at least one pixel wide.
  const double scale = std::min(double(windowW) / frameW, double(windowH) / frameH);
  box.w = std::clamp(int(std::lround(frameW * scale)), 1, windowW);
  box.h = std::clamp(int(std::lround(frameH * scale)), 1, windowH);
  box.x = (windowW - box.w) / 2;
  box.y = (windowH - box.h) / 2;
  return box;
}

// frameW / w is exactly 1 for a window of the frame's size, so the touch is not moved at all.
float Letterbox::frameX(float windowX) const {
  // A touch on a bar is not clamped: it maps to a negative position or one past the frame.
  return w > 0 ? (windowX - float(x)) * (float(frameW) / float(w)) : 0.f;
}
float Letterbox::frameY(float windowY) const {
  return h > 0 ? (windowY - float(y)) * (float(frameH) / float(h)) : 0.f;
}

void blitLetterboxed(const Image& frame, uint8_t* bits, int width, int height, int stride) {
  if (!bits || width <= 0 || height <= 0 || stride < width) return;
  const Letterbox box = Letterbox::fit(frame.width, frame.height, width, height);
  const size_t rowBytes = size_t(stride) * 4;
  if (box.w == 0 || frame.pixels.size() < size_t(frame.width) * size_t(frame.height) * 4) {
    for (int y = 0; y < height; ++y) std::memset(bits + rowBytes * size_t(y), 0, size_t(width) * 4);
    return;
  }
  // Which frame column each window column of the box shows (nearest pixel centre).
  std::vector<int> column(size_t(box.w));
  // With a 2 pixel frame in a 4 pixel box the columns are 0, 0, 1, 1. The products are 64-bit so
  // that large sizes cannot overflow.
  for (int x = 0; x < box.w; ++x)
    column[size_t(x)] =
        std::min(frame.width - 1, int((int64_t(x) * 2 + 1) * frame.width / (int64_t(box.w) * 2)));
  const bool sameWidth = box.w == frame.width;
  for (int y = 0; y < height; ++y) {
    uint32_t* out = reinterpret_cast<uint32_t*>(bits + rowBytes * size_t(y));
    if (y < box.y || y >= box.y + box.h) {
      std::memset(out, 0, size_t(width) * 4);
      continue;
    }
    const int sy =
        std::min(frame.height - 1, int((int64_t(y - box.y) * 2 + 1) * frame.height / (int64_t(box.h) * 2)));
    const uint8_t* src = frame.pixels.data() + size_t(sy) * size_t(frame.width) * 4;
    std::memset(out, 0, size_t(box.x) * 4);
    if (sameWidth) {
      std::memcpy(out + box.x, src, size_t(box.w) * 4);
    } else {
      for (int x = 0; x < box.w; ++x) std::memcpy(out + box.x + x, src + size_t(column[size_t(x)]) * 4, 4);
    }
    std::memset(out + box.x + box.w, 0, size_t(width - box.x - box.w) * 4);
  }
}

}  // namespace vel
