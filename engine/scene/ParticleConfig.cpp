/*
 * Turns a parsed property list into a ParticleConfig. Keys wraps the root dictionary and makes
 * each lookup tolerant, so a missing or unusable entry yields a fallback instead of failing the
 * whole read. particleConfigFromPlist pulls the fields through it, clamps some of them, and then
 * derives the emission rate and blend function, which depend on values read before.
 */
#include "scene/ParticleConfig.h"

#include <cmath>

namespace vel {

namespace {

constexpr int kMaxParticlesCap = 10000;

// Holds a reference to the dictionary, not a copy, so it must not outlive the property list it was
// built from.
class Keys {
 public:
  explicit Keys(const std::map<std::string, PlistValue>& d) : _d(d) {}
  // A missing key, a value of another kind or a non-finite number gives the fallback. Text is read
  // by strtod, which takes the leading number: "12.5px" gives 12.5, while "abc" gives 0 and not
  // the fallback.
  float num(const char* key, float fallback) const {
    auto it = _d.find(key);
    if (it == _d.end()) return fallback;
    const PlistValue& v = it->second;
    double x = fallback;
    if (v.kind == PlistValue::Kind::Real || v.kind == PlistValue::Kind::Integer ||
        v.kind == PlistValue::Kind::Bool)
      x = v.number;
    else if (v.kind == PlistValue::Kind::String)
      x = std::strtod(v.text.c_str(), nullptr);
    // Checked after narrowing: a double past float's range (1e300) becomes infinity.
    const float f = float(x);
    return std::isfinite(f) ? f : fallback;
  }
  // A whole number (an enum or a GL constant); clamped first, as a float past int's range cannot
  // be converted.
  int whole(const char* key, float fallback) const {
    // The conversion drops the fraction, so 2.9 reads as 2.
    return int(std::fmin(std::fmax(num(key, fallback), -1e9f), 1e9f));
  }
  // Tells only that the key is there, not that its value can be used.
  bool has(const char* key) const { return _d.count(key) != 0; }
  std::string text(const char* key) const {
    auto it = _d.find(key);
    return it != _d.end() && it->second.kind == PlistValue::Kind::String ? it->second.text : std::string();
  }
  // Builds the four keys from the prefix, such as startColorRed, and each component falls back on
  // its own. Values are not clamped to 0..1.
  Color4F color(const std::string& prefix, Color4F fallback) const {
    return {num((prefix + "Red").c_str(), fallback.r), num((prefix + "Green").c_str(), fallback.g),
            num((prefix + "Blue").c_str(), fallback.b), num((prefix + "Alpha").c_str(), fallback.a)};
  }

