// A bar-type progress timer: shows part of a sprite's picture.
//
// The visible part grows from the midpoint along the axes of the bar change rate: on an axis
// with rate 1 it covers percentage / 100 of the picture, on an axis with rate 0 all of it; the
// covered span is centred on the midpoint and pushed back inside the picture. So midpoint (0, 0)
// with rate (1, 0) grows from the left edge and keeps the full height. Anchor (0.5, 0.5); the
// content size is the sprite's. The sprite's blend function and colour apply, with the timer's
// opacity.
#pragma once

#include "scene/Node.h"

namespace vel {

class Sprite;

class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };

  static ProgressTimer* create(Sprite* sprite);
  ProgressTimer();
  ~ProgressTimer() override;
  bool initWithSprite(Sprite* sprite);

  // Only the bar type is drawn; a radial timer draws like a bar.
  void setType(Type type) { _type = type; }
  Type getType() const { return _type; }
  void setMidpoint(const Vec2& midpoint);
  const Vec2& getMidpoint() const { return _midpoint; }
  void setBarChangeRate(const Vec2& rate);
  const Vec2& getBarChangeRate() const { return _barChangeRate; }
  // Clamped to 0-100.
  void setPercentage(float percentage);
  float getPercentage() const { return _percentage; }
  Sprite* getSprite() const { return _sprite; }

  // The visible part of the picture, in the timer's node space (points, y up).
  Rect visibleRect() const;

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  RefPtr<Sprite> _sprite;
  Type _type = Type::Radial;
  Vec2 _midpoint{0.5f, 0.5f};
  Vec2 _barChangeRate{1.f, 1.f};
  float _percentage = 0.f;
};

}  // namespace vel
