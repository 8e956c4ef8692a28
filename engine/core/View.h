// The view: the drawing surface's frame (in pixels) and the design resolution the game lays
// itself out against.
//
// ShowAll (policy 2, the game's): the design area is scaled uniformly by
// min(frameW / designW, frameH / designH) and centred, bars fill the rest on the other axis, and
// the visible size is the design size. Frame points are pixels with y down from the top edge;
// design points have their origin at the bottom left, y up.
//
// Touches from a host arrive in frame pixels; they are queued and dispatched at the start of the
// next step. While the scene manager's animation is stopped (the app in the background) touches
// are dropped, not queued: a touch made while hidden never acts later (core/Director.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "input/Touch.h"

namespace vel {

enum class ResolutionPolicy { ExactFit = 0, NoBorder = 1, ShowAll = 2, FixedHeight = 3, FixedWidth = 4 };

struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class View : public Ref {
 public:
  static View* create(const std::string& name);
  static View* createWithFrameSize(const std::string& name, const Size& frameSize);

  const std::string& getName() const { return _name; }
  void setFrameSize(float width, float height);
  void setFrameSize(const Size& size) { setFrameSize(size.width, size.height); }
  const Size& getFrameSize() const { return _frameSize; }

  // The game's design size, which the engine knows from here only. A view without a frame size of
  // its own takes the design size as its frame.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  // The game passes the policy by number (2).
  void setDesignResolutionSize(float width, float height, int policy) {
    setDesignResolutionSize(width, height, ResolutionPolicy(policy));
  }
  // Zero until a design resolution is set.
  const Size& getDesignResolutionSize() const { return _designSize; }
  ResolutionPolicy getResolutionPolicy() const { return _policy; }
  // The part of the design area that shows (the design size under ShowAll); the frame size
  // before a design resolution is set.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  // Where the design area lands in the frame, in pixels, y down.
  Rect getViewportRect() const;
  float getScaleX() const { return _scaleX; }
  float getScaleY() const { return _scaleY; }
  // Frame pixels (y down) to design points (y up).
  Vec2 convertToDesign(const Vec2& framePoint) const;

  // Host input in frame pixels, queued for the next step.
  void handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]);
  void handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]);
  void handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]);
  void handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]);
  // The same in design points (the headless host).
  void handleTouchBeginDesign(intptr_t id, const Vec2& point);
  void handleTouchMoveDesign(intptr_t id, const Vec2& point);
  void handleTouchEndDesign(intptr_t id, const Vec2& point);
  void handleTouchCancelDesign(intptr_t id, const Vec2& point);

  // Hands the queued events over (the scene manager dispatches them).
  std::vector<TouchEvent> takeQueuedTouches();
  void clearQueuedTouches() { _queue.clear(); }

  // Drawing at the screen's own pixels. Everything the game sees stays in design points; only the
  // frame is made larger. The scene manager draws a frame of round(win size × pixel scale) pixels
  // (the win size is the design size once set) and maps design points onto it whole with
  // Renderer::worldToPixelsFor(): one uniform scale, y flipped, the one design-to-pixel transform
  // (core/Director.h). A host sets the scale to the pixels a design point covers on its screen
  // (a window: its viewport's scale in real pixels) and shows the frame 1:1. Scale 1 by default,
  // held to [0.25, 4].
  void setPixelScale(float scale);
  float getPixelScale() const { return _pixelScale; }
  // On, the pixel scale is the view's own scale (getScaleX()) whenever the frame or the design
  // size changes: a window drawing at its real pixels.
  void setPixelScaleFollowsFrame(bool on);
  // On a screen the frame is letterboxed into (a phone's window), the pixel scale is the largest
  // that fits the design size into `width` × `height` screen pixels, kept so as the design size
  // changes. Zero turns it off.
  void setScreenPixels(float width, float height);
  // The density pictures are made at for such a frame: 2 from a scale of 1.5 on, else 1 (the pack
  // holds 1 × and 2 × pictures; render/TextureCache.h).
  float getPictureDensity() const { return _pixelScale >= 1.5f ? 2.f : 1.f; }

  static void setSurfaceAttributes(const SurfaceAttributes& attributes);
  static const SurfaceAttributes& getSurfaceAttributes();

 private:
  explicit View(std::string name) : _name(std::move(name)) {}
  void updateScale();
  void push(TouchPhase phase, intptr_t id, const Vec2& point);
  void queue(TouchPhase phase, int count, const intptr_t ids[], const float xs[], const float ys[]);

  std::string _name;
  Size _frameSize;  // the host's; empty until given, and then the design size once that is set
  Size _designSize;
  ResolutionPolicy _policy = ResolutionPolicy::ShowAll;
  float _scaleX = 1.f, _scaleY = 1.f;
  float _pixelScale = 1.f;
  bool _pixelScaleFollowsFrame = false;
  Size _screenPixels;
  std::vector<TouchEvent> _queue;
};

}  // namespace vel
