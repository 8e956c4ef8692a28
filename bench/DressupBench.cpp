// The dress-up scene's heaviest frame and the photo, on the real scene over the generated pack.
// Goals: the frame (figure, full outfit, the made-up face, a wardrobe column scrolling, a burst of
// sparkles) in 2 ms on one core and no slower than pixman doing the same pixel work; the photo
// (drawn into a picture, PNG-encoded and written) in 40 ms, beside libpng at its default settings.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "HeadlessHost.h"
#include "PixmanPicture.h"
#include "app/Globals.h"
#include "base/Ref.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/View.h"
#include "dressup/DressupView.h"
#include "grid/GridView.h"
#include "native/NativeImageCodec.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/ParticleSystem.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "services/Services.h"

namespace {

using vel::AffineTransform;
using vel::Image;

class DressupApp : public vel::Application {
 public:
  bool applicationDidFinishLaunching() override {
    auto* director = vel::Director::getInstance();
    director->getView()->setDesignResolutionSize(768.0f, 1024.0f, vel::ResolutionPolicy::ShowAll);
    director->runWithScene(DressupView::createScene());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

// The scene dressed in everything, a made-up face, the bangles' column on screen and being dragged,
// and the sparkles of the last choice at their fullest; time then stands still.
struct DressedScene {
  std::unique_ptr<vel::HeadlessHost> host;
  DressupView* view = nullptr;

  DressedScene() {
    for (int* v : {&N_eyebrow, &N_eyeshadow, &N_maskara, &N_lips, &N_blusher, &N_eyeball, &N_earring,
                   &N_bindi, &N_nath, &N_neckless, &N_zoomer})
      *v = 4;
    vel::HeadlessConfig config;
    config.assetDir = VELMORA_ASSET_DIR;
    config.writableDir =
        (std::filesystem::temp_directory_path() / ("velmora-bench-dressup-" + std::to_string(::getpid())))
            .string() +
        "/";
    host = std::make_unique<vel::HeadlessHost>(config);
    host->launch(std::make_unique<DressupApp>());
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
    std::error_code ec;
    std::filesystem::remove_all(host->config().writableDir, ec);
  }
  void tap(vel::Vec2 p) { host->tap(p.x, p.y); }
  int particles() const {
    int n = 0;
    for (vel::Node* child : view->getChildren())
      if (auto* p = dynamic_cast<vel::ParticleSystem*>(child)) n += p->getParticleCount();
    return n;
  }
};

DressedScene& dressed() {
  static DressedScene scene;
  return scene;
}

void BM_DressupFrame(benchmark::State& state) {
  DressedScene& s = dressed();
  vel::Director* director = vel::Director::getInstance();
  GridView* column = s.view->grid[4];
  const float y0 = column->getContentOffset().y;
  int i = 0;
  for (auto _ : state) {
    // The column keeps scrolling by a point a frame, back and forth.
    column->setContentOffset({0, y0 + float(i++ % 40)});
    const Image& frame = director->render();
    benchmark::DoNotOptimize(frame.pixels.data());
    benchmark::ClobberMemory();
  }
  state.counters["particles"] = double(s.particles());
}
BENCHMARK(BM_DressupFrame)->Unit(benchmark::kMillisecond);

// ---- pixman reference: the same pictures at the same places, levels, clips and blends ----

struct Draw {
  const Image* image;
  AffineTransform quadToWorld;
  uint8_t opacity;
  vel::Color3B tint;
  bool additive;
  vel::Rect clip;  // world space; empty: none
};

// The frame's draws in the scene's own order, as the renderer is handed them.
void collect(vel::Node* node, const AffineTransform& parentToWorld, vel::Rect clip, std::vector<Draw>& out) {
  if (!node->isVisible()) return;
  const AffineTransform toWorld = parentToWorld * node->getNodeToParentTransform();
  if (auto* scroll = dynamic_cast<vel::ScrollView*>(node)) clip = scroll->getViewRect();
  auto self = [&] {
    if (auto* sprite = dynamic_cast<vel::Sprite*>(node)) {
      vel::Texture* t = sprite->getTexture();
      if (!t || t->image().empty()) return;
      AffineTransform q = toWorld * sprite->quadToNodeTransform();
      const int k = vel::Sprite::shrinkLevel(q);  // the frame's pixels are world points here
      const Image& level = t->level(k);
      q = q * AffineTransform::scale(float(t->width()) / float(level.width),
                                     float(t->height()) / float(level.height));
      out.push_back({&level, q, sprite->getOpacity(), sprite->getColor(), false, clip});
    } else if (auto* ps = dynamic_cast<vel::ParticleSystem*>(node)) {
      vel::Texture* t = ps->getTexture();
      if (!t) return;
      const float tw = float(t->width()), th = float(t->height());
      for (const auto& p : ps->particles()) {
        if (!(p.size > 0.f)) continue;
        const vel::Vec2 at = p.pos + p.startPos - ps->getPosition();
        const float r = -p.rotation * float(M_PI) / 180.f, cs = std::cos(r), sn = std::sin(r);
        const AffineTransform q = toWorld * AffineTransform::translation(at.x, at.y) *
                                  AffineTransform{cs, sn, -sn, cs, 0, 0} *
                                  AffineTransform::scale(p.size / tw, p.size / th) *
                                  AffineTransform::translation(-tw / 2.f, -th / 2.f);
        auto c = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
        out.push_back({&t->image(), q, c(p.color.a), {c(p.color.r), c(p.color.g), c(p.color.b)}, true, clip});
      }
    }
  };
  bool drewSelf = false;
  for (vel::Node* child : node->getChildren()) {
    if (!drewSelf && child->getLocalZOrder() >= 0) {
      self();
      drewSelf = true;
    }
    collect(child, toWorld, clip, out);
  }
  if (!drewSelf) self();
}

void BM_DressupFrame_Pixman(benchmark::State& state) {
  dressed();
  std::vector<Draw> draws;
  collect(vel::Director::getInstance()->getRunningScene(), AffineTransform::identity(), vel::Rect(), draws);
  // Premultiplied once up front, one pixman picture per distinct image.
  std::vector<std::pair<const Image*, bench::PixmanPicture>> pictures;
  auto pictureOf = [&](const Image* img) -> pixman_image_t* {
    for (auto& [key, p] : pictures)
      if (key == img) return p.image;
    pictures.emplace_back(img, bench::premultiplied(*img));
    pixman_image_set_filter(pictures.back().second.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    return pictures.back().second.image;
  };
  const AffineTransform worldToPixels = vel::Renderer::worldToPixelsFor(768, 1024, 768, 1024);
  struct Prepared {
    pixman_image_t* src;
    pixman_image_t* mask;
    pixman_transform transform;
    int x, y, w, h;
    bool additive;
  };
  std::vector<Prepared> jobs;
  for (const Draw& d : draws) {
    const Image& img = *d.image;
    // Texel (x right, y down) -> quad (y up) -> world -> frame pixels.
    const AffineTransform flip{1, 0, 0, -1, 0, float(img.height)};
    const AffineTransform toPixels = worldToPixels * d.quadToWorld * flip;
    const AffineTransform back = toPixels.inverse();
    pixman_f_transform f;
    f.m[0][0] = back.a, f.m[0][1] = back.c, f.m[0][2] = back.tx;
    f.m[1][0] = back.b, f.m[1][1] = back.d, f.m[1][2] = back.ty;
    f.m[2][0] = 0, f.m[2][1] = 0, f.m[2][2] = 1;
    Prepared job{};
    if (!pixman_transform_from_pixman_f_transform(&job.transform, &f)) continue;
    job.src = pictureOf(d.image);
    // Where the picture lands, cut to the frame and the clip.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (vel::Vec2 c : {vel::Vec2(0, 0), vel::Vec2(float(img.width), 0), vel::Vec2(0, float(img.height)),
                        vel::Vec2(float(img.width), float(img.height))}) {
      const vel::Vec2 p = toPixels.apply(c);
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (d.clip.size.width > 0) {
      x0 = std::max(x0, d.clip.getMinX()), x1 = std::min(x1, d.clip.getMaxX());
      y0 = std::max(y0, 1024 - d.clip.getMaxY()), y1 = std::min(y1, 1024 - d.clip.getMinY());
    }
    job.x = std::max(0, int(std::floor(x0))), job.y = std::max(0, int(std::floor(y0)));
    job.w = std::min(768, int(std::ceil(x1))) - job.x, job.h = std::min(1024, int(std::ceil(y1))) - job.y;
    if (job.w <= 0 || job.h <= 0) continue;
    job.additive = d.additive;
    const bool tinted = d.opacity != 255 || d.tint.r != 255 || d.tint.g != 255 || d.tint.b != 255;
    if (tinted) {
      auto ch = [&](uint8_t v) { return uint16_t(v * d.opacity / 255 * 257); };
      const pixman_color_t c{ch(d.tint.r), ch(d.tint.g), ch(d.tint.b), uint16_t(d.opacity * 257)};
      job.mask = pixman_image_create_solid_fill(&c);
      pixman_image_set_component_alpha(job.mask, 1);
    }
    jobs.push_back(job);
  }
  std::vector<uint32_t> framePixels(768 * 1024);
  pixman_image_t* frame = pixman_image_create_bits(PIXMAN_a8b8g8r8, 768, 1024, framePixels.data(), 768 * 4);
  for (auto _ : state) {
    std::fill(framePixels.begin(), framePixels.end(), 0xff000000u);
    for (const Prepared& j : jobs) {
      pixman_image_set_transform(j.src, &j.transform);
      pixman_image_composite32(j.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, j.src, j.mask, frame, j.x, j.y, 0,
                               0, j.x, j.y, j.w, j.h);
    }
    benchmark::DoNotOptimize(framePixels.data());
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = double(jobs.size());
  // The same picture as the renderer's, up to rounding: the share of pixels off by more than 8.
  const Image& ours = vel::Director::getInstance()->render();
  size_t off = 0;
  for (size_t i = 0; i < framePixels.size(); ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(&framePixels[i]);
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(p[c]) - int(ours.pixels[i * 4 + size_t(c)])) > 8) {
        ++off;
        break;
      }
  }
  state.counters["pixels_off_pct"] = 100.0 * double(off) / double(framePixels.size());
  pixman_image_unref(frame);
  for (Prepared& j : jobs)
    if (j.mask) pixman_image_unref(j.mask);
  for (auto& [key, p] : pictures) pixman_image_unref(p.image);
}
BENCHMARK(BM_DressupFrame_Pixman)->Unit(benchmark::kMillisecond);

// ---- the photo: the scene drawn into a picture of the window's size, encoded and written ----

void BM_PhotoCaptureAndSave(benchmark::State& state) {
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
BENCHMARK(BM_PhotoCaptureAndSave)->Unit(benchmark::kMillisecond);

// libpng at its default settings (compression, filters) encoding the same photo to a file.
void BM_PhotoEncode_LibpngDefaults(benchmark::State& state) {
  DressedScene& s = dressed();
  vel::RenderTexture* target = vel::RenderTexture::create(768, 1024);
  target->retain();
  s.view->frame->setVisible(true);
  target->begin();
  target->drawNode(s.view);
  target->end();
  s.view->frame->setVisible(false);
  const Image& photo = target->getImage();
  const std::string path = vel::Services::get().files->writablePath() + "libpng-defaults.png";
  long bytes = 0;
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!f || !png || !info || setjmp(png_jmpbuf(png))) {
      state.SkipWithError("libpng failed");
      break;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, 768, 1024, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < 1024; ++y)
      png_write_row(png, const_cast<png_bytep>(photo.pixels.data() + size_t(y) * 768 * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fflush(f);
    ::fsync(::fileno(f));
    bytes = std::ftell(f);
    std::fclose(f);
  }
  state.counters["png_bytes"] = double(bytes);
  target->release();
}
BENCHMARK(BM_PhotoEncode_LibpngDefaults)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
