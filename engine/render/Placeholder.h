// The picture shown in place of one that is missing or does not decode: a 64 × 64 checker of
// magenta and white in 8-pixel squares, so the fault is visible on screen.
#pragma once

#include "base/Image.h"

namespace vel {

const Image& placeholderImage();

}  // namespace vel
