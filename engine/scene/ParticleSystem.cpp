/*
 * Builds particles from an emitter description, moves them and draws each one as a textured quad.
 * Both factories end in initWithConfig, which sets the settings and picture, and init schedules
 * update. Each update first emits, then ages and moves the whole pool, new particles included;
 * draw only reads the result. All variation comes from random11, so the order and number of its
 * calls decide how particles look: adding or moving one call changes every value drawn after it.
 */
#include "scene/ParticleSystem.h"

#include <cmath>

#include "base/AssetProblem.h"
#include "base/Log.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/SceneContext.h"
#include "services/Services.h"

namespace vel {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// The float sine and cosine differ in the last bit from one C library to another (the desktop's
// and the browser's); the double ones rounded to float agree, so particles fly alike on every host.
float hostCos(float a) { return float(std::cos(double(a))); }
float hostSin(float a) { return float(std::sin(double(a))); }

// Each system its own sequence; a new engine starts the count again, so its particles fly as in a
// fresh process.
uint64_t nextSeed() { return 0x9E3779B97F4A7C15ull * ++SceneContext::get().particleSystems; }

// The built-in particle picture: a 32 × 32 white dot with a soft edge.
Texture* defaultDot() {
  // A reference into the context, so all systems share one dot and it is made again after the
  // context is replaced.
  RefPtr<Texture>& dot = SceneContext::get().particleDot;
  if (!dot)
    dot = [] {
      Image img(32, 32, {255, 255, 255, 0});
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          const float dx = float(x) + 0.5f - 16.f, dy = float(y) + 0.5f - 16.f;
          // Opaque up to 9 pixels from the centre, then fading to nothing at 15: a distance of 12
          // gives (15 - 12) / 6 = 0.5, stored as 128.
          const float a = std::fmin(1.f, std::fmax(0.f, (15.f - std::sqrt(dx * dx + dy * dy)) / 6.f));
          img.pixels[(size_t(y) * 32 + size_t(x)) * 4 + 3] = uint8_t(a * 255.f + 0.5f);
        }
      return Texture::create(std::move(img), "<particle dot>");
    }();
  return dot;
}

float clamp01(float v) { return std::fmin(1.f, std::fmax(0.f, v)); }

}  // namespace

// The seed is taken at construction, so the order in which systems are made decides their
// sequences until setRandomSeed replaces one.
ParticleSystem::ParticleSystem() : _rng(nextSeed()) { _anchor = {0.5f, 0.5f}; }

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::init() {
  scheduleUpdate();
  return true;
}

// A file that cannot be read or parsed still gives a node: the default config has an emission rate
// of 0, so update skips emission. Null comes back only when the node itself cannot be made.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  ParticleSystem* ps = vel::create<ParticleSystem>();
  if (!ps) return nullptr;
  const Services& sv = Services::get();
  std::optional<PlistValue> plist;
  std::optional<ParticleConfig> config;
  std::optional<Bytes> bytes = sv.files->readFile(plistFile);
  if (!bytes)
    reportAssetProblem("particle file", plistFile, "not found; the emitter stays empty");
  else if (!(plist = sv.plists->parse(*bytes)) || !(config = particleConfigFromPlist(*plist)))
    reportAssetProblem("particle file", plistFile, "is malformed; the emitter stays empty");
  // The folder keeps its slash, so "fx/fire.plist" gives "fx/"; a name without a folder gives an
  // empty string and the texture name is used as it is.
  const size_t slash = plistFile.rfind('/');
  ps->initWithConfig(config.value_or(ParticleConfig{}),
                     slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1));
  return ps;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
  ParticleSystem* ps = vel::create<ParticleSystem>();
  if (ps) ps->initWithConfig(config, "");
  return ps;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& plistDir) {
  _config = config;
  _particles.clear();
  // Emission stops at maxParticles, so with this storage push_back in emit does not reallocate.
  // The count must not be negative, as the cast would make it huge.
  _particles.reserve(size_t(_config.maxParticles));
  Texture* texture = defaultDot();
  if (!_config.textureFileName.empty()) {
    // A texture named beside a plist in a folder is looked for in that folder first.
    std::string name = _config.textureFileName;
    if (!plistDir.empty() && Services::get().files->fileExists(plistDir + name)) name = plistDir + name;
    texture = TextureCache::getInstance()->addImage(name);
  }
  setTexture(texture);
  setContentSize(Size());
  return true;
}

