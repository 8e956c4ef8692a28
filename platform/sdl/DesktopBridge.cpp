#include "DesktopBridge.h"

namespace vel {

namespace {

// The share's texts come from the game: written as the event log writes them, so none can break
// the one line per call or shift a field.
std::string lineField(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\\' || ch == '|') out += '\\';
    out += ch == '\n' ? std::string("\\n") : ch == '\r' ? std::string("\\r") : std::string(1, ch);
  }
  return out;
}

}  // namespace

void DesktopBridge::announce(const std::string& line, std::string notice) {
  std::fprintf(_out, "bridge %s\n", line.c_str());
  std::fflush(_out);
  _notice = std::move(notice);
  _shownAt = _clock();
  ++_serial;
}

void DesktopBridge::showBanner(int position) {
  announce("banner " + std::to_string(position),
           "A banner ad would show here (position " + std::to_string(position) + ")");
}

void DesktopBridge::showAdmobFullscreen() { announce("admob", "An AdMob full-screen ad would show here"); }

void DesktopBridge::showChartboostFullscreen() {
  announce("chartboost", "A Chartboost full-screen ad would show here");
}

void DesktopBridge::shareFacebook(const std::string& title, const std::string& link,
                                  const std::string& description, const std::string& caption,
                                  const std::string& imagePath) {
  announce("share " + lineField(title) + "|" + lineField(link) + "|" + lineField(description) + "|" +
               lineField(caption) + "|" + lineField(imagePath),
           "Share to Facebook: " + title + "\n" + link + "\n" + imagePath);
}

std::string DesktopBridge::currentNotice() const {
  if (_serial == 0 || _clock() - _shownAt >= kNoticeSeconds) return {};
  return _notice;
}

}  // namespace vel
