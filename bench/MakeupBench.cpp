// The makeup table's pixel work on the real scene and the generated pictures, each beside pixman
// doing the same pixels: one brush stamp into the overlay (goal 30 µs), one overlay redraw for a
// category with the rest of the face made up (goal 3 ms), and the heaviest makeup frame: the
// overlay over a made-up face with every jewel on, the lipstick in the hand, its grid scrolling,
// the eyes mid-blink with eyeshadow and mascara on the lids, the hints sparkling and the settings
// fanned out (goal 2 ms on one core, no slower than pixman).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "GameScene.h"
#include "OneGame.h"
#include "PixmanReplay.h"
#if defined(VELMORA_BENCH_QT)
#include "QtReplay.h"
#endif
#include "core/Director.h"
#include "grid/GridView.h"
#include "makeup/MakeUp_Girl.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "state/Globals.h"

namespace {

using vel::AffineTransform;

// One headless game with the makeup table running, shared by every benchmark.
struct MakeupRun {
  bench::GameScene game{""};
  vel::HeadlessHost* host = &game.host();
  MakeUp_Girl* makeup = nullptr;
  bool madeUp = false;
  bool heavy = false;
  float scale = 1;

  explicit MakeupRun(float pixelScale) : game("", pixelScale), scale(pixelScale) {
    vel::Director::getInstance()->replaceScene(MakeUp_Girl::createScene());
    host->step();
    makeup = host->layer<MakeUp_Girl>();
    host->advance(1.6f);
  }

  // Item 3 of every category chosen and the rubbed-on ones rubbed in whole, as a finished face.
  void makeUp() {
    if (madeUp) return;
    madeUp = true;
    for (GridView* grid :
         {makeup->eyeball_grid, makeup->earring_grid, makeup->bindi_grid, makeup->nath_grid,
          makeup->neckless_grid, makeup->zoomer_grid, makeup->eyebrow_grid, makeup->eyeshadow_grid,
          makeup->maskara_grid, makeup->blush_grid, makeup->lips_grid})
      makeup->tableCellTouched(grid, grid->cellAtIndex(2));
    for (auto* items : {&makeup->eyebrow_use, &makeup->eyeshadow_use, &makeup->maskara_use,
                        &makeup->blush_use, &makeup->lips_use})
      for (int n = 1; n <= 8; ++n) (*items)[size_t(n)]->setVisible(n == 3);
  }

