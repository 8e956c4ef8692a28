/*
 * Turns the game's sound calls into calls on the page's script, which does the playing. Music and
 * effects both go through load first, so a name reaches a play call only after its bytes were
 * handed over. Pause, resume, stop and volume calls need no file and pass straight on.
 */
#include "WebAudioEngine.h"

#include <algorithm>

#include "base/Log.h"

extern "C" {
// web_library.js
void velweb_audio_load(const char* name, const uint8_t* bytes, int length);
void velweb_music_play(const char* name, int loop, float volume);
void velweb_music_pause();
void velweb_music_resume();
void velweb_music_volume(float volume);
void velweb_effect_play(unsigned id, const char* name, int loop, float pitch, float pan, float gain);
void velweb_effect_stop(unsigned id);
void velweb_effects_stop();
void velweb_effects_volume(float volume);
}

namespace vel {

bool WebAudioEngine::load(const std::string& file, const char* what) {
  if (_loaded.count(file)) return true;
  if (_missing.count(file)) return false;
  auto bytes = Services::get().files->readFile(file);
  // An empty file counts as missing too, and a name once in _missing is not read again by this
  // engine.
  if (!bytes || bytes->empty()) {
    logError("cannot play %s %s: file not found", what, file.c_str());
    _missing.insert(file);  // remembered, so a repeated tap logs once
    return false;
  }
  velweb_audio_load(file.c_str(), bytes->data(), int(bytes->size()));
  _loaded.insert(file);
  return true;
}

void WebAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  // Paused before the file is looked up, so the former music does not play on when the new file
  // cannot be read.
  velweb_music_pause();
  if (load(file, "music")) velweb_music_play(file.c_str(), loop ? 1 : 0, _musicVolume);
}

void WebAudioEngine::pauseBackgroundMusic() { velweb_music_pause(); }

void WebAudioEngine::resumeBackgroundMusic() { velweb_music_resume(); }

void WebAudioEngine::setBackgroundMusicVolume(float volume) {
  // The clamped value is both kept and sent: 1.5 becomes 1.
  _musicVolume = std::clamp(volume, 0.f, 1.f);
  velweb_music_volume(_musicVolume);
}

unsigned WebAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  // The id is used up even when the file is missing, so the caller still gets a number.
  unsigned id = _nextEffectId++;
  if (load(file, "effect"))
    velweb_effect_play(id, file.c_str(), loop ? 1 : 0, std::clamp(pitch, 0.25f, 4.f),
                       std::clamp(pan, -1.f, 1.f), std::clamp(gain, 0.f, 1.f));
  return id;
}

void WebAudioEngine::stopEffect(unsigned id) { velweb_effect_stop(id); }

void WebAudioEngine::stopAllEffects() { velweb_effects_stop(); }

void WebAudioEngine::setEffectsVolume(float volume) {
  _effectsVolume = std::clamp(volume, 0.f, 1.f);
  velweb_effects_volume(_effectsVolume);
}

}  // namespace vel
