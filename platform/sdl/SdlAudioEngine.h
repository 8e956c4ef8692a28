// Sound through SDL2_mixer: one looping background music and any number of effects. Without an
// audio device the game goes on silently; the volumes are still kept, so the game reads back what
// it set.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "services/Services.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace vel {

class SdlAudioEngine final : public AudioEngine {
 public:
  SdlAudioEngine();
  ~SdlAudioEngine() override;
  SdlAudioEngine(const SdlAudioEngine&) = delete;
  SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

  bool isOpen() const { return _open; }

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
  Mix_Chunk* chunkFor(const std::string& file);
  void applyChannelVolume(int channel);
  void freeMusic();

  bool _open = false;
  float _musicVolume = 1.f;
  float _effectsVolume = 1.f;
  Mix_Music* _music = nullptr;
  Bytes _musicBytes;                          // SDL_mixer streams from this memory while the music plays
  std::map<std::string, Mix_Chunk*> _chunks;  // null: the file could not be loaded (logged once)
  std::vector<float> _channelGain;
  std::vector<unsigned> _channelEffect;  // the id of the effect last started on each channel
  unsigned _nextEffectId = 1;
};

}  // namespace vel
