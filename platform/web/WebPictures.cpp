#include "WebPictures.h"

#include <emscripten.h>

extern "C" {
// web_library.js: the index of the decoded picture with these bytes (or -1) and its size.
int velweb_picture_find(const uint8_t* bytes, int length, int* width, int* height);
void velweb_picture_copy(int index, uint8_t* rgba);
}

namespace vel {

std::optional<Image> browserDecodedPicture(const Bytes& bytes) {
  int w = 0, h = 0;
  const int index = velweb_picture_find(bytes.data(), int(bytes.size()), &w, &h);
  if (index < 0 || w <= 0 || h <= 0) return std::nullopt;
  Image image(w, h);
  velweb_picture_copy(index, image.pixels.data());
  return image;
}

}  // namespace vel
