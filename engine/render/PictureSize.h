// The size a PNG or JPEG says it has, read from its header before anything is decoded, so a
// picture too large to hold is refused without the memory it would take. The budget for one
// asset picture: at most kMaxAssetPictureSide pixels a side (64 MB decoded at the most).
#pragma once

#include <optional>

#include "services/Services.h"

namespace vel {

inline constexpr int kMaxAssetPictureSide = 4096;

struct PixelSize {
  int width = 0, height = 0;
};

// The width and height of a PNG (its IHDR) or a baseline or progressive JPEG (its first frame
// header); nullopt when the bytes are neither or the header is cut short.
std::optional<PixelSize> pictureSize(const Bytes& bytes);

// Whether a PNG or JPEG runs to its end, read without decoding: a PNG's chunks, each fitting in
// the file, reach IEND; a JPEG ends with its end-of-image marker. A file cut short fails. Checked
// when a picture is loaded to be decoded later, so a damaged file is named when it is loaded.
bool pictureIsWhole(const Bytes& bytes);

// Whether a picture of that size is within the budget.
inline bool withinPictureBudget(int width, int height) {
  return width <= kMaxAssetPictureSide && height <= kMaxAssetPictureSide;
}

}  // namespace vel
