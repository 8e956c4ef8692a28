// An emitter description as particle property-list files give it (the usual keys:
// maxParticles, duration, emitterType, particleLifespan, speed, angle, gravityx/y,
// radialAcceleration, tangentialAcceleration, sourcePositionVariancex/y, startColor…,
// finishColor…, startParticleSize, finishParticleSize, rotationStart/End, maxRadius, minRadius,
// rotatePerSecond, blendFuncSource/Destination, textureFileName, each with its …Variance).
#pragma once

#include <optional>
#include <string>

#include "base/Types.h"
#include "services/Services.h"

namespace vel {

struct ParticleConfig {
  enum class Mode { Gravity, Radius };
  enum class PositionType { Free, Relative, Grouped };

  int maxParticles = 0;
  float duration = -1.f;     // seconds; -1 emits for ever
  float emissionRate = 0.f;  // particles a second; maxParticles / lifespan when the file gives none
  Mode mode = Mode::Gravity;
  PositionType positionType = PositionType::Free;
  float life = 0.f, lifeVar = 0.f;
  float angle = 0.f, angleVar = 0.f;  // degrees, counter-clockwise from +x
  Vec2 sourcePosition, sourcePositionVar;
  Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0}, endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
  float startSize = 0.f, startSizeVar = 0.f, endSize = -1.f, endSizeVar = 0.f;  // endSize -1: as start
  float startSpin = 0.f, startSpinVar = 0.f, endSpin = 0.f, endSpinVar = 0.f;   // degrees, clockwise
  // Gravity mode.
  Vec2 gravity;
  float speed = 0.f, speedVar = 0.f;
  float radialAccel = 0.f, radialAccelVar = 0.f, tangentialAccel = 0.f, tangentialAccelVar = 0.f;
  // Radius mode.
  float startRadius = 0.f, startRadiusVar = 0.f, endRadius = 0.f, endRadiusVar = 0.f;
  float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;  // degrees a second

  BlendFunc blend = BlendFunc::additive();
  std::string textureFileName;  // empty: the built-in round dot
};

// The GL enum numbers of blend factors (0, 1, 0x300…0x307); nullopt for any other number.
std::optional<BlendFactor> blendFactorFromGl(int glEnum);

// Reads the emitter keys from a parsed property list; nullopt when the root is not a dictionary.
// Missing keys keep their defaults (a missing colour component reads as 0); numbers are clamped
// to sane ranges (no negative counts, sizes or lives, at most 10000 particles). The emission rate
// is the file's emissionRate, else maxParticles / particleLifespan. A source factor of One paired
// with OneMinusSrcAlpha or One (files made for premultiplied textures) is read as SrcAlpha,
// because our pictures keep straight alpha.
std::optional<ParticleConfig> particleConfigFromPlist(const PlistValue& root);

}  // namespace vel
