// Drawing only what changed: recorded draw lists, replayed inside the damaged boxes, give exactly
// the frame a full redraw gives.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "RenderTestSupport.h"
#include "core/EngineState.h"
#include "render/FrameDamage.h"

namespace vel::test {
namespace {

AffineTransform turn(float degrees) {
  const float r = degrees * float(M_PI) / 180.f, c = std::cos(r), s = std::sin(r);
  return {c, s, -s, c, 0, 0};
}

Image randomPicture(int w, int h, std::mt19937& rng) {
  Image img(w, h);
  for (auto& b : img.pixels) b = uint8_t(rng());
  return img;
}

const AffineTransform kFrameWorld = Renderer::worldToPixelsFor(120, 90, 120, 90);

struct Frame {
  Image pixels{120, 90};
  std::vector<DrawCommand> commands;
};

// Records `draw` into the frame's list, then brings the frame up to date: whole the first time,
// else only inside the damage against the previous list.
void drawFrame(Frame& frame, const std::function<void(Renderer&)>& draw, bool whole) {
  Renderer& r = Renderer::getInstance();
  TargetScope scope(frame.pixels);
  std::vector<DrawCommand> now;
  r.startRecording(now);
  draw(r);
  r.stopRecording();
  std::vector<PixelBox> boxes =
      whole ? std::vector<PixelBox>{{0, 0, 120, 90}} : frameDamage(frame.commands, now, &r.worldToPixels());
  for (const PixelBox& b : boxes) {
    r.clearTarget({0, 0, 0, 255}, b);
    r.replay(now, b);
  }
  frame.commands.swap(now);
}

Image drawnDirectly(const std::function<void(Renderer&)>& draw) {
  Image out(120, 90, {0, 0, 0, 255});
  TargetScope scope(out);
  draw(Renderer::getInstance());
  return out;
}

// Each test draws through the renderer of an engine of its own.
class Damage : public ::testing::Test {
 protected:
  EngineState engine;
};

TEST_F(Damage, ReplayInsideTheDamageMatchesAFullRedraw) {
  std::mt19937 rng(5);
  const Image background = randomPicture(120, 90, rng), card = randomPicture(17, 11, rng),
              brush = randomPicture(9, 9, rng);
  Image canvas = randomPicture(30, 20, rng);  // a render texture drawn into between frames
  struct Scene {
    float cardX = 10, turn = 0;
    uint8_t opacity = 255;
    bool extra = false, clip = true;
  };
  auto drawScene = [&](const Scene& s) {
    return [&, s](Renderer& r) {
      r.drawTexture(background, Rect(0, 0, 120, 90), AffineTransform::identity(), 255, Color3B::white(),
                    BlendFunc::alphaBlend());
      r.drawTexture(
          card, Rect(0, 0, 17, 11),
          AffineTransform::translation(s.cardX, 30) * turn(s.turn) * AffineTransform::scale(1.5f, 1.5f),
          s.opacity, {200, 255, 90}, BlendFunc::alphaBlend());
      if (s.extra)
        r.fillRect({20, 10}, AffineTransform::translation(70, 5), {10, 200, 30, 128},
                   BlendFunc::alphaBlend());
      if (s.clip) r.pushClip(Rect(50, 40, 40, 30));
      r.drawTexture(canvas, Rect(0, 0, 30, 20),
                    AffineTransform::translation(55, 45) * AffineTransform::scale(2, 2), 255,
                    Color3B::white(), BlendFunc::additive());
      if (s.clip) r.popClip();
      r.drawTexture(brush, Rect(0, 0, 9, 9), AffineTransform::translation(100, 70), 180, Color3B::white(),
                    BlendFunc::alphaBlend());
    };
  };
  // Each step changes one thing the way a game does between frames.
  const std::vector<std::function<void(Scene&)>> steps = {
      [](Scene&) {},                      // nothing: no damage at all
      [](Scene& s) { s.cardX = 13.3f; },  // moved
      [](Scene& s) { s.turn = 12; },      // turned
      [](Scene& s) { s.opacity = 90; },   // faded
      [](Scene& s) { s.extra = true; },   // a node added
      [&](Scene&) {                       // a render texture drawn into
        Renderer::getInstance().setColorMask(ColorMask::alphaOnly());
        drawInto(canvas, brush, AffineTransform::translation(4, 4),
                 {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
        Renderer::getInstance().setColorMask(ColorMask::all());
      },
      [](Scene& s) { s.clip = false; },  // its clip taken away
      [](Scene& s) { s.extra = false, s.cardX = 60; },
  };
  Frame frame;
  Scene scene;
  drawFrame(frame, drawScene(scene), true);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    std::vector<DrawCommand> before = frame.commands;
    steps[i](scene);
    drawFrame(frame, drawScene(scene), false);
    long long damaged = 0;
    for (const PixelBox& b : frameDamage(before, frame.commands, &kFrameWorld)) damaged += b.area();
    if (i == 0) {
      EXPECT_EQ(damaged, 0);
    }
    if (i == 1) {
      EXPECT_LT(damaged, 120 * 90 / 4);  // the card's old and new place only
    }
    expectImagesEqual(frame.pixels, drawnDirectly(drawScene(scene)));
  }
}

// Inside a box, a replay starts at the last draw that covers it opaquely: what lies under it, the
// target's former pixels included, never shows.
TEST_F(Damage, ReplayStartsAtTheLastOpaqueCover) {
  std::mt19937 rng(7);
  Image opaque = randomPicture(60, 40, rng), seeThrough = randomPicture(60, 40, rng);
  for (size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
  seeThrough.set(5, 5, {1, 2, 3, 254});
  const PixelBox box{10, 10, 50, 30};
  const Rect all(0, 0, 60, 40);
  struct Case {
    const char* what;
    const Image* picture;
    AffineTransform place;
    uint8_t opacity;
    bool covers;
  };
  const AffineTransform placed = AffineTransform::translation(5, 55);
  const Case cases[] = {
      {"opaque, upright, over the box", &opaque, placed, 255, true},
      {"opaque, moved off part of the box", &opaque, AffineTransform::translation(30, 55), 255, false},
      {"opaque, faded", &opaque, placed, 254, false},
      {"opaque, turned", &opaque, placed * turn(3), 255, false},
      {"one pixel see-through", &seeThrough, placed, 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto draw = [&](Renderer& r) {
      r.drawTexture(seeThrough, all, AffineTransform::translation(20, 50), 255, Color3B::white(),
                    BlendFunc::alphaBlend());
      r.drawTexture(*c.picture, all, c.place, c.opacity, Color3B::white(), BlendFunc::alphaBlend());
      r.drawTexture(seeThrough, Rect(0, 0, 20, 20), AffineTransform::translation(30, 60), 200, {90, 255, 40},
                    BlendFunc::additive());
    };
    Image target = randomPicture(120, 90, rng);
    Renderer& r = Renderer::getInstance();
    TargetScope scope(target);
    std::vector<DrawCommand> commands;
    r.startRecording(commands);
    draw(r);
    r.stopRecording();
    EXPECT_EQ(Renderer::lastOpaqueCover(commands, box, r.worldToPixels()), c.covers ? 1u : commands.size());
    if (c.covers) {  // no clear needed: the former pixels are hidden
      r.replay(commands, box);
      const Image direct = drawnDirectly(draw);
      for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) ASSERT_EQ(target.at(x, y), direct.at(x, y)) << x << "," << y;
    }
  }
}

// Rows that a later picture sets across the whole box from opaque texels hide what lies under
// them: their band of the replay starts at that picture. Near misses keep the rows whole, and
// every replay gives the box exactly the pixels of drawing directly over the same former pixels.
TEST_F(Damage, OpaqueRowsAcrossTheBoxHideWhatLiesUnder) {
  std::mt19937 rng(23);
  Image cover = randomPicture(110, 30, rng), under = randomPicture(120, 90, rng);
  for (size_t i = 3; i < cover.pixels.size(); i += 4) cover.pixels[i] = 255;
  Image dented = cover;  // one see-through texel in its top row
  dented.set(50, 0, {9, 9, 9, 100});
  Image edged = cover;  // clear and see-through edges, beyond the box's columns
  for (int y = 0; y < edged.height; ++y)
    for (int x : {0, 1, 2, 107, 108, 109}) edged.set(x, y, {9, 9, 9, uint8_t(x < 2 ? 0 : 120)});
  const Image thin = randomPicture(110, 10, rng);
  Image thinCover = thin;
  for (size_t i = 3; i < thinCover.pixels.size(); i += 4) thinCover.pixels[i] = 255;
  const PixelBox box{10, 5, 110, 85};
  using T = AffineTransform;
  const T placed = T::translation(5, 30);  // rows 30 to 60
  struct Case {
    const char* what;
    const Image* picture;
    T place;
    uint8_t opacity;
    Rect clip;                                 // empty: none
    std::vector<std::pair<int, int>> covered;  // the bands that start at the cover
  };
  const Case cases[] = {
      {"opaque across the box", &cover, placed, 255, {}, {{30, 60}}},
      {"a see-through texel in a row", &dented, placed, 255, {}, {{31, 60}}},
      {"opaque under the box, not at its edges", &edged, placed, 255, {}, {{30, 60}}},
      {"its edges under the box", &edged, T::translation(8, 30), 255, {}, {}},
      {"mirrored", &cover, T::translation(115, 30) * T::scale(-1, 1), 255, {}, {{30, 60}}},
      {"clipped to some rows", &cover, placed, 255, Rect(0, 35, 120, 20), {{35, 55}}},
      {"narrower than the box", &cover, T::translation(20, 30), 255, {}, {}},
      {"half a pixel off", &cover, T::translation(5.5f, 30), 255, {}, {}},
      {"faded", &cover, placed, 254, {}, {}},
      {"enlarged", &thinCover, T::translation(5, 30) * T::scale(1, 3), 255, {}, {}},
      {"too thin a band", &thinCover, placed, 255, {}, {}},
  };
  Renderer& r = Renderer::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto draw = [&](Renderer& r) {
      r.drawTexture(under, Rect(0, 0, 120, 90), T::identity(), 255, Color3B::white(),
                    BlendFunc::alphaBlend());
      r.drawTexture(under, Rect(10, 10, 40, 40), T::translation(40, 20), 180, {90, 255, 40},
                    BlendFunc::additive());
      if (c.clip.size.width > 0) r.pushClip(c.clip);
      const Rect all(0, 0, float(c.picture->width), float(c.picture->height));
      r.drawTexture(*c.picture, all, c.place, c.opacity, Color3B::white(), BlendFunc::alphaBlend());
      if (c.clip.size.width > 0) r.popClip();
      r.drawTexture(under, Rect(0, 0, 30, 30), T::translation(50, 40), 120, Color3B::white(),
                    BlendFunc::alphaBlend());
    };
    const Image former = randomPicture(120, 90, rng);
    Image replayed = former, direct = former;
    {
      TargetScope scope(replayed);
      std::vector<DrawCommand> commands;
      r.startRecording(commands);
      draw(r);
      r.stopRecording();
      std::vector<Renderer::Band> expected;
      int y = box.y0;
      for (auto [y0, y1] : c.covered) {
        expected.push_back({0, {box.x0, y, box.x1, y0}});
        expected.push_back({2, {box.x0, y0, box.x1, y1}});
        y = y1;
      }
      expected.push_back({0, {box.x0, y, box.x1, box.y1}});
      const std::vector<Renderer::Band> bands =
          r.bandsUnderOpaqueRows(commands, 0, box, replayed, r.worldToPixels());
      ASSERT_EQ(bands.size(), expected.size());
      for (size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].start, expected[i].start) << "band " << i;
        EXPECT_EQ(bands[i].box, expected[i].box) << "band " << i;
      }
      r.replay(commands, box);
    }
    {
      TargetScope scope(direct);
      draw(r);
    }
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) ASSERT_EQ(replayed.at(x, y), direct.at(x, y)) << x << "," << y;
  }
}

