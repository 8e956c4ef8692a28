// The ads and sharing bridge of the headless host: records every call, in order, with its
// arguments and the time of the step it came in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/Services.h"

namespace vel {

struct BridgeCall {
  double time = 0.0;
  std::string name;               // "showBanner", "showAdmobFullscreen", ...
  std::vector<std::string> args;  // banner position as text; the five share texts
};

class RecordingBridge final : public AdsBridge {
 public:
  explicit RecordingBridge(std::function<double()> clock = {}) : _clock(std::move(clock)) {}

  void showBanner(int position) override;
  void showAdmobFullscreen() override;
  void showChartboostFullscreen() override;
  void shareFacebook(const std::string& title, const std::string& link, const std::string& description,
                     const std::string& caption, const std::string& imagePath) override;

  // Told of every call as it is recorded (the runner's events.log), stamped like the record.
  void setObserver(std::function<void(const BridgeCall&)> observer) { _observer = std::move(observer); }

  const std::vector<BridgeCall>& calls() const { return _calls; }
  size_t count(const std::string& name) const;
  void clear() { _calls.clear(); }

 private:
  void record(const std::string& name, std::vector<std::string> args);

  std::function<double()> _clock;
  std::function<void(const BridgeCall&)> _observer;
  std::vector<BridgeCall> _calls;
};

}  // namespace vel
