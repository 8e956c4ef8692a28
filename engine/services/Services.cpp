/*
 * Keeps the table of service pointers the engine works through and fills each empty slot with a
 * do-nothing implementation. ServiceState's constructor fills the table first, Services::install()
 * rewrites it, and ScopedServices builds its temporary overrides from Services::get() and
 * install(). The table holds bare pointers and owns nothing installed in it, so an installed
 * object must outlive its time there.
 */
#include "services/Services.h"

#include "services/ServiceState.h"

namespace vel {

namespace {

// A codec's one-piece encodePng, run when the file is taken.
class WholePng final : public PngEncoding {
 public:
  // Keeps a reference to the codec but owns the picture, so the codec must outlive this encoding.
  WholePng(ImageCodec& codec, Image image) : _codec(codec), _image(std::move(image)) {}
  // Never reports completion, so a caller must not loop until it gets true; take() does the whole
  // encode.
  bool advance(int) override { return false; }
  std::optional<Bytes> take() override { return _codec.encodePng(_image); }

 private:
  ImageCodec& _codec;
  Image _image;
};

class NoFiles final : public FileService {
 public:
  std::optional<Bytes> readFile(const std::string&) override { return std::nullopt; }
  bool fileExists(const std::string&) override { return false; }
  std::string writablePath() override { return "./"; }
  bool writeFileAtomic(const std::string&, const Bytes&) override { return false; }
};

class NoImages final : public ImageCodec {
 public:
  std::optional<Image> decode(const Bytes&) override { return std::nullopt; }
  std::optional<Bytes> encodePng(const Image&) override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<PngEncoding> ImageCodec::startPng(Image image) {
  return std::make_unique<WholePng>(*this, std::move(image));
}

namespace {

class NoFonts final : public FontService {
 public:
  std::shared_ptr<FontFace> loadFace(const Bytes&) override { return nullptr; }
};

class NoPlists final : public PlistReader {
 public:
  std::optional<PlistValue> parse(const Bytes&) override { return std::nullopt; }
};

class Silence final : public AudioEngine {
 public:
  void playBackgroundMusic(const std::string&, bool) override {}
  void pauseBackgroundMusic() override {}
  void resumeBackgroundMusic() override {}
  void setBackgroundMusicVolume(float v) override { _music = v; }
  float getBackgroundMusicVolume() override { return _music; }
  // Ids run 1, 2, 3 and so on, which keeps 0 free as the id no effect has.
  unsigned playEffect(const std::string&, bool, float, float, float) override { return _nextEffect++; }
  void stopEffect(unsigned) override {}
  void stopAllEffects() override {}
  void setEffectsVolume(float v) override { _effects = v; }
  float getEffectsVolume() override { return _effects; }

 private:
  float _music = 1.f, _effects = 1.f;
  unsigned _nextEffect = 1;
};

class NoBridge final : public AdsBridge {
 public:
  void showBanner(int) override {}
  void showAdmobFullscreen() override {}
  void showChartboostFullscreen() override {}
  void shareFacebook(const std::string&, const std::string&, const std::string&, const std::string&,
                     const std::string&) override {}
};

// The stand-ins that keep nothing between calls: one each serves every engine of the process, as
// constants would (their methods cannot be const, being the interfaces' own).
Services statelessStandIns() {
  static NoFiles files;
  static NoImages images;
  static NoFonts fonts;
  static NoPlists plists;
  static NoBridge bridge;
  // Audio stays null here because Silence remembers volumes and ids; standIns() puts the engine's
  // own one in that slot.
  return {&files, &images, &fonts, &plists, nullptr, &bridge};
}

// What a slot holds while no host has filled it.
Services standIns() {
  Services s = statelessStandIns();
  s.audio = ServiceState::get().silence.get();
  return s;
}

}  // namespace

// The silent engine must exist before the body runs: standIns() reads it back through
// ServiceState::get(), which has to find this object while it is still being constructed.
ServiceState::ServiceState() : silence(std::make_unique<Silence>()) { installed = standIns(); }

ServiceState::~ServiceState() = default;

const Services& Services::get() { return ServiceState::get().installed; }

void Services::install(const Services& services) {
  Services& c = ServiceState::get().installed;
  const Services d = standIns();
  c.files = services.files ? services.files : d.files;
  c.images = services.images ? services.images : d.images;
  c.fonts = services.fonts ? services.fonts : d.fonts;
  c.plists = services.plists ? services.plists : d.plists;
  c.audio = services.audio ? services.audio : d.audio;
  c.bridge = services.bridge ? services.bridge : d.bridge;
}

// Copies the table by value, since get() refers to the live one that install() overwrites.
// Starting from that full copy keeps install() from resetting the slots left null in `over`.
ScopedServices::ScopedServices(const Services& over) : _previous(Services::get()) {
  Services s = _previous;
  if (over.files) s.files = over.files;
  if (over.images) s.images = over.images;
  if (over.fonts) s.fonts = over.fonts;
  if (over.plists) s.plists = over.plists;
  if (over.audio) s.audio = over.audio;
  if (over.bridge) s.bridge = over.bridge;
  Services::install(s);
}

// Rewrites all slots, so anything installed during the override's life is dropped too.
ScopedServices::~ScopedServices() { Services::install(_previous); }

}  // namespace vel
