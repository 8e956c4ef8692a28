// The PNG writer that saves the photos: any picture it is given (size and pixels from the input,
// every alpha value included) is written, and what it wrote decodes to exactly the same pixels.
#include <cstdint>
#include <cstdlib>

#include "native/NativeImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // Up to 256 x 256, or one long row or column as wide as a screenshot.
  int width = 1 + data[0], height = 1 + data[1];
  if (data[2] == 0xFF) width = 768 + data[0];
  if (data[2] == 0xFE) height = 1024 + data[1];
  data += 3, size -= 3;
  vel::Image picture(width, height);
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = size ? data[i % size] ^ uint8_t(i / size) : 0;
  vel::NativeImageCodec codec;
  const std::optional<vel::Bytes> png = codec.encodePng(picture);
  if (!png) std::abort();
  const std::optional<vel::Image> back = codec.decode(*png);
  if (!back || back->width != width || back->height != height || back->pixels != picture.pixels) std::abort();
  return 0;
}
