// The real scenes, each at a heavy moment reached by touches, drawn whole as the scene manager
// draws a frame, beside pixman replaying the same frame's draw list (BM_Scene_<Scene>_Pixman).
#include <benchmark/benchmark.h>

#include "GameScene.h"

namespace {

using bench::GameScene;
using bench::PixmanReplay;

// From launch: the loading screen, then the title with its buttons spun in.
constexpr const char* kTitle = "wait 14.5\n";
// Play, the loading screen, and the activity selection settled on the spa picture.
constexpr const char* kSelection = "wait 14.5\ntap 610 436\nwait 12\n";

void drawScene(benchmark::State& state, const char* script) {
  GameScene game(script);
  vel::Image frame(768, 1024);
  for (auto _ : state) {
    game.drawWhole(frame);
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

void BM_Scene_Title(benchmark::State& state) { drawScene(state, kTitle); }
void BM_Scene_Title_Pixman(benchmark::State& state) { drawSceneThroughPixman(state, kTitle); }
void BM_Scene_Selection(benchmark::State& state) { drawScene(state, kSelection); }
void BM_Scene_Selection_Pixman(benchmark::State& state) { drawSceneThroughPixman(state, kSelection); }
BENCHMARK(BM_Scene_Title)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene_Title_Pixman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene_Selection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene_Selection_Pixman)->Unit(benchmark::kMillisecond);

}  // namespace
