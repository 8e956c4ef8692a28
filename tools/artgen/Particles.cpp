/*
 * Builds the settings of the game's particle effects as property-list XML and returns the text;
 * nothing is saved here. An effect function starts from a default Emitter, overrides what it needs
 * and hands it to write, which appends the keys one by one to a single string through small
 * helpers. No state is shared between effects, so they can be called in any order. A field left
 * alone keeps its default, so changing a default alters the effects that don't set it.
 */
#include "Particles.h"

#include <cstdio>
#include <vector>

namespace artgen::particles {

namespace {

struct Rgba {
  double r, g, b, a;
};

// One emitter's settings; written out with the key names particle editors use.
struct Emitter {
  int maxParticles = 50;
  double duration = -1;  // -1: runs until removed
  // Angles are in degrees, 90 being up. A variance is the spread to either side, so 90 with
  // variance 180 covers the full circle.
  double angle = 90, angleVariance = 0;
  double speed = 0, speedVariance = 0;
  // Negative gravityY pulls down.
  double gravityX = 0, gravityY = 0;
  double radialAccel = 0, radialAccelVariance = 0;
  double tangentialAccel = 0, tangentialAccelVariance = 0;
  double life = 1, lifeVariance = 0;
  double startSize = 32, startSizeVariance = 0, finishSize = 0, finishSizeVariance = 0;
  double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
  double sourceVarX = 0, sourceVarY = 0;
  // The default finish has alpha 0, so particles fade out unless an effect says otherwise.
  Rgba start{1, 1, 1, 1}, startVariance{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVariance{0, 0, 0, 0};
  int blendSource = 770, blendDestination = 1;  // GL_SRC_ALPHA, GL_ONE: additive
  const char* texture = "";
  // A timed burst releases its whole count within its duration: 90 over 0.25 s is 360 a second. An
  // endless emitter replaces particles as they die: 40 with a life of 1.4 s is about 28.6 a
  // second. In that case life must not be zero.
  double emissionRate() const { return duration > 0 ? maxParticles / duration : maxParticles / life; }
};

// Four decimals are kept, so 28.571428 is written as 28.5714. The longest key here has 26 letters
// and the tags take 28, leaving ample room in buf for these values; a longer entry would be cut
// short and lose its closing tag.
void real(std::string& out, const char* key, double v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<real>%.4f</real>\n", key, v);
  out += buf;
}
void integer(std::string& out, const char* key, int v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<integer>%d</integer>\n", key, v);
  out += buf;
}
// Appends directly, so length is no concern, but v goes in unescaped and must not contain & or <.
void string(std::string& out, const char* key, const char* v) {
  out += "\t<key>";
  out += key;
  out += "</key>\n\t<string>";
  out += v;
  out += "</string>\n";
}
// Spreads a colour over four keys: prefix finishColor gives finishColorRed, finishColorGreen and
// so on. The joined name lives until the call to real has returned, so its c_str() stays valid.
void color(std::string& out, const char* prefix, Rgba c) {
  const char* names[4] = {"Red", "Green", "Blue", "Alpha"};
  const double v[4] = {c.r, c.g, c.b, c.a};
  for (int i = 0; i < 4; ++i) real(out, (std::string(prefix) + names[i]).c_str(), v[i]);
}

// Keys go out sorted by name, capitals before small letters, apart from the colour channels; that
// is why radialAccelVariance comes before radialAcceleration.
std::string write(const Emitter& e) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  real(out, "angle", e.angle);
  real(out, "angleVariance", e.angleVariance);
  integer(out, "blendFuncDestination", e.blendDestination);
  integer(out, "blendFuncSource", e.blendSource);
  real(out, "duration", e.duration);
  real(out, "emissionRate", e.emissionRate());
  // Type 0 is the gravity mode, driven by speed, gravity and acceleration. The radius and
  // rotatePerSecond keys belong to the other mode and are therefore written as zero.
  integer(out, "emitterType", 0);
  color(out, "finishColor", e.finish);
  color(out, "finishColorVariance", e.finishVariance);
  real(out, "finishParticleSize", e.finishSize);
  real(out, "finishParticleSizeVariance", e.finishSizeVariance);
  real(out, "gravityx", e.gravityX);
  real(out, "gravityy", e.gravityY);
  integer(out, "maxParticles", e.maxParticles);
  real(out, "maxRadius", 0);
  real(out, "maxRadiusVariance", 0);
  real(out, "minRadius", 0);
  real(out, "minRadiusVariance", 0);
  real(out, "particleLifespan", e.life);
  real(out, "particleLifespanVariance", e.lifeVariance);
  real(out, "radialAccelVariance", e.radialAccelVariance);
  real(out, "radialAcceleration", e.radialAccel);
  real(out, "rotatePerSecond", 0);
  real(out, "rotatePerSecondVariance", 0);
  real(out, "rotationEnd", e.rotationEnd);
  real(out, "rotationEndVariance", e.rotationEndVariance);
  real(out, "rotationStart", e.rotationStart);
  real(out, "rotationStartVariance", e.rotationStartVariance);
  real(out, "sourcePositionVariancex", e.sourceVarX);
  real(out, "sourcePositionVariancey", e.sourceVarY);
  // The source stays at the emitter's own origin; the variances above spread the births around it.
  real(out, "sourcePositionx", 0);
  real(out, "sourcePositiony", 0);
  real(out, "speed", e.speed);
  real(out, "speedVariance", e.speedVariance);
  color(out, "startColor", e.start);
  color(out, "startColorVariance", e.startVariance);
  real(out, "startParticleSize", e.startSize);
  real(out, "startParticleSizeVariance", e.startSizeVariance);
  real(out, "tangentialAccelVariance", e.tangentialAccelVariance);
  real(out, "tangentialAcceleration", e.tangentialAccel);
  string(out, "textureFileName", e.texture);
  out += "</dict>\n</plist>\n";
  return out;
}

}  // namespace

// Runs without end, since duration keeps its default of -1. Sparkles appear over an area 460 by
// 110 and shrink from about 30 to 4.
std::string titleSparkles() {
  Emitter e;
  e.maxParticles = 40;
  e.angle = 90, e.angleVariance = 180;
  e.speed = 12, e.speedVariance = 8;
  e.life = 1.4, e.lifeVariance = 0.5;
  e.startSize = 30, e.startSizeVariance = 12, e.finishSize = 4;
  e.rotationEnd = 90, e.rotationEndVariance = 90;
  e.sourceVarX = 230, e.sourceVarY = 55;
  e.start = {1.0, 0.9, 0.6, 1.0}, e.startVariance = {0, 0.1, 0.2, 0};
  e.finish = {1.0, 0.8, 0.4, 0.0};
  e.texture = kSparkleTexture;
  return write(e);
}

// A short burst in all directions. With the longest life of 1.4 s, the last petal is gone about
// 1.65 s after the start.
std::string dressup() {
  Emitter e;
  e.maxParticles = 90;
  e.duration = 0.25;
  e.angle = 90, e.angleVariance = 180;
  e.speed = 260, e.speedVariance = 90;
  // A petal thrown straight up at 260 slows, peaks after about 0.8 s some 106 units up, then
  // falls.
  e.gravityY = -320;
  e.life = 1.1, e.lifeVariance = 0.3;
  e.startSize = 28, e.startSizeVariance = 8, e.finishSize = 16;
  e.rotationStartVariance = 180, e.rotationEnd = 360, e.rotationEndVariance = 180;
  e.sourceVarX = 40, e.sourceVarY = 40;
  e.start = {1.0, 0.55, 0.7, 1.0}, e.startVariance = {0, 0.3, 0.2, 0};
  e.finish = {1.0, 0.85, 0.5, 0.0};
  e.blendDestination = 771;  // GL_ONE_MINUS_SRC_ALPHA: petals are not lights
  e.texture = kPetalTexture;
  return write(e);
}

std::string backgroundStars() {
  Emitter e;
  e.maxParticles = 36;
  e.angle = 90, e.angleVariance = 180;
  e.speed = 6, e.speedVariance = 4;
  e.life = 3.0, e.lifeVariance = 1.0;
  e.startSize = 26, e.startSizeVariance = 12, e.finishSize = 0;
  e.rotationEnd = 120, e.rotationEndVariance = 60;
  // Half of 768 by 1024 to either side, so an emitter placed at the screen's centre fills it.
  e.sourceVarX = 384, e.sourceVarY = 512;
  e.start = {1.0, 0.95, 0.85, 0.9}, e.startVariance = {0, 0.05, 0.15, 0.1};
  e.finish = {1.0, 0.9, 0.7, 0.0};
  e.texture = kStarTexture;
  return write(e);
}

std::string showerWater() {
  Emitter e;
  e.maxParticles = 160;
  // A narrow cone pointing straight down, at most 9 degrees off to either side.
  e.angle = 270, e.angleVariance = 9;
  e.speed = 420, e.speedVariance = 60;
  // Together with the starting speed this makes a drop fall about 378 units in its 0.6 s: 252 from
  // speed and 126 from gravity. Changing speed, gravity or life changes the reach of the water.
  e.gravityY = -700;
  e.life = 0.6, e.lifeVariance = 0.1;
  e.startSize = 16, e.startSizeVariance = 6, e.finishSize = 10;
  e.sourceVarX = 26, e.sourceVarY = 4;
  e.start = {0.75, 0.9, 1.0, 0.9}, e.startVariance = {0.1, 0.05, 0, 0.1};
  // Drops end at alpha 0.2, so they are still faintly visible when they vanish.
  e.finish = {0.6, 0.85, 1.0, 0.2};
  e.blendDestination = 771;
  e.texture = kDropTexture;
  return write(e);
}

std::string smoke() {
  Emitter e;
  // Puffs that leave the nozzle small and dense and billow out as they rise and thin.
  e.maxParticles = 30;
  e.angle = 90, e.angleVariance = 16;
  e.speed = 85, e.speedVariance = 25;
  // A slight push sideways and up: over 2.1 s a puff drifts about 18 units right and rises about
  // 200.
  e.gravityX = 8, e.gravityY = 10;
  e.life = 2.1, e.lifeVariance = 0.4;
  e.startSize = 44, e.startSizeVariance = 12, e.finishSize = 130, e.finishSizeVariance = 24;
  // Round puffs do not turn: a turn would not show, and upright puffs draw far faster.
  e.sourceVarX = 8, e.sourceVarY = 4;
  e.start = {1.0, 1.0, 1.0, 0.85}, e.finish = {0.92, 0.94, 1.0, 0.0};
  // Ordinary blending, so that overlapping puffs don't add up to a glare.
  e.blendDestination = 771;
  e.texture = kSmokeTexture;
  return write(e);
}

// The largest burst here, 180 petals at 450 a second. Lives reach 2.0 s, so the last one ends
// about 2.4 s after the start.
std::string toolComplete() {
  Emitter e;
  e.maxParticles = 180;
  e.duration = 0.4;
  e.angle = 90, e.angleVariance = 180;
  e.speed = 340, e.speedVariance = 140;
  e.gravityY = -260;
  e.life = 1.6, e.lifeVariance = 0.4;
  e.startSize = 30, e.startSizeVariance = 10, e.finishSize = 20;
  e.rotationStartVariance = 180, e.rotationEnd = 540, e.rotationEndVariance = 180;
  e.sourceVarX = 60, e.sourceVarY = 60;
  // Rose, blush and gold petals that brighten towards gold as they fall and fade.
  e.start = {1.0, 0.62, 0.7, 1.0}, e.startVariance = {0, 0.25, 0.25, 0};
  e.finish = {1.0, 0.92, 0.6, 0.0}, e.finishVariance = {0, 0.08, 0.2, 0};
  e.blendDestination = 771;
  e.texture = kBlossomTexture;
  return write(e);
}

// A small burst without gravity: a glitter travels about 63 units outwards in its 0.9 s. The
// default additive blending is kept, so overlaps shine brighter.
std::string hint() {
  Emitter e;
  e.maxParticles = 40;
  e.duration = 0.5;
  e.angle = 90, e.angleVariance = 180;
  e.speed = 70, e.speedVariance = 30;
  e.life = 0.9, e.lifeVariance = 0.3;
  e.startSize = 26, e.startSizeVariance = 8, e.finishSize = 2;
  e.sourceVarX = 18, e.sourceVarY = 18;
  e.start = {1.0, 0.88, 0.45, 1.0}, e.startVariance = {0, 0.1, 0.3, 0};
  e.finish = {1.0, 0.7, 0.9, 0.0};
  e.texture = kGlitterTexture;
  return write(e);
}

}  // namespace artgen::particles
