// The PNG writer as the browser build compiles it, without libdeflate: its own Adler-32 and CRC-32
// must give the very bytes the desktop's libdeflate checksums give.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "portable/PngWriter.h"

#undef VEL_HAVE_LIBDEFLATE
#define writePngRgba writePngRgbaWithOwnChecksums
#define startPngRgba startPngRgbaWithOwnChecksums
#include "../../platform/portable/PngWriter.cpp"
#undef writePngRgba
#undef startPngRgba

namespace vel {
namespace {

TEST(PngChecksums, OwnChecksumsWriteTheSameBytesAsLibdeflates) {
  // Sizes around the checksums' blocks: a pixel, rows across the 5552-byte Adler run, a screen.
  for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {1389, 3}, {768, 1024}}) {
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    uint32_t seed = 12345;
    for (size_t i = 0; i < pixels.size(); ++i) {
      seed = seed * 1103515245u + 12345u;
      // Mostly flat runs with noise, as a rendered frame is: both matches and literals are coded.
      pixels[i] = (i / 4) % 97 < 60 ? uint8_t(i / 4096) : uint8_t(seed >> 24);
    }
    for (PngEffort effort : {PngEffort::Small, PngEffort::Fast})
      EXPECT_EQ(writePngRgbaWithOwnChecksums(pixels.data(), w, h, effort),
                writePngRgba(pixels.data(), w, h, effort))
          << w << " x " << h << (effort == PngEffort::Fast ? ", fast" : "");
  }
}

}  // namespace
}  // namespace vel
