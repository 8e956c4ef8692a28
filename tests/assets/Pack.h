// Reading the generated asset pack back: its MANIFEST, pictures (libpng, libjpeg-turbo) and
// sounds (mpg123), the way the game's own loaders will meet them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pack {

struct Row {
  std::string name, kind, size, what;
};

// MANIFEST rows in file order; empty when the file is missing.
std::vector<Row> readManifest(const std::string& dir);
std::optional<std::string> readBytes(const std::string& path);

// A decoded picture, straight (not premultiplied) RGBA, top row first.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint8_t alpha(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
  }
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

std::optional<Image> decodePng(const std::string& bytes);
std::optional<Image> decodeJpeg(const std::string& bytes);

struct Sound {
  long rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
};
// Decodes a whole MP3 file, honouring the encoder delay and padding its info tag gives.
std::optional<Sound> decodeMp3(const std::string& path);

// A picture of the pack placed in design coordinates (y up) the way a scene places a sprite:
// centred on (x, y) at a uniform scale.
struct Placed {
  const Image* image;
  double x, y, scale = 1.0;
  // Alpha at the design point (px, py); 0 outside the picture.
  uint8_t alphaAt(double px, double py) const;
  // The largest alpha within `radius` design units of the point.
  uint8_t maxAlphaNear(double px, double py, double radius) const;
};

}  // namespace pack
