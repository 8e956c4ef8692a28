// Frame, brush and screenshot timings of the software renderer, with pixman drawing the same
// frame as the reference. Goals: a frame in 3 ms on one core and no slower than pixman; a brush
// stamp in 30 µs; a screenshot (frame drawn into a render texture and written as PNG) in 40 ms.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "BenchScene.h"
#include "PixmanPicture.h"
#include "core/EngineState.h"
#include "native/NativeFileService.h"
#include "native/NativeImageCodec.h"
#include "render/Renderer.h"

namespace {

using namespace bench;
using vel::AffineTransform;
using vel::BlendFunc;
using vel::Image;
using vel::Rect;
using vel::Renderer;

void drawPicture(Renderer& r, const Image& img, const AffineTransform& t,
                 BlendFunc blend = BlendFunc::alphaBlend()) {
  r.drawTexture(img, Rect(0, 0, float(img.width), float(img.height)), t, 255, vel::Color3B::white(), blend);
}

AffineTransform cardTransform(const Placed& p) {
  // A node turned clockwise by kCardDegrees about its centre (y up).
  const float rad = Scene::kCardDegrees * float(M_PI) / 180.f, c = std::cos(rad), s = std::sin(rad);
  return AffineTransform::translation(p.x, p.y) * AffineTransform{c, -s, s, c, 0, 0} *
         AffineTransform::translation(-100, -100);
}

// The synthetic benches draw through the renderer alone, each inside an engine of its own as a
// host would make (the scene benches in this program make theirs through bench::GameScene).
void drawFrame(Image& target) {
  const Scene& s = scene();
  Renderer& r = Renderer::getInstance();
  r.pushTarget(&target, Renderer::worldToPixelsFor(kWidth, kHeight, kWidth, kHeight));
  drawPicture(r, s.background, AffineTransform::identity());
  for (const Image& layer : s.layers) drawPicture(r, layer, AffineTransform::identity());
  for (const Placed& p : s.icons) drawPicture(r, *p.image, AffineTransform::translation(p.x, p.y));
  for (const Placed& p : s.cards) drawPicture(r, *p.image, cardTransform(p));
  drawPicture(r, s.overlay, AffineTransform::identity());
  r.popTarget();
}

void BM_FrameSynthetic(benchmark::State& state) {
  const vel::EngineState engine;
  Image frame(kWidth, kHeight);
  for (auto _ : state) {
    drawFrame(frame);
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameSynthetic)->Unit(benchmark::kMillisecond);

// The per-pixel path alone: the four turned cards of the frame.
void BM_TurnedCards(benchmark::State& state) {
  const vel::EngineState engine;
  Image frame(kWidth, kHeight, {0, 0, 0, 255});
  Renderer& r = Renderer::getInstance();
  r.pushTarget(&frame, Renderer::worldToPixelsFor(kWidth, kHeight, kWidth, kHeight));
  for (auto _ : state) {
    for (const Placed& p : scene().cards) drawPicture(r, *p.image, cardTransform(p));
    benchmark::ClobberMemory();
  }
  r.popTarget();
}
BENCHMARK(BM_TurnedCards)->Unit(benchmark::kMicrosecond);

// Pictures scaled without turning: the dress-up scene's makeup pictures at 0.2 and 0.19 (here the
// three full-screen layers), and a card blown up 2.5 times.
void scaledBench(benchmark::State& state, bool shrink) {
  const vel::EngineState engine;
  Image frame(kWidth, kHeight, {0, 0, 0, 255});
  Renderer& r = Renderer::getInstance();
  r.pushTarget(&frame, Renderer::worldToPixelsFor(kWidth, kHeight, kWidth, kHeight));
  const Scene& s = scene();
  for (auto _ : state) {
    if (shrink) {
      for (int i = 0; i < 3; ++i) {
        const float x = 40.f + 200.f * float(i);
        drawPicture(r, s.layers[i],
                    AffineTransform::translation(x, 700) * AffineTransform::scale(0.2f, 0.2f));
        drawPicture(r, s.layers[i],
                    AffineTransform::translation(x, 450.5f) * AffineTransform::scale(0.19f, 0.19f));
      }
    } else {
      drawPicture(r, s.card,
                  AffineTransform::translation(100.3f, 20.7f) * AffineTransform::scale(2.5f, 2.5f));
    }
    benchmark::ClobberMemory();
  }
  r.popTarget();
}

// The floor under every scene: one full-screen opaque picture copied into the frame, as each
// scene's backdrop is, at one and at two pixels a point. The copy runs at the machine's memory
// bandwidth, so the 2 x frame's time over the 1 x frame's says what memory alone makes of four
// times the pixels once they no longer stay in the cache between frames.
void copyScreen(benchmark::State& state, int scale) {
  const vel::EngineState engine;
  const int w = kWidth * scale, h = kHeight * scale;
  Image frame(w, h, {0, 0, 0, 255});
  Image backdrop(w, h, {200, 180, 190, 255});
  backdrop.density = float(scale);
  Renderer& r = Renderer::getInstance();
  r.pushTarget(&frame, Renderer::worldToPixelsFor(w, h, kWidth, kHeight));
  for (auto _ : state) {
    drawPicture(r, backdrop, AffineTransform::identity());
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
  r.popTarget();
  state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}
void BM_Floor_CopyScreen(benchmark::State& state) { copyScreen(state, 1); }
BENCHMARK(BM_Floor_CopyScreen)->Unit(benchmark::kMicrosecond);
void BM_Floor_CopyScreen_2x(benchmark::State& state) { copyScreen(state, 2); }
BENCHMARK(BM_Floor_CopyScreen_2x)->Unit(benchmark::kMicrosecond);

void BM_ScaledPicturesShrunk(benchmark::State& state) { scaledBench(state, true); }
BENCHMARK(BM_ScaledPicturesShrunk)->Unit(benchmark::kMicrosecond);

void BM_ScaledPictureEnlarged(benchmark::State& state) { scaledBench(state, false); }
BENCHMARK(BM_ScaledPictureEnlarged)->Unit(benchmark::kMicrosecond);

// ---- pixman reference: the same pictures, premultiplied once up front ----

void BM_FrameSynthetic_Pixman(benchmark::State& state) {
  const Scene& s = scene();
  PixmanPicture background = premultiplied(s.background), icon = premultiplied(s.icon),
                overlay = premultiplied(s.overlay);
  PixmanPicture layers[3] = {premultiplied(s.layers[0]), premultiplied(s.layers[1]),
                             premultiplied(s.layers[2])};
  std::vector<PixmanPicture> cards;
  for (const Placed& p : s.cards) {
    cards.push_back(premultiplied(*p.image));
    // Destination pixel -> card texel: undo the turn about the card's centre (pixel y runs down).
    const double rad = Scene::kCardDegrees * M_PI / 180.0, c = std::cos(rad), sn = std::sin(rad);
    const double cx = p.x, cy = kHeight - p.y;
    pixman_f_transform f;
    f.m[0][0] = c, f.m[0][1] = sn, f.m[0][2] = 100 - c * cx - sn * cy;
    f.m[1][0] = -sn, f.m[1][1] = c, f.m[1][2] = 100 + sn * cx - c * cy;
    f.m[2][0] = 0, f.m[2][1] = 0, f.m[2][2] = 1;
    pixman_transform t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(cards.back().image, &t);
    pixman_image_set_filter(cards.back().image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  std::vector<uint32_t> framePixels(size_t(kWidth) * kHeight);
  pixman_image_t* frame =
      pixman_image_create_bits(PIXMAN_a8b8g8r8, kWidth, kHeight, framePixels.data(), kWidth * 4);
  auto over = [&](const PixmanPicture& p, int x, int y) {
    pixman_image_composite32(PIXMAN_OP_OVER, p.image, nullptr, frame, 0, 0, 0, 0, x, y, p.width, p.height);
  };
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, background.image, nullptr, frame, 0, 0, 0, 0, 0, 0, kWidth,
                             kHeight);
    for (const PixmanPicture& l : layers) over(l, 0, 0);
    for (const Placed& p : s.icons) over(icon, int(p.x), kHeight - int(p.y) - icon.height);
    for (size_t i = 0; i < cards.size(); ++i) {
      const int x0 = int(s.cards[i].x) - 110, y0 = kHeight - int(s.cards[i].y) - 110;
      pixman_image_composite32(PIXMAN_OP_OVER, cards[i].image, nullptr, frame, x0, y0, 0, 0, x0, y0, 220,
                               220);
    }
    over(overlay, 0, 0);
    benchmark::DoNotOptimize(framePixels.data());
    benchmark::ClobberMemory();
  }
  pixman_image_unref(frame);
  for (PixmanPicture* p : {&background, &icon, &overlay, &layers[0], &layers[1], &layers[2]})
    pixman_image_unref(p->image);
  for (PixmanPicture& p : cards) pixman_image_unref(p.image);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameSynthetic_Pixman)->Unit(benchmark::kMillisecond);

// One erase stamp of the brush into a full-screen render texture, as the spa and makeup scenes do
// on every touch move.
void stampBench(benchmark::State& state, const Image& brush, float scale) {
  const vel::EngineState engine;
  Image overlay(kWidth, kHeight, {200, 150, 100, 255});
  Renderer& r = Renderer::getInstance();
  r.pushTarget(&overlay, Renderer::worldToPixelsFor(kWidth, kHeight, kWidth, kHeight));
  r.setColorMask(vel::ColorMask::alphaOnly());
  const AffineTransform at = AffineTransform::translation(300, 400) * AffineTransform::scale(scale, scale);
  for (auto _ : state) {
    drawPicture(r, brush, at, {vel::BlendFactor::Zero, vel::BlendFactor::OneMinusSrcAlpha});
    benchmark::ClobberMemory();
  }
  r.setColorMask(vel::ColorMask::all());
  r.popTarget();
}

void BM_BrushStamp(benchmark::State& state) { stampBench(state, scene().brush, 1.f); }
BENCHMARK(BM_BrushStamp)->Unit(benchmark::kMicrosecond);

// The game's own case: a smaller brush picture drawn scaled up to the same 300 × 300.
void BM_BrushStampScaled(benchmark::State& state) { stampBench(state, scene().smallBrush, 3.f); }
BENCHMARK(BM_BrushStampScaled)->Unit(benchmark::kMicrosecond);

void BM_SaveScreenshot(benchmark::State& state) {
  const vel::EngineState engine;
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()))).string();
  vel::NativeFileService files(dir, dir);
  vel::NativeImageCodec codec;
  Image texture(kWidth, kHeight);
  size_t bytes = 0;
  for (auto _ : state) {
    texture.pixels.assign(texture.pixels.size(), 0);
    drawFrame(texture);
    std::optional<vel::Bytes> png = codec.encodePng(texture);
    if (!png || !files.writeFileAtomic("screenshot1.png", *png)) {
      state.SkipWithError("could not write the screenshot");
      break;
    }
    bytes = png->size();
  }
  state.counters["png_bytes"] = double(bytes);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SaveScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
