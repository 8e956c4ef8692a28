// The dress-up scene's heaviest frame (BM_Scene_Dressup) and the photo (BM_Scene_Photo: capture,
// encode and write), on the real scene over the generated pack.
// Goals: the frame (figure, full outfit, the made-up face, a wardrobe column scrolling, a burst of
// sparkles) in 2 ms on one core and no slower than pixman doing the same pixel work; the photo
// (drawn into a picture, PNG-encoded and written) in 40 ms, beside libpng at its default settings.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "GameScene.h"
#include "OneGame.h"
#include "PixmanReplay.h"
#if defined(VELMORA_BENCH_QT)
#include "QtReplay.h"
#endif
#include "base/Ref.h"
#include "core/Director.h"
#include "dressup/DressupView.h"
#include "grid/GridView.h"
#include "native/NativeImageCodec.h"
#include "scene/ParticleSystem.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "services/Services.h"
#include "state/Globals.h"

namespace {

using vel::AffineTransform;
using vel::Image;

// The scene dressed in everything, a made-up face, the bangles' column on screen and being dragged,
// and the sparkles of the last choice at their fullest; time then stands still.
struct DressedScene {
  // Its writable folder exists from the start: the references write their file there before the
  // game has saved anything.
  bench::GameScene game{""};
  vel::HeadlessHost* host = &game.host();
  DressupView* view = nullptr;
  float scale = 1;

  explicit DressedScene(float pixelScale) : game("", pixelScale), scale(pixelScale) {
    for (int* v : {&N_eyebrow, &N_eyeshadow, &N_maskara, &N_lips, &N_blusher, &N_eyeball, &N_earring,
                   &N_bindi, &N_nath, &N_neckless, &N_zoomer})
      *v = 4;
    vel::Director::getInstance()->replaceScene(DressupView::createScene());
    host->step();
    view = host->layer<DressupView>();
    host->advance(2.6f);  // buttons in, eyes open
    for (int k = 1; k <= 8; ++k) {
      tap(view->panel_btn[k]->getPosition());
      host->advance(1.1f);
      const GridView* g = view->grid[k];
      const float top = g->getPositionY() + g->getContentOffset().y + g->getContainerSize().height;
      tap({g->getPositionX() + 40, top - 150.f * (float(k % 3) + 0.5f)});
    }
    tap(view->panel_btn[1]->getPosition());  // the saree over the dress
    host->advance(1.1f);
    tap({710, 586});
    host->advance(0.3f);
    // Bangles: two bursts at the wrists, and the column mid-drag.
    tap(view->panel_btn[4]->getPosition());
    host->advance(1.1f);
    tap({710, 736});
    host->down(710, 500);
    host->step();
    for (int i = 1; i <= 6; ++i) {
      host->move(710, 500 + 20.f * float(i));
      host->step();
    }
    host->advance(0.25f);  // the sparkles at their fullest
  }
  ~DressedScene() {
    host->up(710, 620);
    host->step();
  }
  void tap(vel::Vec2 p) { host->tap(p.x, p.y); }
  int particles() const {
    int n = 0;
    for (vel::Node* child : view->getChildren())
      if (auto* p = dynamic_cast<vel::ParticleSystem*>(child)) n += p->getParticleCount();
    return n;
  }
};

DressedScene& dressed(float scale = 1) { return bench::oneGame<DressedScene>(scale); }

void drawDressup(benchmark::State& state, float scale) {
  DressedScene& s = dressed(scale);
  vel::Director* director = vel::Director::getInstance();
  GridView* column = s.view->grid[4];
  const float y0 = column->getContentOffset().y;
  int i = 0;
  // Drawn whole, as the reference is (the scene manager would redraw only what the scroll moved).
  director->setDamageTracking(false);
  // Once through the scroll before the timing: the frame's picture and the shrunk levels made.
  for (int k = 0; k < 40; ++k) {
    column->setContentOffset({0, y0 + float(k)});
    director->render();
  }
  for (auto _ : state) {
    // The column keeps scrolling by a point a frame, back and forth.
    column->setContentOffset({0, y0 + float(i++ % 40)});
    const Image& frame = director->render();
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
  director->setDamageTracking(true);
  state.counters["particles"] = double(s.particles());
  bench::countPictureBytes(state);
}
void BM_Scene_Dressup(benchmark::State& state) { drawDressup(state, 1); }
BENCHMARK(BM_Scene_Dressup)->Unit(benchmark::kMillisecond);

// ---- pixman reference: the draw list our renderer records for the same frame ----

void drawDressupThroughPixman(benchmark::State& state, float scale) {
  dressed(scale);
  const int w = int(768 * scale), h = int(1024 * scale);
  bench::PixmanReplay replay(bench::recordFrame(scale), w, h, {0, 0, 0, 255}, scale);
  for (auto _ : state) {
    replay.draw();
    benchmark::DoNotOptimize(replay.pixels());
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = double(replay.size());
  // The same picture as the renderer's, up to pixman's rounding: the share of pixels off by more
  // than 8.
  const Image& ours = vel::Director::getInstance()->render();
  size_t off = 0;
  for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(&replay.pixels()[i]);
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(p[c]) - int(ours.pixels[i * 4 + size_t(c)])) > 8) {
        ++off;
        break;
      }
  }
  state.counters["pixels_off_pct"] = 100.0 * double(off) / (double(w) * h);
}
void BM_Scene_Dressup_Pixman(benchmark::State& state) { drawDressupThroughPixman(state, 1); }
BENCHMARK(BM_Scene_Dressup_Pixman)->Unit(benchmark::kMillisecond);

