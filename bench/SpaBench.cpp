// The spa scene's pixel work on the real scene and the generated pictures, each beside pixman
// doing the same pixels: one brush stamp into the overlay at the game's scale (goal 30 µs), one
// overlay refill from the backdrop and the girl (goal 2 ms), and the heaviest spa frame, with the
// overlay half scrubbed, the dirt, the drops, the steam, the shelf and the open menu showing
// (goal 2 ms on one core, no slower than pixman).
#include <benchmark/benchmark.h>

#include <vector>

#include "GameScene.h"
#include "OneGame.h"
#include "PixmanReplay.h"
#if defined(VELMORA_BENCH_QT)
#include "QtReplay.h"
#endif
#include "core/Director.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Menu.h"
#include "scene/ParticleSystem.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "spa/Spa_Girl.h"

namespace {

using vel::AffineTransform;

// One headless game with the spa running, shared by every benchmark.
struct SpaRun {
  bench::GameScene game{""};
  vel::HeadlessHost* host = &game.host();
  Spa_Girl* spa = nullptr;
  bool heavy = false;
  float scale = 1;

  explicit SpaRun(float pixelScale) : game("", pixelScale), scale(pixelScale) {
    vel::Director::getInstance()->replaceScene(Spa_Girl::createScene());
    host->step();
    spa = host->layer<Spa_Girl>();
  }

  // Scrubs half the face with the first scrubber and leaves the shelf on page 0.
  void scrubHalf() {
    host->down(201, 96);
    host->step();
    for (int i = 0; i <= 12; ++i) {
      host->move(40.f + 25.f * float(i), 450.f + 20.f * float(i % 3));
      host->step();
    }
    host->up(340, 470);
    host->step();
  }

  // The steamer held over the face until its plume has risen: the steam is all that moves.
  bool steaming = false;
  void steamOnly() {
    if (steaming) return;
    steaming = true;
    spa->steamer->setPosition(384, 400);
    host->advance(2.5f);
  }