 private:
  const std::map<std::string, PlistValue>& _d;
};

float nonNegative(float v) { return v < 0.f ? 0.f : v; }

}  // namespace

// An empty result keeps an unknown number apart from 0, which is a real factor (Zero).
std::optional<BlendFactor> blendFactorFromGl(int e) {
  switch (e) {
    case 0:
      return BlendFactor::Zero;
    case 1:
      return BlendFactor::One;
    case 0x300:
      return BlendFactor::SrcColor;
    case 0x301:
      return BlendFactor::OneMinusSrcColor;
    case 0x302:
      return BlendFactor::SrcAlpha;
    case 0x303:
      return BlendFactor::OneMinusSrcAlpha;
    case 0x304:
      return BlendFactor::DstAlpha;
    case 0x305:
      return BlendFactor::OneMinusDstAlpha;
    case 0x306:
      return BlendFactor::DstColor;
    case 0x307:
      return BlendFactor::OneMinusDstColor;
    default:
      return std::nullopt;
  }
}

std::optional<ParticleConfig> particleConfigFromPlist(const PlistValue& root) {
  if (root.kind != PlistValue::Kind::Dict) return std::nullopt;
  const Keys k(root.dict);
  ParticleConfig c;
  // Clamped as a float before the conversion: 250.7 gives 250, 20000 gives 10000 and -5 gives 0.
  c.maxParticles = int(std::fmin(std::fmax(k.num("maxParticles", 0.f), 0.f), float(kMaxParticlesCap)));
  c.duration = k.num("duration", -1.f);
  // Only exactly 1 selects Radius; any other number falls to Gravity.
  c.mode = k.num("emitterType", 0.f) == 1.f ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;
  const int positionType = k.whole("positionType", 0.f);
  c.positionType = positionType == 1   ? ParticleConfig::PositionType::Relative
                   : positionType == 2 ? ParticleConfig::PositionType::Grouped
                                       : ParticleConfig::PositionType::Free;
  // Only the base value is kept from going negative here; the variance is taken as the file gives
  // it.
  c.life = nonNegative(k.num("particleLifespan", 0.f));
  c.lifeVar = k.num("particleLifespanVariance", 0.f);
  c.angle = k.num("angle", 0.f);
  c.angleVar = k.num("angleVariance", 0.f);
  c.sourcePosition = {k.num("sourcePositionx", 0.f), k.num("sourcePositiony", 0.f)};
  c.sourcePositionVar = {k.num("sourcePositionVariancex", 0.f), k.num("sourcePositionVariancey", 0.f)};
  // A colour key the file leaves out reads as 0, as particle files mean it.
  c.startColor = k.color("startColor", {0, 0, 0, 0});
  c.startColorVar = k.color("startColorVariance", {0, 0, 0, 0});
  c.endColor = k.color("finishColor", {0, 0, 0, 0});
  c.endColorVar = k.color("finishColorVariance", {0, 0, 0, 0});
  c.startSize = nonNegative(k.num("startParticleSize", 0.f));
  c.startSizeVar = k.num("startParticleSizeVariance", 0.f);
  // Not passed through nonNegative, because -1 has a meaning of its own: the end size equals the
  // start size.
  c.endSize = k.num("finishParticleSize", -1.f);
  c.endSizeVar = k.num("finishParticleSizeVariance", 0.f);
  c.startSpin = k.num("rotationStart", 0.f);
  c.startSpinVar = k.num("rotationStartVariance", 0.f);
  c.endSpin = k.num("rotationEnd", 0.f);
  c.endSpinVar = k.num("rotationEndVariance", 0.f);
  c.gravity = {k.num("gravityx", 0.f), k.num("gravityy", 0.f)};
  c.speed = k.num("speed", 0.f);
  c.speedVar = k.num("speedVariance", 0.f);
  c.radialAccel = k.num("radialAcceleration", 0.f);
  c.radialAccelVar = k.num("radialAccelVariance", 0.f);
  c.tangentialAccel = k.num("tangentialAcceleration", 0.f);
  c.tangentialAccelVar = k.num("tangentialAccelVariance", 0.f);
  // Particles start at the file's maxRadius and end at its minRadius, so the names swap from size
  // to time.
  c.startRadius = k.num("maxRadius", 0.f);
  c.startRadiusVar = k.num("maxRadiusVariance", 0.f);
  c.endRadius = k.num("minRadius", 0.f);
  c.endRadiusVar = k.num("minRadiusVariance", 0.f);
  c.rotatePerSecond = k.num("rotatePerSecond", 0.f);
  c.rotatePerSecondVar = k.num("rotatePerSecondVariance", 0.f);
  // With 100 particles and a life of 2 the derived rate is 50 a second. A key that is present wins
  // even when it reads as 0, and a life of 0 gives rate 0 rather than a division by zero.
  c.emissionRate = k.has("emissionRate") ? nonNegative(k.num("emissionRate", 0.f))
                   : c.life > 0.f        ? float(c.maxParticles) / c.life
                                         : 0.f;
  // A very short life would make the derived rate huge: 10000 particles over 0.01 seconds is about
  // 1000000 a second, cut here to 100000.
  c.emissionRate = std::fmin(c.emissionRate, 100000.f);
  const BlendFactor src =
      blendFactorFromGl(k.whole("blendFuncSource", 0x302)).value_or(BlendFactor::SrcAlpha);
  // An unknown number is treated like a missing key, giving SrcAlpha and One. A file with source 1
  // and destination 771 (0x303) first reads as One and OneMinusSrcAlpha, and the test below turns
  // the source into SrcAlpha. One paired with Zero stays as it is.
  const BlendFactor dst = blendFactorFromGl(k.whole("blendFuncDestination", 1)).value_or(BlendFactor::One);
  c.blend = {src, dst};
  // Files written for premultiplied textures use One as the source factor; our pictures keep
  // straight alpha, so SrcAlpha gives the look the file was made for.
  if (c.blend.src == BlendFactor::One &&
      (c.blend.dst == BlendFactor::OneMinusSrcAlpha || c.blend.dst == BlendFactor::One))
    c.blend.src = BlendFactor::SrcAlpha;
  // A missing or non-text entry gives an empty name, which selects the built-in dot.
  c.textureFileName = k.text("textureFileName");
  return c;
}

}  // namespace vel
