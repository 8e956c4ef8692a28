// The spa scene's pixel work on the real scene and the generated pictures, each beside pixman
// doing the same pixels: one brush stamp into the overlay at the game's scale (goal 30 µs), one
// overlay refill from the backdrop and the girl (goal 2 ms), and the heaviest spa frame, with the
// overlay half scrubbed, the dirt, the drops, the steam, the shelf and the open menu showing
// (goal 2 ms on one core, no slower than pixman).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <map>
#include <memory>
#include <vector>

#include "HeadlessHost.h"
#include "PixmanPicture.h"
#include "app/GameApplication.h"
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
  std::unique_ptr<vel::HeadlessHost> host;
  Spa_Girl* spa = nullptr;

  SpaRun() {
    vel::HeadlessConfig config;
    config.assetDir = VELMORA_ASSET_DIR;
    config.writableDir = "/tmp/velmora-spa-bench/";
    host = std::make_unique<vel::HeadlessHost>(config);
    host->launch(std::make_unique<GameApplication>());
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

  // Every layer at once: the mask half scrubbed, dirt and drops showing, the steamer with its
  // steam over the face, the settings fanned out and the next button in.
  void heaviest() {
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

SpaRun& run() {
  static SpaRun r;
  return r;
}

void BM_SpaStamp(benchmark::State& state) {
  SpaRun& r = run();
  r.spa->clearTexture();
  int i = 0;
  for (auto _ : state) {
    // Along a stroke over the face, as successive touch moves place the brush.
    r.spa->brush->setPosition(220.f + float(i % 16) * 22.f, 380.f + float((i / 16) % 8) * 40.f);
    r.spa->drawTexture();
    ++i;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpaStamp)->Unit(benchmark::kMicrosecond);

void BM_SpaRefill(benchmark::State& state) {
  SpaRun& r = run();
  for (auto _ : state) {
    r.spa->clearTexture();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpaRefill)->Unit(benchmark::kMillisecond);

void BM_SpaHeaviestFrame(benchmark::State& state) {
  SpaRun& r = run();
  r.heaviest();
  for (auto _ : state) {
    benchmark::DoNotOptimize(vel::Director::getInstance()->render().pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpaHeaviestFrame)->Unit(benchmark::kMillisecond);

// ---- pixman: the same draws, from the same pictures, premultiplied once up front ----

// Each picture premultiplied once, the first time a draw needs it.
pixman_image_t* premultiplied(const vel::Image& img) {
  static std::map<const vel::Image*, bench::PixmanPicture> cache;
  bench::PixmanPicture& p = cache[&img];
  if (!p.image) p = bench::premultiplied(img);
  return p.image;
}

// One draw of a picture: what the renderer is asked to do, taken from the scene itself.
struct Draw {
  const vel::Image* image;
  AffineTransform quadToWorld;
  uint8_t opacity;
  pixman_op_t op;
};

void collect(vel::Node* node, const AffineTransform& parentToWorld, std::vector<Draw>& out) {
  if (!node->isVisible()) return;
  const AffineTransform toWorld = parentToWorld * node->getNodeToParentTransform();
  const auto& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], toWorld, out);
  if (auto* sprite = dynamic_cast<vel::Sprite*>(node); sprite && sprite->getTexture()) {
    const auto blend = sprite->getBlendFunc();
    const pixman_op_t op = blend.src == vel::BlendFactor::Zero ? PIXMAN_OP_OUT_REVERSE : PIXMAN_OP_OVER;
    out.push_back(
        {&sprite->getTexture()->image(), toWorld * sprite->quadToNodeTransform(), sprite->getOpacity(), op});
  } else if (auto* rt = dynamic_cast<vel::RenderTexture*>(node)) {
    out.push_back({&rt->getImage(), toWorld, rt->getOpacity(), PIXMAN_OP_OVER});
  } else if (auto* ps = dynamic_cast<vel::ParticleSystem*>(node); ps && ps->getTexture()) {
    const vel::Image& img = ps->getTexture()->image();
    const float tw = float(img.width), th = float(img.height);
    for (const auto& p : ps->particles()) {
      if (!(p.size > 0.f)) continue;
      const vel::Vec2 at = p.pos + p.startPos - ps->getPosition();
      out.push_back({&img,
                     toWorld * AffineTransform::translation(at.x, at.y) *
                         AffineTransform::scale(p.size / tw, p.size / th) *
                         AffineTransform::translation(-tw / 2.f, -th / 2.f),
                     uint8_t(p.color.a * 255.f), PIXMAN_OP_ADD});
    }
  }
  for (; i < children.size(); ++i) collect(children[i], toWorld, out);
}

// Composites one draw into `frame`, 768 x 1024, pixel y down.
void composite(const Draw& d, pixman_image_t* frame, pixman_image_t* const* masks) {
  pixman_image_t* src = premultiplied(*d.image);
  const float h = float(d.image->height);
  // texel (y down) -> quad (y up) -> world -> frame pixels (y down)
  const AffineTransform texelToPixel =
      AffineTransform{1, 0, 0, -1, 0, 1024} * d.quadToWorld * AffineTransform{1, 0, 0, -1, 0, h};
  const AffineTransform inv = texelToPixel.inverse();
  pixman_transform t;
  pixman_transform_init_identity(&t);
  t.matrix[0][0] = pixman_double_to_fixed(inv.a);
  t.matrix[0][1] = pixman_double_to_fixed(inv.c);
  t.matrix[0][2] = pixman_double_to_fixed(inv.tx);
  t.matrix[1][0] = pixman_double_to_fixed(inv.b);
  t.matrix[1][1] = pixman_double_to_fixed(inv.d);
  t.matrix[1][2] = pixman_double_to_fixed(inv.ty);
  pixman_image_set_transform(src, &t);
  const bool plain = texelToPixel.a == 1 && texelToPixel.d == 1 && texelToPixel.b == 0 && texelToPixel.c == 0;
  pixman_image_set_filter(src, plain ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
  const vel::Rect box = texelToPixel.applyRect(vel::Rect(0, 0, float(d.image->width), h));
  const int x0 = std::max(0, int(box.getMinX()) - 1), y0 = std::max(0, int(box.getMinY()) - 1);
  const int x1 = std::min(768, int(box.getMaxX()) + 2), y1 = std::min(1024, int(box.getMaxY()) + 2);
  if (x1 <= x0 || y1 <= y0) return;
  pixman_image_t* mask = d.opacity == 255 ? nullptr : masks[d.opacity];
  pixman_image_composite32(d.op, src, mask, frame, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
}

struct PixmanTarget {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(768 * 1024);
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8b8g8r8, 768, 1024, pixels.data(), 768 * 4);
  pixman_image_t* masks[256] = {};
  PixmanTarget() {
    for (int a = 0; a < 256; ++a) {
      pixman_color_t c{0, 0, 0, uint16_t(a * 257)};
      masks[a] = pixman_image_create_solid_fill(&c);
    }
  }
  ~PixmanTarget() {
    for (auto* m : masks) pixman_image_unref(m);
    pixman_image_unref(image);
  }
};

void BM_SpaStamp_Pixman(benchmark::State& state) {
  SpaRun& r = run();
  PixmanTarget overlay;
  std::vector<Draw> brush;
  collect(r.spa->brush, r.spa->getNodeToWorldTransform(), brush);
  int i = 0;
  for (auto _ : state) {
    Draw d = brush.front();
    d.quadToWorld = AffineTransform::translation(220.f + float(i % 16) * 22.f - 72,
                                                 380.f + float((i / 16) % 8) * 40.f - 72) *
                    AffineTransform::scale(3, 3);
    composite(d, overlay.image, overlay.masks);
    ++i;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpaStamp_Pixman)->Unit(benchmark::kMicrosecond);

void BM_SpaRefill_Pixman(benchmark::State& state) {
  SpaRun& r = run();
  PixmanTarget overlay;
  std::vector<Draw> layers;
  collect(r.spa->background, r.spa->getNodeToWorldTransform(), layers);
  collect(r.spa->girl, r.spa->getNodeToWorldTransform(), layers);
  pixman_color_t black{0, 0, 0, 0xffff};
  pixman_image_t* fill = pixman_image_create_solid_fill(&black);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, fill, nullptr, overlay.image, 0, 0, 0, 0, 0, 0, 768, 1024);
    for (const Draw& d : layers) composite(d, overlay.image, overlay.masks);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(fill);
}
BENCHMARK(BM_SpaRefill_Pixman)->Unit(benchmark::kMillisecond);

void BM_SpaHeaviestFrame_Pixman(benchmark::State& state) {
  SpaRun& r = run();
  r.heaviest();
  PixmanTarget frame;
  std::vector<Draw> draws;
  collect(vel::Director::getInstance()->getRunningScene(), AffineTransform::identity(), draws);
  pixman_color_t black{0, 0, 0, 0xffff};
  pixman_image_t* fill = pixman_image_create_solid_fill(&black);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, fill, nullptr, frame.image, 0, 0, 0, 0, 0, 0, 768, 1024);
    for (const Draw& d : draws) composite(d, frame.image, frame.masks);
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = double(draws.size());
  pixman_image_unref(fill);
}
BENCHMARK(BM_SpaHeaviestFrame_Pixman)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