void ParticleSystem::setTexture(Texture* texture) { _texture = texture; }

void ParticleSystem::resetSystem() {
  _active = true;
  _elapsed = 0.f;
  _emitCounter = 0.f;
  _particles.clear();
  // Reserved again because update gives the storage back after a finished burst. The random state
  // is not rewound, so the new run continues the sequence.
  _particles.reserve(size_t(_config.maxParticles));
}

float ParticleSystem::random11() {
  // splitmix64: the same numbers on every platform and standard library.
  uint64_t z = (_rng += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits divided by 2^23 lie in [0, 2). They fit a float exactly, so the largest result
  // is just below 1 and rounding cannot reach it.
  return float(double(z >> 40) / double(1ull << 23)) - 1.f;
}

void ParticleSystem::emit() {
  const ParticleConfig& c = _config;
  Particle p{};
  p.timeToLive = std::fmax(0.f, c.life + c.lifeVar * random11());
  // Braced lists are evaluated left to right, which fixes the order of the random draws; function
  // arguments would not promise that.
  p.pos = {c.sourcePosition.x + c.sourcePositionVar.x * random11(),
           c.sourcePosition.y + c.sourcePositionVar.y * random11()};
  p.startPos = c.positionType == ParticleConfig::PositionType::Free ? getPosition() : Vec2();
  // Turns a whole-life change into a change per second. A particle with no life gets 0 instead of
  // a division by zero, and the same update removes it.
  const float inv = p.timeToLive > 0.f ? 1.f / p.timeToLive : 0.f;
  const Color4F start{clamp01(c.startColor.r + c.startColorVar.r * random11()),
                      clamp01(c.startColor.g + c.startColorVar.g * random11()),
                      clamp01(c.startColor.b + c.startColorVar.b * random11()),
                      clamp01(c.startColor.a + c.startColorVar.a * random11())};
  const Color4F end{clamp01(c.endColor.r + c.endColorVar.r * random11()),
                    clamp01(c.endColor.g + c.endColorVar.g * random11()),
                    clamp01(c.endColor.b + c.endColorVar.b * random11()),
                    clamp01(c.endColor.a + c.endColorVar.a * random11())};
  p.color = start;
  p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                  (end.a - start.a) * inv};
  p.size = std::fmax(0.f, c.startSize + c.startSizeVar * random11());
  if (c.endSize == -1.f) {
    p.deltaSize = 0.f;
  } else {
    const float endSize = std::fmax(0.f, c.endSize + c.endSizeVar * random11());
    // From size 20 to 5 over 3 seconds gives -5 a second.
    p.deltaSize = (endSize - p.size) * inv;
  }
  p.rotation = c.startSpin + c.startSpinVar * random11();
  const float endSpin = c.endSpin + c.endSpinVar * random11();
  p.deltaRotation = (endSpin - p.rotation) * inv;
  const float a = (c.angle + c.angleVar * random11()) * kDegToRad;
  if (c.mode == ParticleConfig::Mode::Gravity) {
    const float speed = c.speed + c.speedVar * random11();
    p.dir = Vec2(hostCos(a), hostSin(a)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
  } else {
    p.radius = c.startRadius + c.startRadiusVar * random11();
    const float endRadius = c.endRadius + c.endRadiusVar * random11();
    p.deltaRadius = (endRadius - p.radius) * inv;
    p.angle = a;
    // Held in radians a second, whatever the field's name says, because update adds it straight to
    // p.angle, which is in radians.
    p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * random11()) * kDegToRad;
  }
  _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!(dt > 0.f)) return;
  if (_active && _config.emissionRate > 0.f) {
    const float rate = 1.f / _config.emissionRate;
    // Time is not saved up while the pool is full; otherwise freed places would be filled in a
    // sudden burst. At 10 particles a second, a step of 0.35 emits three and carries about 0.05
    // over.
    if (int(_particles.size()) < _config.maxParticles) _emitCounter += dt;
    while (int(_particles.size()) < _config.maxParticles && _emitCounter > rate) {
      emit();
      _emitCounter -= rate;
    }
    _elapsed += dt;
    if (_config.duration != -1.f && _config.duration < _elapsed) stopSystem();
  }
  // A finished burst stays in the scene (nothing removes it) but holds no particle storage.
  if (!_active && _particles.empty()) {
    // Swapping with an empty vector frees the memory, where clear() would keep the capacity.
    if (_particles.capacity() > 0) std::vector<Particle>().swap(_particles);
    return;
  }
  for (size_t i = 0; i < _particles.size();) {
    Particle& p = _particles[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0.f) {
      // Swap with the last: order changes, but the same way on every run.
      p = _particles.back();
      _particles.pop_back();
      // The index stays put, because the particle moved into this place has not been stepped yet.
      continue;
    }
    if (_config.mode == ParticleConfig::Mode::Gravity) {
      Vec2 radial;
      const float len = p.pos.length();
      // A particle exactly on the origin has no outward direction, so radial and tangential pull
      // stay zero and gravity alone acts.
      if (len > 0.f) radial = p.pos / len;
      const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
      const Vec2 accel = radial * p.radialAccel + tangential + _config.gravity;
      // Velocity changes before position, so the new velocity already counts in this step;
      // swapping the two lines would alter every path.
      p.dir += accel * dt;
      p.pos += p.dir * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      // Computed afresh from the source, so the position chosen in emit does not matter in this
      // mode. With angle 0 the particle sits to the left of the source.
      p.pos = {-hostCos(p.angle) * p.radius + _config.sourcePosition.x,
               -hostSin(p.angle) * p.radius + _config.sourcePosition.y};
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::fmax(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (!_texture || _texture->image().empty() || _particles.empty()) return;
  const Image& img = _texture->image();
  const Texture::Window place = _texture->window();
  const Rect src(-float(place.x), -float(place.y), float(place.width), float(place.height));
  const float tw = _texture->pointSize().width, th = _texture->pointSize().height;  // the quad, in points
  for (const Particle& p : _particles) {
    if (!(p.size > 0.f)) continue;
    // A free particle stays where it was emitted: undo the system's move since then.
    const Vec2 at = _config.positionType == ParticleConfig::PositionType::Free
                        ? p.pos + p.startPos - getPosition()
                        : p.pos;
    // Spin is clockwise in degrees, while a positive angle turns counter-clockwise with y up,
    // hence the minus.
    const float r = -p.rotation * kDegToRad, cs = hostCos(r), sn = hostSin(r);
    // Applied from right to left: centre the quad on the origin, scale it, turn it, move it to the
    // particle, then apply the node transform. Width and height scale separately, so any texture
    // becomes a square with sides of p.size.
    const AffineTransform quad =
        nodeToWorld * AffineTransform::translation(at.x, at.y) * AffineTransform{cs, sn, -sn, cs, 0, 0} *
        AffineTransform::scale(p.size / tw, p.size / th) * AffineTransform::translation(-tw / 2.f, -th / 2.f);
    const uint8_t alpha = uint8_t(clamp01(p.color.a) * float(_opacity) + 0.5f);
    if (alpha == 0) continue;
    const Color3B tint{uint8_t(clamp01(p.color.r) * 255.f + 0.5f), uint8_t(clamp01(p.color.g) * 255.f + 0.5f),
                       uint8_t(clamp01(p.color.b) * 255.f + 0.5f)};
    renderer.drawTexture(img, src, quad, alpha, tint, _config.blend);
  }
}

}  // namespace vel
