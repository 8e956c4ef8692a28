// The software renderer. It draws immediately (nothing is queued), into the target on top of its
// target stack: the frame during Director::render(), or a render texture between its begin() and
// end(). Pixel rules are written down here and tested in tests/render. Draws into a render texture
// kept by a GPU backend (pushTextureTarget) are recorded for it instead, and follow the same rules
// within the backend's stated rounding.
//
// Coordinates: nodes hand over a transform from "quad space" to world space. Quad space is the
// picture's own rectangle in points, (0, 0) at its lower-left corner and (w, h) at its upper right,
// y up, where (w, h) is the source rectangle's size in texels over the picture's density
// (base/Image.h): a 2 × picture's 200 texels are 100 points. World space is design space (origin
// bottom left, y up). Each target carries the transform from world space to its pixel space (x
// right, y down from the top row, pixel centres at +0.5).
//
// Screen density: the frame's transform is the one place design points become screen pixels
// (core/View.h, designToPixels(): a uniform scale and the letterbox offset, y flipped), and every
// backend replaying a draw list applies it and the pictures' densities the same way. So a picture
// whose density equals the frame's pixels per point, drawn upright at scale 1 at a whole-pixel
// offset, maps pixel to texel one to one and takes the copying row paths, as a 1 × picture does
// on a 1 × frame.
//
// Pixel rules (every path, fast or general, gives exactly these results):
// - Coverage: a target pixel is drawn when its centre, mapped back into the picture, lies in the
//   half-open source rectangle [src.x, src.x + w) × [src.y, src.y + h), and inside the clip. The
//   mapping is carried in 16.16 fixed point: for each row the texel coordinate of pixel 0 is
//   rounded once, then stepped by the rounded per-pixel increment. Quads sharing an edge never
//   both draw a pixel, nor leave a gap.
// - Sampling: bilinear between the four texels around the mapped point (texel centres at +0.5),
//   clamped to the edge of the source rectangle, with weights of 8 fractional bits
//   (w00 = (256 − fx)(256 − fy) and so on, summing to 65536). The filter runs on premultiplied
//   texels q = round(c · a / 255), so transparent texels never darken their neighbours:
//   P = (Σ w·q + 32768) >> 16 and A = (Σ w·a + 32768) >> 16. A pixel centre that lands on a
//   texel centre (a copy at an integer offset, a 90° turn, a mirror) takes that texel exactly.
// - Source value: alpha sa = round(A · opacity / 255); premultiplied colour
//   pm = round(round(P · tint / 255) · opacity / 255); straight colour s = round(c · tint / 255)
//   with c the texel's own colour on a texel centre, else round(P · 255 / A) (0 where A is 0).
//   With white tint and opacity 255, sa = A and pm = P.
// - Blend, per channel, GL-style: out = min(255, srcTerm + round(dst · dstFactor / 255)), with
//   channel values and factors in 0..255. srcTerm is the premultiplied source when the source
//   factor is SrcAlpha (pm for colour, sa itself for alpha), otherwise round(s · srcFactor / 255).
//   The alpha channel uses the same factors (a "colour" factor means the alpha component there).
//   Taking sa rather than sa² for alpha makes the normal blend composite alpha as "over", so
//   pictures drawn onto an opaque target leave it opaque (snapshots, screenshots). So:
//     normal   (SrcAlpha, OneMinusSrcAlpha): c = pm + d(1 − sa),    a = sa + da(1 − sa)
//     additive (SrcAlpha, One):              c = min(1, pm + d),    a = min(1, sa + da)
//     erase    (Zero, OneMinusSrcAlpha) with the alpha-only mask:   colour kept, a = da(1 − sa)
//   Render texture images hold straight alpha and are drawn with the normal blend, so where the
//   erase lowered their alpha the screen beneath shows through.
// - Colour write mask: channels switched off keep the target's value.
// How the fast paths reach exactly these results is the business of render/raster/ (Renderer.cpp
// says which path a draw takes).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/Image.h"
#include "base/Types.h"

