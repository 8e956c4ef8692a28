// Pictures without libpng or libjpeg: stb_image decodes PNG to exactly the pixels libpng gives
// (16-bit samples scaled the way libpng scales them); PNG is written by our own encoder
// (PngWriter.h), the desktop's. In the browser
// a JPEG is decoded by the browser itself, ahead of time (WebPictures.h), because its decoder is
// the same libjpeg-turbo the desktop uses and so gives the same pixels; stb_image's own JPEG
// decoder is the fallback for one the browser did not decode.
#pragma once

#include <functional>

#include "services/Services.h"

namespace vel {

class StbImageCodec final : public ImageCodec {
 public:
  // `lookup` may supply the pixels of a picture decoded elsewhere (null: none).
  using Lookup = std::function<std::optional<Image>(const Bytes&)>;
  explicit StbImageCodec(Lookup lookup = {}) : _lookup(std::move(lookup)) {}

  std::optional<Image> decode(const Bytes& bytes) override;
  // Our own writer: fast enough for a photo taken during play.
  std::optional<Bytes> encodePng(const Image& image) override;
  std::unique_ptr<PngEncoding> startPng(Image image) override;

 private:
  Lookup _lookup;
};

}  // namespace vel
