#include "RecordingAudio.h"

namespace vel {

void RecordingAudio::record(AudioCall call) {
  call.time = _clock ? _clock() : 0.0;
  _calls.push_back(std::move(call));
  if (_observer) _observer(_calls.back());
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
  record({.name = "playBackgroundMusic", .file = file, .loop = loop});
  _musicPlaying = true;
  _music = file;
}

void RecordingAudio::pauseBackgroundMusic() {
  record({.name = "pauseBackgroundMusic"});
  _musicPlaying = false;
}

void RecordingAudio::resumeBackgroundMusic() {
  record({.name = "resumeBackgroundMusic"});
  if (!_music.empty()) _musicPlaying = true;
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
  record({.name = "setBackgroundMusicVolume", .volume = volume});
  _musicVolume = volume;
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  record({.name = "playEffect", .file = file, .loop = loop, .pitch = pitch, .pan = pan, .gain = gain});
  return _nextEffect++;
}

void RecordingAudio::stopAllEffects() { record({.name = "stopAllEffects"}); }

void RecordingAudio::setEffectsVolume(float volume) {
  record({.name = "setEffectsVolume", .volume = volume});
  _effectsVolume = volume;
}

std::vector<AudioCall> RecordingAudio::callsNamed(const std::string& name) const {
  std::vector<AudioCall> out;
  for (const AudioCall& c : _calls)
    if (c.name == name) out.push_back(c);
  return out;
}

}  // namespace vel
