// The eight wardrobe categories as one table: what a grid's cells show, which slot of the figure a
// cell dresses, with which picture, sound and sparkles. Grid k of the scene is row k - 1; a grid
// is told apart only by its tag.
#pragma once

#include <string>

#include "base/Types.h"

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
  const char* name;         // for log lines
  const char* cellPicture;  // printf format of the item number 1..8
  float cellX;              // the picture's x in its cell, times scaleFactorx
  CellScale cellScale;
  vel::Sprite* DressupView::*slot;
  const char* wornPicture;  // printf format of the item number 1..8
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
// The picture of item n of a printf format ("d_use_dress_%d.png", 3).
std::string itemPicture(const char* format, int n);

}  // namespace wardrobe