namespace vel {

class FrameBackend;

// Target pixels [x0, x1) × [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  PixelBox intersect(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  // The smallest box holding both (an empty box adds nothing).
  PixelBox unite(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
  bool operator==(const PixelBox&) const = default;
};

// One draw as recorded (Renderer::startRecording): all it takes to draw it again the same way.
struct DrawCommand {
  const Image* texture = nullptr;  // null: a fill of `fill`
  uint64_t stamp = 0;              // the texture's content stamp when recorded
  Color4B fill;
  Rect src;
  AffineTransform quadToWorld;
  uint8_t opacity = 255;
  Color3B color;
  BlendFunc blend;
  ColorMask mask;
  PixelBox clip;    // the clip rectangles' pixels (the whole target without any)
  PixelBox bounds;  // the pixels it may change; empty when it changes none
  bool operator==(const DrawCommand&) const = default;
};

// What the fast paths keep between draws: rows' alpha runs and premultiplied copies of pictures,
// by content stamp, and their scratch rows (Renderer.cpp).
struct RasterCaches;

class Renderer {
 public:
  // The running engine's renderer (render/RenderState.h).
  static Renderer& getInstance();

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Target stack. worldToPixels maps world points to the target's pixel space.
  void pushTarget(Image* target, const AffineTransform& worldToPixels);
  void popTarget();
  Image* currentTarget() const;
  const AffineTransform& worldToPixels() const;
  // The transform that puts world rectangle (0, 0, w, h) onto a target of w × h pixels: y flips.
  static AffineTransform worldToPixelsFor(int targetWidth, int targetHeight, float worldWidth,
                                          float worldHeight);

  // A render texture's picture as the target. With a target backend that keeps render targets
  // (render/FrameBackend.h) the backend draws it: what is drawn into it is recorded and handed over
  // when it is popped (a clear first hands over what came before it), its stamp changes then, and
  // its own pixels are stale until bringDown(). Otherwise this is pushTarget.
  void pushTextureTarget(Image* target, const AffineTransform& worldToPixels);
  // The backend render textures are drawn by, or null. Changing it brings every picture the former
  // one drew down and lets its copies go.
  void setTargetBackend(FrameBackend* backend);
  FrameBackend* targetBackend() const { return _targetBackend; }
  // Brings the pixels of a picture the backend drew into up to date (nothing to do for any other);
  // false, with one log line, when they cannot be read and keep their former pixels. The software
  // renderer does this itself before it draws such a picture.
  bool bringDown(const Image& picture);
  // The render texture owning `picture` is going: the backend's copy goes too.
  void forgetTarget(const Image& picture);
  // Brings every picture the backend drew down (the app going to the background, where a GPU may
  // lose what it holds).
  void bringDownAll();

  // The colour write mask: channels switched off are left as they are by every draw.
  void setColorMask(ColorMask mask) { _mask = mask; }
  ColorMask colorMask() const { return _mask; }

  // Clipping to a rectangle in world space (scroll views); nested clips intersect. Clips apply
  // through the current target's world→pixel transform, whichever target that is.
  void pushClip(const Rect& worldRect);
  void popClip();

  // Draws the sub-rectangle `src` of `texture` (in texture pixels, y down from the top row) as a
  // quad of src.size / texture.density points through quadToWorld, sampled bilinearly, its alpha multiplied
  // by opacity / 255 and its colour by `color` / 255, combined with the target by `blend`.
  void drawTexture(const Image& texture, const Rect& src, const AffineTransform& quadToWorld, uint8_t opacity,
                   Color3B color, BlendFunc blend);

  // Fills the world rectangle (0, 0, size) under quadToWorld with one colour (colour layers,
  // the fade transition's curtain). Same rules as a picture of that one colour.
  void fillRect(const Size& size, const AffineTransform& quadToWorld, Color4B color, BlendFunc blend);

  // Sets every pixel of the current target to `color`, ignoring blend, clip and mask; or only
  // those inside `box`.
  void clearTarget(Color4B color);
  void clearTarget(Color4B color, const PixelBox& box);

  // The fast paths (row kernels, SIMD) are on by default; off, every draw takes the general
  // per-pixel path, which gives the same pixels (tests compare the two).
  void setFastPaths(bool on) { _fastPaths = on; }
  bool fastPaths() const { return _fastPaths; }

  // Everything is drawn as soon as it is asked for, so this only marks the point where callers
  // need the target to hold everything drawn so far. Cheap.
  void flush() {}