  // The heaviest frame: paged to the lipstick, the lipstick held over the lips with its grid in,
  // some rubbed places, the settings open, and the eyes at the closed half of a blink. Benchmark
  // functions run more than once; the scene is set up the first time only.
  void heaviest() {
    if (heavy) return;
    heavy = true;
    makeUp();
    for (int i = 0; i < 4; ++i) {
      host->tap(700, 75);
      host->advance(1.3f);
    }
    host->tap(82, 800);
    host->advance(1.3f);
    host->down(380, 145);
    host->step();
    for (int i = 0; i < 10; ++i) {
      host->move(360.f + 5.f * float(i), 300.f);
      host->step();
    }
    host->advance(1.1f);
    for (int i = 0; i < 200 && makeup->closed_eyes->getScaleX() < 1.f; ++i) host->step();
  }
};

MakeupRun& run(float scale = 1) { return bench::oneGame<MakeupRun>(scale); }

// Where successive touch moves put the brush: a stroke over the face.
vel::Vec2 strokePoint(int i) { return {220.f + float(i % 16) * 22.f, 380.f + float((i / 16) % 8) * 40.f}; }

// The grid's offsets while it scrolls from its top to its end.
std::vector<vel::Vec2> scrollOffsets(const GridView* grid) {
  std::vector<vel::Vec2> offsets;
  const float top = grid->minContainerOffset().y;
  for (int i = 0; i < 16; ++i) offsets.emplace_back(0.f, top - top * float(i) / 15.f);
  return offsets;
}

void BM_MakeupStamp(benchmark::State& state) {
  MakeupRun& r = run();
  r.makeup->clearTexture();
  int i = 0;
  for (auto _ : state) {
    r.makeup->brush->setPosition(strokePoint(i++));
    r.makeup->drawTexture();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MakeupStamp)->Unit(benchmark::kMicrosecond);

void BM_MakeupRedraw(benchmark::State& state) {
  MakeupRun& r = run();
  r.makeUp();
  for (auto _ : state) {
    r.makeup->eyebrwoclear();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MakeupRedraw)->Unit(benchmark::kMillisecond);

void drawMakeup(benchmark::State& state, float scale) {
  MakeupRun& r = run(scale);
  r.heaviest();
  const std::vector<vel::Vec2> offsets = scrollOffsets(r.makeup->lips_grid);
  size_t i = 0;
  // Drawn whole, as the reference is (the scene manager would redraw only what the scroll moved).
  vel::Director::getInstance()->setDamageTracking(false);
  // Once through the scroll before the timing: the frame's picture and the shrunk levels made.
  for (const vel::Vec2& offset : offsets) {
    r.makeup->lips_grid->setContentOffset(offset);
    vel::Director::getInstance()->render();
  }
  for (auto _ : state) {
    r.makeup->lips_grid->setContentOffset(offsets[i++ % offsets.size()]);
    benchmark::DoNotOptimize(vel::Director::getInstance()->render().pixels.data());
    benchmark::ClobberMemory();
  }
  vel::Director::getInstance()->setDamageTracking(true);
  bench::countPictureBytes(state);
}
void BM_Scene_Makeup(benchmark::State& state) { drawMakeup(state, 1); }
BENCHMARK(BM_Scene_Makeup)->Unit(benchmark::kMillisecond);

// ---- pixman: the draw lists our renderer records for the same work ----

using bench::PixmanReplay;
using bench::recordDraws;

// The stamps along the stroke, as the brush is placed for BM_MakeupStamp, into a copy of the overlay.
void BM_MakeupStamp_Pixman(benchmark::State& state) {
  MakeupRun& r = run();
  r.makeup->clearTexture();
  std::vector<vel::DrawCommand> stamps;
  vel::Image& overlay = r.makeup->overlay->getImage();
  for (int i = 0; i < 128; ++i) {
    r.makeup->brush->setPosition(strokePoint(i));
    for (const vel::DrawCommand& c : recordDraws(overlay, [&] { r.makeup->drawTexture(); }))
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
BENCHMARK(BM_MakeupStamp_Pixman)->Unit(benchmark::kMicrosecond);

void BM_MakeupRedraw_Pixman(benchmark::State& state) {
  MakeupRun& r = run();
  r.makeUp();
  PixmanReplay replay(recordDraws(r.makeup->overlay->getImage(), [&] { r.makeup->eyebrwoclear(); }));
  for (auto _ : state) {
    replay.draw();
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = double(replay.size());
}
BENCHMARK(BM_MakeupRedraw_Pixman)->Unit(benchmark::kMillisecond);

void drawMakeupThroughPixman(benchmark::State& state, float scale) {
  MakeupRun& r = run(scale);
  r.heaviest();
  // The draw list of each frame of the scroll, recorded up front.
  std::vector<std::unique_ptr<PixmanReplay>> frames;
  for (const vel::Vec2& offset : scrollOffsets(r.makeup->lips_grid)) {
    r.makeup->lips_grid->setContentOffset(offset);
    frames.push_back(std::make_unique<PixmanReplay>(bench::recordFrame(scale), int(768 * scale),
                                                    int(1024 * scale), vel::Color4B{0, 0, 0, 255}, scale));
  }
  size_t i = 0;
  for (auto _ : state) {
    frames[i++ % frames.size()]->draw();
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = double(frames.front()->size());
}
void BM_Scene_Makeup_Pixman(benchmark::State& state) { drawMakeupThroughPixman(state, 1); }
BENCHMARK(BM_Scene_Makeup_Pixman)->Unit(benchmark::kMillisecond);

// The same frames on a screen of two pixels a point, drawn with the 2x pictures.
void BM_Scene_Makeup_2x(benchmark::State& state) { drawMakeup(state, 2); }
BENCHMARK(BM_Scene_Makeup_2x)->Unit(benchmark::kMillisecond);
void BM_Scene_Makeup_2x_Pixman(benchmark::State& state) { drawMakeupThroughPixman(state, 2); }
BENCHMARK(BM_Scene_Makeup_2x_Pixman)->Unit(benchmark::kMillisecond);

#if defined(VELMORA_BENCH_QT)
void BM_Scene_Makeup_Qt(benchmark::State& state) {
  MakeupRun& r = run();
  r.heaviest();
  std::vector<std::unique_ptr<bench::QtReplay>> frames;
  for (const vel::Vec2& offset : scrollOffsets(r.makeup->lips_grid)) {
    r.makeup->lips_grid->setContentOffset(offset);
    frames.push_back(std::make_unique<bench::QtReplay>(bench::recordFrame()));
  }
  size_t i = 0;
  for (auto _ : state) {
    frames[i++ % frames.size()]->draw();
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = double(frames.front()->size());
  vel::Director::getInstance()->setDamageTracking(false);
  frames.back()->draw();
  state.counters["pixels_off_pct"] = frames.back()->percentOff(vel::Director::getInstance()->render());
  vel::Director::getInstance()->setDamageTracking(true);
}
BENCHMARK(BM_Scene_Makeup_Qt)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
