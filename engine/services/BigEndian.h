// Reading the big-endian numbers of file headers (PNG, JPEG, font tables) from bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/Services.h"

namespace vel {

// The `count` bytes (1 to 4) at `at`, most significant first; the caller checks they lie in `b`.
inline uint32_t bigEndian(const Bytes& b, size_t at, int count) {
  uint32_t v = 0;
  for (int i = 0; i < count; ++i) v = (v << 8) | b[at + size_t(i)];
  return v;
}

}  // namespace vel
