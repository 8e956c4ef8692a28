/*
 * Plays one music track and up to 32 overlapping effects through SDL_mixer, reading the files
 * through the installed services. The constructor sets _open only once both the audio subsystem
 * and the device have started, and the other methods test it before they touch the mixer. Effects
 * are decoded once into _chunks and stay there until the destructor, while music plays out of
 * _musicBytes, so freeMusic clears the old track before the next one loads.
 */
#include "SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "base/AssetProblem.h"
#include "base/Log.h"

namespace vel {

namespace {

constexpr int kChannels = 32;

// Rounds to the nearest step of 0 to MIX_MAX_VOLUME (128): 0.5 gives int(64.5) = 64. The clamp
// also matters because SDL_mixer takes a negative volume as a query and changes nothing.
int mixerVolume(float v) { return int(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

SdlAudioEngine::SdlAudioEngine() : _channelGain(kChannels, 1.f), _channelEffect(kChannels, 0) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logError("no sound: the audio system did not start (%s)", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logError("no sound: no audio device could be opened (%s)", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  _open = true;
}

SdlAudioEngine::~SdlAudioEngine() {
  if (!_open) return;
  // Channels play straight from chunk memory, so they stop before the chunks are freed.
  Mix_HaltChannel(-1);
  freeMusic();
  for (auto& [name, chunk] : _chunks)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The music object goes before its bytes, since it reads from them until it is freed.
void SdlAudioEngine::freeMusic() {
  if (_music) {
    Mix_HaltMusic();
    Mix_FreeMusic(_music);
    _music = nullptr;
  }
  _musicBytes.clear();
}

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  if (!_open) return;
  // The old track ends even when the new file turns out to be missing.
  freeMusic();
  auto bytes = Services::get().files->readFile(file);
  if (!bytes || bytes->empty()) {
    reportAssetProblem("sound", file, "not found; it is not heard");
    return;
  }
  _musicBytes = std::move(*bytes);
  SDL_RWops* rw = SDL_RWFromConstMem(_musicBytes.data(), int(_musicBytes.size()));
  // The 1 makes the mixer close rw itself, on failure too; the bytes remain this object's.
  _music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!_music) {
    reportAssetProblem("sound", file,
                       std::string("does not decode (") + Mix_GetError() + "); it is not heard");
    _musicBytes.clear();
    return;
  }
  Mix_VolumeMusic(mixerVolume(_musicVolume));
  Mix_PlayMusic(_music, loop ? -1 : 1);
}

void SdlAudioEngine::pauseBackgroundMusic() {
  if (_open) Mix_PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
  if (_open) Mix_ResumeMusic();
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
  _musicVolume = std::clamp(volume, 0.f, 1.f);
  if (_open) Mix_VolumeMusic(mixerVolume(_musicVolume));
}

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& file) {
  if (auto it = _chunks.find(file); it != _chunks.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  auto bytes = Services::get().files->readFile(file);
  if (!bytes || bytes->empty()) {
    reportAssetProblem("sound", file, "not found; it is not heard");
  } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()))) {
    chunk = Mix_LoadWAV_RW(rw, 1);  // decodes the whole sound, so the bytes may go
    if (!chunk)
      reportAssetProblem("sound", file,
                         std::string("does not decode (") + Mix_GetError() + "); it is not heard");
  }
  _chunks[file] = chunk;  // a failure is remembered, so it is not decoded again
  return chunk;
}

void SdlAudioEngine::applyChannelVolume(int channel) {
  // Both factors count: gain 0.5 at effects volume 0.5 gives 0.25, mixer volume 32.
  Mix_Volume(channel, mixerVolume(_channelGain[size_t(channel)] * _effectsVolume));
}

unsigned SdlAudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                    float gain) {
  // SDL_mixer has no pitch control; the game only ever asks for 1.0.
  unsigned id = _nextEffectId++;
  if (!_open) return id;
  Mix_Chunk* chunk = chunkFor(file);
  if (!chunk) return id;
  // This counts extra repeats, so 0 plays once, whereas Mix_PlayMusic takes 1 for that.
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return id;  // every channel busy: drop this one
  // A channel keeps its last volume when reused, so each start sets it anew.
  _channelGain[size_t(channel)] = std::clamp(gain, 0.f, 1.f);
  _channelEffect[size_t(channel)] = id;
  applyChannelVolume(channel);
  float p = std::clamp(pan, -1.f, 1.f);
  // Panning only lowers the far side: 0.5 gives left 127, right 255.
  auto left = uint8_t(255.f * (p > 0.f ? 1.f - p : 1.f));
  auto right = uint8_t(255.f * (p < 0.f ? 1.f + p : 1.f));
  Mix_SetPanning(channel, left, right);
  return id;
}

void SdlAudioEngine::stopEffect(unsigned id) {
  // Ids start at 1; 0 marks a channel not yet used.
  if (!_open || id == 0) return;
  // A channel whose effect ended may carry a newer one by now; only the id's own is stopped.
  for (int c = 0; c < kChannels; ++c)
    if (_channelEffect[size_t(c)] == id && Mix_Playing(c)) Mix_HaltChannel(c);
}

void SdlAudioEngine::stopAllEffects() {
  if (_open) Mix_HaltChannel(-1);
}

void SdlAudioEngine::setEffectsVolume(float volume) {
  _effectsVolume = std::clamp(volume, 0.f, 1.f);
  if (!_open) return;
  for (int c = 0; c < kChannels; ++c) applyChannelVolume(c);
}

}  // namespace vel
