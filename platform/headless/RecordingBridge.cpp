/*
 * Keeps each ads or sharing call as an entry instead of acting on it: the public methods hand
 * record their own name and their arguments as text, and count later finds entries by that name.
 */
#include "RecordingBridge.h"

#include <algorithm>

namespace vel {

void RecordingBridge::record(const std::string& name, std::vector<std::string> args) {
  _calls.push_back({_clock ? _clock() : 0.0, name, std::move(args)});
  // The entry is stored first; the observer gets a reference into _calls, which a later push_back
  // or clear() can invalidate.
  if (_observer) _observer(_calls.back());
}

void RecordingBridge::showBanner(int position) { record("showBanner", {std::to_string(position)}); }

void RecordingBridge::showAdmobFullscreen() { record("showAdmobFullscreen", {}); }

void RecordingBridge::showChartboostFullscreen() { record("showChartboostFullscreen", {}); }

void RecordingBridge::shareFacebook(const std::string& title, const std::string& link,
                                    const std::string& description, const std::string& caption,
                                    const std::string& imagePath) {
  record("shareFacebook", {title, link, description, caption, imagePath});
}

size_t RecordingBridge::count(const std::string& name) const {
  return size_t(
      std::count_if(_calls.begin(), _calls.end(), [&](const BridgeCall& c) { return c.name == name; }));
}

}  // namespace vel
