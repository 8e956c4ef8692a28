#include "Wardrobe.h"

#include <cmath>

namespace artgen {

CellBox wardrobeCellBox(int category) {
  // The x offset and the vertical scale the dress-up grids give each category's cell picture.
  static const double offset[] = {0, 10, 8, 8, -5, 6, -10, -10, -30};
  static const double scaleY[] = {1, 0.9, 0.85, 0.85, 1.0, 0.85, 0.85, 0.85, 0.85};
  const double off = offset[category];
  CellBox b;
  b.cardX = kWardrobeCardLeft - off;
  b.cardW = kWardrobeCardWidth;
  b.width = static_cast<int>(b.cardX + b.cardW);
  b.height = static_cast<int>(std::floor(150 / scaleY[category]));
  return b;
}

}  // namespace artgen
