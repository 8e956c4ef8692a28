// The ads and sharing bridge in the browser. There is no ad network on the page: an ad call is
// written to the console's log ("bridge admob", as in events.log), never shown over the game. The
// share hands the photo to the browser's
// share sheet (Web Share) with the bridge call's title and link where the browser offers it, and
// otherwise offers the photo as a download.
#pragma once

#include "services/Services.h"

namespace vel {

class WebBridge final : public AdsBridge {
 public:
  void showBanner(int position) override;
  void showAdmobFullscreen() override;
  void showChartboostFullscreen() override;
  void shareFacebook(const std::string& title, const std::string& link, const std::string& description,
                     const std::string& caption, const std::string& imagePath) override;
};

}  // namespace vel
