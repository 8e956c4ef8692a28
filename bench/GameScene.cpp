/*
 * Runs the game without a window up to a chosen moment, draws its frames, and rebuilds a recorded
 * draw list as pixman calls. GameScene launches the host and then feeds it script commands one by
 * one; drawWhole and drawChanges afterwards render through the shared Director. recordFrame
 * collects the running scene's commands, and PixmanReplay turns them once into sources, masks and
 * destination rectangles, so that draw only composites. A list must be recorded while its scene is
 * running, and its textures must still exist when the replay is built, because the constructor
 * reads their pixels.
 */
#include "GameScene.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Script.h"
#include "app/GameApplication.h"
#include "app/Globals.h"
#include "core/Director.h"
#include "render/FrameDamage.h"
#include "scene/Scene.h"

namespace bench {

using vel::AffineTransform;
using vel::DrawCommand;
using vel::Image;
using vel::Renderer;

namespace {

// The process id in the name keeps two runs at the same time out of each other's files. A folder
// that already exists is accepted.
std::string scratchFolder() {
  const auto dir =
      std::filesystem::temp_directory_path() / ("velmora-bench-writable-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir.string() + "/";
}

}  // namespace

GameScene::GameScene(const std::string& script) {
  // As a new process would start: the shared variables outlive the previous game in this one.
  MUSIC = LEVEL = SNAP = 0;
  clearMakeupChoices();
  _host = std::make_unique<vel::HeadlessHost>(vel::HeadlessConfig{VELMORA_ASSET_DIR, scratchFolder()});
  _host->launch(std::make_unique<GameApplication>());
  play(script);
}

// The path is copied first because the config belongs to the host. The host goes before its
// folder, so nothing it still has open or writes while closing is left behind. Errors land in ec,
// which keeps the destructor from throwing.
GameScene::~GameScene() {
  const std::string writable = _host->config().writableDir;
  _host.reset();
  std::error_code ec;
  std::filesystem::remove_all(writable, ec);
}

// The whole text is parsed before the first command runs, so a malformed script ends the process
// with status 2 without having touched the game.
void GameScene::play(const std::string& text) {
  velmora::Script script;
  if (auto bad = script.append(text, "bench")) {
    std::fprintf(stderr, "velmora-bench: %s\n", bad->describe().c_str());
    std::exit(2);
  }
  vel::HeadlessHost& h = *_host;
  for (const velmora::Command& c : script.commands()) {
    using K = velmora::CommandKind;
    switch (c.kind) {
      case K::Wait:
        h.advance(c.seconds);
        break;
      case K::Tap:
        h.tap(c.x1, c.y1);
        break;
      // Down, Move and Up are each followed by one step, so the game sees every touch event in a
      // frame of its own.
      case K::Down:
        h.down(c.x1, c.y1);
        h.step();
        break;
      case K::Move:
        h.move(c.x1, c.y1);
        h.step();
        break;
      case K::Up:
        h.up(c.x1, c.y1);
        h.step();
        break;
      case K::Drag:
        h.drag(c.x1, c.y1, c.x2, c.y2, c.seconds);
        break;
      case K::Background:
        h.background();
        break;
      case K::Foreground:
        h.foreground();
        break;
      case K::Shot:
        break;
    }
  }
}

// Damage tracking is off for this one render and is left on afterwards, whatever it was before.
// The result is a reference to the Director's picture, not a copy.
const Image& GameScene::drawWhole() {
  vel::Director* d = vel::Director::getInstance();
  d->setDamageTracking(false);
  const Image& frame = d->render();
  d->setDamageTracking(true);
  return frame;
}

const Image& GameScene::drawChanges() { return vel::Director::getInstance()->render(); }

std::vector<DrawCommand> recordFrame() {
  Image frame(768, 1024);
  std::vector<DrawCommand> commands;
  Renderer& r = Renderer::getInstance();
  // The target must be pushed before the visit, since its transform gives the commands their pixel
  // bounds. Recording stops before the target is popped. With no running scene the list comes back
  // empty.
  r.pushTarget(&frame, Renderer::worldToPixelsFor(frame.width, frame.height, 768, 1024));
  r.startRecording(commands);
  if (vel::Scene* s = vel::Director::getInstance()->getRunningScene())
    s->visit(r, AffineTransform::identity());
  r.stopRecording();
  r.popTarget();
  return commands;
}

// ---- pixman ----

namespace {

pixman_color_t premultipliedColour(vel::Color4B c) {
  // Multiplies by alpha with rounding, then widens 8 bits to pixman's 16: 200 at alpha 128 gives
  // 25727 / 255 = 100, then 100 * 257 = 25700. The factor 257 takes 255 to exactly 65535.
  auto ch = [&](uint8_t v) { return uint16_t((uint32_t(v) * c.a + 127) / 255 * 257); };
  return {ch(c.r), ch(c.g), ch(c.b), uint16_t(c.a * 257)};
}

pixman_op_t opFor(vel::BlendFunc blend) {
  using F = vel::BlendFactor;
  if (blend == vel::BlendFunc::additive()) return PIXMAN_OP_ADD;
  // The erasing blend: the destination is kept in proportion to one minus the source's alpha, and
  // the source's colour adds nothing.
  if (blend == vel::BlendFunc{F::Zero, F::OneMinusSrcAlpha}) return PIXMAN_OP_OUT_REVERSE;
  return PIXMAN_OP_OVER;
}

}  // namespace

PixmanReplay::PixmanReplay(const std::vector<DrawCommand>& commands, int width, int height)
    : _frame(size_t(width) * size_t(height)), _width(width), _height(height) {
  // The target draws straight into _frame's memory, so that vector must not be resized while
  // _target lives.
  _target = pixman_image_create_bits(PIXMAN_a8b8g8r8, width, height, _frame.data(), width * 4);
  const AffineTransform worldToPixels = Renderer::worldToPixelsFor(width, height, 768, 1024);
  for (const DrawCommand& c : commands) {
    if (c.bounds.empty()) continue;
    Step step{opFor(c.blend),           nullptr, nullptr, c.bounds.x0, c.bounds.y0, c.bounds.x1 - c.bounds.x0,
              c.bounds.y1 - c.bounds.y0};
    if (!c.texture) {
      const pixman_color_t fill = premultipliedColour(c.fill);
      step.source = pixman_image_create_solid_fill(&fill);
      _owned.push_back(step.source);
    } else {
      Picture& p = _pictures[c.texture];
      const Image& img = *c.texture;
      // Empty pixels mean this texture is met for the first time; later commands with it reuse the
      // premultiplied copy. Map entries don't move when others are added, so pointers into the
      // copy stay valid.
      if (p.pixels.empty()) {
        p.pixels.resize(size_t(img.width) * size_t(img.height));
        auto* bytes = reinterpret_cast<uint8_t*>(p.pixels.data());
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
          const uint32_t a = img.pixels[i + 3];
          for (size_t k = 0; k < 3; ++k) bytes[i + k] = uint8_t((img.pixels[i + k] * a + 127) / 255);
          bytes[i + 3] = uint8_t(a);
        }
      }
      // The picture's own rectangle, drawn through the inverse of quad -> pixels.
      const int sx = int(c.src.origin.x), sy = int(c.src.origin.y);
      const int sw = std::max(1, int(c.src.size.width)), sh = std::max(1, int(c.src.size.height));
      // A window into the shared copy rather than a new one: it starts at the rectangle's first
      // pixel and keeps the full picture's stride. In a picture 100 wide, a rectangle at (10, 2)
      // starts at pixel 210.
      step.source = pixman_image_create_bits(PIXMAN_a8b8g8r8, sw, sh,
                                             p.pixels.data() + size_t(sy) * size_t(img.width) + size_t(sx),
                                             img.width * 4);
      _owned.push_back(step.source);
      const AffineTransform q = worldToPixels * c.quadToWorld;
      // quad (y up, from the rectangle's lower left) -> sub-picture (y down from its top)
      const double det = double(q.a) * q.d - double(q.b) * q.c;
      // A quad squashed to nothing has no inverse and gets no step. Its source is already in
      // _owned, so it is still released.
      if (det == 0) continue;
      const double ia = q.d / det, ib = -q.b / det, ic = -q.c / det, id = q.a / det;
      const double itx = (double(q.c) * q.ty - double(q.d) * q.tx) / det;
      const double ity = (double(q.b) * q.tx - double(q.a) * q.ty) / det;
      // pixman maps destination pixels back to source pixels, hence the inverse, with y flipped
      // against the rectangle's height. Unscaled, with q.d = -1, q.ty = 924 and a height of 100,
      // ity is 924, so pixel row 824 reads source row 0.
      pixman_f_transform f{};
      f.m[0][0] = ia, f.m[0][1] = ic, f.m[0][2] = itx;
      f.m[1][0] = -ib, f.m[1][1] = -id, f.m[1][2] = c.src.size.height - ity;
      f.m[2][2] = 1;
      pixman_transform t;
      pixman_transform_from_pixman_f_transform(&t, &f);
      pixman_image_set_transform(step.source, &t);
      pixman_image_set_filter(step.source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    // Opacity and tint share one mask; plain white at 255 needs none. A tint needs component
    // alpha, so that each channel is scaled by its own mask channel: (255, 128, 0) at full opacity
    // gives 65535, 32896 and 0. Without it only the mask's alpha would count.
    if (c.opacity != 255 || !(c.color == vel::Color3B::white())) {
      const pixman_color_t m = {uint16_t(c.color.r * c.opacity / 255 * 257),
                                uint16_t(c.color.g * c.opacity / 255 * 257),
                                uint16_t(c.color.b * c.opacity / 255 * 257), uint16_t(c.opacity * 257)};
      step.mask = pixman_image_create_solid_fill(&m);
      if (!(c.color == vel::Color3B::white())) pixman_image_set_component_alpha(step.mask, 1);
      _owned.push_back(step.mask);
    }
    _steps.push_back(step);
  }
}

// Each source and mask was put in _owned once when created, so each is released once. _frame
// outlives this body, so the target's memory is still there when it is released.
PixmanReplay::~PixmanReplay() {
  for (pixman_image_t* i : _owned) pixman_image_unref(i);
  for (auto& [img, p] : _pictures)
    if (p.image) pixman_image_unref(p.image);
  pixman_image_unref(_target);
}

void PixmanReplay::draw() {
  const pixman_color_t black = {0, 0, 0, 0xFFFF};
  pixman_image_t* clear = pixman_image_create_solid_fill(&black);
  pixman_image_composite32(PIXMAN_OP_SRC, clear, nullptr, _target, 0, 0, 0, 0, 0, 0, _width, _height);
  pixman_image_unref(clear);
  // Steps run in recorded order, since later ones cover earlier ones. The source origin equals the
  // destination's because the transforms expect frame coordinates: a step at x = 40 must look up
  // 40, not 0.
  for (const Step& s : _steps)
    pixman_image_composite32(s.op, s.source, s.mask, _target, s.x, s.y, 0, 0, s.x, s.y, s.w, s.h);
}

}  // namespace bench
