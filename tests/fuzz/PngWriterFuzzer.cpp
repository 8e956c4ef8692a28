// The PNG writer that saves the photos and the shots: any picture it is given (size and pixels
// from the input, every alpha value included) is written at both efforts, and what it wrote
// decodes to exactly the same pixels.
#include <cstdint>
#include <cstdlib>

#include "native/NativeImageCodec.h"
#include "portable/PngWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // Up to 64 x 64, or one row as wide as a screenshot, or one column as tall.
  int width = 1 + data[0] % 64, height = 1 + data[1] % 64;
  if (data[2] == 0xFF) width = 768, height = 1 + data[1] % 2;
  if (data[2] == 0xFE) height = 1024, width = 1 + data[0] % 2;
  data += 3, size -= 3;
  vel::Image picture(width, height);
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = size ? data[i % size] ^ uint8_t(i / size) : 0;
  vel::NativeImageCodec codec;
  const std::optional<vel::Bytes> png = codec.encodePng(picture);
  if (!png) std::abort();
  const std::optional<vel::Image> back = codec.decode(*png);
  if (!back || back->width != width || back->height != height || back->pixels != picture.pixels) std::abort();
  const std::optional<vel::Image> fast =
      codec.decode(vel::writePngRgba(picture.pixels.data(), width, height, vel::PngEffort::Fast));
  if (!fast || fast->pixels != picture.pixels) std::abort();
  return 0;
}
