// The real scenes, each at a heavy moment reached by touches, drawn whole as the scene manager
// draws a frame, beside pixman replaying the same frame's draw list (BM_Scene_<Scene>_Pixman).
#include <benchmark/benchmark.h>
#include <png.h>

#include "GameScene.h"
#include "core/Director.h"
#include "native/NativeImageCodec.h"
#include "portable/PngWriter.h"
#if defined(VELMORA_BENCH_QT)
#include "QtReplay.h"
#endif

namespace {

using bench::GameScene;
using bench::PixmanReplay;

// From launch: the loading screen, then the title with its buttons spun in.
constexpr const char* kTitle = "wait 14.5\n";
// Play, the loading screen, and the activity selection settled on the spa picture.
constexpr const char* kSelection = "wait 14.5\ntap 610 436\nwait 12\n";

void drawScene(benchmark::State& state, const char* script) {
  GameScene game(script);
  game.drawWhole();  // the frame's picture made before the timing
  for (auto _ : state) {
    const vel::Image& frame = game.drawWhole();
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = double(game.record().size());
}

void drawSceneThroughPixman(benchmark::State& state, const char* script) {
  GameScene game(script);
  PixmanReplay replay(game.record(), 768, 1024);
  for (auto _ : state) {
    replay.draw();
    benchmark::DoNotOptimize(replay.pixels());
    benchmark::ClobberMemory();
  }
}

#if defined(VELMORA_BENCH_QT)
void drawSceneThroughQt(benchmark::State& state, const char* script) {
  GameScene game(script);
  bench::QtReplay replay(game.record(), 768, 1024);
  for (auto _ : state) {
    replay.draw();
    benchmark::ClobberMemory();
  }
  state.counters["pixels_off_pct"] = replay.percentOff(game.drawWhole());
}
void BM_Scene_Title_Qt(benchmark::State& state) { drawSceneThroughQt(state, kTitle); }
void BM_Scene_Selection_Qt(benchmark::State& state) { drawSceneThroughQt(state, kSelection); }
BENCHMARK(BM_Scene_Title_Qt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene_Selection_Qt)->Unit(benchmark::kMillisecond);
#endif

void BM_Scene_Title(benchmark::State& state) { drawScene(state, kTitle); }
void BM_Scene_Title_Pixman(benchmark::State& state) { drawSceneThroughPixman(state, kTitle); }
void BM_Scene_Selection(benchmark::State& state) { drawScene(state, kSelection); }
void BM_Scene_Selection_Pixman(benchmark::State& state) { drawSceneThroughPixman(state, kSelection); }
BENCHMARK(BM_Scene_Title)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene_Title_Pixman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene_Selection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene_Selection_Pixman)->Unit(benchmark::kMillisecond);

// The makeup table settled, where only the eyes blink, stepped a frame at a time: drawn only
// where something changed, and drawn whole.
constexpr const char* kSettled =
    "wait 14.5\ntap 610 436\nwait 12\ntap 700 400\nwait 1.6\ntap 384 400\nwait 4\n";

void BM_IdleFrame(benchmark::State& state) {
  GameScene game(kSettled);
  game.drawWhole();
  size_t damaged = 0;
  for (auto _ : state) {
    game.host().step();
    benchmark::DoNotOptimize(game.drawChanges().pixels.data());
    for (const vel::PixelBox& b : vel::Director::getInstance()->lastDamage()) damaged += size_t(b.area());
  }
  state.counters["damaged_pixels"] = benchmark::Counter(double(damaged), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_FullFrame(benchmark::State& state) {
  GameScene game(kSettled);
  game.drawWhole();  // every picture shown decoded before the timing, as for the idle frame
  for (auto _ : state) {
    game.host().step();
    benchmark::DoNotOptimize(game.drawWhole().pixels.data());
  }
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

// A real screen written as PNG with alpha (the title, the heaviest of the front screens to
// compress), beside libpng at its default settings on the same picture.
vel::Image titleFrame() {
  GameScene game(kTitle);
  return game.drawWhole();
}

void BM_PngWrite_Title(benchmark::State& state) {
  const vel::Image frame = titleFrame();
  vel::NativeImageCodec codec;
  size_t bytes = 0;
  for (auto _ : state) {
    std::optional<vel::Bytes> png = codec.encodePng(frame);
    bytes = png ? png->size() : 0;
    benchmark::DoNotOptimize(png);
  }
  state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_PngWrite_Title)->Unit(benchmark::kMillisecond);

// The same screen as the scripted runs write their shots: matches of the pixel before and the row
// above only.
void BM_PngWrite_Title_Fast(benchmark::State& state) {
  const vel::Image frame = titleFrame();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> png =
        vel::writePngRgba(frame.pixels.data(), frame.width, frame.height, vel::PngEffort::Fast);
    bytes = png.size();
    benchmark::DoNotOptimize(png);
  }
  state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_PngWrite_Title_Fast)->Unit(benchmark::kMillisecond);

void appendPng(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

void BM_PngWrite_Title_Libpng(benchmark::State& state) {
  const vel::Image frame = titleFrame();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_IHDR(png, info, 768, 1024, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < 1024; ++y) png_write_row(png, frame.pixels.data() + size_t(y) * 768 * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_PngWrite_Title_Libpng)->Unit(benchmark::kMillisecond);

}  // namespace
