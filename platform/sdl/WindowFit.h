// The window's first size: the portrait design area as large as fits in most of the usable
// screen, never larger than the design itself.
#pragma once

#include <algorithm>

namespace vel {

struct WindowSize {
  int width = 0;
  int height = 0;
};

inline WindowSize fitPortraitWindow(int usableWidth, int usableHeight, int designW, int designH) {
  designW = std::max(1, designW);
  designH = std::max(1, designH);
  // Leave room for the window's frame and the desktop's panels.
  int maxH = std::max(1, usableHeight * 9 / 10), maxW = std::max(1, usableWidth * 9 / 10);
  int h = std::min({designH, maxH, maxW * designH / designW});
  h = std::max(h, 240);
  return {h * designW / designH, h};
}

}  // namespace vel
