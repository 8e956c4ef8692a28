// Wardrobe cells are drawn so that, placed in their 80 × 150 cell at the x offset and scale the
// dress-up grids use, every category's card lands on the same part of the cell: x from
// kWardrobeCardLeft (the largest offset, the saree's) across kWardrobeCardWidth, the full height.
#pragma once

namespace artgen {

enum WardrobeCategory { kSaree = 1, kDress, kShoes, kBangles, kHair, kZoomer, kNecklace, kPurse };

inline constexpr double kWardrobeCardLeft = 10, kWardrobeCardWidth = 68;

struct CellBox {
  int width = 0, height = 0;    // the picture
  double cardX = 0, cardW = 0;  // the part that shows inside the cell, in picture units
};

CellBox wardrobeCellBox(int category);

}  // namespace artgen
