#include "WebServices.h"

#include <memory>

#include "WebAudioEngine.h"
#include "WebBridge.h"
#include "WebFileService.h"
#include "WebPictures.h"
#include "portable/RapidXmlPlistReader.h"
#include "portable/StbFontService.h"
#include "portable/StbImageCodec.h"

namespace vel {

namespace {

// The browser compiles each part of the program the first time it runs, and with its quick
// compiler at first: the first photo paid for the PNG writer's both. A small picture written
// while the page loads has that done before anyone takes a photo.
void warmUpPngWriter(ImageCodec& codec) {
  constexpr int kSide = 96;
  Image picture(kSide, kSide);
  uint32_t seed = 1;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    // Flat runs and noise, as a rendered frame has, so both matches and literals are coded.
    picture.pixels[i] = (i / 4) % 7 < 4 ? uint8_t(i / 512) : uint8_t(seed >> 24);
  }
  for (int round = 0; round < 4; ++round) {
    auto encoding = codec.startPng(picture);
    while (!encoding->advance(16)) {
    }
    encoding->take();
  }
}

}  // namespace

Services webServices(const std::string& assetDir, const std::string& writableDir) {
  static std::unique_ptr<WebFileService> files;
  static StbImageCodec images(browserDecodedPicture);
  static StbFontService fonts;
  static RapidXmlPlistReader plists;
  static WebAudioEngine audio;
  static WebBridge bridge;
  files = std::make_unique<WebFileService>(assetDir, writableDir);
  static const bool warm = (warmUpPngWriter(images), true);
  (void)warm;
  return Services{&*files, &images, &fonts, &plists, &audio, &bridge};
}

}  // namespace vel
