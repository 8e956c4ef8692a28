/*
 * Turns the renderer's draw commands into ready-made pixman composites. Recording points the
 * renderer at a target, runs the drawing and hands back the list. The replay's constructor then
 * does all the preparation, building sources, inverse transforms and masks, so that drawing only
 * walks the finished steps in order. Premultiplied pixels sit in a cache shared between replays,
 * and the picture sources point straight into it.
 */
#include "PixmanReplay.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/Director.h"
#include "scene/Scene.h"

namespace bench {

using vel::AffineTransform;
using vel::DrawCommand;
using vel::Image;
using vel::Renderer;

std::vector<DrawCommand> recordDraws(Image& target, const std::function<void()>& draw) {
  std::vector<DrawCommand> commands;
  Renderer& r = Renderer::getInstance();
  r.pushTarget(&target, Renderer::worldToPixelsFor(target.width, target.height, float(target.width),
                                                   float(target.height)));
  r.startRecording(commands);
  draw();
  r.stopRecording();
  r.popTarget();
  return commands;
}

std::vector<DrawCommand> recordFrame(float scale) {
  Image frame(int(768 * scale), int(1024 * scale));
  std::vector<DrawCommand> commands;
  Renderer& r = Renderer::getInstance();
  // The world stays 768 x 1024 points whatever the scale: at scale 2 the picture is 1536 x 2048
  // pixels, two to a point.
  r.pushTarget(&frame, Renderer::worldToPixelsFor(frame.width, frame.height, 768, 1024));
  r.startRecording(commands);
  // With no running scene the list comes back empty.
  if (vel::Scene* s = vel::Director::getInstance()->getRunningScene())
    s->visit(r, AffineTransform::identity());
  r.stopRecording();
  r.popTarget();
  return commands;
}

namespace {

// pixman takes 16-bit premultiplied channels. Each is rounded to 8 bits first, then widened by 257
// so that 255 becomes 65535: 128 at alpha 128 gives 16511 / 255 = 64, then 16448.
pixman_color_t premultipliedColour(vel::Color4B c) {
  auto ch = [&](uint8_t v) { return uint16_t((uint32_t(v) * c.a + 127) / 255 * 257); };
  return {ch(c.r), ch(c.g), ch(c.b), uint16_t(c.a * 257)};
}

pixman_op_t opFor(vel::BlendFunc blend) {
  using F = vel::BlendFactor;
  if (blend == vel::BlendFunc::additive()) return PIXMAN_OP_ADD;
  // Keeps the destination times one minus the source's alpha, so the source's colour never shows.
  // Blends not matched here or above fall through to plain OVER.
  if (blend == vel::BlendFunc{F::Zero, F::OneMinusSrcAlpha}) return PIXMAN_OP_OUT_REVERSE;
  return PIXMAN_OP_OVER;
}

// Each picture premultiplied once for the run, for as long as its content stays the same.
const std::vector<uint32_t>& premultiplied(const Image& img) {
  // Keyed by address and stamp, so changed content gets a fresh entry while the old one stays. Map
  // entries don't move, which keeps the pointers held by earlier replays valid.
  static std::map<std::pair<const Image*, uint64_t>, std::vector<uint32_t>> pictures;
  std::vector<uint32_t>& p = pictures[{&img, img.stamp()}];
  if (p.empty()) {
    p.resize(size_t(img.width) * size_t(img.height));
    auto* bytes = reinterpret_cast<uint8_t*>(p.data());
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
      const uint32_t a = img.pixels[i + 3];
      for (size_t k = 0; k < 3; ++k) bytes[i + k] = uint8_t((img.pixels[i + k] * a + 127) / 255);
      bytes[i + 3] = uint8_t(a);
    }
  }
  return p;
}

}  // namespace

