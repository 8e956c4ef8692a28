// Audio that plays nothing and records every call, in order, with its arguments and the time of
// the step it came in. Volumes are kept so the game can read them back.
//
// It hears each sound it is asked to play: the file is read and decoded whole (once per name), its
// length goes with the call, and a missing or damaged sound is named once (base/AssetProblem.h),
// as a player would notice the silence.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/Services.h"

namespace vel {

struct AudioCall {
  double time = 0.0;
  std::string name{};  // the method: "playBackgroundMusic", "playEffect", ...
  std::string file{};  // the file, for the play calls and for stopEffect (the effect's file)
  unsigned id = 0;     // the effect's id, for playEffect and stopEffect
  bool loop = false;
  float pitch = 0.f, pan = 0.f, gain = 0.f;
  float volume = 0.f;    // for the volume setters
  double seconds = 0.0;  // the length of the sound played; 0 when it is missing or damaged
};

class RecordingAudio final : public AudioEngine {
 public:
  explicit RecordingAudio(std::function<double()> clock = {}) : _clock(std::move(clock)) {}

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() override { return _musicVolume; }
  unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void setEffectsVolume(float volume) override;
  float getEffectsVolume() override { return _effectsVolume; }

  // Told of every call as it is recorded (the runner's events.log), stamped like the record.
  void setObserver(std::function<void(const AudioCall&)> observer) { _observer = std::move(observer); }

  const std::vector<AudioCall>& calls() const { return _calls; }
  // The calls of one method, in order.
  std::vector<AudioCall> callsNamed(const std::string& name) const;
  void clear() { _calls.clear(); }
  bool isMusicPlaying() const { return _musicPlaying; }
  const std::string& currentMusic() const { return _music; }

 private:
  void record(AudioCall call);
  // The length of a sound file, checked the first time it is played.
  double lengthOf(const std::string& file);

  std::function<double()> _clock;
  std::function<void(const AudioCall&)> _observer;
  std::vector<AudioCall> _calls;
  float _musicVolume = 1.f, _effectsVolume = 1.f;
  bool _musicPlaying = false;
  std::string _music;
  unsigned _nextEffect = 1;
  std::map<std::string, double> _lengths;
  std::map<unsigned, std::string> _effectFiles;  // loops not stopped by id yet, so a stop names its loop
};

}  // namespace vel