#if defined(VELMORA_BENCH_QT)
void BM_Scene_Dressup_Qt(benchmark::State& state) {
  dressed();
  bench::QtReplay replay(bench::recordFrame());
  for (auto _ : state) {
    replay.draw();
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = double(replay.size());
  state.counters["pixels_off_pct"] = replay.percentOff(vel::Director::getInstance()->render());
}
BENCHMARK(BM_Scene_Dressup_Qt)->Unit(benchmark::kMillisecond);
#endif

// ---- the photo: the scene drawn into a picture of the window's size, encoded and written ----

void BM_Scene_Photo(benchmark::State& state) {
  DressedScene& s = dressed();
  vel::FileService& files = *vel::Services::get().files;
  vel::ImageCodec& codec = *vel::Services::get().images;
  size_t bytes = 0;
  for (auto _ : state) {
    vel::RenderTexture* target = vel::RenderTexture::create(768, 1024);
    s.view->frame->setVisible(true);
    target->begin();
    target->drawNode(s.view);
    target->end();
    s.view->frame->setVisible(false);
    std::optional<vel::Bytes> png = codec.encodePng(target->getImage());
    if (!png || !files.writeFileAtomic(files.writablePath() + "screenshot1.png", *png)) {
      state.SkipWithError("could not write the photo");
      break;
    }
    bytes = png->size();
    vel::AutoreleasePool::getInstance().clear();
  }
  state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_Scene_Photo)->Unit(benchmark::kMillisecond);

// libpng at its default settings (compression, filters) writing 768 x 1024 RGBA to a file,
// flushed to disk as the game's photo is; false when it cannot.
bool writeWithLibpngDefaults(const uint8_t* rgba, const std::string& path, long& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (!f || !png || !info || setjmp(png_jmpbuf(png))) {
    if (f) std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, 768, 1024, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < 1024; ++y) png_write_row(png, const_cast<png_bytep>(rgba + size_t(y) * 768 * 4));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fflush(f);
  ::fsync(::fileno(f));
  bytes = std::ftell(f);
  std::fclose(f);
  return true;
}

// libpng at its default settings encoding the same photo to a file.
void BM_PhotoEncode_LibpngDefaults(benchmark::State& state) {
  DressedScene& s = dressed();
  vel::RefPtr<vel::RenderTexture> target = vel::RenderTexture::create(768, 1024);
  s.view->frame->setVisible(true);
  target->begin();
  target->drawNode(s.view);
  target->end();
  s.view->frame->setVisible(false);
  const Image& photo = target->getImage();
  const std::string path = vel::Services::get().files->writablePath() + "libpng-defaults.png";
  long bytes = 0;
  for (auto _ : state) {
    if (!writeWithLibpngDefaults(photo.pixels.data(), path, bytes)) {
      state.SkipWithError("libpng failed");
      break;
    }
  }
  state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_PhotoEncode_LibpngDefaults)->Unit(benchmark::kMillisecond);

// The reference for the whole photo: pixman drawing the same capture (the scene with its frame,
// into a clear picture), libpng at its default settings writing it.
void BM_Scene_Photo_Pixman(benchmark::State& state) {
  DressedScene& s = dressed();
  // What BM_Scene_Photo draws into its picture, recorded.
  vel::RenderTexture* capture = vel::RenderTexture::create(768, 1024);
  s.view->frame->setVisible(true);
  const std::vector<vel::DrawCommand> draws = bench::recordDraws(capture->getImage(), [&] {
    capture->begin();
    capture->drawNode(s.view);
    capture->end();
  });
  s.view->frame->setVisible(false);
  bench::PixmanReplay replay(draws, 768, 1024, {0, 0, 0, 0});
  const std::string path = vel::Services::get().files->writablePath() + "pixman-photo.png";
  long bytes = 0;
  for (auto _ : state) {
    replay.draw();
    if (!writeWithLibpngDefaults(reinterpret_cast<const uint8_t*>(replay.pixels()), path, bytes)) {
      state.SkipWithError("libpng failed");
      break;
    }
  }
  state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_Scene_Photo_Pixman)->Unit(benchmark::kMillisecond);

}  // namespace

// The dressed scene on a screen of two pixels a point, drawn with the 2x pictures (after the
// photo's benchmarks, which take the 1x game).
void BM_Scene_Dressup_2x(benchmark::State& state) { drawDressup(state, 2); }
BENCHMARK(BM_Scene_Dressup_2x)->Unit(benchmark::kMillisecond);
void BM_Scene_Dressup_2x_Pixman(benchmark::State& state) { drawDressupThroughPixman(state, 2); }
BENCHMARK(BM_Scene_Dressup_2x_Pixman)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