PixmanReplay::PixmanReplay(const std::vector<DrawCommand>& commands, int width, int height,
                           vel::Color4B clear, float scale)
    : _frame(size_t(width) * size_t(height)), _width(width), _height(height) {
  // The target draws straight into _frame, which must not be resized while the replay lives.
  _target = pixman_image_create_bits(PIXMAN_a8b8g8r8, width, height, _frame.data(), width * 4);
  const pixman_color_t clearColour = premultipliedColour(clear);
  _clear = pixman_image_create_solid_fill(&clearColour);
  const AffineTransform worldToPixels =
      Renderer::worldToPixelsFor(width, height, float(width) / scale, float(height) / scale);
  for (const DrawCommand& c : commands) {
    // A skipped command adds no step, so step numbers count only the kept ones.
    if (c.bounds.empty()) continue;
    Step step{opFor(c.blend),           nullptr, nullptr, c.bounds.x0, c.bounds.y0, c.bounds.x1 - c.bounds.x0,
              c.bounds.y1 - c.bounds.y0};
    if (!c.texture) {
      const pixman_color_t fill = premultipliedColour(c.fill);
      step.source = pixman_image_create_solid_fill(&fill);
      _owned.push_back(step.source);
    } else {
      const Image& img = *c.texture;
      const std::vector<uint32_t>& pixels = premultiplied(img);
      // The picture's own rectangle, drawn through the inverse of quad -> pixels.
      // A picture kept as a window of itself asks for a rectangle reaching past its pixels, where
      // it is clear: pixman's source is the part it has, shifted into place below.
      const int ax = int(c.src.origin.x), ay = int(c.src.origin.y);
      const int sx = std::max(0, ax), sy = std::max(0, ay);
      // For ax = -10, a rectangle 100 wide and a picture 50 wide, sx is 0 and sw is min(50, 90) =
      // 50. The lower limit of 1 keeps the size positive.
      const int sw = std::max(1, std::min(img.width, ax + int(c.src.size.width)) - sx);
      const int sh = std::max(1, std::min(img.height, ay + int(c.src.size.height)) - sy);
      // A window into the cached pixels, not a copy: the start is offset to (sx, sy) and the
      // stride remains the full picture's row.
      step.source = pixman_image_create_bits(
          PIXMAN_a8b8g8r8, sw, sh,
          const_cast<uint32_t*>(pixels.data()) + size_t(sy) * size_t(img.width) + size_t(sx), img.width * 4);
      _owned.push_back(step.source);
      const AffineTransform q = worldToPixels * c.quadToWorld;
      // quad (y up, from the rectangle's lower left) -> sub-picture (y down from its top)
      const double det = double(q.a) * q.d - double(q.b) * q.c;
      // A flattened quad has no inverse. Its source is already in _owned, so it is still released.
      if (det == 0) continue;
      const double ia = q.d / det, ib = -q.b / det, ic = -q.c / det, id = q.a / det;
      const double itx = (double(q.c) * q.ty - double(q.d) * q.tx) / det;
      const double ity = (double(q.b) * q.tx - double(q.a) * q.ty) / det;
      // Quad points to texels: `density` texels a point.
      const double k = img.density;
      // pixman maps destination pixels back to source texels, hence the inverse. The second row
      // also flips y: with density 2 and a rectangle 100 texels high, quad y = 50 reads row 0 and
      // y = 0 reads row 100.
      pixman_f_transform f{};
      f.m[0][0] = k * ia, f.m[0][1] = k * ic, f.m[0][2] = k * itx;
      f.m[1][0] = -k * ib, f.m[1][1] = -k * id, f.m[1][2] = c.src.size.height - k * ity - (sy - ay);
      // Moves from the asked rectangle to the part held: with ax = -10, rectangle column 10 reads
      // source column 0.
      f.m[0][2] -= sx - ax;
      f.m[2][2] = 1;
      pixman_transform t;
      pixman_transform_from_pixman_f_transform(&t, &f);
      pixman_image_set_transform(step.source, &t);
      pixman_image_set_filter(step.source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    if (c.opacity != 255 || !(c.color == vel::Color3B::white())) {
      const pixman_color_t m = {uint16_t(c.color.r * c.opacity / 255 * 257),
                                uint16_t(c.color.g * c.opacity / 255 * 257),
                                uint16_t(c.color.b * c.opacity / 255 * 257), uint16_t(c.opacity * 257)};
      step.mask = pixman_image_create_solid_fill(&m);
      // Without component alpha pixman would use only the mask's alpha, and the tint would be
      // lost.
      if (!(c.color == vel::Color3B::white())) pixman_image_set_component_alpha(step.mask, 1);
      _owned.push_back(step.mask);
    }
    _steps.push_back(step);
  }
}

PixmanReplay::~PixmanReplay() {
  // Runs before the members are destroyed, so _frame outlives the target that points into it.
  for (pixman_image_t* i : _owned) pixman_image_unref(i);
  pixman_image_unref(_clear);
  pixman_image_unref(_target);
}

void PixmanReplay::draw() {
  pixman_image_composite32(PIXMAN_OP_SRC, _clear, nullptr, _target, 0, 0, 0, 0, 0, 0, _width, _height);
  for (size_t i = 0; i < _steps.size(); ++i) drawOne(i);
}

void PixmanReplay::drawOne(size_t i) {
  const Step& s = _steps[i];
  // The source offset equals the destination's, so the transform receives whole-frame pixel
  // coordinates. The mask is solid and needs no offset.
  pixman_image_composite32(s.op, s.source, s.mask, _target, s.x, s.y, 0, 0, s.x, s.y, s.w, s.h);
}

}  // namespace bench
