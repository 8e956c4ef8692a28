// Stand between the game and the headless host's services and write each call into the event log,
// stamped at the moment it happens, before handing it on.
#pragma once

#include <set>
#include <string>

#include "EventLog.h"
#include "platform/Services.h"

namespace velmora {

class AudioEventRecorder final : public vel::AudioEngine {
 public:
  AudioEventRecorder(vel::AudioEngine& inner, EventLog& log) : _inner(inner), _log(log) {}

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() override { return _inner.getBackgroundMusicVolume(); }
  unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
  void stopAllEffects() override;
  void setEffectsVolume(float volume) override;
  float getEffectsVolume() override { return _inner.getEffectsVolume(); }

 private:
  vel::AudioEngine& _inner;
  EventLog& _log;
};

class BridgeEventRecorder final : public vel::AdsBridge {
 public:
  BridgeEventRecorder(vel::AdsBridge& inner, EventLog& log) : _inner(inner), _log(log) {}

  void showBanner(int position) override;
  void showAdmobFullscreen() override;
  void showChartboostFullscreen() override;
  void shareFacebook(const std::string& title, const std::string& link, const std::string& description,
                     const std::string& caption, const std::string& imagePath) override;

 private:
  vel::AdsBridge& _inner;
  EventLog& _log;
};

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
  // The asset names read so far (absolute paths left out), in name order.
  const std::set<std::string>& assetsRead() const { return _assetsRead; }

 private:
  std::set<std::string> _assetsRead;
  vel::FileService& _inner;
  EventLog& _log;
};

}  // namespace velmora
