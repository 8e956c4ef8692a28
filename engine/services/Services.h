// The engine reaches the outside world only through these interfaces, which see nothing but
// engine/base (the value types they carry live there). A host (platform/native,
// platform/headless, platform/sdl) installs its implementations with Services::install() before
// it launches the game; until then every slot holds a harmless stand-in (no files, silence, no
// bridge), so the engine never has to test for null. The services in use belong to the running
// engine (services/ServiceState.h): each engine starts with the stand-ins, and asking with no
// engine running stops the process, as every floor's state does.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Image.h"
#include "base/PlistValue.h"

namespace vel {

using Bytes = std::vector<uint8_t>;

class FileService {
 public:
  virtual ~FileService() = default;
  // Reads an asset by its name relative to the asset folder ("fonts/arial.ttf"), or any file by
  // an absolute path (a screenshot in the writable folder). Missing: nullopt, no log line (the
  // caller logs once, naming the file).
  virtual std::optional<Bytes> readFile(const std::string& nameOrPath) = 0;
  virtual bool fileExists(const std::string& nameOrPath) = 0;
  // The writable folder; the path always ends with its separator.
  virtual std::string writablePath() = 0;
  // Writes to a temporary name beside `path`, flushes it to the disk, then renames it into place,
  // so no half-written or empty file is ever seen, even after a crash mid-write. Returns false
  // (after one log line naming the file) on failure.
  virtual bool writeFileAtomic(const std::string& path, const Bytes& bytes) = 0;
  // What writeFileNew did.
  enum class NewFile { Written, Taken, Failed };
  // Writes like writeFileAtomic, but claims the name only while nothing has it: a name held by
  // any entry (a file, folder, link, FIFO; another game's photo written a moment ago) is left
  // alone and Taken comes back, with no log line. Failed comes after one log line naming the
  // file. The claim is one step on the disk, so two games never both get one name.
  virtual NewFile writeFileNew(const std::string& path, const Bytes& bytes) {
    if (fileExists(path)) return NewFile::Taken;  // services without a disk have one writer
    return writeFileAtomic(path, bytes) ? NewFile::Written : NewFile::Failed;
  }
};

// A PNG encoded a few rows at a time, so a host can spread a large picture over the time between
// its frames. The bytes are those encodePng gives.
class PngEncoding {
 public:
  virtual ~PngEncoding() = default;
  // Encodes up to `rows` more rows; true once every row is in.
  virtual bool advance(int rows) = 0;
  // The file, with whatever rows were left encoded first; nullopt when encoding failed. Once.
  virtual std::optional<Bytes> take() = 0;
};

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // Decodes PNG (every colour type) or JPEG; nullopt when the bytes are not a picture.
  virtual std::optional<Image> decode(const Bytes& bytes) = 0;
  // Encodes as PNG with alpha.
  virtual std::optional<Bytes> encodePng(const Image& image) = 0;
  // The same, a few rows at a time. A codec that cannot split the work encodes it all at take().
  virtual std::unique_ptr<PngEncoding> startPng(Image image);
};

struct GlyphBitmap {
  int width = 0, height = 0;       // coverage bitmap size in pixels
  int bearingX = 0, bearingY = 0;  // from the pen position to the bitmap's left and top edges
  float advance = 0.f;             // pen advance in pixels
  std::vector<uint8_t> coverage;   // width * height bytes, top row first
};

struct FontMetrics {
  float ascender = 0.f;   // above the baseline, positive
  float descender = 0.f;  // below the baseline, positive
  float lineHeight = 0.f;
};

class FontFace {
 public:
  virtual ~FontFace() = default;
  virtual FontMetrics metrics(float pixelSize) = 0;
  virtual GlyphBitmap renderGlyph(char32_t codepoint, float pixelSize) = 0;
  virtual float kerning(char32_t left, char32_t right, float pixelSize) = 0;
};

class FontService {
 public:
  virtual ~FontService() = default;
  // Loads a TrueType font from its bytes; null when they are not a font.
  virtual std::shared_ptr<FontFace> loadFace(const Bytes& ttf) = 0;
};

class PlistReader {
 public:
  virtual ~PlistReader() = default;
  // Parses an XML property list; nullopt when it is malformed.
  virtual std::optional<PlistValue> parse(const Bytes& bytes) = 0;
};

// Background music and sound effects.
class AudioEngine {
 public:
  virtual ~AudioEngine() = default;
  virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  virtual void setBackgroundMusicVolume(float volume) = 0;
  virtual float getBackgroundMusicVolume() = 0;
  // Returns the effect's id, never 0, unique while the engine lives (also for an effect that
  // could not be heard).
  virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
  // Stops the one effect of that id if it still plays; anything else (0, an ended effect, an id
  // whose channel another effect took over since) is left alone.
  virtual void stopEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void setEffectsVolume(float volume) = 0;
  virtual float getEffectsVolume() = 0;
};

// The ads and sharing bridge of the app's platform side. The game never waits for it.
class AdsBridge {
 public:
  virtual ~AdsBridge() = default;
  virtual void showBanner(int position) = 0;
  virtual void showAdmobFullscreen() = 0;
  virtual void showChartboostFullscreen() = 0;
  virtual void shareFacebook(const std::string& title, const std::string& link,
                             const std::string& description, const std::string& caption,
                             const std::string& imagePath) = 0;
};

struct Services {
  FileService* files = nullptr;
  ImageCodec* images = nullptr;
  FontService* fonts = nullptr;
  PlistReader* plists = nullptr;
  AudioEngine* audio = nullptr;
  AdsBridge* bridge = nullptr;

  // The services in use; slots never null.
  static const Services& get();
  // Installs a host's services; null slots keep (or go back to) the stand-ins.
  static void install(const Services& services);
};

// Puts the given slots over the services in use for as long as it lives, then puts back exactly
// what was there: ScopedServices recorded({.audio = &audio, .bridge = &bridge}). Null slots keep
// what is installed. Overrides nest; end them in the reverse order.
class ScopedServices {
 public:
  explicit ScopedServices(const Services& over);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

  // What was installed before this override (the services it stands over).
  const Services& previous() const { return _previous; }

 private:
  Services _previous;
};

}  // namespace vel
