// The window's first size: the portrait design area as large as fits in most of the usable
// screen, never larger than the design itself; or the size asked for, within the screen.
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

// A size asked for (--size) shrunk, keeping its shape, to the usable screen it opens on: the
// frame the game draws grows with the window, so an absurd size would cost gigabytes.
inline WindowSize clampWindowToScreen(int width, int height, int usableWidth, int usableHeight) {
  if (usableWidth <= 0 || usableHeight <= 0 || (width <= usableWidth && height <= usableHeight))
    return {width, height};
  const double scale = std::min(double(usableWidth) / width, double(usableHeight) / height);
  return {std::max(1, int(width * scale)), std::max(1, int(height * scale))};
}

}  // namespace vel
