// The property-list reader and the particle configuration read from it, then a short run and one
// frame of the particle system it describes, as the game does with every particle file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/Ref.h"
#include "core/EngineState.h"
#include "native/PugiPlistReader.h"
#include "render/Renderer.h"
#include "scene/ParticleConfig.h"
#include "scene/ParticleSystem.h"

namespace {

// The documented ranges of a configuration, whatever the file said.
bool withinRanges(const vel::ParticleConfig& c) {
  return c.maxParticles >= 0 && c.maxParticles <= 10000 && c.life >= 0.f && c.startSize >= 0.f &&
         c.emissionRate >= 0.f && c.emissionRate <= 100000.f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vel::PugiPlistReader reader;
  const std::optional<vel::PlistValue> plist = reader.parse(vel::Bytes(data, data + size));
  if (!plist) return 0;
  std::optional<vel::ParticleConfig> config = vel::particleConfigFromPlist(*plist);
  if (!config) return 0;
  if (!withinRanges(*config)) std::abort();

  // A texture would be looked up through the file services; the built-in dot stands in. Fewer
  // particles keep each run fast; the per-particle arithmetic is the same.
  config->textureFileName.clear();
  config->maxParticles = std::min(config->maxParticles, 50);
  // An engine of its own for every input, as a fresh process has it.
  vel::EngineState engine;
  vel::ParticleSystem* system = vel::retained(vel::ParticleSystem::createWithConfig(*config));
  system->setRandomSeed(1);
  // A small frame showing a wide world, so that most particles land on it and get drawn.
  vel::Image frame(24, 24);
  vel::Renderer& renderer = vel::Renderer::getInstance();
  renderer.pushTarget(&frame, vel::Renderer::worldToPixelsFor(24, 24, 384, 384));
  for (float dt : {1.f / 60, 1.f / 60, 0.5f, 1.f / 60, 3.f, 1.f / 60}) {
    system->update(dt);
    system->draw(renderer, vel::AffineTransform::translation(192, 192));
  }
  renderer.popTarget();
  system->release();
  return 0;
}
