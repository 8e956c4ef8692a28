// Wardrobe cells are drawn so that, placed in their 80 × 150 cell at the x offset and scale the
// dress-up grids use, the card fills the cell exactly.
#pragma once

namespace artgen {

enum WardrobeCategory { kSaree = 1, kDress, kShoes, kBangles, kHair, kZoomer, kNecklace, kPurse };

struct CellBox {
  int width = 0, height = 0;    // the picture
  double cardX = 0, cardW = 0;  // the part that shows inside the cell, in picture units
};

CellBox wardrobeCellBox(int category);

}  // namespace artgen
