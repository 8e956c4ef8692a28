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

void installWebServices(const std::string& assetDir, const std::string& writableDir, bool sound) {
  static std::unique_ptr<WebFileService> files;
  static StbImageCodec images(browserDecodedPicture);
  static StbFontService fonts;
  static RapidXmlPlistReader plists;
  static WebAudioEngine audio;
  static WebBridge bridge;
  files = std::make_unique<WebFileService>(assetDir, writableDir);
  Services s = Services::get();
  s.files = files.get();
  s.images = &images;
  s.fonts = &fonts;
  s.plists = &plists;
  if (sound) {
    s.audio = &audio;
    s.bridge = &bridge;
  }
  Services::install(s);
}

}  // namespace vel
