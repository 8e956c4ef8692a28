// Helpers for the renderer tests: a log recorder, a scratch folder, and drawing into tiny targets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "base/Image.h"
#include "base/Log.h"
#include "render/Renderer.h"

namespace vel::test {

// Records every log line while alive.
class LogRecorder {
 public:
  LogRecorder() {
    setLogSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
  }
  ~LogRecorder() { setLogSink({}); }
  std::vector<std::string> lines;
};

// A fresh empty folder under the system temp folder, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    path = std::filesystem::temp_directory_path() /
           ("velmora-render-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
  std::string str() const { return path.string() + "/"; }
  std::filesystem::path path;
};

// Builds a picture from rows of pixels, top row first.
inline Image imageOf(std::initializer_list<std::initializer_list<Color4B>> rows) {
  Image img(int(rows.begin()->size()), int(rows.size()));
  int y = 0;
  for (auto& row : rows) {
    int x = 0;
    for (Color4B c : row) img.set(x++, y, c);
    ++y;
  }
  return img;
}

// Makes `target` the renderer's target (world = its pixel grid, y up) for one scope.
class TargetScope {
 public:
  explicit TargetScope(Image& target) {
    Renderer::getInstance().pushTarget(
        &target,
        Renderer::worldToPixelsFor(target.width, target.height, float(target.width), float(target.height)));
  }
  ~TargetScope() { Renderer::getInstance().popTarget(); }
};

// Draws the whole of `tex` into `target` through quadToWorld.
inline void drawInto(Image& target, const Image& tex, const AffineTransform& quadToWorld,
                     BlendFunc blend = BlendFunc::alphaBlend(), uint8_t opacity = 255,
                     Color3B tint = Color3B::white()) {
  TargetScope scope(target);
  Renderer::getInstance().drawTexture(tex, Rect(0, 0, float(tex.width), float(tex.height)), quadToWorld,
                                      opacity, tint, blend);
}

inline void expectImagesEqual(const Image& a, const Image& b) {
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) EXPECT_EQ(a.at(x, y), b.at(x, y)) << "pixel " << x << "," << y;
}

}  // namespace vel::test

namespace vel {
inline void PrintTo(const Color4B& c, std::ostream* os) {
  *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace vel
