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
  // The notice names the photo; the line on standard output says where it lies in full.
  const size_t slash = imagePath.rfind('/');
  const std::string file = slash == std::string::npos ? imagePath : imagePath.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : imagePath.substr(0, slash + 1);
  announce("share " + lineField(title) + "|" + lineField(link) + "|" + lineField(description) + "|" +
               lineField(caption) + "|" + lineField(imagePath),
           "Shared to Facebook: " + (file.empty() ? std::string("no photo") : file) + "\n" + title + " " +
               link + (folder.empty() ? std::string() : "\nThe photo is in " + folder));
  if (!imagePath.empty()) {
    std::fprintf(_out, "photo %s\n", lineField(imagePath).c_str());
    std::fflush(_out);
  }
}

std::string DesktopBridge::currentNotice() const {
  if (_serial == 0 || _clock() - _shownAt >= kNoticeSeconds) return {};
  return _notice;
}

}  // namespace vel