  // Recording: from startRecording until stopRecording, what would be drawn into the target
  // current at the start is appended to `into` instead (draws into other targets pushed meanwhile
  // happen as usual). The pictures recorded must outlive the replay. replay() then draws the
  // commands into the current target, only inside `within`: the pixels there come out exactly as
  // if they had been drawn directly, since every pixel is worked out on its own. It starts at the
  // last command that covers `within` opaquely (lastOpaqueCover): nothing drawn before it shows.
  // Likewise, band by band, at the last command that hides the band's rows (bandsUnderOpaqueRows).
  void startRecording(std::vector<DrawCommand>& into);
  void stopRecording();
  void replay(const std::vector<DrawCommand>& commands, const PixelBox& within);
  // The same from command `first` on, for a caller that found the cover itself: inside `within`
  // the target must hold what the commands before `first` give.
  void replayFrom(const std::vector<DrawCommand>& commands, const PixelBox& within, size_t first);
  // Whether the command sets every pixel of `box` of a target with this world transform without
  // reading what was there (an opaque picture, upright, covering it whole): a frame that starts
  // with it need not be cleared first.
  // Whether a draw with this blend, mask and opacity changes no pixel whatever its picture holds
  // (nothing visible at opacity 0 under the blends that then keep the target): callers may skip it,
  // and need not even decode its picture.
  static bool changesNothing(BlendFunc blend, ColorMask mask, uint8_t opacity);
  static bool coversOpaquely(const DrawCommand& command, const PixelBox& box,
                             const AffineTransform& worldToPixels);
  // The index of the last command that covers `box` opaquely, or commands.size() when none does:
  // inside `box`, the commands before it and the target's former pixels are all hidden.
  static size_t lastOpaqueCover(const std::vector<DrawCommand>& commands, const PixelBox& box,
                                const AffineTransform& worldToPixels);
  // Bands of the rows of `within`, top to bottom, each with the command its replay starts at (at
  // least `start`): the last one that sets every pixel of the band's rows it covers from opaque
  // texels of an upright picture drawn one texel a pixel, at opacity 255 with the normal blend, or
  // `start` for rows no such command covers. Bands thinner than 16 rows join a neighbour, taking
  // the earlier start, so that the draws over them are not cut up finely.
  struct Band {
    size_t start;
    PixelBox box;
    bool operator==(const Band&) const = default;
  };
  std::vector<Band> bandsUnderOpaqueRows(const std::vector<DrawCommand>& commands, size_t start,
                                         const PixelBox& within, const Image& target,
                                         const AffineTransform& worldToPixels);

 private:
  struct Target {
    Image* image;
    AffineTransform worldToPixels;
    bool onGpu = false;
    std::vector<DrawCommand> pending;  // drawn into it, not yet handed to the backend
  };
  PixelBox clipBox(const Image& target) const;
  // Where a draw into the current target goes instead of its pixels: the frame's recording, or a
  // render texture's list for the backend; null when it is drawn now.
  std::vector<DrawCommand>* recordingFor(Image& target);
  void record(std::vector<DrawCommand>& into, Image& target, const Image* texture, Color4B fill,
              const Rect& src, const AffineTransform& quadToWorld, uint8_t opacity, Color3B color,
              BlendFunc blend);
  void handOver(Target& target);
  // Commands from `start` on, each cut to `within`, where nothing drawn before `start` shows.
  void drawCommands(const std::vector<DrawCommand>& commands, size_t start, const PixelBox& within);
  void drawWithin(Image& target, const Image& texture, const Rect& src, const AffineTransform& quadToWorld,
                  uint8_t opacity, Color3B color, BlendFunc blend, ColorMask mask, const PixelBox& clip);
  std::vector<DrawCommand>* _recording = nullptr;
  Image* _recordTarget = nullptr;
  std::vector<Target> _targets;
  std::vector<Rect> _clips;
  ColorMask _mask;
  bool _fastPaths = true;
  FrameBackend* _targetBackend = nullptr;
  // The pictures the backend holds a copy of, and whether that copy is newer than their pixels.
  std::unordered_map<const Image*, bool> _held;
  // Kept with the renderer, so they go with the engine that owns it (core/EngineState.h).
  std::unique_ptr<RasterCaches> _caches;
};

// The colour mask set for a scope: the mask before it comes back when the scope ends, however it
// ends, so a draw with only some channels writable never leaves the others switched off.
class ScopedColorMask {
 public:
  ScopedColorMask(Renderer& renderer, ColorMask mask) : _renderer(renderer), _before(renderer.colorMask()) {
    renderer.setColorMask(mask);
  }
  ~ScopedColorMask() { _renderer.setColorMask(_before); }
  ScopedColorMask(const ScopedColorMask&) = delete;
  ScopedColorMask& operator=(const ScopedColorMask&) = delete;

 private:
  Renderer& _renderer;
  ColorMask _before;
};

}  // namespace vel
