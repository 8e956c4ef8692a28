// The eight wardrobe categories as one table: what a grid's cells show, which slot of the figure a
// cell dresses, with which picture, sound and sparkles. Grid k of the scene is row k - 1; a grid
// is told apart only by its tag.
#pragma once

#include "base/Types.h"
#include "common/SceneKit.h"

namespace vel {
class Sprite;
}
class DressupView;

namespace wardrobe {

// How a cell's picture is scaled: by the screen's factors (y squeezed by yFactor), or by fixed
// numbers whatever the screen.
struct CellScale {
  bool fixed;
  float x, y;
};

struct Category {
  int tag;
  const char* name;           // for log lines
  kit::Numbered cellPicture;  // item n's cell
  float cellX;                // the picture's x in its cell, times scaleFactorx
  CellScale cellScale;
  vel::Sprite* DressupView::*slot;
  kit::Numbered wornPicture;  // item n worn
  const char* sound;
  const char* particles;
  // Where the sparkles burst, in design points; a burst at the slot itself when count is 0.
  int burstCount;
  vel::Vec2 bursts[2];
};

inline constexpr int kItems = 8;
// The cell's size in points on every screen.
inline constexpr float kCellWidth = 80.f, kCellHeight = 150.f;
// The cell's picture child.
inline constexpr int kCellPictureTag = 123;

// Row k - 1 for grid k.
const Category (&categories())[8];
// The row of a grid's tag, or null for a tag no grid has.
const Category* categoryOfTag(int tag);

}  // namespace wardrobe