// A picture moving wholly behind an opaque one that stays put damages nothing; once it shows, or
// the one in front moves, it does.
TEST_F(Damage, WhatMovesUnderAnOpaqueCoverDamagesNothing) {
  std::mt19937 rng(8);
  Image cover = randomPicture(60, 50, rng);
  for (size_t i = 3; i < cover.pixels.size(); i += 4) cover.pixels[i] = 255;
  const Image background = randomPicture(120, 90, rng), spark = randomPicture(6, 6, rng);
  struct Scene {
    float sparkX, coverX;
    bool inFront = false;
  };
  auto drawScene = [&](const Scene& s) {
    return [&, s](Renderer& r) {
      auto drawSpark = [&] {
        r.drawTexture(spark, Rect(0, 0, 6, 6), AffineTransform::translation(s.sparkX, 40) * turn(20), 200,
                      {255, 220, 90}, BlendFunc::additive());
      };
      r.drawTexture(background, Rect(0, 0, 120, 90), AffineTransform::identity(), 255, Color3B::white(),
                    BlendFunc::alphaBlend());
      if (!s.inFront) drawSpark();
      r.drawTexture(cover, Rect(0, 0, 60, 50), AffineTransform::translation(s.coverX, 20), 255,
                    Color3B::white(), BlendFunc::alphaBlend());
      if (s.inFront) drawSpark();
    };
  };
  struct Step {
    const char* what;
    Scene scene;
    bool damages;
  };
  const Step steps[] = {
      {"moved behind the cover", {30, 10}, false},      {"moved out from behind it", {80, 10}, true},
      {"moved back behind it", {35, 10}, true},         {"the cover moved", {35, 12}, true},
      {"brought in front of it", {35, 12, true}, true}, {"moved in front of it", {32, 12, true}, true},
  };
  Frame frame;
  drawFrame(frame, drawScene({25, 10}), true);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    std::vector<DrawCommand> before = frame.commands;
    drawFrame(frame, drawScene(step.scene), false);
    EXPECT_EQ(frameDamage(before, frame.commands, &kFrameWorld).empty(), !step.damages);
    expectImagesEqual(frame.pixels, drawnDirectly(drawScene(step.scene)));
  }
}