  // Every layer at once: the mask half scrubbed, dirt and drops showing, the steamer with its
  // steam over the face, the settings fanned out and the next button in.
  // Benchmark functions run more than once; the scene is set up the first time only (a second
  // settings tap would fold the menu away again).
  void heaviest() {
    if (heavy) return;
    heavy = true;
    scrubHalf();
    host->advance(1.3f);
    for (int i = 1; i <= 10; ++i) spa->drop[i]->setOpacity(255);
    spa->dirty_face->setOpacity(200);
    spa->steamer->setPosition(384, 400);
    spa->next_btn->setPosition(700, 800);
    host->tap(82, 800);
    host->advance(1.5f);
  }
};

SpaRun& run(float scale = 1) { return bench::oneGame<SpaRun>(scale); }

void BM_SpaStamp(benchmark::State& state) {
  SpaRun& r = run();
  r.spa->clearTexture();
  int i = 0;
  for (auto _ : state) {
    // Along a stroke over the face, one stamp each: every move the first of its stroke.
    r.spa->stroke_open = false;
    r.spa->drawTexture({220.f + float(i % 16) * 22.f, 380.f + float((i / 16) % 8) * 40.f});
    ++i;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpaStamp)->Unit(benchmark::kMicrosecond);

// One fast move across the whole face: the brush rubs the way from the last stamp to the new
// place, a stamp every quarter of its size.
void BM_SpaStroke(benchmark::State& state) {
  SpaRun& r = run();
  r.spa->clearTexture();
  int i = 0;
  for (auto _ : state) {
    r.spa->stroke_open = true;
    r.spa->brush->setPosition(i % 2 ? 560.f : 200.f, 360.f);
    r.spa->drawTexture({i % 2 ? 200.f : 560.f, 720.f});
    ++i;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpaStroke)->Unit(benchmark::kMicrosecond);

void BM_SpaRefill(benchmark::State& state) {
  SpaRun& r = run();
  for (auto _ : state) {
    r.spa->clearTexture();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpaRefill)->Unit(benchmark::kMillisecond);

// The spa left alone with the steamer over the face: only the steam moves. Drawn where it
// changed, as the scene manager draws a frame, and drawn whole for comparison.
void BM_IdleFrame_SpaSteam(benchmark::State& state) {
  SpaRun& r = run();
  r.steamOnly();
  vel::Director* director = vel::Director::getInstance();
  director->setDamageTracking(true);
  director->render();
  size_t damaged = 0;
  for (auto _ : state) {
    r.host->step();
    benchmark::DoNotOptimize(director->render().pixels.data());
    for (const vel::PixelBox& b : director->lastDamage()) damaged += size_t(b.area());
  }
  state.counters["damaged_pixels"] = benchmark::Counter(double(damaged), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleFrame_SpaSteam)->Unit(benchmark::kMicrosecond);

void BM_FullFrame_SpaSteam(benchmark::State& state) {
  SpaRun& r = run();
  r.steamOnly();
  vel::Director* director = vel::Director::getInstance();
  director->setDamageTracking(false);
  director->render();
  for (auto _ : state) {
    r.host->step();
    benchmark::DoNotOptimize(director->render().pixels.data());
  }
  director->setDamageTracking(true);
}
BENCHMARK(BM_FullFrame_SpaSteam)->Unit(benchmark::kMicrosecond);

void drawSpa(benchmark::State& state, float scale) {
  SpaRun& r = run(scale);
  r.heaviest();
  // Drawn whole: frame after frame of the same scene would otherwise draw nothing anew.
  vel::Director::getInstance()->setDamageTracking(false);
  vel::Director::getInstance()->render();  // the frame's picture made once, before the timing
  for (auto _ : state) {
    benchmark::DoNotOptimize(vel::Director::getInstance()->render().pixels.data());
    benchmark::ClobberMemory();
  }
  vel::Director::getInstance()->setDamageTracking(true);
  bench::countPictureBytes(state);
}
void BM_Scene_Spa(benchmark::State& state) { drawSpa(state, 1); }
BENCHMARK(BM_Scene_Spa)->Unit(benchmark::kMillisecond);

// ---- pixman: the draw lists our renderer records for the same work ----

using bench::PixmanReplay;
using bench::recordDraws;

// The stamps along the stroke, as the brush is placed for BM_SpaStamp, into a copy of the overlay.
void BM_SpaStamp_Pixman(benchmark::State& state) {
  SpaRun& r = run();
  r.spa->clearTexture();
  std::vector<vel::DrawCommand> stamps;
  vel::Image& overlay = r.spa->overlay->getImage();
  for (int i = 0; i < 128; ++i) {
    const vel::Vec2 place(220.f + float(i % 16) * 22.f, 380.f + float((i / 16) % 8) * 40.f);
    r.spa->stroke_open = false;
    for (const vel::DrawCommand& c : recordDraws(overlay, [&] { r.spa->drawTexture(place); }))
      stamps.push_back(c);
  }
  PixmanReplay replay(stamps);
  replay.draw();
  size_t i = 0;
  for (auto _ : state) {
    replay.drawOne(i++ % replay.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpaStamp_Pixman)->Unit(benchmark::kMicrosecond);

void BM_SpaRefill_Pixman(benchmark::State& state) {
  SpaRun& r = run();
  PixmanReplay replay(recordDraws(r.spa->overlay->getImage(), [&] { r.spa->clearTexture(); }));
  for (auto _ : state) {
    replay.draw();
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = double(replay.size());
}
BENCHMARK(BM_SpaRefill_Pixman)->Unit(benchmark::kMillisecond);

void drawSpaThroughPixman(benchmark::State& state, float scale) {
  SpaRun& r = run(scale);
  r.heaviest();
  PixmanReplay replay(bench::recordFrame(scale), int(768 * scale), int(1024 * scale), {0, 0, 0, 255}, scale);
  for (auto _ : state) {
    replay.draw();
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = double(replay.size());
}
void BM_Scene_Spa_Pixman(benchmark::State& state) { drawSpaThroughPixman(state, 1); }
BENCHMARK(BM_Scene_Spa_Pixman)->Unit(benchmark::kMillisecond);

// The same frame on a screen of two pixels a point, drawn with the 2x pictures.
void BM_Scene_Spa_2x(benchmark::State& state) { drawSpa(state, 2); }
BENCHMARK(BM_Scene_Spa_2x)->Unit(benchmark::kMillisecond);
void BM_Scene_Spa_2x_Pixman(benchmark::State& state) { drawSpaThroughPixman(state, 2); }
BENCHMARK(BM_Scene_Spa_2x_Pixman)->Unit(benchmark::kMillisecond);

#if defined(VELMORA_BENCH_QT)
void BM_Scene_Spa_Qt(benchmark::State& state) {
  SpaRun& r = run();
  r.heaviest();
  bench::QtReplay replay(bench::recordFrame());
  for (auto _ : state) {
    replay.draw();
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = double(replay.size());
  vel::Director::getInstance()->setDamageTracking(false);
  state.counters["pixels_off_pct"] = replay.percentOff(vel::Director::getInstance()->render());
  vel::Director::getInstance()->setDamageTracking(true);
}
BENCHMARK(BM_Scene_Spa_Qt)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
