// A render texture: an off-screen RGBA8888 picture that nodes are drawn into, shown in the scene
// like a sprite.
//
// - create(w, h): w × h points, cleared to transparent black; content size w × h points, anchor
//   (0.5, 0.5). Its picture has the density asked for (0: the frame's picture density,
//   core/View.h), so it holds round(w · density) × round(h · density) pixels.
// - begin() makes it the renderer's target, with world space mapped so that the design-space
//   rectangle (0, 0, w, h) covers it whole (y up); end() gives the previous target back. Between them,
//   drawNode(n) draws n with its current world transform (its parents' transforms included), as
//   the frame would, and the renderer's colour mask and blend rules apply as everywhere.
// - In the scene it draws its picture through its node transform with the normal alpha blend (or
//   the blend set with setBlendFunc), its opacity and colour, so where its alpha is low what lies
//   beneath shows through.
// - With a GPU that keeps render targets (render/FrameBackend.h) the picture lives there: drawing
//   into it and showing it upload nothing, and its pixels are read back only when asked for
//   (getImage, saveToFile).
// - saveToFile(name) copies the picture now and queues a PNG save into the writable folder; the
//   scene manager writes it when it draws the next frame (render/ImageSaveQueue.h), then tells
//   `done` (when given) whether the file was written.
#pragma once

#include <string>

#include "base/Image.h"
#include "render/ImageSaveQueue.h"
#include "scene/Node.h"

namespace vel {

enum class PixelFormat { RGBA8888 };

class RenderTexture : public Node {
 public:
  // Null for a size below 1 × 1 or above 8192 pixels on a side (one log line).
  static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                               float density = 0.f);
  RenderTexture();
  ~RenderTexture() override;

  // Colour components 0..1.
  void clear(float r, float g, float b, float a);
  void begin();
  void beginWithClear(float r, float g, float b, float a);
  void end();
  // Draws `node` (and its children) into the current target with its world transform.
  void drawNode(Node* node);

  // Queues the save; false when nothing can be queued (an empty name), and `done` is not called.
  bool saveToFile(const std::string& fileName, bool isRGBA = true, ImageSaveDone done = {});

  // The picture, its pixels up to date (read back when the GPU drew it: render/Renderer.h,
  // pushTextureTarget). Code that writes the pixels itself calls markChanged() on the picture, so
  // that frames drawn only where something changed see it (render/FrameDamage.h) and a GPU copy
  // follows.
  Image& getImage();
  const Image& getImage() const;

  void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
  const BlendFunc& getBlendFunc() const { return _blend; }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  Image _image;
  BlendFunc _blend = BlendFunc::alphaBlend();
  int _begun = 0;  // begin() calls not yet ended
};

// A render texture as the renderer's target for a scope: begin() when made, end() when the scope
// ends, so the previous target always comes back. A null texture makes a scope that does nothing.
class ScopedRenderTarget {
 public:
  explicit ScopedRenderTarget(RenderTexture* texture) : _texture(texture) {
    if (_texture) _texture->begin();
  }
  ~ScopedRenderTarget() {
    if (_texture) _texture->end();
  }
  ScopedRenderTarget(const ScopedRenderTarget&) = delete;
  ScopedRenderTarget& operator=(const ScopedRenderTarget&) = delete;

 private:
  RenderTexture* _texture;
};

}  // namespace vel
