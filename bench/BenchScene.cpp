#include "BenchScene.h"

#include <cmath>

namespace bench {

namespace {

using vel::Color4B;
using vel::Image;

uint8_t clampByte(float v) { return uint8_t(std::fmin(255.f, std::fmax(0.f, v))); }

// Soft disc: opaque inside, a feathered rim, clear outside.
uint8_t discAlpha(float dx, float dy, float radius, float feather) {
  float d = std::sqrt(dx * dx + dy * dy);
  return clampByte((radius - d) / feather * 255.f);
}

Image makeBackground() {
  Image img(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      img.set(x, y, {uint8_t(200 + x % 50), uint8_t(150 + y % 90), uint8_t((x + y) / 8 % 256), 255});
  return img;
}

// A character-like layer: a large opaque figure with a soft edge, most of the rest clear.
Image makeLayer(int i) {
  Image img(kWidth, kHeight);
  const float cx = 384.f + float(i - 1) * 60.f, cy = 500.f + float(i) * 40.f;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t a = discAlpha((float(x) - cx) * 0.9f, (float(y) - cy) * 0.55f, 260.f - float(i) * 40.f, 30.f);
      img.set(x, y, {uint8_t(230 - i * 30), uint8_t(180 + i * 20), uint8_t(160 + x % 40), a});
    }
  return img;
}

Image makeDiscPicture(int size, Color4B colour, float feather) {
  Image img(size, size);
  const float c = float(size) / 2.f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Color4B p = colour;
      p.a = discAlpha(float(x) + 0.5f - c, float(y) + 0.5f - c, c - 1.f, feather);
      img.set(x, y, p);
    }
  return img;
}

// A card: opaque with a one-pixel soft frame, as a photo or panel picture is.
Image makeCard() {
  Image img(200, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      bool edge = x == 0 || y == 0 || x == 199 || y == 199;
      img.set(x, y, {uint8_t(x), uint8_t(y), 180, uint8_t(edge ? 128 : 255)});
    }
  return img;
}

// The overlay: an opaque snapshot with a few brushed holes, as in the spa and makeup scenes.
Image makeOverlay() {
  Image img(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t hole = 255;
      for (int k = 0; k < 4; ++k) {
        uint8_t a = discAlpha(float(x - 250 - k * 90), float(y - 420 - k * 50), 60.f, 40.f);
        hole = uint8_t(std::min<int>(hole, 255 - a));
      }
      img.set(x, y, {uint8_t(220 - y % 30), uint8_t(170 + x % 20), 150, hole});
    }
  return img;
}

Scene build() {
  Scene s;
  s.background = makeBackground();
  for (int i = 0; i < 3; ++i) s.layers[i] = makeLayer(i);
  s.icon = makeDiscPicture(64, {250, 200, 40, 255}, 3.f);
  s.card = makeCard();
  s.overlay = makeOverlay();
  s.brush = makeDiscPicture(300, {0, 0, 0, 255}, 120.f);
  s.smallBrush = makeDiscPicture(100, {0, 0, 0, 255}, 40.f);
  for (int i = 0; i < 40; ++i)
    s.icons.push_back({&s.icon, float(20 + (i % 8) * 90), float(40 + (i / 8) * 190)});
  for (int i = 0; i < 4; ++i)
    s.cards.push_back({&s.card, float(150 + (i % 2) * 420), float(250 + (i / 2) * 500)});
  return s;
}

}  // namespace

const Scene& scene() {
  static const Scene s = build();
  return s;
}

}  // namespace bench
