/*
 * Answers each ad call with a log line and passes a share to the page's script together with the
 * photo's bytes, read through the file service.
 */
#include "WebBridge.h"

#include <string>

#include "base/Log.h"

extern "C" {
// web_library.js
void velweb_share(const char* title, const char* link, const char* description, const char* caption,
                  const char* fileName, const uint8_t* png, int length);
}

namespace vel {

void WebBridge::showBanner(int position) { log("bridge banner %d (no ad network on the web)", position); }

void WebBridge::showAdmobFullscreen() { log("bridge admob (no ad network on the web)"); }

void WebBridge::showChartboostFullscreen() { log("bridge chartboost (no ad network on the web)"); }

void WebBridge::shareFacebook(const std::string& title, const std::string& link,
                              const std::string& description, const std::string& caption,
                              const std::string& imagePath) {
  auto png = Services::get().files->readFile(imagePath);
  // An empty file is treated like an unreadable one: nothing reaches the page.
  if (!png || png->empty()) {
    logError("cannot share \"%s\": the photo cannot be read", imagePath.c_str());
    return;
  }
  // "photos/a.png" gives "a.png"; a path without a slash is used whole.
  const auto slash = imagePath.find_last_of('/');
  const std::string name = slash == std::string::npos ? imagePath : imagePath.substr(slash + 1);
  // The bytes belong to png and are freed when this method returns, so their pointer is good only
  // during the call.
  velweb_share(title.c_str(), link.c_str(), description.c_str(), caption.c_str(), name.c_str(), png->data(),
               int(png->size()));
}

}  // namespace vel
