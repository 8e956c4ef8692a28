// Pictures through libpng (every colour type, palette, grey, 16-bit, tRNS) and libjpeg-turbo; the
// common 8-bit RGB and RGBA PNGs take a faster road first (native/PngReader.h).
#pragma once

#include "services/Services.h"

namespace vel {

class NativeImageCodec final : public ImageCodec {
 public:
  std::optional<Image> decode(const Bytes& bytes) override;
  // RGBA, 8 bits, through our own fast writer (portable/PngWriter.h): a 768 × 1024 screenshot has
  // to be written within a frame or two.
  std::optional<Bytes> encodePng(const Image& image) override;
  std::unique_ptr<PngEncoding> startPng(Image image) override;
};

// The largest side accepted from a file; larger pictures are refused rather than allocated.
inline constexpr int kMaxPictureSide = 8192;

}  // namespace vel
