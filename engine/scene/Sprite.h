// A sprite: a node that draws a picture from the texture cache.
//
// Drawing: the picture's rectangle (content size, in points: its pixels over its density) goes
// through nodeToWorld; a flip is a
// scale of -1 about the picture's centre. The sprite draws with its blend function (alpha blend
// by default), its opacity and its colour. Anchor (0.5, 0.5).
// Strong shrinks: bilinear sampling alone skips texels once a picture is drawn at half its size or
// less, so thin lines break up and shimmer. When both sides of the picture land on the target at
// s ≤ 0.5 target pixels per texel (s the larger of the two; a 2 × picture has two texels a point), the sprite
// draws shrink level k of its texture (render/Texture.h) instead, k the largest with s · 2^k ≤ 1, stretched
// back over the same rectangle; the renderer then samples that level by its usual rules.
#pragma once

#include <string>

#include "render/Texture.h"
#include "scene/Node.h"

namespace vel {

class Sprite : public Node {
 public:
  // An empty sprite: no picture, content size 0, draws nothing.
  static Sprite* create();
  // A sprite of the picture file; a missing file gives the placeholder picture (named once).
  static Sprite* create(const std::string& file);
  static Sprite* createWithTexture(Texture* texture);

  Sprite();
  ~Sprite() override;
  bool init() override;
  bool initWithFile(const std::string& file);
  bool initWithTexture(Texture* texture);

  // Changes the picture; the content size becomes the new picture's size.
  void setTexture(const std::string& file);
  void setTexture(Texture* texture);
  Texture* getTexture() const { return _texture; }

  void setFlippedX(bool flipped) { _flippedX = flipped; }
  void setFlippedY(bool flipped) { _flippedY = flipped; }
  bool isFlippedX() const { return _flippedX; }
  bool isFlippedY() const { return _flippedY; }

  void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
  const BlendFunc& getBlendFunc() const { return _blend; }

  // The transform from the picture's quad space to the node's space (the flips).
  AffineTransform quadToNodeTransform() const;

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
  // The shrink level a picture drawn through quadToPixels (texels to target pixels) takes.
  static int shrinkLevel(const AffineTransform& quadToPixels);
  // Whether a clear texel (0, 0, 0, 0) drawn with `blend` leaves the target as it was.
  static bool clearKeepsTarget(const BlendFunc& blend);
  // The world rectangle a picture kept as a window of itself (render/Texture.h) can change, a
  // quarter pixel wider, for the kept pixels of a level at `place` drawn through quadToWorld.
  static Rect windowClip(const Image& kept, const Texture::Window& place, const AffineTransform& quadToWorld,
                         const AffineTransform& worldToPixels);

 protected:
  RefPtr<Texture> _texture;
  bool _flippedX = false;
  bool _flippedY = false;
  BlendFunc _blend = BlendFunc::alphaBlend();
};

}  // namespace vel
