// The fast road for the pictures the asset pack holds: 8-bit RGB or RGBA PNGs without palette,
// transparency chunk or interlacing, inflated by libdeflate (a few times faster than zlib) and
// unfiltered here. Every chunk's CRC is checked. Anything else, or anything not exactly as the
// format says, gives nullopt, and the caller reads the file through libpng, which handles every
// kind of PNG and reports what is wrong.
#pragma once

#include <optional>

#include "services/Services.h"

namespace vel {

std::optional<Image> readPngFast(const Bytes& bytes, int maxSide);

}  // namespace vel
