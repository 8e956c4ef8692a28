// The software renderer. It draws immediately (nothing is queued), into the target on top of its
// target stack: the frame during Director::render(), or a render texture between its begin() and
// end(). Pixel rules are written down here and tested in tests/render.
//
// Coordinates: nodes hand over a transform from "quad space" to world space. Quad space is the
// picture's own rectangle in points, (0, 0) at its lower-left corner and (w, h) at its upper right,
// y up. World space is design space (origin bottom left, y up). Each target carries the transform
// from world space to its pixel space (x right, y down from the top row, pixel centres at +0.5).
#pragma once

#include <cstdint>
#include <vector>

#include "base/Types.h"
#include "render/Image.h"

namespace vel {

class Renderer {
 public:
  static Renderer& getInstance();

  // Target stack. worldToPixels maps world points to the target's pixel space.
  void pushTarget(Image* target, const AffineTransform& worldToPixels);
  void popTarget();
  Image* currentTarget() const;
  const AffineTransform& worldToPixels() const;
  // The transform that puts world rectangle (0, 0, w, h) onto a target of w × h pixels: y flips.
  static AffineTransform worldToPixelsFor(int targetWidth, int targetHeight, float worldWidth,
                                          float worldHeight);

  // The colour write mask: channels switched off are left as they are by every draw.
  void setColorMask(ColorMask mask) { _mask = mask; }
  ColorMask colorMask() const { return _mask; }

  // Clipping to a rectangle in world space (scroll views); nested clips intersect.
  void pushClip(const Rect& worldRect);
  void popClip();

  // Draws the sub-rectangle `src` of `texture` (in texture pixels, y down from the top row) as a
  // quad of src.size points through quadToWorld, sampled bilinearly, its alpha multiplied by
  // opacity / 255 and its colour by `color` / 255, combined with the target by `blend`.
  void drawTexture(const Image& texture, const Rect& src, const AffineTransform& quadToWorld, uint8_t opacity,
                   Color3B color, BlendFunc blend);

  // Fills the world rectangle (0, 0, size) under quadToWorld with one colour (colour layers,
  // the fade transition's curtain).
  void fillRect(const Size& size, const AffineTransform& quadToWorld, Color4B color, BlendFunc blend);

  // Everything is drawn as soon as it is asked for, so this only marks the point where callers
  // need the target to hold everything drawn so far. Cheap.
  void flush() {}

 private:
  struct Target {
    Image* image;
    AffineTransform worldToPixels;
  };
  std::vector<Target> _targets;
  std::vector<Rect> _clips;
  ColorMask _mask;
};

}  // namespace vel
