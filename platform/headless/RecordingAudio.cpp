#include "RecordingAudio.h"

namespace vel {

AudioCall& RecordingAudio::record(const std::string& name) {
  AudioCall call;
  call.time = _clock ? _clock() : 0.0;
  call.name = name;
  _calls.push_back(call);
  return _calls.back();
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
  AudioCall& c = record("playBackgroundMusic");
  c.file = file;
  c.loop = loop;
  _musicPlaying = true;
  _music = file;
}

void RecordingAudio::pauseBackgroundMusic() {
  record("pauseBackgroundMusic");
  _musicPlaying = false;
}

void RecordingAudio::resumeBackgroundMusic() {
  record("resumeBackgroundMusic");
  if (!_music.empty()) _musicPlaying = true;
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
  record("setBackgroundMusicVolume").volume = volume;
  _musicVolume = volume;
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  AudioCall& c = record("playEffect");
  c.file = file;
  c.loop = loop;
  c.pitch = pitch;
  c.pan = pan;
  c.gain = gain;
  return _nextEffect++;
}

void RecordingAudio::stopAllEffects() { record("stopAllEffects"); }

void RecordingAudio::setEffectsVolume(float volume) {
  record("setEffectsVolume").volume = volume;
  _effectsVolume = volume;
}

std::vector<AudioCall> RecordingAudio::callsNamed(const std::string& name) const {
  std::vector<AudioCall> out;
  for (const AudioCall& c : _calls)
    if (c.name == name) out.push_back(c);
  return out;
}

}  // namespace vel