// A burst: a hundred small pictures all moving at once, more boxes than are paired up one by one.
TEST_F(Damage, ABurstOfMovingPicturesMatchesAFullRedraw) {
  std::mt19937 rng(6);
  const Image background = randomPicture(120, 90, rng), spark = randomPicture(3, 3, rng);
  std::vector<std::pair<float, float>> at(100);
  for (auto& p : at) p = {float(rng() % 115), float(rng() % 85)};
  auto scene = [&](float shift) {
    return [&, shift](Renderer& r) {
      r.drawTexture(background, Rect(0, 0, 120, 90), AffineTransform::identity(), 255, Color3B::white(),
                    BlendFunc::alphaBlend());
      for (const auto& [x, y] : at)
        r.drawTexture(spark, Rect(0, 0, 3, 3), AffineTransform::translation(x + shift, y - shift * 0.5f), 200,
                      {255, 200, 90}, BlendFunc::additive());
    };
  };
  Frame frame;
  drawFrame(frame, scene(0), true);
  for (float shift : {0.6f, 1.7f, 3.f}) {
    std::vector<DrawCommand> before = frame.commands;
    drawFrame(frame, scene(shift), false);
    EXPECT_LE(frameDamage(before, frame.commands, &kFrameWorld).size(), 16u);
    expectImagesEqual(frame.pixels, drawnDirectly(scene(shift)));
  }
}

}  // namespace
}  // namespace vel::test
