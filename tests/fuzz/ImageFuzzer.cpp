// The picture decoder (PNG and JPEG): any bytes give a picture or nothing, a picture's pixel
// buffer matches its size, and a small decoded picture survives our own PNG round trip exactly.
#include <cstdint>
#include <cstdlib>

#include "native/NativeImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vel::NativeImageCodec codec;
  const std::optional<vel::Image> image = codec.decode(vel::Bytes(data, data + size));
  if (!image) return 0;
  if (image->width < 1 || image->height < 1 || image->width > vel::kMaxPictureSide ||
      image->height > vel::kMaxPictureSide ||
      image->pixels.size() != size_t(image->width) * size_t(image->height) * 4)
    std::abort();
  // Screenshots are written with encodePng and read back by the same decoder.
  if (size_t(image->width) * size_t(image->height) > 64 * 64) return 0;
  const std::optional<vel::Bytes> png = codec.encodePng(*image);
  if (!png) std::abort();
  const std::optional<vel::Image> back = codec.decode(*png);
  if (!back || back->width != image->width || back->height != image->height || back->pixels != image->pixels)
    std::abort();
  return 0;
}
