// Pictures through libpng (every colour type, palette, grey, 16-bit, tRNS) and libjpeg-turbo.
#pragma once

#include "services/Services.h"

namespace vel {

class NativeImageCodec final : public ImageCodec {
 public:
  std::optional<Image> decode(const Bytes& bytes) override;
  // Fast zlib level and the Up filter: a 768 × 1024 screenshot has to be written within a frame
  // or two, and it is written once.
  std::optional<Bytes> encodePng(const Image& image) override;
};

// The largest side accepted from a file; larger pictures are refused rather than allocated.
inline constexpr int kMaxPictureSide = 8192;

}  // namespace vel
