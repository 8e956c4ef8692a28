// Exact pixel results of the rasterizer on tiny pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "RenderTestSupport.h"
#include "core/EngineState.h"
#include "render/raster/FixedPoint.h"
#include "render/raster/PixelMath.h"
#include "render/raster/RowKernels.h"

namespace vel {
namespace {

using test::drawInto;
using test::imageOf;

// Draws tiny pictures through the shared Renderer and compares targets with pixels worked out by
// hand, then holds the faster routes to the same rules. Whole draws are repeated with fast paths
// off and must match exactly; row kernels are called directly and compared with px::blendGeneric,
// px::div255 or a scalar version. World y points up while image rows count from the top, so a low
// y lands in a bottom row. The renderer is a singleton: target, clip, colour mask and fast-path
// switch outlive a draw, so each change is undone. Random input uses fixed seeds, so a failure
// repeats.
constexpr Color4B R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, W{255, 255, 255, 255};
// K and O are both black and differ only in alpha. Drawing into O also shows what a blend does to
// the target's alpha, which K would hide by being opaque already.
constexpr Color4B K{0, 0, 0, 255}, O{0, 0, 0, 0};

// Four different colours make any flip, turn or shift visible. The picture is built on the first
// call and then shared by reference.
const Image& quad2x2() {
  static const Image img = imageOf({{R, G}, {B, W}});
  return img;
}

// Each test draws through the renderer of an engine of its own.
class Raster : public ::testing::Test {
 protected:
  EngineState engine;
};

TEST_F(Raster, OpaqueCopyAtIntegerOffsetIsExact) {
  Image target(4, 4, K);
  drawInto(target, quad2x2(), AffineTransform::translation(1, 1));
  test::expectImagesEqual(target, imageOf({{K, K, K, K}, {K, R, G, K}, {K, B, W, K}, {K, K, K, K}}));
}

TEST_F(Raster, PictureOutsideTheTargetIsCutAtItsEdges) {
  Image target(2, 2, K);
  drawInto(target, quad2x2(), AffineTransform::translation(-1, 1));
  test::expectImagesEqual(target, imageOf({{W, K}, {K, K}}));
}

// (source, opacity, tint, destination) -> result, all exact.
struct BlendCase {
  const char* name;
  // Straight colour, not yet multiplied by its alpha.
  Color4B src;
  uint8_t opacity;
  Color3B tint;
  BlendFunc blend;
  Color4B dst;
  // With the normal blend the stored colour is already multiplied by alpha, even over a clear
  // target: 200 at alpha 128 is stored as 100.
  Color4B expected;
};

TEST_F(Raster, BlendResults) {
  const BlendFunc normal = BlendFunc::alphaBlend(), add = BlendFunc::additive();
  const BlendCase cases[] = {
      {"half alpha over blue", {200, 100, 0, 128}, 255, Color3B::white(), normal, B, {100, 50, 127, 255}},
      {"opaque replaces", {9, 8, 7, 255}, 255, Color3B::white(), normal, B, {9, 8, 7, 255}},
      {"transparent keeps", {9, 8, 7, 0}, 255, Color3B::white(), normal, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"opacity 128", R, 128, Color3B::white(), normal, B, {128, 0, 127, 255}},
      {"tint halves red", {255, 255, 255, 255}, 255, {128, 255, 0}, normal, K, {128, 255, 0, 255}},
      {"normal into clear target", {200, 100, 50, 128}, 255, Color3B::white(), normal, O, {100, 50, 25, 128}},
      {"additive",
       {100, 50, 200, 128},
       255,
       Color3B::white(),
       add,
       {200, 200, 100, 255},
       {250, 225, 200, 255}},
      {"additive saturates",
       {255, 255, 255, 255},
       255,
       Color3B::white(),
       add,
       {250, 10, 0, 100},
       {255, 255, 255, 255}},
      {"one zero copies straight",
       {10, 20, 30, 40},
       255,
       Color3B::white(),
       BlendFunc::disable(),
       W,
       {10, 20, 30, 40}},
      {"dst colour multiplies",
       {128, 255, 0, 255},
       255,
       Color3B::white(),
       {BlendFactor::DstColor, BlendFactor::Zero},
       {200, 100, 50, 255},
       {100, 100, 0, 255}},
  };
  for (const BlendCase& c : cases) {
    Image target(1, 1, c.dst);
    drawInto(target, Image(1, 1, c.src), AffineTransform::identity(), c.blend, c.opacity, c.tint);
    EXPECT_EQ(target.at(0, 0), c.expected) << c.name;
  }
}

TEST_F(Raster, MirroringReversesColumns) {
  Image target(2, 2, K);
  drawInto(target, quad2x2(), AffineTransform::translation(2, 0) * AffineTransform::scale(-1, 1));
  test::expectImagesEqual(target, imageOf({{G, R}, {W, B}}));
  Image flipped(2, 2, K);
  drawInto(flipped, quad2x2(), AffineTransform::translation(0, 2) * AffineTransform::scale(1, -1));
  test::expectImagesEqual(flipped, imageOf({{B, W}, {R, G}}));
}

TEST_F(Raster, QuarterTurnMovesTexelsExactly) {
  // Counter-clockwise by 90° (y up), computed with sin/cos as a node would.
  const float c = std::cos(float(M_PI / 2)), s = std::sin(float(M_PI / 2));
  Image target(2, 2, K);
  drawInto(target, quad2x2(), AffineTransform::translation(2, 0) * AffineTransform{c, s, -s, c, 0, 0});
  test::expectImagesEqual(target, imageOf({{G, W}, {R, B}}));
}

TEST_F(Raster, ScaleTwoInterpolatesBetweenTexelCentres) {
  Image tex = imageOf({{K, W}});
  Image target(4, 1, O);
  drawInto(target, tex, AffineTransform::scale(2, 1));
  const uint8_t expected[4] = {0, 64, 191, 255};  // 0, 63.75, 191.25, 255 before rounding
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(target.at(x, 0), (Color4B{expected[x], expected[x], expected[x], 255})) << x;
}

TEST_F(Raster, ScaleHalfAveragesFourTexels) {
  auto grey = [](uint8_t v) { return Color4B{v, v, v, 255}; };
  Image tex = imageOf({{grey(0), grey(100)}, {grey(200), grey(40)}});
  Image target(1, 1, O);
  drawInto(target, tex, AffineTransform::scale(0.5f, 0.5f));
  EXPECT_EQ(target.at(0, 0), grey(85));
}

TEST_F(Raster, FilteringIgnoresColourOfTransparentTexels) {
  // Halfway between opaque white and transparent black: white at half alpha, not grey.
  Image tex = imageOf({{W, O}});
  Image target(4, 1, O);
  drawInto(target, tex, AffineTransform::scale(2, 1), BlendFunc::disable());
  EXPECT_EQ(target.at(1, 0), (Color4B{255, 255, 255, 191}));
  EXPECT_EQ(target.at(2, 0), (Color4B{255, 255, 255, 64}));
}

TEST_F(Raster, ClipLimitsDrawingAndNests) {
  Image target(4, 4, K);
  Renderer& r = Renderer::getInstance();
  {
    test::TargetScope scope(target);
    r.pushClip(Rect(1, 0, 3, 3));  // world y up: rows 1..3 from the top
    r.pushClip(Rect(0, 0, 3, 4));
    r.fillRect(Size(4, 4), AffineTransform::identity(), W, BlendFunc::alphaBlend());
    r.popClip();
    r.popClip();
  }
  test::expectImagesEqual(target, imageOf({{K, K, K, K}, {K, W, W, K}, {K, W, W, K}, {K, W, W, K}}));
}

TEST_F(Raster, AdjacentQuadsNeitherOverlapNorLeaveGaps) {
  // Two half-transparent quads meeting at x = 1.5: every pixel is covered exactly once.
  Image target(3, 1, O);
  Image tex(1, 1, {255, 255, 255, 128});
  test::TargetScope scope(target);
  Renderer& r = Renderer::getInstance();
  r.drawTexture(tex, Rect(0, 0, 1, 1), AffineTransform::scale(1.5f, 1), 255, Color3B::white(),
                BlendFunc::additive());
  r.drawTexture(tex, Rect(0, 0, 1, 1),
                AffineTransform::translation(1.5f, 0) * AffineTransform::scale(1.5f, 1), 255,
                Color3B::white(), BlendFunc::additive());
  for (int x = 0; x < 3; ++x) EXPECT_EQ(target.at(x, 0).a, 128) << x;
}

// Fills all four channels with random bytes, then overwrites some alphas. The result depends on
// how far rng has advanced, so adding a call before another changes every later picture.
Image randomImage(int w, int h, std::mt19937& rng) {
  Image img(w, h);
  for (auto& b : img.pixels) b = uint8_t(rng());
  // Plenty of fully opaque and fully transparent pixels, as real pictures have.
  for (size_t i = 3; i < img.pixels.size(); i += 16) img.pixels[i] = 255;
  // Sixteen bytes are four pixels: pixels 0, 4, 8 and so on are opaque, pixels 1, 5, 9 and so on
  // are clear, and the other two in each four keep a random alpha.
  for (size_t i = 7; i < img.pixels.size(); i += 16) img.pixels[i] = 0;
  return img;
}

// The integer-offset fast path and the per-pixel path (reached through a half turn of a picture
// turned around beforehand) must agree exactly for every blend with a fast path.
TEST_F(Raster, FastPathMatchesGeneralPath) {
  std::mt19937 rng(7);
  const Image tex = randomImage(37, 5, rng);
  Image turned(tex.width, tex.height);
  for (int y = 0; y < tex.height; ++y)
    for (int x = 0; x < tex.width; ++x) turned.set(tex.width - 1 - x, tex.height - 1 - y, tex.at(x, y));
  const Image background = randomImage(41, 9, rng);
  struct Mode {
    BlendFunc blend;
    ColorMask mask;
  } modes[] = {{BlendFunc::alphaBlend(), ColorMask::all()},
               {BlendFunc::additive(), ColorMask::all()},
               {{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, ColorMask::alphaOnly()}};
  Renderer& r = Renderer::getInstance();
  for (const Mode& m : modes) {
    Image fast = background, general = background;
    r.setColorMask(m.mask);
    drawInto(fast, tex, AffineTransform::translation(2, 3), m.blend);
    r.setFastPaths(false);  // a half turn is a mirror both ways, which has a fast path of its own
    drawInto(general, turned,
             AffineTransform::translation(2 + float(tex.width), 3 + float(tex.height)) *
                 AffineTransform::scale(-1, -1),
             m.blend);
    r.setFastPaths(true);
    r.setColorMask(ColorMask::all());
    test::expectImagesEqual(fast, general);
  }
}

// Every fast path against the general per-pixel path, on random pictures under a spread of
// transforms (integer and fractional offsets, scales up and down, turns, mirrors, pictures cut by
// the target's edge), whole or in part, and every blend that has one.
TEST_F(Raster, FastPathsMatchTheGeneralPathUnderAnyTransform) {
  std::mt19937 rng(19);
  const Image tex = randomImage(23, 17, rng);
  // A brush-like picture: clear corners, a clear row and clear columns, as soft discs have.
  Image disc = tex;
  for (int y = 0; y < disc.height; ++y)
    for (int x = 0; x < disc.width; ++x) {
      const float dx = (float(x) - 11.f) / 11.f, dy = (float(y) - 8.f) / 8.f;
      if (dx * dx + dy * dy > 1.f || y == 5 || x < 2) disc.pixels[(size_t(y) * 23 + size_t(x)) * 4 + 3] = 0;
    }
  // An opaque picture: copied whole at integer offsets.
  Image solid = tex;
  for (size_t i = 3; i < solid.pixels.size(); i += 4) solid.pixels[i] = 255;
  // A larger picture, of which the same rectangles are drawn: small ones are kept premultiplied
  // for the scaled path, larger ones premultiplied as read.
  const Image large = randomImage(200, 90, rng);
  // A large picture whose rows have clear ends of every length, and a clear row: the row kernels
  // skip them.
  Image framed = large;
  for (int y = 0; y < framed.height; ++y)
    for (int x = 0; x < framed.width; ++x)
      if (y == 4 || x < y * 7 % 31 || x >= framed.width - y * 3 % 29)
        framed.pixels[(size_t(y) * 200 + size_t(x)) * 4 + 3] = 0;
  // A sparkle: every edge texel clear, so turned it is drawn from a copy with a clear ring around it.
  Image sparkle = tex;
  for (int y = 0; y < sparkle.height; ++y)
    for (int x = 0; x < sparkle.width; ++x)
      if (x == 0 || y == 0 || x == sparkle.width - 1 || y == sparkle.height - 1)
        sparkle.pixels[(size_t(y) * 23 + size_t(x)) * 4 + 3] = 0;
  const Image background = randomImage(48, 40, rng);
  using T = AffineTransform;
  const AffineTransform transforms[] = {
      T::translation(5, 6), T::translation(5.25f, 6.7f), T::translation(4, 3) * T::scale(1.7f, 1.3f),
      T::translation(1, 2) * T::scale(40, 30),
      T::translation(10, 2) * AffineTransform{0.96f, 0.28f, -0.28f, 0.96f, 0, 0},
      T::translation(30, 35) * T::scale(-0.6f, -1.1f),
      T::translation(20, 5) * AffineTransform{0.5f, 1.2f, -0.9f, 0.3f, 0, 0},
      T::translation(2.3f, 1.6f) * T::scale(2.5f, 2.5f),   // the makeup brush
      T::translation(-20.4f, -9.8f) * T::scale(3, 3),      // the spa brush, cut at two edges
      T::translation(7.1f, 3.9f) * T::scale(0.2f, 0.19f),  // dress-up makeup pictures
      T::translation(40, 3.5f) * T::scale(-1, 1),          // mirrored, one texel a pixel
      T::translation(3, 30) * T::scale(1, -1),             // upside down at an integer offset
      T::translation(44.6f, 2.2f) * T::scale(-1.9f, 0.45f),
      T::translation(1.5f, 38.2f) * T::scale(0.8f, -2.2f),
      T::translation(30, 4) * T::scale(-1, 1),            // mirrored at an integer offset
      T::translation(30, 30) * T::scale(-1, -1),          // a half turn
      T::translation(10, 2) * T::scale(-1, 1),            // mirrored, cut by the left edge
      T::translation(3.3f, 4.1f) * T::scale(0.9f, 0.9f),  // shrunk a little (steam puffs)
      T::translation(30.2f, 2) * T::scale(-0.55f, 0.7f),  // shrunk and mirrored
      T::translation(2, 30.6f) * T::scale(0.3f, -0.35f),  // shrunk past half, upside down
      // Turned back to rest by a hair: too little to move a texel coordinate, or only lower down.
      T::translation(6.4f, 3.2f) * AffineTransform{1.1f, 1e-7f, -1e-7f, 1.1f, 0, 0},
      T::translation(6.4f, 3.2f) * AffineTransform{1.1f, 2e-6f, -2e-6f, 1.1f, 0, 0},
      T::translation(3.6f, 1.2f) *
          AffineTransform{0.9986f, 0.0523f, -0.0523f, 0.9986f, 0, 0},                 // swinging by 3°
      T::translation(-12.5f, 4.7f) * AffineTransform{1.6f, -0.3f, 0.3f, 1.6f, 0, 0},  // turned, enlarged, cut
  };
  const Rect whole(0, 0, float(tex.width), float(tex.height));
  const Rect parts[] = {whole, Rect(3, 2, 15, 11), Rect(2.5f, 4.25f, 9.5f, 6.5f)};
  struct Mode {
    BlendFunc blend;
    ColorMask mask;
    uint8_t opacity;
    Color3B tint;
  } modes[] = {
      {BlendFunc::alphaBlend(), ColorMask::all(), 255, Color3B::white()},
      {BlendFunc::alphaBlend(), ColorMask::all(), 200, Color3B::white()},  // a sprite fading
      {BlendFunc::alphaBlend(), ColorMask::all(), 170, {250, 90, 0}},      // tinted
      {BlendFunc::additive(), ColorMask::all(), 255, Color3B::white()},
      {BlendFunc::additive(), ColorMask::all(), 99, {30, 200, 255}},  // a particle fading
      {{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, ColorMask::alphaOnly(), 255, Color3B::white()},
      {{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, ColorMask::alphaOnly(), 140, Color3B::white()}};
  Renderer& r = Renderer::getInstance();
  const Image one(1, 1, {200, 120, 40, 150});  // a colour fill
  auto draw = [&](Image& target, const Image& picture, const Rect& src, const AffineTransform& t,
                  const Mode& m) {
    test::TargetScope scope(target);
    r.setColorMask(m.mask);
    r.drawTexture(picture, src, t, m.opacity, m.tint, m.blend);
    r.setColorMask(ColorMask::all());
  };
  for (const AffineTransform& t : transforms)
    for (const Image* picture :
         {&tex, static_cast<const Image*>(&disc), static_cast<const Image*>(&solid), &large,
          static_cast<const Image*>(&framed), &one, static_cast<const Image*>(&sparkle)})
      for (const Rect& part : parts) {
        const Rect src = picture != &one ? part : Rect(0, 0, 1, 1);
        for (const Mode& m : modes) {
          Image fast = background, general = background;
          draw(fast, *picture, src, t, m);
          r.setFastPaths(false);
          draw(general, *picture, src, t, m);
          r.setFastPaths(true);
          ASSERT_NO_FATAL_FAILURE(test::expectImagesEqual(fast, general))
              << "transform a=" << t.a << " d=" << t.d << " tx=" << t.tx << " src x=" << src.origin.x
              << " opacity " << int(m.opacity);
          if (picture == &tex || picture == &solid) {
            EXPECT_TRUE(fast.pixels != background.pixels)
                << "nothing drawn, a=" << t.a << " d=" << t.d << " tx=" << t.tx;
          }
        }
      }
}

// Whether a picture is opaque (copied rather than blended; a cover that hides what lies under it)
// is read eight bytes at a time: a single alpha below 255 anywhere, in the words or the tail,
// makes it not, and a change of content is seen.
TEST_F(Raster, OpaqueMeansEveryAlphaIs255) {
  Image img(19, 3, {10, 20, 30, 255});  // 228 bytes: three blocks of 64 and a tail
  EXPECT_TRUE(img.opaque());
  for (const size_t pixel : {size_t(0), size_t(9), size_t(31), size_t(48), size_t(56)}) {
    Image one = img;
    one.pixels[pixel * 4 + 3] = 254;
    one.markChanged();
    EXPECT_FALSE(one.opaque()) << "pixel " << pixel;
    one.pixels[pixel * 4 + 3] = 255;
    one.pixels[pixel * 4 + 2] = 0;  // colour alone does not count
    one.markChanged();
    EXPECT_TRUE(one.opaque()) << "pixel " << pixel;
  }
  EXPECT_FALSE(Image().opaque());
}

TEST_F(Raster, FixedPointRoundsAsLlround) {
  std::mt19937 rng(15);
  std::vector<double> values = {0.0,
                                0.5,
                                -0.5,
                                1.5,
                                -1.5,
                                2.5,
                                0.49999999999999994,
                                -0.49999999999999994,
                                4503599627370495.5,
                                -4503599627370495.5,
                                1e15 + 0.5,
                                123456.75};
  for (int i = 0; i < 10000; ++i) {
    const double v = (double(rng()) - 2147483648.0) / double(1 + rng() % 100000);
    values.push_back(v);
    values.push_back(std::floor(v) + 0.5);
  }
  for (double v : values) ASSERT_EQ(raster::roundHalfAway(v), std::llround(v)) << v;
}

// The pixels a span keeps are exactly those whose coordinate lies in [lo, hi), for steps of one
// texel either way (worked out by shifts) as for any other.
TEST_F(Raster, SpanLimitsKeepThePixelsInsideTheRange) {
  std::mt19937 rng(16);
  for (int64_t step : {raster::kOne, -raster::kOne, raster::kOne * 3 / 2, -raster::kOne / 3, int64_t(1)}) {
    for (int i = 0; i < 2000; ++i) {
      const int64_t base = int64_t(rng() % 4000000) - 2000000, lo = int64_t(rng() % 2000000) - 1000000;
      const int64_t hi = lo + int64_t(rng() % 3000000);
      int64_t p0 = -40, p1 = 40;
      raster::limitSpan(base, step, lo, hi, p0, p1);
      for (int64_t p = -40; p < 40; ++p) {
        const bool inside = lo <= base + p * step && base + p * step < hi;
        ASSERT_EQ(inside, p >= p0 && p < p1) << "step " << step << " base " << base << " p " << p;
      }
    }
  }
}

// The wide kernels of the processor the build is for are there (so the tests below hold them,
// and the dispatch runs them): SSE2 on x86-64, NEON on arm64.
TEST_F(Raster, TheProcessorsOwnKernelsAreBuilt) {
#if defined(__x86_64__) || defined(__aarch64__)
#if defined(__x86_64__)
  const std::vector<const void*> kernels = {reinterpret_cast<const void*>(rows::blendNormalSse2),
                                            reinterpret_cast<const void*>(rows::eraseAlphaSse2),
                                            reinterpret_cast<const void*>(rows::blendNormalOpacitySse2),
                                            reinterpret_cast<const void*>(rows::scaleByOpacitySse2),
                                            reinterpret_cast<const void*>(rows::filterDownSse2),
                                            reinterpret_cast<const void*>(rows::eraseFilteredAlphaSse2)};
#else
  const std::vector<const void*> kernels = {reinterpret_cast<const void*>(rows::blendNormalNeon),
                                            reinterpret_cast<const void*>(rows::eraseAlphaNeon),
                                            reinterpret_cast<const void*>(rows::blendNormalOpacityNeon),
                                            reinterpret_cast<const void*>(rows::scaleByOpacityNeon),
                                            reinterpret_cast<const void*>(rows::filterDownNeon),
                                            reinterpret_cast<const void*>(rows::eraseFilteredAlphaNeon)};
#endif
  for (size_t i = 0; i < kernels.size(); ++i) EXPECT_NE(kernels[i], nullptr) << "kernel " << i;
#else
  GTEST_SKIP() << "no wide kernels for this processor";
#endif
}

TEST_F(Raster, FadingRowKernelMatchesTheBlendRule) {
  std::mt19937 rng(13);
  Image src = randomImage(67, 1, rng);
  const Image dst = randomImage(67, 1, rng);
  for (int x = 8; x < 24; ++x) src.pixels[size_t(x) * 4 + 3] = 0;  // a clear stretch, skipped
  for (uint32_t opacity : {0u, 1u, 128u, 200u, 254u}) {
    for (auto fn : {rows::blendNormalOpacity, rows::blendNormalOpacityScalar, rows::blendNormalOpacitySse2,
                    rows::blendNormalOpacityNeon, rows::hasAvx2() ? rows::blendNormalOpacityAvx2 : nullptr}) {
      if (!fn) continue;
      Image out = dst;
      fn(out.pixels.data(), src.pixels.data(), src.width, opacity);
      for (int x = 0; x < src.width; ++x) {
        const Color4B s = src.at(x, 0);
        px::Source ps{};
        ps.a = px::div255(s.a * opacity);
        const uint8_t c[3] = {s.r, s.g, s.b};
        for (int k = 0; k < 3; ++k) ps.pm[k] = px::div255(px::div255(c[k] * uint32_t(s.a)) * opacity);
        uint8_t d[4] = {dst.at(x, 0).r, dst.at(x, 0).g, dst.at(x, 0).b, dst.at(x, 0).a};
        px::blendGeneric(ps, d, BlendFunc::alphaBlend(), ColorMask::all());
        EXPECT_EQ(out.at(x, 0), (Color4B{d[0], d[1], d[2], d[3]})) << "opacity " << opacity << " pixel " << x;
      }
    }
  }
}

TEST_F(Raster, FadeOfAFilteredSourceRoundsEveryValue) {
  std::mt19937 rng(14);
  const Image src = randomImage(23, 1, rng);
  for (uint32_t opacity : {0u, 1u, 99u, 255u}) {
    for (rows::ScaleFn fn : {rows::scaleByOpacity, rows::scaleByOpacityScalar, rows::scaleByOpacitySse2,
                             rows::scaleByOpacityNeon}) {
      if (!fn) continue;
      Image out = src;
      fn(out.pixels.data(), out.width, opacity);
      for (size_t i = 0; i < src.pixels.size(); ++i)
        ASSERT_EQ(out.pixels[i], px::div255(src.pixels[i] * opacity))
            << "opacity " << opacity << " value " << i;
    }
    // Tinted: each colour rounded after the tint, then after the fade; alpha faded only.
    const uint32_t tint[3] = {235, 240, 1};
    for (rows::TintFn fn :
         {rows::tintByOpacity, rows::tintByOpacityScalar, rows::tintByOpacitySse2, rows::tintByOpacityNeon}) {
      if (!fn) continue;
      Image out = src;
      fn(out.pixels.data(), out.width, opacity, tint);
      for (size_t i = 0; i < src.pixels.size(); ++i) {
        const uint32_t v = src.pixels[i];
        ASSERT_EQ(out.pixels[i],
                  i % 4 == 3 ? px::div255(v * opacity) : px::div255(px::div255(v * tint[i % 4]) * opacity))
            << "tinted, opacity " << opacity << " value " << i;
      }
    }
  }
}

TEST_F(Raster, RowKernelsMatchTheBlendRule) {
  std::mt19937 rng(11);
  Image src = randomImage(67, 1, rng);
  const Image dst = randomImage(67, 1, rng);
  // Whole stretches of opaque and of clear pixels, which the wide kernels take in one step.
  for (int x = 0; x < 32; ++x) src.pixels[size_t(x) * 4 + 3] = x < 16 ? 255 : 0;
  // The same picture premultiplied, for the kernels that take it so.
  Image premultiplied = src;
  for (size_t i = 0; i < premultiplied.pixels.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      premultiplied.pixels[i + c] = uint8_t(px::div255(uint32_t(src.pixels[i + c]) * src.pixels[i + 3]));
  struct Kernel {
    void (*fn)(uint8_t*, const uint8_t*, int);
    BlendFunc blend;
    ColorMask mask;
    bool premultiplied = false;
  } kernels[] = {
      {rows::blendNormal, BlendFunc::alphaBlend(), ColorMask::all()},
      {rows::blendNormalScalar, BlendFunc::alphaBlend(), ColorMask::all()},
      {rows::blendAdditive, BlendFunc::additive(), ColorMask::all()},
      {rows::blendAdditiveScalar, BlendFunc::additive(), ColorMask::all()},
      {rows::blendNormalPremultiplied, BlendFunc::alphaBlend(), ColorMask::all(), true},
      {rows::blendNormalPremultipliedScalar, BlendFunc::alphaBlend(), ColorMask::all(), true},
      {rows::blendAdditivePremultiplied, BlendFunc::additive(), ColorMask::all(), true},
      {rows::blendAdditivePremultipliedScalar, BlendFunc::additive(), ColorMask::all(), true},
      {rows::eraseAlpha, {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, ColorMask::alphaOnly()},
      {rows::eraseAlphaScalar, {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, ColorMask::alphaOnly()},
      {rows::blendNormalSse2, BlendFunc::alphaBlend(), ColorMask::all()},
      {rows::eraseAlphaSse2, {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, ColorMask::alphaOnly()},
      {rows::blendNormalNeon, BlendFunc::alphaBlend(), ColorMask::all()},
      {rows::eraseAlphaNeon, {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, ColorMask::alphaOnly()},
      {rows::hasAvx2() ? rows::blendNormalAvx2 : nullptr, BlendFunc::alphaBlend(), ColorMask::all()},
      {rows::hasAvx2() ? rows::eraseAlphaAvx2 : nullptr,
       {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha},
       ColorMask::alphaOnly()}};
  for (const Kernel& k : kernels) {
    if (!k.fn) continue;  // a variant this build or processor lacks
    Image out = dst;
    k.fn(out.pixels.data(), (k.premultiplied ? premultiplied : src).pixels.data(), src.width);
    for (int x = 0; x < src.width; ++x) {
      const Color4B s = src.at(x, 0);
      px::Source ps{
          {px::div255(s.r * s.a), px::div255(s.g * s.a), px::div255(s.b * s.a)}, {s.r, s.g, s.b}, s.a};
      uint8_t d[4] = {dst.at(x, 0).r, dst.at(x, 0).g, dst.at(x, 0).b, dst.at(x, 0).a};
      px::blendGeneric(ps, d, k.blend, k.mask);
      EXPECT_EQ(out.at(x, 0), (Color4B{d[0], d[1], d[2], d[3]})) << "pixel " << x;
    }
  }
}

// The scaled path's filter passes: every variant this build and processor has, against the plain
// one, on random texels, columns and weights (odd counts reach the tails; texel columns close
// together, as when enlarging, take the shuffled across pass, scattered ones its fallback).
TEST_F(Raster, ScaledFilterVariantsAgree) {
  std::mt19937 rng(23);
  std::vector<uint8_t> t(64 + 16);
  for (auto& b : t) b = uint8_t(rng());
  for (int n : {1, 7, 16, 53, 75}) {
    for (bool close : {false, true}) {
      const size_t m = size_t(n);
      std::vector<int32_t> ix(m);
      std::vector<uint32_t> weights(m);
      std::vector<uint16_t> h0(m), h1(m);
      for (size_t j = 0; j < m; ++j) {
        ix[j] = close ? int32_t(j * 3 / 5 + rng() % 2) : int32_t(rng() % 63);
        const uint32_t wx = rng() % 256;
        weights[j] = wx << 16 | (256 - wx);
        h0[j] = uint16_t(rng() % 65281);
        h1[j] = uint16_t(rng() % 65281);
      }
      std::vector<uint16_t> across(m);
      rows::filterAlphaAcrossScalar(t.data(), ix.data(), weights.data(), n, across.data());
      EXPECT_EQ(across[0],
                (weights[0] & 0xFFFF) * t[size_t(ix[0])] + (weights[0] >> 16) * t[size_t(ix[0]) + 1]);
      for (rows::AlphaAcrossFn fn :
           {rows::filterAlphaAcross, rows::hasAvx2() ? rows::filterAlphaAcrossAvx2 : nullptr}) {
        if (!fn) continue;
        std::vector<uint16_t> out(m);
        fn(t.data(), ix.data(), weights.data(), n, out.data());
        EXPECT_EQ(out, across) << n << " columns";
      }
      // Four channels a column: the same texels read as RGBA words.
      std::vector<int32_t> words(m);
      for (size_t j = 0; j < m; ++j) words[j] = ix[j] / 4;
      std::vector<uint16_t> rgba(m * 4);
      rows::filterRgbaAcrossScalar(t.data(), words.data(), weights.data(), n, rgba.data());
      EXPECT_EQ(rgba[3], (weights[0] & 0xFFFF) * t[size_t(words[0]) * 4 + 3] +
                             (weights[0] >> 16) * t[size_t(words[0]) * 4 + 7]);
      if (rows::hasAvx2() && rows::filterRgbaAcrossAvx2) {
        std::vector<uint16_t> out(m * 4);
        rows::filterRgbaAcrossAvx2(t.data(), words.data(), weights.data(), n, out.data());
        EXPECT_EQ(out, rgba) << n << " columns of four channels";
      }
      if (rows::hasAvx2() && rows::filterAlphaAcrossShuffledAvx2) {
        std::vector<int32_t> starts(m / 8 + 1);
        std::vector<uint8_t> masks(starts.size() * 32);
        rows::planAlphaAcross(ix.data(), n, starts.data(), masks.data());
        std::vector<uint16_t> out(m);
        rows::filterAlphaAcrossShuffledAvx2(t.data(), ix.data(), weights.data(), starts.data(), masks.data(),
                                            n, out.data());
        EXPECT_EQ(out, across) << n << " columns, shuffled, close " << close;
      }
      for (uint32_t wy : {0u, 1u, 128u, 255u}) {
        std::vector<uint8_t> target(m * 4);
        for (auto& b : target) b = uint8_t(rng());
        std::vector<uint8_t> erased = target;
        rows::eraseFilteredAlphaScalar(erased.data(), h0.data(), h1.data(), wy, n);
        const uint32_t sa0 = ((256 - wy) * h0[0] + wy * h1[0] + 32768) >> 16;
        EXPECT_EQ(erased[3], px::div255(target[3] * (255 - sa0)));
        EXPECT_EQ(std::vector<uint8_t>(erased.begin(), erased.begin() + 3),
                  std::vector<uint8_t>(target.begin(), target.begin() + 3));
        for (rows::EraseDownFn fn :
             {rows::eraseFilteredAlpha, rows::eraseFilteredAlphaSse2, rows::eraseFilteredAlphaNeon,
              rows::hasAvx2() ? rows::eraseFilteredAlphaAvx2 : nullptr}) {
          if (!fn) continue;
          std::vector<uint8_t> out = target;
          fn(out.data(), h0.data(), h1.data(), wy, n);
          EXPECT_EQ(out, erased) << n << " columns, wy " << wy;
        }
        std::vector<uint8_t> bytes(m);
        rows::filterDownScalar(h0.data(), h1.data(), wy, n, bytes.data());
        EXPECT_EQ(bytes[0], sa0);
        for (rows::DownFn fn : {rows::filterDown, rows::filterDownSse2, rows::filterDownNeon,
                                rows::hasAvx2() ? rows::filterDownAvx2 : nullptr}) {
          if (!fn) continue;
          std::vector<uint8_t> out(m);
          fn(h0.data(), h1.data(), wy, n, out.data());
          EXPECT_EQ(out, bytes) << n << " values, wy " << wy;
        }
      }
    }
  }
}

// The scaled normal and additive blends' one pass (down, fade and tint, blend) against their three
// passes, on filtered rows whose colours never exceed their alpha, with clear and opaque stretches.
TEST_F(Raster, OnePassDownFadeAndBlendMatchesItsThreePasses) {
  std::mt19937 rng(29);
  struct Modulation {
    uint32_t opacity;
    uint32_t tint[3];
  } modulations[] = {
      {255, {255, 255, 255}},
      {200, {255, 255, 255}},
      {170, {250, 90, 0}},
      {3, {236, 240, 255}},
      {255, {120, 200, 255}}};  // tinted at full opacity: the one case that may come out opaque
  for (int n : {1, 7, 8, 29, 64}) {
    const size_t m = size_t(n);
    std::vector<uint16_t> h0(m * 4), h1(m * 4);
    for (size_t j = 0; j < m; ++j)
      for (std::vector<uint16_t>* h : {&h0, &h1}) {
        const uint16_t a = j >= 8 && j < 16 ? 0 : j >= 16 && j < 24 ? 65280 : uint16_t(rng() % 65281);
        (*h)[j * 4 + 3] = a;
        for (size_t c = 0; c < 3; ++c) (*h)[j * 4 + c] = uint16_t(rng() % (uint32_t(a) + 1));
      }
    std::vector<uint8_t> target(m * 4);
    for (auto& b : target) b = uint8_t(rng());
    for (const Modulation& mod : modulations)
      for (uint32_t wy : {0u, 77u, 255u}) {
        std::vector<uint8_t> src(m * 4), expected = target, added = target;
        rows::filterDownScalar(h0.data(), h1.data(), wy, n * 4, src.data());
        rows::tintByOpacityScalar(src.data(), n, mod.opacity, mod.tint);
        rows::blendNormalPremultipliedScalar(expected.data(), src.data(), n);
        rows::blendAdditivePremultipliedScalar(added.data(), src.data(), n);
        for (rows::DownBlendFn fn : {rows::blendNormalFilteredDown, rows::blendNormalFilteredDownScalar,
                                     rows::hasAvx2() ? rows::blendNormalFilteredDownAvx2 : nullptr}) {
          if (!fn) continue;
          std::vector<uint8_t> out = target;
          fn(out.data(), h0.data(), h1.data(), wy, n, mod.opacity, mod.tint);
          EXPECT_EQ(out, expected) << n << " pixels, wy " << wy << ", opacity " << mod.opacity;
        }
        for (rows::DownBlendFn fn : {rows::blendAdditiveFilteredDown, rows::blendAdditiveFilteredDownScalar,
                                     rows::hasAvx2() ? rows::blendAdditiveFilteredDownAvx2 : nullptr}) {
          if (!fn) continue;
          std::vector<uint8_t> out = target;
          fn(out.data(), h0.data(), h1.data(), wy, n, mod.opacity, mod.tint);
          EXPECT_EQ(out, added) << "added, " << n << " pixels, wy " << wy << ", opacity " << mod.opacity;
        }
      }
  }
}

// The brush erase of the spa and makeup overlays.
class BrushErase : public ::testing::Test {
 protected:
  vel::EngineState engine;
  // Scales the overlay's alpha by 255 minus the brush's. The mask is essential, since the Zero and
  // OneMinusSrcAlpha factors would otherwise darken the colour too. It is reset so that later
  // draws write colour again.
  void stamp(Image& overlay, const Image& brush, const AffineTransform& at) {
    Renderer::getInstance().setColorMask(ColorMask::alphaOnly());
    drawInto(overlay, brush, at, {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
    Renderer::getInstance().setColorMask(ColorMask::all());
  }
};

TEST_F(BrushErase, HalfTransparentBrushKeepsColourAndHalvesAlpha) {
  Image overlay(3, 3, {10, 20, 30, 255});
  stamp(overlay, Image(1, 1, {90, 90, 90, 128}), AffineTransform::translation(1, 1));
  EXPECT_EQ(overlay.at(1, 1), (Color4B{10, 20, 30, 127}));
  EXPECT_EQ(overlay.at(0, 0), (Color4B{10, 20, 30, 255}));

  // The overlay composited over red shows the red through in proportion.
  Image screen(3, 3, R);
  drawInto(screen, overlay, AffineTransform::identity());
  // The overlay adds 10 * 127 / 255 = 5 and red keeps 255 * 128 / 255 = 128, together 133. Green
  // and blue are 20 and 30 scaled the same way.
  EXPECT_EQ(screen.at(1, 1), (Color4B{133, 10, 15, 255}));
  EXPECT_EQ(screen.at(0, 0), (Color4B{10, 20, 30, 255}));
}

TEST_F(BrushErase, StampWhereAlreadyClearChangesNothing) {
  Image overlay(4, 4, {10, 20, 30, 255});
  const Image brush(2, 2, {0, 0, 0, 255});
  stamp(overlay, brush, AffineTransform::translation(1, 1));
  EXPECT_EQ(overlay.at(1, 1), (Color4B{10, 20, 30, 0}));
  const Image once = overlay;
  stamp(overlay, brush, AffineTransform::translation(1, 1));
  test::expectImagesEqual(overlay, once);
}

TEST_F(BrushErase, ScaledBrushErasesItsWholeArea) {
  // The game draws its brush scaled; the per-pixel path must erase the same way.
  Image overlay(6, 6, {10, 20, 30, 255});
  stamp(overlay, Image(2, 2, {0, 0, 0, 255}),
        AffineTransform::translation(0, 0) * AffineTransform::scale(2, 2));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      // The 4 by 4 area starts at the world origin, which is the bottom left, so it covers rows 2
      // to 5. Its outermost pixels must be erased fully too, although their centres lie outside
      // the outer texel centres.
      const bool inside = x < 4 && y >= 2;
      EXPECT_EQ(overlay.at(x, y), (Color4B{10, 20, 30, uint8_t(inside ? 0 : 255)})) << x << "," << y;
    }
}

TEST_F(Raster, DrawingWithoutTargetOrWithSingularTransformDoesNothing) {
  Renderer& r = Renderer::getInstance();
  ASSERT_EQ(r.currentTarget(), nullptr);
  r.drawTexture(quad2x2(), Rect(0, 0, 2, 2), AffineTransform::identity(), 255, Color3B::white(),
                BlendFunc::alphaBlend());
  Image target(2, 2, K);
  const float nan = std::nanf("");
  // Parked far away, squashed to nothing, or broken by a bad value: nothing drawn, nothing broken.
  for (const AffineTransform& t : {AffineTransform::scale(0, 1), AffineTransform::translation(1e9f, -1e9f),
                                   AffineTransform::scale(1e-7f, 1e-7f), AffineTransform{nan, 0, 0, 1, 0, 0},
                                   AffineTransform::translation(0, nan)})
    drawInto(target, quad2x2(), t);
  test::expectImagesEqual(target, Image(2, 2, K));
  // Blown up enormously about its centre: every pixel sits where the four texels meet.
  drawInto(target, quad2x2(),
           AffineTransform::translation(-1e6f, -1e6f) * AffineTransform::scale(1e6f, 1e6f));
  test::expectImagesEqual(target, Image(2, 2, {128, 128, 128, 255}));
}

}  // namespace
}  // namespace vel
