// The runner's events.log lines for what the game asked of its services: every audio and bridge
// call as the headless host records it (one recorder, stamped on the host's clock), and every
// file written into the writable folder.
#pragma once

#include <set>
#include <string>

#include "EventLog.h"
#include "RecordingAudio.h"
#include "RecordingBridge.h"
#include "services/Services.h"

namespace velmora {

// "music FILE loop=1", "effect FILE loop=0 pitch=1.0 pan=0.0 gain=1.0", "music-volume 0.0", ...
std::string audioEventText(const vel::AudioCall& call);
// "banner 1", "admob", "chartboost", "share TITLE|LINK|DESCRIPTION|CAPTION|PATH". A shared picture
// inside `writableDir` (which ends with its separator) is named by its place there,
// "writable/screenshot1.png", so runs into different folders log the same bytes.
std::string bridgeEventText(const vel::BridgeCall& call, const std::string& writableDir = {});

// Notes every file the game writes into its writable folder, by its name inside that folder.
class FileEventRecorder final : public vel::FileService {
 public:
  FileEventRecorder(vel::FileService& inner, EventLog& log) : _inner(inner), _log(log) {}

  std::optional<vel::Bytes> readFile(const std::string& nameOrPath) override {
    if (!nameOrPath.empty() && nameOrPath.front() != '/') _assetsRead.insert(nameOrPath);
    return _inner.readFile(nameOrPath);
  }
  bool fileExists(const std::string& nameOrPath) override { return _inner.fileExists(nameOrPath); }
  std::string writablePath() override { return _inner.writablePath(); }
  bool writeFileAtomic(const std::string& path, const vel::Bytes& bytes) override;
  NewFile writeFileNew(const std::string& path, const vel::Bytes& bytes) override;
  // The asset names read so far (absolute paths left out), in name order.
  const std::set<std::string>& assetsRead() const { return _assetsRead; }

 private:
  void noteWritten(const std::string& path);

  std::set<std::string> _assetsRead;
  vel::FileService& _inner;
  EventLog& _log;
};

}  // namespace velmora
