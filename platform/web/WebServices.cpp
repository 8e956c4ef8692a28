/*
 * The services are function-level statics, so the raw pointers handed out outlive the call.
 */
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

Services webServices(const std::string& assetDir, const std::string& writableDir) {
  static std::unique_ptr<WebFileService> files;
  static StbImageCodec images(browserDecodedPicture);
  static StbFontService fonts;
  static RapidXmlPlistReader plists;
  static WebAudioEngine audio;
  static WebBridge bridge;
  // Built anew for the given folders on each call, which destroys the previous file service: use
  // only the newest returned set.
  files = std::make_unique<WebFileService>(assetDir, writableDir);
  return Services{&*files, &images, &fonts, &plists, &audio, &bridge};
}

}  // namespace vel
