// Sound through Web Audio: the browser decodes the MP3s, one looping music and any number of
// effects play at once. Browsers keep sound off until the player first touches the page; what
// the game started before then begins at that touch. The volumes are kept here, so the game
// reads back what it set whether or not sound can play.
#pragma once

#include <set>
#include <string>

#include "services/Services.h"

namespace vel {

class WebAudioEngine final : public AudioEngine {
 public:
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

 private:
  // Hands the file's bytes to the browser once; false (after one log line) when it is missing.
  bool load(const std::string& file, const char* what);

  float _musicVolume = 1.f, _effectsVolume = 1.f;
  unsigned _nextEffectId = 1;
  std::set<std::string> _loaded, _missing;
};

}  // namespace vel
