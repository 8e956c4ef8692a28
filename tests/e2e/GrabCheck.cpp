// Looks at a grab of the game's window (binary PPM) and checks the view's policy 2: the 3 : 4
// design area scaled to fit, centred, showing the game, with black bars filling the rest.
// Usage: e2e_grab_check WINDOW.ppm WIDTH HEIGHT
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool dark(int x, int y) const {
    const unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    return p[0] <= 8 && p[1] <= 8 && p[2] <= 8;
  }
};

bool readPpm(const char* path, Picture& out) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic;
  auto skip = [&] {
    while (in && (std::isspace(in.peek()) || in.peek() == '#')) {
      if (in.peek() == '#')
        in.ignore(1 << 20, '\n');
      else
        in.get();
    }
  };
  skip();
  in >> out.width;
  skip();
  in >> out.height;
  skip();
  in >> maxValue;
  in.get();
  if (magic != "P6" || out.width <= 0 || out.height <= 0 || maxValue != 255) return false;
  out.rgb.resize(size_t(out.width) * size_t(out.height) * 3);
  in.read(reinterpret_cast<char*>(out.rgb.data()), std::streamsize(out.rgb.size()));
  return bool(in);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: e2e_grab_check WINDOW.ppm WIDTH HEIGHT\n");
    return 2;
  }
  Picture pic;
  if (!readPpm(argv[1], pic)) {
    std::fprintf(stderr, "FAIL: %s is not a binary PPM\n", argv[1]);
    return 1;
  }
  int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
  if (pic.width != w || pic.height != h) {
    std::fprintf(stderr, "FAIL: the window is %dx%d, not %dx%d\n", pic.width, pic.height, w, h);
    return 1;
  }
  float scale = std::min(float(w) / 768.f, float(h) / 1024.f);
  int vw = int(768.f * scale + 0.5f), vh = int(1024.f * scale + 0.5f);
  int vx = (w - vw) / 2, vy = (h - vh) / 2;
  std::printf("window %dx%d, game area %dx%d at (%d, %d)\n", w, h, vw, vh, vx, vy);

  long barPixels = 0, litBarPixels = 0, areaPixels = 0, litAreaPixels = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A pixel of slack at the area's edges, where scaling blends the frame into the bar.
      bool inArea = x >= vx + 1 && x < vx + vw - 1 && y >= vy + 1 && y < vy + vh - 1;
      bool inBar = x < vx - 1 || x > vx + vw || y < vy - 1 || y > vy + vh;
      if (inBar) {
        ++barPixels;
        if (!pic.dark(x, y)) ++litBarPixels;
      } else if (inArea) {
        ++areaPixels;
        if (!pic.dark(x, y)) ++litAreaPixels;
      }
    }
  }
  std::printf("bars: %ld pixels, %ld not black; game area: %ld pixels, %ld not black\n", barPixels,
              litBarPixels, areaPixels, litAreaPixels);
  if (barPixels == 0 || litBarPixels > 0) {
    std::fprintf(stderr, "FAIL: the bars beside the game area are missing or not black\n");
    return 1;
  }
  if (litAreaPixels * 4 < areaPixels) {
    std::fprintf(stderr, "FAIL: the game area is mostly black: the game's frame is not shown\n");
    return 1;
  }
  // The frame must fill its area to the edges: look for game pixels near each side of it.
  auto columnLit = [&](int x) {
    for (int y = vy + 1; y < vy + vh - 1; ++y)
      if (!pic.dark(x, y)) return true;
    return false;
  };
  if (!columnLit(vx + 2) || !columnLit(vx + vw - 3)) {
    std::fprintf(stderr, "FAIL: the game's frame does not reach the sides of its area\n");
    return 1;
  }
  std::printf("ok\n");
  return 0;
}
