#include "EventRecorders.h"

namespace velmora {

void AudioEventRecorder::playBackgroundMusic(const std::string& file, bool loop) {
  _log.add("audio", "music " + escapeField(file) + " loop=" + (loop ? "1" : "0"));
  _inner.playBackgroundMusic(file, loop);
}

void AudioEventRecorder::pauseBackgroundMusic() {
  _log.add("audio", "music-pause");
  _inner.pauseBackgroundMusic();
}

void AudioEventRecorder::resumeBackgroundMusic() {
  _log.add("audio", "music-resume");
  _inner.resumeBackgroundMusic();
}

void AudioEventRecorder::setBackgroundMusicVolume(float volume) {
  _log.add("audio", "music-volume " + formatLevel(volume));
  _inner.setBackgroundMusicVolume(volume);
}

unsigned AudioEventRecorder::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                        float gain) {
  _log.add("audio", "effect " + escapeField(file) + " loop=" + (loop ? "1" : "0") + " pitch=" +
                        formatLevel(pitch) + " pan=" + formatLevel(pan) + " gain=" + formatLevel(gain));
  return _inner.playEffect(file, loop, pitch, pan, gain);
}

void AudioEventRecorder::stopAllEffects() {
  _log.add("audio", "stop-effects");
  _inner.stopAllEffects();
}

void AudioEventRecorder::setEffectsVolume(float volume) {
  _log.add("audio", "effects-volume " + formatLevel(volume));
  _inner.setEffectsVolume(volume);
}

void BridgeEventRecorder::showBanner(int position) {
  _log.add("bridge", "banner " + std::to_string(position));
  _inner.showBanner(position);
}

void BridgeEventRecorder::showAdmobFullscreen() {
  _log.add("bridge", "admob");
  _inner.showAdmobFullscreen();
}

void BridgeEventRecorder::showChartboostFullscreen() {
  _log.add("bridge", "chartboost");
  _inner.showChartboostFullscreen();
}

void BridgeEventRecorder::shareFacebook(const std::string& title, const std::string& link,
                                        const std::string& description, const std::string& caption,
                                        const std::string& imagePath) {
  auto field = [](const std::string& text) { return escapeField(text, "|"); };
  const bool inWritable = !_writable.empty() && imagePath.compare(0, _writable.size(), _writable) == 0;
  const std::string logged = inWritable ? "writable/" + imagePath.substr(_writable.size()) : imagePath;
  _log.add("bridge", "share " + field(title) + "|" + field(link) + "|" + field(description) + "|" +
                         field(caption) + "|" + field(logged));
  _inner.shareFacebook(title, link, description, caption, imagePath);
}

bool FileEventRecorder::writeFileAtomic(const std::string& path, const vel::Bytes& bytes) {
  bool ok = _inner.writeFileAtomic(path, bytes);
  if (!ok) return false;
  std::string folder = _inner.writablePath();
  if (path.compare(0, folder.size(), folder) == 0) {
    _log.add("file", escapeField(path.substr(folder.size())));
  } else if (!path.empty() && path.front() != '/') {
    _log.add("file", escapeField(path));  // a relative name lands inside the writable folder
  }
  return true;
}

}  // namespace velmora
