/*
 * Turns each audio command into an AudioCall and passes it to record(), which stamps it, stores it
 * and then tells the observer. The play methods ask lengthOf() for the file's length first, so a
 * problem with a sound is reported before its call is recorded. Music state and volumes change
 * only after recording, so an observer reading them back still sees the old values.
 */
#include "RecordingAudio.h"

#include "base/AssetProblem.h"

#ifdef VEL_HEADLESS_NATIVE
#include "native/Mp3Check.h"
#endif

namespace vel {

double RecordingAudio::lengthOf(const std::string& file) {
  auto known = _lengths.find(file);
  if (known != _lengths.end()) return known->second;
  double seconds = 0.0;
#ifdef VEL_HEADLESS_NATIVE
  if (std::optional<Bytes> bytes = Services::get().files->readFile(file); !bytes) {
    reportAssetProblem("sound", file, "not found; it is not heard");
  } else if (SoundCheck check = checkMp3(*bytes); !check.ok()) {
    reportAssetProblem("sound", file, check.problem + "; it is not heard");
  } else {
    // A sound that fails the check keeps 0, even if its first 2 s of 5 decoded.
    seconds = check.seconds;
  }
#endif
  // Failures are stored as 0 too, so playing the name again neither reads the file nor reports it
  // again.
  _lengths[file] = seconds;
  return seconds;
}

void RecordingAudio::record(AudioCall call) {
  call.time = _clock ? _clock() : 0.0;
  _calls.push_back(std::move(call));
  if (_observer) _observer(_calls.back());
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
  record({.name = "playBackgroundMusic", .file = file, .loop = loop, .seconds = lengthOf(file)});
  _musicPlaying = true;
  _music = file;
}

void RecordingAudio::pauseBackgroundMusic() {
  record({.name = "pauseBackgroundMusic"});
  _musicPlaying = false;
}

void RecordingAudio::resumeBackgroundMusic() {
  record({.name = "resumeBackgroundMusic"});
  // Pausing keeps the name in _music; until some music has been played there is nothing to resume.
  if (!_music.empty()) _musicPlaying = true;
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
  record({.name = "setBackgroundMusicVolume", .volume = volume});
  _musicVolume = volume;
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  const unsigned id = _nextEffect++;
  // A one-shot ends by itself; a loop's name is kept until the game stops it by its id (also after
  // every effect was stopped at once, as a tool's release may still come).
  if (loop) _effectFiles[id] = file;
  record({.name = "playEffect",
          .file = file,
          .id = id,
          .loop = loop,
          .pitch = pitch,
          .pan = pan,
          .gain = gain,
          .seconds = lengthOf(file)});
  return id;
}

void RecordingAudio::stopEffect(unsigned id) {
  std::string file;
  if (auto it = _effectFiles.find(id); it != _effectFiles.end()) {
    file = it->second;
    // A second stop of the same loop, like the stop of a one-shot, is recorded with an empty file.
    _effectFiles.erase(it);
  }
  record({.name = "stopEffect", .file = std::move(file), .id = id});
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
