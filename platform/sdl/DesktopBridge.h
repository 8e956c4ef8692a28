// The ads and sharing bridge on the desktop, where no ad network exists: each call prints one line
// to standard output and becomes a short notice that the host draws over the game. A share's
// notice names the photo and its folder, and a second line, "photo PATH", says where it lies.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "services/Services.h"

namespace vel {

class DesktopBridge final : public AdsBridge {
 public:
  // `clock` gives seconds on any steady scale; `out` receives the one line per call.
  explicit DesktopBridge(std::function<double()> clock, std::FILE* out = stdout)
      : _clock(std::move(clock)), _out(out) {}

  static constexpr double kNoticeSeconds = 2.0;

  void showBanner(int position) override;
  void showAdmobFullscreen() override;
  void showChartboostFullscreen() override;
  void shareFacebook(const std::string& title, const std::string& link, const std::string& description,
                     const std::string& caption, const std::string& imagePath) override;

  // The notice to draw now (lines separated by '\n'), or empty once it has been up long enough.
  std::string currentNotice() const;
  // Changes whenever a new notice starts, so the host knows when to redraw its picture.
  unsigned noticeSerial() const { return _serial; }

 private:
  void announce(const std::string& line, std::string notice);

  std::function<double()> _clock;
  std::FILE* _out;
  std::string _notice;
  double _shownAt = 0.0;
  unsigned _serial = 0;
};

}  // namespace vel
