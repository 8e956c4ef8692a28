// The GL backend draws what the software renderer draws, within the rounding the backend's header
// allows, and asks the GPU only for what changed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "EglContext.h"
#include "GlBackend.h"
#include "RenderTestSupport.h"
#include "core/EngineState.h"
#include "render/FrameDamage.h"
#include "scene/RenderTexture.h"

namespace vel::test {
namespace {

constexpr int kW = 64, kH = 48;

// One context for the whole suite: making one costs more than every test together.
struct Gpu {
  std::unique_ptr<EglContext> context;
  std::unique_ptr<GlBackend> backend;
  std::string why;
  Gpu() {
    context = EglContext::create(why);
    if (context) backend = GlBackend::create(context->api(), why);
  }
};
Gpu& gpu() {
  static Gpu g;
  return g;
}

#define REQUIRE_GL()                                                                   \
  if (!gpu().backend) GTEST_SKIP() << "no GL context can be made here: " << gpu().why; \
  GlBackend& gl = *gpu().backend

using Draws = std::function<void(Renderer&)>;

std::vector<DrawCommand> record(Image& target, const Draws& draws) {
  TargetScope scope(target);
  std::vector<DrawCommand> list;
  Renderer::getInstance().startRecording(list);
  draws(Renderer::getInstance());
  Renderer::getInstance().stopRecording();
  return list;
}

AffineTransform world() { return Renderer::worldToPixelsFor(kW, kH, float(kW), float(kH)); }

// The software frame and the GL frame of the same draws.
struct Both {
  Image software{kW, kH}, gl;
  std::vector<DrawCommand> list;
};
Both drawBoth(GlBackend& gl, const Draws& draws) {
  Both b;
  b.list = record(b.software, draws);
  {
    TargetScope scope(b.software);
    drawFrame(Renderer::getInstance(), b.list, nullptr);
  }
  gl.drawFrame(b.list, world(), kW, kH, {{0, 0, kW, kH}});
  EXPECT_TRUE(gl.readBack(b.gl));
  return b;
}

// The largest difference of any channel, and how many pixels differ by more than `near`.
std::pair<int, int> difference(const Image& a, const Image& b, int near) {
  int largest = 0, far = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const Color4B p = a.at(x, y), q = b.at(x, y);
      const int d =
          std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
      largest = std::max(largest, d);
      far += d > near;
    }
  return {largest, far};
}

// A picture with every alpha and colour ramp, clear corners and a hard edge.
Image sample(uint8_t cornerAlpha = 0) {
  Image img(16, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x)
      img.set(x, y,
              {uint8_t(x * 16), uint8_t(y * 21), uint8_t(255 - x * 8),
               uint8_t(x < 2 && y < 2 ? cornerAlpha : 40 + x * 13)});
  return img;
}

AffineTransform at(float x, float y, float sx = 1, float sy = 1, float degrees = 0) {
  const float r = degrees * float(M_PI) / 180.f, c = std::cos(r), s = std::sin(r);
  return AffineTransform::translation(x, y) * AffineTransform{c * sx, s * sx, -s * sy, c * sy, 0, 0};
}

TEST(GlBackend, DrawsWhatTheSoftwareRendererDraws) {
  EngineState engine;  // the software renderer drawn beside the GPU
  REQUIRE_GL();
  const Image pic = sample(), faint = sample(40);
  const Rect whole(0, 0, 16, 12);
  struct Case {
    const char* name;
    Draws draws;
    int maxAligned;  // the largest difference allowed (edges of turned quads aside)
  };
  const BlendFunc erase{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
  const Case cases[] = {
      {"copy at an integer offset",
       [&](Renderer& r) { r.drawTexture(pic, whole, at(5, 7), 255, Color3B::white(), {}); }, 1},
      {"tinted and faded",
       [&](Renderer& r) {
         r.drawTexture(pic, whole, at(5, 7), 140, Color3B{200, 120, 60}, {});
       },
       2},
      {"additive over a fill",
       [&](Renderer& r) {
         r.fillRect(Size(40, 30), at(3, 3), {30, 60, 200, 255}, {});
         r.drawTexture(pic, whole, at(10, 9), 200, Color3B::white(), BlendFunc::additive());
       },
       2},
      // Straight colour comes back from premultiplied texels: a few levels off where alpha is low
      // (and lost where it is 0, so this picture has no clear texel).
      {"straight source factor",
       [&](Renderer& r) {
         r.fillRect(Size(40, 30), at(3, 3), {90, 20, 20, 255}, {});
         r.drawTexture(faint, whole, at(6, 6), 255, Color3B::white(),
                       {BlendFactor::One, BlendFactor::OneMinusSrcAlpha});
       },
       4},
      {"erase with alpha alone written",
       [&](Renderer& r) {
         r.fillRect(Size(40, 30), at(3, 3), {90, 200, 20, 255}, {});
         r.setColorMask(ColorMask::alphaOnly());
         r.drawTexture(pic, whole, at(6, 6), 255, Color3B::white(), erase);
         r.setColorMask(ColorMask::all());
       },
       2},
      {"clipped",
       [&](Renderer& r) {
         r.pushClip(Rect(10, 10, 9, 7));
         r.drawTexture(pic, whole, at(4, 4, 2, 2), 255, Color3B::white(), {});
         r.popClip();
       },
       2},
      {"enlarged and mirrored",
       [&](Renderer& r) { r.drawTexture(pic, whole, at(50, 2, -2.5f, 3.f), 255, Color3B::white(), {}); }, 3},
      {"turned",
       [&](Renderer& r) { r.drawTexture(pic, whole, at(30, 4, 1.7f, 1.7f, 33), 255, Color3B::white(), {}); },
       255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Both b = drawBoth(gl, c.draws);
    auto [largest, far] = difference(b.software, b.gl, 8);
    EXPECT_LE(largest, c.maxAligned);
    // Turned edges may gain or lose a pixel; nothing else may stray.
    EXPECT_LE(far, 12);
  }
}

TEST(GlBackend, PartOfAPictureNeverShowsItsNeighbours) {
  EngineState engine;  // the software renderer drawn beside the GPU
  REQUIRE_GL();
  // Red on the left, green on the right: the right half, enlarged, must show no red.
  Image atlas(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) atlas.set(x, y, x < 4 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255});
  Both b = drawBoth(gl, [&](Renderer& r) {
    r.drawTexture(atlas, Rect(4, 0, 4, 4), at(10.3f, 5.6f, 7.1f, 6.3f), 255, Color3B::white(), {});
  });
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(b.gl.at(x, y).r, 0) << x << "," << y;
  EXPECT_LE(difference(b.software, b.gl, 8).second, 60);  // the enlarged quad's edges only
}

TEST(GlBackend, UploadsAPictureOncePerContentAndBatchesItsQuads) {
  EngineState engine;  // the software renderer drawn beside the GPU
  REQUIRE_GL();
  Image pic = sample();
  Image target(kW, kH);
  auto draws = [&](Renderer& r) {
    for (int i = 0; i < 6; ++i)
      r.drawTexture(pic, Rect(0, 0, 16, 12), at(float(i * 9), 3), 255, Color3B::white(), {});
    r.fillRect(Size(5, 5), at(1, 30), {255, 0, 0, 255}, {});
  };
  std::vector<DrawCommand> list = record(target, draws);
  gl.drawFrame(list, world(), kW, kH, {{0, 0, kW, kH}});
  // Six quads of one picture in one draw, the fill in another.
  EXPECT_EQ(gl.lastCounts().drawCalls, 2);
  EXPECT_EQ(gl.lastCounts().quads, 7);

  gl.drawFrame(list, world(), kW, kH, {{0, 0, kW, kH}});
  EXPECT_EQ(gl.lastCounts().textureUploads, 0) << "the picture is on the GPU already";

  pic.set(3, 3, {1, 2, 3, 255});
  pic.markChanged();
  list = record(target, draws);
  gl.drawFrame(list, world(), kW, kH, {{0, 0, kW, kH}});
  EXPECT_EQ(gl.lastCounts().textureUploads, 1);
  EXPECT_EQ(gl.lastCounts().textureBytes, size_t(16 * 12 * 4));

  // Nothing changed: no upload, no draw.
  gl.drawFrame(list, world(), kW, kH, {});
  EXPECT_EQ(gl.lastCounts(), GlFrameCounts{});
}

TEST(GlBackend, RedrawsOnlyTheDamageAndKeepsTheRest) {
  EngineState engine;  // the software renderer drawn beside the GPU
  REQUIRE_GL();
  const Image pic = sample();
  float x = 4;
  auto draws = [&](Renderer& r) {
    r.fillRect(Size(kW, kH), at(0, 0), {20, 40, 60, 255}, {});
    r.drawTexture(pic, Rect(0, 0, 16, 12), at(x, 20), 255, Color3B::white(), {});
    r.drawTexture(pic, Rect(0, 0, 16, 12), at(40, 30, 1.5f, 1.5f), 180, Color3B::white(),
                  BlendFunc::additive());
  };
  Image target(kW, kH);
  std::vector<DrawCommand> before = record(target, draws);
  gl.drawFrame(before, world(), kW, kH, {{0, 0, kW, kH}});
  x = 11;
  std::vector<DrawCommand> after = record(target, draws);
  const std::vector<PixelBox> damage = frameDamage(before, after, nullptr);
  ASSERT_FALSE(damage.empty());
  gl.drawFrame(after, world(), kW, kH, damage);
  Image partial;
  ASSERT_TRUE(gl.readBack(partial));
  gl.drawFrame(after, world(), kW, kH, {{0, 0, kW, kH}});
  Image whole;
  ASSERT_TRUE(gl.readBack(whole));
  expectImagesEqual(partial, whole);
}

// The scrub overlay's life on the GPU: refilled, rubbed with the erase and the alpha-only mask,
// shown, read back for the photo; written on the CPU and seen; given back to the software renderer.
TEST(GlBackend, KeepsARenderTextureOnTheGpuAsTheSoftwareRendererWouldDrawIt) {
  EngineState engine;
  REQUIRE_GL();
  Renderer& r = Renderer::getInstance();
  const Image pic = sample(), brush = sample(200);
  const BlendFunc erase{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
  struct Run {
    RefPtr<RenderTexture> rt;
    Image frame;
  };
  auto refill = [&](RenderTexture& rt) {
    rt.clear(0, 0, 0, 1);
    ScopedRenderTarget into(&rt);
    r.fillRect(Size(30, 20), at(2, 2), {200, 90, 40, 255}, {});
    r.drawTexture(pic, Rect(0, 0, 16, 12), at(20, 14, 2, 2), 255, Color3B::white(), {});
  };
  auto rub = [&](RenderTexture& rt, float x) {
    ScopedRenderTarget into(&rt);
    ScopedColorMask alphaOnly(r, ColorMask::alphaOnly());
    r.drawTexture(brush, Rect(0, 0, 16, 12), at(x, 18, 1.5f, 1.5f), 255, Color3B::white(), erase);
  };
  auto show = [&](RenderTexture& rt) {
    return [&](Renderer& r) {
      r.fillRect(Size(kW, kH), at(0, 0), {20, 160, 220, 255}, {});
      rt.draw(r, at(0, 0));
    };
  };
  auto play = [&](GlBackend* backend) {
    Run run{RenderTexture::create(kW, kH), {}};
    r.setTargetBackend(backend);
    refill(*run.rt);
    rub(*run.rt, 8);
    rub(*run.rt, 13);
    Image target(kW, kH);
    const std::vector<DrawCommand> list = record(target, show(*run.rt));
    if (backend) {
      gl.drawFrame(list, world(), kW, kH, {{0, 0, kW, kH}});
      EXPECT_TRUE(gl.readBack(run.frame));
    } else {
      TargetScope scope(run.frame = Image(kW, kH));
      drawFrame(r, list, nullptr);
    }
    return run;
  };
  // The software renderer's pictures at each point the GPU's are checked.
  Run software = play(nullptr);
  rub(*software.rt, 30);
  const Image softwarePhoto = software.rt->getImage();
  rub(*software.rt, 40);
  Image softwareLast = software.rt->getImage();
  softwareLast.set(1, 1, {255, 255, 255, 255});

  Run gpu = play(&gl);
  EXPECT_LE(difference(software.frame, gpu.frame, 2).first, 2);
  // Refilled, rubbed twice and shown: nothing went up but the pictures drawn into it.
  EXPECT_EQ(gl.lastCounts().textureBytes, pic.pixels.size() + brush.pixels.size());
  EXPECT_EQ(gl.lastCounts().readBacks, 0);

  // Rubbing again and showing it sends nothing up; the frame changes where it was rubbed.
  rub(*gpu.rt, 30);
  Image target(kW, kH);
  std::vector<DrawCommand> list = record(target, show(*gpu.rt));
  gl.drawFrame(list, world(), kW, kH, {{0, 0, kW, kH}});
  EXPECT_EQ(gl.lastCounts().textureUploads, 0);
  EXPECT_GE(gl.lastCounts().framebufferSwitches, 2) << "into the overlay and back to the frame";
  Image rubbed;
  ASSERT_TRUE(gl.readBack(rubbed));
  EXPECT_GT(difference(gpu.frame, rubbed, 8).second, 0);

  // Read back once, for the photo: the software renderer's pixels.
  EXPECT_LE(difference(softwarePhoto, gpu.rt->getImage(), 2).first, 2);
  list = record(target, show(*gpu.rt));
  gl.drawFrame(list, world(), kW, kH, {{0, 0, kW, kH}});
  EXPECT_EQ(gl.lastCounts().readBacks, 1);
  EXPECT_EQ(gl.lastCounts().textureUploads, 0) << "the pixels read back are the GPU's own";

  // Leaving the GPU brings the newest pixels down for the software renderer; pixels written on the
  // CPU before are the newer and go up once first.
  gpu.rt->getImage().set(1, 1, {255, 255, 255, 255});
  gpu.rt->getImage().markChanged();
  rub(*gpu.rt, 40);
  list = record(target, show(*gpu.rt));
  gl.drawFrame(list, world(), kW, kH, {{0, 0, kW, kH}});
  EXPECT_EQ(gl.lastCounts().textureUploads, 1);
  r.setTargetBackend(nullptr);
  EXPECT_LE(difference(softwareLast, gpu.rt->getImage(), 2).first, 2);
}

}  // namespace
}  // namespace vel::test
