// A particle system loaded from a property-list file by name (scene/ParticleConfig.h lists the
// keys).
//
// Simulation (in update(dt), while the node runs):
// - Emission: while active, one particle every 1 / emissionRate seconds, up to maxParticles alive.
//   After `duration` seconds (unless -1) the system stops emitting; living particles finish. Once
//   the last has died the system gives back its particle storage, so a finished burst left in the
//   scene costs a node and nothing more.
// - Each particle gets its life, position (source position ± variance), colours, sizes, spin and
//   motion from the file's values plus variance × a random number in [-1, 1). Gravity mode:
//   velocity from angle and speed, then gravity, radial and tangential acceleration each step.
//   Radius mode: it circles the source at rotatePerSecond while its radius goes from maxRadius to
//   minRadius over its life. Colour, size and spin move linearly to their finishing values.
// - Free position type: a particle stays where it was emitted when the system moves; relative and
//   grouped particles move with it.
// - Randomness comes from a generator seeded per system (a fixed sequence of seeds in creation
//   order, or setRandomSeed), so runs with the same input give the same particles, byte for byte.
//
// Drawing: each particle is its texture (the file's textureFileName, or a built-in soft round dot)
// scaled to its size, turned by its spin, tinted by its colour, with its alpha times the node's
// opacity, through the node transform, with the file's blend factors (additive by default).
//
// A missing or malformed file is named once (base/AssetProblem.h) and gives an empty emitter
// that never emits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/Node.h"
#include "scene/ParticleConfig.h"

namespace vel {

class Texture;

class ParticleSystem : public Node {
 public:
  static ParticleSystem* create(const std::string& plistFile);
  static ParticleSystem* createWithConfig(const ParticleConfig& config);
  ParticleSystem();
  ~ParticleSystem() override;  // out of line, where Texture is known
  bool init() override;

  void update(float dt) override;
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  void stopSystem() { _active = false; }
  // Starts emitting again from the beginning, dropping the living particles.
  void resetSystem();
  bool isActive() const { return _active; }
  int getParticleCount() const { return int(_particles.size()); }
  int getTotalParticles() const { return _config.maxParticles; }
  float getDuration() const { return _config.duration; }
  void setDuration(float seconds) { _config.duration = seconds; }
  float getEmissionRate() const { return _config.emissionRate; }
  const ParticleConfig& getConfig() const { return _config; }
  void setBlendFunc(const BlendFunc& blend) { _config.blend = blend; }
  const BlendFunc& getBlendFunc() const { return _config.blend; }
  Texture* getTexture() const { return _texture; }
  void setTexture(Texture* texture);
  void setRandomSeed(uint64_t seed) { _rng = seed; }

  struct Particle {
    Vec2 pos, startPos;
    Color4F color, deltaColor;
    float size, deltaSize, rotation, deltaRotation, timeToLive;
    Vec2 dir;
    float radialAccel, tangentialAccel;
    float angle, degreesPerSecond, radius, deltaRadius;
  };
  const std::vector<Particle>& particles() const { return _particles; }

 private:
  bool initWithConfig(const ParticleConfig& config, const std::string& plistDir);
  float random11();  // uniform in [-1, 1)
  void emit();

  ParticleConfig _config;
  RefPtr<Texture> _texture;
  std::vector<Particle> _particles;
  bool _active = true;
  float _elapsed = 0.f;
  float _emitCounter = 0.f;
  uint64_t _rng = 0;
};

// Kept for code written against the classic name.
using ParticleSystemQuad = ParticleSystem;

}  // namespace vel
